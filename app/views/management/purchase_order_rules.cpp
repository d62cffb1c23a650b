/*
 * Gathers the calculations and texts of purchase orders as functions that keep no state. Draft
 * lines are priced and totalled here, then converted to order items by toPoItem; stored orders are
 * filtered, summarised and exported. Costs exclude tax, and tax rates are percentages applied only
 * when a total with tax is computed.
 */
#include "views/management/purchase_order_rules.h"

#include <algorithm>
#include <cmath>

#include "config/app_theme.h"
#include "core/database/write_refusal_text.h"
#include "utils/money_text.h"
#include "utils/rounding.h"

double DraftPoLine::lineTotalTtc() const
{
    // The rate is a percentage: 3 units at 10 with a rate of 20 give 3 * 10 * 1.2 = 36. The result
    // is not rounded.
    return quantity * unitCost * (1 + product.vatRate / 100);
}

// Copies the product's reference, label and tax rate into the item next to its id, with nothing
// received yet.
PurchaseOrderItem DraftPoLine::toPoItem() const
{
    PurchaseOrderItem item;
    item.product_id = product.id;
    item.product_ref = product.ref;
    item.product_label = product.label;
    item.ordered_qty = quantity;
    item.received_qty = 0;
    item.unit_cost_ht = unitCost;
    item.vat_rate = product.vatRate;
    return item;
}

