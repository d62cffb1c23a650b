/*
 * Checks the ESC/POS bytes of a table's pre-bill, the provisional bill shown before payment. One
 * test rebuilds the expected stream by hand with the line and column helpers, compares it with
 * what PrinterService builds, then sends the same sale to a fake TCP printer and expects identical
 * bytes. The other changes settings and order fields and looks for short byte fragments. Both
 * start from the same sample sale and shop settings, so changing a value in those two builders
 * alters the expected bytes too.
 */
#include <gtest/gtest.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

using HardwareTest::bytes;

namespace {

// A full text line: ESC $ 0 0 moves to the left edge, the style changes follow, then FS . and the
// text. The fragments searched for in the second test begin with that FS . pair, which pins the
// start of a text.
QByteArray line(const QByteArray& styleCommands, const QByteArray& text)
{
    return bytes({0x1B, '$', 0, 0}) + styleCommands + bytes({0x1C, '.'}) + text + "\n";
}

// One cell of a multi-column row. The dot position is sent low byte first: 570 - 8 * 12 = 474 goes
// out as 0xDA 0x01. No newline is added, so cells can be chained and the caller ends the row.
QByteArray column(int position, const QByteArray& styleCommands, const QByteArray& text)
{
    return bytes({0x1B, '$', position & 0xFF, position >> 8}) + styleCommands + bytes({0x1C, '.'}) + text;
}

// The amounts agree with each other: 2 x 45.00 = 90.00, and 81.82 + 8.18 = 90.00 at 10% VAT. The
// serial number is there so that the test can show it is left out of the print.
SaleOrder tableSale()
{
    Product tajine;
    tajine.id = 7;
    tajine.ref = QStringLiteral("TAJ");
    tajine.label = QStringLiteral("Tajine poulet");
    tajine.priceTtc = 45.0;
    tajine.vatRate = 10;
    CartItem::Init init;
    init.customUnitPriceTtc = 45.0;
    init.serialNumber = QStringLiteral("SN-1");
    SaleOrder sale;
    sale.id = QStringLiteral("PRE-1767641400000");
    sale.localRef = QStringLiteral("ADDITION Table 12");
    sale.createdAt = QDateTime(QDate(2026, 1, 5), QTime(20, 30));
    sale.cashierName = QStringLiteral("Amina");
    sale.items = {CartItem(tajine, 2, init)};
    sale.totalTtc = 90.0;
    sale.totalHt = 81.82;
    sale.totalVat = 8.18;
    return sale;
}

// The spaces around the address are deliberate: the expected header holds it trimmed.
ReceiptSettings shopSettings()
{
    ReceiptSettings settings;
    settings.companyName = QStringLiteral("Café Atlas");
    settings.companyAddress = QStringLiteral(" Rabat ");
    settings.companyPhone = QStringLiteral("0537");
    settings.printItemCode = true; // ignored by the pre-bill
    return settings;
}

QByteArray preBill(const SaleOrder& sale, const ReceiptSettings& settings, int guests = 2,
                   const QString& table = QStringLiteral("12"), const std::optional<QString>& floor = QStringLiteral("Terrasse"))
{
    return PrinterService::buildPreBillBytes(sale, settings, PaperSizeWidth::mm80, floor, guests, table);
}

} // namespace

