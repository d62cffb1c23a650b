/*
 * Pins the kiosk ticket and the refund receipt byte for byte, then checks their variants by
 * searching for fragments. Expected output is assembled from small helpers that mirror the
 * builder's framing: position, style commands, FS and a dot, text. The builder sends a style only
 * when it changes, so each expected piece depends on the ones before it, and adding or moving a
 * line can alter the style bytes of the next. The printing service is also run, against a loopback
 * printer, a closed port and a malformed article.
 */
#include <gtest/gtest.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

using HardwareTest::bytes;

namespace {

// Pass just the styles that differ from the preceding line, in the order alignment, bold, size. An
// empty value means that the previous style carries on.
QByteArray line(const QByteArray& styleCommands, const QByteArray& text)
{
    return bytes({0x1B, '$', 0, 0}) + styleCommands + bytes({0x1C, '.'}) + text + "\n";
}

// One cell of a row, without the newline, which the caller adds after the last cell. The position
// in dots is sent low byte first: 438 becomes 0xB6, 0x01.
QByteArray column(int position, const QByteArray& styleCommands, const QByteArray& text)
{
    return bytes({0x1B, '$', position & 0xFF, position >> 8}) + styleCommands + bytes({0x1C, '.'}) + text;
}

const QByteArray kDashes(48, '-');
const QByteArray kCenter = bytes({0x1B, 'a', '1'});
const QByteArray kLeft = bytes({0x1B, 'a', '0'});
const QByteArray kRight = bytes({0x1B, 'a', '2'});
const QByteArray kBold = bytes({0x1B, 'E', 1});
const QByteArray kNotBold = bytes({0x1B, 'E', 0});
const QByteArray kCut = bytes({0x1B, 'd', 2}) + QByteArray(5, '\n') + bytes({0x1D, 'V', 48});
const QDateTime kNow(QDate(2026, 1, 5), QTime(20, 30));

// The id is the label's length, enough to give the articles of these tests different ids. The
// price of 10 has no bearing on the printed total, which the caller supplies.
CartItem cartLine(const QString& label, double quantity, const QStringList& options = {})
{
    Product product;
    product.id = label.size();
    product.label = label;
    product.priceTtc = 10;
    CartItem::Init init;
    for (const QString& name : options) {
        ProductModifier modifier;
        modifier.name = name;
        init.selectedModifiers.push_back(modifier);
    }
    return CartItem(product, quantity, init);
}

ReceiptSettings shop(const QString& name)
{
    ReceiptSettings settings;
    settings.companyName = name;
    return settings;
}

// The total of 95.00 is handed over, not summed from the lines, and the fixed clock makes the date
// predictable.
QByteArray kiosk(const QString& code, const std::vector<CartItem>& lines, const QString& payment,
                 const ReceiptSettings& settings, const std::optional<QString>& tent = std::nullopt,
                 const QString& service = QStringLiteral("Sur Place"))
{
    return PrinterService::buildKioskTicketBytes(code, lines, QStringLiteral("07"), service, payment, 95.0, tent, settings,
                                                 PaperSizeWidth::mm80, kNow);
}

SaleOrder refunded()
{
    SaleOrder sale;
    sale.localRef = QStringLiteral("TK-2026-00042");
    sale.customerName = QStringLiteral("Client Passager");
    return sale;
}

// The first entry is complete: 2 x 12.5 = 25.00. The second has a price alone, so its label falls
// back to "Article" and its quantity to 1. Together they make the 31.00 that refund() passes as
// the total.
QVariantList returnedArticles()
{
    return {QVariantMap{{QStringLiteral("label"), QStringLiteral("Café crème")}, {QStringLiteral("quantity"), 2.0},
                        {QStringLiteral("price"), 12.5}},
            QVariantMap{{QStringLiteral("price"), 6}}};
}

QByteArray refund(const SaleOrder& sale, const ReceiptSettings& settings, const QVariantList& articles = returnedArticles())
{
    return PrinterService::buildRefundReceiptBytes(QStringLiteral("Amina"), sale, QStringLiteral("Produit défectueux"),
                                                   articles, 31.0, settings, PaperSizeWidth::mm80,
                                                   QDateTime(QDate(2026, 1, 6), QTime(10, 15)));
}

} // namespace

