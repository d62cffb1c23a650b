/*
 * Works out how much of each ingredient a batch uses and what that costs, with no access to
 * widgets or to the database. of() scales the recipe's lines by the batch quantity over the yield,
 * prices them and adds them up. Without a recipe or a positive, finite quantity it returns an
 * empty preview with costs of 0.
 */
#include "views/management/production_batch_preview.h"

#include <cmath>


QString ProductionBatchPreview::yieldUnitOf(const std::optional<ProductRecipe>& recipe)
{
    const QString unit = recipe ? recipe->yield_unit.trimmed() : QString();
    return unit.isEmpty() ? QStringLiteral("pcs") : unit;
}

double ProductionBatchPreview::yieldQtyOf(const std::optional<ProductRecipe>& recipe)
{
    return recipe && recipe->yield_qty > 0 ? recipe->yield_qty : 1;
}

ProductionBatchPreview ProductionBatchPreview::of(const std::optional<ProductRecipe>& recipe, double quantity,
                                                  const QHash<qint64, Product>& productsById)
{
    ProductionBatchPreview preview;
    const double qty = std::isfinite(quantity) && quantity > 0 ? quantity : 0;
    if (!recipe || qty == 0)
        return preview;
    const double yield = yieldQtyOf(recipe);
    for (const RecipeIngredient& line : recipe->ingredients) {
        // Written as a negated comparison so that a NaN quantity is skipped too.
        if (line.ingredient_product_id < 1 || !(line.qty_required > 0))
            continue;
        const auto found = productsById.constFind(line.ingredient_product_id);
        const Product* product = found == productsById.constEnd() ? nullptr : &found.value();
        const QString stockUnit = line.effectiveStockUnit();
        // Across units of no common family the quantity is taken as it stands, as the store does.
        const double required = line.stockQtyRequired();
        // An override wins even when it is 0. The cost kept on the recipe line serves only when
        // the product is not in productsById.
        const double unitCost = line.cost_override_ht ? *line.cost_override_ht
                                                      : (product ? product->costPriceHt : line.ingredient_unit_cost_ht);
        Line row;
        row.currentStock = product ? product->stockReel : 0;
        if (product)
            row.label = product->label;
        else if (!line.ingredient_label.isEmpty())
            row.label = line.ingredient_label;
        else
            row.label = QStringLiteral("Ingrédient #") + QString::number(line.ingredient_product_id);
        row.stockUnit = stockUnit;
        // With a yield of 10 and 0.5 required, a batch of 20 takes 20 / 10 * 0.5 = 1.
        row.deductQty = qty / yield * required;
        row.lineCostHt = unitCost * row.deductQty;
        row.projectedStock = row.currentStock - row.deductQty;
        preview.lines << row;
        preview.totalCostHt += row.lineCostHt;
    }
    // qty cannot be 0 here, as that case returned above.
    preview.costPerUnitHt = preview.totalCostHt / qty;
    return preview;
}
