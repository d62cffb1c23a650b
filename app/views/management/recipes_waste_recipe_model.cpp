/*
 * Feeds the recipe cards to the list view. setRows compares the incoming rows with those held, by
 * key and then by content, and rowCount and data answer the view from the result.
 */
#include "views/management/recipes_waste_recipe_model.h"

namespace {

QString keyOf(const RecipesWaste::RecipeRow& row)
{
    // A sheet's own id is the key when there is one; otherwise the product id is used, so product
    // 12 without a sheet becomes "P#12".
    return row.recipe ? row.recipe->id : QStringLiteral("P#") + QString::number(row.product ? row.product->id : 0);
}

bool sameRow(const RecipesWaste::RecipeRow& a, const RecipesWaste::RecipeRow& b)
{
    if (a.product.has_value() != b.product.has_value() || a.recipe.has_value() != b.recipe.has_value())
        return false;
    if (a.product && a.product->toMap() != b.product->toMap())
        return false;
    return !a.recipe || a.recipe->toMap() == b.recipe->toMap();
}

} // namespace

void RecipesWasteRecipeModel::setRows(const QList<RecipesWaste::RecipeRow>& rows, const QHash<qint64, Product>& products)
{
    const bool catalogueChanged = products.keys() != _products.keys();
    _products = products;
    replaceRows(_rows, rows, [](const auto& a, const auto& b) { return keyOf(a) == keyOf(b); }, sameRow);
    // Cards also show ingredient names from the catalogue, so rows whose own content is unchanged
    // still need repainting.
    if (catalogueChanged && !_rows.isEmpty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1));
}

int RecipesWasteRecipeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant RecipesWasteRecipeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _rows.at(index.row()).title();
    return {};
}
