/*
 * Composes the ESC/POS bytes of the X and Z shift reports and of the cash movement voucher, and
 * hands them to the printer service. The static builders do the layout, appending to a Document
 * strictly in print order; the generate functions supply them with the current settings, paper
 * width and clock, and the print functions send the result. Shift totals come from the Shift,
 * while activity, VAT and per-channel, per-waiter and per-category figures are read from a loosely
 * typed report map through ShiftReportFigures. Several report sections appear only when the map
 * has something for them.
 */
#include "core/hardware/shift_report_documents.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/hardware/esc_pos_builder.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_figures.h"
#include "core/services/receipt_line_helpers.h"
#include "core/services/vat_breakdown.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace F = ShiftReportFigures;

namespace {

QString clean(const QString& text, const QString& fallback = QString())
{
    return PrinterService::sanitizeForPrinter(text, fallback);
}

// The bare amount without a currency, for the VAT columns and the waiter app line; other amounts
// go through Document::money().
QString two(double value)
{
    return Rounding::centsText(value);
}

const QString kDateFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// One document being written: the builder, the bytes and the currency text.
struct Document {
    // Each builder call only returns bytes; appending them to `bytes` is what puts them in the
    // document, so the calls must run in print order.
    EscPosBuilder builder;
    QByteArray bytes;
    QString currency;

    Document(PaperSizeWidth width, const ReceiptSettings& settings)
        : builder(width)
        , currency(PrinterService::printerCurrency(settings))
    {
    }

    QString money(double value) const { return two(value) + QLatin1Char(' ') + currency; }

    void line(const QString& text, const PosStyles& styles = {}) { bytes += builder.text(clean(text), styles); }
    // Skips clean(), so the caller must clean any entered text itself, as the cash movement
    // voucher does with the names and the reason. line() cleans the whole text instead.
    void raw(const QString& text, const PosStyles& styles = {}) { bytes += builder.text(text, styles); }
    void rule() { bytes += builder.hr(); }
    void heading(const QString& text) { line(text, PosStyles{PosAlign::left, true}); }
    // The two columns share a grid of 12: the default of 7 leaves 5 for the value, and the total
    // rows pass 6 to split it evenly.
    void row(const QString& label, const QString& value, bool bold = false, int leftWidth = 7)
    {
        bytes += builder.row({{leftWidth, clean(label), PosStyles{PosAlign::left, bold}},
                              {12 - leftWidth, clean(value), PosStyles{PosAlign::right, bold}}});
    }
    // With a cut, the paper is fed 2 and cut. Without one, a report asks for one more feed, 3 in
    // all, while the voucher stays at 2.
    void finish(bool autoCut, bool feedWithoutCut)
    {
        bytes += builder.feed(2);
        if (autoCut)
            bytes += builder.cut();
        else if (feedWithoutCut)
            bytes += builder.feed(1);
    }
};

// The count is a double because a category's quantity may be fractional; countText() decides how
// it prints.
struct CategoryRecord {
    double count = 0;
    QString name;
    double salesTtc = 0;
};

// Accepts category_stats in two shapes, a map keyed by category name or a list of entries that
// carry their own name, and returns one list with the highest sales first.
std::vector<CategoryRecord> categories(const QVariantMap& report)
{
    std::vector<CategoryRecord> records;
    const QVariant value = report.value(QStringLiteral("category_stats"));
    auto add = [&records](const QString& name, const QVariantMap& entry) {
        records.push_back({F::amount(entry, {"count"}), name, F::amount(entry, {"sales_ttc"})});
    };
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.value().typeId() == QMetaType::QVariantMap)
                add(it.key(), it.value().toMap());
    } else {
        for (const QVariantMap& entry : F::maps(report, "category_stats")) {
            QString name = entry.value(QStringLiteral("category")).toString();
            // The name falls back from "category" to "name" to "Autres". A name that is present
            // but blank is replaced later, when the row is printed.
            if (!F::has(entry, "category"))
                name = F::has(entry, "name") ? entry.value(QStringLiteral("name")).toString() : QStringLiteral("Autres");
            add(name, entry);
        }
    }
    // The stable sort keeps categories with equal sales in the order they were read, so the same
    // report prints the same way each time.
    std::stable_sort(records.begin(), records.end(),
                     [](const CategoryRecord& a, const CategoryRecord& b) { return a.salesTtc > b.salesTtc; });
    return records;
}

