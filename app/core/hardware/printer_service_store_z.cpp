/*
 * Turns a report map into ESC/POS bytes and prints them without blocking the caller.
 * printConsolidatedZReport takes the settings, paper width and time first, builds the bytes on a
 * worker thread, then hands them to sendBytesToPrinter from the service's own thread. The builder
 * reads the map by key through the small helpers below, which turn a missing value into zero, so
 * an incomplete report still prints. Totals are printed as they arrive: nothing here adds up the
 * lanes or checks them against the store figures.
 */
#include "core/hardware/printer_service.h"

#include <QtConcurrent>

#include <cmath>
#include <exception>

#include "core/utils/exception_text.h"
#include "utils/money.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

// The store-wide Z report: the sums of every till over a period, then a block per till.

namespace {

double number(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toDouble();
}

// Returns text, not a number, so the value keeps the form NumberText gives it. Missing and null
// values become "0", which keeps joined labels such as "12 / 0" complete.
QString count(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() && !value.isNull() ? NumberText::of(value) : QStringLiteral("0");
}

QString fixed(double value)
{
    return Rounding::centsText(value);
}

} // namespace

// Everything that varies comes in as an argument, the clock included, so the layout can be checked
// with a fixed date. The order of the appends is the order on paper, and reset() must stay first
// so that styles left by an earlier job do not carry over.
QByteArray PrinterService::generateConsolidatedZReportBytes(const QVariantMap& report, PaperSizeWidth width,
                                                            const ReceiptSettings& settings, const QDateTime& now)
{
    EscPosBuilder builder(width);
    const QString currency = QLatin1Char(' ') + printerCurrency(settings);
    const auto money = [&](double value) { return fixed(value) + currency; };
    // Label and value share the line in two equal cells of 6. Both are sanitized here, so callers
    // can pass raw text from the report, such as a station code.
    const auto row = [&](const QString& label, const QString& value, bool bold = false) {
        return builder.row({{6, sanitizeForPrinter(label), PosStyles{PosAlign::left, bold}},
                            {6, sanitizeForPrinter(value), PosStyles{PosAlign::right, bold}}});
    };
    QByteArray bytes = builder.reset();
    bytes += builder.text(sanitizeForPrinter(settings.companyName, QStringLiteral("KAVRI POS")), PosStyles{PosAlign::center, true, false, 2, 2});
    bytes += builder.text(QStringLiteral("RAPPORT Z GLOBAL MAGASIN"), PosStyles::centered(true));
    bytes += builder.text(QStringLiteral("Imprime le : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm")), PosStyles::centered());
    bytes += builder.hr(QLatin1Char('='));
    bytes += row(QStringLiteral("Caisses actives"), count(report, "lanes_count"), true);
    bytes += row(QStringLiteral("Tickets / Avoirs"), count(report, "tickets_count") + QStringLiteral(" / ") + count(report, "refunds_count"));
    bytes += builder.hr();
    bytes += row(QStringLiteral("CA Brut TTC"), money(number(report, "gross_ttc")));
    // The minus sign is plain text put before the amount, so refunds_ttc has to arrive as a
    // positive number: 25 is shown as a deduction of 25.
    bytes += row(QStringLiteral("Avoirs / Retours"), QStringLiteral("-") + money(number(report, "refunds_ttc")));
    bytes += row(QStringLiteral("CA NET TTC"), money(number(report, "net_ttc")), true);
    bytes += row(QStringLiteral("Net HT / TVA"), fixed(number(report, "net_ht")) + QStringLiteral(" / ") + fixed(number(report, "net_vat")));
    bytes += builder.hr();
    bytes += row(QStringLiteral("Especes"), money(number(report, "cash_total")));
    bytes += row(QStringLiteral("Carte / TPE"), money(number(report, "card_total")));
    // Meal vouchers and mobile payments too: without them the takings would not add up to the
    // net total, and a restaurant's vouchers would be found on no line.
    const std::pair<const char*, const char*> optional[] = {
        {"Compte Client", "credit_total"}, {"Ticket Resto", "meal_voucher_total"}, {"Cheques", "check_total"},
        {"Virements", "transfer_total"}, {"Mobile Pay", "mobile_pay_total"}, {"Bons Avoir", "voucher_total"}};
    // The comparison uses the absolute value, so a negative total, for example more refunded than
    // taken by one method, still gets its line. Only amounts within the tolerance of zero are left
    // out. Cash and card are printed above in any case, even at zero.
    for (const auto& [label, key] : optional)
        if (std::abs(number(report, key)) > Money::kTolerance)
            bytes += row(QString::fromLatin1(label), money(number(report, key)));
    bytes += builder.hr();
    bytes += row(QStringLiteral("Fond initial"), money(number(report, "starting_cash")));
    bytes += row(QStringLiteral("Apports / Prel."),
                 QStringLiteral("+") + fixed(number(report, "cash_in")) + QStringLiteral(" / -") + fixed(number(report, "cash_out")));
    bytes += row(QStringLiteral("Attendu Tiroirs"), money(number(report, "expected_cash")), true);
    bytes += row(QStringLiteral("Ecart Global"), money(number(report, "difference")), true);
    bytes += builder.hr(QLatin1Char('='));
    const QVariantList lanes = report.value(QStringLiteral("lanes")).toList();
    if (!lanes.isEmpty()) {
        bytes += builder.text(QStringLiteral("DETAIL PAR CAISSE"), PosStyles::centered(true));
        for (const QVariant& entry : lanes) {
            // An entry that is not a map is skipped rather than printed as a till full of zeros.
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap lane = entry.toMap();
            const QVariant code = lane.value(QStringLiteral("station_code"));
            // Only a missing or null code falls back to C01; an empty string is printed as it is.
            // With 14 tickets the label reads "C01 (14 tk)".
            const QString station = code.isValid() && !code.isNull() ? code.toString() : QStringLiteral("C01");
            bytes += row(station + QStringLiteral(" (") + count(lane, "tickets_count") + QStringLiteral(" tk)"),
                         money(number(lane, "net_ttc")), true);
            bytes += row(QStringLiteral("  Esp / TPE"),
                         fixed(number(lane, "cash_total")) + QStringLiteral(" / ") + fixed(number(lane, "card_total")));
        }
        // Inside the condition on purpose: without lanes the rule printed before the block already
        // closes the report, and a second one would follow it directly.
        bytes += builder.hr(QLatin1Char('='));
    }
    bytes += builder.feed(2);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}

