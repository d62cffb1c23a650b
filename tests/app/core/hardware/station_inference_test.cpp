/*
 * Checks which kitchen station a product is sent to and when the kitchen is skipped. A station set
 * on the product decides first; failing that, words in its category and label and the optional
 * course are weighed in a fixed order. The table pins that order with products where two hints
 * disagree, so moving one rule ahead of another changes a result.
 */
#include <gtest/gtest.h>

#include "core/hardware/hospitality_tokens.h"

namespace {

// Leaving out the station gives a product with none set, so it has to be inferred.
Product article(const QString& category, const QString& label, const std::optional<QString>& station = std::nullopt)
{
    Product product;
    product.category = category;
    product.label = label;
    product.kitchenStation = station;
    return product;
}

} // namespace

TEST(StationInference, OwnStationThenCourseAndWordsInTheirOrder)
{
    struct Case {
        const char* category;
        const char* label;
        std::optional<QString> station;
        std::optional<CourseType> course;
        KitchenStation expected;
    };
    // Read the rows as contests. "Thé" beats the category "Chaud", and pizza or grill words beat
    // the course, but a drinks course sends even a tajine to the bar. "bar" must be a word of its
    // own, so "Barbecue" stays in the hot kitchen. " AUTO " counts as no station, and the burger
    // is then placed by its words. With "none" a Coca ends in the hot kitchen although its
    // category is drinks.
    const Case cases[] = {
        {"Chaud", "Thé à la menthe", std::nullopt, std::nullopt, KitchenStation::bar},
        {"Desserts", "Pizza nutella", std::nullopt, CourseType::dessert, KitchenStation::pizza},
        {"Plats", "Brochette", std::nullopt, CourseType::starter, KitchenStation::grill},
        {"Entrées", "Soupe", std::nullopt, CourseType::starter, KitchenStation::coldKitchen},
        // Water is a word of its own: lamb, veal and cakes are no drinks for the bar.
        {"Pâtisserie", "Gâteau", std::nullopt, std::nullopt, KitchenStation::dessert},
        {"Tajines", "Tajine d'agneau", std::nullopt, std::nullopt, KitchenStation::hotKitchen},
        {"Plats", "Escalope de veau", std::nullopt, CourseType::main, KitchenStation::hotKitchen},
        {"Général", "Eau minérale", std::nullopt, std::nullopt, KitchenStation::bar},
        {"Général", "Bouteille d'eau", std::nullopt, std::nullopt, KitchenStation::bar},
        {"Général", "Eaux gazeuses", std::nullopt, std::nullopt, KitchenStation::bar},
        // The oven is a word too: stuffed pastries (fourré) are no pizzas.
        {"Plats", "Poulet au four", std::nullopt, std::nullopt, KitchenStation::pizza},
        {"Desserts", "Crêpe fourrée", std::nullopt, std::nullopt, KitchenStation::dessert},
        {"Petit déjeuner", "Msemen fourré", std::nullopt, CourseType::starter, KitchenStation::coldKitchen},
        {"Plats", "Tajine", std::nullopt, CourseType::drinks, KitchenStation::bar},
        {"Plats", "Tajine", std::nullopt, CourseType::dessert, KitchenStation::dessert},
        {"Plats", "Tajine", std::nullopt, CourseType::main, KitchenStation::hotKitchen},
        {"Plats", "Tajine", std::nullopt, std::nullopt, KitchenStation::hotKitchen},
        {"Snack", "Le bar du coin", std::nullopt, std::nullopt, KitchenStation::bar},
        {"Snack", "Barbecue", std::nullopt, std::nullopt, KitchenStation::hotKitchen},
        {"Froid", "Salade niçoise", std::nullopt, std::nullopt, KitchenStation::coldKitchen},
        {"Plats", "Poke saumon", std::nullopt, std::nullopt, KitchenStation::coldKitchen},
        {"Plats", "Burger", QStringLiteral(" AUTO "), std::nullopt, KitchenStation::grill},
        {"Boissons", "Coca", QStringLiteral("Grill"), CourseType::drinks, KitchenStation::grill},
        {"Plats", "Tajine", QStringLiteral(" bar "), std::nullopt, KitchenStation::bar},
        {"Boissons", "Coca", QStringLiteral("none"), std::nullopt, KitchenStation::hotKitchen},
    };
    for (const Case& c : cases) {
        // The literals hold accented letters, so they are decoded as UTF-8 for the words to match.
        const Product product = article(QString::fromUtf8(c.category), QString::fromUtf8(c.label), c.station);
        EXPECT_EQ(HospitalityTokens::inferStationForProduct(product, c.course), c.expected) << c.category << " / " << c.label;
    }
}

TEST(StationInference, KitchenSkipOnlyForNoneOrAucune)
{
    // Blanks and letter case around the two skip words do not matter.
    EXPECT_TRUE(HospitalityTokens::shouldSkipKitchenForProduct(article("Boissons", "Coca", QStringLiteral(" None "))));
    EXPECT_TRUE(HospitalityTokens::shouldSkipKitchenForProduct(article("Boissons", "Coca", QStringLiteral("AUCUNE"))));
    EXPECT_FALSE(HospitalityTokens::shouldSkipKitchenForProduct(article("Boissons", "Coca", QStringLiteral("bar"))));
    // A product without a station still goes to the kitchen: a missing value is not the same as
    // "none".
    EXPECT_FALSE(HospitalityTokens::shouldSkipKitchenForProduct(article("Boissons", "Coca")));
}
