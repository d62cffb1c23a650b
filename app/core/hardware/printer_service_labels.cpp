/*
 * Turns a product into ESC/POS bytes for one shelf label and hands them to the printer with a copy
 * count. The wording of the currency suffix picks the price, with or without tax, that is printed
 * beside it. The label is built on the calling thread, and repetition is left to the sender
 * through the overrides.
 */
#include "core/hardware/printer_service.h"

#include "utils/rounding.h"

// Shelf and product labels on the receipt printer: one label per copy.

namespace {

// The explicit range admits ASCII digits only; QChar::isDigit would also accept the digits of
// other scripts.
bool isThirteenDigits(const QString& text)
{
    if (text.size() != 13)
        return false;
    for (QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

double PrinterService::labelPrice(const Product& product, const QString& currencySuffix)
{
    // simplified() drops stray spaces, so "DH  ht " still ends in the word HT. An empty suffix
    // splits into one empty string, so last() has an element to read and the price with tax is
    // returned.
    const QStringList words = currencySuffix.simplified().split(QLatin1Char(' '));
    if (words.last().compare(QLatin1String("HT"), Qt::CaseInsensitive) != 0)
        return product.priceTtc;
    // A shelf reading "12.50 DH HT" for an article sold 12.50 with tax states the price 20 % too
    // high to the trade customers who read prices without tax.
    if (product.priceHt > 0)
        return product.priceHt;
    // vatRate is a percentage: 15.00 with tax at 20 gives 15.00 / 1.20 = 12.50.
    return product.vatRate > 0 ? product.priceTtc / (1 + product.vatRate / 100) : product.priceTtc;
}

QByteArray PrinterService::generateBarcodeLabelBytes(const Product& product, const QString& currencySuffix,
                                                     const BarcodeLabelOptions& options, PaperSizeWidth width,
                                                     const ReceiptSettings& settings)
{
    EscPosBuilder builder(width);
    const PosStyles centredBold = PosStyles::centered(true);
    QByteArray bytes = builder.reset();
    if (options.storeName)
        bytes += builder.text(sanitizeForPrinter(settings.companyName, QStringLiteral("KAVRI POS")), centredBold);
    if (options.productName)
        bytes += builder.text(sanitizeForPrinter(product.label, sanitizeForPrinter(product.ref)), centredBold);
    if (options.reference)
        bytes += builder.text(sanitizeForPrinter((options.referencePrefix ? QStringLiteral("REF: ") : QString()) + product.ref),
                              PosStyles::centered());
    const QString given = product.barcode.value_or(QString()).trimmed();
    // The stored barcode is used when it is exactly thirteen digits; otherwise the product's
    // effective EAN takes its place.
    const QString code = isThirteenDigits(given) ? given : product.effectiveBarcodeEan();
    if (options.barcode)
        bytes += builder.ean13(code, 60, options.barcodeDigits);
    else if (options.barcodeDigits)
        bytes += builder.text(code, centredBold);
    if (options.price) {
        QString suffix = sanitizeForPrinter(currencySuffix);
        // labelPrice() answers an empty suffix with the price including tax, so the default
        // wording says TTC.
        if (suffix.isEmpty())
            suffix = printerCurrency(settings) + QStringLiteral(" TTC");
        bytes += builder.text(Rounding::fixedText(labelPrice(product, currencySuffix), 2) + QLatin1Char(' ') + suffix,
                              PosStyles{PosAlign::center, true, false, 1, 2});
    }
    bytes += builder.emptyLines(1);
    bytes += builder.cut();
    return bytes;
}

QFuture<PrinterResult> PrinterService::printBarcodeLabel(const Product& product, int copies, const QString& currencySuffix,
                                                         const BarcodeLabelOptions& options, PaperSizeWidth width)
{
    PrintOverrides overrides;
    // Zero or a negative count still prints one label.
    overrides.copies = std::max(1, copies);
    return sendBytesToPrinter(generateBarcodeLabelBytes(product, currencySuffix, options, width, receiptSettings()), overrides);
}
