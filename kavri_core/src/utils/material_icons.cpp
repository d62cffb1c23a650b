/*
 * Maps icon names to codepoints of one icon font and wraps a hit as a glyph that can be drawn as
 * text. Names and codepoints sit in a constant table ordered by name and read by binary search, so
 * a new entry must go in its sorted place or lookups can miss it. A name goes through the table to
 * a glyph, and the glyph gives the string to draw in the font family named here. An unknown name
 * yields an empty result, not an error. The lookup and the listing share the table, which never
 * changes at run time.
 */
#include "material_icons.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table. The names are plain ASCII, so their byte order is the order the search
// relies on, and converting them to or from Latin-1 loses nothing.
struct Entry {
    const char* name;
    // The table's values lie in Unicode's private use area (U+E000 to U+F8FF), where a character
    // has no standard meaning: 0xe145 is the "add" icon only in a font that assigns it so.
    char32_t codepoint;
};

// Sorted by name; codepoints from the font's own codepoint list.
constexpr Entry kIcons[] = {
    {"ac_unit", 0xeb3b},
    {"account_balance", 0xe84f},
    {"account_balance_wallet", 0xe850},
    {"add", 0xe145},
    {"add_circle_outline", 0xe148},
    {"add_shopping_cart", 0xe854},
    {"air", 0xefd8},
    {"album", 0xe019},
    {"alternate_email", 0xe0e6},
    {"arrow_back", 0xe5c4},
    {"arrow_forward", 0xe5c8},
    {"arrow_upward", 0xe5d8},
    {"assignment_return", 0xe860},
    {"auto_awesome", 0xe65f},
    {"backspace", 0xe14a},
    {"badge", 0xea67},
    {"bakery_dining", 0xea53},
    {"battery_charging_full", 0xe1a3},
    {"blender", 0xefe3},
    {"block", 0xe14b},
    {"bolt", 0xea0b},
    {"build_circle", 0xef48},
    {"business", 0xe0af},
    {"cable", 0xefe6},
    {"cake", 0xe7e9},
    {"call_split", 0xe0b6},
    {"campaign", 0xef49},
    {"cancel", 0xe5c9},
    {"car_repair", 0xea56},
    {"card_giftcard", 0xe8f6},
    {"category", 0xe574},
    {"celebration", 0xea65},
    {"chair", 0xefed},
    {"chat", 0xe0b7},
    {"check", 0xe5ca},
    {"check_circle", 0xe86c},
    {"checkroom", 0xf19e},
    {"chevron_left", 0xe5cb},
    {"chevron_right", 0xe5cc},
    {"cleaning_services", 0xf0ff},
    {"close", 0xe5cd},
    {"cloud_done", 0xe2bf},
    {"cloud_off", 0xe2c1},
    {"cloud_sync", 0xeb5a},
    {"coffee", 0xefef},
    {"compare_arrows", 0xe915},
    {"confirmation_number", 0xe638},
    {"contactless", 0xea71},
    {"content_copy", 0xe14d},
    {"cookie", 0xeaac},
    {"credit_card", 0xe870},
    {"dark_mode", 0xe51c},
    {"dashboard", 0xe871},
    {"delete", 0xe872},
    {"delivery_dining", 0xea72},
    {"desktop_windows", 0xe30c},
    {"devices", 0xe1b1},
    {"devices_other", 0xe337},
    {"dialpad", 0xe0bc},
    {"diamond", 0xead5},
    {"dinner_dining", 0xea57},
    {"directions_car", 0xe531},
    {"dns", 0xe875},
    {"download", 0xf090},
    {"eco", 0xea35},
    {"edit", 0xe3c9},
    {"edit_note", 0xe745},
    {"egg_alt", 0xeac8},
    {"email", 0xe0be},
    {"emoji_events", 0xea23},
    {"engineering", 0xea3d},
    {"error", 0xe000},
    {"error_outline", 0xe001},
    {"event_available", 0xe614},
    {"event_busy", 0xe615},
    {"expand_less", 0xe5ce},
    {"expand_more", 0xe5cf},
    {"fastfood", 0xe57a},
    {"favorite", 0xe87d},
    {"fiber_manual_record", 0xe061},
    {"filter_alt", 0xef4f},
    {"fitness_center", 0xeb43},
    {"folder", 0xe2c7},
    {"fullscreen", 0xe5d0},
    {"fullscreen_exit", 0xe5d1},
    {"gpp_maybe", 0xf014},
    {"grid_view", 0xe9b0},
    {"group", 0xe7ef},
    {"headphones", 0xf01f},
    {"help_outline", 0xe8fd},
    {"history", 0xe889},
    {"icecream", 0xea69},
    {"image", 0xe3f4},
    {"info", 0xe88e},
    {"inventory", 0xe179},
    {"inventory_2", 0xe1a1},
    {"kebab_dining", 0xe842},
    {"key", 0xe73c},
    {"keyboard", 0xe312},
    {"keyboard_command_key", 0xeae7},
    {"keyboard_hide", 0xe31a},
    {"laptop", 0xe31e},
    {"layers", 0xe53b},
    {"light_mode", 0xe518},
    {"lightbulb", 0xe0f0},
    {"local_atm", 0xe53e},
    {"local_bar", 0xe540},
    {"local_cafe", 0xe541},
    {"local_drink", 0xe544},
    {"local_fire_department", 0xef55},
    {"local_offer", 0xe54e},
    {"local_pharmacy", 0xe550},
    {"local_pizza", 0xe552},
    {"local_shipping", 0xe558},
    {"lock", 0xe897},
    {"logout", 0xe9ba},
    {"lunch_dining", 0xea61},
    {"manage_search", 0xf02f},
    {"mark_email_read", 0xf18c},
    {"medical_services", 0xf109},
    {"menu", 0xe5d2},
    {"menu_book", 0xea19},
    {"monitor_weight", 0xf039},
    {"motion_photos_on", 0xe9c1},
    {"nightlife", 0xea62},
    {"nightlight", 0xf03d},
    {"notifications_active", 0xe7f7},
    {"oil_barrel", 0xec15},
    {"open_with", 0xe89f},
    {"outdoor_grill", 0xea47},
    {"palette", 0xe40a},
    {"pause_circle", 0xe1a2},
    {"payments", 0xef63},
    {"percent", 0xeb58},
    {"person", 0xe7fd},
    {"phone_iphone", 0xe325},
    {"photo_camera", 0xe412},
    {"picture_as_pdf", 0xe415},
    {"point_of_sale", 0xf17e},
    {"print", 0xe8ad},
    {"print_disabled", 0xe9cf},
    {"public", 0xe80b},
    {"qr_code", 0xef6b},
    {"qr_code_scanner", 0xf206},
    {"radio_button_unchecked", 0xe836},
    {"ramen_dining", 0xea64},
    {"receipt", 0xe8b0},
    {"receipt_long", 0xef6e},
    {"refresh", 0xe5d5},
    {"remove", 0xe15b},
    {"remove_circle_outline", 0xe15d},
    {"replay", 0xe042},
    {"restart_alt", 0xf053},
    {"restaurant", 0xe56c},
    {"restaurant_menu", 0xe561},
    {"rice_bowl", 0xf1f5},
    {"router", 0xe328},
    {"save", 0xe161},
    {"savings", 0xe2eb},
    {"scale", 0xeb5f},
    {"schedule", 0xe8b5},
    {"sd_storage", 0xe1c2},
    {"search", 0xe8b6},
    {"sell", 0xf05b},
    {"send", 0xe163},
    {"set_meal", 0xf1ea},
    {"settings", 0xe8b8},
    {"settings_input_component", 0xe8c0},
    {"settings_suggest", 0xf05e},
    {"shield", 0xe9e0},
    {"shopping_bag", 0xf1cc},
    {"shopping_basket", 0xe8cb},
    {"shopping_cart", 0xe8cc},
    {"smartphone", 0xe32c},
    {"soup_kitchen", 0xe7d3},
    {"spa", 0xeb4c},
    {"speed", 0xe9e4},
    {"sports_esports", 0xea28},
    {"star", 0xe838},
    {"sticky_note_2", 0xf1fc},
    {"storage", 0xe1db},
    {"store", 0xe8d1},
    {"storefront", 0xea12},
    {"subdirectory_arrow_right", 0xe5da},
    {"summarize", 0xf071},
    {"swap_horiz", 0xe8d4},
    {"swap_vert", 0xe8d5},
    {"switch_account", 0xe9ed},
    {"sync", 0xe627},
    {"system_update", 0xe62a},
    {"table_restaurant", 0xeac6},
    {"takeout_dining", 0xea74},
    {"tapas", 0xf1e9},
    {"thumb_up", 0xe8dc},
    {"timer", 0xe425},
    {"tire_repair", 0xebc8},
    {"touch_app", 0xe913},
    {"translate", 0xe8e2},
    {"tune", 0xe429},
    {"tv", 0xe333},
    {"undo", 0xe166},
    {"verified", 0xef76},
    {"verified_user", 0xe8e8},
    {"view_list", 0xe8ef},
    {"view_module", 0xe8f0},
    {"visibility", 0xe8f4},
    {"visibility_off", 0xe8f5},
    {"warning", 0xe002},
    {"watch", 0xe334},
    {"water_drop", 0xe798},
    {"wb_sunny", 0xe430},
    {"whatshot", 0xe80e},
    {"wifi", 0xe63e},
    {"wifi_off", 0xe648},
    {"wine_bar", 0xf1e8},
    {"workspace_premium", 0xe7af},
};

} // namespace

