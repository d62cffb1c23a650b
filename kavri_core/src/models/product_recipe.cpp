/*
 * Converts a recipe between its row and the struct, and computes what a batch and one unit cost.
 * toMap builds on toDbMap, so a column added to the row also reaches the full form, and the unit
 * cost builds on the batch cost.
 */
#include "product_recipe.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

ProductRecipe ProductRecipe::fromMap(const QVariantMap& map, const QList<RecipeIngredient>& ingredients)
{
    ProductRecipe r;
    r.id = textForm(map.value("id"));
    r.product_id = lenientInteger(map.value("product_id")).value_or(0);
    const double yield = strictReal(map, "yield_qty").value_or(1);
    // Zero and negative yields become 1, and so does NaN, since it fails the comparison.
    r.yield_qty = yield > 0 ? yield : 1;
    r.yield_unit = trimmedText(map.value("yield_unit")).value_or(QStringLiteral("pcs"));
    r.notes = optionalText(map.value("notes"));
    const QVariant updated = map.value("updated_at");
    r.updated_at = updated.typeId() == QMetaType::QDateTime ? updated.toDateTime() : IsoDateTime::parse(textForm(updated));
    if (!r.updated_at.isValid())
        r.updated_at = QDateTime::currentDateTime();
    // The ingredients come from the argument alone; an "ingredients" key such as toMap writes is
    // not read back.
    r.ingredients = ingredients;
    return r;
}

QVariantMap ProductRecipe::toDbMap() const
{
    // The yield is guarded again because the field is public and may have changed since fromMap.
    return {
        {"id", id},
        {"product_id", product_id},
        {"yield_qty", yield_qty > 0 ? yield_qty : 1.0},
        {"yield_unit", yield_unit},
        {"notes", orNull(notes)},
        {"updated_at", IsoDateTime::toText(updated_at)},
    };
}

QVariantMap ProductRecipe::toMap() const
{
    QVariantMap m = toDbMap();
    QVariantList lines;
    for (const RecipeIngredient& i : ingredients)
        lines.append(i.toMap());
    m.insert("ingredients", lines);
    return m;
}

double ProductRecipe::batchCostHt() const
{
    // A recipe without ingredients costs 0.
    double total = 0;
    for (const RecipeIngredient& i : ingredients)
        total += i.lineCostHt();
    return total;
}

double ProductRecipe::theoreticalCostHt() const
{
    const double batch = batchCostHt();
    // A batch costing 6.00 that yields 12 units gives 0.50 per unit. A yield of 0 or less returns
    // the batch cost, which avoids the division.
    return yield_qty > 0 ? batch / yield_qty : batch;
}
