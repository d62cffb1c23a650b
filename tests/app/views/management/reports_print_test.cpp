/*
 * Checks the printed sales and VAT report from the statistics map to the bytes a printer receives.
 * A snapshot is made from the map and a period label, then feeds both the on-screen preview and
 * the plain text for paper, which format the same figures differently. The snapshot tests need no
 * window; the others open the reports tab and answer its modal preview, with the printer service
 * pointed at a local port. That service is a singleton, so its settings reader is set by each
 * printing test and cleared afterwards.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>

#include "loopback_devices.h"
#include "management_tab_fixture.h"
#include "core/database/sales_store.h"
#include "core/hardware/printer_service.h"
#include "views/management/reports_print_preview.h"
#include "views/management/reports_print_snapshot.h"
#include "views/management/reports_tab.h"

namespace {

// A set print time, so the expected text can be written out in full; it prints as 07/03/2026
// 18:45.
const QDateTime kPrinted(QDate(2026, 3, 7), QTime(18, 45));

// Leaves out the settled total, net profit and netVat on purpose, so the snapshot has to fall back
// on net_sales_ttc, gross_profit_ht and totalVat. The two product rows carry only a reference
// because just their number is shown.
QVariantMap sampleStats()
{
    return QVariantMap{
        {"total_sales_ttc", 1234567.891},
        {"total_refunds_ttc", 12.5},
        {"net_sales_ttc", 1234555.391},
        {"net_sales_ht", 1028796.16},
        {"totalVat", 205759.23},
        {"gross_profit_ht", 400000.0},
        {"margin_rate_pct", 38.85},
        {"sales_count", 42},
        {"refunds_count", 1},
        {"totalCreditAmount", 150.0},
        {"product_stats", QVariantList{QVariantMap{{"ref", "A"}}, QVariantMap{{"ref", "B"}}}},
        {"vat_breakdown", QVariantList{QVariantMap{{"rate_label", "20%"}, {"net_ht", 1000.0}, {"net_vat", 200.0}},
                                       QVariantMap{{"rate_label", "10%"}, {"net_ht", 100.0}, {"net_vat", 10.0}},
                                       QVariantMap{{"rate_label", "0% (Exonéré)"}, {"net_ht", 50.0}, {"net_vat", 0.0}}}},
    };
}

// Finds the value labels by object name. The result follows the order of the child widgets, so
// tests that compare the whole list also pin the order of the preview's lines.
QStringList valuesOf(QWidget* preview)
{
    QStringList out;
    for (QLabel* l : preview->findChildren<QLabel*>(QStringLiteral("reportsPrintValue")))
        out << l->text();
    return out;
}

// The printed text without its "Edite le" line, which names the moment of the print.
QString withoutPrintTime(QString text)
{
    // The pattern stops at the first line break and removes it too, so the lines around it stay
    // intact.
    return text.remove(QRegularExpression(QStringLiteral("Edite le : [^\\n]*\\n")));
}

} // namespace

TEST(ReportsPrintSnapshotTest, AnEmptyMapPrintsTheFifteenFixedLinesAndTheClosingRule)
{
    // Every figure is absent and must print as zero. With no vat_breakdown, the whole section per
    // rate is left out, heading included.
    const ReportsPrintSnapshot s = ReportsPrintSnapshot::of({}, QStringLiteral("Aujourd'hui"));
    const QString text = s.printedText(QStringLiteral("DH"), kPrinted);
    // The rules are 32 characters wide. The three line breaks at the end are part of the text and
    // reach the printer.
    const QString expected = QStringLiteral(
        "================================\n"
        "KAVRI POS - RAPPORT CA & TVA\n"
        "Edite le : 07/03/2026 18:45\n"
        "Periode : Aujourd'hui\n"
        "--------------------------------\n"
        "CA Brut TTC      : 0.00 DH\n"
        "Avoirs / Retours : 0.00 DH\n"
        "CA NET HT        : 0.00 DH\n"
        "TVA NETTE        : 0.00 DH\n"
        "CA NET TTC       : 0.00 DH\n"
        "--------------------------------\n"
        "Total Encaisse   : 0.00 DH\n"
        "Credits Accordes : 0.00 DH\n"
        "Marge Nette HT   : 0.00 DH (0.0%)\n"
        "Tickets / Avoirs : 0 / 0\n"
        "================================\n\n\n");
    EXPECT_EQ(text, expected);
    // This text is plain ASCII, so it shows only that nothing is added around it; the next test
    // covers accents.
    EXPECT_EQ(ReportsPrintSnapshot::printedBytes(text), expected.toLatin1());
}

TEST(ReportsPrintSnapshotTest, FallbacksLargeAmountsRefundsAndOneLinePerRateOnPaper)
{
    const ReportsPrintSnapshot s = ReportsPrintSnapshot::of(sampleStats(), QStringLiteral("7 derniers jours"));
    // Line numbers below count from 0, so lines[5] is the first amount after the header and its
    // rule.
    const QStringList lines = s.printedText(QStringLiteral("EUR"), kPrinted).split(QLatin1Char('\n'));
    // Paper amounts have a decimal point and no thousands separator, whatever the currency text.
    EXPECT_EQ(lines[5], QStringLiteral("CA Brut TTC      : 1234567.89 EUR"));
    // The refund total is stored as a positive 12.5 and gets its minus sign when printed.
    EXPECT_EQ(lines[6], QStringLiteral("Avoirs / Retours : -12.50 EUR"));
    EXPECT_EQ(lines[8], QStringLiteral("TVA NETTE        : 205759.23 EUR"));
    // Settled falls back to net TTC, margin and its rate to the gross figures.
    EXPECT_EQ(lines[11], QStringLiteral("Total Encaisse   : 1234555.39 EUR"));
    EXPECT_EQ(lines[13], QStringLiteral("Marge Nette HT   : 400000.00 EUR (38.9%)"));
    EXPECT_EQ(lines[14], QStringLiteral("Tickets / Avoirs : 42 / 1"));
    // The rate section starts right after the ticket counts and keeps the order of the breakdown
    // list. A zero rate still gets its line.
    EXPECT_EQ(lines.mid(15, 5), (QStringList{QStringLiteral("--------------------------------"), QStringLiteral("VENTILATION TVA PAR TAUX :"),
                                             QStringLiteral("20%: HT 1000.00 | TVA 200.00 EUR"), QStringLiteral("10%: HT 100.00 | TVA 10.00 EUR"),
                                             QStringLiteral("0% (Exonéré): HT 50.00 | TVA 0.00 EUR")}));
    // Splitting on the three closing line breaks leaves three empty strings after the last rule.
    EXPECT_EQ(lines.mid(20), (QStringList{QString(32, QLatin1Char('=')), QString(), QString(), QString()}));
    const QByteArray bytes = ReportsPrintSnapshot::printedBytes(s.printedText(QStringLiteral("EUR"), kPrinted));
    // In Latin-1 each é is the single byte E9, where UTF-8 would send two bytes.
    EXPECT_TRUE(bytes.contains(QByteArray("0% (Exon\xE9r\xE9): HT 50.00")));
}

class ReportsPrintTest : public ManagementTabTest<ReportsTab> {
protected:
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        login(QStringLiteral("admin"), QStringLiteral("4826"));
    }

    // The reader is removed before the base class tears down, because the service outlives the
    // test and would otherwise hand this port to the next one.
    void TearDown() override
    {
        PrinterService::instance().setSettingsReader({});
        ManagementTabTest::TearDown();
    }

    void usePrinterAt(quint16 port)
    {
        // The port is captured by value: the reader runs later, when this function has long
        // returned.
        PrinterService::instance().setSettingsReader([port] {
            PrinterSettings p;
            p.printerType = QStringLiteral("network");
            p.printerIp = QStringLiteral("127.0.0.1");
            p.printerPort = port;
            return p;
        });
    }

    void sellOne()
    {
        // Two bottles at 12 make 24 with tax, split into 20 before tax and 4 of VAT, which is the
        // 20 % line the print test looks for.
        Product water = stored(901, QStringLiteral("Eau Minérale"), 12, 100);
        SaleOrder s;
        s.id = QStringLiteral("id-TK-1");
        s.localRef = QStringLiteral("TK-1");
        s.items = {CartItem(water, 2)};
        s.totalTtc = 24;
        s.totalHt = 20;
        s.totalVat = 4;
        s.paymentMethod = PaymentMethodType::cash;
        s.cashAmount = 24;
        s.amountPaid = 24;
        s.cashierName = QStringLiteral("Sara");
        s.createdAt = QDateTime(QDate(2026, 3, 7), QTime(10, 0));
        // In a helper, ASSERT leaves only the helper. A failed insert marks the test as failed,
        // but the caller carries on.
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    // Opens the preview from the tab's button and runs `inside` on it before it is answered.
    bool throughPreview(const std::function<void(ReportsPrintPreview*)>& inside)
    {
        bool seen = false;
        // Has to be armed before the click. `seen` is read as soon as the click returns, so the
        // dialog must be opened and answered during that call.
        whenModal<ReportsPrintPreview>(inside, &seen);
        QTest::mouseClick(named<QPushButton>(tab, QStringLiteral("reportsPrint")), Qt::LeftButton);
        return seen;
    }
};

TEST_F(ReportsPrintTest, ThePreviewShowsTheScreenFormAndFermerSendsNothing)
{
    // The currency is saved before the preview is built, and the amounts below must carry it.
    save([](SettingsUpdate& u) { u.currency = QStringLiteral("€"); });
    FakePrinter printer;
    usePrinterAt(printer.port());
    open();
    const ReportsPrintSnapshot s = ReportsPrintSnapshot::of(sampleStats(), QStringLiteral("7 derniers jours"));
    ReportsPrintPreview preview(s, kPrinted, window.get());
    preview.show();
    TestSupport::settleLayouts();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Aperçu Impression Rapport CA & TVA"));
    // The screen groups thousands and uses a decimal comma, unlike paper, but the margin rate
    // keeps its point (38.9%). Ticket and refund counts follow their amounts in brackets. The last
    // three values are one VAT amount per rate.
    EXPECT_EQ(valuesOf(&preview),
              (QStringList{QStringLiteral("1 234 567,89 € (42)"), QStringLiteral("-12,50 € (1)"), QStringLiteral("1 028 796,16 €"),
                           QStringLiteral("205 759,23 €"), QStringLiteral("1 234 555,39 €"), QStringLiteral("1 234 555,39 €"),
                           QStringLiteral("150,00 €"), QStringLiteral("400 000,00 € (38.9%)"), QStringLiteral("TVA: 200,00 €"),
                           QStringLiteral("TVA: 10,00 €"), QStringLiteral("TVA: 0,00 €")}));
    bool volume = false;
    // This line is not among the named value labels, so all labels are searched. The 2 is the
    // number of entries in product_stats, not a quantity sold.
    for (QLabel* l : preview.findChildren<QLabel*>())
        volume = volume || l->text() == QStringLiteral("Volume articles vendus : 2 référence(s)");
    EXPECT_TRUE(volume);
    picture(&preview, QStringLiteral("reports_print_preview_figures"));
    preview.close();

    // The first preview was built by hand; this one is opened from the tab, so closing it goes
    // through the code that decides whether to print.
    EXPECT_TRUE(throughPreview([](ReportsPrintPreview* p) { QTest::mouseClick(p->closeButton(), Qt::LeftButton); }));
    // Lets queued work run first, since a job posted for later would otherwise escape the checks
    // that nothing was sent.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    // Looks for a connection still waiting as well as for a finished job, so a print that had only
    // just begun would show too.
    EXPECT_FALSE(printer.server.hasPendingConnections());
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_EQ(CartViews::currentNoticeText(window.get()), QString());
}

TEST_F(ReportsPrintTest, PrintingSendsTheSnapshotAsPlainTextAndSaysSo)
{
    FakePrinter printer;
    usePrinterAt(printer.port());
    // The sale is stored before the tab opens, so the tab's figures include it.
    sellOne();
    open();
    // The sale has a set date in March 2026, so the tab must be showing all dates for it to count
    // on whatever day the test runs.
    ASSERT_EQ(tab->periodLabel(), QStringLiteral("Toutes les dates (Historique complet)"));
    // Taken before printing, so the paper is compared with the figures the tab held when the
    // preview was opened.
    const QVariantMap shown = tab->stats();
    EXPECT_TRUE(throughPreview([](ReportsPrintPreview* p) {
        picture(p, QStringLiteral("reports_print_preview_tab"));
        // Return must trigger printing without a click on the print button.
        QTest::keyClick(p, Qt::Key_Return);
    }));
    // The job arrives through a socket, so the test waits for it, up to 20 seconds, before reading
    // any bytes.
    KAVRI_WAIT_TRUE(printer.jobs == 1, 20000);
    const QString expected = ReportsPrintSnapshot::of(shown, tab->periodLabel()).printedText(QStringLiteral("DH"), kPrinted);
    // The real job carries the current time and the expected text kPrinted, so that line is
    // dropped from both. Decoding as Latin-1 mirrors how the bytes were made.
    EXPECT_EQ(withoutPrintTime(QString::fromLatin1(printer.bytes)), withoutPrintTime(expected));
    EXPECT_TRUE(printer.bytes.startsWith("================================\nKAVRI POS - RAPPORT CA & TVA\nEdite le : "));
    EXPECT_TRUE(printer.bytes.contains("CA Brut TTC      : 24.00 DH\n"));
    EXPECT_TRUE(printer.bytes.contains("VENTILATION TVA PAR TAUX :\n20%: HT 20.00 | TVA 4.00 DH\n")) << printer.bytes.toStdString();
    KAVRI_WAIT_TRUE(CartViews::currentNoticeText(window.get()) == QStringLiteral("Rapport CA & TVA envoyé à l'imprimante."), 20000);
}

TEST_F(ReportsPrintTest, APrinterFailureIsShownWithTheServiceMessage)
{
    quint16 deadPort = 0;
    {
        // Listening on port 0 lets the system pick a free port. The probe closes at the end of
        // this block, which leaves a port where nothing answers.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        deadPort = probe.serverPort();
    }
    usePrinterAt(deadPort);
    open();
    EXPECT_TRUE(throughPreview([](ReportsPrintPreview* p) { QTest::mouseClick(p->printButton(), Qt::LeftButton); }));
    // Only the start of the message is compared, so what follows it may vary.
    KAVRI_WAIT_TRUE(CartViews::currentNoticeText(window.get()).startsWith(QStringLiteral("Impossible de joindre l'imprimante réseau")), 20000);
    picture(window.get(), QStringLiteral("reports_print_failed"));
}

// A day whose sales were all refunded leaves binary leftovers in its net sums (a hair under
// zero): the preview reads 0,00 as the paper reads 0.00, never a "-0,00" taken for a deduction.
TEST_F(ReportsPrintTest, NetFiguresOfNothingReadNoMinusOnScreenAsOnPaper)
{
    open();
    // In binary 0.1 + 0.2 is slightly more than 0.3, so this gives about -5.6e-17 rather than
    // zero.
    const double dust = 0.3 - (0.1 + 0.2); // sold 0.10 and 0.20, refunded 0.30
    // The test means nothing unless the leftover is really below zero.
    ASSERT_LT(dust, 0.0);
    // Gives the net keys directly, so no fallback hides the leftover, and repeats it in the rate
    // row. The refund of 0.3 shows as -0,30, which doesn't match the "-0,00" searched for below.
    const QVariantMap stats{{"total_sales_ttc", 0.3},   {"total_refunds_ttc", 0.3}, {"net_sales_ttc", dust}, {"net_sales_ht", dust},
                            {"netVat", dust},           {"net_profit_ht", dust},    {"totalSettledTtc", 0.3},
                            {"vat_breakdown", QVariantList{QVariantMap{{"rate_label", "20%"}, {"net_ht", dust}, {"net_vat", dust}}}}};
    const ReportsPrintSnapshot s = ReportsPrintSnapshot::of(stats, QStringLiteral("Aujourd'hui"));
    ReportsPrintPreview preview(s, kPrinted, window.get());
    preview.show();
    TestSupport::settleLayouts();
    const QStringList values = valuesOf(&preview);
    EXPECT_FALSE(values.join(u'|').contains(QStringLiteral("-0,00"))) << values.join(u'|').toStdString();
    // Proves that the rate line is there and reads zero, since the check above would also pass on
    // an empty list.
    EXPECT_TRUE(values.contains(QStringLiteral("TVA: 0,00 DH"))) << values.join(u'|').toStdString();
    EXPECT_FALSE(s.printedText(QStringLiteral("DH"), kPrinted).contains(QStringLiteral("-0.00")));
    preview.close();
}
