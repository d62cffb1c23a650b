#include "views/kiosk/kiosk_catalog_model.h"

#include "config/app_theme.h"

KioskCatalogModel::KioskCatalogModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void KioskCatalogModel::setProducts(const QList<Product>& products)
{
    // The same dishes in the same order (a redraw, a reloaded catalogue): the rows keep the
    // view's current card, its scroll position and a press under way; only their data moves.
    bool sameRows = !products.isEmpty() && products.size() == _products.size();
    for (qsizetype i = 0; sameRows && i < products.size(); ++i)
        sameRows = products[i].id == _products[i].id;
    if (sameRows) {
        _products = products;
        emit dataChanged(index(0), index(int(_products.size()) - 1));
        return;
    }
    beginResetModel();
    _products = products;
    endResetModel();
}

const Product* KioskCatalogModel::productAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _products.size())
        return nullptr;
    return &_products[index.row()];
}

int KioskCatalogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_products.size());
}

QVariant KioskCatalogModel::data(const QModelIndex& index, int role) const
{
    const Product* product = productAt(index);
    if (!product)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return product->label;
    case Qt::AccessibleTextRole:
        return product->label + QStringLiteral(", ") + AppTheme::formatCurrency(product->priceTtc);
    case ProductIdRole:
        return product->id;
    default:
        return {};
    }
}