TEST(KioskTicket, FixedCounterTicket)
{
    QByteArray expected;
    expected += line(kCenter + kBold + bytes({0x1D, '!', 0x11}), "Le Riad");
    expected += line(kNotBold + bytes({0x1D, '!', 0x00}), "BORNE LIBRE-SERVICE");
    expected += bytes({0x1B, 'd', 1});
    expected += line(kBold, "COMMANDE N\xB0");
    // The high half of the size byte is the width minus one and the low half the height minus one:
    // 0x22 is triple both ways, and 0x01 below is double height alone.
    expected += line(bytes({0x1D, '!', 0x22}), "#07");
    expected += bytes({0x1B, 'd', 1});
    expected += line(bytes({0x1D, '!', 0x01}), "SUR PLACE");
    // The table number is given as " 5 " and printed trimmed. Bold is still on from the order
    // heading, so just the size is sent.
    expected += line(bytes({0x1D, '!', 0x11}), "CHEVALET: 5");
    expected += line(kLeft + kNotBold + bytes({0x1D, '!', 0x00}), kDashes);
    // 8/4 row: the payment label ends 5 dots before the last dot (575).
    expected += column(0, {}, "Date: 05/01/2026 20:30") + column(570 - 11 * 12, kBold, "Au Comptoir") + "\n";
    expected += line(kNotBold, kDashes);
    expected += line(kBold, "2x Tajine");
    expected += line(kNotBold, "   + Sans oignon");
    expected += line(kBold, "1.50x Jus d'orange");
    expected += line(kNotBold, kDashes);
    // Both cells share bold and double height, so the amount needs no style commands. Its 8
    // characters of 12 dots start at 570 - 96 = 474.
    expected += column(0, kBold + bytes({0x1D, '!', 0x01}), "TOTAL") + column(570 - 8 * 12, {}, "95.00 DH") + "\n";
    expected += line(kNotBold + bytes({0x1D, '!', 0x00}), kDashes);
    expected += line(kCenter + kBold, "-> Presentez ce ticket a la caisse");
    expected += line(kNotBold, "pour regler et valider votre commande");
    expected += bytes({0x1B, 'd', 1});
    // The bars leave out the hyphen of K-07A, while the text below keeps it. The length 6 counts
    // the "{B" prefix, which selects code set B, plus the four characters of K07A.
    expected += bytes({0x1D, 'w', 3, 0x1D, 'H', 2, 0x1D, 'k', 73, 6}) + "{BK07A";
    expected += line({}, "K-07A");
    expected += kCut;

    const std::vector<CartItem> lines = {cartLine(QStringLiteral("Tajine"), 2, {QStringLiteral("Sans oignon")}),
                                         cartLine(QStringLiteral("Jus d'orange"), 1.5)};
    // Hex text makes a mismatch readable, as most of these bytes are not printable.
    EXPECT_EQ(kiosk(QStringLiteral("K-07A"), lines, QStringLiteral("Au Comptoir"), shop(QStringLiteral("Le Riad")),
                    QStringLiteral(" 5 "))
                  .toHex(' ')
                  .toStdString(),
              expected.toHex(' ').toStdString());

    // The same bytes, but for the time of the ticket, reach the main printer.
    HardwareTest::FakeTcpPeer printer;
    PrinterSettings printerSettings;
    printerSettings.printerType = QStringLiteral("network");
    printerSettings.printerIp = QStringLiteral("127.0.0.1");
    printerSettings.printerPort = printer.port();
    PrinterService service;
    service.setSettingsReader([&] { return printerSettings; });
    service.setReceiptSettingsReader([] { return shop(QStringLiteral("Le Riad")); });
    const PrinterResult result = HardwareTest::waitFor(service.printKioskTicket(
        QStringLiteral("K-07A"), lines, QStringLiteral("07"), QStringLiteral("Sur Place"), QStringLiteral("Au Comptoir"), 95.0,
        QStringLiteral("5")));
    EXPECT_TRUE(result.success);
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    // The service stamps its own time, so the 16 characters of the date are skipped and the bytes
    // on either side compared.
    const qsizetype date = expected.indexOf("05/01/2026 20:30");
    EXPECT_EQ(printer.connections[0].left(date), expected.left(date));
    EXPECT_EQ(printer.connections[0].mid(date + 16), expected.mid(date + 16));

    // The settings reader captures this variable by reference, so the same service sees the new
    // port on its next print. A refused connection comes back as an unsuccessful result with a
    // message, not as an exception.
    printerSettings.printerPort = HardwareTest::closedPort();
    const PrinterResult refused = HardwareTest::waitFor(service.printKioskTicket(
        QStringLiteral("K1"), lines, QStringLiteral("1"), QStringLiteral("Sur Place"), QStringLiteral("Carte Bancaire"), 1, {}));
    EXPECT_FALSE(refused.success);
    EXPECT_TRUE(refused.errorMessage.value_or(QString()).startsWith(QStringLiteral("Impossible de joindre l'imprimante réseau 127.0.0.1:")));
}

