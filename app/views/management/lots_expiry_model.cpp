/*
 * Holds the lots as flat list rows, each with its product title worked out in advance, and serves
 * them to the delegate by role. setLots() builds a complete new list and hands it to replaceRows()
 * together with the two tests that tell which rows stay and which changed.
 */
#include "views/management/lots_expiry_model.h"

#include "utils/iso_date_time.h"
#include "utils/quantity_text.h"
#include "views/management/lots_expiry_rules.h"

void LotsExpiryModel::setLots(const QList<ProductLot>& lots, const QHash<qint64, Product>& products)
{
    QList<Row> next;
    next.reserve(lots.size());
    for (const ProductLot& lot : lots)
        next.append({ lot, LotsExpiryRules::productTitle(lot, products) });
    // The lot id decides whether two rows are the same card, title and map whether its content
    // changed. The title is compared as well because a renamed product leaves the lot itself
    // untouched.
    replaceRows(
        _rows, next, [](const Row& a, const Row& b) { return a.lot.id == b.lot.id; },
        [](const Row& a, const Row& b) { return a.title == b.title && a.lot.toMap() == b.lot.toMap(); });
}

QList<ProductLot> LotsExpiryModel::lots() const
{
    QList<ProductLot> all;
    for (const Row& row : _rows)
        all << row.lot;
    return all;
}

int LotsExpiryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant LotsExpiryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case DaysRole:
        // Asked of the lot on each call, not stored in the row.
        return row.lot.daysUntilExpiry();
    case LotNumberRole:
        return row.lot.lot_number;
    case ExpiryTextRole:
        return QStringLiteral("DLC : ") + row.lot.expiry_date.toString(QStringLiteral("dd/MM/yyyy"));
    case QuantityTextRole:
        return QuantityText::twoDecimals(row.lot.qty_remaining);
    case CostRole:
        return row.lot.cost_ht;
    default:
        return {};
    }
}
