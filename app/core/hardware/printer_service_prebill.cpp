/*
 * Builds the bill shown to a table before payment and sends it to the printer. Settings and paper
 * width are read first on the calling thread, the bytes are then built on a pool thread from
 * copies, and sending returns to the service's own thread. Item lines, VAT detail and logo come
 * from the helpers shared with the sale receipt, while heading, table details and totals are laid
 * out here. A failure raised along the chain becomes an error result for the caller.
 */
#include "core/hardware/printer_service.h"

#include <QtConcurrent>

#include <cmath>
#include <exception>

#include "core/utils/exception_text.h"
#include "core/hardware/receipt_items.h"
#include "core/services/receipt_line_helpers.h"
#include "utils/money.h"
#include "utils/rounding.h"

// The pro-forma bill ("addition") handed to a table before it pays: the receipt's lines and VAT,
// marked as no invoice, never cashed, so nothing about payment, drawer or copies.

namespace {

QString clean(const QString& text, const QString& fallback = QString())
{
    return PrinterService::sanitizeForPrinter(text, fallback);
}

// Defaults to plain text at normal size, so callers name only what differs.
PosStyles style(PosAlign align, bool bold = false, bool reverse = false, int width = 1, int height = 1)
{
    return PosStyles{align, bold, reverse, width, height};
}

QString amount(double value)
{
    return Rounding::fixedText(value, 2);
}

} // namespace

