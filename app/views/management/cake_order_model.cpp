/*
 * Turns cake orders into the texts, flags and actions their cards show, and serves them to Qt
 * views as a flat list. Each order becomes a row through CakeOrderRow::of(), worked out for the
 * moment passed as now, so the overdue and today marks move only when setOrders() runs again.
 * Filtering is a separate step: setOrders() keeps the orders it is given, in the sequence it is
 * given.
 */
#include "views/management/cake_order_model.h"

#include "views/management/bakery_text.h"
#include "views/management/cake_order_status.h"

CakeOrderRow CakeOrderRow::of(const CakeOrder& order, const QDateTime& now)
{
    CakeOrderRow row;
    row.order = order;
    row.status = CakeOrderStatus::normalized(order.status);
    row.refText = order.order_ref.isEmpty() ? order.id : order.order_ref;
    row.pickupText = QStringLiteral("Retrait : ") + order.pickup_date_time.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"));
    const bool active = CakeOrderStatus::isActive(order.status);
    // The time is tested before the date: at 14:00, a pickup at 10:00 the same day is overdue and
    // one at 18:00 is today. Orders no longer active keep the default, later.
    if (active && order.pickup_date_time < now)
        row.pickup = Pickup::overdue;
    else if (active && order.pickup_date_time.date() == now.date())
        row.pickup = Pickup::today;
    row.servingsText = QString::number(order.servings) + QStringLiteral(" parts");
    row.phone = order.customer_phone.value_or(QString()).trimmed();
    const QString inscription = order.inscription_text.value_or(QString()).trimmed();
    if (!inscription.isEmpty())
        row.inscription = QStringLiteral("« ") + inscription + QStringLiteral(" »");
    row.notes = order.notes.value_or(QString()).trimmed();
    row.totalText = BakeryText::money(order.total_ttc);
    row.depositText = BakeryText::money(order.deposit_paid_ttc);
    row.remainingText = BakeryText::money(order.remainingBalanceTtc());
    // Half a cent of tolerance: a rounding residue of 0.004 counts as settled.
    row.remainingDue = order.remainingBalanceTtc() > 0.005;
    // Any other status, cancelled included, leaves the card with neither actions nor badge.
    if (row.status == u"booked")
        row.actions = {prep, ready, checkout};
    else if (row.status == u"in_production")
        row.actions = {ready, checkout};
    else if (row.status == u"ready")
        row.actions = {checkout};
    else if (row.status == u"picked_up")
        row.doneBadge = order.linked_sale_id.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("Commande retirée")
                                                                                      : QStringLiteral("Retirée & Encaissée");
    return row;
}

QList<CakeOrder> CakeOrderModel::filtered(const QList<CakeOrder>& orders, const QString& filter)
{
    if (filter == u"all")
        return orders;
    QList<CakeOrder> out;
    // Only the order's side is normalized, so the filter must already be trimmed and lower case.
    for (const CakeOrder& order : orders)
        if (CakeOrderStatus::normalized(order.status) == filter)
            out << order;
    return out;
}

int CakeOrderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant CakeOrderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const CakeOrderRow& row = _rows.at(index.row());
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case IdRole:
        return row.order.id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.refText + QStringLiteral(" ") + row.order.cake_description;
    default:
        return {};
    }
}

void CakeOrderModel::setOrders(const QList<CakeOrder>& orders, const QDateTime& now)
{
    QList<CakeOrderRow> rows;
    for (const CakeOrder& order : orders)
        rows << CakeOrderRow::of(order, now);
    // Ids are compared position by position: going from A, B to B, A counts as a change and resets
    // the model.
    bool sameIds = rows.size() == _rows.size();
    for (int i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows.at(i).order.id == _rows.at(i).order.id;
    if (!sameIds) {
        beginResetModel();
        _rows = rows;
        endResetModel();
        return;
    }
    // Same ids in the same places: replacing the rows without a reset lets a view keep its
    // selection and scroll position. An empty list has no first or last index to signal.
    _rows = rows;
    if (!_rows.isEmpty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1));
}

int CakeOrderModel::rowOf(const QString& orderId) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).order.id == orderId)
            return i;
    return -1;
}

void CakeOrderModel::setBusy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    // data() does not serve the flag; the signal is there to make views draw the cards again.
    if (!_rows.isEmpty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1));
}