TEST(PreBill, FixedTableBillAsThePrinterReceivesIt)
{
    // Rules are 48 characters wide. Amounts are right-aligned to dot 570 at 12 dots per character,
    // so an amount of 8 characters starts at 474 and one of 7 at 486.
    const QByteArray equals(48, '=');
    const QByteArray dashes(48, '-');
    const QByteArray center = bytes({0x1B, 'a', '1'});
    const QByteArray left = bytes({0x1B, 'a', '0'});
    const QByteArray bold = bytes({0x1B, 'E', 1});
    const QByteArray notBold = bytes({0x1B, 'E', 0});
    QByteArray expected = bytes({0x1B, '@'});
    // The accented letter is expected as the single byte E9, not as its two UTF-8 bytes.
    expected += line(center + bold + bytes({0x1D, '!', 0x11}), "Caf\xE9 Atlas");
    expected += line(notBold + bytes({0x1D, '!', 0x00}), "Rabat");
    expected += line({}, "Tel: 0537");
    expected += line(left, equals);
    expected += line(center + bold + bytes({0x1D, 'B', 1, 0x1D, '!', 0x01}), "*** ADDITION / PRO-FORMA ***");
    expected += line(bytes({0x1D, 'B', 0, 0x1D, '!', 0x00}), "NE VAUT PAS FACTURE / DOCUMENT NON ENCAISSE");
    // Styles are expected where they change, not on each line: centring and bold set for the title
    // still hold on the line below it and are switched off here.
    expected += line(left + notBold, equals);
    expected += line(bold, "Table: 12 (Terrasse)");
    expected += line(notBold, "Couverts: 2");
    expected += line({}, "Serveur: Amina");
    expected += line({}, "Date   : 05/01/2026 20:30");
    expected += line({}, "Ref. Ticket: ADDITION Table 12");
    expected += line({}, dashes);
    // No "Ref:" and no serial line under the item, whatever the settings say.
    expected += column(0, {}, "2x") + column(95, {}, "Tajine poulet") + column(570 - 8 * 12, {}, "90.00 DH") + "\n";
    expected += line({}, dashes);
    expected += column(0, {}, "Sous-total HT") + column(570 - 8 * 12, {}, "81.82 DH") + "\n";
    expected += column(0, {}, "TVA (10%)") + column(570 - 7 * 12, {}, "8.18 DH") + "\n";
    expected += line({}, equals);
    // Size 0x01 doubles the height and leaves the width alone, so the amount's position is still
    // computed with 12 dots per character.
    expected += column(0, bold + bytes({0x1D, '!', 0x01}), "TOTAL A PAYER TTC") + column(570 - 8 * 12, {}, "90.00 DH") + "\n";
    expected += line(notBold + bytes({0x1D, '!', 0x00}), equals);
    expected += bytes({0x1B, 'd', 1});
    expected += line(center, "Merci pour votre visite !");
    expected += bytes({0x1B, 'd', 2}) + QByteArray(5, '\n') + bytes({0x1D, 'V', 48});

    // Hex text makes a mismatch readable, since most of the stream is control bytes.
    EXPECT_EQ(preBill(tableSale(), shopSettings()).toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    HardwareTest::FakeTcpPeer printer;
    PrinterSettings printerSettings;
    printerSettings.printerType = QStringLiteral("network");
    printerSettings.printerIp = QStringLiteral("127.0.0.1");
    printerSettings.printerPort = printer.port();
    ReceiptSettings settings = shopSettings();
    settings.receiptCopies = 3; // a pre-bill is printed once
    PrinterService service;
    // The readers capture by reference, so the port changed further down reaches the service
    // without setting a new reader.
    service.setSettingsReader([&] { return printerSettings; });
    service.setReceiptSettingsReader([&] { return settings; });
    const PrinterResult result = HardwareTest::waitFor(
        service.printPreBill(tableSale(), 2, QStringLiteral("12"), QStringLiteral("Terrasse"), PaperSizeWidth::mm80));
    EXPECT_TRUE(result.success);
    // The bytes are compared after the connection has closed; before that the job might have
    // arrived in part.
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0].toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    printerSettings.printerPort = HardwareTest::closedPort();
    const PrinterResult failed = HardwareTest::waitFor(service.printPreBill(tableSale(), 2, QStringLiteral("12")));
    EXPECT_FALSE(failed.success);
    // The message is matched up to the colon because the port after it changes from run to run.
    EXPECT_TRUE(failed.errorMessage.value_or(QString()).startsWith(QStringLiteral("Impossible de joindre l'imprimante réseau 127.0.0.1:")));
}

TEST(PreBill, VariantsOfTheHeaderTotalsAndEnd)
{
    SaleOrder noVat = tableSale();
    noVat.totalVat = 0;
    noVat.totalHt = 90;
    noVat.items[0].product.vatRate = 0;
    ReceiptSettings settings = shopSettings();
    settings.printTaxBreakdown = false;
    // This local hides the helper function of the same name, which is why the last check spells
    // out HardwareTest::bytes.
    QByteArray bytes = preBill(noVat, settings);
    // The ESC right after the label belongs to the next column, so this match proves that no "
    // TTC" follows when the sale has no VAT.
    EXPECT_TRUE(bytes.contains("\x1C.TOTAL A PAYER\x1B"));
    EXPECT_FALSE(bytes.contains("Sous-total HT"));
    // VAT is shown whatever the receipt's VAT setting says.
    EXPECT_TRUE(preBill(tableSale(), settings).contains("TVA (10%)"));

    settings.printItemPrice = false;
    settings.effectiveReceiptFooter = QStringLiteral("Garantie SAV 30 jours");
    settings.autoCut = false;
    // With a name in Arabic script the header is expected to fall back to a fixed Latin name, and
    // no raster image (GS v 0) is sent in its place.
    settings.companyName = QStringLiteral("مقهى الأطلس");
    SaleOrder takeaway = tableSale();
    takeaway.orderType = QStringLiteral("takeaway");
    takeaway.guestCount = 3;
    takeaway.waiterName = QStringLiteral("Karim");
    // No guests, a blank table and no floor: the guest count then comes from the sale (3), the
    // service line replaces the table, and the waiter's name wins over the cashier's.
    bytes = preBill(takeaway, settings, 0, QStringLiteral("  "), std::nullopt);
    EXPECT_TRUE(bytes.contains("\x1C.KAVRI POS\n"));
    EXPECT_FALSE(bytes.contains("\x1Dv0"));
    EXPECT_TRUE(bytes.contains("\x1C.Service: \xC0 Emporter\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Couverts: 3\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Serveur: Karim\n"));
    EXPECT_TRUE(bytes.contains("\x1C.90.00 DH\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Merci pour votre visite !\n"));
    // The literal is split because d is a hex digit: written in one piece, \x1Bd would be read as
    // a single escape. Without the automatic cut the stream ends on a three-line feed.
    EXPECT_TRUE(bytes.endsWith("\x1B" "d\x03"));
    EXPECT_FALSE(bytes.contains("\x1DV0"));

    // With zero guests in both the argument and the sale, the guest line is dropped instead of
    // printing 0.
    takeaway.guestCount = 0;
    settings.effectiveReceiptFooter = QStringLiteral("شكرا");
    bytes = preBill(takeaway, settings, 0, QString(), std::nullopt);
    EXPECT_FALSE(bytes.contains("Couverts"));
    EXPECT_FALSE(bytes.contains("Merci"));
    // The one-line feed that precedes the footer must not be left standing directly against the
    // closing feed.
    EXPECT_FALSE(bytes.contains(HardwareTest::bytes({0x0A, 0x1B, 'd', 1, 0x1B, 'd', 3})));
}