// Works from its arguments and does not call receiptSettings(), which lets generatePreBillBytes()
// run it on another thread. Amounts are printed as stored in the sale; no total is recalculated.
QByteArray PrinterService::buildPreBillBytes(const SaleOrder& sale, const ReceiptSettings& settings, PaperSizeWidth width,
                                             const std::optional<QString>& floorName, int guestCount,
                                             const QString& tableText)
{
    EscPosBuilder builder(width);
    const QString currency = printerCurrency(settings);
    const QString cur = QLatin1Char(' ') + currency;
    const PosStyles centred = style(PosAlign::center);
    const PosStyles bold = style(PosAlign::left, true);

    QByteArray bytes = builder.reset();
    if (settings.printLogo) {
        // The helper also changes the alignment recorded in the builder, so its bytes have to be
        // appended before any further text. Without a usable logo nothing replaces it here.
        if (const std::optional<QByteArray> logo = _tryBuildRasterLogoBytes(builder, settings.companyLogoPath)) {
            bytes += *logo;
            bytes += builder.feed(1);
        }
    }
    // Never a raster: a name written only in Arabic prints the fallback.
    bytes += builder.text(clean(settings.companyName, QStringLiteral("KAVRI POS")), style(PosAlign::center, true, false, 2, 2));
    if (settings.printAddressPhone) {
        if (const QString address = clean(settings.companyAddress); !address.isEmpty())
            bytes += builder.text(address, centred);
        if (const QString phone = clean(settings.companyPhone); !phone.isEmpty())
            bytes += builder.text(QStringLiteral("Tel: ") + phone, centred);
    }
    bytes += builder.hr(QLatin1Char('='));
    bytes += builder.text(QStringLiteral("*** ADDITION / PRO-FORMA ***"), style(PosAlign::center, true, true, 1, 2));
    bytes += builder.text(QStringLiteral("NE VAUT PAS FACTURE / DOCUMENT NON ENCAISSE"), style(PosAlign::center, true));
    bytes += builder.hr(QLatin1Char('='));

    const QString table = clean(tableText.trimmed());
    // A floor name passed by the caller wins even when it is empty, which hides the floor; the
    // sale's own floor is read only when none was passed. Table 5 on floor Patio prints "Table: 5
    // (Patio)".
    const QString floor = clean((floorName ? *floorName : sale.floorName.value_or(QString())).trimmed());
    if (!table.isEmpty()) {
        bytes += builder.text(QStringLiteral("Table: ") + table + (floor.isEmpty() ? QString() : QStringLiteral(" (") + floor + QLatin1Char(')')),
                              bold);
    } else if (const QString channel = clean(ReceiptLineHelpers::formatServiceChannelLabel(sale.orderType.value_or(QString())));
               !channel.isEmpty()) {
        bytes += builder.text(QStringLiteral("Service: ") + channel, bold);
    }
    // A count below 1 means the caller has none to give, so the sale's own count is used.
    const qint64 guests = guestCount >= 1 ? guestCount : sale.guestCount;
    if (guests > 0)
        bytes += builder.text(QStringLiteral("Couverts: ") + QString::number(guests));
    const QString waiter = sale.waiterName.value_or(QString()).trimmed();
    // A blank waiter gives way to the cashier, and a name with nothing printable left to the word
    // "Serveur".
    bytes += builder.text(QStringLiteral("Serveur: ") + clean(waiter.isEmpty() ? sale.cashierName : waiter, QStringLiteral("Serveur")));
    bytes += builder.text(QStringLiteral("Date   : ") + sale.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (sale.dailyCallNumber && *sale.dailyCallNumber > 0)
        bytes += builder.text(QStringLiteral("N° Appel ") + ReceiptItems::formatDailyCallNumber(*sale.dailyCallNumber), bold);
    if (!sale.localRef.trimmed().isEmpty())
        bytes += builder.text(QStringLiteral("Ref. Ticket: ") + clean(sale.localRef));
    bytes += builder.hr();

    // The last argument selects the pre-bill form of the item lines.
    _appendItemLines(bytes, builder, sale, settings, width, currency, true);
    bytes += builder.hr();

    if (sale.discountTotal > Money::kTolerance)
        bytes += builder.row({{6, QStringLiteral("Remise")}, {6, QStringLiteral("-") + amount(sale.discountTotal) + cur, style(PosAlign::right)}});
    if (sale.serviceChargeAmount > Money::kTolerance)
        bytes += builder.row({{7, QStringLiteral("Frais de service")}, {5, amount(sale.serviceChargeAmount) + cur, style(PosAlign::right)}});
    // One flag decides both the VAT detail and the word TTC on the total, so the two cannot
    // disagree. Unlike the receipt, printTaxBreakdown is not consulted.
    const bool withVat = std::abs(sale.totalVat) > Money::kTolerance;
    if (withVat)
        _appendVatBreakdownBytes(bytes, builder, sale, width, currency);
    bytes += builder.hr(QLatin1Char('='));
    bytes += builder.row({{7, withVat ? QStringLiteral("TOTAL A PAYER TTC") : QStringLiteral("TOTAL A PAYER"),
                           style(PosAlign::left, true, false, 1, 2)},
                          {5, amount(sale.totalTtc) + cur, style(PosAlign::right, true, false, 1, 2)}});
    bytes += builder.hr(QLatin1Char('='));

    QString footer = settings.effectiveReceiptFooter.trimmed();
    // A footer that mentions the after-sales warranty, in any letter case, is swapped for a plain
    // thank-you on this document.
    if (footer.toLower().contains(QLatin1String("garantie sav")))
        footer = QStringLiteral("Merci pour votre visite !");
    if (const QString printed = clean(footer); !printed.isEmpty()) {
        bytes += builder.feed(1);
        bytes += builder.text(printed, centred);
    }
    if (settings.autoCut) {
        bytes += builder.feed(2);
        bytes += builder.cut();
    } else {
        // Without a cut, one more line is fed than before a cut.
        bytes += builder.feed(3);
    }
    return bytes;
}

QFuture<QByteArray> PrinterService::generatePreBillBytes(const SaleOrder& sale, const std::optional<QString>& floorName,
                                                         std::optional<PaperSizeWidth> width, int guestCount,
                                                         const QString& tableText)
{
    // Both values are read before the task starts, and [=] copies the objects behind the reference
    // parameters, so the task does not depend on the caller's arguments staying alive.
    const ReceiptSettings current = receiptSettings();
    const PaperSizeWidth paper = width.value_or(getPreferredWidth());
    return QtConcurrent::run([=] { return buildPreBillBytes(sale, current, paper, floorName, guestCount, tableText); });
}

// unwrap() flattens the future returned by the sending step, so a failure in either building or
// sending reaches the handlers below. The typed handler must come first: the one without a
// parameter catches everything and would hide the exception's text.
QFuture<PrinterResult> PrinterService::printPreBill(const SaleOrder& sale, int guestCount, const QString& tableText,
                                                    const std::optional<QString>& floorName,
                                                    std::optional<PaperSizeWidth> forcedWidth)
{
    const auto failure = [](const QString& error) {
        return PrinterResult::error(QStringLiteral("Erreur impression addition : ") + error);
    };
    return generatePreBillBytes(sale, floorName, forcedWidth, guestCount, tableText)
        .then(this, [this](const QByteArray& bytes) { return sendBytesToPrinter(bytes); })
        .unwrap()
        .onFailed(this, [failure](const std::exception& error) { return failure(exceptionText(error)); })
        .onFailed(this, [failure] { return failure(QStringLiteral("erreur inconnue")); });
}
