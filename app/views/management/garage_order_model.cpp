/*
 * Turns repair orders into the finished texts, line chips and action buttons of their cards, and
 * serves these rows to a list view. setOrders works every row out once; data and rowAt only hand
 * back stored rows, so a change to an order shows after the next setOrders and not before. Which
 * actions a card offers is decided by GarageRules, and their order here is the order in the list.
 */
#include "views/management/garage_order_model.h"

#include "config/app_theme.h"
#include "views/management/garage_rules.h"

GarageOrderRow GarageOrderRow::of(const RepairOrder& order)
{
    GarageOrderRow row;
    row.order = order;
    row.refText = order.order_ref.isEmpty() ? QStringLiteral("OR-BROUILLON") : order.order_ref;
    row.createdText = order.created_at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    row.totalText = AppTheme::formatCurrency(order.computedTotalTtc());
    const QString vin = order.vehicle_vin.value_or(QString()).trimmed();
    if (!vin.isEmpty())
        row.vinText = QStringLiteral("VIN : ") + vin;
    // A missing, zero or negative mileage leaves the text empty, so no card reads "0 km".
    if (order.mileage_km && *order.mileage_km > 0)
        row.mileageText = QString::number(*order.mileage_km) + QStringLiteral(" km");
    row.customerText = order.customer_name;
    const QString phone = order.customer_phone.value_or(QString()).trimmed();
    if (!phone.isEmpty())
        row.customerText += QStringLiteral(" · ") + phone;
    const QString mechanic = order.mechanic_name.value_or(QString()).trimmed();
    if (!mechanic.isEmpty())
        row.mechanicText = QStringLiteral("Mécanicien : ") + mechanic;
    row.bayText = order.bay_number.value_or(QString()).trimmed();
    row.linesText = GarageRules::lineSummary(order);
    row.notes = order.diagnostic_notes.value_or(QString()).trimmed();
    // The chips stop at four while linesText counts the whole order: six part lines give four
    // chips and a summary of 6 pièce(s).
    for (int i = 0; i < order.lines.size() && i < 4; ++i)
        row.chips << LineChip{order.lines.at(i).line_type == u"labor", GarageRules::lineChipText(order.lines.at(i))};
    if (GarageRules::canStart(order))
        row.actions << start;
    if (GarageRules::canMarkReady(order))
        row.actions << ready;
    // Editing is offered whatever the status; on an invoiced or cancelled order it is the only
    // action left.
    row.actions << edit;
    if (GarageRules::canCheckout(order))
        row.actions << checkout;
    row.readyBorder = order.status == u"ready";
    return row;
}

int GarageOrderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant GarageOrderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const GarageOrderRow& row = _rows.at(index.row());
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case IdRole:
        return row.order.id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.refText + QStringLiteral(" ") + row.order.vehicle_plate + QStringLiteral(" ") + row.order.statusLabel();
    default:
        return {};
    }
}

void GarageOrderModel::setOrders(const QList<RepairOrder>& orders)
{
    // After the reset a row number kept from before may stand for another order; rowOf finds the
    // order again by its id.
    beginResetModel();
    _rows.clear();
    for (const RepairOrder& order : orders)
        _rows << GarageOrderRow::of(order);
    endResetModel();
}

int GarageOrderModel::rowOf(const QString& orderId) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).order.id == orderId)
            return i;
    return -1;
}
