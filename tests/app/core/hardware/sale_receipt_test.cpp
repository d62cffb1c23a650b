/*
 * Checks the bytes built for a customer's sale receipt, mostly by calling the static builder and
 * searching its output for printer sequences in Latin-1 text. One test writes a whole ticket out
 * by hand and compares every byte; the others change one aspect of the same sample sale and
 * settings and look for what that changes. A few tests also send the ticket through a
 * PrinterService to a loopback peer, to show that printing delivers what the builder returns and
 * how copies are spread over connections.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/receipt_items.h"
#include "core/services/receipt_line_helpers.h"
#include "hardware_test_helpers.h"

using HardwareTest::bytes;

namespace {
// Without a size the text ends at its first NUL. Sequences that contain zero bytes need the size,
// counted by hand, or the search would cover only their beginning.
inline QByteArray bytes_literal(const char* text, int size = -1)
{
    return size < 0 ? QByteArray(text) : QByteArray(text, size);
}
} // namespace

namespace {

// The receipt's bytes written out by hand from the command table, independent of the builder.
QByteArray line(const QByteArray& styleCommands, const QByteArray& text)
{
    // The order is part of what is compared: position, style changes, the 0x1C '.' pair, text,
    // newline. A style sent before the position would print the same and still fail.
    return bytes({0x1B, '$', 0, 0}) + styleCommands + bytes({0x1C, '.'}) + text + "\n";
}

// Gives one cell without a newline, so that several can share a line and the caller ends it. The
// position goes low byte first: 474 is sent as 0xDA, 0x01, since 1 * 256 + 218 = 474.
QByteArray column(int position, const QByteArray& styleCommands, const QByteArray& text)
{
    return bytes({0x1B, '$', position & 0xFF, position >> 8}) + styleCommands + bytes({0x1C, '.'}) + text;
}

// Alignment takes the digit characters '1' and '0' (0x31 and 0x30), while bold below takes the
// plain values 1 and 0. The two forms are not interchangeable in a byte comparison.
const QByteArray kCenter = bytes({0x1B, 'a', '1'});
const QByteArray kLeft = bytes({0x1B, 'a', '0'});
const QByteArray kBold = bytes({0x1B, 'E', 1});
const QByteArray kNotBold = bytes({0x1B, 'E', 0});

// The price includes VAT. The price before VAT keeps its default, so a test that depends on it has
// to set priceHt itself.
Product product(qint64 id, const QString& ref, const QString& label, double price, double vat = 20)
{
    Product p;
    p.id = id;
    p.ref = ref;
    p.label = label;
    p.priceTtc = price;
    p.vatRate = vat;
    return p;
}

// Overwrites customUnitPriceTtc in the given init with the product's price; the other init fields
// go through as the caller set them.
CartItem item(const Product& p, double quantity, CartItem::Init init = {})
{
    init.customUnitPriceTtc = p.priceTtc;
    return CartItem(p, quantity, init);
}

// The totals are written by hand and agree with the lines: 2 * 12 + 6 = 30 with VAT, 25 + 5 = 30,
// and 50 paid leaves 20 of change. Nothing recomputes them, so a test that changes the items must
// also change the totals it relies on.
SaleOrder cafeSale()
{
    SaleOrder sale;
    sale.id = QStringLiteral("3f1c2b9a-0000-4000-8000-00000000abcd");
    sale.localRef = QStringLiteral("TK-2024-00012");
    sale.createdAt = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30));
    sale.customerName = QStringLiteral("Client Passager");
    sale.cashierName = QStringLiteral("Amina");
    // This note is absent from the byte-for-byte ticket below, because cafeSettings leaves the
    // printing of kitchen notes at its default.
    CartItem::Init croissant;
    croissant.note = QStringLiteral("sans sucre");
    sale.items = {item(product(1, QStringLiteral("CAF"), QStringLiteral("Café crème"), 12.0), 2),
                  item(product(2, QStringLiteral("CRO"), QStringLiteral("Croissant"), 6.0), 1, croissant)};
    sale.totalTtc = 30.0;
    sale.totalHt = 25.0;
    sale.totalVat = 5.0;
    sale.paymentMethod = PaymentMethodType::cash;
    sale.amountPaid = 50.0;
    sale.changeGiven = 20.0;
    sale.cashAmount = 30.0;
    return sale;
}

// Sets only the company's details. What else shows on the expected ticket, such as the station
// line and the closing thanks, comes from defaults, so changing a default changes that ticket. The
// blanks around the address check that it is trimmed.
ReceiptSettings cafeSettings()
{
    ReceiptSettings settings;
    settings.companyName = QStringLiteral("Café Atlas");
    settings.companyAddress = QStringLiteral(" 12 Rue Hassan II, Rabat ");
    settings.companyPhone = QStringLiteral("0537000000");
    settings.companyIce = QStringLiteral("001234567000089");
    settings.companyRc = QStringLiteral("RC123");
    return settings;
}

// Shortens the calls: 80 mm paper, no drawer pulse and no duplicate mark unless a test asks for
// them.
QByteArray receipt(const SaleOrder& sale, const ReceiptSettings& settings, PaperSizeWidth width = PaperSizeWidth::mm80,
                   bool kickDrawer = false, bool duplicate = false)
{
    return PrinterService::buildReceiptBytes(sale, settings, width, kickDrawer, duplicate);
}

} // namespace

TEST(SaleReceipt, FixedSaleGivesTheExpectedBytes)
{
    const QByteArray dash48(48, '-');
    QByteArray expected;
    // The drawer pulse comes before the initialisation, so a ticket without it begins directly
    // with 0x1B '@'.
    expected += bytes({0x1B, 'p', 48, 51, 48}) + bytes({0x1B, '@'});
    // Style commands are expected only where the style changes. Bold set here still holds for the
    // larger name on the next line, which therefore sends its size alone.
    expected += line(kCenter + kBold, "[ * Caf\xE9 Atlas * ]");
    expected += line(bytes({0x1D, '!', 0x11}), "Caf\xE9 Atlas");
    expected += line(kNotBold + bytes({0x1D, '!', 0x00}), "12 Rue Hassan II, Rabat");
    expected += line({}, "T\xE9l: 0537000000");
    expected += line(kBold, "ICE: 001234567000089");
    expected += line(kNotBold, "RC: RC123");
    expected += line(kLeft, dash48);
    expected += line(kBold, "Ref. Ticket: TK-2024-00012");
    expected += line(kNotBold, "Date   : 05/03/2024 14:07");
    // The station line is cleaned as a whole, so its label's double space closes up.
    expected += line({}, "Poste : C01 \xB7 POS 1 - Comptoir");
    expected += line({}, "Client : Client Passager");
    expected += line({}, "Caisse : Amina");
    expected += line({}, dash48);
    // Lines on the 2/7/3 grid: the amount ends 5 dots before the line's last dot (570).
    expected += column(0, {}, "2x") + column(95, {}, "Caf\xE9 cr\xE8me") + column(570 - 8 * 12, {}, "24.00 DH") + "\n";
    // At 12 dots a character, "6.00 DH" takes 84 dots and starts at 486, while "24.00 DH" above
    // takes 96 and starts at 474. Both end at 570, which lines the amounts up on the right.
    expected += column(0, {}, "1x") + column(95, {}, "Croissant") + column(570 - 7 * 12, {}, "6.00 DH") + "\n";
    expected += line({}, dash48);
    expected += column(0, {}, "Sous-total HT") + column(570 - 8 * 12, {}, "25.00 DH") + "\n";
    // Both lines of the sale carry 20%, so a single VAT line with its rate is enough and no table
    // by rate is printed.
    expected += column(0, {}, "TVA (20%)") + column(570 - 7 * 12, {}, "5.00 DH") + "\n";
    expected += line({}, dash48);
    // This size makes the characters taller, not wider, so the amount is still placed with 12 dots
    // a character.
    expected += column(0, kBold + bytes({0x1D, '!', 0x01}), "TOTAL TTC") + column(570 - 8 * 12, {}, "30.00 DH") + "\n";
    expected += line(kNotBold + bytes({0x1D, '!', 0x00}), dash48);
    // The literal is split because "ce" would be read as more hex digits after \xE8. The accent
    // here is real, while the line below is expected in plain letters.
    expected += line({}, "Mode: Esp\xE8" "ces");
    expected += line({}, "Especes recues: 50.00 DH");
    expected += line({}, "Monnaie rendue: 20.00 DH");
    expected += bytes({0x1B, 'd', 1});
    expected += line(kCenter + kBold, "Merci pour votre confiance !");
    expected += line(kNotBold, "Garantie SAV sur pr\xE9sentation de ce ticket.");
    expected += bytes({0x1B, 'd', 1});
    // CODE128 of the reference's letters and digits.
    expected += bytes({0x1D, 'w', 3, 0x1D, 'H', 2, 0x1D, 'k', 73, 13}) + "{BTK202400012";
    // The 13 in the symbol above counts "{B" and the 11 letters and digits left of the reference.
    // This readable line keeps the dashes.
    expected += line({}, "TK-2024-00012");
    expected += bytes({0x1B, 'd', 2}) + QByteArray(5, '\n') + bytes({0x1D, 'V', 48});

    const QByteArray actual = receipt(cafeSale(), cafeSettings(), PaperSizeWidth::mm80, true);
    // Compared as spaced hex text, so that a failure shows readable bytes, zero bytes included.
    EXPECT_EQ(actual.toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    // The same ticket as the network printer receives it from the print entry.
    HardwareTest::FakeTcpPeer printer;
    // Declared before the service because its reader captures this object by reference.
    PrinterSettings printerSettings;
    printerSettings.printerType = QStringLiteral("network");
    printerSettings.printerIp = QStringLiteral("127.0.0.1");
    printerSettings.printerPort = printer.port();
    PrinterService service;
    service.setSettingsReader([&] { return printerSettings; });
    service.setReceiptSettingsReader([] { return cafeSettings(); });
    // The last argument asks for the drawer and the one before it is the duplicate mark, the
    // reverse of their order in buildReceiptBytes. With the two swapped the ticket would be marked
    // as a duplicate.
    const PrinterResult result = HardwareTest::waitFor(service.printReceipt(cafeSale(), PaperSizeWidth::mm80, false, true));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.destination, QStringLiteral("Réseau (127.0.0.1:%1)").arg(printer.port()));
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0].toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(SaleReceipt, AsynchronousBuildReadsTheSettingsAndTheStoredWidth)
{
    PrinterService service;
    service.setReceiptSettingsReader([] { return cafeSettings(); });
    // No width is passed and no preference access is set, so the build falls back to 80 mm and
    // must equal the direct one.
    const QByteArray built = HardwareTest::waitFor(service.generateReceiptBytes(cafeSale(), std::nullopt, false));
    EXPECT_EQ(built, receipt(cafeSale(), cafeSettings()));
}

TEST(SaleReceipt, VatBlockAndTotalLabel)
{
    SaleOrder sale = cafeSale();
    // 0.004 shows as 0.00 at two decimals. It counts as no VAT: the subtotal disappears and the
    // total gets another label.
    sale.totalVat = 0.004;
    QByteArray bytes = receipt(sale, cafeSettings());
    EXPECT_TRUE(bytes.contains("TOTAL NET"));
    EXPECT_FALSE(bytes.contains("Sous-total HT"));

    sale = cafeSale();
    // A second rate brings up the table by rate. 24.00 at 20% is 20.00 + 4.00 and 6.00 at 10% is
    // 5.45 + 0.55, which gives the totals set below, 25.45 and 4.55.
    sale.items[1].vatRateOverride = 10.0;
    sale.totalHt = 25.45;
    sale.totalVat = 4.55;
    bytes = receipt(sale, cafeSettings());
    EXPECT_TRUE(bytes.contains("DETAIL TVA"));
    EXPECT_TRUE(bytes.contains("Base HT"));
    EXPECT_TRUE(bytes.contains("Total TVA"));
    // The rates are listed in rising order, although the 20% line comes first in the sale.
    EXPECT_TRUE(bytes.contains("10%") && bytes.indexOf("10%") < bytes.indexOf("20%"));
    EXPECT_TRUE(receipt(sale, cafeSettings(), PaperSizeWidth::mm58).contains("\x1C.HT"));
}

// A ticket paying out more for a returned deposit (no VAT) than its parts cost is a sale all
// the same: its parts' VAT prints as sold, not turned round as a credit note's lines are.
TEST(SaleReceipt, AReturnedDepositAboveThePartsLeavesTheirVatAsSold)
{
    SaleOrder sale = cafeSale();
    Product deposit = product(-9902, QStringLiteral("CONSIGNE-RETOUR"), QStringLiteral("RETOUR CONSIGNE : Batterie"), -300.0, 0);
    // With no VAT the price before tax equals the price paid. The parts, at 20%, give 250 / 1.2 =
    // 208.33 and 41.67 of VAT, so the base before tax is 208.33 - 300 = -91.67.
    deposit.priceHt = -300.0;
    sale.items = {item(product(1, QStringLiteral("PLQ"), QStringLiteral("Plaquettes"), 250.0), 1), item(deposit, 1)};
    sale.totalTtc = -50.0;
    sale.totalHt = -91.67;
    sale.totalVat = 41.67;
    sale.cashAmount = -50.0;
    sale.amountPaid = -50.0;
    sale.changeGiven = 0;
    const QByteArray bytes = receipt(sale, cafeSettings());
    // The ticket's total is negative, yet the parts' base must stay positive; the two checks for
    // absent negative amounts below guard the same rule.
    EXPECT_TRUE(bytes.contains("\x1C.208.33")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\x1C.250.00"));
    EXPECT_TRUE(bytes.contains("\x1C.-300.00"));
    EXPECT_FALSE(bytes.contains("-208.33"));
    EXPECT_FALSE(bytes.contains("-41.67"));

    // A credit note keeps its lines as they were sold under its negative totals.
    sale.localRef = QStringLiteral("AV-TK-2024-00012");
    // The line stays at +250.00 while the totals are negative. Here the VAT does follow the
    // total's sign and prints as -41.67.
    sale.items = {item(product(1, QStringLiteral("PLQ"), QStringLiteral("Plaquettes"), 250.0), 1)};
    sale.totalTtc = -250.0;
    sale.totalHt = -208.33;
    sale.totalVat = -41.67;
    EXPECT_TRUE(receipt(sale, cafeSettings()).contains("\x1C.-41.67 DH"));
}

TEST(SaleReceipt, ResolveVatLabel)
{
    SaleOrder sale = cafeSale();
    EXPECT_EQ(PrinterService::resolveVatLabel(sale), QStringLiteral("TVA (20%)"));
    // Rates of 20 and 5.5 on one ticket leave no single rate to name, so the general label is
    // used.
    sale.items[1].vatRateOverride = 5.5;
    EXPECT_EQ(PrinterService::resolveVatLabel(sale), QStringLiteral("Total TVA"));
    // No qualifying line: the ratio of VAT to the base decides.
    sale.items = {item(product(3, {}, QStringLiteral("Eau"), 10.0, 0), 1)};
    // 14.1 on a base of 100 is close enough to 14 to be named as that rate; 14.2 is too far off
    // and gives the general label.
    sale.totalHt = 100;
    sale.totalVat = 14.1;
    EXPECT_EQ(PrinterService::resolveVatLabel(sale), QStringLiteral("TVA (14%)"));
    sale.totalVat = 14.2;
    EXPECT_EQ(PrinterService::resolveVatLabel(sale), QStringLiteral("Total TVA"));
    // Once a line has a rate of its own it decides again, although the totals still give 14.2. The
    // half point is kept in the label.
    sale.items[0].product.vatRate = 5.5;
    EXPECT_EQ(PrinterService::resolveVatLabel(sale), QStringLiteral("TVA (5.5%)"));
}

TEST(SaleReceipt, LineLayouts)
{
    SaleOrder sale = cafeSale();
    CartItem::Init offered;
    offered.isComp = true;
    offered.discountPercent = 10;
    CartItem::Init discounted;
    discounted.discountPercent = 10;
    // Four layouts in one sale: a fractional quantity printed with two decimals (1.5 * 10.00 =
    // 15.00), an offered line, a discounted line whose name needs two rows, and a name with
    // nothing printable, for which the reference is printed.
    sale.items = {item(product(1, QStringLiteral("CAF"), QStringLiteral("Café"), 10.0), 1.5),
                  item(product(2, QStringLiteral("GAT"), QStringLiteral("Gâteau"), 20.0), 2, offered),
                  item(product(3, QStringLiteral("SAL"), QStringLiteral("Salade niçoise du chef aux anchois"), 30.0), 1, discounted),
                  item(product(4, QStringLiteral("REF-4"), QStringLiteral("🍵"), 5.0), 1)};
    QByteArray bytes = receipt(sale, cafeSettings());
    EXPECT_TRUE(bytes.contains("1.50x"));
    EXPECT_TRUE(bytes.contains("15.00 DH"));
    // The word takes the place of the amount, and the product name is marked as well.
    EXPECT_TRUE(bytes.contains("\x1C.OFFERT"));
    EXPECT_TRUE(bytes.contains("G\xE2teau [OFFERT]"));
    EXPECT_EQ(bytes.count("Remise -10%"), 1); // the offered line has none
    EXPECT_TRUE(bytes.contains("\x1C.Salade ni\xE7oise du chef aux \x1B$"));  // 27 characters, then the rest below
    EXPECT_TRUE(bytes.contains("\x1C.anchois\n"));
    EXPECT_TRUE(bytes.contains("\x1C.REF-4"));

    // 58 mm: the amount on its own right-aligned line.
    bytes = receipt(sale, cafeSettings(), PaperSizeWidth::mm58);
    EXPECT_TRUE(bytes.contains("\x1B\x61\x32\x1C.15.00 DH\n"));

    ReceiptSettings noPrices = cafeSettings();
    // 15.00 is the amount of the first line only and matches none of the totals, so its absence
    // shows that line prices are hidden.
    noPrices.printItemPrice = false;
    EXPECT_FALSE(receipt(sale, noPrices).contains("15.00 DH"));
}

TEST(SaleReceipt, SubLinesUnderALine)
{
    SaleOrder sale = cafeSale();
    CartItem::Init init;
    init.serialNumbers = {QStringLiteral(" 356938035643809 ")};
    init.note = QStringLiteral("Bien cuit\x1Bp");
    init.discountType = DiscountType::amount;
    // The amount is per unit: two burgers at 1.25 off print as a discount of 2.50. The modifiers'
    // price differences are printed for one unit and keep their sign.
    init.discountAmount = 1.25;
    ProductModifier cheese;
    cheese.id = QStringLiteral("m1");
    cheese.name = QStringLiteral("Fromage");
    cheese.price_delta = 3;
    ProductModifier noSauce;
    noSauce.id = QStringLiteral("m2");
    noSauce.name = QStringLiteral("Sans sauce");
    noSauce.price_delta = -0.5;
    init.selectedModifiers = {cheese, noSauce};
    sale.items = {item(product(1, QStringLiteral("BRG"), QStringLiteral("Burger"), 40.0), 2, init)};
    ReceiptSettings settings = cafeSettings();
    // References and kitchen notes are printed only on request, so this flag and the next are
    // needed for the Ref and Note rows expected below.
    settings.printItemCode = true;
    settings.printKitchenNotesOnCustomerReceipt = true;
    const QByteArray bytes = receipt(sale, settings);
    for (const char* expected : {"\x1C.   Ref: BRG\n", "\x1C.   + Fromage (+3.00 DH)\n", "\x1C.   + Sans sauce (-0.50 DH)\n",
                                 "\x1C.   IMEI/SN: 356938035643809\n", "\x1C.   Note: Bien cuitp\n", "\x1C.   (Remise -2.50 DH)\n"})
        EXPECT_TRUE(bytes.contains(expected)) << expected;
}

TEST(SaleReceipt, MergingFollowsTheLineIdentity)
{
    const Product cafe = product(1, QStringLiteral("CAF"), QStringLiteral("Café"), 10.0);
    CartItem::Init noted;
    noted.note = QStringLiteral("serré");
    CartItem::Init serial;
    serial.serialNumbers = {QStringLiteral("IMEI1")};
    // The two plain coffees merge into a quantity of 2. The one with a note stays apart, because
    // its text belongs to that cup alone.
    const QList<CartItem> merged = ReceiptLineHelpers::prepareReceiptItems({item(cafe, 1), item(cafe, 1), item(cafe, 1, noted)}, true);
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].quantity, 2);
    // Lines with serial numbers are never joined, even with equal numbers as here; the final
    // argument below turns merging off altogether.
    EXPECT_EQ(ReceiptLineHelpers::prepareReceiptItems({item(cafe, 1, serial), item(cafe, 1, serial)}, true).size(), 2);
    EXPECT_EQ(ReceiptLineHelpers::prepareReceiptItems({item(cafe, 1), item(cafe, 1)}, false).size(), 2);

    // Deposits and special orders share one placeholder article whatever they name: two of them
    // at one price keep their own names on the ticket.
    SaleOrder sale = cafeSale();
    sale.items = {item(product(-9902, QStringLiteral("CONSIGNE-RETOUR"), QStringLiteral("RETOUR CONSIGNE : Batterie 70Ah"), -150.0, 0), 1),
                  item(product(-9902, QStringLiteral("CONSIGNE-RETOUR"), QStringLiteral("RETOUR CONSIGNE : Alternateur"), -150.0, 0), 1),
                  item(product(-9903, QStringLiteral("CMD-F12"), QStringLiteral("Filtre F12"), 80.0), 1),
                  item(product(-9903, QStringLiteral("CMD-D40"), QStringLiteral("Disque D40"), 80.0), 1)};
    const QByteArray bytes = receipt(sale, cafeSettings(), PaperSizeWidth::mm58);
    for (const char* name : {"Batterie 70Ah", "Alternateur", "Filtre F12", "Disque D40"})
        EXPECT_TRUE(bytes.contains(name)) << name;
    // Two lines merged under a shared id and price would print a quantity of 2, so this guards the
    // same rule as the four names.
    EXPECT_FALSE(bytes.contains("2x"));
}

TEST(SaleReceipt, CallNumberBanners)
{
    SaleOrder sale = cafeSale();
    // The call number is padded to three digits, so 12 prints as #012.
    sale.dailyCallNumber = 12;
    sale.orderType = QStringLiteral("takeaway");
    ReceiptSettings fastFood = cafeSettings();
    fastFood.isHospitalityMode = true;
    fastFood.isFastFoodMode = true;
    QByteArray bytes = receipt(sale, fastFood);
    EXPECT_TRUE(bytes.contains(bytes_literal("\x1D!\x11\x1C.N\xB0 COMMANDE : #012\n")));
    EXPECT_TRUE(bytes.contains("\x1D\x42\x01\x1D!\x00\x1C.A EMPORTER\n"));
    // The narrow paper gets the same banner in a smaller size.
    EXPECT_TRUE(receipt(sale, fastFood, PaperSizeWidth::mm58).contains("\x1D!\x01\x1C.N\xB0 COMMANDE : #012"));

    // Hospitality without fast food prints the number as an ordinary line and adds the table, with
    // its floor in brackets.
    ReceiptSettings tableService = cafeSettings();
    tableService.isHospitalityMode = true;
    sale.tableId = QStringLiteral("T4");
    sale.tableName = QStringLiteral("Table 4");
    sale.floorName = QStringLiteral("Terrasse");
    bytes = receipt(sale, tableService);
    EXPECT_TRUE(bytes.contains("N\xB0 Appel #012"));
    EXPECT_TRUE(bytes.contains("Table : Table 4 (Terrasse)"));
    // A sale without a call number prints none, not a row of zeros.
    EXPECT_FALSE(receipt(cafeSale(), tableService).contains("#0"));
}

TEST(SaleReceipt, DuplicateDrawerHeaderAndDueDate)
{
    ReceiptSettings settings = cafeSettings();
    // Equals the company name once trimmed. Printing it as well would bring the count below to
    // three.
    settings.receiptHeader = QStringLiteral(" Café Atlas ");
    const QByteArray duplicate = receipt(cafeSale(), settings, PaperSizeWidth::mm80, true, true);
    EXPECT_EQ(duplicate.count("Caf\xE9 Atlas"), 2); // placeholder and name, the equal header is not repeated
    EXPECT_TRUE(duplicate.contains("\x1B\x45\x01\x1D\x42\x01\x1D!\x01\x1C.*** DUPLICATA ***\n"));
    EXPECT_LT(duplicate.indexOf("DUPLICATA"), duplicate.indexOf("Ref. Ticket"));

    // This setting overrules the drawer flag passed in: a cash sale then starts with the
    // initialisation and no pulse.
    settings.openDrawerOnCash = false;
    EXPECT_TRUE(receipt(cafeSale(), settings, PaperSizeWidth::mm80, true).startsWith(bytes({0x1B, '@'})));

    SaleOrder credit = cafeSale();
    credit.paymentMethod = PaymentMethodType::credit;
    credit.creditAmount = 30;
    // 30 days after 5 March 2024: 26 days lead to 31 March and the remaining 4 to 4 April.
    settings.defaultDueDateDays = 30;
    const QByteArray bytes = receipt(credit, settings);
    EXPECT_TRUE(bytes.contains("\x1B\x45\x01\x1C.Echeance: 04/04/2024 (30j)\n"));
    EXPECT_TRUE(bytes.contains("Credit Client: 30.00 DH"));
}

TEST(SaleReceipt, SymbolOfTheTicketReference)
{
    SaleOrder sale = cafeSale();
    // Has no letter or digit, so nothing of it is left for a CODE128. The QR code has no such
    // limit and holds the reference as written.
    sale.localRef = QStringLiteral("--/--");
    QByteArray bytes = receipt(sale, cafeSettings());
    // The sale's id instead, whose 32 letters and digits no paper holds as a CODE128: the QR code.
    EXPECT_FALSE(bytes.contains(bytes_literal("\x1Dk\x49")));
    EXPECT_TRUE(bytes.contains(bytes_literal("\x31\x50\x30--/--")));
    EXPECT_TRUE(bytes.contains("\x1C.--/--\n"));

    ReceiptSettings qr = cafeSettings();
    qr.barcodeType = QStringLiteral(" qr ");
    bytes = receipt(cafeSale(), qr);
    // The length 0x10 0x00, low byte first, is 16: the three bytes 31 50 30 and the 13 characters
    // of the reference. With the five bytes in front that makes the 21 given as size.
    EXPECT_TRUE(bytes.contains(bytes_literal("\x1D(k\x10\x00\x31\x50\x30TK-2024-00012", 21)));
    EXPECT_FALSE(bytes.contains("\x1Dk"));
}

TEST(SaleReceipt, OutsideTextCannotCarryPrinterCommands)
{
    SaleOrder sale = cafeSale();
    // The explicit length carries the text past its first NUL. The same value goes into the
    // customer, staff, table, note, label, header and footer fields, since each of them has to be
    // cleaned on its way to the ticket.
    const QString attack = QString::fromLatin1("Ali\x1Bp\x00\x19\xFA\x1DV0\x10\x14\x01\x00\x05\x07", 16);
    sale.customerName = attack;
    sale.cashierName = attack;
    sale.waiterName = attack + QStringLiteral("x");
    sale.vehicleNote = attack;
    sale.tableName = attack;
    sale.items[0].note = attack;
    sale.items[0].product.label = attack;
    ReceiptSettings settings = cafeSettings();
    settings.printKitchenNotesOnCustomerReceipt = true;
    settings.receiptHeader = attack;
    settings.effectiveReceiptFooter = attack;
    const QByteArray bytes = receipt(sale, settings);
    EXPECT_FALSE(bytes.contains(bytes_literal("\x1Bp\x00", 3)));
    // The ticket's own paper cut also reads \x1D V 0, so the test searches for that sequence
    // together with the byte that follows it in the text.
    EXPECT_FALSE(bytes.contains("\x1DV0\x10"));
    EXPECT_FALSE(bytes.contains("\x10\x14"));
    EXPECT_FALSE(bytes.contains('\x07'));
    // What can be printed stays, including the accented letter; only the control bytes are gone.
    EXPECT_TRUE(bytes.contains("Client : Alip\xFAV0"));
}

TEST(SaleReceipt, ArabicTextAndLogoBecomeRasterImages)
{
    QTemporaryDir folder;
    // 16 by 2 dots make two bytes for each row. The eight black dots give FF 00 for the first row;
    // the second must be 00 00, as its faint last dot would otherwise set the lowest bit and give
    // 01.
    QImage logo(16, 2, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    for (int x = 0; x < 8; ++x)
        logo.setPixel(x, 0, qRgb(0, 0, 0));
    logo.setPixel(15, 1, qRgba(0, 0, 0, 40)); // mostly transparent: white
    const QString path = folder.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(path));

    ReceiptSettings settings = cafeSettings();
    settings.companyLogoPath = path;
    settings.receiptHeader = QStringLiteral("مقهى الأطلس");
    QByteArray bytes = receipt(cafeSale(), settings);
    EXPECT_TRUE(bytes.contains(bytes_literal("\x1B\x61\x01\x1Dv0\x00\x02\x00\x02\x00\xFF\x00\x00\x00\x1B\x64\x01", 17)));
    // A logo takes the place of the bracketed company name, which comes back below when the image
    // file does not exist.
    EXPECT_FALSE(bytes.contains("[ * "));
    // The header is an image of the paper's width (576 dots = 72 bytes per row).
    EXPECT_TRUE(bytes.contains(bytes_literal("\x1Dv0\x00\x48\x00", 6)));
    const QByteArray header = ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(settings.receiptHeader, 576, false, true, true);
    // Eight bytes of command come before rows of 72 bytes, so more than 80 bytes means more than
    // one row of dots.
    ASSERT_GT(header.size(), 8 + 72);
    // A zero byte is eight white dots. Some but not all being zero shows that text was drawn,
    // without tying the test to the shapes of an installed font.
    EXPECT_GT(header.mid(8).count('\0'), 0);
    EXPECT_LT(header.mid(8).count('\0'), header.size() - 8); // some dots are black
    EXPECT_TRUE(bytes.contains(header));

    settings.companyLogoPath = folder.filePath(QStringLiteral("missing.png"));
    EXPECT_TRUE(receipt(cafeSale(), settings).contains("[ * Caf\xE9 Atlas * ]"));
}

TEST(SaleReceipt, PrintedWithItsCopiesAndTheDrawerOnTheFirst)
{
    HardwareTest::FakeTcpPeer printer;
    PrinterSettings printerSettings;
    printerSettings.printerType = QStringLiteral("network");
    printerSettings.printerIp = QStringLiteral("127.0.0.1");
    printerSettings.printerPort = printer.port();
    ReceiptSettings settings = cafeSettings();
    settings.receiptCopies = 9;
    PrinterService service;
    // Both readers capture by reference, so the changes made to the settings and the port further
    // down apply to the next print.
    service.setSettingsReader([&] { return printerSettings; });
    service.setReceiptSettingsReader([&] { return settings; });

    const QByteArray plain = receipt(cafeSale(), settings);
    const QByteArray kicked = receipt(cafeSale(), settings, PaperSizeWidth::mm80, true);
    EXPECT_TRUE(HardwareTest::waitFor(service.printReceipt(cafeSale(), std::nullopt, false, true)).success);
    // The count covers all connections so far, which is why it rises from 2 to 3 in the second
    // half. Waiting for the close also ensures that the last bytes are in.
    ASSERT_TRUE(printer.waitForClosed(2));
    ASSERT_EQ(printer.connections.size(), 2u);
    EXPECT_EQ(printer.connections[0], kicked);
    // The first copy differs from the others by its drawer pulse, so it travels alone; the
    // remaining four follow on a second connection, 1 + 4 = 5 although 9 were set.
    EXPECT_EQ(printer.connections[1], plain.repeated(4)); // five copies at most

    settings.receiptCopies = 2;
    // Without a pulse both copies are identical, so a single connection carries them together even
    // though the call asks for the drawer.
    settings.openDrawerOnCash = false;
    EXPECT_TRUE(HardwareTest::waitFor(service.printReceipt(cafeSale(), std::nullopt, false, true)).success);
    ASSERT_TRUE(printer.waitForClosed(3));
    ASSERT_EQ(printer.connections.size(), 3u);
    EXPECT_EQ(printer.connections[2], plain.repeated(2));

    // A printer that cannot be reached must come back as a failed result, not as a ticket counted
    // as printed.
    printerSettings.printerPort = HardwareTest::closedPort();
    EXPECT_FALSE(HardwareTest::waitFor(service.printReceipt(cafeSale())).success);
}
