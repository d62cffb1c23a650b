#include "material_icons.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry {
    const char* name;
    char32_t codepoint;
};

// Sorted by name; codepoints from the font's own codepoint list.
constexpr Entry kIcons[] = {
    {"ac_unit", 0xeb3b},
    {"add_circle_outline", 0xe148},
    {"air", 0xefd8},
    {"album", 0xe019},
    {"arrow_back", 0xe5c4},
    {"arrow_forward", 0xe5c8},
    {"auto_awesome", 0xe65f},
    {"bakery_dining", 0xea53},
    {"battery_charging_full", 0xe1a3},
    {"blender", 0xefe3},
    {"bolt", 0xea0b},
    {"build_circle", 0xef48},
    {"cable", 0xefe6},
    {"cake", 0xe7e9},
    {"car_repair", 0xea56},
    {"card_giftcard", 0xe8f6},
    {"celebration", 0xea65},
    {"chair", 0xefed},
    {"check", 0xe5ca},
    {"check_circle", 0xe86c},
    {"checkroom", 0xf19e},
    {"chevron_right", 0xe5cc},
    {"close", 0xe5cd},
    {"cloud_done", 0xe2bf},
    {"coffee", 0xefef},
    {"confirmation_number", 0xe638},
    {"content_copy", 0xe14d},
    {"cookie", 0xeaac},
    {"delivery_dining", 0xea72},
    {"devices_other", 0xe337},
    {"diamond", 0xead5},
    {"dinner_dining", 0xea57},
    {"directions_car", 0xe531},
    {"download", 0xf090},
    {"eco", 0xea35},
    {"edit_note", 0xe745},
    {"egg_alt", 0xeac8},
    {"emoji_events", 0xea23},
    {"engineering", 0xea3d},
    {"expand_less", 0xe5ce},
    {"fastfood", 0xe57a},
    {"favorite", 0xe87d},
    {"filter_alt", 0xef4f},
    {"fitness_center", 0xeb43},
    {"grid_view", 0xe9b0},
    {"group", 0xe7ef},
    {"headphones", 0xf01f},
    {"icecream", 0xea69},
    {"inventory_2", 0xe1a1},
    {"kebab_dining", 0xe842},
    {"key", 0xe73c},
    {"keyboard", 0xe312},
    {"laptop", 0xe31e},
    {"layers", 0xe53b},
    {"lightbulb", 0xe0f0},
    {"local_bar", 0xe540},
    {"local_cafe", 0xe541},
    {"local_drink", 0xe544},
    {"local_fire_department", 0xef55},
    {"local_offer", 0xe54e},
    {"local_pharmacy", 0xe550},
    {"local_pizza", 0xe552},
    {"lunch_dining", 0xea61},
    {"medical_services", 0xf109},
    {"menu_book", 0xea19},
    {"nightlife", 0xea62},
    {"nightlight", 0xf03d},
    {"oil_barrel", 0xec15},
    {"outdoor_grill", 0xea47},
    {"payments", 0xef63},
    {"percent", 0xeb58},
    {"photo_camera", 0xe412},
    {"point_of_sale", 0xf17e},
    {"print", 0xe8ad},
    {"print_disabled", 0xe9cf},
    {"ramen_dining", 0xea64},
    {"receipt", 0xe8b0},
    {"receipt_long", 0xef6e},
    {"refresh", 0xe5d5},
    {"remove_circle_outline", 0xe15d},
    {"restaurant", 0xe56c},
    {"restaurant_menu", 0xe561},
    {"rice_bowl", 0xf1f5},
    {"router", 0xe328},
    {"savings", 0xe2eb},
    {"schedule", 0xe8b5},
    {"sd_storage", 0xe1c2},
    {"sell", 0xf05b},
    {"set_meal", 0xf1ea},
    {"settings", 0xe8b8},
    {"settings_input_component", 0xe8c0},
    {"settings_suggest", 0xf05e},
    {"shield", 0xe9e0},
    {"shopping_bag", 0xf1cc},
    {"shopping_basket", 0xe8cb},
    {"smartphone", 0xe32c},
    {"soup_kitchen", 0xe7d3},
    {"spa", 0xeb4c},
    {"speed", 0xe9e4},
    {"sports_esports", 0xea28},
    {"star", 0xe838},
    {"storage", 0xe1db},
    {"summarize", 0xf071},
    {"sync", 0xe627},
    {"table_restaurant", 0xeac6},
    {"takeout_dining", 0xea74},
    {"tapas", 0xf1e9},
    {"thumb_up", 0xe8dc},
    {"timer", 0xe425},
    {"tire_repair", 0xebc8},
    {"verified", 0xef76},
    {"verified_user", 0xe8e8},
    {"visibility", 0xe8f4},
    {"visibility_off", 0xe8f5},
    {"warning", 0xe002},
    {"watch", 0xe334},
    {"water_drop", 0xe798},
    {"wb_sunny", 0xe430},
    {"whatshot", 0xe80e},
    {"wine_bar", 0xf1e8},
    {"workspace_premium", 0xe7af},
};

} // namespace

QString IconGlyph::text() const
{
    if (isNull())
        return {};
    return QString::fromUcs4(&codepoint, 1);
}

namespace MaterialIcons {

QString fontFamily()
{
    return QStringLiteral("Material Icons");
}

QString fontFilePath()
{
    return QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
}

std::optional<char32_t> codepoint(const QString& name)
{
    const QByteArray key = name.toLatin1();
    const auto it = std::lower_bound(std::begin(kIcons), std::end(kIcons), key,
                                     [](const Entry& entry, const QByteArray& k) { return k > entry.name; });
    if (it == std::end(kIcons) || key != it->name)
        return std::nullopt;
    return it->codepoint;
}

IconGlyph named(const QString& name, bool outlined)
{
    const auto cp = codepoint(name);
    if (!cp)
        return {};
    return {name, *cp, outlined};
}

QStringList names()
{
    QStringList result;
    for (const Entry& entry : kIcons)
        result.append(QString::fromLatin1(entry.name));
    return result;
}

} // namespace MaterialIcons