// Counts within 1e-9 of a whole number print as integers, which absorbs floating-point residue:
// 2.9999999999 gives "3". A count such as 2.5 keeps one decimal.
QString countText(double count)
{
    if (std::abs(count - std::round(count)) < 1e-9)
        return QString::number(qint64(std::round(count)));
    return Rounding::fixedText(count, 1);
}

// With 5 tickets and no covers this gives " (5t)", or " (5)" without the suffix. With 12 covers it
// gives " (5t/12c)" whatever tSuffix says, as two numbers need their units.
QString ticketsAndCovers(qint64 tickets, qint64 covers, bool tSuffix)
{
    if (covers < 1)
        return QStringLiteral(" (") + QString::number(tickets) + (tSuffix ? QStringLiteral("t)") : QStringLiteral(")"));
    return QStringLiteral(" (%1t/%2c)").arg(tickets).arg(covers);
}

} // namespace

// Only a reference is kept, so the printer service must outlive this object.
ShiftReportDocuments::ShiftReportDocuments(PrinterService& printer)
    : _printer(printer)
{
}

// Writes the header, payments, activity, billiards, VAT, channels, waiters and categories in that
// order. X and Z share this layout and differ in the title, the interim notice, the time line and
// the cash block. `now` is the reading time of an X, and for a Z only a stand-by for a missing end
// time.
QByteArray ShiftReportDocuments::buildShiftReportBytes(const Shift& shift, const QVariantMap& report,
                                                       const ReceiptSettings& settings, PaperSizeWidth width, bool isZ,
                                                       const QDateTime& now)
{
    Document d(width, settings);
    // The reset comes first so that styles left in the printer by an earlier job do not carry
    // over.
    d.bytes += d.builder.reset();
    d.line(isZ ? QStringLiteral("CLOTURE DE CAISSE (Z-REPORT)") : QStringLiteral("RAPPORT X (LECTURE EN COURS)"),
           PosStyles{PosAlign::center, true, false, 1, 2});
    // The test is on the cleaned name, so a name with nothing printable left in it also gets the
    // default heading.
    d.line(clean(settings.companyName).isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName,
           PosStyles::centered(true));
    if (!settings.companyIce.trimmed().isEmpty())
        d.line(QStringLiteral("ICE: ") + settings.companyIce, PosStyles::centered());
    // Only the identifiers that are filled in are joined, so a missing IF gives "RC: ... |
    // Patente: ..." with no empty slot between them.
    QStringList legal;
    if (!settings.companyRc.trimmed().isEmpty())
        legal << QStringLiteral("RC: ") + settings.companyRc;
    if (!settings.companyIf.trimmed().isEmpty())
        legal << QStringLiteral("IF: ") + settings.companyIf;
    if (!settings.companyPatente.trimmed().isEmpty())
        legal << QStringLiteral("Patente: ") + settings.companyPatente;
    if (!legal.isEmpty())
        d.line(legal.join(QStringLiteral(" | ")), PosStyles::centered());
    if (!isZ)
        d.line(QStringLiteral("*** RAPPORT INTERMEDIAIRE (SANS CLOTURE) ***"), PosStyles::centered(true));
    d.rule();
    d.line(QStringLiteral("Caissier  : ") + shift.cashier_name);
    if (!settings.stationName.trimmed().isEmpty())
        d.line(QStringLiteral("Poste     : ") + settings.stationName);
    d.line(QStringLiteral("Ouverture : ") + shift.start_time.toString(kDateFormat));
    // A shift whose end time is not set yet still gets a closing time, taken from the clock passed
    // in.
    if (isZ)
        d.line(QStringLiteral("Cloture   : ") + (shift.end_time.isValid() ? shift.end_time : now).toString(kDateFormat));
    else
        d.line(QStringLiteral("Lecture X : ") + now.toString(kDateFormat));
    d.rule();

    d.heading(QStringLiteral("VENTILATION REGLEMENTS"));
    // The shift's own tips come first; the report's figure is read only when the shift has none to
    // show.
    const double tips = F::isPresent(shift.total_tips) ? shift.total_tips : F::amount(report, {"totalTips"});
    d.row(QStringLiteral("Fond initial"), d.money(shift.starting_cash));
    d.row(QStringLiteral("Especes"), d.money(shift.total_cash_sales));
    d.row(QStringLiteral("Carte / TPE"), d.money(shift.total_card_sales));
    // Counted in "Total Ventes" and listed on the screens: without their rows the ticket's
    // takings would not add up to its total, and a shop taking cheques could not find them.
    const std::pair<const char*, double> others[] = {{"Cheques", shift.total_check_sales},
                                                     {"Virements", shift.total_transfer_sales},
                                                     {"Mobile Pay", shift.total_mobile_pay_sales},
                                                     {"Bons Avoir", shift.total_voucher_sales}};
    // These rows are left out when there is nothing to show, unlike the payment rows around them,
    // which print even at zero.
    for (const auto& [label, value] : others)
        if (F::isPresent(value))
            d.row(QString::fromLatin1(label), d.money(value));
    d.row(QStringLiteral("Ticket Resto"), d.money(shift.total_meal_voucher_sales));
    d.row(QStringLiteral("Compte Client / Credit"), d.money(shift.total_credit_sales));
    d.row(QStringLiteral("Pourboires"), d.money(tips));
    d.row(QStringLiteral("Entrees especes"), d.money(shift.cash_in));
    d.row(QStringLiteral("Sorties especes"), d.money(shift.cash_out));
    d.rule();
    d.row(QStringLiteral("Total Ventes"), d.money(F::totalSales(shift)), true, 6);
    // A Z compares expected with counted cash, while an X shows only what the drawer should hold.
    // Without a counted amount the Z stops at the expected figure, since there is no difference to
    // state.
    if (isZ) {
        d.row(QStringLiteral("Especes theoriques"), d.money(F::expectedCash(shift)), false, 6);
        if (shift.actual_cash) {
            const double difference = F::discrepancy(shift);
            d.row(QStringLiteral("Especes comptees"), d.money(*shift.actual_cash), false, 6);
            // Only the plus sign is added by hand, because a negative amount brings its own minus.
            // A difference of exactly 0 prints with a plus.
            d.row(QStringLiteral("Ecart de caisse"), (difference >= 0 ? QStringLiteral("+") : QString()) + d.money(difference),
                  true, 6);
        }
    } else {
        d.row(QStringLiteral("ESPECES EN TIROIR"), d.money(F::expectedCash(shift)), true, 6);
    }

    d.rule();
    d.heading(QStringLiteral("ACTIVITE & CONTROLES"));
    // The key lists name the same figure in different spellings, so that report maps written in
    // camelCase or in snake_case can both be read.
    const qint64 covers = F::count(report, {"totalCovers", "total_covers"});
    d.row(QStringLiteral("Tickets"), QString::number(F::count(report, {"salesCount", "sales_count"})));
    // In hospitality mode the row prints even at zero covers; elsewhere it needs at least one.
    if (covers > 0 || settings.isHospitalityMode)
        d.row(QStringLiteral("Couverts"), QString::number(covers));
    d.row(QStringLiteral("Ticket Moyen"), d.money(F::amount(report, {"averageBasket", "average_basket_ttc", "average_ticket_net"})));
    // The map holds refunds and discounts as positive totals and the ticket shows them as
    // deductions, so a refund total of 30 prints as minus 30. Comps and voids below keep their
    // sign.
    d.row(QStringLiteral("Avoirs (%1)").arg(F::count(report, {"refundsCount", "refunds_count"})),
          d.money(-F::amount(report, {"totalRefundsTtc", "total_refunds_ttc", "refunds_ttc"})));
    d.row(QStringLiteral("Remises"), d.money(-F::amount(report, {"totalDiscounts", "total_discounts"})));
    d.row(QStringLiteral("Offerts (%1)").arg(F::count(report, {"compsCount", "comps_count"})),
          d.money(F::amount(report, {"compsTotalTtc", "comps_total_ttc"})));
    d.row(QStringLiteral("Annulations (%1)").arg(F::count(report, {"voids_count", "voidsCount"})),
          d.money(F::amount(report, {"voids_total_ttc", "voidsTotalTtc"})));
    const qint64 openTables = F::count(report, {"open_tables_count"});
    if (openTables > 0)
        d.row(QStringLiteral("Tables ouvertes (%1)").arg(openTables), d.money(F::amount(report, {"open_tables_total"})));

    const qint64 billed = F::count(report, {"billiard_sessions_count"});
    const qint64 cancelled = F::count(report, {"billiard_cancelled_count"});
    // Cancelled sessions alone are enough to open the section; the revenue row then prints with a
    // count of 0.
    if (billed > 0 || cancelled > 0) {
        d.rule();
        d.heading(QStringLiteral("BILLARD & LOISIRS"));
        d.row(QStringLiteral("Recette Jeux (%1)").arg(billed), d.money(F::amount(report, {"billiard_revenue_ttc"})), true);
        const qint64 minutes = F::count(report, {"billiard_total_minutes"});
        if (minutes > 0)
            d.row(QStringLiteral("Temps joue"), F::paperMinutes(minutes));
        const qint64 games = F::count(report, {"billiard_total_games"});
        if (games > 0)
            d.row(QStringLiteral("Parties"), QString::number(games));
        if (cancelled > 0)
            d.row(QStringLiteral("Sessions annulees"), QString::number(cancelled));
    }

    d.rule();
    const QList<QVariantMap> vatRows = F::maps(report, "vat_breakdown");
    double netVat = 0;
    // The net VAT comes from one source only: the report's own total, else the one in tax_stats,
    // else the sum of the breakdown rows. The sources are never added together, which would count
    // the same tax twice.
    if (F::has(report, "netVat") || F::has(report, "totalVat")) {
        netVat = F::amount(report, {"netVat", "totalVat"});
    } else if (F::has(report.value(QStringLiteral("tax_stats")).toMap(), "net_vat")) {
        netVat = F::amount(report.value(QStringLiteral("tax_stats")).toMap(), {"net_vat"});
    } else {
        for (const QVariantMap& entry : vatRows)
            netVat += F::amount(entry, {"net_vat", "vat_amount"});
    }
    // The absolute value lets a negative net VAT, as when refunds outweigh sales, still print its
    // table. Anything within the tolerance counts as zero and prints the exempt line, even if
    // breakdown rows exist.
    if (std::abs(netVat) > Money::kTolerance) {
        d.heading(QStringLiteral("VENTILATION TVA"));
        // The column widths 2 + 4 + 3 + 3 fill the grid of 12 and must match those of the data
        // rows below for the figures to line up. Without rows the headings are dropped, but the
        // VAT total still prints.
        if (!vatRows.isEmpty())
            d.bytes += d.builder.row({{2, QStringLiteral("Taux"), PosStyles{PosAlign::left, true}},
                                      {4, width == PaperSizeWidth::mm80 ? QStringLiteral("Base HT") : QStringLiteral("HT"),
                                       PosStyles::righted(true)},
                                      {3, QStringLiteral("TVA"), PosStyles::righted(true)},
                                      {3, QStringLiteral("TTC"), PosStyles::righted(true)}});
        for (const QVariantMap& entry : vatRows)
            d.bytes += d.builder.row({{2, clean(VatBreakdown::formatVatRateLabel(F::amount(entry, {"rate"})))},
                                      {4, two(F::amount(entry, {"net_ht", "base_ht"})), PosStyles::righted()},
                                      {3, two(F::amount(entry, {"net_vat", "vat_amount"})), PosStyles::righted()},
                                      {3, two(F::amount(entry, {"net_ttc", "total_ttc"})), PosStyles::righted()}});
        d.row(QStringLiteral("Total TVA"), d.money(netVat), true, 6);
    } else {
        d.line(QStringLiteral("Regime: Sans TVA / Exonere"), PosStyles{PosAlign::left, true});
    }

    const QList<QVariantMap> channels = F::maps(report, "channel_stats");
    if (!channels.isEmpty()) {
        d.rule();
        d.heading(QStringLiteral("CANAUX DE SERVICE"));
        for (const QVariantMap& entry : channels) {
            const QString code = entry.value(QStringLiteral("channel")).toString();
            QString name = ReceiptLineHelpers::formatServiceChannelLabel(code);
            // A code with no label prints as it is, and a blank code becomes "Comptoir", so the
            // row is never left without a name.
            if (name.trimmed().isEmpty())
                name = code.trimmed().isEmpty() ? QStringLiteral("Comptoir") : code;
            d.row(name + ticketsAndCovers(F::count(entry, {"sales_count"}), F::count(entry, {"covers"}), false),
                  d.money(F::amount(entry, {"total_ttc"})));
        }
    }

    const QList<QVariantMap> waiters = F::maps(report, "waiter_stats");
    // Two or more waiters always get the section; a single one gets it only in hospitality mode.
    if (waiters.size() >= 2 || (waiters.size() == 1 && settings.isHospitalityMode)) {
        d.rule();
        d.heading(QStringLiteral("VENTES PAR SERVEUR"));
        for (const QVariantMap& entry : waiters) {
            QString name = entry.value(QStringLiteral("waiter_name")).toString();
            if (name.trimmed().isEmpty())
                name = QStringLiteral("Serveur");
            d.row(name + ticketsAndCovers(F::count(entry, {"sales_count"}), F::count(entry, {"covers"}), true),
                  d.money(F::amount(entry, {"total_ttc"})));
            const qint64 appCount = F::count(entry, {"waiter_app_count"});
            // Sales taken through the waiter app get an indented line under the waiter's row, and
            // the cash to hand over gets its own line only when it exceeds the tolerance.
            if (appCount > 0) {
                const double appCash = F::amount(entry, {"waiter_app_cash"});
                // The count is filled in first, then both amounts in a single arg() call, which
                // puts them in %2 and %3 without scanning the inserted text for more markers.
                d.line(QStringLiteral("  App Serveur (%1): Esp %2 | CB %3")
                           .arg(appCount)
                           .arg(two(appCash), two(F::amount(entry, {"waiter_app_card"}))));
                if (appCash > Money::kTolerance)
                    d.line(QStringLiteral("  -> A remettre caisse: ") + d.money(appCash), PosStyles{PosAlign::left, true});
            }
            const double waiterTips = F::amount(entry, {"tips"});
            if (waiterTips > Money::kTolerance)
                d.line(QStringLiteral("  Pourboires: ") + d.money(waiterTips));
        }
    }

    const std::vector<CategoryRecord> records = categories(report);
    if (!records.empty()) {
        d.rule();
        d.heading(QStringLiteral("VENTES PAR CATEGORIE"));
        // The list is already sorted, so the cap keeps the 12 best sellers. With 15 categories the
        // last 3 are dropped without a remainder row, so these rows need not add up to the total
        // sales.
        for (size_t i = 0; i < records.size() && i < 12; ++i) {
            const QString name = records[i].name.trimmed().isEmpty() ? QStringLiteral("Autres") : records[i].name;
            d.row(name + QStringLiteral(" (") + countText(records[i].count) + QLatin1Char(')'), d.money(records[i].salesTtc));
        }
    }

    d.finish(settings.autoCut, true);
    return d.bytes;
}

