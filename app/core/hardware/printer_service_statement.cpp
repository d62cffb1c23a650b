/*
 * Builds a customer's account statement in two forms, ESC/POS bytes for the printer and a
 * plain-text preview, and sends the first to the device. Both generators take totals already
 * computed by the caller and share the helpers for amounts, quantities and payment words, so
 * neither form sums the tickets itself. The paper form passes names, references and labels through
 * the printer sanitizer, while the preview keeps them as stored. Printing snapshots the settings
 * and the clock, builds the bytes on a worker thread, then hands them to sendBytesToPrinter and
 * turns exceptions into an error result.
 */
#include "core/hardware/printer_service.h"

#include <QtConcurrent>

#include <cmath>
#include <exception>

#include "core/utils/exception_text.h"
#include "utils/rounding.h"

// The account statement of one customer over a period: on paper, and as a 48-column preview.

namespace {

// Caps the tickets detailed on paper; the preview lists them all.
constexpr int kPrintedTicketLimit = 60;

QString clean(const QString& text, const QString& fallback = QString())
{
    return PrinterService::sanitizeForPrinter(text, fallback);
}

QString money(double value)
{
    return Rounding::fixedText(value, 2);
}

// Whole quantities print without decimals. The tolerance absorbs floating-point noise:
// 2.9999999999 is within 1e-9 of 3 and prints as "3", while 2.5 takes the one-decimal path.
QString quantityText(double quantity)
{
    if (std::abs(quantity - std::round(quantity)) < 1e-9)
        return QString::number(qint64(std::round(quantity)));
    return Rounding::fixedText(quantity, 1);
}

// Either sign is enough: a negative total, or a reference starting with "AV-" in any letter case.
// The prefix also catches a refund whose total is zero or stored as positive.
bool isRefund(const SaleOrder& ticket)
{
    return ticket.totalTtc < 0 || ticket.localRef.toUpper().startsWith(QLatin1String("AV-"));
}

// The refund test comes before the payment method, so a refund made by card reads AVOIR, not
// CARTE. Any method without its own case is shown as cash. The preview words must stay within 6
// characters to fit its MODE column.
QString modeWord(const SaleOrder& ticket, bool preview)
{
    if (isRefund(ticket))
        return QStringLiteral("AVOIR");
    switch (ticket.paymentMethod) {
    case PaymentMethodType::credit: return QStringLiteral("CREDIT");
    case PaymentMethodType::card: return QStringLiteral("CARTE");
    case PaymentMethodType::split: return QStringLiteral("MIXTE");
    default: return preview ? QStringLiteral("ESPECE") : QStringLiteral("ESP");
    }
}

// An absent value and one made only of spaces both come back empty, so callers need a single
// isEmpty() test to drop the line.
QString blankless(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed();
}

} // namespace

