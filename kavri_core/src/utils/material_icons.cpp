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
    {"air", 0xefd8},
    {"battery_charging_full", 0xe1a3},
    {"bolt", 0xea0b},
    {"build_circle", 0xef48},
    {"cable", 0xefe6},
    {"cake", 0xe7e9},
    {"car_repair", 0xea56},
    {"chair", 0xefed},
    {"checkroom", 0xf19e},
    {"directions_car", 0xe531},
    {"edit_note", 0xe745},
    {"engineering", 0xea3d},
    {"fastfood", 0xe57a},
    {"filter_alt", 0xef4f},
    {"fitness_center", 0xeb43},
    {"grid_view", 0xe9b0},
    {"headphones", 0xf01f},
    {"icecream", 0xea69},
    {"inventory_2", 0xe1a1},
    {"kebab_dining", 0xe842},
    {"laptop", 0xe31e},
    {"lightbulb", 0xe0f0},
    {"local_bar", 0xe540},
    {"local_cafe", 0xe541},
    {"local_pharmacy", 0xe550},
    {"local_pizza", 0xe552},
    {"lunch_dining", 0xea61},
    {"oil_barrel", 0xec15},
    {"outdoor_grill", 0xea47},
    {"photo_camera", 0xe412},
    {"ramen_dining", 0xea64},
    {"restaurant", 0xe56c},
    {"restaurant_menu", 0xe561},
    {"router", 0xe328},
    {"schedule", 0xe8b5},
    {"sd_storage", 0xe1c2},
    {"set_meal", 0xf1ea},
    {"settings", 0xe8b8},
    {"shopping_basket", 0xe8cb},
    {"smartphone", 0xe32c},
    {"soup_kitchen", 0xe7d3},
    {"spa", 0xeb4c},
    {"sports_esports", 0xea28},
    {"storage", 0xe1db},
    {"tapas", 0xf1e9},
    {"tire_repair", 0xebc8},
    {"visibility", 0xe8f4},
    {"watch", 0xe334},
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
