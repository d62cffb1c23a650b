/*
 * Checks the product label printed for a barcode: which elements the options switch on, the exact
 * printer commands for them, and how the price follows the tax mention. Most tests generate the
 * bytes directly with a fixed shop name and 58 mm paper. The last one sends several copies through
 * the service to a local network peer and compares them with the directly generated label.
 */
#include <gtest/gtest.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

using HardwareTest::bytes;

namespace {

Product labelProduct()
{
    Product product;
    product.id = 42;
    product.ref = QStringLiteral("THE-01");
    product.label = QStringLiteral("Thé à la menthe");
    // The blanks around the code are deliberate test input: the printed symbol has to contain the
    // 13 digits alone.
    product.barcode = QStringLiteral(" 6111234567892 ");
    product.priceTtc = 12.5;
    return product;
}

QByteArray label(const Product& product, const PrinterService::BarcodeLabelOptions& options,
                 const QString& suffix = QStringLiteral("DH TTC"))
{
    ReceiptSettings settings;
    settings.companyName = QStringLiteral("Épicerie Atlas");
    return PrinterService::generateBarcodeLabelBytes(product, suffix, options, PaperSizeWidth::mm58, settings);
}

// The expected barcode commands: height 60, digits below the bars (2) or none (0), then symbol
// type 67 with the length 13 in front of the digits.
QByteArray ean(const QByteArray& digits, bool withDigits)
{
    return bytes({0x1D, 'h', 60, 0x1D, 'H', withDigits ? 2 : 0, 0x1D, 'k', 67, 13}) + digits;
}

} // namespace

TEST(BarcodeLabel, ElementsOfTheLabel)
{
    // All seven elements on. The expected bytes are put together line by line, so the order of the
    // elements is checked as well.
    PrinterService::BarcodeLabelOptions all{true, true, true, true, true, true, true};
    QByteArray expected = bytes({0x1B, '@'});
    expected += bytes({0x1B, '$', 0, 0, 0x1B, 'a', '1', 0x1B, 'E', 1, 0x1C, '.'}) + "\xC9picerie Atlas\n";
    // Alignment and bold are not repeated, as they still hold from the line above; a style command
    // appears only where the style changes, such as bold going off for the reference.
    expected += bytes({0x1B, '$', 0, 0, 0x1C, '.'}) + "Th\xE9 \xE0 la menthe\n";
    expected += bytes({0x1B, '$', 0, 0, 0x1B, 'E', 0, 0x1C, '.'}) + "REF: THE-01\n";
    expected += ean("6111234567892", true);
    expected += bytes({0x1B, '$', 0, 0, 0x1B, 'E', 1, 0x1D, '!', 0x01, 0x1C, '.'}) + "12.50 DH TTC\n";
    expected += QByteArray(1, '\n') + QByteArray(5, '\n') + bytes({0x1D, 'V', 48});
    // Compared as spaced hex text, so a failure shows readable bytes instead of control
    // characters.
    EXPECT_EQ(label(labelProduct(), all).toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    PrinterService::BarcodeLabelOptions none{false, false, false, false, false, false, false};
    // With every element off the label still resets the printer, feeds six lines and cuts.
    EXPECT_EQ(label(labelProduct(), none), bytes({0x1B, '@'}) + QByteArray(6, '\n') + bytes({0x1D, 'V', 48}));

    // Digits alone print as bold text; a 12-digit code gets its check digit; the euro is folded.
    Product twelve = labelProduct();
    // Twelve digits without the final check digit; the printed code must have 13.
    twelve.barcode = QStringLiteral("611123456789");
    PrinterService::BarcodeLabelOptions digits = none;
    digits.barcodeDigits = true;
    EXPECT_TRUE(label(twelve, digits).contains(QByteArray("\x1C.") + twelve.effectiveBarcodeEan().toLatin1() + "\n"));
    EXPECT_EQ(twelve.effectiveBarcodeEan().size(), 13);
    PrinterService::BarcodeLabelOptions symbol = none;
    symbol.barcode = true;
    EXPECT_TRUE(label(labelProduct(), symbol).contains(ean("6111234567892", false)));
    PrinterService::BarcodeLabelOptions price = none;
    price.price = true;
    EXPECT_TRUE(label(labelProduct(), price, QStringLiteral("€ TTC")).contains("12.50 EUR TTC\n"));
    // A blank mention falls back to "DH TTC".
    EXPECT_TRUE(label(labelProduct(), price, QStringLiteral("  ")).contains("12.50 DH TTC\n"));
    // A mention ending in HT prints the price without tax: the stored one, or the one the rate
    // gives when none is stored.
    const struct {
        // With no stored price the tax is taken out of 12.50: at 20 percent 12.50 / 1.20 =
        // 10.4167, printed as 10.42, and at rate 0 it stays 12.50. The ending is recognised in
        // lower case and with blanks around it, and a mention without HT keeps the price with tax.
        double priceHt;
        double vatRate;
        QString suffix;
        QByteArray printed;
    } mentions[] = {
        { 10.4167, 20, QStringLiteral("DH HT"), "10.42 DH HT\n" },
        { 0, 20, QStringLiteral("DH HT"), "10.42 DH HT\n" },
        { 0, 0, QStringLiteral("DH HT"), "12.50 DH HT\n" },
        { 11.3636, 10, QStringLiteral(" € ht "), "11.36 EUR ht\n" },
        { 10.4167, 20, QStringLiteral("DH"), "12.50 DH\n" },
        { 10.4167, 20, QStringLiteral("DH TTC"), "12.50 DH TTC\n" },
    };
    for (const auto& m : mentions) {
        Product taxed = labelProduct();
        taxed.priceHt = m.priceHt;
        taxed.vatRate = m.vatRate;
        EXPECT_TRUE(label(taxed, price, m.suffix).contains(m.printed)) << m.printed.toStdString();
    }
    PrinterService::BarcodeLabelOptions name = none;
    name.productName = true;
    name.reference = true;
    Product arabic = labelProduct();
    arabic.label = QStringLiteral("شاي");
    const QByteArray nameLabel = label(arabic, name);
    // For this Arabic name, with only name and reference switched on, the reference stands alone,
    // without the "REF: " it has on the full label.
    EXPECT_TRUE(nameLabel.contains("\x1C.THE-01\n"));
    EXPECT_FALSE(nameLabel.contains("REF:"));
}

TEST(BarcodeLabel, CopiesGoThroughTheTransport)
{
    HardwareTest::FakeTcpPeer printer;
    PrinterSettings settings;
    settings.printerType = QStringLiteral("network");
    settings.printerIp = QStringLiteral("127.0.0.1");
    settings.printerPort = printer.port();
    PrinterService service;
    service.setSettingsReader([&] { return settings; });
    const PrinterService::BarcodeLabelOptions options;
    const PrinterResult result = HardwareTest::waitFor(
        service.printBarcodeLabel(labelProduct(), 5, QStringLiteral("DH TTC"), options, PaperSizeWidth::mm80));
    EXPECT_TRUE(result.success);
    ASSERT_TRUE(printer.waitForClosed(1));
    // The service was given no receipt settings, so the expected label is built from default ones.
    const QByteArray one = PrinterService::generateBarcodeLabelBytes(labelProduct(), QStringLiteral("DH TTC"), options,
                                                                     PaperSizeWidth::mm80, ReceiptSettings{});
    // All five copies arrive over one connection, and each is a complete label with its own reset
    // and cut.
    EXPECT_EQ(printer.connections[0], one.repeated(5));
}
