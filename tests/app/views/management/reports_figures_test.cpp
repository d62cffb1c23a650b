/*
 * Checks the calculations behind the management reports by calling the views' static functions and
 * small value types directly with hand-made input. Period bounds are built from a moment passed
 * in, so results don't depend on when the tests run. Figures come from loosely typed variant maps,
 * and much of the checking concerns which key wins when one is absent or has the wrong type, and
 * how rounding, capping and sorting show in the final text. One test changes the process time
 * zone, which is shared state, through a guard that restores it on leaving scope.
 */
#include <gtest/gtest.h>

#include <ctime>

#include <QVariantList>
#include <QVariantMap>

#include "views/management/analytics_figures.h"
#include "views/management/analytics_hourly_chart.h"
#include "views/management/analytics_overview_view.h"
#include "views/management/analytics_payments_view.h"
#include "views/management/analytics_products_view.h"
#include "views/management/analytics_vat_view.h"
#include "views/management/reports_period.h"

namespace {

// The year is always 2024, a leap year, so the day before 1 March is 29 February. Seconds and
// milliseconds default to zero, which makes at(5, 1, 0, 0) the first instant of that day.
QDateTime at(int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second, ms));
}

} // namespace

TEST(ReportsPeriodTest, EachCodeFixesItsBoundsFromTheMomentOfTheChoice)
{
    // The odd seconds and milliseconds show whether a bound is copied from this moment or snapped
    // to the edge of a day.
    const QDateTime now = at(5, 15, 14, 10, 5, 250);
    struct Case {
        QString code;
        // An empty optional means the period is open on that side, as both sides are for ALL.
        std::optional<QDateTime> start, end;
        QString label;
    };
    // TODAY and YESTERDAY run to the last millisecond of their day, while 7DAYS and MONTH stop at
    // the moment of the choice. 7DAYS goes back seven days and keeps the time of day: 15 May
    // 14:10:05.250 gives 8 May 14:10:05.250. WEEK stands for a code the function doesn't know,
    // which must behave like ALL.
    const QList<Case> cases = {
        {QStringLiteral("TODAY"), at(5, 15, 0, 0), at(5, 15, 23, 59, 59, 999), QStringLiteral("Aujourd'hui")},
        {QStringLiteral("YESTERDAY"), at(5, 14, 0, 0), at(5, 14, 23, 59, 59, 999), QStringLiteral("Hier")},
        {QStringLiteral("7DAYS"), at(5, 8, 14, 10, 5, 250), now, QStringLiteral("7 derniers jours")},
        {QStringLiteral("MONTH"), at(5, 1, 0, 0), now, QStringLiteral("Ce mois-ci")},
        {QStringLiteral("ALL"), std::nullopt, std::nullopt, QStringLiteral("Toutes les dates (Historique complet)")},
        {QStringLiteral("WEEK"), std::nullopt, std::nullopt, QStringLiteral("Toutes les dates (Historique complet)")},
    };
    for (const Case& c : cases) {
        const ReportsPeriod p = ReportsPeriod::fixed(c.code, now);
        EXPECT_EQ(p.start, c.start) << c.code.toStdString();
        EXPECT_EQ(p.end, c.end) << c.code.toStdString();
        EXPECT_EQ(p.label(), c.label) << c.code.toStdString();
        // The chip for a custom range keeps its generic text as long as a preset period is chosen.
        EXPECT_EQ(p.customChipText(), QStringLiteral("Personnalisé...")) << c.code.toStdString();
    }
    // Just after midnight, yesterday is the calendar day before.
    EXPECT_EQ(ReportsPeriod::fixed(QStringLiteral("YESTERDAY"), at(3, 1, 0, 5)).start, QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

// The shop's clock zone for one test, put back after it.
class ShopClockZone {
public:
    // The old value has to be read before the body overwrites it, which the initializer list
    // guarantees.
    explicit ShopClockZone(const char* zone)
        : _had(qEnvironmentVariableIsSet("TZ"))
        , _before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library caches the zone, so a change to TZ is only sure to take effect after
        // tzset().
        tzset();
    }
    ~ShopClockZone()
    {
        // A variable that was unset must be removed again, because an empty TZ is not the same as
        // no TZ.
        if (_had)
            qputenv("TZ", _before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Needed beside the saved bytes: qgetenv returns an empty array both for an unset variable and
    // for an empty one.
    bool _had;
    QByteArray _before;
};

// Casablanca's clock went from 02:00 to 03:00 on 22 March 2026, a day of 23 hours: half an hour
// after the next midnight, 86,400 seconds back fall on the 21st, yet yesterday is the 22nd.
TEST(ReportsPeriodTest, YesterdayIsTheCalendarDayBeforeAfterADayOfTwentyThreeHours)
{
    // Has to come before any QDateTime below, since these are in local time and are resolved with
    // the zone in force.
    ShopClockZone casablanca("Africa/Casablanca");
    const QDateTime now(QDate(2026, 3, 23), QTime(0, 30));
    // Proves the zone data holds the short day. From 00:30 on the 23rd, 30 minutes back reach
    // midnight, 23 hours more use up the 22nd, and the last 30 minutes land at 23:30 on the 21st.
    // Without that change the test would prove nothing, so it stops here.
    ASSERT_EQ(now.addSecs(-86400).date(), QDate(2026, 3, 21)) << "the zone's change of clock is not known here";
    const ReportsPeriod p = ReportsPeriod::fixed(QStringLiteral("YESTERDAY"), now);
    EXPECT_EQ(p.start, QDateTime(QDate(2026, 3, 22), QTime(0, 0)));
    EXPECT_EQ(p.end, QDateTime(QDate(2026, 3, 22), QTime(23, 59, 59, 999)));
}

// The later date is passed first, so the range must swap its ends before widening them to 00:00
// and 23:59:59.999.
TEST(ReportsPeriodTest, ACustomRangeTakesWholeDaysEvenPickedBackwards)
{
    const ReportsPeriod p = ReportsPeriod::custom(QDate(2024, 5, 15), QDate(2024, 5, 1));
    EXPECT_EQ(p.start, at(5, 1, 0, 0));
    EXPECT_EQ(p.end, at(5, 15, 23, 59, 59, 999));
    EXPECT_EQ(p.label(), QStringLiteral("01/05/2024 - 15/05/2024"));
    EXPECT_EQ(p.customChipText(), p.label());
    ReportsPeriod open = p;
    // A missing bound leaves its side of the label blank and keeps the separator.
    open.start.reset();
    EXPECT_EQ(open.label(), QStringLiteral(" - 15/05/2024"));
}

TEST(AnalyticsFiguresTest, ValuesCountOnlyAsNumbersAndFallBackInOrder)
{
    // Each entry sets up one fallback. The text "12" is not a number, so net TTC moves on to
    // total_sales_ttc. The null netCostHt gives way to total_cogs_ht. The count 3.9 is cut to 3,
    // not rounded to 4. Profit has no key at all and becomes 0.
    const QVariantMap stats = {{"net_sales_ttc", QStringLiteral("12")}, {"total_sales_ttc", 10}, {"net_sales_ht", 8.5},
                               {"sales_count", 3.9},                      {"netCostHt", QVariant()}, {"total_cogs_ht", 4}};
    const AnalyticsFigures::Headline h = AnalyticsFigures::Headline::of(stats);
    EXPECT_DOUBLE_EQ(h.netTtc, 10);
    EXPECT_DOUBLE_EQ(h.netHt, 8.5);
    EXPECT_DOUBLE_EQ(h.costHt, 4);
    EXPECT_EQ(h.salesCount, 3);
    EXPECT_DOUBLE_EQ(h.profitHt, 0);
    EXPECT_TRUE(h.hourly.isEmpty());
    // The minus sign depends on the rounded amount: 0.004 rounds to zero and gets none, 0.006
    // rounds to one centime and does.
    EXPECT_EQ(AnalyticsFigures::deduction(0.004), QStringLiteral("0,00 DH"));
    EXPECT_EQ(AnalyticsFigures::deduction(0.006), QStringLiteral("-0,01 DH"));
    EXPECT_EQ(AnalyticsFigures::percent(-0.04), QStringLiteral("0.0"));
    // 104.25 is exact in binary, so this is a true tie and pins rounding upwards; half-to-even
    // would give 104.2. The value also shows that percentages above 100 are not capped here.
    EXPECT_EQ(AnalyticsFigures::percent(104.25), QStringLiteral("104.3"));
}

TEST(AnalyticsVatViewTest, RateRowsReadListsOrMapsHighestRateFirst)
{
    // Rows are deliberately out of order and uneven. The zero rate has only base_ht, which must
    // stand in for net_ht, and its 2.5 items are cut to 2. The text entry must be skipped. The
    // blank rate_label on the 20 row must be replaced by a label built from the rate.
    const QVariantList list = {
        QVariantMap{{"rate", 0}, {"items_count", 2.5}, {"base_ht", 5}, {"total_ttc", 5}},
        QVariantMap{{"rate", 5.5}, {"net_ht", 10}, {"net_vat", 0.55}, {"net_ttc", 10.55}, {"refund_ttc", 0.004}},
        QStringLiteral("not a row"),
        QVariantMap{{"rate", 20}, {"rate_label", QStringLiteral("  ")}, {"net_ttc", 150}, {"share_pct", 7}},
    };
    // The same rows keyed by rate. The map orders keys as text ("0", "20", "5.5"), so the expected
    // 20, 5.5, 0 can only come from a numeric sort.
    QVariantMap byRate;
    for (const QVariant& row : list) {
        // Without this check the text entry would be stored under an empty key.
        if (row.typeId() == QMetaType::QVariantMap)
            byRate.insert(row.toMap().value("rate").toString(), row);
    }
    for (const QVariant& breakdown : {QVariant(list), QVariant(byRate)}) {
        // The second argument is the net sales that shares are measured against: 10.55 out of 100
        // gives 10.55 %, and 150 out of 100 would give 150 %.
        const auto rows = AnalyticsVatView::rateRows({{"vat_breakdown", breakdown}}, 100);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows.at(0).label, QStringLiteral("TVA 20%"));
        EXPECT_DOUBLE_EQ(rows.at(0).share, 100.0); // above the net sales: capped
        EXPECT_EQ(rows.at(1).label, QStringLiteral("TVA 5.5%"));
        EXPECT_DOUBLE_EQ(rows.at(1).share, 10.55);
        EXPECT_EQ(rows.at(2).label, QStringLiteral("0% (Exonéré)"));
        EXPECT_EQ(rows.at(2).articles, 2);
        EXPECT_DOUBLE_EQ(rows.at(2).netHt, 5);
    }
    // Without net sales (refunds only), the stored share stands.
    EXPECT_DOUBLE_EQ(AnalyticsVatView::rateRows({{"vat_breakdown", list}}, 0).at(0).share, 7);
    // Negative net sales give no usable ratio either, and the 5.5 row has no share_pct to fall
    // back on, so its share is 0.
    EXPECT_DOUBLE_EQ(AnalyticsVatView::rateRows({{"vat_breakdown", list}}, -20).at(1).share, 0);
    EXPECT_TRUE(AnalyticsVatView::rateRows({{"vat_breakdown", 3}}, 100).isEmpty());
}

TEST(AnalyticsProductsViewTest, FilterSortAndQuantityForms)
{
    // "abc" appears once in a reference, once in a category and once in a label, in differing
    // case, so each searched field is covered. Lait has it nowhere.
    const QVariantList products = {
        QVariantMap{{"ref", QStringLiteral("ABC-1")}, {"label", QStringLiteral("Thé Vert")}, {"quantity", 3}, {"total_ttc", 30}, {"profit_ht", 5}},
        QVariantMap{{"ref", QStringLiteral("X-2")}, {"label", QStringLiteral("Café")}, {"category", QStringLiteral("abc boissons")}, {"quantity", 2.5},
                    {"total_ttc", 50}, {"profit_ht", -2}},
        QVariantMap{{"ref", QStringLiteral("Z-3")}, {"label", QStringLiteral("Sucre ABC")}, {"quantity", 1}, {"total_ttc", 10}, {"profit_ht", 1}},
        QVariantMap{{"ref", QStringLiteral("Q-4")}, {"label", QStringLiteral("Lait")}, {"quantity", 9}, {"total_ttc", 90}, {"profit_ht", 9}},
    };
    const QVariantMap stats = {{"product_stats", products}};
    AnalyticsProductsState state;
    state.query = QStringLiteral("abc");
    // Captures the state by reference, so every call sees the edits made to it in between.
    const auto labels = [&] {
        QStringList out;
        for (const QVariantMap& row : AnalyticsProductsView::keptRows(stats, state))
            out << row.value("label").toString();
        return out.join('|');
    };
    // The default order is by total_ttc, largest first: 50, 30, 10.
    EXPECT_EQ(labels(), QStringLiteral("Café|Thé Vert|Sucre ABC"));
    state.sortBy = QStringLiteral("margin");
    state.ascending = true;
    // Margin sorts on profit_ht, and a loss comes before a small gain: -2, 1, 5.
    EXPECT_EQ(labels(), QStringLiteral("Café|Sucre ABC|Thé Vert"));
    state.sortBy = QStringLiteral("quantity");
    state.ascending = false;
    state.query.clear();
    // An empty query keeps all four rows, here by quantity 9, 3, 2.5, 1.
    EXPECT_EQ(labels(), QStringLiteral("Lait|Thé Vert|Café|Sucre ABC"));
    state.query = QStringLiteral("nothing");
    EXPECT_EQ(labels(), QString());
    EXPECT_EQ(AnalyticsProductsView::quantityText(3), QStringLiteral("3"));
    EXPECT_EQ(AnalyticsProductsView::quantityText(2.5), QStringLiteral("2.50"));
    EXPECT_EQ(AnalyticsProductsView::quantityText(5.5), QStringLiteral("5.50"));
}

TEST(AnalyticsOverviewViewTest, ShopAndCashAccountNamesFallBackInOrder)
{
    // The first non-empty name wins, then the first non-zero number, and only then the built-in
    // text. Each line below adds one argument that outranks the previous answer.
    EXPECT_EQ(AnalyticsOverviewView::shopName(QString(), QString(), 0, 0), QStringLiteral("Magasin Principal (Local)"));
    EXPECT_EQ(AnalyticsOverviewView::shopName(QString(), QString(), 0, 3), QStringLiteral("Entrepôt #3"));
    EXPECT_EQ(AnalyticsOverviewView::shopName(QString(), QString(), 5, 3), QStringLiteral("Entrepôt #5"));
    EXPECT_EQ(AnalyticsOverviewView::shopName(QString(), QStringLiteral("Kavri Shop"), 5, 3), QStringLiteral("Kavri Shop"));
    EXPECT_EQ(AnalyticsOverviewView::shopName(QStringLiteral("Dépôt Nord"), QStringLiteral("Kavri Shop"), 5, 3), QStringLiteral("Dépôt Nord"));
    EXPECT_EQ(AnalyticsOverviewView::cashAccountName(QString(), 0), QStringLiteral("Caisse Principale (Locale)"));
    EXPECT_EQ(AnalyticsOverviewView::cashAccountName(QString(), 4), QStringLiteral("Compte #4"));
    EXPECT_EQ(AnalyticsOverviewView::cashAccountName(QStringLiteral("Banque"), 4), QStringLiteral("Banque"));
}

TEST(AnalyticsHourlyChartTest, OnlyHoursEightToTwentyTwoCountAndEmptyHoursKeepAStub)
{
    // Both sales fall just outside the range of 8 to 22, so neither may draw a bar, and every hour
    // stays at the stub height.
    AnalyticsHourlyChart early({{"7", 4}, {"23", 9}});
    for (int hour = 8; hour <= 22; ++hour)
        EXPECT_DOUBLE_EQ(early.barHeight(hour), 7.2) << hour;
    // Heights scale to the busiest hour, which gets 120: 4 sales give 120, 2 give 60, 1 gives 30.
    // Hour 10 has none and keeps the 7.2 stub.
    AnalyticsHourlyChart noon({{"12", 1}, {"13", 4}, {"9", 2}});
    EXPECT_DOUBLE_EQ(noon.barHeight(13), 120.0);
    EXPECT_DOUBLE_EQ(noon.barHeight(9), 60.0);
    EXPECT_DOUBLE_EQ(noon.barHeight(12), 30.0);
    EXPECT_DOUBLE_EQ(noon.barHeight(10), 7.2);
}

TEST(AnalyticsPaymentsViewTest, EachMethodHasItsOwnLook)
{
    // The method codes are matched exactly as spelled here, including the capitals in mealVoucher
    // and mobilePay.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("cash"), QStringLiteral("Espèces")},
        {QStringLiteral("card"), QStringLiteral("Carte Bancaire / TPE")},
        {QStringLiteral("mealVoucher"), QStringLiteral("Ticket Resto")},
        // Store credit notes are not meal vouchers: the two are reconciled apart.
        {QStringLiteral("voucher"), QStringLiteral("Bon d'Avoir")},
        {QStringLiteral("credit"), QStringLiteral("Compte Client (Crédit)")},
        {QStringLiteral("split"), QStringLiteral("Paiement Mixte")},
        {QStringLiteral("check"), QStringLiteral("Chèque")},
        {QStringLiteral("transfer"), QStringLiteral("Virement Bancaire")},
        {QStringLiteral("mobilePay"), QStringLiteral("Paiement Mobile")},
    };
    for (const auto& [method, label] : cases)
        EXPECT_EQ(AnalyticsPaymentsView::lookOf(method, nullptr).label, label) << method.toStdString();
    // A share is a fraction that the bar holds within 0 and 1, since refunds can push the raw
    // ratio past either end.
    AnalyticsShareBar over(1.042, Qt::blue);
    EXPECT_DOUBLE_EQ(over.share(), 1.0);
    AnalyticsShareBar negative(-0.2, Qt::blue);
    EXPECT_DOUBLE_EQ(negative.share(), 0.0);
}
