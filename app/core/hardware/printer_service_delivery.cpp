/*
 * Builds and prints the ticket a driver carries with a delivery order. Both public entry points go
 * through one builder that turns a sale and the receipt settings into printer bytes, top to
 * bottom: shop, order, recipient, articles, totals, then what to collect. One entry point returns
 * those bytes from a worker thread; the other builds them on the calling thread, sends them, and
 * attaches them to a failed result so that they can be printed later. Text passes through the
 * helpers at the top, which choose between printable characters and an image for Arabic.
 */
#include "core/hardware/printer_service.h"

#include <QtConcurrent>

#include <algorithm>
#include <cmath>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "core/hardware/receipt_items.h"
#include "core/services/receipt_line_helpers.h"
#include "core/services/vat_breakdown.h"
#include "core/utils/western_digits.h"
#include "utils/money.h"
#include "utils/rounding.h"

// The delivery slip that goes with the bag to the driver: who, where, what, and how much to collect.

namespace {

// An Arabic keyboard layout types its own digits, which the printer's code page lacks: a phone
// or a house number would leave the slip blank where the driver needs it.
QString clean(const QString& text, const QString& fallback = QString())
{
    // Digits are converted first, so the sanitizer sees Western ones and has no Arabic digits left
    // to drop.
    return PrinterService::sanitizeForPrinter(westernDigits(text), fallback);
}

// Drawn rather than printed, Arabic text keeps its letters; control characters go all the same.
QString drawable(const QString& text)
{
    // A control character becomes a space instead of vanishing, so "Rue 5<newline>Apt 2" reads
    // "Rue 5 Apt 2" and not "Rue 5Apt 2"; simplified() then trims the ends and folds runs of
    // spaces into one.
    QString result = westernDigits(text);
    for (QChar& ch : result) {
        const char16_t code = ch.unicode();
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            ch = QLatin1Char(' ');
    }
    return result.simplified();
}

bool isFeeLine(const CartItem& line)
{
    // The match is exact, case included: a fee line carrying another reference would be listed and
    // counted as an article.
    return line.product.ref == u"FRAIS-LIVRAISON";
}

QString opt(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

QString quantityText(double quantity)
{
    // Whole quantities print without decimals, and the tolerance absorbs floating-point residue:
    // 3.0000000001 gives "3x", while 1.5 gives "1.50x".
    if (std::abs(quantity - std::round(quantity)) < 1e-9)
        return QString::number(qint64(std::round(quantity))) + QLatin1Char('x');
    return Rounding::fixedText(quantity, 2) + QLatin1Char('x');
}

PosStyles style(PosAlign align, bool bold = false, bool reverse = false, int width = 1, int height = 1)
{
    return PosStyles{align, bold, reverse, width, height};
}

} // namespace

QFuture<QByteArray> PrinterService::generateDeliverySlipBytes(const SaleOrder& sale, PaperSizeWidth width)
{
    // Settings are read here, on the calling thread; the lambda then holds its own copies of the
    // sale, settings and width, so the caller's sale may go away before the worker runs.
    const ReceiptSettings current = receiptSettings();
    return QtConcurrent::run([=] { return buildDeliverySlipBytes(sale, current, width); });
}

QFuture<PrinterResult> PrinterService::printDeliverySlip(const SaleOrder& sale, PaperSizeWidth width)
{
    QByteArray bytes;
    try {
        // The build runs right here, not in a worker, so this try block catches what it throws and
        // turns it into an ordinary error result.
        bytes = buildDeliverySlipBytes(sale, receiptSettings(), width);
    } catch (const std::exception& error) {
        return QtFuture::makeReadyFuture(
            PrinterResult::error(QStringLiteral("Erreur impression bon de livraison : ") + QString::fromUtf8(error.what())));
    }
    // On failure the same bytes go back in the result with an empty target, which stands for the
    // main printer. They are captured by value because this runs after the function has returned.
    return sendBytesToPrinter(bytes).then([bytes](PrinterResult result) {
        if (!result.success)
            result.unprinted.push_back({ bytes, QStringLiteral("delivery"), QString(),
                result.errorMessage.value_or(QStringLiteral("Échec impression bon de livraison")) });
        return result;
    });
}

QByteArray PrinterService::buildDeliverySlipBytes(const SaleOrder& sale, const ReceiptSettings& settings, PaperSizeWidth width)
{
    EscPosBuilder builder(width);
    const QString currency = printerCurrency(settings);
    const auto money = [&](double value) { return Rounding::fixedText(value, 2) + QLatin1Char(' ') + currency; };
    const PosStyles bold = style(PosAlign::left, true);
    // Two fallbacks guard the title: this one replaces a blank name, and the one given to clean()
    // below replaces a name of which nothing printable remains.
    const QString name = settings.companyName.trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName.trimmed();

    QByteArray bytes = builder.reset();
    bytes += builder.text(clean(name, QStringLiteral("KAVRI POS")), style(PosAlign::center, true));
    if (const QString phone = clean(settings.companyPhone); !phone.isEmpty())
        bytes += builder.text(QStringLiteral("Tel Magasin: ") + phone, style(PosAlign::center));
    bytes += builder.hr(QLatin1Char('='));
    bytes += builder.text(QStringLiteral("BON DE LIVRAISON / LIVREUR"), style(PosAlign::center, true, true, 1, 2));
    bytes += builder.hr(QLatin1Char('='));

    // The local reference is preferred and the sale id replaces a blank one. If the chosen text
    // cleans to nothing, the cleaned id is used again as the fallback.
    const QString orderNumber = clean(sale.localRef.trimmed().isEmpty() ? sale.id : sale.localRef, clean(sale.id));
    bytes += builder.text(QStringLiteral("Commande : #") + orderNumber, style(PosAlign::left, true, false, 1, 2));
    bytes += builder.text(QStringLiteral("Date     : ") + sale.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    bytes += builder.text(QStringLiteral("Source   : ") + clean(opt(sale.deliverySource).trimmed(), QStringLiteral("Direct")), bold);
    if (const QString driver = clean(opt(sale.deliveryDriver).trimmed()); !driver.isEmpty())
        bytes += builder.text(QStringLiteral("Livreur  : ") + driver, bold);
    bytes += builder.hr();

    bytes += builder.text(QStringLiteral("DESTINATAIRE :"), bold);
    // Who and where, in the script they were typed in: the code page would keep only an Arabic
    // address's digits, and the driver would look for a house number in no street.
    const auto destination = [&](const QString& label, const QString& value, const QString& fallback) {
        // Label and value are drawn together as one image when the value holds Arabic. The
        // fallback applies only to the text branch.
        if (ArabicEscPosRasterizer::containsArabic(value))
            return _emitTextOrArabicRaster(builder, label + drawable(value), width, bold);
        return builder.text(label + clean(value, fallback), bold);
    };
    bytes += destination(QStringLiteral("Client   : "), sale.customerName, QStringLiteral("Client"));
    if (const QString phone = clean(opt(sale.deliveryPhone).trimmed()); !phone.isEmpty())
        bytes += builder.text(QStringLiteral("Tel      : ") + phone, style(PosAlign::left, true, false, 1, 2));
    // An address in Arabic letters alone may clean to nothing, so the second test keeps it from
    // being skipped as empty.
    if (const QString address = opt(sale.deliveryAddress).trimmed(); !clean(address).isEmpty() || ArabicEscPosRasterizer::containsArabic(address))
        bytes += destination(QStringLiteral("Adresse  : "), address, QString());
    bytes += builder.hr();

    // The fee is on the ticket as a line of its own; the slip gives it its row below, once, and
    // counts what is in the bag.
    const bool feeRow = Money::isPositive(sale.deliveryFee);
    QList<CartItem> articles;
    // A fee line is left out only when the fee has its own row. With a delivery fee of zero it
    // stays among the articles, so its amount still shows.
    for (const CartItem& line : sale.items) {
        if (!(feeRow && isFeeLine(line)))
            articles.append(line);
    }
    // This counts order lines, not units: one line of 3 pizzas and one of 2 drinks give "ARTICLES
    // (2)".
    bytes += builder.text(QStringLiteral("ARTICLES (") + QString::number(articles.size()) + QStringLiteral(") :"), bold);
    for (const CartItem& line : ReceiptLineHelpers::prepareReceiptItems(articles, settings.mergeItemsOnReceipt)) {
        const QString qty = quantityText(line.quantity);
        const QString label = clean(line.product.label, clean(line.product.ref, QStringLiteral("Article")));
        // A complimentary line shows a word instead of a price; otherwise the discounted unit
        // price is multiplied out, so 2 at 15.00 shows 30.00.
        const QString amount = line.isComp ? QStringLiteral("OFFERT") : money(line.unitPriceDiscountedTtc() * line.quantity);
        // The wide paper takes quantity, label and amount in one row of 2 + 7 + 3 = 12 parts, the
        // same sum as the other rows. Narrow paper puts the amount on its own line, leaving the
        // label the full width.
        if (width == PaperSizeWidth::mm80) {
            bytes += builder.row({{2, qty, bold}, {7, label}, {3, amount, style(PosAlign::right)}});
        } else {
            bytes += builder.text(qty + QLatin1Char(' ') + label, bold);
            bytes += builder.text(amount, style(PosAlign::right));
        }
        for (const ProductModifier& modifier : line.selectedModifiers)
            bytes += builder.text(QStringLiteral("   + ") + clean(modifier.name));
        if (const QString note = opt(line.note).trimmed(); !note.isEmpty())
            bytes += builder.text(QStringLiteral("   Note: ") + clean(note));
    }
    bytes += builder.hr();

    if (feeRow)
        bytes += builder.row({{7, QStringLiteral("Frais livraison")}, {5, money(sale.deliveryFee), style(PosAlign::right)}});
    bytes += builder.row({{6, QStringLiteral("TOTAL TTC"), style(PosAlign::left, true, false, 1, 2)},
                          {6, money(sale.totalTtc), style(PosAlign::right, true, false, 1, 2)}});
    bytes += builder.hr(QLatin1Char('='));

    // Any one sign is enough to ask for money: a credit sale, a credit amount, or a payment short
    // of the total by more than the tolerance. Rounding residue within the tolerance still counts
    // as paid.
    const bool unpaid = sale.paymentMethod == PaymentMethodType::credit || Money::isPositive(sale.creditAmount)
                        || sale.amountPaid < sale.totalTtc - Money::kTolerance;
    if (unpaid) {
        // A recorded credit amount takes precedence over the subtraction. Otherwise a total of 120
        // with 50 paid leaves 70, and an overpayment gives 0. The inner max keeps the upper bound
        // from dropping under 0, since std::clamp requires its bounds in order.
        const double due = Money::isPositive(sale.creditAmount) ? sale.creditAmount
                                                     : std::clamp(sale.totalTtc - sale.amountPaid, 0.0, std::max(0.0, sale.totalTtc));
        bytes += builder.text(QStringLiteral("A ENCAISSER A LA LIVRAISON"), style(PosAlign::center, true, true, 1, 2));
        bytes += builder.text(QStringLiteral("MONTANT DU : ") + money(due), style(PosAlign::center, true, false, 1, 2));
    } else {
        bytes += builder.text(QStringLiteral("DEJA PAYE (") + clean(paymentMethodLabel(sale.paymentMethod).toUpper()) + QLatin1Char(')'),
                              style(PosAlign::center, true, false, 1, 2));
        bytes += builder.text(QStringLiteral("NE RIEN ENCAISSER"), style(PosAlign::center, true));
    }

    bytes += builder.hr(QLatin1Char('='));
    bytes += builder.feed(1);
    bytes += builder.text(QStringLiteral("Signature Client : ........................"));
    // The paper advances past the signature line before the cut.
    bytes += builder.feed(2);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}
