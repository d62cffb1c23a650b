/*
 * Checks the accounting exports at two levels: the summary builder alone, on hand-made figures,
 * and the complete path from the reports tab's menu to the file on disk. For the second, a fixture
 * stores three dated sales and replaces the save dialog with a function that records the proposed
 * name and returns a path chosen by the test. An export then runs asynchronously: a menu entry
 * starts it, the path is asked for, the file is written, and a signal reports whether it was
 * saved. Tests wait for that signal before reading the file or the notice. The period chosen on
 * the tab affects the sales journal and the summary, but not the other files.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "management_tab_fixture.h"
#include "replace_question.h"
#include "core/database/connection_lease.h"
#include "core/database/people_store.h"
#include "core/database/reports_store.h"
#include "core/database/sales_store.h"
#include "core/database/sqlite_connection.h"
#include "core/services/accounting_export_service.h"
#include "views/management/reports_export.h"
#include "views/management/reports_export_summary.h"
#include "views/management/reports_period_bar.h"
#include "views/management/reports_tab.h"

namespace {

// Rows end with CR LF, the last one included. Splitting a file on this therefore gives one empty
// string at the end, which several expectations count on.
const QString kEnd = QStringLiteral("\r\n");
// The byte-order mark as a character. It is expected once, at the very start of a file, where
// spreadsheet programs use it to recognise UTF-8.
const QString kBom = QString(QChar(0xFEFF));

// The VAT section without rows. The leading line end makes the blank line that separates it from
// the figures above; the blank line after it is left to the caller.
QString sectionHeaders()
{
    return kEnd + QStringLiteral("VENTILATION TVA PAR TAUX") + kEnd
        + QStringLiteral("Taux_TVA;Articles_Vendus;Base_HT_Brute;TVA_Brute;Total_TTC_Brut;Avoirs_TTC;CA_Net_HT;TVA_Nette;CA_Net_TTC") + kEnd;
}

// Dates are fixed in March 2026 and in local time, so day boundaries do not depend on when the
// tests run.
QDateTime march(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

} // namespace

// The ties used here, such as 0.125 and 23.25, are exact in binary, so they really test the
// rounding rule and not a representation error. 0.125 gives 0,13, and −0.125 gives −0,13. A value
// that rounds to zero loses its sign, as −0.001 does, and large amounts get no thousands
// separator.
TEST(ReportsExportSummaryTest, NumbersAreWrittenWithADecimalCommaAndTiesAwayFromZero)
{
    const QList<std::pair<double, QString>> amounts = {
        {0, QStringLiteral("0,00")},          {12.5, QStringLiteral("12,50")},   {-12.5, QStringLiteral("-12,50")},
        {0.125, QStringLiteral("0,13")},      {-0.125, QStringLiteral("-0,13")}, {1234567.891, QStringLiteral("1234567,89")},
        {-0.001, QStringLiteral("0,00")},
    };
    // Failures print the number, since the expected text alone would not tell which entry of the
    // table failed.
    for (const auto& [value, text] : amounts)
        EXPECT_EQ(ReportsExportSummary::amount(value), text) << value;
    const QList<std::pair<double, QString>> percentages = {
        {23.5, QStringLiteral("23,5%")}, {23.25, QStringLiteral("23,3%")}, {-4.75, QStringLiteral("-4,8%")}, {0, QStringLiteral("0,0%")},
    };
    for (const auto& [value, text] : percentages)
        EXPECT_EQ(ReportsExportSummary::percentage(value), text) << value;
}

// An empty map stands for figures not loaded yet. Totals read as zero and each section keeps its
// title and column headers, so the file has the same structure with or without data.
TEST(ReportsExportSummaryTest, BeforeTheFirstLoadTheSummaryHoldsZerosAndEmptySections)
{
    const QString csv = ReportsExportSummary::buildAnalyticsSummaryCsv({}, QStringLiteral("Aujourd'hui"));
    const QString expected = kBom + QStringLiteral("RAPPORT COMPTABLE & ANALYTIQUE KAVRI POS;Période;Aujourd'hui") + kEnd
        + QStringLiteral("CA_Brut_TTC;Avoirs_Retours_TTC;CA_Net_TTC;CA_Net_HT;TVA_Nette_Collectee;Cout_Achat_HT;Marge_Nette_HT") + kEnd
        + QStringLiteral("0,00;0,00;0,00;0,00;0,00;0,00;0,00") + kEnd + sectionHeaders() + kEnd
        + QStringLiteral("EVOLUTION JOURNALIERE DU CHIFFRE D'AFFAIRES") + kEnd
        + QStringLiteral("Date;Nb_Ventes;Nb_Avoirs;CA_Brut_TTC;Avoirs_TTC;CA_Net_HT;TVA_Nette;CA_Net_TTC;Marge_HT;Taux_Marge_Pct") + kEnd + kEnd
        + QStringLiteral("CLASSEMENT CLIENTS & ENCOURS") + kEnd
        + QStringLiteral("Client;Nb_Commandes;CA_Net_HT;TVA;CA_Net_TTC;Regle_TTC;Credit_Restant") + kEnd + kEnd
        + QStringLiteral("VENTES PAR ARTICLE & MARGES") + kEnd
        + QStringLiteral("Reference;Designation;Famille;Quantite_Vendue;Prix_TTC;Cout_HT;Total_TTC;Total_HT;Marge_HT;Marge_Pct") + kEnd;
    // Compared as one string, so a missing blank line or a different line end fails as well as a
    // wrong column.
    EXPECT_EQ(csv, expected);
}

TEST(ReportsExportSummaryTest, EveryRowOfEveryListIsWrittenWithItsFallbacksAndEscapes)
{
    // Some totals are left out or unusable on purpose. There is no net total with tax, so it has
    // to be computed as 120.00 − 12.50 = 107.50. The net profit is text that is not a number, so
    // the gross profit of 50.00 is used in its place.
    const QVariantMap stats{
        {"total_sales_ttc", 120.0},
        {"total_refunds_ttc", 12.5},
        {"net_sales_ht", 90.0},
        {"netVat", 17.5},
        {"total_cogs_ht", 40.0},
        {"gross_profit_ht", 50.0},
        {"net_profit_ht", "not a number"},
        {"vat_breakdown",
         QVariantList{QVariantMap{{"rate_label", "20%"}, {"items_count", 3}, {"base_ht", 50.0}, {"vat_amount", 10.0}, {"total_ttc", 60.0},
                                  {"refund_ttc", 0.0}, {"net_ht", 50.0}, {"net_vat", 10.0}, {"net_ttc", 60.0}},
                      QVariantMap{{"rate_label", "0% (Exonéré)"}, {"items_count", 2.5}, {"base_ht", 5.0}}}},
        {"daily_stats", QVariantList{QVariantMap{{"date", "2026-03-07"}, {"sales_count", 2}, {"refunds_count", 1}, {"gross_ttc", 70.0},
                                                 {"refunds_ttc", 12.5}, {"net_ht", 48.0}, {"net_vat", 9.5}, {"net_ttc", 57.5},
                                                 {"profit_ht", 20.0}, {"margin_pct", 41.666}}}},
        {"customer_stats", QVariantList{QVariantMap{{"customer_name", "Café \"Le Port\"; SARL"}, {"orders_count", 4}, {"total_ht", 10.0},
                                                    {"total_vat", 2.0}, {"total_ttc", 12.0}, {"paid_ttc", 7.0}, {"credit_amount", 5.0}}}},
        {"product_stats",
         QVariantList{QVariantMap{{"ref", "EAU-1"}, {"label", "Eau; 1,5 L"}, {"category", "Boissons"}, {"quantity", 2.5}, {"price_ttc", 12.0},
                                  {"cost_ht", 6.0}, {"total_ttc", 30.0}, {"total_ht", 25.0}, {"profit_ht", 10.0}, {"margin_rate_pct", 40.0}},
                      QVariantMap{{"ref", "RIZ-5"}, {"label", "Riz"}, {"category", "Épicerie"}, {"quantity", 3}}}},
    };
    const QStringList lines = ReportsExportSummary::buildAnalyticsSummaryCsv(stats, QStringLiteral("01/03/2026 - 07/03/2026")).split(kEnd);
    EXPECT_EQ(lines[0], kBom + QStringLiteral("RAPPORT COMPTABLE & ANALYTIQUE KAVRI POS;Période;01/03/2026 - 07/03/2026"));
    // Net TTC from gross minus refunds, cost and margin from their fallbacks.
    EXPECT_EQ(lines[2], QStringLiteral("120,00;12,50;107,50;90,00;17,50;40,00;50,00"));
    // Number styles differ by column: the VAT section's article count uses a point and at least
    // one decimal (3.0), whereas product quantities and amounts use a comma and two decimals.
    // Fields holding a semicolon are quoted and their inner quotes doubled. The rice has no price
    // or cost, so those columns read as zero. The closing empty string comes from the last line
    // end.
    const QStringList expectedTail = {
        QString(),
        QStringLiteral("VENTILATION TVA PAR TAUX"),
        QStringLiteral("Taux_TVA;Articles_Vendus;Base_HT_Brute;TVA_Brute;Total_TTC_Brut;Avoirs_TTC;CA_Net_HT;TVA_Nette;CA_Net_TTC"),
        QStringLiteral("20%;3.0;50,00;10,00;60,00;0,00;50,00;10,00;60,00"),
        QStringLiteral("0% (Exonéré);2.5;5,00;0,00;0,00;0,00;0,00;0,00;0,00"),
        QString(),
        QStringLiteral("EVOLUTION JOURNALIERE DU CHIFFRE D'AFFAIRES"),
        QStringLiteral("Date;Nb_Ventes;Nb_Avoirs;CA_Brut_TTC;Avoirs_TTC;CA_Net_HT;TVA_Nette;CA_Net_TTC;Marge_HT;Taux_Marge_Pct"),
        QStringLiteral("2026-03-07;2;1;70,00;12,50;48,00;9,50;57,50;20,00;41,7%"),
        QString(),
        QStringLiteral("CLASSEMENT CLIENTS & ENCOURS"),
        QStringLiteral("Client;Nb_Commandes;CA_Net_HT;TVA;CA_Net_TTC;Regle_TTC;Credit_Restant"),
        QStringLiteral("\"Café \"\"Le Port\"\"; SARL\";4;10,00;2,00;12,00;7,00;5,00"),
        QString(),
        QStringLiteral("VENTES PAR ARTICLE & MARGES"),
        QStringLiteral("Reference;Designation;Famille;Quantite_Vendue;Prix_TTC;Cout_HT;Total_TTC;Total_HT;Marge_HT;Marge_Pct"),
        QStringLiteral("EAU-1;\"Eau; 1,5 L\";Boissons;2,50;12,00;6,00;30,00;25,00;10,00;40,0%"),
        QStringLiteral("RIZ-5;Riz;Épicerie;3,00;0,00;0,00;0,00;0,00;0,00;0,0%"),
        QString(),
    };
    // The whole remainder is compared at once, so an extra or missing row in a section fails here
    // too.
    EXPECT_EQ(lines.mid(3), expectedTail);
}

// Weighed articles add up in binary: 0.1 kg and 0.2 kg make 0.30000000000000004, which the
// accountant would read as written.
TEST(ReportsExportSummaryTest, TheArticlesSoldOfARateReadAsWeighedWithoutBinaryDust)
{
    // The second sum comes out just under 1 in binary and must read "1.0". The last entry guards
    // the other side: removing the noise must not cut 1.125, a weight in grams, down to two
    // decimals.
    const QList<std::pair<double, QString>> counts = {
        {0.1 + 0.2, QStringLiteral("0.3")}, {0.7 + 0.1 + 0.1 + 0.1, QStringLiteral("1.0")}, {2.5, QStringLiteral("2.5")},
        {3, QStringLiteral("3.0")},         {1.125, QStringLiteral("1.125")},
    };
    for (const auto& [count, text] : counts) {
        const QVariantMap stats{{"vat_breakdown", QVariantList{QVariantMap{{"rate_label", "20%"}, {"items_count", count}}}}};
        const QStringList lines = ReportsExportSummary::buildAnalyticsSummaryCsv(stats, QStringLiteral("Tout")).split(kEnd);
        EXPECT_EQ(lines.value(6).section(u';', 1, 1).toStdString(), text.toStdString()) << count;
    }
}

// Three sales over two March days (cash, 20 % VAT): 7/03 10:00 24.00, 7/03 12:30 12.00, 6/03 09:15 12.00.
class ReportsExportTest : public ManagementTabTest<ReportsTab> {
protected:
    // A fresh directory for each test, removed with the fixture. Files from one test can therefore
    // never cause a replace question in another.
    QTemporaryDir folder;
    // The names proposed to the save dialog, in order. Its size also tells how many times the
    // dialog was opened.
    QStringList asked;
    QString answer; // the path the save dialog gives; "<dir>" for the folder, empty for a cancel
    // The one article sold in these tests, kept so that sell() can build cart lines from it.
    Product water;

    // The base fixture comes first because logging in and storing the article need its database.
    // The default answer has no extension, so the exporter adds one and the file on disk is
    // "export.csv".
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        water = stored(901, QStringLiteral("Eau Minérale"), 12, 100);
        answer = folder.filePath(QStringLiteral("export"));
        // Replaces the save dialog, which would otherwise wait for a user. The function reads
        // `answer` when it is called, so a test can change the path between two exports.
        ReportsExport::setSavePathChooserForTests([this](QWidget*, const QString& proposed) {
            asked << proposed;
            return answer;
        });
    }

    // The chooser captures this fixture, so it is removed before the fixture goes away; left in
    // place, it would point to a destroyed object during the next test.
    void TearDown() override
    {
        ReportsExport::setSavePathChooserForTests({});
        ManagementTabTest::TearDown();
    }

    // Stores a ticket with a single line, fully paid in cash. The totals come from the cart line:
    // 2 units at 12.00 with tax give 24.00, of which 20.00 is net and 4.00 is VAT. The id is the
    // reference with "id-" in front, which is how a test addresses a ticket to cancel it.
    void sell(const QString& ref, double quantity, const QDateTime& when)
    {
        SaleOrder s;
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.items = {CartItem(water, quantity)};
        s.totalTtc = s.items.first().totalTtc();
        s.totalHt = s.items.first().totalHt();
        s.totalVat = s.totalTtc - s.totalHt;
        s.paymentMethod = PaymentMethodType::cash;
        s.cashAmount = s.totalTtc;
        s.amountPaid = s.totalTtc;
        s.cashierName = QStringLiteral("Sara");
        s.createdAt = when;
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    // Two tickets fall on 7 March and one on 6 March, so a one-day period and the whole history
    // give different counts: 2 and 3.
    void sellFixture()
    {
        sell(QStringLiteral("TK-1"), 2, march(7, 10));
        sell(QStringLiteral("TK-2"), 1, march(7, 12, 30));
        sell(QStringLiteral("TK-3"), 1, march(6, 9, 15));
    }

    // Passes the current time explicitly, so "TODAY" means a day in March 2026 and not the day of
    // the run. The spy is created before the change so the signal cannot be missed, and the wait
    // ensures the figures belong to the new period.
    void choosePeriod(const QString& code, const QDateTime& now)
    {
        QSignalSpy applied(tab, &ReportsTab::figuresChanged);
        tab->setPeriod(code, now);
        ASSERT_TRUE(applied.wait(10000));
    }

    ReportsExport& exporter() { return ReportsExport::of(*context); }
    QPushButton* menuButton() { return tab->findChild<ReportsPeriodBar*>()->exportsButton(); }

    // Picks the menu entry of `key` and waits for the export to end; answers whether it saved.
    bool exportBy(const QString& key)
    {
        // Listening starts before the entry is triggered, so an export that ends quickly is still
        // seen.
        QSignalSpy finished(&exporter(), &ReportsExport::finished);
        QAction* entry = nullptr;
        for (QAction* a : menuButton()->menu()->actions())
            if (a->data().toString() == key)
                entry = a;
        // A function that returns a value cannot use the ASSERT macros, so the missing entry is
        // recorded here and the early return below avoids the null pointer.
        EXPECT_TRUE(entry) << key.toStdString();
        if (!entry)
            return false;
        entry->trigger();
        EXPECT_TRUE(finished.wait(20000));
        // The signal's first argument says whether a file was saved. It is false for a failed
        // write and also for a cancel, which ends with the same signal.
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    // An unreadable or absent file gives a marker text and not an empty string, so that it cannot
    // be mistaken for an empty export.
    QString written(const QString& name = QStringLiteral("export.csv")) const
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        // Decoding drops the byte-order mark; it is part of what is checked.
        const QByteArray bytes = file.readAll();
        const QByteArray mark("\xEF\xBB\xBF");
        return bytes.startsWith(mark) ? kBom + QString::fromUtf8(bytes.mid(3)) : QString::fromUtf8(bytes);
    }

    QString shownNotice() const { return CartViews::currentNoticeText(window.get()); }
};

// Fixes the order, the wording and the key of each entry. The keys matter most, since exportBy()
// finds an entry by its key and not by its text.
TEST_F(ReportsExportTest, TheMenuListsTheFourFilesThenTheSummaryAfterADivider)
{
    open();
    QPushButton* button = menuButton();
    ASSERT_TRUE(button->menu());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Exports Comptables (CSV UTF-8 Excel)"));
    QStringList entries;
    for (QAction* a : button->menu()->actions())
        // As drawn: "&&" is one "&", a single one would mark a shortcut and vanish.
        entries << (a->isSeparator() ? QStringLiteral("---")
                                     : (QString(a->text()).remove(QStringLiteral("&&")).contains(u'&') ? QStringLiteral("shortcut in ") : QString())
                                           + QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) + QStringLiteral(" = ")
                                           + a->data().toString());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Journal Ventes & TVA (.csv) = sales_tva"), QStringLiteral("Archive Clôtures Z (.csv) = z_reports"),
                                    QStringLiteral("Valorisation Stock (.csv) = stock_valuation"),
                                    QStringLiteral("Soldes & Fidélité Clients (.csv) = customer_balances"), QStringLiteral("---"),
                                    QStringLiteral("Synthèse BI & Marges (.csv) = bi_summary")}));
}

// Exports the same journal twice, first for 7 March and then for all dates, and checks that the
// ticket count in the notice and the rows in the file follow the period.
TEST_F(ReportsExportTest, TheSalesJournalFollowsThePeriodAndTheWholeHistoryUnderTout)
{
    sellFixture();
    open();
    choosePeriod(QStringLiteral("TODAY"), march(7, 20));
    ASSERT_TRUE(exportBy(QStringLiteral("sales_tva")));
    ASSERT_EQ(asked.size(), 1);
    // The pattern is anchored at both ends, so the proposal must be a bare file name without a
    // folder: a fixed prefix, eight digits, four digits and the extension.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\Akavri_journal_ventes_tva_\\d{8}_\\d{4}\\.csv\\z")).match(asked.first()).hasMatch())
        << asked.first().toStdString();
    const QString path = folder.filePath(QStringLiteral("export.csv"));
    EXPECT_EQ(shownNotice(), QStringLiteral("Export CSV enregistré : Journal Ventes & TVA (2 tickets) (%1)").arg(path));
    // The expected content is rebuilt from the same day's sales with the accounting service. This
    // test therefore checks which tickets are exported and leaves the column format to that
    // service.
    const QList<SaleOrder> today = db().reports().getSalesByDateRange(march(7, 0), QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59)));
    ASSERT_EQ(today.size(), 2);
    EXPECT_EQ(written(), AccountingExportService::buildSalesAndTvaJournalCsv(std::vector<SaleOrder>(today.begin(), today.end()), false));
    EXPECT_TRUE(written().contains(QStringLiteral("TK-1")));
    EXPECT_FALSE(written().contains(QStringLiteral("TK-3")));
    EXPECT_TRUE(menuButton()->isEnabled());

    choosePeriod(QStringLiteral("ALL"), march(7, 20));
    // Chosen by its whole name this time: the dialog itself asked about replacing it.
    answer = path;
    ASSERT_TRUE(exportBy(QStringLiteral("sales_tva")));
    EXPECT_EQ(shownNotice(), QStringLiteral("Export CSV enregistré : Journal Ventes & TVA (3 tickets) (%1)").arg(path));
    EXPECT_TRUE(written().contains(QStringLiteral("TK-3")));
}

// Cancels one of the two tickets of 7 March and checks both periods, because a ticket filtered out
// of one could still slip into the other.
TEST_F(ReportsExportTest, ACancelledTicketIsInNoSalesJournalWhateverThePeriod)
{
    sellFixture();
    // Done before the tab opens, so the first figures loaded already reflect the cancellation.
    ASSERT_TRUE(db().sales().deleteSale(QStringLiteral("id-TK-2"), true));
    open();
    const QString path = folder.filePath(QStringLiteral("export.csv"));
    // With TK-2 cancelled, one ticket remains for the day and two for the whole history.
    for (const QString& period : {QStringLiteral("TODAY"), QStringLiteral("ALL")}) {
        choosePeriod(period, march(7, 20));
        answer = path;
        // `answer` holds the full name with its extension, so the second pass replaces the first
        // file without a further question that would stop the test.
        ASSERT_TRUE(exportBy(QStringLiteral("sales_tva"))) << period.toStdString();
        const QString csv = written();
        EXPECT_TRUE(csv.contains(QStringLiteral(";TK-1;"))) << period.toStdString();
        // The semicolons on both sides match the reference as a whole field and not as part of
        // another value.
        EXPECT_FALSE(csv.contains(QStringLiteral(";TK-2;"))) << period.toStdString();
        EXPECT_EQ(shownNotice().toStdString(), QStringLiteral("Export CSV enregistré : Journal Ventes & TVA (%1 tickets) (%2)")
                                                   .arg(period == QLatin1String("ALL") ? 2 : 1)
                                                   .arg(path)
                                                   .toStdString());
    }
}

// The whole history's journal reads the 100,000 latest tickets: it reads them beside the sales
// being written, not on the connection that writes them, so neither waits for the other and a
// sale still being written is in no file.
TEST_F(ReportsExportTest, TheWholeHistorysJournalIsReadBesideASaleBeingWritten)
{
    sellFixture();
    open();
    // The tab opens on the whole history, so no period has to be chosen; the assertion makes the
    // test fail clearly if that default changes.
    ASSERT_EQ(tab->period().code, QStringLiteral("ALL"));
    QSignalSpy finished(&exporter(), &ReportsExport::finished);
    {
        // The lease and the open transaction last until the end of this block, and the wait for
        // the export is inside it. Moved outside, the wait would no longer show that the export
        // can finish while a write is under way.
        const ConnectionLease writer = db().writer();
        Transaction sale(*writer);
        writer->execute(QStringLiteral("UPDATE sales SET customer_name = 'Vente en cours' WHERE local_ref = 'TK-1'"));
        tab->exportAccountingCsv(QStringLiteral("sales_tva"));
        ASSERT_TRUE(finished.wait(10000)) << "the journal waited for the sale being written";
    }
    EXPECT_TRUE(finished.first().first().toBool());
    // The ticket is in the file with its earlier state: the reader sees the last committed
    // version, not the name being changed by the open transaction.
    EXPECT_TRUE(written().contains(QStringLiteral(";TK-1;")));
    EXPECT_FALSE(written().contains(QStringLiteral("Vente en cours")));
}

// Seen from 1 March the day has no sales. That is still a successful export, with a count of 0,
// rather than an error.
TEST_F(ReportsExportTest, AnEmptyPeriodSavesTheHeaderAlone)
{
    sellFixture();
    open();
    choosePeriod(QStringLiteral("TODAY"), march(1, 20));
    ASSERT_TRUE(exportBy(QStringLiteral("sales_tva")));
    EXPECT_TRUE(shownNotice().startsWith(QStringLiteral("Export CSV enregistré : Journal Ventes & TVA (0 tickets) (")));
    const QStringList lines = written().split(kEnd);
    // The header and the empty string after its line end: two parts mean there are no data rows.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(kBom + QStringLiteral("Date;Réf Ticket;Réf ERP;Client;Caissier;Mode Paiement;Total HT;")));
    EXPECT_EQ(lines[1], QString());
}

// Chooses a day without sales and expects the stock, customer and closing files to be complete all
// the same, since they describe everything stored and not a period.
TEST_F(ReportsExportTest, TheOtherFilesCoverEverythingStoredWhateverThePeriod)
{
    sellFixture();
    stored(902, QStringLiteral("Riz"), 10, 5);
    Customer c;
    c.id = 77;
    c.name = QStringLiteral("Boulangerie \"Le Port\"");
    db().people().upsertCustomers({c});
    open();
    choosePeriod(QStringLiteral("TODAY"), march(1, 20));
    // The counts are taken from the database because the fixture may hold more articles and
    // customers than the ones added here. The order of the cases matters: each pass first checks
    // the file written by the previous one.
    const QList<std::tuple<QString, QString, QString>> cases = {
        {QStringLiteral("stock_valuation"), QStringLiteral("kavri_valorisation_stock_"), QStringLiteral("Valorisation Stock (%1 articles)").arg(db().catalog().getProducts().size())},
        {QStringLiteral("customer_balances"), QStringLiteral("kavri_soldes_fidelite_clients_"),
         QStringLiteral("Soldes & Fidélité Clients (%1 clients)").arg(db().people().getCustomers().size())},
        {QStringLiteral("z_reports"), QStringLiteral("kavri_archive_clotures_z_"), QStringLiteral("Archive Clôtures Z (0 sessions)")},
    };
    for (const auto& [key, prefix, label] : cases) {
        asked.clear();
        // Each file is checked once the next one is asked: the stock holds every product, the
        // customers' file the quoted name.
        if (key == QLatin1String("customer_balances")) {
            EXPECT_TRUE(written().contains(QStringLiteral(";Riz;")));
        }
        if (key == QLatin1String("z_reports")) {
            EXPECT_TRUE(written().contains(QStringLiteral("77;\"Boulangerie \"\"Le Port\"\"\";"))) << written().toStdString();
        }
        ASSERT_TRUE(exportBy(key)) << key.toStdString();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.first().startsWith(prefix)) << asked.first().toStdString();
        EXPECT_EQ(shownNotice().toStdString(),
                  QStringLiteral("Export CSV enregistré : %1 (%2)").arg(label, folder.filePath(QStringLiteral("export.csv"))).toStdString());
        // The next file over this one is chosen by its whole name: the dialog itself asked.
        answer = folder.filePath(QStringLiteral("export.csv"));
    }
    // The last file has no following pass to check it, so its header is verified after the loop.
    EXPECT_TRUE(written().startsWith(kBom + QStringLiteral("ID;Caissier;Ouverture;Clôture;")));
}

// The summary must show the same figures as the screen: it is built from the statistics the tab
// already holds and carries the period's displayed label instead of its code.
TEST_F(ReportsExportTest, TheSummaryIsTheFiguresHeldUnderThePeriodLabel)
{
    sellFixture();
    open();
    choosePeriod(QStringLiteral("TODAY"), march(7, 20));
    ASSERT_TRUE(exportBy(QStringLiteral("bi_summary")));
    EXPECT_EQ(shownNotice(), QStringLiteral("Export CSV enregistré : Synthèse BI & Marges (%1)").arg(folder.filePath(QStringLiteral("export.csv"))));
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("kavri_synthese_bi_marges_")));
    const QString csv = written();
    // Compares against the tab's own statistics, which catches an export that used another period
    // or another label.
    EXPECT_EQ(csv, ReportsExportSummary::buildAnalyticsSummaryCsv(tab->stats(), QStringLiteral("Aujourd'hui")));
    const QStringList lines = csv.split(kEnd);
    EXPECT_EQ(lines[0], kBom + QStringLiteral("RAPPORT COMPTABLE & ANALYTIQUE KAVRI POS;Période;Aujourd'hui"));
    // 36.00 TTC = 30.00 HT + 6.00 VAT over the two tickets of the day.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("36,00;0,00;36,00;30,00;6,00;"))) << lines[2].toStdString();
    // The day's row reads: date, two sales, no refunds, 36.00 gross. The ticket of 6 March must
    // not add to it.
    EXPECT_TRUE(csv.contains(QStringLiteral("2026-03-07;2;0;36,00;")));
}

// Two ways to end without a file. A write that cannot happen is reported to the user, whereas a
// cancel is the user's own decision and shows no notice.
TEST_F(ReportsExportTest, AFailedWriteIsSaidInRedAndACancelSaysNothing)
{
    sellFixture();
    open();
    answer = folder.filePath(QStringLiteral("missing/folder/export"));
    // The folder in the path does not exist, so the file cannot be created there.
    EXPECT_FALSE(exportBy(QStringLiteral("sales_tva")));
    EXPECT_TRUE(shownNotice().startsWith(QStringLiteral("Erreur lors de l'export CSV : impossible d'")))
        << shownNotice().toStdString();
    // The menu must come back after a failure, otherwise the user could not try another folder.
    EXPECT_TRUE(menuButton()->isEnabled());
    picture(window.get(), QStringLiteral("reports_export_failed_write"));

    // The error notice is cleared first; left on screen, it would make the later check for an
    // empty notice meaningless.
    CartViews::hideNotice(window.get());
    answer.clear();
    EXPECT_FALSE(exportBy(QStringLiteral("stock_valuation")));
    EXPECT_EQ(shownNotice(), QString());
    EXPECT_TRUE(menuButton()->isEnabled());
    // Neither attempt may leave anything behind, whether an empty file or a partly written one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

// The dialog asked about "export" as typed; the "export.csv" written in its place is only
// replaced once the user says so.
TEST_F(ReportsExportTest, AnExistingFileNamedByTheAddedExtensionIsReplacedOnlyWhenConfirmed)
{
    sellFixture();
    open();
    choosePeriod(QStringLiteral("TODAY"), march(7, 20));
    ASSERT_TRUE(exportBy(QStringLiteral("sales_tva")));
    // Kept to prove later that refusing the replacement leaves the existing content unchanged.
    const QString first = written();
    const QString question = QStringLiteral("Le fichier « export.csv » existe déjà.\nVoulez-vous le remplacer ?");
    CartViews::hideNotice(window.get());
    {
        // Answers the question for the length of this block and records its text. `answer` is
        // still the path without an extension, so the name the exporter completes is that of the
        // file just written.
        ReplaceQuestionAnswer keep(QStringLiteral("Annuler"));
        EXPECT_FALSE(exportBy(QStringLiteral("stock_valuation")));
        EXPECT_EQ(keep.questions, QStringList{question});
    }
    EXPECT_EQ(written(), first);
    // Declining counts as a cancel: no notice appears and the menu is usable again.
    EXPECT_EQ(shownNotice(), QString());
    EXPECT_TRUE(menuButton()->isEnabled());
    {
        ReplaceQuestionAnswer replace(QStringLiteral("Remplacer"));
        EXPECT_TRUE(exportBy(QStringLiteral("stock_valuation")));
        EXPECT_EQ(replace.questions, QStringList{question});
    }
    // The stock file now stands where the sales journal was, so the confirmed replacement really
    // took place.
    EXPECT_TRUE(written().contains(QStringLiteral(";Eau Minérale;"))) << written().toStdString();
}

// Starts two exports back to back and expects a single file, a single save dialog and a single end
// signal.
TEST_F(ReportsExportTest, ASecondChoiceWhileOneRunsIsIgnoredAndTheMenuGreysOut)
{
    sellFixture();
    open();
    QSignalSpy finished(&exporter(), &ReportsExport::finished);
    tab->exportAccountingCsv(QStringLiteral("sales_tva"));
    // The button is disabled in the same call that starts the export, before any event is
    // processed.
    EXPECT_FALSE(menuButton()->isEnabled());
    // The second choice comes before any turn of the event loop (the picture's included), so the
    // first export is still running whatever the machine's speed.
    tab->exportAccountingCsv(QStringLiteral("stock_valuation"));
    picture(tab, QStringLiteral("reports_export_running"));
    // The picture turns the event loop: on a quick machine the export has finished by then.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(20000));
    // Events still queued are delivered before counting, so a second export wrongly kept for later
    // has a chance to show.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(finished.size(), 1);
    ASSERT_EQ(asked.size(), 1);
    // The one proposed name is the journal's, so it is the first choice that was carried out and
    // the second that was dropped.
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("kavri_journal_ventes_tva_")));
    EXPECT_TRUE(menuButton()->isEnabled());
}

// Closes the window while an export is running. The export still has to signal its end, so that
// nothing waits on it for ever, but without opening a save dialog or a notice.
TEST_F(ReportsExportTest, AnExportEndingAfterTheWindowClosedSaysNothing)
{
    sellFixture();
    open();
    QSignalSpy finished(&exporter(), &ReportsExport::finished);
    tab->exportAccountingCsv(QStringLiteral("sales_tva"));
    // Hidden before the event loop turns, so the window is already closed by the time the export
    // would ask for a path.
    window->hide();
    ASSERT_TRUE(finished.wait(20000));
    // No name was proposed at all, which also shows that the save dialog does not open within the
    // call that starts the export.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(shownNotice(), QString());
}
