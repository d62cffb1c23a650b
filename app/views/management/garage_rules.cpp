/*
 * Decides which orders and deposits are listed, which steps an order may take, and what the
 * figures and card texts say, from the arguments alone. Nothing is kept between calls and no
 * argument is changed, so callers simply call again when the data changes. isClosed rules both the
 * work in progress total and the checkout, and laborHours feeds both the summary and the chips, so
 * each pair stays in agreement. Money is rounded per item and once more on the sum.
 */
#include "views/management/garage_rules.h"

#include "config/app_theme.h"
#include "utils/quantity_text.h"
#include "utils/rounding.h"

namespace GarageRules {

namespace {

bool isClosed(const QString& status)
{
    // Any other status counts as still running, an unknown one included: its amount enters the
    // work in progress and canCheckout accepts it.
    return status == u"invoiced" || status == u"cancelled";
}

} // namespace

QString normalized(const QString& status)
{
    return status.trimmed().toLower();
}

QStringList orderFilters()
{
    return {QStringLiteral("all"), QStringLiteral("open"), QStringLiteral("in_progress"), QStringLiteral("ready"), QStringLiteral("invoiced")};
}

QList<RepairOrder> filteredOrders(const QList<RepairOrder>& orders, const QString& filter, const QString& query)
{
    // Query and fields are both lower-cased, so case does not matter, and a query of spaces only
    // becomes empty and filters nothing.
    const QString q = query.trimmed().toLower();
    QList<RepairOrder> out;
    for (const RepairOrder& order : orders) {
        if (filter != u"all" && normalized(order.status) != filter)
            continue;
        if (!q.isEmpty()) {
            // The query must appear as one piece inside a single field. "dupont clio" does not
            // find an order with Dupont as the customer and Clio as the model, while either word
            // alone does.
            const QStringList fields{order.order_ref,
                                     order.vehicle_plate,
                                     order.vehicle_vin.value_or(QString()),
                                     order.vehicle_make_model,
                                     order.customer_name,
                                     order.customer_phone.value_or(QString()),
                                     order.mechanic_name.value_or(QString())};
            bool found = false;
            for (const QString& field : fields)
                found = found || field.toLower().contains(q);
            if (!found)
                continue;
        }
        out << order;
    }
    return out;
}

OrderFigures orderFigures(const QList<RepairOrder>& orders)
{
    OrderFigures figures;
    for (const RepairOrder& order : orders) {
        // A comparison adds 1 when true and 0 when false. A cancelled or invoiced order raises
        // none of the three counts.
        figures.open += order.status == u"open";
        figures.inProgress += order.status == u"in_progress";
        figures.ready += order.status == u"ready";
        // Each order counts as its card shows it: an order without lines gives its estimate
        // unrounded, and sub-cent remainders must not add up to a cent no card shows.
        if (!isClosed(order.status))
            figures.workInProgressTtc += Rounding::cents(order.computedTotalTtc());
    }
    // Adding doubles leaves tiny remainders even between whole cents, as 0.1 + 0.2 gives
    // 0.30000000000000004; the second rounding removes them.
    figures.workInProgressTtc = Rounding::cents(figures.workInProgressTtc);
    return figures;
}

bool canStart(const RepairOrder& order)
{
    return order.status == u"open";
}

bool canMarkReady(const RepairOrder& order)
{
    return order.status == u"in_progress";
}

bool canCheckout(const RepairOrder& order)
{
    return !isClosed(order.status);
}

QString advancedLabel(const QString& status)
{
    if (status == u"in_progress")
        return QStringLiteral("En cours");
    if (status == u"ready")
        return QStringLiteral("Prêt");
    return status;
}

QStringList consigneFilters()
{
    return {QStringLiteral("held"), QStringLiteral("returned_refunded"), QStringLiteral("all")};
}

QList<ConsigneDeposit> filteredConsignes(const QList<ConsigneDeposit>& deposits, const QString& filter)
{
    // "all" returns the list without looking at the status, so a deposit whose status matches
    // neither other filter can still be seen there.
    if (filter == u"all")
        return deposits;
    QList<ConsigneDeposit> out;
    for (const ConsigneDeposit& deposit : deposits)
        if (normalized(deposit.status) == filter)
            out << deposit;
    return out;
}

ConsigneFigures consigneFigures(const QList<ConsigneDeposit>& deposits)
{
    ConsigneFigures figures;
    for (const ConsigneDeposit& deposit : deposits) {
        // Only deposits still held add to the amount; refunded ones are counted but their money is
        // left out.
        if (deposit.isHeld()) {
            ++figures.held;
            figures.heldTtc += Rounding::cents(deposit.deposit_amount_ttc);
        }
        figures.refunded += deposit.isReturnedRefunded();
    }
    figures.heldTtc = Rounding::cents(figures.heldTtc);
    return figures;
}

QString refundMethodLabel(const std::optional<QString>& method)
{
    const QString value = normalized(method.value_or(QString()));
    if (value.isEmpty() || value == u"cash")
        return QStringLiteral("Espèces");
    if (value == u"card")
        return QStringLiteral("Carte");
    if (value == u"transfer")
        return QStringLiteral("Virement");
    // A missing method became an empty text and has returned as cash above, so there is a value to
    // dereference here. It is shown as stored, not in its lower-cased form.
    return *method;
}

QString depositReference(const ConsigneDeposit& deposit, const QHash<QString, RepairOrder>& ordersById)
{
    const QString orderId = deposit.repair_order_id.value_or(QString());
    if (!orderId.isEmpty()) {
        const auto order = ordersById.constFind(orderId);
        return order != ordersById.constEnd() ? order->order_ref : orderId;
    }
    const QString saleId = deposit.sale_id.value_or(QString());
    return saleId.isEmpty() ? QString() : QStringLiteral("Vente ") + saleId;
}

double laborHours(const RepairOrderLine& line)
{
    // With 1.5 hours and a quantity of 1 the result is 1.5; with 0 hours and a quantity of 2 it is
    // 2.
    return line.labor_hours > 0 ? line.labor_hours : line.quantity;
}

LineFigures lineFigures(const RepairOrder& order)
{
    LineFigures figures;
    for (const RepairOrderLine& line : order.lines) {
        // A line of any other type adds to neither count nor to the hours, so the two counts can
        // be less than the number of lines.
        if (line.line_type == u"part") {
            ++figures.parts;
        } else if (line.line_type == u"labor") {
            ++figures.labor;
            figures.hours += laborHours(line);
        }
    }
    return figures;
}

QString lineSummary(const RepairOrder& order)
{
    const LineFigures figures = lineFigures(order);
    QString text = QString::number(figures.parts) + QStringLiteral(" pièce(s) · ") + QString::number(figures.labor)
                   + QStringLiteral(" main d'œuvre");
    if (figures.hours > 0)
        text += QStringLiteral(" (") + QuantityText::twoDecimals(figures.hours) + QStringLiteral(" h)");
    return text;
}

QString lineChipText(const RepairOrderLine& line)
{
    const QString total = QStringLiteral(" (") + AppTheme::formatCurrency(line.lineTotalTtc()) + QStringLiteral(")");
    if (line.line_type == u"labor")
        return QuantityText::twoDecimals(laborHours(line)) + QStringLiteral(" h ") + line.label + total;
    return QuantityText::twoDecimals(line.quantity) + QStringLiteral("× ") + line.label + total;
}

} // namespace GarageRules
