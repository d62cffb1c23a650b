/*
 * Runs the reports tab through its own buttons, chips and dialogs over a small set of March 2026
 * sales whose totals were worked out beforehand. A test stocks the products, inserts sales in the
 * database, opens the tab and then compares the text of the labels, strips and table models with
 * the hand-made figures. Sales have to be inserted before the tab is opened, or be followed by a
 * reload, to show up. Figures arrive asynchronously, so a change of period is followed by a wait
 * for figuresChanged, while a change of view only needs the layouts to settle. Pictures are taken
 * along the way in wide, narrow and right-to-left layouts.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "reading_order.h"
#include "config/app_theme.h"
#include "core/database/sales_store.h"
#include "views/management/analytics_daily_view.h"
#include "views/management/customer_statement_dialog.h"
#include "views/management/analytics_hourly_chart.h"
#include "views/management/analytics_overview_view.h"
#include "views/management/analytics_products_view.h"
#include "views/management/analytics_table_view.h"
#include "views/management/reports_period_bar.h"
#include "views/management/reports_range_dialog.h"
#include "views/management/reports_sub_tab_bar.h"
#include "views/management/reports_tab.h"
#include "views/shifts/shift_fitted_label.h"

namespace {

// Local time on a whole second. Tests that need the end of a day add the milliseconds themselves.
QDateTime march(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// Texts of the labels with this object name, in the order findChildren returns them, so the
// expected lists depend on the order of the widgets. isVisibleTo() asks whether a label would show
// if its parent did: labels of a view that is hidden behind the current one are left out.
QStringList texts(QWidget* parent, const QString& name)
{
    QStringList out;
    for (auto* label : parent->findChildren<QLabel*>(name)) {
        if (label->isVisibleTo(parent))
            out << label->text();
    }
    return out;
}

} // namespace

// Three sales over two March days, worked out by hand:
//  7/03 10:00  2 x Eau (12.00, 20 %, cost 6)   cash, Sara       24.00 = 20.00 HT + 4.00 VAT, margin 8.00
//  7/03 12:30  1 x Riz (10.55, 5.5 %, cost 2)  card, Karim      10.55 = 10.00 HT + 0.55 VAT, margin 8.00
//  6/03 09:15  1 x Eau                         cash, Sara       12.00 = 10.00 HT + 2.00 VAT, margin 4.00
class ReportsTabTest : public ManagementTabTest<ReportsTab> {
protected:
    Product water;
    Product rice;

    void SetUp() override
    {
        // The base class comes first because stock() below writes through db(). The admin login
        // lets the tests open the tab unlocked; the test of the locked tab logs out again.
        ManagementTabTest::SetUp();
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        water = stock(901, QStringLiteral("EAU-1"), QStringLiteral("Eau Minérale"), 12, 20, 6, QStringLiteral("Boissons"));
        rice = stock(902, QStringLiteral("RIZ-5"), QStringLiteral("Riz Basmati"), 10.55, 5.5, 2, QStringLiteral("Épicerie"));
    }

    // Stores a product and returns it as the catalogue reads it back, so the sales are built on
    // the stored values. The price without tax is derived from the price with tax: 12 / 1.20 =
    // 10.00 for water and 10.55 / 1.055 = 10.00 for rice, which keeps the margins round.
    Product stock(qint64 id, const QString& ref, const QString& label, double price, double vat, double cost, const QString& category)
    {
        const Product p = Product::fromMap({{"id", id},         {"ref", ref},           {"label", label},      {"price_ttc", price},
                                            {"price_ht", price / (1 + vat / 100)}, {"vat_rate", vat}, {"cost_price_ht", cost},
                                            {"stock_reel", 100}, {"category", category}});
        db().catalog().upsertProducts({p});
        return db().catalog().getProductById(id).value();
    }

    // Inserts a one-line sale paid in full by one method. A negative quantity makes a refund,
    // since the totals are copied from the line and follow its sign. The reference also gives the
    // id, so each sale in a test needs its own. Customer 0 stands for a sale without a customer.
    void sell(const QString& ref, const Product& product, double quantity, const QDateTime& when, PaymentMethodType method,
              const QString& cashier = QStringLiteral("Sara"), qint64 customerId = 0, const QString& customerName = QString())
    {
        SaleOrder s;
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.customerId = customerId;
        s.customerName = customerName;
        s.items = {CartItem(product, quantity)};
        s.totalTtc = s.items.first().totalTtc();
        s.totalHt = s.items.first().totalHt();
        // Taken as a difference, so that tax and price without tax add up to the total paid: 10.55
        // - 10.00 = 0.55 for rice.
        s.totalVat = s.totalTtc - s.totalHt;
        // The conditional below picks the field that receives the whole total: the card amount for
        // a card, the cash amount for any other method.
        s.paymentMethod = method;
        (method == PaymentMethodType::card ? s.cardAmount : s.cashAmount) = s.totalTtc;
        s.amountPaid = s.totalTtc;
        s.cashierName = cashier;
        s.createdAt = when;
        // A fatal assertion in a helper only leaves the helper. The calling test goes on after a
        // failed insert, and its figures then fail as well.
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    void sellFixture()
    {
        sell(QStringLiteral("TK-1"), water, 2, march(7, 10), PaymentMethodType::cash);
        sell(QStringLiteral("TK-2"), rice, 1, march(7, 12, 30), PaymentMethodType::card, QStringLiteral("Karim"));
        sell(QStringLiteral("TK-3"), water, 1, march(6, 9, 15), PaymentMethodType::cash);
    }

    // Waits for the figures of the period just chosen.
    void choose(const std::function<void()>& choice)
    {
        // The spy exists before the choice is made, so that no signal can be missed. wait() counts
        // only what is emitted once it has started, so the figures must come through the event
        // loop and not from inside the choice itself.
        QSignalSpy applied(tab, &ReportsTab::figuresChanged);
        choice();
        ASSERT_TRUE(applied.wait(10000));
        // The labels are read right after this helper returns, so the layouts have to take in the
        // new texts first.
        TestSupport::settleLayouts();
    }

    // A strip that isn't there gives a marker text, so the failed comparison says what is absent
    // instead of showing an empty list.
    QStringList stripValues(const QString& strip)
    {
        QWidget* s = tab->findChild<QWidget*>(strip);
        return s ? texts(s, QStringLiteral("metricValue")) : QStringList{QStringLiteral("<missing strip>")};
    }
    // An absent strip gives an empty list here. Callers that use value(n) then compare with an
    // empty string instead of reading past the end.
    QStringList stripSubtitles(const QString& strip)
    {
        QWidget* s = tab->findChild<QWidget*>(strip);
        return s ? texts(s, QStringLiteral("metricSubtitle")) : QStringList{};
    }

    // The index is the position in the bar: 0 overview, 1 products, 2 payment methods, 3 cashiers,
    // 4 VAT, 5 days and customers. The click goes through the button, so the bar's own handling is
    // exercised too.
    void showSubTab(int index)
    {
        tab->findChild<ReportsSubTabBar*>()->button(index)->click();
        TestSupport::settleLayouts();
    }

    QPushButton* chip(const QString& code) { return tab->findChild<ReportsPeriodBar*>()->chip(code); }
};

TEST_F(ReportsTabTest, OpensOnTheWholeHistoryWithTheOverviewFigures)
{
    sellFixture();
    open(1440, 900);
    ASSERT_TRUE(tab->isOpen());
    EXPECT_EQ(tab->period().code, QStringLiteral("ALL"));
    EXPECT_TRUE(chip(QStringLiteral("ALL"))->isChecked());
    EXPECT_FALSE(chip(QStringLiteral("TODAY"))->isChecked());
    EXPECT_EQ(chip(QStringLiteral("CUSTOM"))->text(), QStringLiteral("Personnalisé..."));
    ASSERT_NE(qobject_cast<AnalyticsOverviewView*>(tab->currentView()), nullptr);
    // 24.00 + 10.55 + 12.00 = 46.55 with tax, 40.00 without, 6.55 of VAT and 20.00 of margin. The
    // rates in the subtitles are both taken on the amount without tax: 6.55 / 40 = 16.375, shown
    // as 16.4 %, and 20 / 40 = 50 %.
    EXPECT_EQ(stripValues(QStringLiteral("analyticsFirstStrip")),
              (QStringList{QStringLiteral("46,55 DH"), QStringLiteral("40,00 DH"), QStringLiteral("6,55 DH"), QStringLiteral("20,00 DH")}));
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsFirstStrip")),
              (QStringList{QStringLiteral("Brut TTC : 46,55 DH"), QStringLiteral("Brut HT : 40,00 DH"), QStringLiteral("Taux effectif : 16.4%"),
                           QStringLiteral("Taux de marque : 50.0%")}));
    // The last value is the average ticket: 46.55 / 3 = 15.516..., shown as 15,52.
    EXPECT_EQ(stripValues(QStringLiteral("analyticsSecondStrip")),
              (QStringList{QStringLiteral("46,55 DH"), QStringLiteral("20,00 DH"), QStringLiteral("0,00 DH"), QStringLiteral("15,52 DH")}));
    // No refund and no discount: nothing reads as a negative zero.
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsSecondStrip")).value(2), QStringLiteral("0 avoir(s) · Remises : 0,00 DH"));
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsSecondStrip")).value(3), QStringLiteral("3 ticket(s) validé(s)"));
    // Only the end of the line is compared, which leaves the account text before it free.
    EXPECT_TRUE(labelText(tab, QStringLiteral("analyticsCashAccount")).endsWith(QStringLiteral(" · Période : Toutes les dates (Historique complet)")));

    auto* chart = tab->findChild<AnalyticsHourlyChart*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->countAt(10), 1);
    EXPECT_EQ(chart->countAt(9), 1);
    // Height follows the number of tickets, not the money: 12:00 took 10.55 against 24.00 at
    // 10:00, yet with one ticket in each busy hour its bar is 120 high. An hour without a ticket,
    // such as 15:00, keeps a stub of 7.2.
    EXPECT_DOUBLE_EQ(chart->barHeight(12), 120.0);
    EXPECT_DOUBLE_EQ(chart->barHeight(15), 7.2);
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsCategoryProfit")), (QStringList{QStringLiteral("+12,00 DH"), QStringLiteral("+8,00 DH")}));
    // Articles are counted by quantity, not by ticket line: 2 + 1 = 3 waters for 36.00.
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsCategoryDetail")).value(0), QStringLiteral("3 art. · 36,00 DH"));
    // A family's rate is its margin over its sales without tax, as the headline's 50.0 % and the
    // articles' view (40.0 % and 80.0 %) read it: 12 / 30 and 8 / 10, not 12 / 36 and 8 / 10.55.
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsCategoryMargin")), (QStringList{QStringLiteral("40.0% marge"), QStringLiteral("80.0% marge")}));
    EXPECT_TRUE(static_cast<AnalyticsOverviewView*>(tab->currentView())->cardsSideBySide());
    picture(tab, QStringLiteral("reports_overview_wide"));

    // Both are resized, since the tab sits in the window. At this width the cards must stack.
    tab->resize(600, 900);
    window->resize(600, 900);
    TestSupport::settleLayouts();
    EXPECT_FALSE(static_cast<AnalyticsOverviewView*>(tab->currentView())->cardsSideBySide());
    // The periods and the views scroll sideways, each button whole ("Aujourd'hui" read "urd").
    for (QPushButton* b : tab->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^reports(Period|SubTab)"))))
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    picture(tab, QStringLiteral("reports_overview_narrow"));

    // Stays in scope until the test ends, so the tab opened below and the checks after it run
    // right to left.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    delete tab;
    // The fixture's pointer is cleared once the tab is deleted, so nothing can reach the dead
    // widget before open() sets a new one.
    tab = nullptr;
    open(1280, 900);
    picture(tab, QStringLiteral("reports_overview_rtl"));
    // The shop's badge leads with its check on the right.
    auto* badge = tab->findChild<QLabel*>(QStringLiteral("analyticsShopBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(ReadingOrder::drawsBefore(badge->text(), badge->font(), QStringLiteral("Boutique"), CartViews::iconText(QStringLiteral("check_circle"))));
    for (const auto& [index, name] : {std::pair{3, "reports_cashiers_rtl"}, std::pair{4, "reports_vat_rtl"}, std::pair{5, "reports_daily_rtl"}}) {
        showSubTab(index);
        picture(tab, QString::fromLatin1(name));
    }
    // A table's header keeps its full stop after the word: "TICK.", not ".TICK".
    AnalyticsTableView* days = nullptr;
    int tickets = -1;
    // The loop above ended on the daily view, so of the tables under the tab only the visible one
    // is wanted. The search stops at the first header that contains the word, and tickets is used
    // only after days has been checked.
    for (AnalyticsTableView* shown : tab->findChildren<AnalyticsTableView*>())
        for (int column = 0; column < shown->model()->columnCount() && !days; ++column)
            if (shown->isVisible() && shown->model()->headerData(column, Qt::Horizontal).toString().contains(QStringLiteral("TICK."))) {
                days = shown;
                tickets = column;
            }
    ASSERT_NE(days, nullptr);
    EXPECT_TRUE(ReadingOrder::drawsBefore(days->model()->headerData(tickets, Qt::Horizontal).toString(), days->horizontalHeader()->font(),
                                          QStringLiteral("TICK"), QStringLiteral(".")));
    showSubTab(2);
    picture(tab, QStringLiteral("reports_payments_rtl"));
    showSubTab(1);
    picture(tab, QStringLiteral("reports_products_rtl"));

    // The period chips read in French order.
    EXPECT_TRUE(ReadingOrder::drawsBefore(chip(QStringLiteral("7DAYS")), QStringLiteral("7"), QStringLiteral("Jours")));
    EXPECT_TRUE(ReadingOrder::drawsBefore(chip(QStringLiteral("CUSTOM")), QStringLiteral("Personnalisé"), QStringLiteral("...")));
    // An amount of the table reads "36,00 DH": the figure, then its currency.
    auto* table = tab->findChild<AnalyticsTableView*>();
    ASSERT_NE(table, nullptr);
    QModelIndex amount;
    // The column is found by its text instead of a fixed number. 36,00 DH is what the three waters
    // of the first row sold for.
    for (int column = 0; column < table->model()->columnCount() && !amount.isValid(); ++column)
        if (table->model()->index(0, column).data().toString() == QStringLiteral("36,00 DH"))
            amount = table->model()->index(0, column);
    ASSERT_TRUE(amount.isValid());
    // visualRect() is in viewport coordinates, so the picture has to be of the viewport and not of
    // the whole table with its header.
    const QImage cells = table->viewport()->grab().toImage();
    // Drawn in a little, so that the corner pixel taken as background and the ink that is measured
    // lie inside the cell, away from its edges.
    const QRect cell = table->visualRect(amount).adjusted(2, 4, -2, -4);
    // The ink on each side of the gap is compared: the five characters of "36,00" take more than
    // the two of "DH", so the larger part has to come first.
    const auto [before, after] = ReadingOrder::inkAroundGap(cells, cells.pixelColor(cell.topLeft()), cell);
    EXPECT_GT(before, after) << "the currency comes before the figure";
}

TEST_F(ReportsTabTest, BeforeAnyFiguresEveryAmountReadsZeroAndEveryListIsEmpty)
{
    // Built directly instead of through open(), and with no sale inserted, so the views show what
    // they hold before any figures reach them.
    tab = new ReportsTab(*context, window.get());
    tab->resize(1280, 900);
    tab->show();
    TestSupport::settleLayouts();
    EXPECT_EQ(stripValues(QStringLiteral("analyticsFirstStrip")),
              (QStringList{QStringLiteral("0,00 DH"), QStringLiteral("0,00 DH"), QStringLiteral("0,00 DH"), QStringLiteral("0,00 DH")}));
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsFirstStrip")).value(2), QStringLiteral("Taux effectif : 0.0%"));
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsSecondStrip")).value(2), QStringLiteral("0 avoir(s) · Remises : 0,00 DH"));
    EXPECT_EQ(labelText(tab, QStringLiteral("analyticsEmpty")), QStringLiteral("Aucune vente par catégorie enregistrée."));
    // No hour has a ticket, so there is no tallest bar to scale against. The bar must still get
    // the height of an empty hour.
    EXPECT_DOUBLE_EQ(tab->findChild<AnalyticsHourlyChart*>()->barHeight(8), 7.2);

    const QList<std::pair<int, QString>> empties = {
        {2, QStringLiteral("Aucun encaissement sur la période sélectionnée.")},
        {3, QStringLiteral("Aucune activité caissier enregistrée.")},
        {4, QStringLiteral("Aucune opération enregistrée sur cette période.")},
    };
    for (const auto& [index, sentence] : empties) {
        showSubTab(index);
        EXPECT_EQ(labelText(tab, QStringLiteral("analyticsEmpty")), sentence) << index;
    }
    showSubTab(1);
    auto* products = qobject_cast<AnalyticsProductsView*>(tab->currentView());
    ASSERT_NE(products, nullptr);
    AnalyticsTableModel* model = products->table()->tableModel();
    // The sentence takes a row of the table itself, and the total stays below it in row 1.
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Aucune vente d'article pour la période sélectionnée."));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("TOTAL (0 références)"));
    showSubTab(5);
    EXPECT_EQ(static_cast<AnalyticsDailyView*>(tab->currentView())->daysTable()->tableModel()->index(0, 0).data().toString(),
              QStringLiteral("Aucune vente enregistrée sur cette période."));
    EXPECT_EQ(labelText(tab, QStringLiteral("analyticsEmpty")), QStringLiteral("Aucune donnée client sur cette période."));
}

TEST_F(ReportsTabTest, APeriodChoiceKeepsItsBoundsThroughTheWindowsReloads)
{
    sellFixture();
    open(1280, 900);
    // Chosen at 14:10 on 7 March: that day only, until a chip is tapped again.
    choose([&] { tab->setPeriod(QStringLiteral("TODAY"), march(7, 14, 10)); });
    EXPECT_TRUE(chip(QStringLiteral("TODAY"))->isChecked());
    EXPECT_FALSE(chip(QStringLiteral("ALL"))->isChecked());
    EXPECT_EQ(stripValues(QStringLiteral("analyticsFirstStrip")).value(0), QStringLiteral("34,55 DH"));
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsSecondStrip")).value(3), QStringLiteral("2 ticket(s) validé(s)"));
    EXPECT_TRUE(labelText(tab, QStringLiteral("analyticsCashAccount")).endsWith(QStringLiteral("Période : Aujourd'hui")));

    // A sale in the last second of that day and one of the next: the window's reload counts
    // only the first (the day ends with its last second, not at its start).
    sell(QStringLiteral("TK-4"), water, 1, march(7, 23, 59, 59).addMSecs(400), PaymentMethodType::cash);
    sell(QStringLiteral("TK-5"), water, 1, march(8, 0, 0), PaymentMethodType::cash);
    QSignalSpy applied(tab, &ReportsTab::figuresChanged);
    // The reload is given no date. If it worked out "today" again from the clock, the March sales
    // would drop out; it has to use the bounds kept from the choice.
    context->loadData(true);
    ASSERT_TRUE(applied.wait(10000));
    // 34.55 + 12.00 for TK-4. An end at 23:59:59.000 would lose that sale and give 34.55, and
    // counting TK-5 would give 58.55. The whole history would now be 70.55, so the match with the
    // opening total of 46.55 is a coincidence.
    EXPECT_EQ(tab->stats().value(QStringLiteral("net_sales_ttc")).toDouble(), 46.55);
    EXPECT_EQ(tab->period().end, march(7, 23, 59, 59).addMSecs(999));

    // Two choices in a row: only the figures of the last one are applied.
    choose([&] {
        tab->setPeriod(QStringLiteral("YESTERDAY"), march(7, 14, 10));
        tab->setPeriod(QStringLiteral("ALL"));
    });
    // All five sales. Yesterday's figures would count only TK-3, so a result of 1 would mean that
    // the first choice had won.
    EXPECT_EQ(tab->stats().value(QStringLiteral("sales_count")).toLongLong(), 5);
    EXPECT_FALSE(tab->isLoadingFigures());

    // Changing the view keeps the period and reads nothing.
    showSubTab(4);
    EXPECT_FALSE(tab->isLoadingFigures());
    EXPECT_EQ(tab->period().code, QStringLiteral("ALL"));
}

TEST_F(ReportsTabTest, TheCustomRangeCoversWholeDaysAndADismissedPickerChangesNothing)
{
    sellFixture();
    open(1280, 900);
    // Declared out here because the dialog is only reachable inside the handler. They start as
    // invalid dates, so the comparisons below fail if the handler doesn't run.
    QDate proposedFirst, proposedLast, latest;
    // The handler is set up before the call that opens the dialog, because pickCustomRange()
    // doesn't return until the dialog has been dealt with.
    whenModal<ReportsRangeDialog>([&](ReportsRangeDialog* d) {
        proposedFirst = d->firstDay();
        proposedLast = d->lastDay();
        latest = d->findChild<QCalendarWidget*>(QStringLiteral("reportsRangeLast"))->maximumDate();
        d->setRange(QDate(2026, 3, 6), QDate(2026, 3, 6));
        picture(d, QStringLiteral("reports_range_dialog"));
        d->accept();
    });
    choose([&] { tab->pickCustomRange(march(15, 14, 10)); });
    // From "Tout" the picker proposes the last seven days, and stops at tomorrow.
    EXPECT_EQ(proposedFirst, QDate(2026, 3, 8));
    EXPECT_EQ(proposedLast, QDate(2026, 3, 15));
    EXPECT_EQ(latest, QDate(2026, 3, 16));
    // The same day at both ends isn't an empty range: it runs from midnight to 23:59:59.999 and so
    // takes in TK-3 at 09:15.
    EXPECT_EQ(tab->period().start, march(6, 0, 0, 0));
    EXPECT_EQ(tab->period().end, march(6, 23, 59, 59).addMSecs(999));
    EXPECT_EQ(chip(QStringLiteral("CUSTOM"))->text(), QStringLiteral("06/03/2026 - 06/03/2026"));
    EXPECT_TRUE(chip(QStringLiteral("CUSTOM"))->isChecked());
    EXPECT_FALSE(chip(QStringLiteral("ALL"))->isChecked());
    EXPECT_EQ(stripValues(QStringLiteral("analyticsFirstStrip")).value(0), QStringLiteral("12,00 DH"));

    bool seen = false;
    whenModal<ReportsRangeDialog>([](ReportsRangeDialog* d) { d->reject(); }, &seen);
    // Called without choose(), since a dismissed dialog must not start a load and waiting for
    // figuresChanged would only time out.
    tab->pickCustomRange(march(15, 14, 10));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(tab->isLoadingFigures());
    EXPECT_EQ(tab->period().start, march(6, 0, 0, 0));
    EXPECT_TRUE(chip(QStringLiteral("CUSTOM"))->isChecked());

    // A period without a sale: zeros.
    whenModal<ReportsRangeDialog>([](ReportsRangeDialog* d) {
        d->setRange(QDate(2025, 1, 1), QDate(2025, 1, 31));
        d->accept();
    });
    // figuresChanged must come even when the period holds no sale, otherwise the earlier 12.00
    // would stay on screen.
    choose([&] { tab->pickCustomRange(march(15, 14, 10)); });
    EXPECT_EQ(stripValues(QStringLiteral("analyticsFirstStrip")).value(0), QStringLiteral("0,00 DH"));
    picture(tab, QStringLiteral("reports_custom_empty_period"));
}

TEST_F(ReportsTabTest, WithoutTheRightTheTabStaysLockedUntilASupervisorAuthorises)
{
    // SetUp logged an admin in, so that session is closed before the cashier's begins. The manager
    // is added before the tab opens, to have someone who can authorise.
    people.auth->logout();
    login(QStringLiteral("cashier"), QStringLiteral("2580"));
    addManager();
    open(1280, 800);
    EXPECT_FALSE(tab->isOpen());
    EXPECT_EQ(labelText(tab, QStringLiteral("reportsLockedText")), QStringLiteral("Votre profil n'a pas le droit \"Voir Prix d'Achat & Marges\"."));
    picture(tab, QStringLiteral("reports_locked"));

    bool asked = false;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { d->reject(); }, &asked);
    named<QPushButton>(tab, QStringLiteral("reportsUnlock"))->click();
    EXPECT_TRUE(asked);
    // Both the tab and the context are checked, because the right is held by the context and the
    // tab only shows it. A refused dialog must change neither.
    EXPECT_FALSE(tab->isOpen());
    EXPECT_FALSE(context->costAndProfitUnlocked());

    // Nothing accepts the dialog here: typing the code on the keyboard has to be enough to
    // validate it. The tab then opens in place, without being built again.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); }, &asked);
    named<QPushButton>(tab, QStringLiteral("reportsUnlock"))->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(tab->isOpen());
    EXPECT_TRUE(context->costAndProfitUnlocked());
}

TEST_F(ReportsTabTest, TheTenderCashierVatProductAndDailyViewsShowTheFixture)
{
    sellFixture();
    open(1440, 900);

    showSubTab(2);
    // Largest total first. Cash holds TK-1 and TK-3, 24.00 + 12.00 = 36.00, and 36.00 / 46.55 =
    // 77.3 %; the card's 10.55 makes the other 22.7 %.
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsMethodLabel")).join('|'), QStringLiteral("Espèces|Carte Bancaire / TPE"));
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsMethodTotal")).join('|'), QStringLiteral("36,00 DH|10,55 DH"));
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsMethodShare")).join('|'), QStringLiteral("77.3% du C.A|22.7% du C.A"));
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsMethodCount")).join('|'), QStringLiteral("2 transaction(s)|1 transaction(s)"));
    picture(tab, QStringLiteral("reports_payments_wide"));

    showSubTab(3);
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsCashierName")).join('|'), QStringLiteral("Sara|Karim"));
    // Sara's margin is 8.00 + 4.00 over her two tickets; Karim's is the 8.00 of the rice.
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsCashierMargin")).join('|'), QStringLiteral("+12,00 DH|+8,00 DH"));
    picture(tab, QStringLiteral("reports_cashiers_wide"));

    showSubTab(4);
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsVatRate")).join('|'), QStringLiteral("20%|5.5%"));
    // Each rate's share is taken on sales with tax, 36.00 / 46.55. On the tax alone, 6.00 / 6.55,
    // the first would read 91.6 %.
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsVatShare")).join('|'), QStringLiteral("77.3%|22.7%"));
    EXPECT_EQ(stripValues(QStringLiteral("analyticsVatStrip")),
              (QStringList{QStringLiteral("40,00 DH"), QStringLiteral("6,55 DH"), QStringLiteral("0,00 DH"), QStringLiteral("46,55 DH")}));
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsVatStrip")).mid(1, 2),
              (QStringList{QStringLiteral("Brute : 6,55 DH · Avoirs : 0,00 DH"), QStringLiteral("Remises : 0,00 DH · Avoirs : 0,00 DH")}));
    picture(tab, QStringLiteral("reports_vat_wide"));

    showSubTab(5);
    AnalyticsTableModel* days = static_cast<AnalyticsDailyView*>(tab->currentView())->daysTable()->tableModel();
    // One row for each day with sales and no total row, unlike the products table. The latest day
    // comes first.
    ASSERT_EQ(days->rowCount(), 2);
    EXPECT_EQ(days->index(0, 0).data().toString(), QStringLiteral("2026-03-07"));
    EXPECT_EQ(days->index(0, 1).data().toString(), QStringLiteral("2"));
    // Column 6 is the day's net with tax, 24.00 + 10.55. Column 7 is the margin, 10.00 - 6.00 =
    // 4.00 for the single water of 6 March.
    EXPECT_EQ(days->index(0, 6).data().toString(), QStringLiteral("34,55 DH"));
    EXPECT_EQ(days->index(1, 7).data().toString(), QStringLiteral("4,00 DH"));
    EXPECT_EQ(labelText(tab, QStringLiteral("analyticsHeadingTrailing")), QStringLiteral("2 jour(s) actif(s)"));
    EXPECT_EQ(labelText(tab, QStringLiteral("analyticsWalkIn")), QStringLiteral("Passage"));
    picture(tab, QStringLiteral("reports_daily_wide"));

    tab->resize(600, 900);
    window->resize(600, 900);
    for (int index : {2, 3, 4, 5}) {
        showSubTab(index);
        picture(tab, QStringLiteral("reports_view%1_narrow").arg(index));
    }
}

TEST_F(ReportsTabTest, TheProductsViewFiltersSortsAndKeepsItsChoicesAcrossViews)
{
    sellFixture();
    open(1440, 900);
    showSubTab(1);
    auto* view = qobject_cast<AnalyticsProductsView*>(tab->currentView());
    ASSERT_NE(view, nullptr);
    AnalyticsTableModel* model = view->table()->tableModel();
    // Two products and the total row, which is last.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Eau Minérale"));
    EXPECT_EQ(model->index(0, 0).data(AnalyticsTableModel::detailRole).toString(), QStringLiteral("EAU-1 · Boissons"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(model->index(0, 6).data().toString(), QStringLiteral("40.0%"));
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("TOTAL (2 références)"));
    EXPECT_EQ(model->index(2, 4).data().toString(), QStringLiteral("46,55 DH"));
    EXPECT_EQ(model->index(2, 5).data().toString(), QStringLiteral("+20,00 DH"));
    picture(tab, QStringLiteral("reports_products_wide"));

    // Lower-case text finds the reference written in capitals.
    QTest::keyClicks(view->filterField(), QStringLiteral("riz"));
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Riz Basmati"));
    // The total row follows the filter: it counts the one reference still listed, not the two that
    // were sold.
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("TOTAL (1 références)"));
    view->filterField()->clear();

    // Margin, smallest first: rice's 8.00 before water's 12.00.
    view->sortChoice()->setCurrentIndex(2);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit view->sortChoice()->activated(2);
    view->directionButton()->click();
    EXPECT_EQ(view->directionButton()->toolTip(), QStringLiteral("Ordre croissant"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Riz Basmati"));

    showSubTab(0);
    showSubTab(1);
    // Asked for again after the round trip, because the view and the model held from before may no
    // longer be the ones on screen.
    view = qobject_cast<AnalyticsProductsView*>(tab->currentView());
    EXPECT_EQ(view->sortChoice()->currentData().toString(), QStringLiteral("margin"));
    EXPECT_EQ(view->directionButton()->toolTip(), QStringLiteral("Ordre croissant"));
    EXPECT_EQ(view->table()->tableModel()->index(0, 0).data().toString(), QStringLiteral("Riz Basmati"));

    tab->resize(600, 900);
    window->resize(600, 900);
    TestSupport::settleLayouts();
    // The table keeps its minimum width even where the window is narrower than its columns need.
    EXPECT_GE(view->table()->width(), AnalyticsProductsView::kTableMinimumWidth);
    picture(tab, QStringLiteral("reports_products_narrow"));
}

TEST_F(ReportsTabTest, ARefundDayAndAKnownCustomersStatementInTheDailyView)
{
    // Only customer 7 is stored. Customer 99 exists in the sale alone, as an id and a name, which
    // is how a customer since removed from the list looks.
    Customer hassan;
    hassan.id = 7;
    hassan.name = QStringLiteral("Hassan Alami");
    db().people().upsertCustomers({hassan});
    sell(QStringLiteral("TK-1"), water, 2, march(7, 10), PaymentMethodType::cash, QStringLiteral("Sara"), 7, QStringLiteral("Hassan Alami"));
    sell(QStringLiteral("TK-2"), rice, 1, march(7, 12), PaymentMethodType::card, QStringLiteral("Sara"), 99, QStringLiteral("Ancien Client"));
    // One of the two waters comes back a day later: -12.00 with tax, -10.00 without and -2.00 of
    // VAT.
    sell(QStringLiteral("AV-TK-1"), water, -1, march(8, 10), PaymentMethodType::cash, QStringLiteral("Sara"), 7, QStringLiteral("Hassan Alami"));
    open(1440, 900);
    showSubTab(5);
    AnalyticsTableModel* days = static_cast<AnalyticsDailyView*>(tab->currentView())->daysTable()->tableModel();
    ASSERT_EQ(days->rowCount(), 2);
    // The day with only the refund: no ticket, nothing gross, the refund in red, net negative.
    EXPECT_EQ(days->index(0, 0).data().toString(), QStringLiteral("2026-03-08"));
    EXPECT_EQ(days->index(0, 1).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(days->index(0, 2).data().toString(), QStringLiteral("0,00 DH"));
    EXPECT_EQ(days->index(0, 3).data().toString(), QStringLiteral("-12,00 DH"));
    EXPECT_EQ(days->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), AppTheme::accentRedOf(tab));
    EXPECT_EQ(days->index(0, 6).data().toString(), QStringLiteral("-12,00 DH"));
    // The refund keeps its minus; the discounts, none given, have none.
    showSubTab(4);
    // Gross VAT is 4.00 + 0.55 = 4.55 from the two sales. The refund's 2.00 is shown beside it,
    // not taken off it.
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsVatStrip")).mid(1, 2),
              (QStringList{QStringLiteral("Brute : 4,55 DH · Avoirs : -2,00 DH"), QStringLiteral("Remises : 0,00 DH · Avoirs : -12,00 DH")}));
    showSubTab(0);
    EXPECT_EQ(stripSubtitles(QStringLiteral("analyticsSecondStrip")).value(2), QStringLiteral("1 avoir(s) · Remises : 0,00 DH"));
    showSubTab(5);
    // Net 12.00 against 10.55: Hassan first. The customer still in the list has the statement button; the one no longer there reads "Passage".
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsCustomerName")).join('|'), QStringLiteral("Hassan Alami|Ancien Client"));
    EXPECT_EQ(texts(tab, QStringLiteral("analyticsWalkIn")), QStringList{QStringLiteral("Passage")});
    picture(tab, QStringLiteral("reports_daily_refund_and_statement"));

    // The button's object name ends with the customer's id.
    auto* statement = named<QPushButton>(tab, QStringLiteral("analyticsStatement7"));
    ASSERT_NE(statement, nullptr);
    bool seen = false;
    QString shownFor;
    whenModal<CustomerStatementDialog>([&](CustomerStatementDialog* d) { shownFor = d->windowTitle(); }, &seen);
    // Both spies are in place before the click, so that they cover the dialog as well as the load
    // that follows it.
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    QSignalSpy loading(context.get(), &ManagementContext::loadingChanged);
    statement->click();
    EXPECT_TRUE(seen);
    // The load must finish after click() has returned, as wait() doesn't count earlier signals. It
    // also has to stay quiet: loadingChanged isn't emitted at any point from the click to the end
    // of the load.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(loading.count(), 0);
}
