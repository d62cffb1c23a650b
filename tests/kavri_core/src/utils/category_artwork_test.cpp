/*
 * Checks which icon and accent colour a category name leads to. Names are matched against keyword
 * rows in order, ignoring case, with separate entry points for culinary and retail names and an
 * exact lookup for preset ids. Names that match no row end in a fallback, which a caller can
 * replace, while an empty name or "tous" leads to the grid icon. Many cases hold two possible
 * keywords, so moving a row can change their result.
 */
#include <gtest/gtest.h>

#include "utils/category_artwork.h"

namespace {

QString iconName(const QString& category)
{
    return HospitalityCulinaryArt::iconForCategory(category).name;
}

} // namespace

TEST(HospitalityCulinaryArt, CulinaryRowsInOrder)
{
    // Order and word limits matter here. "Burgers & Frites" takes the burger row although "Frites"
    // alone gives tapas, and "Gâteaux" must not be caught by the "eau" inside it. "bar" counts
    // only as a whole word: "Snack-bar" matches, while "Barbecue" does not, nor does "bar_2",
    // where the underscore acts as part of the word.
    const struct { const char* category; const char* icon; } cases[] = {
        {"Burgers & Frites", "lunch_dining"},
        {"Frites", "tapas"},
        {"Pizzas", "local_pizza"},
        {"Pasta fresca", "local_pizza"},
        {"French Tacos", "kebab_dining"},
        {"Café & Thé", "local_cafe"},
        {"THÉ GLACÉ", "local_cafe"},
        {"Gâteaux", "icecream"},
        {"GÂTEAUX", "icecream"},
        {"Eau minérale", "local_bar"},
        {"Boissons", "local_bar"},
        {"Bar à jus", "local_bar"},
        {"Snack-bar", "local_bar"},
        {"Le bar", "local_bar"},
        {"bar_2", "restaurant_menu"},
        {"Desserts", "icecream"},
        {"Pâtisseries", "icecream"},
        {"Poke bowls", "ramen_dining"},
        {"Grillades", "outdoor_grill"},
        {"Fruits de mer", "set_meal"},
        {"Menus", "fastfood"},
        {"Entrées", "soup_kitchen"},
        {"Soupe du jour", "soup_kitchen"},
        {"Tapas", "tapas"},
        {"Barbecue", "restaurant_menu"},
        {"Chaussures", "restaurant_menu"},
        {"Smartphones", "smartphone"},
        {"Tous", "grid_view"},
        {"ALL", "grid_view"},
        {"", "grid_view"},
        {" tous", "grid_view"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iconName(QString::fromUtf8(c.category)), c.icon) << c.category;
    // The culinary lookup reports no match as an empty optional, which lets a caller tell it from
    // a row that really gives an icon.
    EXPECT_FALSE(HospitalityCulinaryArt::culinaryIconFor("Barbecue").has_value());
}

TEST(HospitalityCulinaryArt, FallbackIsTheCallersChoice)
{
    // The replacement is used just for "Chaussures", which no row matches. A matched row and the
    // "tous" case come before it.
    const auto stockBox = [](const QString&) { return MaterialIcons::named("inventory_2"); };
    EXPECT_EQ(HospitalityCulinaryArt::iconForCategory("Chaussures", stockBox).name, "inventory_2");
    EXPECT_EQ(HospitalityCulinaryArt::iconForCategory("Pizzas", stockBox).name, "local_pizza");
    EXPECT_EQ(HospitalityCulinaryArt::iconForCategory("tous", stockBox).name, "grid_view");
}

TEST(KavriCategoryIcons, RetailRows)
{
    // Blanks around the name are ignored, accented capitals and small letters match, and "SAV" is
    // the one row here drawn outlined.
    const struct { const char* category; const char* icon; bool outlined; } cases[] = {
        {"  Smartphones ", "smartphone", false}, {"Téléphones", "smartphone", false},
        {"Casques audio", "headphones", false},  {"Consoles", "sports_esports", false},
        {"Montres", "watch", false},             {"Caméras", "photo_camera", false},
        {"Réseau", "router", false},             {"SAV", "build_circle", true},
        {"Clés USB", "storage", false},          {"Auto", "directions_car", false},
        {"PC portables", "laptop", false},       {"Batteries", "bolt", false},
        {"Câbles", "cable", false},              {"Chaussures", "restaurant_menu", false},
        {" TOUS ", "grid_view", false},          {"", "grid_view", false},
    };
    for (const auto& c : cases) {
        const IconGlyph icon = KavriCategoryIcons::forCategory(QString::fromUtf8(c.category));
        EXPECT_EQ(icon.name, c.icon) << c.category;
        EXPECT_EQ(icon.outlined, c.outlined) << c.category;
        EXPECT_FALSE(icon.isNull()) << c.category;
    }
}

TEST(HospitalityCulinaryArt, PresetsAndAccents)
{
    // Preset ids are compared with their exact case, unlike category names, so "Smash_Burger" gets
    // the fallback.
    const struct { const char* preset; const char* icon; } presets[] = {
        {"smash_burger", "lunch_dining"},       {"french_tacos", "kebab_dining"},  {"artisan_pizza", "local_pizza"},
        {"coffee_bakery", "local_cafe"},        {"steakhouse_lounge", "outdoor_grill"},
        {"poke_healthy", "ramen_dining"},       {"Smash_Burger", "restaurant_menu"}, {"", "restaurant_menu"},
    };
    for (const auto& c : presets)
        EXPECT_EQ(HospitalityCulinaryArt::iconForPresetId(c.preset).name, c.icon) << c.preset;

    // "Menu pizza" takes the same colour as "Smash" and not the red of "Pizzas", so the row that
    // matches "Menu" has to be tried before the pizza row.
    const struct { const char* category; QRgb colour; } accents[] = {
        {"Pizzas", 0xFFDC2626},   {"Smash", 0xFFD97706},    {"Wraps", 0xFFEA580C},  {"Entrées", 0xFF059669},
        {"Gâteaux", 0xFF0284C7},  {"Cafés", 0xFF92400E},    {"Glaces", 0xFF7C3AED}, {"Vins", 0xFF2563EB},
        {"Tous", 0xFF2563EB},     {"Menu pizza", 0xFFD97706},
    };
    for (const auto& c : accents)
        EXPECT_EQ(HospitalityCulinaryArt::accentForCategory(QString::fromUtf8(c.category)), c.colour) << c.category;
    // "Vins" returns whatever default is passed in, which shows that its blue above is the default
    // and not a row of its own. A matched row ignores the argument.
    EXPECT_EQ(HospitalityCulinaryArt::accentForCategory("Vins", 0xFF112233), 0xFF112233u);
    EXPECT_EQ(HospitalityCulinaryArt::accentForCategory("Pizzas", 0xFF112233), 0xFFDC2626u);
}
