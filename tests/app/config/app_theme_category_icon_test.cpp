/*
 * Checks which icon name a category label gets, first from the theme's own lookup, then from the
 * culinary lookup, which is handed the theme's function as its fallback. The labels carry accents,
 * capitals and stray spaces, and are read as UTF-8.
 */
#include <gtest/gtest.h>

#include "config/app_theme.h"
#include "utils/category_artwork.h"

TEST(AppThemeCategoryIcon, GeneralRows)
{
    const struct { const char* category; const char* icon; } cases[] = {
        {" Téléphones ", "smartphone"},
        {"TOUS", "grid_view"},
        {"", "grid_view"},
        {"Boissons", "local_bar"},          // "son" inside "boisson" is not audio
        {"Maison & Déco", "chair"},         // nor inside "maison"
        {"Beauté", "spa"},                  // "eau" inside "beauté" is not a drink
        {"Fournitures de bureau", "menu_book"},
        {"Son & Lumière", "headphones"},
        {"Verre trempé", "visibility"},
        {"Pièces moteur", "speed"},
        {"Divers", "inventory_2"},
        {"Eau minérale", "local_bar"},
        {"Plaquettes de frein", "album"},
        {"Kits de distribution", "sync"},
        {"Cafés", "local_cafe"},
    };
    for (const auto& c : cases) {
        const IconGlyph icon = AppTheme::categoryIconFor(QString::fromUtf8(c.category));
        EXPECT_EQ(icon.name, c.icon) << c.category;
        EXPECT_FALSE(icon.isNull()) << c.category;
    }
}

TEST(AppThemeCategoryIcon, ApplicationCulinaryIconsFallBackOnTheTheme)
{
    // The theme's lookup goes in as a function pointer, so a label with no culinary row still gets
    // a themed icon: "Smartphones" comes back as smartphone, while "Gâteaux" is settled by the
    // culinary side.
    const auto appIcon = [](const char* name) {
        return HospitalityCulinaryArt::iconForCategory(QString::fromUtf8(name), &AppTheme::categoryIconFor).name;
    };
    EXPECT_EQ(appIcon("Chaussures"), "inventory_2");
    EXPECT_EQ(appIcon("Smartphones"), "smartphone");
    EXPECT_EQ(appIcon("Gâteaux"), "icecream"); // the culinary row wins
    EXPECT_EQ(appIcon(" tous"), "grid_view");
    EXPECT_EQ(appIcon("Barbecue"), "inventory_2");
}
