// The receipt e-mail: a plain-text receipt laid out like the paper ticket and an HTML page,
// both following the print switches of the receipt.

#include "core/services/email_service.h"

#include <QFutureInterface>
#include <QStringList>

#include <cmath>

#include "core/services/receipt_line_helpers.h"
#include "core/services/vat_breakdown.h"
#include "models/sale_order.h"
#include "core/services/station_settings.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

QString esc(const QString& text)
{
    return ReceiptLineHelpers::_escapeHtml(text);
}

// What both bodies need, worked out once by buildReceiptEmailBodies so that the plain text and the
// HTML cannot disagree. The texts are unescaped: htmlBody has to pass them through esc.
struct Values {
    QString sym;
    QString date;
    QString number;
    QList<CartItem> lines;
    // Also chooses between "TOTAL TTC" and "TOTAL NET". While it is false, vat stays empty.
    bool hasVat = false;
    // One entry gives the short form with two total lines, several give a line for each rate.
    std::vector<VatBreakdownLine> vat;
    QString footer;
    // Trimmed; an empty one leaves its line out of the receipt.
    QString table, floor, waiter, channel;
    QStringList ids;
    QString dueDate;

    QString amount(double value) const { return Rounding::fixedText(value, 2) + u' ' + sym; }
};

QString quantityText(double quantity)
{
    // A whole quantity is shown without decimals, 3.0 as "3", and any other with three, as for
    // 0.25. The cast needs a whole value that fits in 64 bits.
    return quantity == std::floor(quantity) ? QString::number(qint64(quantity)) : Rounding::fixedText(quantity, 3);
}

QString receiptNumber(const SaleOrder& sale)
{
    // A reference made only of spaces counts as missing and the local one is used. The subject of
    // the e-mail calls this too, so it shows the same number as the body.
    const QString erp = sale.dolibarrInvoiceRef.value_or(QString());
    return erp.trimmed().isEmpty() ? sale.localRef : erp;
}

QString modifierSuffix(const ProductModifier& modifier, const Values& v)
{
    // A surcharge needs its plus sign written out, while a negative amount brings its own minus. A
    // difference within the tolerance gives an empty text. The leading space is included, so
    // callers append the result directly to the name.
    if (modifier.price_delta > Money::kTolerance)
        return QStringLiteral(" (+") + v.amount(modifier.price_delta) + u')';
    if (modifier.price_delta < -Money::kTolerance)
        return QStringLiteral(" (") + v.amount(modifier.price_delta) + u')';
    return QString();
}

std::optional<QString> discountText(const CartItem& line, const StationSettings& s, const Values& v)
{
    // An offered line shows no discount, as it is already marked "OFFERT"; the same goes when the
    // setting is off or neither value is positive.
    if (line.isComp || !s.printItemDiscount() || (line.discountPercent <= 0 && line.discountAmount <= 0))
        return std::nullopt;
    // The stored amount is for one unit, so it is multiplied by the quantity: 1.50 off on 4 pieces
    // is shown as 6.00.
    if (line.discountType == DiscountType::amount && line.discountAmount > 0)
        return QStringLiteral("Remise: -") + v.amount(line.discountAmount * line.quantity);
    return QStringLiteral("Remise: -") + Rounding::fixedText(line.discountPercent, 1) + u'%';
}

// Gives raw text, such as "[A12] Café" when codes are printed and the product has one; htmlBody
// escapes the whole title at once.
QString lineTitle(const CartItem& line, const StationSettings& s)
{
    QString title;
    if (s.printItemCode() && !line.product.ref.isEmpty())
        title += u'[' + line.product.ref + QStringLiteral("] ");
    return title + line.product.label;
}

// A payment share with a label for each body; each body fills in its own label and leaves the
// other empty. The labels are UTF-8 literals with accents or bullets, so they must be read with
// fromUtf8.
struct SplitPart {
    const char* textLabel;
    const char* htmlLabel;
    double amount;
};