QByteArray PrinterService::generateCustomerStatementBytes(const Customer& customer, PaperSizeWidth width,
                                                          const std::vector<SaleOrder>& tickets, const QString& periodLabel,
                                                          const StatementTotals& totals, const ReceiptSettings& settings,
                                                          const QDateTime& now)
{
    EscPosBuilder builder(width);
    // The leading space is part of the suffix, so amounts are joined to it directly.
    const QString currency = QLatin1Char(' ') + printerCurrency(settings);
    const PosStyles centred = PosStyles::centered();
    const PosStyles bold{PosAlign::left, true};
    const PosStyles right{PosAlign::right};
    // No initialisation: the statement starts with the company name.
    QByteArray bytes = builder.text(clean(settings.companyName, QStringLiteral("KAVRI POS")), PosStyles{PosAlign::center, true, false, 2, 2});
    if (!settings.companyAddress.isEmpty())
        bytes += builder.text(clean(settings.companyAddress), centred);
    if (!settings.companyPhone.isEmpty())
        bytes += builder.text(QStringLiteral("Tel: ") + clean(settings.companyPhone), centred);
    if (!settings.companyIce.isEmpty())
        bytes += builder.text(QStringLiteral("ICE: ") + clean(settings.companyIce), centred);
    bytes += builder.hr(QLatin1Char('='));
    bytes += builder.text(QStringLiteral("RELEVE DE COMPTE CLIENT"), PosStyles{PosAlign::center, true, false, 1, 2});
    bytes += builder.text(QStringLiteral("Edite le: ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm")), centred);
    bytes += builder.text(QStringLiteral("Periode: ") + clean(periodLabel), centred);
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("CLIENT: ") + clean(customer.name) + QStringLiteral(" (#") + QString::number(customer.id)
                              + QLatin1Char(')'),
                          bold);
    if (const QString ice = blankless(customer.ice); !ice.isEmpty())
        bytes += builder.text(QStringLiteral("ICE: ") + clean(ice));
    if (const QString phone = blankless(customer.phone); !phone.isEmpty())
        bytes += builder.text(QStringLiteral("Tel: ") + clean(phone));
    if (const QString town = blankless(customer.town); !town.isEmpty())
        bytes += builder.text(QStringLiteral("Ville: ") + clean(town));
    bytes += builder.hr();
    // Column widths in each row of this statement add up to 12. The strong variant gives the value
    // 6 units instead of 5, leaving more room for the bold amount.
    const auto summary = [&](const QString& label, const QString& value, bool strong = false) {
        if (strong)
            return builder.row({{6, label, bold}, {6, value, PosStyles{PosAlign::right, true}}});
        return builder.row({{7, label}, {5, value, right}});
    };
    bytes += summary(QStringLiteral("Facture Brut TTC"), money(totals.gross) + currency);
    // The minus sign is literal text, so totals.refunds must arrive as a positive amount: 50
    // prints as "-50.00".
    bytes += summary(QStringLiteral("Avoirs / Retours"), QStringLiteral("-") + money(totals.refunds) + currency);
    bytes += summary(QStringLiteral("CA Net HT"), money(totals.netHt) + currency);
    bytes += summary(QStringLiteral("Total TVA"), money(totals.vat) + currency);
    bytes += summary(QStringLiteral("CA NET TTC"), money(totals.netTtc) + currency, true);
    bytes += summary(QStringLiteral("Total Regle"), money(totals.settled) + currency);
    bytes += builder.hr();
    bytes += builder.row({{6, QStringLiteral("SOLDE DU"), PosStyles{PosAlign::left, true, false, 1, 2}},
                          {6, money(totals.balanceDue) + currency, PosStyles{PosAlign::right, true, false, 1, 2}}});
    bytes += builder.hr(QLatin1Char('='));
    // This count covers the full list, not just the tickets detailed below: with 75 tickets it
    // shows 75 and the loop prints the first 60.
    bytes += builder.text(QStringLiteral("OPERATIONS (") + QString::number(tickets.size()) + QStringLiteral("):"), bold);
    bytes += builder.hr();
    // The explicit size_t is needed because the limit is an int and std::min cannot deduce one
    // type from two. Tickets are taken from the front, so the caller's order decides which ones
    // are detailed.
    const size_t printed = std::min<size_t>(tickets.size(), kPrintedTicketLimit);
    for (size_t i = 0; i < printed; ++i) {
        const SaleOrder& ticket = tickets[i];
        bytes += builder.row({{8, ticket.createdAt.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') + clean(ticket.localRef)
                                      + QStringLiteral(" (") + modeWord(ticket, false) + QLatin1Char(')'),
                               bold},
                              {4, money(ticket.totalTtc) + currency, PosStyles{PosAlign::right, true}}});
        // Item amounts are the discounted unit price times the quantity, and carry no currency,
        // unlike the ticket row above them.
        for (const CartItem& line : ticket.items)
            bytes += builder.row({{8, QStringLiteral("  ") + quantityText(line.quantity) + QStringLiteral("x ") + clean(line.product.label)},
                                  {4, money(line.unitPriceDiscountedTtc() * line.quantity), right}});
    }
    bytes += builder.hr(QLatin1Char('='));
    bytes += builder.text(QStringLiteral("Signature Client / Cachet :"), centred);
    // Leaves blank paper for the signature, and must come before the cut to stay on this sheet.
    bytes += builder.feed(3);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}

