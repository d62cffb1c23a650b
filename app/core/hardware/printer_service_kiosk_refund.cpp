/*
 * Lays out the order ticket of a self-service kiosk and the receipt for returned goods. For each,
 * a builder makes the bytes from plain arguments, a generating method takes the settings, paper
 * width and time on the calling thread and runs the builder in a worker, and a printing method
 * chains the sending onto it. Both share the helpers for text, amounts and the scannable
 * reference. They differ in failure handling: the kiosk turns exceptions into error results, while
 * the refund lets them travel in the returned future.
 */
#include "core/hardware/printer_service.h"

#include <QtConcurrent>

#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/hardware/barcode_reference.h"
#include "core/utils/exception_text.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

// Two short tickets of the main printer: the kiosk's order ticket and the refund receipt.

namespace {

QString clean(const QString& text, const QString& fallback = QString())
{
    return PrinterService::sanitizeForPrinter(text, fallback);
}

PosStyles style(PosAlign align, bool bold = false, bool reverse = false, int width = 1, int height = 1)
{
    return PosStyles{align, bold, reverse, width, height};
}

QString amount(double value)
{
    return Rounding::fixedText(value, 2);
}

QString quantityText(double quantity)
{
    // Rounding comes before the integer cast, which would otherwise cut 2.9999999999 down to 2; it
    // prints "3x". A weighed 0.35 keeps two decimals.
    if (std::abs(quantity - std::round(quantity)) < 1e-9)
        return QString::number(qint64(std::round(quantity))) + QLatin1Char('x');
    return Rounding::fixedText(quantity, 2) + QLatin1Char('x');
}

// Picks the scannable symbol for a reference. Code 128 is used when the reference yields barcode
// data the builder can encode; if encoding fails, a QR code of the full reference takes its place.
// When there is no barcode data, the caller decides through qrWhenEmpty between a QR code and no
// symbol at all.
QByteArray referenceSymbol(EscPosBuilder& builder, const QString& reference, bool qrWhenEmpty)
{
    const QString data = barcodeReferenceOf(reference);
    if (data.isEmpty())
        return qrWhenEmpty ? builder.qrCode(reference, 4) : QByteArray();
    bool ok = false;
    // The Code 128 symbol holds the derived data, whereas both QR branches hold the reference as
    // given.
    const QByteArray symbol = builder.code128(QStringLiteral("{B") + data, &ok);
    return ok ? symbol : builder.qrCode(reference, 4);
}

// Reads one number from a returned article. A missing or null entry takes the fallback, but an
// entry that is present and unusable throws, so a wrong amount never prints as a default.
double numberEntry(const QVariantMap& article, const QString& key, double fallback)
{
    const QVariant value = article.value(key);
    if (!value.isValid() || value.isNull())
        return fallback;
    bool ok = false;
    // Text is refused even when it looks numeric: "3" leaves ok false and ends in the exception
    // below, as do infinities and NaN.
    const double number = value.typeId() == QMetaType::QString ? qQNaN() : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw std::invalid_argument("Article retourne invalide : \"" + key.toStdString() + "\" n'est pas un nombre.");
    return number;
}

} // namespace

