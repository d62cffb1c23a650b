/*
 * Holds the draft lines as a flat list that setLines replaces as a whole. The delegate reads
 * complete lines through lineAt, while data serves only the product label.
 */
#include "views/management/purchase_order_draft_model.h"

PurchaseOrderDraftModel::PurchaseOrderDraftModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

void PurchaseOrderDraftModel::setLines(const QList<DraftPoLine>& lines)
{
    // Rows are matched by product id, and a matched row counts as unchanged when quantity and unit
    // cost are equal.
    replaceRows(
        _rows, lines, [](const DraftPoLine& a, const DraftPoLine& b) { return a.product.id == b.product.id; },
        [](const DraftPoLine& a, const DraftPoLine& b) { return a.quantity == b.quantity && a.unitCost == b.unitCost; });
}

int PurchaseOrderDraftModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant PurchaseOrderDraftModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _rows.at(index.row()).product.label;
    return {};
}
