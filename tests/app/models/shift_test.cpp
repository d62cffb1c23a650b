/*
 * Reads cash-drawer shifts from maps, computes the gap between counted and expected cash, and
 * writes the shifts back. A sparse map gives an open shift with default names, and toMap
 * recalculates the stored difference once a count exists. The last test covers the remote flag,
 * the exact status match and the round trip.
 */
#include <gtest/gtest.h>

#include "models/record_reading.h"
#include "app/models/shift.h"

TEST(Shift, MinimalMapReadsAsAFreshOpenShift)
{
    // A station code made of spaces counts as missing and falls back to C01.
    const Shift s = Shift::fromMap({{"id", "s1"}, {"station_code", "   "}});
    EXPECT_EQ(s.status, "open");
    EXPECT_EQ(s.cashier_name, "Admin");
    EXPECT_EQ(s.station_code, "C01");
    EXPECT_EQ(s.station_name, "POS 1 - Comptoir");
    EXPECT_FALSE(s.is_remote);
    EXPECT_FALSE(s.end_time.isValid());
    EXPECT_LE(qAbs(s.start_time.secsTo(QDateTime::currentDateTime())), 5);
    const QVariantMap m = s.toMap();
    EXPECT_EQ(m.size(), 23);
    // The key stays in the map with a null value when there is no difference to report.
    EXPECT_TRUE(m.contains("difference"));
    EXPECT_TRUE(m.value("difference").isNull());
    EXPECT_THROW(Shift::fromMap({{"cash_in", "10"}}), RecordFormatError);
}

TEST(Shift, DiscrepancyCountsOnlyTheDrawer)
{
    struct Case { double start, cash, in, out, tips, card; std::optional<double> counted; double expected; };
    // First row: 500 + 1200 + 100 - 50 = 1750 expected, 1740 counted, so -10. The second adds tips
    // and card sales and the result does not move. Without a count the discrepancy is 0, whereas a
    // count of 0.0 is a real count.
    const Case cases[] = {
        {500, 1200, 100, 50, 0, 0, 1740.0, -10},
        {500, 1200, 100, 50, 80, 3000, 1740.0, -10},
        {0, 0, 0, 0, 0, 0, 25.0, 25},
        {200, 300, 0, 0, 0, 0, std::nullopt, 0},
        {100, 0, 0, 100, 0, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        Shift s;
        s.starting_cash = c.start;
        s.total_cash_sales = c.cash;
        s.cash_in = c.in;
        s.cash_out = c.out;
        s.total_tips = c.tips;
        s.total_card_sales = c.card;
        s.actual_cash = c.counted;
        // A stale value shows which source toMap uses: the recalculated gap when cash was counted,
        // otherwise this stored 999.
        s.difference = 999.0;
        EXPECT_DOUBLE_EQ(s.discrepancy(), c.expected);
        EXPECT_DOUBLE_EQ(s.toMap().value("difference").toDouble(), c.counted ? c.expected : 999.0);
    }
}

TEST(Shift, RemoteFlagStatusAndRoundTrip)
{
    // Text is never taken as true here, and it does not throw either.
    EXPECT_FALSE(Shift::fromMap({{"is_remote", "1"}}).is_remote);
    EXPECT_FALSE(Shift::fromMap({{"is_remote", "true"}}).is_remote);
    EXPECT_TRUE(Shift::fromMap({{"is_remote", 1}}).is_remote);
    EXPECT_TRUE(Shift::fromMap({{"is_remote", true}}).is_remote);
    EXPECT_FALSE(Shift::fromMap({{"status", "Pending_blind_count"}}).isPendingBlindCount());
    EXPECT_TRUE(Shift::fromMap({{"status", "pending_blind_count"}}).isPendingBlindCount());

    Shift s;
    s.id = "s2";
    s.start_time = QDateTime(QDate(2024, 3, 2), QTime(8, 0));
    s.end_time = QDateTime(QDate(2024, 3, 2), QTime(20, 0));
    s.starting_cash = 300;
    s.actual_cash = 300;
    s.status = "closed";
    // Even without arguments copyWith is no plain copy: it turns is_remote on and leaves every
    // other key alone.
    const Shift remote = s.copyWith();
    EXPECT_EQ(remote.toMap().value("is_remote"), QVariant(1));
    QVariantMap expected = s.toMap();
    expected["is_remote"] = 1;
    EXPECT_EQ(remote.toMap(), expected);
    EXPECT_EQ(Shift::fromMap(s.toMap()).toMap(), s.toMap());
}