// Unlike the shift report, this voucher is written with raw(), so the fixed accented wording
// reaches the builder unchanged and each entered text is cleaned on its own before it is joined to
// its label.
QByteArray ShiftReportDocuments::buildCashMovementBytes(const QString& cashierName, const QString& reason,
                                                        const QString& direction, double amount, std::optional<double> newBalance,
                                                        const ReceiptSettings& settings, bool cashDrawerEnabled,
                                                        PaperSizeWidth width, const QDateTime& now)
{
    const bool in = direction == u"in";
    Document d(width, settings);
    d.bytes += d.builder.reset();
    // The drawer pulse sits ahead of the text in the same bytes, so the printer meets it before it
    // starts on the voucher.
    if (cashDrawerEnabled)
        d.bytes += PrinterService::getCashDrawerPulseBytes();
    d.raw(in ? QStringLiteral("BON D'APPORT DE CAISSE") : QStringLiteral("BON DE PRÉLÈVEMENT / DÉPENSE"),
          PosStyles{PosAlign::center, true, false, 1, 2});
    d.raw(clean(settings.companyName, QStringLiteral("KAVRI POS")), PosStyles::centered());
    d.rule();
    d.raw(QStringLiteral("Date & Heure : ") + now.toString(kDateFormat));
    d.raw(QStringLiteral("Caissier     : ") + clean(cashierName));
    if (!settings.stationName.trimmed().isEmpty())
        d.raw(QStringLiteral("Poste        : ") + clean(settings.stationName));
    d.raw(QStringLiteral("Type         : ") + (in ? QStringLiteral("ENTRÉE D'ESPÈCES (+)") : QStringLiteral("SORTIE D'ESPÈCES (-)")));
    d.raw(QStringLiteral("Motif        : ") + clean(reason));
    d.rule();
    // The sign comes from the direction, so `amount` is expected as a positive magnitude: 50 with
    // any direction other than "in" prints as minus 50.
    d.raw(QStringLiteral("MONTANT : ") + (in ? QStringLiteral("+") : QStringLiteral("-")) + d.money(amount),
          PosStyles{PosAlign::center, true, false, 1, 2});
    d.rule();
    if (newBalance)
        d.raw(QStringLiteral("Nouveau solde tiroir : ") + d.money(*newBalance), PosStyles{PosAlign::left, true});
    d.bytes += d.builder.feed(1);
    d.raw(QStringLiteral("Signature Caissier : ......................"));
    d.finish(settings.autoCut, false);
    return d.bytes;
}

