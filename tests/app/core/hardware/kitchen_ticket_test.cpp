/*
 * Checks kitchen tickets at two levels: the exact ESC/POS bytes built for an order, and what
 * reaches a station's printer over TCP. Byte tests go through ticket(), which needs no printer.
 * Network tests give PrinterService a settings reader that points stations at a FakeTcpPeer,
 * print, wait for the connection to close, then read the bytes it received. Most orders start from
 * tableOrder() with the items replaced, so header expectations such as T5, Karim and 4 guests
 * trace back to that one fixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

using namespace HardwareTest;

namespace {

// The label doubles as the line id, so two lines with the same label in one order would share an
// id.
KitchenOrderItem item(const QString& label, double quantity, CourseType course, KitchenStation station = KitchenStation::hotKitchen,
                      const QStringList& modifiers = {}, const std::optional<QString>& note = std::nullopt)
{
    KitchenOrderItem line;
    line.id = label;
    line.productLabel = label;
    line.quantity = quantity;
    line.course = course;
    line.station = station;
    line.modifiers = modifiers;
    line.notes = note;
    return line;
}

// The fixture holds awkward input on purpose: a number with two hashes, items listed out of course
// order, a fractional quantity, and a modifier made of control characters alone. Tests that check
// exact lines depend on these values.
KitchenOrder tableOrder()
{
    KitchenOrder order;
    order.id = QStringLiteral("k1");
    order.orderNumber = QStringLiteral("##12");
    order.orderType = QStringLiteral("dineIn");
    order.tableId = QStringLiteral("T5");
    order.floorName = QStringLiteral("Salle");
    order.serverName = QStringLiteral("Karim");
    order.guestCount = 4;
    order.createdAt = QDateTime(QDate(2026, 3, 14), QTime(12, 5));
    order.items = {item(QStringLiteral("Tarte"), 1, CourseType::dessert), item(QStringLiteral("Frites"), 1, CourseType::side),
                   item(QStringLiteral("Tajine"), 2, CourseType::main, KitchenStation::hotKitchen,
                        {QStringLiteral("sans oignon"), QStringLiteral("Sauce samouraï"), QStringLiteral("Allergie arachide"),
                         QStringLiteral("Avec sans gluten"), QStringLiteral("\x1b\x07")},
                        QStringLiteral("Bien cuit")),
                   item(QStringLiteral("Jus"), 0.5, CourseType::drinks)};
    return order;
}

// Expected text is written in UTF-8 here but sent as Latin-1, so accented letters must be
// converted before a byte comparison. A character outside Latin-1 would turn into a question mark.
QByteArray latin1(const char* utf8)
{
    return QString::fromUtf8(utf8).toLatin1();
}

// Text printed right after a size command: GS ! n, FS ., the text.
QByteArray sized(int size, const char* text)
{
    // In the size byte the low half sets the height and the high half the width: 0x01 is double
    // height, 0x11 is double height and width.
    return QByteArray("\x1d!") + char(size) + "\x1c." + latin1(text);
}

// Builds the bytes without a service or a connection. With no station given, the whole order is
// printed.
QByteArray ticket(const KitchenOrder& order, PaperSizeWidth width = PaperSizeWidth::mm80, const std::optional<QString>& station = std::nullopt,
                  KitchenTicketOptions options = {}, KitchenTicketSettings settings = {})
{
    return PrinterService::generateKitchenTicketBytes(order, width, station, options, settings);
}

// Every station printing over the network to one printer on loopback, `adjust` changing what
// a test needs of each station's configuration.
std::function<KitchenTicketSettings()> stationsPrintingTo(quint16 port, std::function<void(StationPrinterConfig&)> adjust = {})
{
    // Both lambdas capture by value because the service keeps the reader after this function has
    // returned; captured references to port and adjust would dangle.
    return [port, adjust] {
        KitchenTicketSettings settings;
        settings.stationConfig = [port, adjust](KitchenStation station) {
            StationPrinterConfig config;
            config.stationCode = enumName(station);
            config.printerType = QStringLiteral("network");
            config.printerIp = QStringLiteral("127.0.0.1");
            config.printerPort = port;
            // An empty std::function throws when called, so the default without an adjustment has
            // to be tested first. It runs last, which lets it override any value set above.
            if (adjust)
                adjust(config);
            return config;
        };
        return settings;
    };
}

} // namespace

// Follows one table order from banner to cut. The items arrive as dessert, side, main, drinks and
// must come out grouped as drinks, main, side, dessert.
TEST(KitchenTicket, TableTicketLaysOutHeaderCoursesAndWarnings)
{
    KitchenTicketOptions options;
    options.ringBuzzer = true;
    // This local name hides HardwareTest::bytes, which is why the helper is written with its
    // namespace further down.
    const QByteArray bytes = ticket(tableOrder(), PaperSizeWidth::mm80, QStringLiteral("hotKitchen"), options);

    EXPECT_TRUE(bytes.startsWith("\x1b@"));
    EXPECT_TRUE(bytes.contains(sized(0x01, "*** BON CUISINE CHAUDE ***")));
    EXPECT_TRUE(bytes.contains(latin1("TABLE: T5 [Salle]\n")));
    // The leading hashes of "##12" collapse into a single one.
    EXPECT_TRUE(bytes.contains("Cde: #12"));
    EXPECT_TRUE(bytes.contains("14/03 12:05"));
    EXPECT_TRUE(bytes.contains("Couverts: 4\n"));
    EXPECT_TRUE(bytes.contains("Serveur: Karim\n"));
    EXPECT_TRUE(bytes.contains("Poste: CUISINE CHAUDE\n"));
    const qsizetype drinks = bytes.indexOf("-- BOISSONS --");
    const qsizetype main = bytes.indexOf("-- PLAT PRINCIPAL --");
    const qsizetype side = bytes.indexOf("-- ACCOMPAGNEMENT --");
    const qsizetype dessert = bytes.indexOf("-- DESSERT --");
    // indexOf gives -1 for a missing heading. Checking the first is enough, because the strict
    // ordering on the next line then forces the other three positions above it.
    ASSERT_GE(drinks, 0);
    EXPECT_TRUE(drinks < main && main < side && side < dessert);
    // Whole quantities print without decimals and fractional ones with two: 2 gives "2x" and 0.5
    // gives "0.50x".
    EXPECT_TRUE(bytes.contains(sized(0x01, "2x Tajine\n")));
    EXPECT_TRUE(bytes.contains("0.50x Jus\n"));
    // Reversed, back to normal size after the item line.
    EXPECT_TRUE(bytes.contains(HardwareTest::bytes({0x1d, 'B', 1, 0x1d, '!', 0, 0x1c, '.'}) + "   *** SANS OIGNON ***\n"));
    // Modifiers fall into two kinds. Those with "sans" or "allergie" print in capitals between
    // stars, even when "sans" is not the first word, as in "Avec sans gluten". The others keep
    // their case behind a plus sign.
    EXPECT_TRUE(bytes.contains(latin1("   + Sauce samouraï\n")));
    EXPECT_TRUE(bytes.contains("   *** ALLERGIE ARACHIDE ***\n"));
    EXPECT_TRUE(bytes.contains("   *** AVEC SANS GLUTEN ***\n"));
    // The modifier "\x1b\x07" has nothing printable left once its control characters are dropped,
    // so it must not leave a bare plus sign.
    EXPECT_FALSE(bytes.contains("   + \n"));
    EXPECT_TRUE(bytes.contains("   * NOTE: Bien cuit\n"));
    EXPECT_FALSE(bytes.contains("PAYE"));
    // The ending is buzzer, feed by two lines, five line feeds, then cut. The literal is split
    // before the d because d is a hexadecimal digit and would otherwise be read as part of the
    // \x1b escape.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1b\x42\x03\x02") + "\x1b" "d\x02" + QByteArray(5, '\n') + "\x1dV0"));
}

// Checks the line that tells the kitchen where an order goes, one row per kind of order.
TEST(KitchenTicket, OrderLineByOrderKind)
{
    struct Case {
        const char* type;
        std::optional<QString> tableId;
        std::optional<QString> tableName;
        const char* number;
        std::optional<QString> tent;
        const char* expected;
    };
    // The type is trimmed and case-folded, as " Counter " shows. A table name is preferred to the
    // table id: "Terrasse 2", not "t9". An unknown type without a table reads "TABLE: Comptoir". A
    // number is printed with one hash whether or not it came with one, and "###", which has no
    // digits, becomes #01.
    const Case cases[] = {
        {"kiosk", std::nullopt, std::nullopt, "12", QStringLiteral("7"), "BORNE #12 (CHEVALET: 7)\n"},
        {"dineIn", std::nullopt, std::nullopt, "#12", std::nullopt, "SUR PLACE #12\n"},
        {"takeaway", std::nullopt, std::nullopt, "12", std::nullopt, "A EMPORTER #12\n"},
        {"delivery", std::nullopt, std::nullopt, "12", std::nullopt, "LIVRAISON #12\n"},
        {" Counter ", std::nullopt, std::nullopt, "12", std::nullopt, "COMPTOIR #12\n"},
        {"table", QStringLiteral("t9"), QStringLiteral("Terrasse 2"), "12", std::nullopt, "TABLE: Terrasse 2\n"},
        {"other", std::nullopt, std::nullopt, "12", std::nullopt, "TABLE: Comptoir\n"},
        {"dineIn", std::nullopt, std::nullopt, "###", std::nullopt, "SUR PLACE #01\n"},
    };
    for (const Case& c : cases) {
        KitchenOrder order;
        order.orderType = QString::fromUtf8(c.type);
        order.tableId = c.tableId;
        order.tableName = c.tableName;
        order.orderNumber = QString::fromUtf8(c.number);
        order.tentNumber = c.tent;
        order.items = {item(QStringLiteral("Tajine"), 1, CourseType::main)};
        EXPECT_TRUE(ticket(order).contains(c.expected)) << c.expected;
    }
    // The same fallback must hold on the "Cde:" line, here with no order type set.
    KitchenOrder hashes;
    hashes.orderNumber = QStringLiteral("###");
    hashes.items = {item(QStringLiteral("Tajine"), 1, CourseType::main)};
    EXPECT_TRUE(ticket(hashes).contains("Cde: #01"));
}

TEST(KitchenTicket, BannerSizeFollowsPaperAndLength)
{
    KitchenOrder pizza = tableOrder();
    pizza.items = {item(QStringLiteral("Margherita"), 1, CourseType::main, KitchenStation::pizza)};
    // The banner has 24 characters, so at double width it takes 48 columns. That just fills 80 mm
    // paper (576 dots at 12 per character) but not the 32 columns of 58 mm paper, where only the
    // height is doubled. The 26 characters of the CUISINE CHAUDE banner would need 52, so it stays
    // at 0x01 even on 80 mm.
    EXPECT_TRUE(ticket(pizza, PaperSizeWidth::mm80).contains(sized(0x11, "*** BON FOUR / PIZZA ***")));
    EXPECT_TRUE(ticket(pizza, PaperSizeWidth::mm58).contains(sized(0x01, "*** BON FOUR / PIZZA ***")));
    // Printed for another station, the order has nothing for it.
    EXPECT_TRUE(ticket(pizza, PaperSizeWidth::mm80, QStringLiteral("bar")).isEmpty());
}

// A void notice must not be mistaken for an order to prepare: the banner is reversed and every
// item line starts with ANNULE.
TEST(KitchenTicket, VoidNoticeIsReversedMarksEveryLineAndCanEndWithoutCut)
{
    KitchenOrder notice = tableOrder();
    notice.isVoidNotice = true;
    // The order is marked paid so that the check below proves a notice leaves out the PAYE mark
    // even then.
    notice.isPaid = true;
    notice.voidReason = QStringLiteral(" Client parti ");
    notice.items = {item(QStringLiteral("Tajine"), 1, CourseType::main)};
    KitchenTicketSettings settings;
    settings.autoCut = false;
    const QByteArray bytes = ticket(notice, PaperSizeWidth::mm80, std::nullopt, {}, settings);
    // The literal is split before B for the same reason as before d: B is a hexadecimal digit and
    // would extend the escape.
    EXPECT_TRUE(bytes.contains(QByteArray("\x1d" "B\x01\x1d!\x01\x1c.") + "*** ANNULATION CUISINE ***"));
    EXPECT_TRUE(bytes.contains("MOTIF: Client parti\n"));
    EXPECT_TRUE(bytes.contains("ANNULE 1x Tajine\n"));
    EXPECT_FALSE(bytes.contains("PAYE"));
    // Without automatic cutting the ticket ends in a three-line feed and no cut command.
    EXPECT_TRUE(bytes.endsWith("\x1b" "d\x03"));

    // With no reason to print, a fixed warning takes the place of the MOTIF line.
    notice.voidReason.reset();
    EXPECT_TRUE(ticket(notice).contains("NE PAS PREPARER / ANNULE\n"));
}

// Separates the outcomes of printing for one station: disabled, nothing to print, and sent. The
// first two count as success and explain themselves through the destination text, so a caller
// cannot take success as proof that paper came out.
TEST(KitchenTicket, StationPrinterDisabledEmptyAndNetwork)
{
    FakeTcpPeer bar;
    PrinterService service;
    bool barEnabled = true;
    // The lambdas capture by reference, so changing barEnabled later in the test changes what the
    // service reads at its next print. The service asks for settings per print instead of keeping
    // a first answer.
    service.setKitchenSettingsReader([&] {
        KitchenTicketSettings settings;
        settings.stationConfig = [&](KitchenStation station) {
            StationPrinterConfig config;
            config.stationCode = enumName(station);
            if (station == KitchenStation::bar) {
                config.printerType = QStringLiteral("network");
                config.printerIp = QStringLiteral("127.0.0.1");
                config.printerPort = bar.port();
                config.copies = 2;
                config.ringBuzzer = false;
                config.enabled = barEnabled;
            } else {
                config.enabled = false;
            }
            return config;
        };
        return settings;
    });
    KitchenOrder drinks = tableOrder();
    drinks.items = {item(QStringLiteral("Jus"), 1, CourseType::drinks, KitchenStation::bar)};

    // The order has no item for the hot kitchen either, yet the message is about the disabled
    // printer: that check comes before the one for items.
    PrinterResult result = waitFor(service.printKitchenTicket(drinks, QStringLiteral("hotKitchen")));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.destination, QStringLiteral("Impression désactivée pour Cuisine Chaude"));

    // The final true gets past the disabled check, and the print then stops because the station
    // has no items.
    result = waitFor(service.printKitchenTicket(drinks, QStringLiteral("hotKitchen"), std::nullopt, std::nullopt, true));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.destination, QStringLiteral("Aucun article pour Cuisine Chaude."));

    // Copies travel in one connection, one ticket straight after the other. The expected bytes can
    // come from ticket() with default options because the bar's buzzer is off.
    result = waitFor(service.printKitchenTicket(drinks, QStringLiteral("bar"), std::nullopt, PaperSizeWidth::mm58));
    EXPECT_TRUE(result.success) << result.errorMessage.value_or(QString()).toStdString();
    ASSERT_TRUE(bar.waitForClosed(1));
    ASSERT_EQ(bar.connections.size(), 1u);
    const QByteArray once = ticket(drinks, PaperSizeWidth::mm58, QStringLiteral("bar"));
    EXPECT_EQ(bar.connections[0], once + once);

    // A void notice reaches a disabled station all the same.
    barEnabled = false;
    result = waitFor(service.printKitchenVoidTicket(drinks, QStringLiteral("Erreur de saisie")));
    EXPECT_TRUE(result.success);
    ASSERT_TRUE(bar.waitForClosed(2));
    ASSERT_EQ(bar.connections.size(), 2u);
    EXPECT_TRUE(bar.connections[1].contains("MOTIF: Erreur de saisie"));
}

// When an order is spread over several stations, one unreachable printer must not stop the others,
// yet the merged result has to report the failure.
TEST(KitchenTicket, VoidAndFollowUpPrintPerStationAndMergeResults)
{
    FakeTcpPeer hot;
    // Nothing listens on this port, so a connection to it fails.
    const quint16 deadPort = closedPort();
    PrinterService service;
    // The hot kitchen's printer answers; every other station's is a closed port.
    service.setKitchenSettingsReader(stationsPrintingTo(hot.port(), [deadPort](StationPrinterConfig& config) {
        if (config.stationCode != enumName(KitchenStation::hotKitchen))
            config.printerPort = deadPort;
    }));

    const std::vector<KitchenOrderItem> mains = {item(QStringLiteral("Tajine"), 2, CourseType::main)};
    PrinterResult result = waitFor(service.printKitchenCourseFireTicket(CourseType::main, 4, mains, QStringLiteral("Table 5"), QStringLiteral("Karim")));
    EXPECT_TRUE(result.success) << result.errorMessage.value_or(QString()).toStdString();
    ASSERT_TRUE(hot.waitForClosed(1));
    ASSERT_EQ(hot.connections.size(), 1u);
    EXPECT_TRUE(hot.connections[0].contains("*** SUITE / RECLAME : PLAT PRINCIPAL ***"));
    EXPECT_TRUE(hot.connections[0].contains("Table 5 - SUITE\n"));
    EXPECT_TRUE(hot.connections[0].contains("Couverts: 4\n"));

    // An empty item list succeeds without opening a connection. The later count of exactly two
    // connections confirms that nothing was sent here.
    result = waitFor(service.printKitchenCourseFireTicket(CourseType::main, 4, {}, QStringLiteral("Table 5"), QStringLiteral("Karim")));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.destination, QStringLiteral("Aucun article à réclamer pour Plat Principal."));

    KitchenOrder notice = tableOrder();
    // One item per station: the hot kitchen's printer answers and the bar's does not. The result
    // is a failure carrying the bar's network error, while the hot kitchen still gets its notice,
    // with its own item and without the Jus line.
    notice.items = {item(QStringLiteral("Tajine"), 1, CourseType::main), item(QStringLiteral("Jus"), 1, CourseType::drinks, KitchenStation::bar)};
    result = waitFor(service.printKitchenVoidTicket(notice, QString()));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.errorMessage.value_or(QString()).startsWith(QStringLiteral("Impossible de joindre l'imprimante réseau 127.0.0.1:")));
    ASSERT_TRUE(hot.waitForClosed(2));
    ASSERT_EQ(hot.connections.size(), 2u);
    EXPECT_TRUE(hot.connections[1].contains("ANNULE 1x Tajine"));
    EXPECT_FALSE(hot.connections[1].contains("Jus"));

    // With nothing to void, the call succeeds and contacts no printer.
    notice.items.clear();
    result = waitFor(service.printKitchenVoidTicket(notice, QString()));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.destination, QStringLiteral("Aucun article à annuler en cuisine."));
}

// Arabic has no place in Latin-1, so such lines are sent as images. The expected images come from
// the same rasterizer, so this checks the text, width and flags passed to it rather than the
// shapes of the letters.
TEST(KitchenTicket, ArabicLabelAndNoteBecomeRasterLines)
{
    KitchenOrder order = tableOrder();
    order.items = {item(QStringLiteral("طاجين"), 2, CourseType::main, KitchenStation::hotKitchen, {}, QStringLiteral("بدون بصل"))};
    const QByteArray bytes = ticket(order);
    // The whole line is drawn, quantity included, at the 576 dots of 80 mm paper.
    const QByteArray label = ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(QStringLiteral("2x طاجين"), 576, true, true, false, true);
    const QByteArray note = ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(QStringLiteral("* NOTE: بدون بصل"), 576, true, true, false, false);
    EXPECT_TRUE(bytes.contains(label));
    EXPECT_TRUE(bytes.contains(note));
    // A question mark here would mean the note had gone through the Latin-1 conversion.
    EXPECT_FALSE(bytes.contains("NOTE: ?"));
}

// A test print has to reach the printer being set up, so it ignores the enabled flag and the
// number of copies.
TEST(KitchenTicket, StationPrinterTestTicketGoesOnceToTheStationPrinterEvenWhenDisabled)
{
    FakeTcpPeer grill;
    PrinterService service;
    // No stationConfig is supplied: the configuration under test is passed directly, and the
    // reader contributes the cut setting.
    service.setKitchenSettingsReader([] {
        KitchenTicketSettings settings;
        settings.autoCut = false;
        return settings;
    });
    StationPrinterConfig config;
    config.stationCode = QStringLiteral("grill");
    config.enabled = false;
    config.printerType = QStringLiteral("network");
    config.printerIp = QStringLiteral("127.0.0.1");
    config.printerPort = grill.port();
    // Five copies are asked for, but one ticket is sent, and its "Copies" line shows the capped
    // value of 3.
    config.copies = 5;
    config.paperWidthMm = 58;

    const PrinterResult result = waitFor(service.testStationPrinter(config));
    EXPECT_TRUE(result.success) << result.errorMessage.value_or(QString()).toStdString();
    ASSERT_TRUE(grill.waitForClosed(1));
    ASSERT_EQ(grill.connections.size(), 1u);
    const QByteArray& bytes = grill.connections[0];
    EXPECT_TRUE(bytes.startsWith("\x1b@"));
    EXPECT_EQ(bytes.count("TEST IMPRIMANTE"), 1);
    // 15 characters at double width take 30 columns and fit the 32 of 58 mm paper, so the title
    // gets the full 0x11 size.
    EXPECT_TRUE(bytes.contains(sized(0x11, "TEST IMPRIMANTE")));
    EXPECT_TRUE(bytes.contains("*** BON GRILL / ROTISSERIE ***"));
    EXPECT_TRUE(bytes.contains(latin1("Poste      : Grill / Rôtisserie\n")));
    EXPECT_TRUE(bytes.contains(QByteArray("Cible      : Reseau 127.0.0.1:") + QByteArray::number(grill.port()) + "\n"));
    EXPECT_TRUE(bytes.contains("Largeur    : 58 mm\n"));
    EXPECT_TRUE(bytes.contains("Copies     : 3\n"));
    EXPECT_TRUE(bytes.contains("Buzzer     : Actif\n"));
    EXPECT_TRUE(bytes.contains("Date/Heure : "));
    EXPECT_TRUE(bytes.contains("Imprimante poste operationnelle !"));
    // The buzzer was left at its default, which is on, and it still sounds before the final feed
    // when cutting is off.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1b\x42\x03\x02") + "\x1b" "d\x03"));

    StationPrinterConfig main;
    main.stationCode = QStringLiteral("bar");
    main.printerType = QStringLiteral("network");
    // A network printer with a blank address is treated as the main receipt printer, and the
    // "Cible" line has to say so.
    main.printerIp = QStringLiteral("  ");
    main.ringBuzzer = false;
    const QByteArray onMain = PrinterService::buildStationTestTicketBytes(main, KitchenTicketSettings{});
    EXPECT_TRUE(onMain.contains("Cible      : Imprimante caisse principale\n"));
    EXPECT_TRUE(onMain.contains("Largeur    : 80 mm\n"));
    EXPECT_TRUE(onMain.contains("Buzzer     : Inactif\n"));
    // With the buzzer off, its command must be absent as well as its state being printed as
    // "Inactif".
    EXPECT_FALSE(onMain.contains("\x1b\x42\x03\x02"));
    EXPECT_TRUE(onMain.endsWith("\x1dV0"));
    main.printerType = QStringLiteral("system");
    main.systemPrinterName = QStringLiteral("Cuisine-1");
    EXPECT_TRUE(PrinterService::buildStationTestTicketBytes(main, KitchenTicketSettings{}).contains("Cible      : Systeme Cuisine-1\n"));
    main.printerType = QStringLiteral("usb");
    EXPECT_TRUE(PrinterService::buildStationTestTicketBytes(main, KitchenTicketSettings{}).contains("Cible      : USB direct\n"));
}

// Compares a complete 58 mm ticket byte for byte, so an extra, missing or reordered command fails
// even where the printed text would look the same.
TEST(KitchenTicket, FixedBarTicketAsTheStationPrinterReceivesIt)
{
    FakeTcpPeer bar;
    PrinterService service;
    service.setKitchenSettingsReader(stationsPrintingTo(bar.port(), [](StationPrinterConfig& config) {
        config.paperWidthMm = 58;
        config.ringBuzzer = false;
    }));
    KitchenOrder drinks = tableOrder();
    drinks.items = {item(QStringLiteral("Jus d'orange"), 1, CourseType::drinks, KitchenStation::bar,
                         {QStringLiteral("sans glaçons")})};

    // Written out from the command table: ESC $ 0 0 before every line, style commands only
    // where the style changes, FS . before the text.
    const auto line = [](const QByteArray& styleCommands, const QByteArray& text) {
        return bytes({0x1B, '$', 0, 0}) + styleCommands + bytes({0x1C, '.'}) + text + "\n";
    };
    QByteArray expected = bytes({0x1B, '@'});
    expected += line(bytes({0x1B, 'a', '1', 0x1B, 'E', 1, 0x1D, '!', 0x01}), "*** BON BAR / CAFE ***");
    expected += bytes({0x1B, 'd', 1});
    // No style commands: the table line keeps the centred, bold, double-height style of the
    // banner.
    expected += line({}, "TABLE: T5 [Salle]");
    // 32 dashes fill the line, at 12 dots each on 384.
    expected += line(bytes({0x1B, 'a', '0', 0x1B, 'E', 0, 0x1D, '!', 0x00}), QByteArray(32, '-'));
    // 6/6 row on 384 dots: the time ends 5 dots before the last dot (383).
    expected += bytes({0x1B, '$', 0, 0, 0x1B, 'E', 1, 0x1C, '.'}) + "Cde: #12";
    // The 11 characters take 132 dots, so the text starts at 378 - 132 = 246. That is below 256,
    // so the low byte holds it and the high byte stays 0.
    expected += bytes({0x1B, '$', 378 - 11 * 12, 0, 0x1B, 'E', 0, 0x1C, '.'}) + "14/03 12:05\n";
    expected += line(bytes({0x1B, 'E', 1}), "Couverts: 4");
    expected += line(bytes({0x1B, 'E', 0}), "Serveur: Karim");
    expected += line(bytes({0x1B, 'E', 1}), "Poste: BAR / BOISSONS");
    expected += line(bytes({0x1B, 'E', 0}), QByteArray(32, '-'));
    expected += line(bytes({0x1B, 'a', '1', 0x1B, 'E', 1}), "-- BOISSONS --");
    // Bold is not sent again, as it is still on from the course heading. Only the alignment and
    // the size change.
    expected += line(bytes({0x1B, 'a', '0', 0x1D, '!', 0x01}), "1x Jus d'orange");
    // 0xC7 is the Latin-1 capital Ç, so the modifier is upper-cased including its accented letter.
    // The escape stops there because O is not a hexadecimal digit.
    expected += line(bytes({0x1D, 'B', 1, 0x1D, '!', 0x00}), "   *** SANS GLA\xC7ONS ***");
    expected += bytes({0x1B, 'd', 1});
    // No buzzer command comes before the feed, since it is turned off for this station.
    expected += bytes({0x1B, 'd', 2}) + QByteArray(5, '\n') + bytes({0x1D, 'V', 48});

    const PrinterResult result = waitFor(service.printKitchenTicket(drinks, QStringLiteral("bar")));
    EXPECT_TRUE(result.success) << result.errorMessage.value_or(QString()).toStdString();
    ASSERT_TRUE(bar.waitForClosed(1));
    ASSERT_EQ(bar.connections.size(), 1u);
    // Compared as hexadecimal text so that a mismatch shows readable bytes.
    EXPECT_EQ(bar.connections[0].toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// Tables and floors are named by the shop, in Arabic as often as not: the kitchen must read
// where the dish goes, not "Comptoir" or an empty pair of brackets.
TEST(KitchenTicket, ArabicTableAndFloorNamesReachTheStationPrinter)
{
    FakeTcpPeer hot;
    PrinterService service;
    service.setKitchenSettingsReader(stationsPrintingTo(hot.port()));
    // The table line uses the same flags on a normal ticket and on a follow-up ticket, so one
    // helper serves both.
    const auto raster = [](const QString& text) {
        return ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(text, 576, false, true, true, true);
    };

    struct Case {
        QString table;
        QString floor;
        QString printed;
    };
    // One Arabic name is enough to turn the whole line into an image, Latin parts included,
    // whichever of the two names it is.
    const Case cases[] = {
        {QStringLiteral("تراس"), QStringLiteral("Salle"), QStringLiteral("TABLE: تراس [Salle]")},
        {QStringLiteral("T5"), QStringLiteral("الحديقة"), QStringLiteral("TABLE: T5 [الحديقة]")},
    };
    // Counts connections over the whole test, because the peer keeps the earlier ones. It is
    // raised just before each wait, so the newest ticket is the last entry.
    int printed = 0;
    for (const Case& c : cases) {
        KitchenOrder order = tableOrder();
        // The fixture's table id T5 stays set, so the first row also shows the name taking
        // precedence over it.
        order.tableName = c.table;
        order.floorName = c.floor;
        order.items = {item(QStringLiteral("Tajine"), 1, CourseType::main)};
        const PrinterResult result = waitFor(service.printKitchenTicket(order, QStringLiteral("hotKitchen"), std::nullopt, PaperSizeWidth::mm80));
        EXPECT_TRUE(result.success) << result.errorMessage.value_or(QString()).toStdString();
        ASSERT_TRUE(hot.waitForClosed(++printed));
        ASSERT_EQ(hot.connections.size(), size_t(printed));
        const QByteArray& bytes = hot.connections.back();
        EXPECT_TRUE(bytes.contains(raster(c.printed))) << c.printed.toStdString();
        EXPECT_FALSE(bytes.contains("Comptoir")) << c.printed.toStdString();
        EXPECT_FALSE(bytes.contains("[ ]")) << c.printed.toStdString();
    }

    const std::vector<KitchenOrderItem> mains = {item(QStringLiteral("Tajine"), 2, CourseType::main)};
    const PrinterResult fired =
        waitFor(service.printKitchenCourseFireTicket(CourseType::main, 2, mains, QStringLiteral("Table تراس"), QStringLiteral("Karim")));
    EXPECT_TRUE(fired.success) << fired.errorMessage.value_or(QString()).toStdString();
    ASSERT_TRUE(hot.waitForClosed(++printed));
    ASSERT_EQ(hot.connections.size(), size_t(printed));
    // The follow-up ticket adds " - SUITE" to the table label, and the joined text is drawn as one
    // image.
    EXPECT_TRUE(hot.connections.back().contains(raster(QStringLiteral("Table تراس - SUITE"))));
}

// A waiter's name or a void reason typed in Arabic is printed as an image, not left out: a
// void notice would otherwise read "NE PAS PREPARER / ANNULE" without the reason given.
TEST(KitchenTicket, ArabicServerNameAndVoidReasonArePrinted)
{
    KitchenOrder order = tableOrder();
    order.serverName = QStringLiteral("كريم");
    order.items = {item(QStringLiteral("Tajine"), 1, CourseType::main)};
    const QByteArray sent = ticket(order);
    EXPECT_TRUE(sent.contains(ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(QStringLiteral("Serveur: كريم"), 576, true, false, false, false)));

    // The same order is reused as a void notice. The Arabic reason has to count as a reason, so
    // the fixed warning must not replace it.
    order.isVoidNotice = true;
    order.voidReason = QStringLiteral("خطأ في الطلب");
    const QByteArray voided = ticket(order);
    EXPECT_TRUE(voided.contains(ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(QStringLiteral("MOTIF: خطأ في الطلب"), 576, false, true, true, false)));
    EXPECT_FALSE(voided.contains("NE PAS PREPARER"));
}