// Gives the string to draw in the icon font. The outlined choice passed to named plays no part
// here: with or without it, the same codepoint gives the same string.
QString IconGlyph::text() const
{
    // A null glyph gives an empty string, so drawing it shows nothing instead of a stray
    // character.
    if (isNull())
        return {};
    // The explicit length of 1 is needed because the codepoint is a single value, not a zero-ended
    // string. Table values are below 0x10000, so each becomes one QChar.
    return QString::fromUcs4(&codepoint, 1);
}

namespace MaterialIcons {

// The icon strings need a font of this family; in another one the same characters have no agreed
// shape.
QString fontFamily()
{
    return QStringLiteral("Material Icons");
}

// An absolute path in a Linux system font directory. Nothing here checks that the file exists, so
// the code that loads the font has to handle a failure.
QString fontFilePath()
{
    return QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
}

// Matches the whole name, case included: "add" gives 0xe145, while "Add" and an empty name give no
// value.
std::optional<char32_t> codepoint(const QString& name)
{
    const QByteArray key = name.toLatin1();
    // Finds the first entry not below the key. The comparison is written with the QByteArray on
    // the left and means entry.name < k. For "adds" it passes "add", "add_circle_outline" and
    // "add_shopping_cart" and stops at "air".
    const auto it = std::lower_bound(std::begin(kIcons), std::end(kIcons), key,
                                     [](const Entry& entry, const QByteArray& k) { return k > entry.name; });
    // The search gives only the place where the name would stand, so the entry there must still be
    // compared: "air" is not "adds". The end test comes first because a name sorting after the
    // last entry, such as "zoom", leaves nothing to dereference.
    if (it == std::end(kIcons) || key != it->name)
        return std::nullopt;
    return it->codepoint;
}

// Looks the name up and keeps it in the glyph together with its codepoint. The outlined flag is
// only carried along and does not affect which codepoint is found.
IconGlyph named(const QString& name, bool outlined)
{
    const auto cp = codepoint(name);
    // An unknown name gives a default-built glyph, so callers need not handle an optional.
    if (!cp)
        return {};
    return {name, *cp, outlined};
}

// Builds a new list on each call, in table order and so already sorted. Each name in it is found
// again by codepoint.
QStringList names()
{
    QStringList result;
    for (const Entry& entry : kIcons)
        result.append(QString::fromLatin1(entry.name));
    return result;
}

} // namespace MaterialIcons