// Collects the receipt line by line and joins it at the end with LF, including after the last
// line. htmlBody repeats nearly the same sections under the same settings, so a change to a
// condition here usually belongs there too.
QString plainBody(const SaleOrder& sale, const StationSettings& s, const Values& v)
{
    const QString rule(40, u'-');
    QStringList out;
    out << s.companyName();
    if (!s.receiptHeader().trimmed().isEmpty())
        out << s.receiptHeader().trimmed();
    if (s.printAddressPhone()) {
        if (!s.companyAddress().trimmed().isEmpty())
            out << s.companyAddress().trimmed();
        if (!s.companyPhone().trimmed().isEmpty())
            out << QStringLiteral("Tél: ") + s.companyPhone().trimmed();
        if (!s.companyEmail().trimmed().isEmpty())
            out << QStringLiteral("Email: ") + s.companyEmail().trimmed();
    }
    // This setting covers the company's registration numbers only; the VAT figures further down
    // have a setting of their own.
    if (s.printTaxDetails() && !v.ids.isEmpty())
        out << v.ids.join(QStringLiteral(" | "));
    out << rule;
    if (s.printOrderNumber())
        out << QStringLiteral("Ticket N°: ") + v.number;
    if (s.printDate())
        out << QStringLiteral("Date: ") + v.date;
    if (!s.stationName().trimmed().isEmpty())
        out << QStringLiteral("Poste: ") + s.stationName().trimmed();
    // The table takes precedence over the service channel, and the floor appears only beside a
    // table.
    if (!v.table.isEmpty())
        out << QStringLiteral("Table: ") + v.table + (v.floor.isEmpty() ? QString() : QStringLiteral(" (") + v.floor + u')');
    else if (!v.channel.isEmpty())
        out << QStringLiteral("Service: ") + v.channel;
    if (sale.guestCount > 0)
        out << QStringLiteral("Couverts: ") + QString::number(sale.guestCount);
    if (s.printCashier()) {
        out << QStringLiteral("Caissier: ") + sale.cashierName;
        // The waiter is named only when it is someone other than the cashier. v.waiter is already
        // trimmed, so the cashier's name is trimmed as well; otherwise a stray space would print
        // the same person twice.
        if (!v.waiter.isEmpty() && v.waiter != sale.cashierName.trimmed())
            out << QStringLiteral("Serveur: ") + v.waiter;
    }
    if (s.printCustomer())
        out << QStringLiteral("Client: ") + sale.customerName;
    out << rule;
    for (const CartItem& line : v.lines) {
        // The total uses the discounted unit price while the line below shows unitPriceTtc, so on
        // a discounted line quantity times price need not give the total. The discount line that
        // follows states the reduction when its setting is on.
        const double total = line.unitPriceDiscountedTtc() * line.quantity;
        out << lineTitle(line, s) + (line.isComp ? QStringLiteral(" [OFFERT]") : QString());
        // Tested before the price setting, so an offered line shows zero whatever that setting
        // says.
        if (line.isComp)
            out << QStringLiteral("  Qté: ") + quantityText(line.quantity) + QStringLiteral("   OFFERT (0.00 ") + v.sym + u')';
        else if (s.printItemPrice())
            out << QStringLiteral("  ") + quantityText(line.quantity) + QStringLiteral(" x ") + v.amount(line.unitPriceTtc) + QStringLiteral(" = ") + v.amount(total);
        else
            out << QStringLiteral("  Qté: ") + quantityText(line.quantity) + QStringLiteral("   Total: ") + v.amount(total);
        for (const ProductModifier& modifier : line.selectedModifiers)
            out << QStringLiteral("  + ") + modifier.name + modifierSuffix(modifier, v);
        const QString note = line.note.value_or(QString()).trimmed();
        // Kitchen notes reach the customer only when their own setting is on; a note of spaces
        // only counts as none.
        if (s.printKitchenNotesOnCustomerReceipt() && !note.isEmpty())
            out << QStringLiteral("  Note: ") + note;
        if (const std::optional<QString> discount = discountText(line, s, v))
            out << QStringLiteral("  ") + *discount;
    }
    out << rule;
    // The comparison with the tolerance, here and below, keeps a rounding remainder from printing
    // a line of 0.00.
    if (sale.discountTotal > Money::kTolerance)
        out << QStringLiteral("Remise globale: -") + v.amount(sale.discountTotal);
    if (sale.serviceChargeAmount > Money::kTolerance)
        out << QStringLiteral("Frais de service: ") + v.amount(sale.serviceChargeAmount);
    if (v.hasVat && s.printTaxBreakdown()) {
        // With one rate the figures come straight from the totals of the sale. With 10% and 20% on
        // one ticket, five lines follow: the heading, one line for each rate and the two totals.
        // If the breakdown has no entry, nothing is printed, not even the total without tax.
        if (v.vat.size() == 1) {
            out << QStringLiteral("Total HT: ") + v.amount(sale.totalHt);
            out << QStringLiteral("TVA (") + v.vat.front().rateLabel + QStringLiteral("): ") + v.amount(sale.totalVat);
        } else if (v.vat.size() > 1) {
            out << QStringLiteral("Détail TVA:");
            for (const VatBreakdownLine& line : v.vat)
                out << QStringLiteral("  TVA ") + line.rateLabel + QStringLiteral(": HT ") + v.amount(line.ht) + QStringLiteral(" | TVA ") + v.amount(line.vat)
                           + QStringLiteral(" | TTC ") + v.amount(line.ttc);
            out << QStringLiteral("Total HT: ") + v.amount(sale.totalHt);
            out << QStringLiteral("Total TVA: ") + v.amount(sale.totalVat);
        }
    }
    // Depends on the sale having VAT and not on the breakdown setting, so the wording stays the
    // same when the details are hidden. The brackets are needed, since + binds tighter than the
    // conditional.
    out << (v.hasVat ? QStringLiteral("TOTAL TTC") : QStringLiteral("TOTAL NET")) + QStringLiteral(": ") + v.amount(sale.totalTtc);
    if (sale.tipAmount > Money::kTolerance)
        out << QStringLiteral("Pourboire: ") + v.amount(sale.tipAmount);
    if (s.printPaymentDetails()) {
        out << QStringLiteral("Mode de règlement: ") + paymentMethodLabel(sale.paymentMethod);
        if (sale.paymentMethod == PaymentMethodType::split) {
            // Each share is listed only when it exceeds the tolerance, so a ticket paid by cash
            // and card shows two lines.
            const SplitPart parts[] = { { "  - Part Espèces: ", "", sale.cashAmount },
                                        { "  - Part Carte: ", "", sale.cardAmount },
                                        { "  - Part Ticket Resto: ", "", sale.mealVoucherAmount },
                                        { "  - Part Crédit: ", "", sale.creditAmount } };
            for (const SplitPart& part : parts)
                if (part.amount > Money::kTolerance)
                    out << QString::fromUtf8(part.textLabel) + v.amount(part.amount);
        } else if (sale.paymentMethod == PaymentMethodType::mealVoucher || sale.mealVoucherAmount > Money::kTolerance) {
            // Reached when the whole payment is by meal voucher, or when another method carries a
            // voucher share. A voucher payment without a recorded amount shows the total of the
            // sale: with 0 recorded on a total of 12, it prints 12. A split payment never gets
            // here, as its voucher share is listed above.
            out << QStringLiteral("Ticket Resto: ") + v.amount(sale.mealVoucherAmount > Money::kTolerance ? sale.mealVoucherAmount : sale.totalTtc);
        }
        out << QStringLiteral("Montant reçu: ") + v.amount(sale.amountPaid);
        if (sale.changeGiven > Money::kTolerance)
            out << QStringLiteral("Rendu monnaie: ") + v.amount(sale.changeGiven);
        // Inside the payment block, so hiding the payment details hides the due date too.
        if (!v.dueDate.isEmpty())
            out << QStringLiteral("Échéance règlement: ") + v.dueDate;
    }
    if (!v.footer.isEmpty()) {
        out << rule;
        out << v.footer;
    }
    return out.join(u'\n') + u'\n';
}

