#include <gtest/gtest.h>

#include "config/app_theme.h"
#include "utils/category_artwork.h"

TEST(AppThemeCategoryIcon, GeneralRows)
{
    const struct { const char* category; const char* icon; } cases[] = {
        {"", "grid_view"},
        {"  Tout ", "grid_view"},
        {"ALL", "grid_view"},
        {"Smartphones", "smartphone"},
        {"Accessoires automobile", "directions_car"},
        {"Tablettes", "laptop"},
        {"Écouteurs", "headphones"},
        {"Jeux vidéo", "sports_esports"},
        {"Lunettes", "visibility"},
        {"Plaquettes de frein", "car_repair"},
        {"Filtres à huile", "filter_alt"},
        {"Huiles moteur", "oil_barrel"},
        {"Kits de distribution", "schedule"},
        {"Bougies d'allumage", "battery_charging_full"},
        {"Cafés", "local_cafe"},
        {"Gâteaux", "cake"},
        {"Boissons", "local_bar"},
        {"Savons", "inventory_2"},
        {"Esthétique", "inventory_2"},
        {"Bureautique", "inventory_2"},
        {"Chaussures", "inventory_2"},
        {"Vêtements", "checkroom"},
        {"Parfums", "spa"},
        {"Parapharmacie", "local_pharmacy"},
        {"Meubles", "chair"},
        {"Papeterie", "edit_note"},
        {"Sport", "fitness_center"},
    };
    for (const auto& c : cases) {
        const IconGlyph icon = AppTheme::categoryIconFor(QString::fromUtf8(c.category));
        EXPECT_EQ(icon.name, c.icon) << c.category;
        EXPECT_FALSE(icon.isNull()) << c.category;
    }
}

TEST(AppThemeCategoryIcon, ApplicationCulinaryIconsFallBackOnTheTheme)
{
    const auto appIcon = [](const char* name) {
        return HospitalityCulinaryArt::iconForCategory(QString::fromUtf8(name), &AppTheme::categoryIconFor).name;
    };
    EXPECT_EQ(appIcon("Chaussures"), "inventory_2");
    EXPECT_EQ(appIcon("Smartphones"), "smartphone");
    EXPECT_EQ(appIcon("Gâteaux"), "icecream"); // the culinary row wins
    EXPECT_EQ(appIcon(" tous"), "grid_view");
    EXPECT_EQ(appIcon("Barbecue"), "inventory_2");
}