// The settings, width and time are read before the worker starts and captured by value, so a
// change made meanwhile cannot mix two configurations in one report, and the printed time is that
// of the request.
QFuture<PrinterResult> PrinterService::printConsolidatedZReport(const QVariantMap& report)
{
    const ReceiptSettings current = receiptSettings();
    const PaperSizeWidth width = getPreferredWidth();
    const QDateTime now = QDateTime::currentDateTime();
    const auto failure = [](const QString& error) {
        return PrinterResult::error(QStringLiteral("Erreur impression Z Global : ") + error);
    };
    // sendBytesToPrinter itself returns a future, and unwrap() flattens the nested result. The
    // typed handler must come before the one without arguments, which takes whatever is left and
    // would otherwise hide the exception's text. A PrinterResult that reports an error is a normal
    // value: it skips both handlers and keeps its own message. Passing this as context ties the
    // continuations to the service's thread and lifetime.
    return QtConcurrent::run([=] { return generateConsolidatedZReportBytes(report, width, current, now); })
        .then(this, [this](const QByteArray& bytes) { return sendBytesToPrinter(bytes); })
        .unwrap()
        .onFailed(this, [failure](const std::exception& error) { return failure(exceptionText(error)); })
        .onFailed(this, [failure] { return failure(QStringLiteral("erreur inconnue")); });
}
