/*
 * Exercises the multi-site panel from seeded branches, stock and sales to the texts, colours and
 * layout it shows. Most tests write to the database, open the panel, wait for its background read
 * and then look up widgets by object name or ask the panel for its summaries. Others cover the
 * pure rules for periods and addresses, the cards that follow the settings, and answers that
 * arrive too late. Data must be written before the panel is opened or reloaded, since the figures
 * come from that read.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>

#include "app/models/dolibarr_warehouse.h"
#include "core/database/reports_store.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sales_store.h"
#include "core/database/stock_store.h"
#include "core/network/standby_failover_service.h"
#include "config/app_theme.h"
#include "multisite_panel_fixture.h"
#include "reading_order.h"
#include "views/management/multi_site_panel.h"

namespace {

using Period = MultiSiteBiPanel::BiPeriod;

// A missing pill or label gives a marker text instead of a null dereference, so the comparison
// fails with a message that says what was absent.
QString pillText(QWidget* pill)
{
    auto* label = pill ? pill->findChild<QLabel*>(QStringLiteral("pillText")) : nullptr;
    return label ? label->text() : QStringLiteral("<missing pill>");
}

} // namespace

// The fixture is given the panel type and the signal that ends a load, and provides the open panel
// as `tab`.
class MultisiteBiPanelTest : public MultisitePanelTest<MultiSiteBiPanel, &MultiSiteBiPanel::loadFinished> {
protected:
    // Two branches: this station's (1), which sold two tickets, and a depot (2) that only
    // holds stock. Money to the cent.
    void seedTwoBranches()
    {
        DolibarrWarehouse shop;
        shop.id = 1;
        shop.label = QStringLiteral("Magasin Centre");
        DolibarrWarehouse depot;
        depot.id = 2;
        depot.label = QStringLiteral("Dépôt Ain Sebaa");
        db().stock().upsertWarehouses({shop, depot});
        Product oil = product(11, QStringLiteral("Huile 1L"), 24.5, 10);
        oil.costPriceHt = 15.35;
        Product rice = product(12, QStringLiteral("Riz 5kg"), 60, 2);
        rice.costPriceHt = 41.1;
        db().catalog().upsertProducts({oil, rice});
        // The arguments are product, warehouse, quantity. The shop gets 10 and 20, the depot 3 and
        // 1, which puts the low stock in the depot only.
        db().stock().upsertWarehouseStock(11, 1, 10);
        db().stock().upsertWarehouseStock(12, 1, 20);
        db().stock().upsertWarehouseStock(11, 2, 3);
        db().stock().upsertWarehouseStock(12, 2, 1);
        // The two tickets add up to 19.50, an average basket of 9.75: the revenue figures the
        // tests expect.
        sell(QStringLiteral("TK-1"), 12.35);
        sell(QStringLiteral("TK-2"), 7.15);
    }

    // Stores one cash sale, paid in full. The id is derived from the reference, so each sale in a
    // test needs a reference of its own. The ASSERT at the end returns from this helper only, not
    // from the test that called it.
    void sell(const QString& ref, double ttc)
    {
        SaleOrder s;
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.totalTtc = ttc;
        // 20 % VAT: a total of 12.00 splits into 10.00 and 2.00. The VAT is taken as the
        // difference, so that the two parts add up to the total.
        s.totalHt = ttc / 1.2;
        s.totalVat = ttc - ttc / 1.2;
        s.paymentMethod = PaymentMethodType::cash;
        s.cashAmount = ttc;
        s.amountPaid = ttc;
        s.cashierName = QStringLiteral("Sara");
        // An hour ago: inside the 30-day period whatever the time of day.
        s.createdAt = QDateTime::currentDateTime().addSecs(-3600);
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    // Joins the card and the part into one object name: "biKpiRevenue" and "Value" give
    // "biKpiRevenueValue".
    QString kpi(const QString& name, const QString& part) { return fitted(tab, name + part); }
};

TEST_F(MultisiteBiPanelTest, ConsolidatesTwoBranchesInTheTable)
{
    seedTwoBranches();
    openPanel(1440);
    const QList<BranchPerformanceSummary> branches = tab->summaries();
    // Must stop the test when it fails, as the lines below index into the list.
    ASSERT_EQ(branches.size(), 2);
    EXPECT_TRUE(branches[0].is_local_branch);
    EXPECT_EQ(branches[0].warehouse_id, 1);
    EXPECT_EQ(kpi(QStringLiteral("biKpiRevenue"), QStringLiteral("Value")), QStringLiteral("19,50 DH"));
    EXPECT_EQ(kpi(QStringLiteral("biKpiRevenue"), QStringLiteral("Caption")), QStringLiteral("2 tickets"));
    // 10 x 15.35 + 20 x 41.10 locally, 3 x 15.35 + 1 x 41.10 in the depot.
    EXPECT_EQ(kpi(QStringLiteral("biKpiStock"), QStringLiteral("Value")), QStringLiteral("1 062,65 DH"));
    EXPECT_EQ(kpi(QStringLiteral("biKpiSites"), QStringLiteral("Value")), QStringLiteral("2"));
    EXPECT_EQ(kpi(QStringLiteral("biKpiSites"), QStringLiteral("Caption")), QStringLiteral("1 site local connecté"));
    // The depot holds 3 and 1, both at or below the threshold of 5; the shop is well stocked.
    EXPECT_EQ(kpi(QStringLiteral("biKpiLowStock"), QStringLiteral("Caption")), QStringLiteral("Réapprovisionnement conseillé"));
    // The accent is compared with the theme's red as resolved for this panel, not with a fixed
    // colour, so the check follows the theme in use.
    EXPECT_EQ(named(tab, QStringLiteral("biKpiLowStock"))->property("accent").toString(), AppTheme::accentRedOf(tab).name());

    ASSERT_NE(named(tab, QStringLiteral("branchComparisonTable")), nullptr);
    EXPECT_EQ(fitted(tab, QStringLiteral("branchRow_1_revenue")), QStringLiteral("19,50 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("branchRow_1_basket")), QStringLiteral("9,75 DH"));
    EXPECT_NE(named(tab, QStringLiteral("branchRow_1_name"))->findChild<QWidget*>(QStringLiteral("localBadge")), nullptr);
    // The depot carries no sales, whatever its stock.
    EXPECT_EQ(fitted(tab, QStringLiteral("branchRow_2_revenue")), QStringLiteral("0,00 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("branchRow_2_tickets")), QStringLiteral("0"));
    // With no ticket there is nothing to divide by: the average basket is expected to read zero.
    EXPECT_EQ(fitted(tab, QStringLiteral("branchRow_2_basket")), QStringLiteral("0,00 DH"));
    // 3 x 15.35 = 46.05 and 1 x 41.10 make 87.15, valued at cost and not at the selling price.
    EXPECT_EQ(fitted(tab, QStringLiteral("branchRow_2_stock")), QStringLiteral("87,15 DH"));
    EXPECT_EQ(named(tab, QStringLiteral("branchRow_2_name"))->findChild<QWidget*>(QStringLiteral("localBadge")), nullptr);
    picture(tab, QStringLiteral("multisite_bi_wide"));
}

// Pins the exact limit: at 760 the branches are a table, at 759 they are cards. The panel is
// resized while open, so the switch has to happen without a new load.
TEST_F(MultisiteBiPanelTest, WidthDecidesTableOrCards)
{
    seedTwoBranches();
    openPanel(760);
    EXPECT_NE(named(tab, QStringLiteral("branchComparisonTable")), nullptr);
    tab->resize(759, 900);
    TestSupport::settleLayouts();
    EXPECT_EQ(named(tab, QStringLiteral("branchComparisonTable")), nullptr);
    ASSERT_NE(named(tab, QStringLiteral("branchCard_2")), nullptr);
    EXPECT_EQ(fitted(tab, QStringLiteral("branchCard_2_revenue")), QStringLiteral("0,00 DH"));
    tab->resize(420, 900);
    TestSupport::settleLayouts();
    picture(tab, QStringLiteral("multisite_bi_narrow"));

    // In Arabic the panel is built mirrored, as the application opens it.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // The old panel was built left to right and has to go before another is opened. The pointer is
    // cleared so that it cannot be deleted twice.
    delete tab;
    tab = nullptr;
    openPanel(1100);
    picture(tab, QStringLiteral("multisite_bi_rtl"));
    // The chips still read "30 jours", not "jours 30".
    EXPECT_TRUE(ReadingOrder::drawsBefore(button(QStringLiteral("biPeriodChip_1")), QStringLiteral("7"), QStringLiteral("jours")));
    EXPECT_TRUE(ReadingOrder::drawsBefore(button(QStringLiteral("biPeriodChip_2")), QStringLiteral("30"), QStringLiteral("jours")));
    // A route sits under its platform's name, on the leading side.
    auto* route = named(tab, QStringLiteral("endpoint_glovo"))->findChild<QLabel*>(QStringLiteral("endpointPath"));
    ASSERT_NE(route, nullptr);
    // Mirrored, the leading side is the right one, so the middle of the drawn text must lie beyond
    // half the label's width. On a label 200 wide, that means past 100.
    EXPECT_GT(ReadingOrder::inkMiddle(route), route->width() / 2.0) << "the route keeps to the left, away from its name";
}

TEST_F(MultisiteBiPanelTest, CaptionsPluralAndOnlyLocalBranch)
{
    // The catalogue alone, with one product well stocked.
    db().writer()->execute(QStringLiteral("DELETE FROM products"));
    // The only product left once the table is emptied, which makes the caption below a singular "1
    // référence suivie". No warehouse is written by this test, yet one branch is expected in the
    // summaries.
    stored(31, QStringLiteral("Sucre"), 10, 50);
    sell(QStringLiteral("TK-9"), 5);
    openPanel(1200);
    ASSERT_EQ(tab->summaries().size(), 1);
    EXPECT_EQ(kpi(QStringLiteral("biKpiRevenue"), QStringLiteral("Caption")), QStringLiteral("1 ticket"));
    EXPECT_EQ(kpi(QStringLiteral("biKpiStock"), QStringLiteral("Caption")), QStringLiteral("1 référence suivie"));
    EXPECT_EQ(kpi(QStringLiteral("biKpiSites"), QStringLiteral("Value")), QStringLiteral("1"));
    EXPECT_EQ(kpi(QStringLiteral("biKpiLowStock"), QStringLiteral("Caption")), QStringLiteral("Tous les dépôts sont approvisionnés"));
    EXPECT_EQ(named(tab, QStringLiteral("biKpiLowStock"))->property("accent").toString(), AppTheme::primaryGreenOf(tab).name());
}

TEST_F(MultisiteBiPanelTest, PeriodChipsAndAFailedReloadKeepsTheFigures)
{
    seedTwoBranches();
    openPanel(1200);
    // The current chip starts nothing.
    QTest::mouseClick(button(QStringLiteral("biPeriodChip_2")), Qt::LeftButton);
    // Month is the period the panel opens with, so pressing its chip again must not start a read.
    EXPECT_FALSE(tab->isLoading());
    QTest::mouseClick(button(QStringLiteral("biPeriodChip_3")), Qt::LeftButton);
    // The period changes with the click itself, before the answer is in; only the figures wait for
    // the read.
    EXPECT_EQ(tab->period(), Period::all);
    waitRead();
    EXPECT_EQ(tab->summaries().size(), 2);

    // Without this table the next read fails, which is how the test gets an error after a good
    // load.
    db().writer()->execute(QStringLiteral("DROP TABLE product_warehouse_stock"));
    QTest::mouseClick(button(QStringLiteral("biRefreshButton")), Qt::LeftButton);
    waitRead();
    // Only the start of the message is compared, so the detail that follows it can vary.
    EXPECT_TRUE(tab->errorText().startsWith(QStringLiteral("Impossible de charger les indicateurs multi-sites : "))) << tab->errorText().toStdString();
    ASSERT_NE(named(tab, QStringLiteral("biErrorBanner")), nullptr);
    // The failed read must add the banner without emptying the panel: both branches and the 19.50
    // of revenue are still those of the last good load.
    EXPECT_EQ(tab->summaries().size(), 2);
    EXPECT_EQ(kpi(QStringLiteral("biKpiRevenue"), QStringLiteral("Value")), QStringLiteral("19,50 DH"));
    picture(tab, QStringLiteral("multisite_bi_error"));
}

// Needs no panel and no database: both functions are static and take all they use as arguments,
// the current time included.
TEST(MultisiteBiPanelRules, PeriodBoundsAndStandbyAddress)
{
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 30, 12));
    // Today starts at midnight, whereas the week goes back 604800 seconds, 7 x 86400, from the
    // present moment. For all, neither bound is set, which is different from a bound that happens
    // to be very old.
    EXPECT_EQ(MultiSiteBiPanel::resolvePeriodBounds(Period::today, now).first, QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_EQ(MultiSiteBiPanel::resolvePeriodBounds(Period::week, now).first, now.addSecs(-604800));
    EXPECT_EQ(MultiSiteBiPanel::resolvePeriodBounds(Period::month, now).second, now);
    EXPECT_FALSE(MultiSiteBiPanel::resolvePeriodBounds(Period::all, now).first.has_value());
    EXPECT_FALSE(MultiSiteBiPanel::resolvePeriodBounds(Period::all, now).second.has_value());
    struct Case {
        QString master, standby, base;
    };
    // In order: a bare master address is trimmed and gets the scheme and port 8089; one with a
    // port is kept as written; one with a scheme too; a master of blanks gives way to the standby
    // address, trimmed; and with both empty the result is empty. The first case also shows that
    // the master wins when both are given.
    for (const Case& c : {Case{QStringLiteral(" 192.168.1.20 "), QStringLiteral("http://10.0.0.9:8089"), QStringLiteral("http://192.168.1.20:8089")},
                          Case{QStringLiteral("192.168.1.20:9000"), QString(), QStringLiteral("192.168.1.20:9000")},
                          Case{QStringLiteral("http://caisse.local:8089"), QString(), QStringLiteral("http://caisse.local:8089")},
                          Case{QStringLiteral("  "), QStringLiteral(" http://10.0.0.9:8089 "), QStringLiteral("http://10.0.0.9:8089")},
                          Case{QString(), QString(), QString()}})
        EXPECT_EQ(MultiSiteBiPanel::standbyBaseAddress(c.master, c.standby), c.base) << c.master.toStdString();
}

TEST_F(MultisiteBiPanelTest, InfrastructureCardsFollowTheSettingsLive)
{
    // A secret made of blanks must count as missing. Both addresses are cleared here for the
    // connection test at the end, which relies on finding none.
    save([](SettingsUpdate& u) {
        u.glovoWebhookSecret = QStringLiteral("   ");
        u.yassirWebhookSecret = QStringLiteral("s3cr3t-yassir");
        u.masterServerIp = QString();
        u.standbySecondaryHostUrl = QString();
    });
    openPanel(1200);
    QWidget* glovo = named(tab, QStringLiteral("endpoint_glovo"));
    ASSERT_NE(glovo, nullptr);
    EXPECT_EQ(pillText(glovo->findChild<QWidget*>(QStringLiteral("secretState"))), QStringLiteral("Secret manquant"));
    EXPECT_EQ(pillText(named(tab, QStringLiteral("endpoint_yassir"))->findChild<QWidget*>(QStringLiteral("secretState"))), QStringLiteral("Secret configuré"));
    EXPECT_EQ(labelText(glovo, QStringLiteral("endpointPath")), QStringLiteral("POST /api/webhooks/delivery/glovo"));
    // The secret itself is never on screen.
    for (QLabel* label : tab->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("s3cr3t"))) << label->text().toStdString();
    EXPECT_EQ(pillText(named(tab, QStringLiteral("webhooksStatusPill"))), QStringLiteral("Webhooks Désactivés"));
    EXPECT_EQ(pillText(named(tab, QStringLiteral("standbyReplicationPill"))), QStringLiteral("Désactivé"));

    // Saved while the panel is open: the pills must change without a reload or a new panel.
    save([](SettingsUpdate& u) {
        u.deliveryWebhooksEnabled = true;
        u.hotStandbyEnabled = true;
        u.hotStandbySyncIntervalSec = 20;
    });
    TestSupport::settleLayouts();
    EXPECT_EQ(pillText(named(tab, QStringLiteral("webhooksStatusPill"))), QStringLiteral("Webhooks Actifs"));
    EXPECT_EQ(pillText(named(tab, QStringLiteral("standbyReplicationPill"))), QStringLiteral("Activé (20s)"));
    EXPECT_EQ(fitted(tab, QStringLiteral("standbyHostValue")), QStringLiteral("Non configuré"));
    // The count is read from the shared service instead of being assumed zero, since that instance
    // outlives a single test.
    EXPECT_EQ(fitted(tab, QStringLiteral("standbyMissesValue")), QStringLiteral("%1 / 3").arg(StandbyFailoverService::instance().consecutiveMisses()));

    // No address at all: a red message, and no request.
    QTest::mouseClick(button(QStringLiteral("standbyTestButton")), Qt::LeftButton);
    TestSupport::settleLayouts();
    EXPECT_FALSE(tab->isTestRunning());
    // The outcome is an optional: false means a test that failed, while an empty one would not
    // compare equal and would mean no outcome at all.
    EXPECT_EQ(tab->testOutcome(), std::optional<bool>(false));
    EXPECT_EQ(labelText(tab, QStringLiteral("standbyTestMessageText")), QStringLiteral("Aucune adresse Master ou Standby configurée dans les paramètres."));
    picture(tab, QStringLiteral("multisite_bi_infrastructure"));
}

TEST_F(MultisiteBiPanelTest, AnAnswerAfterThePanelClosedIsDropped)
{
    seedTwoBranches();
    load();
    // Built and destroyed in one statement, so the event loop has no chance to run in between and
    // a read started by the panel can only finish after it is gone.
    delete new MultiSiteBiPanel(*context, window.get());
    // First the workers finish, then the events they posted are delivered. In the other order, an
    // answer could be posted after the flush and go unnoticed.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    ASSERT_TRUE(TestSupport::flushPostedEvents());
}

// Two period changes in a row: the answer of the first must not land under the second chip.
// One pool thread makes the first answer arrive first.
TEST_F(MultisiteBiPanelTest, AnEarlierPeriodsAnswerDoesNotLand)
{
    seedTwoBranches();
    SaleOrder old;
    old.id = QStringLiteral("id-TK-OLD");
    old.localRef = QStringLiteral("TK-OLD");
    old.totalTtc = 100;
    old.totalHt = 100 / 1.2;
    old.totalVat = 100 - 100 / 1.2;
    old.paymentMethod = PaymentMethodType::cash;
    old.cashAmount = 100;
    old.amountPaid = 100;
    old.cashierName = QStringLiteral("Sara");
    // Forty days back lies outside the 30-day month but inside "all". The two periods thus give
    // different revenues, 19.50 and 119.50, and the number that lands tells which answer it was.
    old.createdAt = QDateTime::currentDateTime().addDays(-40);
    ASSERT_TRUE(db().sales().insertSale(old));
    openPanel(1440);
    ASSERT_EQ(tab->period(), Period::month);

    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // The pool is shared by the whole process, so its former size is kept and put back below.
    pool->setMaxThreadCount(1);
    QList<double> landed;
    // Notes the revenue shown at each finished load, so both the number of answers that landed and
    // their content can be checked.
    QObject::connect(tab, &MultiSiteBiPanel::loadFinished, tab, [&] {
        double revenue = 0;
        for (const BranchPerformanceSummary& s : tab->summaries())
            revenue += s.revenue_ttc;
        landed << revenue;
    });
    tab->choosePeriod(Period::all);
    tab->choosePeriod(Period::month);
    const bool drained = pool->waitForDone(10000);
    // Restored before the ASSERT, which would otherwise leave later tests with a single thread
    // when it fails.
    pool->setMaxThreadCount(threads);
    ASSERT_TRUE(drained);
    // An empty pool only means the reads are done. Their results still have to reach the panel
    // through the event loop.
    KAVRI_WAIT_TRUE(!tab->isLoading(), 10000);
    // Delivers whatever is still queued before counting, so that a second answer arriving late
    // would be seen.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    // Two reads were asked for and one may land. A size of 2 would mean that the dropped period
    // had been shown for a moment.
    ASSERT_EQ(landed.size(), 1);
    EXPECT_NEAR(landed.first(), 19.50, 0.001);
    EXPECT_EQ(tab->period(), Period::month);
}
