/*
 * Reads and writes one recipe line and works out what it consumes and costs. The cost is built in
 * steps: effectiveStockUnit picks the unit, stockQtyRequired converts the quantity to it, and
 * lineCostHt multiplies that by a cost per stock unit.
 */
#include "recipe_ingredient.h"

#include "models/record_reading.h"
#include "models/unit_converter.h"

using namespace RecordReading;

RecipeIngredient RecipeIngredient::fromMap(const QVariantMap& map)
{
    RecipeIngredient i;
    i.id = textForm(map.value("id"));
    i.recipe_id = textForm(map.value("recipe_id"));
    i.ingredient_product_id = lenientInteger(map.value("ingredient_product_id")).value_or(0);
    i.ingredient_label = textForm(firstPresent(map, {"ingredient_label", "product_label"}));
    i.qty_required = strictReal(map, "qty_required").value_or(0);
    i.unit = trimmedText(map.value("unit")).value_or(QStringLiteral("pcs"));
    i.cost_override_ht = strictReal(map, "cost_override_ht");
    // The key is chosen before the strict read, so ingredient_unit_cost_ht wins when both are
    // present and an error names the key that was really read.
    const QString costKey = isAbsent(map.value("ingredient_unit_cost_ht")) ? QStringLiteral("cost_price_ht")
                                                                           : QStringLiteral("ingredient_unit_cost_ht");
    i.ingredient_unit_cost_ht = strictReal(map, costKey).value_or(0);
    i.stock_unit = optionalText(map.value("stock_unit"));
    return i;
}

QVariantMap RecipeIngredient::toDbMap() const
{
    return {
        {"id", id},
        {"recipe_id", recipe_id},
        {"ingredient_product_id", ingredient_product_id},
        {"ingredient_label", ingredient_label},
        {"qty_required", qty_required},
        {"unit", unit},
        {"cost_override_ht", orNull(cost_override_ht)},
        {"stock_unit", orNull(stock_unit)},
    };
}

QVariantMap RecipeIngredient::toMap() const
{
    QVariantMap m = toDbMap();
    m.insert("ingredient_unit_cost_ht", ingredient_unit_cost_ht);
    return m;
}

QString RecipeIngredient::effectiveStockUnit() const
{
    // A blank stock unit counts as unset; the unit is then derived from the recipe's own.
    if (stock_unit && !stock_unit->trimmed().isEmpty())
        return stock_unit->trimmed();
    return UnitConverter::defaultStockUnitFor(unit);
}

double RecipeIngredient::stockQtyRequired() const
{
    const QString target = effectiveStockUnit();
    if (UnitConverter::areCompatible(unit, target))
        return UnitConverter::convert(unit, target, qty_required);
    return qty_required;
}

double RecipeIngredient::lineCostHt() const
{
    // The override replaces the product's cost whenever it is present, even at 0: 3 stock units
    // with a cost of 2 give 6, but with an override of 0 they give 0.
    return stockQtyRequired() * cost_override_ht.value_or(ingredient_unit_cost_ht);
}
