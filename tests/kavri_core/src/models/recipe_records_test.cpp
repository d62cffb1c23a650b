/*
 * Tests recipe costing from the units upwards, then waste records. UnitConverter converts within
 * mass, volume or count; an ingredient expresses its quantity in the stock unit and multiplies it
 * by a unit cost; a recipe adds up its lines and divides by its yield. The map readers accept ids
 * as text but throw on quantities as text, so that a cost is not computed from a misread amount.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "models/product_recipe.h"
#include "models/record_reading.h"
#include "models/unit_converter.h"
#include "models/waste_log.h"

TEST(UnitConverter, ConvertsWithinAFamily)
{
    // Names are trimmed, compared without case and accepted in several spellings. An unknown unit
    // such as sachet converts to itself alone, and an empty unit counts as pieces.
    const struct { const char* from; const char* to; double qty; double expected; } cases[] = {
        {"g", "kg", 250, 0.25},     {"L", "cl", 1.5, 150},      {"pièce", "pcs", 3, 3},   {"Kg ", "kg", 2, 2},
        {"mg", "g", 1500, 1.5},     {"kilo", "grammes", 0.5, 500}, {"dl", "ml", 2, 200}, {"lt", "décilitres", 1, 10},
        {"sachet", "SACHET", 4, 4}, {"", "portion", 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(UnitConverter::convert(c.from, c.to, c.qty), c.expected, 1e-12) << c.from << " -> " << c.to;
    // Caught by hand because the message is checked too: it quotes the units as they were passed,
    // with the space and capitals of " ML" intact.
    try {
        UnitConverter::convert("g", " ML", 1);
        FAIL() << "mass to volume must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unités incompatibles : \"g\" -> \" ML\".");
    }
    // An unknown unit is not taken for a count, even if it names something countable.
    EXPECT_THROW(UnitConverter::convert("sachet", "pcs", 1), std::invalid_argument);
}

TEST(UnitConverter, FamiliesCompatibilityAndStockUnits)
{
    EXPECT_EQ(UnitConverter::unitFamily(" GR "), "mass");
    EXPECT_EQ(UnitConverter::unitFamily("centilitres"), "volume");
    EXPECT_EQ(UnitConverter::unitFamily(""), "count");
    EXPECT_EQ(UnitConverter::unitFamily("sachet"), "unknown");
    EXPECT_FALSE(UnitConverter::areCompatible("g", "ml"));
    EXPECT_TRUE(UnitConverter::areCompatible("sachet", "sachet"));
    // Checked in both orders, since the unknown unit may stand on either side.
    EXPECT_FALSE(UnitConverter::areCompatible("sachet", "pcs"));
    EXPECT_FALSE(UnitConverter::areCompatible("pcs", "sachet"));
    EXPECT_TRUE(UnitConverter::areCompatible("", "pcs"));
    EXPECT_TRUE(UnitConverter::areCompatible("mg", "kilogrammes"));
    // Mass is stocked in kg, volume in l and counts in pcs; an unknown unit becomes its own stock
    // unit, trimmed and in lower case.
    EXPECT_EQ(UnitConverter::defaultStockUnitFor("grammes"), "kg");
    EXPECT_EQ(UnitConverter::defaultStockUnitFor("cl"), "l");
    EXPECT_EQ(UnitConverter::defaultStockUnitFor("portion"), "pcs");
    EXPECT_EQ(UnitConverter::defaultStockUnitFor(""), "pcs");
    EXPECT_EQ(UnitConverter::defaultStockUnitFor(" Boite "), "boite");
}

TEST(RecipeIngredient, LineCostInTheStockUnit)
{
    struct Case { const char* name; double qty; const char* unit; std::optional<QString> stockUnit;
                  std::optional<double> override_; double productCost; double stockQty; double cost; };
    // 200 g is 0.2 kg, at 12 per kg 2.4; an override of 10 replaces the 12 and gives 2. If the
    // stock unit is unknown the quantity stays unconverted: 200 x 0.05 is 10. A missing or blank
    // stock unit falls back to the family's default, so 50 cl becomes 0.5 l and costs 4.
    const Case cases[] = {
        {"grams at a cost per kg", 200, "g", std::nullopt, std::nullopt, 12, 0.2, 2.4},
        {"override per kg", 200, "g", std::nullopt, 10.0, 12, 0.2, 2.0},
        {"unknown stock unit", 200, "g", QString("sachet"), std::nullopt, 0.05, 200, 10},
        {"blank stock unit", 50, "cl", QString("  "), std::nullopt, 8, 0.5, 4},
        {"stock in grams", 1.5, "kg", QString("g"), std::nullopt, 0.01, 1500, 15},
        {"pieces", 3, "pièces", std::nullopt, std::nullopt, 1.2, 3, 3.6},
    };
    for (const Case& c : cases) {
        RecipeIngredient i;
        i.qty_required = c.qty;
        i.unit = c.unit;
        i.stock_unit = c.stockUnit;
        i.cost_override_ht = c.override_;
        i.ingredient_unit_cost_ht = c.productCost;
        EXPECT_NEAR(i.stockQtyRequired(), c.stockQty, 1e-9) << c.name;
        EXPECT_NEAR(i.lineCostHt(), c.cost, 1e-9) << c.name;
    }
}

TEST(ProductRecipe, BatchAndUnitCost)
{
    // The label and cost arrive here under product_label and cost_price_ht, not under the names of
    // the fields they fill.
    RecipeIngredient flour = RecipeIngredient::fromMap({{"ingredient_product_id", "4"}, {"product_label", "Farine"},
                                                        {"qty_required", 1000}, {"unit", "g"}, {"cost_price_ht", 9.0}});
    EXPECT_EQ(flour.ingredient_product_id, 4);
    EXPECT_EQ(flour.ingredient_label, "Farine");
    EXPECT_DOUBLE_EQ(flour.ingredient_unit_cost_ht, 9);
    RecipeIngredient butter;
    butter.qty_required = 0.25;
    butter.unit = "kg";
    butter.ingredient_unit_cost_ht = 36;
    const ProductRecipe recipe = ProductRecipe::fromMap({{"id", "REC-1"}, {"yield_qty", 12}}, {flour, butter});
    // 1000 g of flour is 1 kg at 9, and 0.25 kg of butter at 36 is 9 more, 18 for the batch; a
    // yield of 12 makes 1.5 per unit.
    EXPECT_DOUBLE_EQ(recipe.batchCostHt(), 18);
    EXPECT_DOUBLE_EQ(recipe.theoreticalCostHt(), 1.5);

    // A yield of zero or less becomes 1, which keeps the unit cost from dividing by zero.
    EXPECT_DOUBLE_EQ(ProductRecipe::fromMap({{"yield_qty", 0}}).yield_qty, 1);
    EXPECT_DOUBLE_EQ(ProductRecipe::fromMap({{"yield_qty", -3}}).yield_qty, 1);
    EXPECT_EQ(ProductRecipe::fromMap({{"yield_unit", "  "}}).yield_unit, "pcs");
    EXPECT_THROW(ProductRecipe::fromMap({{"yield_qty", "12"}}), RecordFormatError);
    EXPECT_THROW(RecipeIngredient::fromMap({{"qty_required", "2"}}), RecordFormatError);

    // The database row leaves out the ingredients, which toMap carries as a nested list.
    const QVariantMap row = recipe.toDbMap();
    EXPECT_EQ(row.size(), 6);
    const QVariantMap full = recipe.toMap();
    EXPECT_EQ(full.value("ingredients").toList().size(), 2);
    EXPECT_EQ(flour.toDbMap().size(), 8);
    EXPECT_EQ(flour.toMap().size(), 9);
    // Goes through the maps because the names written must be ones the reader knows.
    EXPECT_EQ(RecipeIngredient::fromMap(flour.toMap()).toMap(), flour.toMap());
}

TEST(WasteLog, ReasonsAndReader)
{
    // The stored reason is trimmed but keeps its case, while the label lookup ignores case: "
    // CASSE " is stored as "CASSE" and shown as "Casse". An unknown reason such as "vol" is kept
    // as given and labelled "Autre"; a null one is stored as "autre".
    const struct { QVariant reason; const char* stored; const char* label; } cases[] = {
        {QVariant(" CASSE "), "CASSE", "Casse"}, {QVariant("vol"), "vol", "Autre"}, {QVariant(), "autre", "Autre"},
        {QVariant("peremption"), "peremption", "Péremption"}, {QVariant("erreur_cuisine"), "erreur_cuisine", "Erreur cuisine"},
        {QVariant("Invendu"), "Invendu", "Invendu"},
    };
    for (const auto& c : cases) {
        const WasteLog w = WasteLog::fromMap({{"reason", c.reason}});
        EXPECT_EQ(w.reason, c.stored);
        EXPECT_EQ(w.reasonLabel(), QString::fromUtf8(c.label));
    }
    // The text id is parsed, and the absent warehouse and unit become 1 and pcs.
    const WasteLog w = WasteLog::fromMap({{"product_id", "5"}, {"qty", 2.5}, {"created_at", "2024-08-01T07:00:00.000"}});
    EXPECT_EQ(w.product_id, 5);
    EXPECT_EQ(w.warehouse_id, 1);
    EXPECT_EQ(w.unit, "pcs");
    EXPECT_EQ(w.toMap().size(), 11);
    EXPECT_EQ(WasteLog::fromMap(w.toMap()).toMap(), w.toMap());
    EXPECT_THROW(WasteLog::fromMap({{"qty", "2"}}), RecordFormatError);
}
