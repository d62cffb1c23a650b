/*
 * Checks the delivery slip by searching its raw printer bytes for texts the driver must see and
 * for others that must be absent. The tests start from one fully paid sale, change the fields
 * under study and mostly build the slip through a shared helper with fixed shop settings. One test
 * goes through the printing service instead and compares what a loopback printer received with
 * directly built bytes.
 */
#include <gtest/gtest.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

using namespace HardwareTest;

namespace {

CartItem line(qint64 id, const QString& label, double price, double quantity)
{
    Product product;
    product.id = id;
    product.label = label;
    product.priceTtc = price;
    CartItem::Init init;
    init.customUnitPriceTtc = price;
    return CartItem(product, quantity, init);
}

// A cash delivery of 100.00, paid in full. The article is entered as two identical lines, which
// the slip must merge into one "2x" row. Driver, phone, address, source and fee stay unset for
// tests to add.
SaleOrder deliverySale()
{
    SaleOrder sale;
    sale.id = QStringLiteral("sale-uuid");
    sale.localRef = QStringLiteral("TK-2024-00077");
    sale.createdAt = QDateTime(QDate(2024, 6, 1), QTime(20, 15));
    sale.customerName = QStringLiteral("Yasmine");
    sale.items = {line(1, QStringLiteral("Pizza Reine"), 50, 1), line(1, QStringLiteral("Pizza Reine"), 50, 1)};
    sale.totalTtc = 100;
    sale.paymentMethod = PaymentMethodType::cash;
    sale.amountPaid = 100;
    sale.orderType = QStringLiteral("delivery");
    return sale;
}

QByteArray slip(const SaleOrder& sale, PaperSizeWidth width = PaperSizeWidth::mm80)
{
    ReceiptSettings settings;
    settings.companyName = QStringLiteral("Pizzeria Atlas");
    settings.companyPhone = QStringLiteral("0522000000");
    return PrinterService::buildDeliverySlipBytes(sale, settings, width);
}

} // namespace

TEST(DeliverySlip, PaidOrderSaysNothingToCollect)
{
    const QByteArray bytes = slip(deliverySale());
    EXPECT_TRUE(bytes.startsWith(HardwareTest::bytes({0x1B, '@'})));
    // FS and a dot precede each run of text, so a match fixes where the text begins, and a final
    // newline fixes where it ends. The payment literal is cut in two because C and E are hex
    // digits and would be read into the escape.
    for (const char* expected : {"\x1C.Pizzeria Atlas\n", "\x1C.Tel Magasin: 0522000000\n", "\x1C.BON DE LIVRAISON / LIVREUR\n",
                                 "\x1C.Commande : #TK-2024-00077\n", "\x1C.Date     : 01/06/2024 20:15\n", "\x1C.Source   : Direct\n",
                                 "\x1C.Client   : Yasmine\n", "\x1C.ARTICLES (2) :\n", "\x1C.2x", "\x1C.100.00 DH\n",
                                 "\x1C.DEJA PAYE (ESP\xC8" "CES)\n", "\x1C.NE RIEN ENCAISSER\n",
                                 "\x1C.Signature Client : ........................\n"})
        EXPECT_TRUE(bytes.contains(expected)) << expected;
    EXPECT_TRUE(bytes.contains("\x1C" "." + QByteArray(48, '=') + "\n"));
    // Unset details lose their whole row. The search is case-sensitive and includes the padding,
    // so the LIVREUR title and the "Tel Magasin" row don't match.
    EXPECT_FALSE(bytes.contains("Livreur"));
    EXPECT_FALSE(bytes.contains("Tel      :"));
    EXPECT_FALSE(bytes.contains("Adresse"));
    EXPECT_FALSE(bytes.contains("Frais livraison"));
    EXPECT_TRUE(bytes.endsWith(HardwareTest::bytes({0x1D, 'V', 48})));
}

TEST(DeliverySlip, AmountToCollect)
{
    struct Case {
        PaymentMethodType method;
        double paid;
        double credit;
        const char* expected;
    };
    // The total stays 100. A credit sale with nothing paid owes 100.00, without the credit being
    // added on top; 30 paid leaves 70.00; 99.996 leaves 0.004, less than a centime, which counts
    // as settled.
    const Case cases[] = {{PaymentMethodType::credit, 0, 100, "MONTANT DU : 100.00 DH"},
                          {PaymentMethodType::cash, 30, 0, "MONTANT DU : 70.00 DH"},
                          {PaymentMethodType::cash, 99.996, 0, "NE RIEN ENCAISSER"}};
    for (const Case& c : cases) {
        SaleOrder sale = deliverySale();
        sale.paymentMethod = c.method;
        sale.amountPaid = c.paid;
        sale.creditAmount = c.credit;
        const QByteArray bytes = slip(sale);
        EXPECT_TRUE(bytes.contains(c.expected)) << c.expected;
        EXPECT_EQ(bytes.contains("A ENCAISSER A LA LIVRAISON"), QByteArray(c.expected).startsWith("MONTANT"));
    }
}

