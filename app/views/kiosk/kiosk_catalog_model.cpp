#include "views/kiosk/kiosk_catalog_model.h"

#include "config/app_theme.h"

KioskCatalogModel::KioskCatalogModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void KioskCatalogModel::setProducts(const QList<Product>& products)
{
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