// Builds one string from top to bottom, with styles written on the elements because many mail
// programs drop style sheets. Texts from the sale and the settings pass through esc before they
// are added. Unlike the plain text, it shows a serial number and puts the amount paid beside the
// payment method.
QString htmlBody(const SaleOrder& sale, const StationSettings& s, const Values& v)
{
    // Label and value go in as they are, so the caller must have escaped them. The same holds for
    // totalRow.
    const auto row = [](const QString& label, const QString& value) {
        return QStringLiteral("<div style=\"margin:2px 0\"><b>") + label + QStringLiteral("</b> ") + value + QStringLiteral("</div>");
    };
    const auto totalRow = [](const QString& label, const QString& value, bool large = false) {
        // arg works on the literal pieces only, before label and value are joined on, so a percent
        // sign in either of them cannot be taken for a placeholder.
        return QStringLiteral("<tr><td style=\"padding:3px 0;%1\">").arg(large ? QStringLiteral("font-size:18px;font-weight:bold") : QString()) + label
               + QStringLiteral("</td><td style=\"padding:3px 0;text-align:right;%1\">").arg(large ? QStringLiteral("font-size:18px;font-weight:bold") : QString())
               + value + QStringLiteral("</td></tr>");
    };
    QString h;
    h += QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>") + esc(v.number)
         + QStringLiteral("</title></head><body style=\"margin:0;padding:16px;background:#f1f5f9;font-family:Arial,sans-serif;color:#0f172a\">"
                          "<div style=\"max-width:560px;margin:0 auto;background:#ffffff;border:1px solid #cbd5e1;border-radius:8px;padding:20px\">");
    h += QStringLiteral("<div style=\"text-align:center\"><h2 style=\"margin:0 0 6px\">") + esc(s.companyName()) + QStringLiteral("</h2>");
    if (!s.receiptHeader().trimmed().isEmpty())
        h += QStringLiteral("<div>") + esc(s.receiptHeader().trimmed()) + QStringLiteral("</div>");
    if (s.printAddressPhone()) {
        if (!s.companyAddress().trimmed().isEmpty())
            h += QStringLiteral("<div>") + esc(s.companyAddress().trimmed()) + QStringLiteral("</div>");
        if (!s.companyPhone().trimmed().isEmpty())
            h += QStringLiteral("<div>Tél: ") + esc(s.companyPhone().trimmed()) + QStringLiteral("</div>");
        if (!s.companyEmail().trimmed().isEmpty())
            h += QStringLiteral("<div>") + esc(s.companyEmail().trimmed()) + QStringLiteral("</div>");
    }
    if (s.printTaxDetails() && !v.ids.isEmpty())
        h += QStringLiteral("<div style=\"font-size:12px;color:#475569\">") + esc(v.ids.join(QStringLiteral(" · "))) + QStringLiteral("</div>");
    h += QStringLiteral("</div><hr style=\"border:none;border-top:1px dashed #cbd5e1\">");
    if (s.printOrderNumber())
        h += row(QStringLiteral("Ticket N° :"), esc(v.number));
    if (s.printDate())
        h += row(QStringLiteral("Date :"), esc(v.date));
    if (!s.stationName().trimmed().isEmpty())
        h += row(QStringLiteral("Poste :"), esc(s.stationName().trimmed()));
    if (!v.table.isEmpty())
        h += row(QStringLiteral("Table :"), esc(v.table) + (v.floor.isEmpty() ? QString() : QStringLiteral(" (") + esc(v.floor) + u')'));
    else if (!v.channel.isEmpty())
        h += row(QStringLiteral("Service :"), esc(v.channel));
    if (sale.guestCount >= 1)
        h += row(QStringLiteral("Couverts :"), QString::number(sale.guestCount));
    if (s.printCashier()) {
        h += row(QStringLiteral("Caissier :"), esc(sale.cashierName));
        if (!v.waiter.isEmpty() && v.waiter != sale.cashierName.trimmed())
            h += row(QStringLiteral("Serveur :"), esc(v.waiter));
    }
    if (s.printCustomer())
        h += row(QStringLiteral("Client :"), esc(sale.customerName));
    h += QStringLiteral("<table style=\"width:100%;border-collapse:collapse;margin-top:12px;font-size:14px\"><tr style=\"background:#1e293b;color:#ffffff\">"
                        "<th style=\"text-align:left;padding:6px\">Article</th><th style=\"text-align:right;padding:6px\">Qté</th>");
    // The same setting decides on the price cell of each line below. Both must change together, or
    // the header and the rows would have different numbers of columns.
    if (s.printItemPrice())
        h += QStringLiteral("<th style=\"text-align:right;padding:6px\">P.U</th>");
    h += QStringLiteral("<th style=\"text-align:right;padding:6px\">Total</th></tr>");
    for (const CartItem& line : v.lines) {
        // Title, modifiers, note, discount and serial number are gathered in one cell, so each
        // item stays a single table row however many details it has.
        QString article = QStringLiteral("<b>") + esc(lineTitle(line, s)) + QStringLiteral("</b>");
        if (line.isComp)
            article += QStringLiteral(" <span style=\"background:#dcfce7;color:#15803d;border-radius:4px;padding:0 4px;font-size:11px\">[OFFERT]</span>");
        for (const ProductModifier& modifier : line.selectedModifiers)
            article += QStringLiteral("<div style=\"font-size:12px;color:#475569\">+ ") + esc(modifier.name + modifierSuffix(modifier, v)) + QStringLiteral("</div>");
        const QString note = line.note.value_or(QString()).trimmed();
        if (s.printKitchenNotesOnCustomerReceipt() && !note.isEmpty())
            article += QStringLiteral("<div style=\"font-size:12px;font-style:italic;color:#475569\">Note: ") + esc(note) + QStringLiteral("</div>");
        if (const std::optional<QString> discount = discountText(line, s, v))
            article += QStringLiteral("<div style=\"font-size:12px;color:#b45309\">") + esc(*discount) + QStringLiteral("</div>");
        // Only the first serial number is shown when the line has several; serialNumber() is asked
        // when the list is empty.
        const QString serial = (!line.serialNumbers.isEmpty() ? line.serialNumbers.first() : line.serialNumber().value_or(QString())).trimmed();
        if (!serial.isEmpty())
            article += QStringLiteral("<div style=\"font-size:12px;color:#475569\">S/N: ") + esc(serial) + QStringLiteral("</div>");
        h += QStringLiteral("<tr style=\"border-bottom:1px solid #e2e8f0\"><td style=\"padding:6px\">") + article
             + QStringLiteral("</td><td style=\"padding:6px;text-align:right\">") + quantityText(line.quantity) + QStringLiteral("</td>");
        // The price is the discounted one here, so quantity times price matches the total column,
        // unlike in the plain text.
        if (s.printItemPrice())
            h += QStringLiteral("<td style=\"padding:6px;text-align:right\">") + esc(v.amount(line.unitPriceDiscountedTtc())) + QStringLiteral("</td>");
        h += QStringLiteral("<td style=\"padding:6px;text-align:right\">")
             + (line.isComp ? QStringLiteral("OFFERT") : esc(v.amount(line.unitPriceDiscountedTtc() * line.quantity))) + QStringLiteral("</td></tr>");
    }
    h += QStringLiteral("</table><table style=\"width:100%;margin-top:12px;font-size:14px\">");
    if (sale.discountTotal > Money::kTolerance)
        h += totalRow(QStringLiteral("Remise globale :"), u'-' + esc(v.amount(sale.discountTotal)));
    if (sale.serviceChargeAmount > Money::kTolerance)
        h += totalRow(QStringLiteral("Frais de service :"), esc(v.amount(sale.serviceChargeAmount)));
    if (v.hasVat && s.printTaxBreakdown()) {
        if (v.vat.size() == 1) {
            h += totalRow(QStringLiteral("Total HT :"), esc(v.amount(sale.totalHt)));
            h += totalRow(QStringLiteral("TVA (") + esc(v.vat.front().rateLabel) + QStringLiteral(") :"), esc(v.amount(sale.totalVat)));
        } else if (v.vat.size() > 1) {
            // The totals table has two columns and the breakdown four, so the breakdown is a table
            // of its own inside a cell that spans both.
            h += QStringLiteral("<tr><td colspan=\"2\"><div style=\"background:#f8fafc;border:1px solid #e2e8f0;border-radius:6px;padding:8px;margin:6px 0\">"
                                "<div style=\"font-weight:bold;margin-bottom:4px\">Ventilation TVA</div><table style=\"width:100%;font-size:13px\">"
                                "<tr><th style=\"text-align:left\">Taux</th><th style=\"text-align:right\">Base HT</th><th style=\"text-align:right\">TVA</th>"
                                "<th style=\"text-align:right\">TTC</th></tr>");
            for (const VatBreakdownLine& line : v.vat)
                h += QStringLiteral("<tr><td>") + esc(line.rateLabel) + QStringLiteral("</td><td style=\"text-align:right\">") + esc(v.amount(line.ht))
                     + QStringLiteral("</td><td style=\"text-align:right\">") + esc(v.amount(line.vat)) + QStringLiteral("</td><td style=\"text-align:right\">")
                     + esc(v.amount(line.ttc)) + QStringLiteral("</td></tr>");
            h += QStringLiteral("</table></div></td></tr>");
            h += totalRow(QStringLiteral("Total HT :"), esc(v.amount(sale.totalHt)));
            h += totalRow(QStringLiteral("Total TVA :"), esc(v.amount(sale.totalVat)));
        }
    }
    h += totalRow(v.hasVat ? QStringLiteral("TOTAL TTC :") : QStringLiteral("TOTAL NET :"), esc(v.amount(sale.totalTtc)), true);
    if (sale.tipAmount > Money::kTolerance)
        h += totalRow(QStringLiteral("Pourboire :"), esc(v.amount(sale.tipAmount)));
    h += QStringLiteral("</table>");
    if (s.printPaymentDetails()) {
        h += QStringLiteral("<div style=\"margin-top:10px;font-size:14px\">");
        // The amount paid stands in brackets after the method, so there is no separate line for
        // the amount received.
        h += row(QStringLiteral("Règlement :"), esc(paymentMethodLabel(sale.paymentMethod)) + QStringLiteral(" (") + esc(v.amount(sale.amountPaid)) + u')');
        if (sale.paymentMethod == PaymentMethodType::split) {
            const SplitPart parts[] = { { "", "• Espèces : ", sale.cashAmount },
                                        { "", "• Carte : ", sale.cardAmount },
                                        { "", "• Ticket Resto : ", sale.mealVoucherAmount },
                                        { "", "• Compte Client : ", sale.creditAmount } };
            for (const SplitPart& part : parts)
                if (part.amount > Money::kTolerance)
                    h += QStringLiteral("<div>") + QString::fromUtf8(part.htmlLabel) + esc(v.amount(part.amount)) + QStringLiteral("</div>");
        } else if (sale.paymentMethod == PaymentMethodType::mealVoucher || sale.mealVoucherAmount > Money::kTolerance) {
            // Follows the same fallback as the plain text: the recorded voucher amount when there
            // is one, else the total of the sale.
            h += row(QStringLiteral("Ticket Resto :"), esc(v.amount(sale.mealVoucherAmount > Money::kTolerance ? sale.mealVoucherAmount : sale.totalTtc)));
        }
        if (sale.changeGiven > Money::kTolerance)
            h += row(QStringLiteral("Rendu :"), esc(v.amount(sale.changeGiven)));
        if (!v.dueDate.isEmpty())
            h += row(QStringLiteral("Échéance :"), esc(v.dueDate));
        h += QStringLiteral("</div>");
    }
    // Outside the payment block, so the footer appears whatever that setting says.
    if (!v.footer.isEmpty())
        h += QStringLiteral("<div style=\"text-align:center;margin-top:14px;color:#475569\">") + esc(v.footer) + QStringLiteral("</div>");
    h += QStringLiteral("</div></body></html>");
    return h;
}

} // namespace