QByteArray PrinterService::buildKioskTicketBytes(const QString& orderCode, const std::vector<CartItem>& lines,
                                                 const QString& callNumber, const QString& serviceLabel,
                                                 const QString& paymentLabel, double total,
                                                 const std::optional<QString>& tableTent, const ReceiptSettings& settings,
                                                 PaperSizeWidth width, const QDateTime& now)
{
    EscPosBuilder builder(width);
    const PosStyles centred = style(PosAlign::center);
    const PosStyles centredBold = style(PosAlign::center, true);
    // No reset: the kiosk's ticket starts in the printer's current state.
    QByteArray bytes;
    // The name is replaced when blank, and again by clean() when none of its characters can be
    // printed.
    const QString name = settings.companyName.trimmed().isEmpty() ? QStringLiteral("RESTAURANT") : settings.companyName;
    bytes += builder.text(clean(name, QStringLiteral("RESTAURANT")), style(PosAlign::center, true, false, 2, 2));
    bytes += builder.text(QStringLiteral("BORNE LIBRE-SERVICE"), centred);
    bytes += builder.feed(1);
    bytes += builder.text(QStringLiteral("COMMANDE N°"), centredBold);
    bytes += builder.text(QStringLiteral("#") + clean(callNumber), style(PosAlign::center, true, false, 3, 3));
    bytes += builder.feed(1);
    bytes += builder.text(clean(serviceLabel).toUpper(), style(PosAlign::center, true, false, 1, 2));
    // The test is on the cleaned text, so a missing, blank or unprintable table tent leaves no
    // bare label on the ticket.
    if (const QString tent = clean(tableTent.value_or(QString())); !tent.isEmpty())
        bytes += builder.text(QStringLiteral("CHEVALET: ") + tent, style(PosAlign::center, true, false, 2, 2));
    bytes += builder.hr();
    bytes += builder.row({{8, QStringLiteral("Date: ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
                          {4, clean(paymentLabel), style(PosAlign::right, true)}});
    bytes += builder.hr();
    // Lines show quantity, label and options but no prices. The total further down is the caller's
    // figure and is not recomputed from these lines.
    for (const CartItem& line : lines) {
        bytes += builder.text(quantityText(line.quantity) + QStringLiteral(" ") + clean(line.product.label),
                              style(PosAlign::left, true));
        for (const ProductModifier& option : line.selectedModifiers)
            bytes += builder.text(QStringLiteral("   + ") + clean(option.name));
    }
    bytes += builder.hr();
    bytes += builder.row({{6, QStringLiteral("TOTAL"), style(PosAlign::left, true, false, 1, 2)},
                          {6, amount(total) + QLatin1Char(' ') + printerCurrency(settings),
                           style(PosAlign::right, true, false, 1, 2)}});
    bytes += builder.hr();
    // The wording of the payment label decides the instruction. "Paiement au Comptoir" sends the
    // customer to the till; any label without "comptoir", even an empty one, prints the order as
    // paid. Rewording or translating that label therefore changes this branch.
    if (paymentLabel.toLower().contains(QLatin1String("comptoir"))) {
        bytes += builder.text(QStringLiteral("-> Presentez ce ticket a la caisse"), centredBold);
        bytes += builder.text(QStringLiteral("pour regler et valider votre commande"), centred);
    } else {
        bytes += builder.text(QStringLiteral("Commande payee - Gardez ce ticket"), centredBold);
        bytes += builder.text(QStringLiteral("Surveillez les ecrans d appel"), centred);
    }
    bytes += builder.feed(1);
    // With true, an order code that yields no barcode data still gets a QR code, so the code can
    // be scanned either way.
    bytes += referenceSymbol(builder, orderCode, true);
    bytes += builder.text(clean(orderCode), centred);
    bytes += builder.feed(2);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}

QFuture<QByteArray> PrinterService::generateKioskTicketBytes(const QString& orderCode, const std::vector<CartItem>& lines,
                                                             const QString& callNumber, const QString& serviceLabel,
                                                             const QString& paymentLabel, double total,
                                                             const std::optional<QString>& tableTent)
{
    // Settings, width and time are fixed before the worker starts: the ticket carries the moment
    // it was requested, and a later change of settings does not reach it.
    const ReceiptSettings current = receiptSettings();
    const PaperSizeWidth paper = getPreferredWidth();
    const QDateTime now = QDateTime::currentDateTime();
    return QtConcurrent::run([=] {
        return buildKioskTicketBytes(orderCode, lines, callNumber, serviceLabel, paymentLabel, total, tableTent, current,
                                     paper, now);
    });
}

QFuture<PrinterResult> PrinterService::printKioskTicket(const QString& orderCode, const std::vector<CartItem>& lines,
                                                        const QString& callNumber, const QString& serviceLabel,
                                                        const QString& paymentLabel, double total,
                                                        const std::optional<QString>& tableTent)
{
    // Captures nothing, so each handler below can keep its own copy and outlive this call.
    const auto failure = [](const QString& error) {
        return PrinterResult::error(QStringLiteral("Erreur impression borne : ") + error);
    };
    // Sending returns a future of its own, and unwrap() flattens the two so that the handlers
    // after it see errors from both building and sending. The first handler takes standard
    // exceptions; anything else passes on to the second.
    return generateKioskTicketBytes(orderCode, lines, callNumber, serviceLabel, paymentLabel, total, tableTent)
        .then(this, [this](const QByteArray& bytes) { return sendBytesToPrinter(bytes); })
        .unwrap()
        .onFailed(this, [failure](const std::exception& error) { return failure(exceptionText(error)); })
        .onFailed(this, [failure] { return failure(QStringLiteral("erreur inconnue")); });
}

QByteArray PrinterService::buildRefundReceiptBytes(const QString& cashierName, const SaleOrder& refundedSale,
                                                   const QString& reason, const QVariantList& articles,
                                                   double totalRefunded, const ReceiptSettings& settings,
                                                   PaperSizeWidth width, const QDateTime& now)
{
    EscPosBuilder builder(width);
    const QString currency = printerCurrency(settings);
    const PosStyles centred = style(PosAlign::center);
    // Starts with a reset, so styles left over from an earlier ticket do not carry into this one.
    QByteArray bytes = builder.reset();
    bytes += builder.text(QStringLiteral("TICKET D'AVOIR / RETOUR"), style(PosAlign::center, true, false, 1, 2));
    const QString name = settings.companyName.trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName;
    bytes += builder.text(clean(name, QStringLiteral("KAVRI POS")), centred);
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("Ticket Origine : ") + clean(refundedSale.localRef));
    bytes += builder.text(QStringLiteral("Date Retour    : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // The station line appears only when a station name is set; the lines around it always print,
    // even with an empty value.
    if (!settings.stationName.trimmed().isEmpty())
        bytes += builder.text(QStringLiteral("Poste          : ") + clean(settings.stationName));
    bytes += builder.text(QStringLiteral("Client         : ") + clean(refundedSale.customerName));
    bytes += builder.text(QStringLiteral("Caissier       : ") + clean(cashierName));
    bytes += builder.text(QStringLiteral("Motif          : ") + clean(reason));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("ARTICLES RETOURNÉS :"), style(PosAlign::left, true));
    for (const QVariant& entry : articles) {
        const QVariantMap article = entry.toMap();
        const QString label = clean(article.value(QStringLiteral("label")).toString(), QStringLiteral("Article"));
        // The quantity is kept in two forms: the raw value for display and the double for the
        // amount.
        const QVariant rawQuantity = article.value(QStringLiteral("quantity"));
        // Absent entries have neutral defaults: an article with only a label and a price of 25
        // prints "1 x" and -25.00, and one without a price prints -0.00.
        const double quantity = numberEntry(article, QStringLiteral("quantity"), 1.0);
        const double price = numberEntry(article, QStringLiteral("price"), 0.0);
        const QString quantityShown = rawQuantity.isValid() && !rawQuantity.isNull() ? NumberText::of(rawQuantity)
                                                                                     : QStringLiteral("1");
        bytes += builder.text(quantityShown + QStringLiteral(" x ") + label);
        // The minus sign is literal text, so quantity and price are expected to be positive: 2 at
        // 12.50 prints -25.00.
        bytes += builder.text(QStringLiteral("-") + amount(quantity * price) + QLatin1Char(' ') + currency, style(PosAlign::right));
    }
    bytes += builder.hr();
    // The refunded total is printed as received, not summed from the articles, so the caller must
    // keep the two consistent.
    bytes += builder.text(QStringLiteral("TOTAL REMBOURSÉ : -") + amount(totalRefunded) + QLatin1Char(' ') + currency,
                          style(PosAlign::right, true, false, 1, 2));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("Articles réintégrés en stock."), centred);
    bytes += builder.text(QStringLiteral("Conservez ce justificatif d'avoir."), centred);
    // The symbol is made from the reference as stored, while the caption under it uses the cleaned
    // text.
    const QString reference = refundedSale.localRef;
    if (settings.printBarcode && !reference.trimmed().isEmpty()) {
        bytes += builder.feed(1);
        // The QR setting encodes the whole reference. With any other type, a reference without
        // barcode data gets no symbol, and the caption alone remains for typing in.
        if (settings.barcodeType.trimmed().toUpper() == QLatin1String("QR"))
            bytes += builder.qrCode(reference, 4);
        else
            bytes += referenceSymbol(builder, reference, false);
        bytes += builder.text(clean(reference), centred);
    }
    bytes += builder.feed(2);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}

QFuture<QByteArray> PrinterService::generateRefundReceiptBytes(const QString& cashierName, const SaleOrder& refundedSale,
                                                               const QString& reason, const QVariantList& articles,
                                                               double totalRefunded)
{
    // Taken on the calling thread like the kiosk ticket's, so the return date is the time of the
    // request.
    const ReceiptSettings current = receiptSettings();
    const PaperSizeWidth paper = getPreferredWidth();
    const QDateTime now = QDateTime::currentDateTime();
    return QtConcurrent::run([=] {
        return buildRefundReceiptBytes(cashierName, refundedSale, reason, articles, totalRefunded, current, paper, now);
    });
}

QFuture<PrinterResult> PrinterService::printRefundReceipt(const QString& cashierName, const SaleOrder& refundedSale,
                                                          const QString& reason, const QVariantList& articles,
                                                          double totalRefunded)
{
    // No failure handler is attached: an article number refused by numberEntry() skips the sending
    // step and surfaces when the caller reads the future's result.
    return generateRefundReceiptBytes(cashierName, refundedSale, reason, articles, totalRefunded)
        .then(this, [this](const QByteArray& bytes) { return sendBytesToPrinter(bytes); })
        .unwrap();
}
