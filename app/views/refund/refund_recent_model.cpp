/*
 * Keeps the list of recent tickets and turns each into the ready-made texts that the row delegate
 * paints, with a full reset only when the tickets or their order change.
 */
#include "views/refund/refund_recent_model.h"

#include <QStringList>

#include "config/app_theme.h"
#include "views/refund/refund_lines_model.h"

void RefundRecentModel::setOrders(const QList<SaleOrder>& orders)
{
    // A list of the same tickets in the same order only repaints.
    bool same = orders.size() == _orders.size();
    for (int i = 0; same && i < orders.size(); ++i)
        same = orders[i].id == _orders[i].id;
    if (same) {
        // Same ids do not mean same content, so the orders are replaced all the same. Avoiding the
        // reset lets the view keep its scroll position.
        _orders = orders;
        if (!_orders.isEmpty())
            emit dataChanged(index(0), index(int(_orders.size()) - 1));
        return;
    }
    beginResetModel();
    _orders = orders;
    endResetModel();
}

int RefundRecentModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(_orders.size());
}

QVariant RefundRecentModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _orders.size())
        return {};
    const SaleOrder& order = _orders.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case RefRole:
        return order.localRef;
    case CustomerLineRole:
        return order.customerName + QStringLiteral(" • ") + order.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case ArticlesRole: {
        QStringList parts;
        for (const CartItem& line : order.items)
            parts << RefundLinesModel::wholeText(line.quantity) + QStringLiteral("x ") + line.product.label;
        // The number counts ticket lines, not units: 2x A and 1x B show as 2.
        return QStringLiteral("Articles achetés (") + QString::number(order.items.size()) + QStringLiteral(") : ") + parts.join(QStringLiteral(" • "));
    }
    case TotalRole:
        return AppTheme::formatCurrency(order.totalTtc);
    default:
        return {};
    }
}
