/*
 * Serves the products and their draft badges to the list view as a flat, read-only model:
 * setRows() swaps both in together, and data() answers each role from the product at that row,
 * looking its badge up by product id.
 */
#include "views/restaurant/studio/studio_catalog_dish_model.h"

#include "config/app_theme.h"

void StudioCatalogDishModel::setRows(const QList<Product>& products, const QMap<qint64, QString>& badges)
{
    beginResetModel();
    // Both copies change inside the reset, so a view never pairs new products with old badges.
    _products = products;
    _badges = badges;
    endResetModel();
}

int StudioCatalogDishModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_products.size());
}

QVariant StudioCatalogDishModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _products.size())
        return {};
    const Product& product = _products.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return product.label;
    case productIdRole: return product.id;
    // A product without a badge yields an empty string, the key the delegate uses for "Aucun".
    case badgeKeyRole: return _badges.value(product.id);
    case subtitleRole: return product.category + QStringLiteral(" • ") + AppTheme::formatCurrency(product.priceTtc);
    case imagePathRole: return product.effectiveImagePath().value_or(QString());
    case categoryRole: return product.category;
    default: return {};
    }
}