QString PrinterService::generateCustomerStatementPreviewText(const Customer& customer, const std::vector<SaleOrder>& tickets,
                                                             const QString& periodLabel, const StatementTotals& totals,
                                                             const ReceiptSettings& settings, const QDateTime& now)
{
    const QString symbol = QLatin1Char(' ') + settings.displayCurrencySymbol;
    const QString equals(48, QLatin1Char('='));
    const QString dashes(48, QLatin1Char('-'));
    QStringList lines;
    // 14 spaces, 23 characters of title and 11 spaces make 48, the width of the rules around it.
    lines << equals << QString(14, QLatin1Char(' ')) + QStringLiteral("RELEVE DE COMPTE CLIENT") + QString(11, QLatin1Char(' ')) << equals;
    lines << QStringLiteral("Societe : ") + settings.companyName;
    if (!settings.companyAddress.isEmpty())
        lines << QStringLiteral("Adresse : ") + settings.companyAddress;
    if (!settings.companyPhone.isEmpty())
        lines << QStringLiteral("Tel     : ") + settings.companyPhone;
    if (!settings.companyIce.isEmpty())
        lines << QStringLiteral("ICE     : ") + settings.companyIce;
    lines << QStringLiteral("Edite le: ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    lines << QStringLiteral("Periode : ") + periodLabel << dashes;
    lines << QStringLiteral("CLIENT  : ") + customer.name + QStringLiteral(" (ID #") + QString::number(customer.id) + QLatin1Char(')');
    // The trimmed copy only decides whether the line appears; the stored value is what gets shown.
    if (const QString ice = blankless(customer.ice); !ice.isEmpty())
        lines << QStringLiteral("ICE     : ") + customer.ice.value_or(QString());
    if (const QString phone = blankless(customer.phone); !phone.isEmpty())
        lines << QStringLiteral("Tel     : ") + customer.phone.value_or(QString());
    // Address and town share one line, and blank parts are skipped so no stray comma appears. The
    // paper form prints the town alone.
    QStringList where;
    for (const auto& part : {customer.address, customer.town})
        if (!blankless(part).isEmpty())
            where << part.value_or(QString());
    if (!where.isEmpty())
        lines << QStringLiteral("Adresse : ") + where.join(QStringLiteral(", "));
    lines << dashes;
    lines << QStringLiteral("SYNTHESE FINANCIERE :");
    lines << QStringLiteral("  Total Facture Brut TTC : ") + money(totals.gross) + symbol;
    lines << QStringLiteral("  Total Avoirs / Retours : -") + money(totals.refunds) + symbol;
    lines << QStringLiteral("  Chiffre d'Affaires HT  : ") + money(totals.netHt) + symbol;
    lines << QStringLiteral("  Total TVA Collectee    : ") + money(totals.vat) + symbol;
    lines << QStringLiteral("  CA NET TTC             : ") + money(totals.netTtc) + symbol;
    lines << QStringLiteral("  Total Regle / Encaisse : ") + money(totals.settled) + symbol;
    lines << dashes << QStringLiteral("  SOLDE RESTANT DU       : ") + money(totals.balanceDue) + symbol << equals;
    lines << QStringLiteral("HISTORIQUE DES OPERATIONS (") + QString::number(tickets.size()) + QStringLiteral(") :");
    lines << QStringLiteral("DATE     | REF TICKET     | MODE   | MONTANT TTC") << dashes;
    if (tickets.empty())
        lines << QStringLiteral("  Aucune operation sur cette periode.");
    for (const SaleOrder& ticket : tickets) {
        // Columns of 8, 14, 6 and 11 characters plus three 3-character separators total 48,
        // matching the heading above. Justifying pads but does not cut, so a reference longer than
        // 14 characters pushes the rest of its row to the right.
        lines << ticket.createdAt.toString(QStringLiteral("dd/MM/yy")).leftJustified(8) + QStringLiteral(" | ")
                     + ticket.localRef.leftJustified(14) + QStringLiteral(" | ") + modeWord(ticket, true).leftJustified(6)
                     + QStringLiteral(" | ") + (money(ticket.totalTtc) + symbol).rightJustified(11);
        for (const CartItem& line : ticket.items) {
            QString label = line.product.label;
            // Labels up to 26 characters stay whole; a 40-character one becomes its first 26 plus
            // "..", 28 in all.
            if (label.size() > 26)
                label = label.left(26) + QStringLiteral("..");
            lines << QStringLiteral("   ") + quantityText(line.quantity) + QStringLiteral("x ") + label + QStringLiteral(" (")
                         + money(line.unitPriceDiscountedTtc() * line.quantity) + symbol + QLatin1Char(')');
        }
    }
    lines << equals << QStringLiteral("Signature Client / Cachet :") << QString() << QString() << equals;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QFuture<PrinterResult> PrinterService::printCustomerStatement(const Customer& customer, PaperSizeWidth width,
                                                              const std::vector<SaleOrder>& tickets, const QString& periodLabel,
                                                              const StatementTotals& totals)
{
    // Settings and time are read here, before the worker starts, so later changes to the settings
    // do not affect a statement already being built.
    const ReceiptSettings current = receiptSettings();
    const QDateTime now = QDateTime::currentDateTime();
    const auto failure = [](const QString& error) {
        return PrinterResult::error(QStringLiteral("Erreur impression relevé client : ") + error);
    };
    // Capturing by value copies the customer, tickets, label and totals behind the reference
    // parameters, so the caller may release them once this returns. The this context on the
    // continuation brings sending back to the service's own thread. unwrap() flattens the future
    // returned by sendBytesToPrinter, which lets its exceptions reach the handlers below as well.
    return QtConcurrent::run([=] { return generateCustomerStatementBytes(customer, width, tickets, periodLabel, totals, current, now); })
        .then(this, [this](const QByteArray& bytes) { return sendBytesToPrinter(bytes); })
        .unwrap()
        .onFailed(this, [failure](const std::exception& error) { return failure(exceptionText(error)); })
        .onFailed(this, [failure] { return failure(QStringLiteral("erreur inconnue")); });
}