// Settings, paper width and clock are read at the moment of the call, so two calls for the same
// shift can differ in their reading time.
QByteArray ShiftReportDocuments::generateXReportBytes(const Shift& shift, const QVariantMap& report) const
{
    return buildShiftReportBytes(shift, report, _printer.receiptSettings(), _printer.getPreferredWidth(), false,
                                 QDateTime::currentDateTime());
}

// The clock matters here only if the shift has no valid end time.
QByteArray ShiftReportDocuments::generateZReportBytes(const Shift& shift, const QVariantMap& report) const
{
    return buildShiftReportBytes(shift, report, _printer.receiptSettings(), _printer.getPreferredWidth(), true,
                                 QDateTime::currentDateTime());
}

// The drawer switch comes from the printer's general settings, not from the receipt settings that
// supply the wording and the cut.
QByteArray ShiftReportDocuments::generateCashMovementReceiptBytes(const QString& cashierName, const QString& reason,
                                                                  const QString& direction, double amount,
                                                                  std::optional<double> newBalance) const
{
    return buildCashMovementBytes(cashierName, reason, direction, amount, newBalance, _printer.receiptSettings(),
                                  _printer.settings().cashDrawerEnabled, _printer.getPreferredWidth(),
                                  QDateTime::currentDateTime());
}

// The bytes are complete before they are handed to the printer, so the shift and the report need
// not outlive this call. The future is the printer service's own and carries the outcome of the
// send.
QFuture<PrinterResult> ShiftReportDocuments::printXReport(const Shift& shift, const QVariantMap& report)
{
    return _printer.sendBytesToPrinter(generateXReportBytes(shift, report));
}

QFuture<PrinterResult> ShiftReportDocuments::printZReport(const Shift& shift, const QVariantMap& report)
{
    return _printer.sendBytesToPrinter(generateZReportBytes(shift, report));
}

// When the drawer is enabled, its pulse travels in the same job as the voucher, so no separate
// call is needed to open it.
QFuture<PrinterResult> ShiftReportDocuments::printCashMovement(const QString& cashierName, const QString& reason,
                                                               const QString& direction, double amount,
                                                               std::optional<double> newBalance)
{
    return _printer.sendBytesToPrinter(generateCashMovementReceiptBytes(cashierName, reason, direction, amount, newBalance));
}