QString EmailService::_currencySymbol(const QString& currency)
{
    const QString upper = currency.trimmed().toUpper();
    if (upper == u"EUR" || upper == u"€")
        return QStringLiteral("€");
    if (upper == u"USD" || upper == u"$")
        return QStringLiteral("$");
    // The upper-case copy serves only for comparing: "eur" gives "€", while an unknown code such
    // as "mad" keeps the case in which it was typed.
    return currency.trimmed().isEmpty() ? QStringLiteral("DH") : currency.trimmed();
}

// Fills Values from the sale and the settings, then gives the same object to both bodies. Neither
// body changes it, so the order in which they are built does not matter.
EmailService::ReceiptBodies EmailService::buildReceiptEmailBodies(const SaleOrder& sale, const StationSettings& s)
{
    Values v;
    v.sym = _currencySymbol(s.currency());
    v.date = sale.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    v.number = receiptNumber(sale);
    // The setting decides whether items are merged. Both bodies list these prepared lines, while
    // the totals come from the sale itself and do not depend on the merging.
    v.lines = ReceiptLineHelpers::prepareReceiptItems(sale.items, s.mergeItemsOnReceipt());
    // The absolute value makes a sale with negative VAT count too: -3.20 still gives the VAT lines
    // and "TOTAL TTC".
    v.hasVat = std::abs(sale.totalVat) > Money::kTolerance;
    if (v.hasVat)
        v.vat = VatBreakdown::computeOrderVatBreakdown(sale);
    v.footer = s.effectiveReceiptFooter().trimmed();
    v.table = sale.tableName.value_or(QString()).trimmed();
    v.floor = sale.floorName.value_or(QString()).trimmed();
    v.waiter = sale.waiterName.value_or(QString()).trimmed();
    v.channel = ReceiptLineHelpers::formatServiceChannelLabel(sale.orderType.value_or(QString()));
    // The order here is the order on the receipt. Blank numbers are skipped, so with only the
    // first and third filled in the plain text reads "ICE: 1 | RC: 2", without an empty gap.
    const std::pair<const char*, QString> ids[] = { { "ICE: ", s.companyIce() }, { "IF: ", s.companyIf() }, { "RC: ", s.companyRc() }, { "Patente: ", s.companyPatente() } };
    for (const auto& [label, value] : ids)
        if (!value.trimmed().isEmpty())
            v.ids << QString::fromUtf8(label) + value.trimmed();
    // A due date needs some credit in the payment, whole or partial, and a positive number of
    // days. It counts from the creation of the sale, not from the sending: a sale of 01/04 at
    // 10:00 with 30 days is due on 01/05, even if the e-mail leaves a week later.
    if ((sale.paymentMethod == PaymentMethodType::credit || sale.creditAmount > Money::kTolerance) && s.defaultDueDateDays() > 0)
        v.dueDate = sale.createdAt.addSecs(s.defaultDueDateDays() * 24 * 3600).toString(QStringLiteral("dd/MM/yyyy"));
    // The order follows ReceiptBodies, the HTML first. Both members are strings, so swapping them
    // would still compile and send each body under the wrong content type.
    return { htmlBody(sale, s, v), plainBody(sale, s, v) };
}

