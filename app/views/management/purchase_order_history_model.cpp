/*
 * Keeps the loaded orders as a flat list for the history cards. The delegate takes whole orders
 * through orderAt, and data serves only the reference.
 */
#include "views/management/purchase_order_history_model.h"

PurchaseOrderHistoryModel::PurchaseOrderHistoryModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

void PurchaseOrderHistoryModel::setOrders(const QList<PurchaseOrder>& orders)
{
    // Orders are matched by id and compared through toMap, so a field that toMap leaves out would
    // not count as a change.
    replaceRows(
        _rows, orders, [](const PurchaseOrder& a, const PurchaseOrder& b) { return a.id == b.id; },
        [](const PurchaseOrder& a, const PurchaseOrder& b) { return a.toMap() == b.toMap(); });
}

int PurchaseOrderHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant PurchaseOrderHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _rows.at(index.row()).po_ref;
    return {};
}
