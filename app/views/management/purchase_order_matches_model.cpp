/*
 * Feeds the product search list with text, colour and icon through the standard item roles, so no
 * custom delegate is required for them. The colour given to setProducts is kept with the rows and
 * used by data.
 */
#include "views/management/purchase_order_matches_model.h"

#include "views/management/purchase_order_rules.h"
#include "views/sales_screen/glyph_icon.h"

PurchaseOrderMatchesModel::PurchaseOrderMatchesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void PurchaseOrderMatchesModel::setProducts(const QList<Product>& products, const QColor& lowColour)
{
    // Eight rows at most, replaced at each keystroke.
    beginResetModel();
    _rows = products;
    _low = lowColour;
    endResetModel();
}

int PurchaseOrderMatchesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant PurchaseOrderMatchesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Product& p = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return p.label + QStringLiteral(" (") + p.ref + QStringLiteral(")    Stock: ") + PurchaseOrderRules::formatQty(p.stockReel);
    case Qt::ForegroundRole:
        // Services and products without an alert level keep the default colour. With an alert of
        // 5, a stock of 5 is coloured and a stock of 6 is not.
        if (p.isService == 0 && p.minStockAlert > 0 && p.stockReel <= p.minStockAlert)
            return _low;
        return {};
    case Qt::DecorationRole:
        // The icon uses the low-stock colour on each row, whatever the stock.
        return glyphIcon(QStringLiteral("add_circle_outline"), _low, 20);
    default:
        return {};
    }
}