TEST(DeliverySlip, DeliveryDetailsAndNarrowPaper)
{
    SaleOrder sale = deliverySale();
    // A reference made of blanks counts as missing, so the order row falls back to the sale's id.
    sale.localRef = QStringLiteral("  ");
    sale.deliveryDriver = QStringLiteral(" Karim ");
    sale.deliveryPhone = QStringLiteral("0661000000");
    // The newline becomes a space and the ESC byte is dropped, leaving its "p" as plain text at
    // the end of the address. Sent intact, ESC p would be the drawer command.
    sale.deliveryAddress = QStringLiteral("5 Bd Zerktouni\n2e étage\x1Bp");
    sale.deliverySource = QStringLiteral("Glovo");
    sale.deliveryFee = 15;
    // The note makes the two pizzas differ, so they are not merged and print as "1x".
    sale.items[1].note = QStringLiteral("Bien cuite");
    const QByteArray bytes = slip(sale, PaperSizeWidth::mm58);
    for (const char* expected : {"\x1C.Commande : #sale-uuid\n", "\x1C.Livreur  : Karim\n", "\x1C.Source   : Glovo\n",
                                 "\x1C.Tel      : 0661000000\n", "\x1C.Adresse  : 5 Bd Zerktouni 2e \xE9tagep\n",
                                 "\x1C.1x Pizza Reine\n", "\x1C.   Note: Bien cuite\n", "Frais livraison"})
        EXPECT_TRUE(bytes.contains(expected)) << expected;
    EXPECT_TRUE(bytes.contains("\x1C" "." + QByteArray(32, '=') + "\n"));
}

TEST(DeliverySlip, PrintedOnTheMainPrinter)
{
    FakeTcpPeer printer;
    PrinterSettings settings;
    settings.printerType = QStringLiteral("network");
    settings.printerIp = QStringLiteral("127.0.0.1");
    settings.printerPort = printer.port();
    PrinterService service;
    service.setSettingsReader([&] { return settings; });
    const PrinterResult result = waitFor(service.printDeliverySlip(deliverySale(), PaperSizeWidth::mm80));
    EXPECT_TRUE(result.success);
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    // No receipt settings reader was set, so the service's slip must equal one built from default
    // settings.
    EXPECT_EQ(printer.connections[0], PrinterService::buildDeliverySlipBytes(deliverySale(), ReceiptSettings{}, PaperSizeWidth::mm80));
    EXPECT_EQ(waitFor(service.generateDeliverySlipBytes(deliverySale(), PaperSizeWidth::mm80)), printer.connections[0]);
}

// The checkout puts the fee on the ticket as a line of its own and on the sale as its fee: the
// slip shows it once, in its own row, and counts only the articles in the bag.
TEST(DeliverySlip, FeeIsPrintedOnce)
{
    SaleOrder sale = deliverySale();
    // This label has a "de" that the slip's own fee row lacks, which lets the checks tell the two
    // apart.
    CartItem fee = line(-9850, QStringLiteral("Frais de livraison"), 15, 1);
    fee.product.ref = QStringLiteral("FRAIS-LIVRAISON");
    sale.items.append(fee);
    sale.deliveryFee = 15;
    sale.totalTtc = 115;
    sale.amountPaid = 115;
    for (const PaperSizeWidth width : {PaperSizeWidth::mm80, PaperSizeWidth::mm58}) {
        const QByteArray bytes = slip(sale, width);
        // "115.00 DH" also contains "15.00 DH", so totals are subtracted: one fee and one total
        // give 2 - 1 = 1.
        EXPECT_EQ(bytes.count("15.00 DH") - bytes.count("115.00 DH"), 1) << int(width);
        EXPECT_FALSE(bytes.contains("Frais de livraison")) << int(width);
        EXPECT_TRUE(bytes.contains("Frais livraison")) << int(width);
        EXPECT_TRUE(bytes.contains("\x1C.ARTICLES (2) :\n")) << int(width);
        EXPECT_TRUE(bytes.contains("115.00 DH")) << int(width);
    }
}

// Typed on an Arabic keyboard layout: the driver still gets the number to call and the street.
TEST(DeliverySlip, ArabicPhoneAndAddressReachTheDriver)
{
    SaleOrder sale = deliverySale();
    sale.deliveryPhone = QStringLiteral("٠٦٦١٢٣٤٥٦٧");
    sale.deliveryAddress = QStringLiteral("حي السلام زنقة ۵ رقم ١٢");
    sale.customerName = QStringLiteral("يوسف");
    const QByteArray bytes = slip(sale);
    EXPECT_TRUE(bytes.contains("\x1C.Tel      : 0661234567\n"));
    // Drawn, not reduced to its digits nor to nothing.
    EXPECT_FALSE(bytes.contains("Adresse  : 5 12"));
    EXPECT_FALSE(bytes.contains("Client   : Client"));
    // GS v 0 starts a raster image. The address and the customer name account for the two, and the
    // Latin slip below must have none.
    EXPECT_GE(bytes.count(HardwareTest::bytes({0x1D, 'v', '0'})), 2);
    const QByteArray latin = slip(deliverySale());
    EXPECT_EQ(latin.count(HardwareTest::bytes({0x1D, 'v', '0'})), 0);
}
