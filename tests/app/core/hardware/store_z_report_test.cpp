/*
 * Checks the consolidated Z report of a whole store, first as raw printer bytes and then as a job
 * sent over the network. Both tests start from the same figures in storeReport(). The first one
 * alters single figures and settings and searches the generated bytes, with cell() tying a text to
 * the two bytes that must come right before it. The second hands a settings reader to
 * PrinterService and reads back what a local TCP peer received.
 */
#include <gtest/gtest.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

namespace {

QVariantMap storeReport()
{
    // The cash figures agree with each other: 400.0 + 1300.0 + 20.0 - 35.5 = 1684.5. The total of
    // 0.004 rounds to 0.00 and check_total is negative, to try both edges. The lanes list mixes a
    // complete till, a plain string and a map holding only net_ttc.
    return {
        {QStringLiteral("lanes_count"), 2},     {QStringLiteral("tickets_count"), 41}, {QStringLiteral("refunds_count"), 1},
        {QStringLiteral("gross_ttc"), 2150.0},  {QStringLiteral("refunds_ttc"), 50.0}, {QStringLiteral("net_ttc"), 2100.0},
        {QStringLiteral("net_ht"), 1750.0},     {QStringLiteral("net_vat"), 350.0},    {QStringLiteral("cash_total"), 1300.0},
        {QStringLiteral("card_total"), 800.0},  {QStringLiteral("credit_total"), 0.004}, {QStringLiteral("check_total"), -5.0},
        {QStringLiteral("starting_cash"), 400.0}, {QStringLiteral("cash_in"), 20.0},   {QStringLiteral("cash_out"), 35.5},
        {QStringLiteral("expected_cash"), 1684.5}, {QStringLiteral("difference"), -3.5},
        {QStringLiteral("lanes"), QVariantList{QVariantMap{{QStringLiteral("station_code"), QStringLiteral("C02")},
                                                           {QStringLiteral("tickets_count"), 30},
                                                           {QStringLiteral("net_ttc"), 1500.0},
                                                           {QStringLiteral("cash_total"), 900.0},
                                                           {QStringLiteral("card_total"), 600.0}},
                                               QStringLiteral("not a till"),
                                               QVariantMap{{QStringLiteral("net_ttc"), 600.0}}}},
    };
}

QByteArray cell(const char* text)
{
    // The prefix pins a match to the start of a printed text. cell("3.50 DH\n") does not match
    // "-3.50 DH\n", which a bare search would accept.
    return QByteArray("\x1C.") + text;
}

} // namespace

TEST(StoreZReport, SumsAndTills)
{
    ReceiptSettings settings;
    settings.companyName = QStringLiteral("  ");
    const QDateTime now(QDate(2026, 1, 31), QTime(23, 10));
    QByteArray bytes = PrinterService::generateConsolidatedZReportBytes(storeReport(), PaperSizeWidth::mm80, settings, now);
    // The literal is split after \x1B because a hex escape swallows every hex digit that follows,
    // and both a and E are hex digits. The explicit length keeps the NUL bytes, where a bare
    // pointer would end the array.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B@\x1B$\0\0\x1B" "a1\x1B" "E\x01\x1D!\x11\x1C.KAVRI POS\n", 20)));
    for (const char* text : {"RAPPORT Z GLOBAL MAGASIN\n", "Imprime le : 31/01/2026 23:10\n", "Caisses actives", "41 / 1",
                             "-50.00 DH", "2100.00 DH", "1750.00 / 350.00", "Cheques", "-5.00 DH", "+20.00 / -35.50",
                             "1684.50 DH", "-3.50 DH", "DETAIL PAR CAISSE\n", "C02 (30 tk)", "1500.00 DH", "Esp / TPE",
                             "900.00 / 600.00", "C01 (0 tk)", "0.00 / 0.00"})
        EXPECT_TRUE(bytes.contains(cell(text))) << text;
    EXPECT_FALSE(bytes.contains("Compte Client"));
    EXPECT_FALSE(bytes.contains("Virements"));
    EXPECT_FALSE(bytes.contains("  Esp"));
    // Two blocks for three list entries: the string is skipped, and the map without a station code
    // still prints, as C01 with zero figures.
    EXPECT_EQ(bytes.count("Esp / TPE"), 2);
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1B" "d\x02") + QByteArray(5, '\n') + "\x1DV0"));

    QVariantMap noTills = storeReport();
    noTills.remove(QStringLiteral("lanes"));
    noTills[QStringLiteral("difference")] = 3.5;
    settings.autoCut = false;
    bytes = PrinterService::generateConsolidatedZReportBytes(noTills, PaperSizeWidth::mm58, settings, now);
    EXPECT_FALSE(bytes.contains("DETAIL PAR CAISSE"));
    EXPECT_TRUE(bytes.contains(cell("3.50 DH\n")));
    // With autoCut off the bytes stop here, without the five line feeds and the closing sequence
    // expected above. The 58 mm rule is 32 characters wide.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1C.") + QByteArray(32, '=') + "\n\x1B" "d\x02"));

    // A count equal to the expected cash, whose sum carries binary leftovers, shows no shortage.
    QVariantMap even = storeReport();
    even[QStringLiteral("difference")] = 62.8 - (50.0 + 12.7 + 0.1);
    bytes = PrinterService::generateConsolidatedZReportBytes(even, PaperSizeWidth::mm80, settings, now);
    EXPECT_FALSE(bytes.contains("-0.00"));
    EXPECT_TRUE(bytes.contains(cell("0.00 DH\n")));
}

TEST(StoreZReport, PrintedOnceOnTheMainPrinter)
{
    HardwareTest::FakeTcpPeer printer;
    PrinterSettings settings;
    settings.printerType = QStringLiteral("network");
    settings.printerIp = QStringLiteral("127.0.0.1");
    settings.printerPort = printer.port();
    PrinterService service;
    service.setSettingsReader([&] { return settings; });
    EXPECT_TRUE(HardwareTest::waitFor(service.printConsolidatedZReport(storeReport())).success);
    // The connection must be closed before its bytes are counted, otherwise a second copy still on
    // its way would go unnoticed.
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connections[0].count("RAPPORT Z GLOBAL MAGASIN"), 1);
}