QFuture<EmailSendResult> EmailService::sendReceiptEmail(const QString& address, const SaleOrder& sale, const StationSettings& settings)
{
    if (!settings.emailReceiptEnabled()) {
        // The refusal comes as a finished future, so the caller handles it like any other outcome.
        // Without reportFinished, whoever waits for the future would wait forever.
        QFutureInterface<EmailSendResult> refused;
        refused.reportStarted();
        refused.reportResult(EmailSendResult { false, QStringLiteral("L'envoi de tickets par e-mail est désactivé dans les paramètres.") });
        refused.reportFinished();
        return refused.future();
    }
    SmtpMessage message;
    const QString account = settings.smtpUser().trimmed();
    const QString company = settings.companyEmail().trimmed();
    // The account serves as sender when it is an address, else the company's address. If neither
    // is valid, the sender stays empty, sendSmtpEmailBlocking falls back on the user name and
    // refuses it before connecting.
    message.senderAddress = ReceiptLineHelpers::isValidEmail(account) ? account : ReceiptLineHelpers::isValidEmail(company) ? company : QString();
    // Built here, before the hand-over to the worker, which then needs neither the sale nor the
    // settings.
    const ReceiptBodies bodies = buildReceiptEmailBodies(sale, settings);
    const QString companyName = settings.companyName().trimmed();
    message.senderName = companyName.isEmpty() ? QStringLiteral("Kavri POS") : companyName;
    message.subject = QStringLiteral("Votre ticket ") + companyName + QStringLiteral(" - N° ") + receiptNumber(sale);
    // Host, user name and recipient are passed on untrimmed, and the port unchecked:
    // sendSmtpEmailBlocking trims and checks them and reports a bad value in its result.
    message.host = settings.smtpHost();
    message.port = int(settings.smtpPort());
    message.ssl = settings.smtpSsl();
    message.username = settings.smtpUser();
    message.password = settings.smtpPassword();
    message.recipient = address;
    message.plainText = bodies.plainText;
    message.html = bodies.html;
    return sendSmtpEmail(message);
}