TEST(KioskTicket, PaidTicketNamesSymbolAndFolding)
{
    ReceiptSettings settings = shop(QStringLiteral("مطعم"));
    settings.autoCut = false;
    const std::vector<CartItem> lines = {cartLine(QStringLiteral("طاجين"), 1, {QStringLiteral("بدون بصل")})};
    // The local name hides the bytes() helper for the rest of this test, hence the literals below.
    // The code has no letter or digit to put in bars, and the tent number is blank.
    const QByteArray bytes = kiosk(QStringLiteral("--/--"), lines, QStringLiteral("Carte Bancaire"), settings, QStringLiteral(" "),
                                   QStringLiteral("À Emporter"));
    EXPECT_FALSE(bytes.startsWith("\x1B@"));
    EXPECT_TRUE(bytes.contains("\x1C.RESTAURANT\n"));
    EXPECT_TRUE(bytes.contains("\x1C.\xC0 EMPORTER\n"));
    EXPECT_FALSE(bytes.contains("CHEVALET"));
    // Arabic names leave just the quantity and the option prefix on this ticket, and no raster
    // image is sent for them.
    EXPECT_TRUE(bytes.contains("\x1C.1x \n"));
    EXPECT_TRUE(bytes.contains("\x1C.   + \n"));
    EXPECT_FALSE(bytes.contains("\x1Dv0"));
    EXPECT_TRUE(bytes.contains("\x1C.Commande payee - Gardez ce ticket\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Surveillez les ecrans d appel\n"));
    // The length is explicit because the data holds a zero byte, where a plain literal would end.
    // The symbol's own count is 8: three command bytes plus the five characters of the code.
    EXPECT_TRUE(bytes.contains(QByteArray("\x1D(k\x08\x00\x31\x50\x30--/--", 13)));
    EXPECT_FALSE(bytes.contains("\x1Dk"));
    // With automatic cutting off, the ticket stops after the two-line feed.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1C.--/--\n\x1B" "d\x02")));
}