namespace PurchaseOrderRules {

namespace {

const QString kJoin = QStringLiteral("  •  ");

// Wraps a CSV field in quotes and doubles the quotes inside it, so semicolons and quotes in a
// label do not break the columns.
QString quoted(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString plural(qsizetype count)
{
    // French keeps the singular for 0 as well as 1, so the "s" starts at 2.
    return count >= 2 ? QStringLiteral("s") : QString();
}

} // namespace

QString formatQty(double quantity)
{
    const double whole = std::round(quantity);
    // The tolerance absorbs floating-point noise: 2.9999999 is shown as 3.
    if (std::abs(quantity - whole) < 0.000001)
        return QString::number(qint64(whole));
    QString text = Rounding::fixedText(quantity, 2);
    if (text.endsWith(QLatin1Char('0'))) {
        // Trailing zeros go first, then a separator left bare: 2.50 becomes 2.5, while 10.001 is
        // fixed to 10.00 and ends as 10. The point stops the loop, so zeros of the whole part
        // survive.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Without a positive cost price, 70% of the selling price before tax is used: a price of 10 gives
// 7.
double defaultUnitCostFor(const Product& product)
{
    if (product.costPriceHt > 0)
        return product.costPriceHt;
    return Rounding::roundTo(product.priceHt * 0.7, 2);
}

// Aims at twice the alert level, rounded up, with a minimum of 5. An alert of 10 and a stock of 4
// give 16; an alert of 2 and a stock of 3 give 1, raised to 5.
double suggestedQuantity(const Product& product)
{
    return std::max(5.0, std::ceil(2 * product.minStockAlert - product.stockReel));
}

// Accepts a comma or a point as decimal separator, so "12,5" gives 12.5. Empty or unreadable text
// keeps the current cost, and a negative number becomes 0.
double readUnitCost(const QString& text, double current)
{
    bool ok = false;
    const double value = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return current;
    return std::clamp(value, 0.0, kMaxUnitCost);
}

QString referenceFor(const QDateTime& now, const QString& orderId)
{
    // Hyphens are removed before the cut, so the suffix has four useful characters: an id starting
    // with ab-cdef gives ABCD.
    return QStringLiteral("BC-") + now.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-')
        + QString(orderId).remove(QLatin1Char('-')).left(4).toUpper();
}

double draftTotalHt(const QList<DraftPoLine>& lines)
{
    double total = 0;
    for (const DraftPoLine& line : lines)
        total += line.quantity * line.unitCost;
    return total;
}

double draftTotalTtc(const QList<DraftPoLine>& lines)
{
    double total = 0;
    for (const DraftPoLine& line : lines)
        total += line.lineTotalTtc();
    return total;
}

// Looks for the text in label, reference and barcode, ignoring case, and keeps the list's own
// order. Blank text matches nothing, and the scan stops at the eighth match.
QList<Product> searchMatches(const QList<Product>& products, const QString& text)
{
    const QString query = text.trimmed().toLower();
    QList<Product> matches;
    if (query.isEmpty())
        return matches;
    for (const Product& p : products) {
        if (p.label.toLower().contains(query) || p.ref.toLower().contains(query) || p.barcode.value_or(QString()).toLower().contains(query))
            matches.append(p);
        if (matches.size() == 8)
            break;
    }
    return matches;
}

StatusMeta statusMeta(const QString& status, const QWidget* theme)
{
    if (status == QLatin1String("sent"))
        return {QStringLiteral("Envoyé"), QStringLiteral("send"), AppTheme::accentBlueOf(theme)};
    if (status == QLatin1String("received"))
        return {QStringLiteral("Reçu"), QStringLiteral("check_circle"), AppTheme::primaryGreenOf(theme)};
    if (status == QLatin1String("cancelled"))
        return {QStringLiteral("Annulé"), QStringLiteral("cancel"), AppTheme::accentRedOf(theme)};
    // Unknown statuses are presented as drafts too.
    return {QStringLiteral("Brouillon"), QStringLiteral("edit_note"), AppTheme::accentOrangeOf(theme)};
}

// Excludes the two final states, so a draft can be received directly without having been sent.
bool canReceive(const PurchaseOrder& order)
{
    return order.status != QLatin1String("received") && order.status != QLatin1String("cancelled");
}

QList<PurchaseOrder> filtered(const QList<PurchaseOrder>& orders, const QString& filter)
{
    if (filter == QLatin1String("all"))
        return orders;
    QList<PurchaseOrder> shown;
    for (const PurchaseOrder& o : orders)
        if (o.status == filter)
            shown.append(o);
    return shown;
}

QString infoLine(const PurchaseOrder& order)
{
    const QString pattern = QStringLiteral("dd/MM/yyyy HH:mm");
    QStringList parts {QStringLiteral("Créé le ") + order.created_at.toString(pattern) + QStringLiteral(" par ") + order.created_by,
                       QString::number(order.items_json.size()) + QStringLiteral(" article") + plural(order.items_json.size())};
    // An invalid date means no reception date is set, and that part is left out.
    if (order.received_at.isValid())
        parts << QStringLiteral("Reçu le ") + order.received_at.toString(pattern);
    return parts.join(kJoin);
}

QString linesSummary(const PurchaseOrder& order)
{
    QStringList parts;
    // Names the first four lines; with 6 lines the text ends in "+2 autres", with 4 or fewer
    // nothing is added.
    for (const PurchaseOrderItem& item : order.items_json.mid(0, 4))
        parts << formatQty(item.ordered_qty) + QStringLiteral("x ") + item.product_label;
    QString text = parts.join(kJoin);
    if (order.items_json.size() >= 5)
        text += QStringLiteral("  +") + QString::number(order.items_json.size() - 4) + QStringLiteral(" autres");
    return text;
}

QString receiveQuestion(const PurchaseOrder& order)
{
    const qsizetype lines = order.items_json.size();
    return QStringLiteral("Les quantités commandées (") + QString::number(lines) + QStringLiteral(" ligne") + plural(lines)
        + QStringLiteral(", total ") + AppTheme::formatCurrency(order.total_ttc)
        + QStringLiteral(") seront immédiatement ajoutées au stock réel avec mouvements d'entrée tracés.");
}

QString auditDetails(const PurchaseOrder& order)
{
    return QStringLiteral("Réception en stock BC ") + order.po_ref + QStringLiteral(" (") + order.supplier_name + QStringLiteral(") — ")
        + QString::number(order.items_json.size()) + QStringLiteral(" lignes");
}

QString unitCostText(double cost)
{
    // The theme's money text ends with its symbol after the first space.
    return MoneyText::unitPrice(cost, AppTheme::formatCurrency(0).section(u' ', 1));
}

// Writes a header and one row per item, repeating the order's own fields on each row. The field
// order below must follow the header. An order without items gives the header alone.
QString csvForOrder(const PurchaseOrder& order)
{
    QString csv = QStringLiteral("Ref BC;Fournisseur;Date;Statut;Ref Article;Designation;Qte Commandee;Qte Recue;PU HT;TVA %;Total HT;Total TTC\n");
    const QString date = order.created_at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    for (const PurchaseOrderItem& item : order.items_json) {
        // Line totals come from the ordered quantity, not the received one: 2 at 10 with a rate of
        // 20 give 20 before tax and 24 with tax.
        const double totalHt = item.ordered_qty * item.unit_cost_ht;
        const QStringList fields {quoted(order.po_ref),
                                  quoted(order.supplier_name),
                                  quoted(date),
                                  quoted(order.status),
                                  quoted(item.product_ref),
                                  quoted(item.product_label),
                                  Rounding::fixedText(item.ordered_qty, 2),
                                  Rounding::fixedText(item.received_qty, 2),
                                  Rounding::fixedText(item.unit_cost_ht, MoneyText::unitPriceDecimals(item.unit_cost_ht)),
                                  Rounding::fixedText(item.vat_rate, 1),
                                  Rounding::fixedText(totalHt, 2),
                                  Rounding::fixedText(totalHt * (1 + item.vat_rate / 100), 2)};
        csv += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return csv;
}

// Selects the sentence for the write that failed and lets writeFailureText build the message from
// it and the error. A new Write value needs its own case, otherwise the sentence stays empty.
QString failureText(const std::exception& error, Write write)
{
    QString refused;
    switch (write) {
    case Write::save:
        refused = QStringLiteral("la base de données n'a pas pu enregistrer le bon de commande, rien n'a été enregistré. Réessayez.");
        break;
    case Write::reception:
        refused = QStringLiteral("la base de données n'a pas pu enregistrer la réception, aucun stock n'a été modifié. Réessayez.");
        break;
    case Write::deletion:
        refused = QStringLiteral("la base de données n'a pas pu supprimer le brouillon, il est conservé.");
        break;
    case Write::lowStockRead:
        refused = QStringLiteral("la base de données n'a pas pu lire les articles en stock bas. Réessayez.");
        break;
    }
    return writeFailureText(error, "PurchaseOrderDialog", refused);
}

} // namespace PurchaseOrderRules