TEST(RefundReceipt, FixedRefundReceipt)
{
    QByteArray expected = bytes({0x1B, '@'});
    expected += line(kCenter + kBold + bytes({0x1D, '!', 0x01}), "TICKET D'AVOIR / RETOUR");
    expected += line(kNotBold + bytes({0x1D, '!', 0x00}), "Caf\xE9 Atlas");
    expected += line(kLeft, kDashes);
    expected += line({}, "Ticket Origine : TK-2026-00042");
    expected += line({}, "Date Retour    : 06/01/2026 10:15");
    // The shop helper sets no station name, so this is the default one.
    expected += line({}, "Poste          : POS 1 - Comptoir");
    expected += line({}, "Client         : Client Passager");
    expected += line({}, "Caissier       : Amina");
    expected += line({}, "Motif          : Produit d\xE9" "fectueux");
    expected += line({}, kDashes);
    expected += line(kBold, "ARTICLES RETOURN\xC9S :");
    expected += line(kNotBold, "2.0 x Caf\xE9 cr\xE8me");
    expected += line(kRight, "-25.00 DH");
    expected += line(kLeft, "1 x Article");
    expected += line(kRight, "-6.00 DH");
    expected += line(kLeft, kDashes);
    expected += line(kRight + kBold + bytes({0x1D, '!', 0x01}), "TOTAL REMBOURS\xC9 : -31.00 DH");
    expected += line(kLeft + kNotBold + bytes({0x1D, '!', 0x00}), kDashes);
    expected += line(kCenter, "Articles r\xE9int\xE9gr\xE9s en stock.");
    expected += line({}, "Conservez ce justificatif d'avoir.");
    expected += bytes({0x1B, 'd', 1});
    // The reference loses its hyphens in the bars: 11 characters plus "{B" make 13.
    expected += bytes({0x1D, 'w', 3, 0x1D, 'H', 2, 0x1D, 'k', 73, 13}) + "{BTK202600042";
    expected += line({}, "TK-2026-00042");
    expected += kCut;
    EXPECT_EQ(refund(refunded(), shop(QStringLiteral("Café Atlas"))).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(RefundReceipt, OptionalLinesSymbolsAndBadEntries)
{
    ReceiptSettings settings = shop(QString());
    settings.stationName = QStringLiteral("  ");
    SaleOrder sale = refunded();
    sale.customerName.clear();
    QByteArray bytes = refund(sale, settings);
    EXPECT_TRUE(bytes.contains("\x1C.KAVRI POS\n"));
    EXPECT_FALSE(bytes.contains("Poste"));
    // An empty customer keeps its row with nothing after the colon, whereas a blank station
    // removes its row.
    EXPECT_TRUE(bytes.contains("\x1C.Client         : \n"));

    settings.printBarcode = false;
    // Without a symbol, the blank line before it and the reference below it go too, so the cut
    // follows the closing sentence directly. A blank reference has the same effect.
    EXPECT_TRUE(refund(sale, settings).endsWith(QByteArray("\x1C.Conservez ce justificatif d'avoir.\n") + kCut));
    settings.printBarcode = true;
    sale.localRef = QStringLiteral("  ");
    EXPECT_TRUE(refund(sale, settings).endsWith(QByteArray("\x1C.Conservez ce justificatif d'avoir.\n") + kCut));
    sale.localRef = QStringLiteral("--/--");
    bytes = refund(sale, settings);
    // A reference without letters or digits gives no bars, and here no QR code replaces them as on
    // the kiosk ticket; the text still prints. The QR code appears once the settings ask for it,
    // even with blanks around "qr".
    EXPECT_FALSE(bytes.contains("\x1Dk"));
    EXPECT_FALSE(bytes.contains("\x1D(k"));
    EXPECT_TRUE(bytes.contains("\x1C.--/--\n"));
    settings.barcodeType = QStringLiteral(" qr ");
    EXPECT_TRUE(refund(sale, settings).contains(QByteArray("\x1D(k\x08\x00\x31\x50\x30--/--", 13)));

    // A missing quantity counts as 1, but one that is not a number is refused, so no receipt is
    // built with a guessed amount.
    const QVariantList bad = {QVariantMap{{QStringLiteral("label"), QStringLiteral("Jus")}, {QStringLiteral("quantity"), QStringLiteral("deux")}}};
    EXPECT_THROW(refund(sale, settings, bad), std::invalid_argument);
    PrinterService service;
    service.setReceiptSettingsReader([&] { return settings; });
    // The future fails: the refund dialog shows its own message.
    EXPECT_ANY_THROW(HardwareTest::waitFor(service.printRefundReceipt(QStringLiteral("Amina"), sale, QString(), bad, 1)));
}
