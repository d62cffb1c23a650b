/*
 * Checks how a table session turns played time, games or a prepaid package into an amount, and how
 * it is worded and stored. The session reads no clock for its prices: each test passes the current
 * time in, so results depend on the fields set and on that argument. Time flows through pauses and
 * bounds to elapsed seconds, then to billable minutes, then to an amount split between day and
 * night rates, adjusted and rounded to the centime. The later tests cover labels, the map form and
 * a count made independently of the session's own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDateTime>

#include "models/billiard_session.h"
#include "models/hospitality_reading.h"

using std::chrono::seconds;

namespace {

// Ten in the morning is a day hour, so sessions starting here stay clear of night pricing unless
// they run into the evening.
const QDateTime kStart(QDate(2026, 1, 14), QTime(10, 0));

// Rates, game count and table name keep the type's defaults. The expected values rely on them: 60
// an hour, 10 a game, one game, table B1.
BilliardSession hourlySession(qint64 minimum = 15, qint64 step = 5)
{
    BilliardSession s;
    s.tableKind = TableKind::billiardPool;
    s.startedAt = kStart;
    s.minChargeMinutes = minimum;
    s.roundingMinutes = step;
    return s;
}

} // namespace

TEST(BilliardSession, HourlyMinutesAndAmounts)
{
    // Played seconds go up to a whole minute, then to the minimum, then to a multiple of the step.
    // With 15 and 5, 20 min 1 s makes 21 minutes and is billed as 25; 61 s makes 2 and is lifted
    // to 15. A step of 0 works like 1, and without a minimum an unplayed session costs nothing.
    const struct { qint64 minimum; qint64 step; qint64 playedSeconds; qint64 minutes; double amount; } cases[] = {
        {15, 5, 0, 15, 15.00},
        {15, 5, 16 * 60, 20, 20.00},
        {15, 5, 20 * 60, 20, 20.00},
        {15, 5, 20 * 60 + 1, 25, 25.00},
        {15, 5, 59 * 60 + 59, 60, 60.00},
        {15, 5, 61, 15, 15.00},
        {0, 1, 17 * 60, 17, 17.00},
        {0, 0, 17 * 60, 17, 17.00},
        {0, 0, 61, 2, 2.00},
        {0, 5, 0, 0, 0.00},
        {0, 1, 60, 1, 1.00},
        {0, 7, 8 * 60, 14, 14.00},
    };
    for (const auto& c : cases) {
        const BilliardSession s = hourlySession(c.minimum, c.step);
        const QDateTime now = kStart.addSecs(c.playedSeconds);
        EXPECT_EQ(s.billableMinutes(now), c.minutes) << c.playedSeconds << "s, min " << c.minimum << ", step " << c.step;
        EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(now), c.amount) << c.playedSeconds << "s";
    }
}

TEST(BilliardSession, PerGameAndClosedSessions)
{
    BilliardSession s = hourlySession();
    s.billingMode = BilliardBillingMode::perGame;
    // No time has passed, so the price comes from the games alone.
    EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(kStart), 10.00);
    s.gamesCount = 3;
    EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(kStart), 30.00);

    BilliardSession billed = hourlySession();
    billed.status = BilliardSessionStatus::billed;
    billed.computedAmount = 55.5;
    billed.manualAdjustment = 10;
    // A stored amount is returned as it is: neither the two hours played nor the adjustment of 10
    // is added to it.
    EXPECT_DOUBLE_EQ(billed.calculateCurrentAmount(kStart.addSecs(7200)), 55.5);
    billed.computedAmount = 0; // nothing stored: priced as a running session
    // 30 minutes at 60 an hour plus the adjustment of 10, which does count once the price is
    // worked out afresh.
    EXPECT_DOUBLE_EQ(billed.calculateCurrentAmount(kStart.addSecs(30 * 60)), 40.0);

    BilliardSession cancelled = hourlySession();
    cancelled.status = BilliardSessionStatus::cancelled;
    cancelled.computedAmount = 80;
    // Cancelling wins over both the time played and the stored 80.
    EXPECT_DOUBLE_EQ(cancelled.calculateCurrentAmount(kStart.addSecs(7200)), 0.0);
}

TEST(BilliardSession, NightPricingMinuteByMinute)
{
    // Each minute is priced by the hour in which it starts; night runs from nightStart to 06:00. A
    // start hour of 6 or less leaves no day minutes, and one past 23 acts as 23. In the first row,
    // 10 minutes at 1.00 and 20 at 1.50 give 40.00.
    const struct {
        QTime start; qint64 minutes; double day; double night; qint64 nightStart; double expected;
    } cases[] = {
        {QTime(17, 50), 30, 60, 90, 18, 40.00},       // 10 day + 20 night
        {QTime(5, 50), 20, 60, 120, 18, 30.00},       // 10 night (hour 5) + 10 day (hour 6)
        {QTime(17, 50), 30, 60, 60.004, 18, 30.00},   // no distinct night price
        {QTime(17, 50), 30, 60, 59.996, 18, 30.00},
        {QTime(17, 50), 30, 60, 59.99, 18, 30.00},    // 10 + 20/60 x 59.99 = 29.9966.. -> 30.00
        {QTime(22, 50), 20, 60, 90, 30, 25.00},       // start 30 acts as 23: 22:50-22:59 day, 23:00- night
        {QTime(12, 0), 60, 60, 90, 0, 90.00},         // 0: every minute is night
        {QTime(12, 0), 60, 60, 90, 6, 90.00},         // 6: every minute is night
        {QTime(12, 0), 60, 60, 90, -4, 90.00},
        {QTime(17, 59, 30), 2, 60, 90, 18, 2.50},     // 17:59:30 day, 18:00:30 night
        {QTime(23, 30), 24 * 60, 60, 90, 18, 1800.00}, // 06:00-17:59 by day (720), the rest by night (720)
    };
    for (const auto& c : cases) {
        // No minimum and a step of one minute, so the billed minutes equal the played ones and the
        // split between day and night can be counted by hand.
        BilliardSession s = hourlySession(0, 1);
        s.startedAt = QDateTime(QDate(2026, 1, 14), c.start);
        s.hourlyRate = c.day;
        s.nightHourlyRate = c.night;
        s.nightStartHour = c.nightStart;
        const QDateTime now = s.startedAt.addSecs(c.minutes * 60);
        // Checked first and fatally: an amount compared on the wrong number of minutes would say
        // nothing about the night split.
        ASSERT_EQ(s.billableMinutes(now), c.minutes);
        EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(now), c.expected) << c.start.toString().toStdString() << " night "
                                                                 << c.night << " start " << c.nightStart;
    }
}

TEST(BilliardSession, PrepaidNightPricingCoversTheWholePackage)
{
    BilliardSession s = hourlySession(15, 5);
    s.billingMode = BilliardBillingMode::prepaid;
    s.prepaidMinutes = 30;
    s.startedAt = QDateTime(QDate(2026, 1, 14), QTime(17, 50));
    // Of the 30 minutes from 17:50, 10 fall by day at 60 an hour and 20 by night at 90, which
    // makes 10 + 30 = 40.
    s.nightHourlyRate = 90;
    // stopped after 5 minutes, the whole package is still owed, laid out from the start
    EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(s.startedAt.addSecs(300)), 40.00);
    // An empty package bills nothing, even with a minimum charge of 15 minutes and an hour gone
    // by.
    s.prepaidMinutes = 0;
    EXPECT_EQ(s.billableMinutes(s.startedAt), 0);
    EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(s.startedAt.addSecs(3600)), 0.0);
}

TEST(BilliardSession, AdjustmentFloorAndCentRounding)
{
    BilliardSession s = hourlySession(0, 1);
    s.hourlyRate = 80;
    s.manualAdjustment = -100;
    EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(kStart.addSecs(30 * 60)), 0.0); // 40 - 100
    BilliardSession games = hourlySession();
    games.billingMode = BilliardBillingMode::perGame;
    // 10.125 is exact in binary, so this is a true tie and rounds up to 10.13.
    games.manualAdjustment = 0.125;
    EXPECT_DOUBLE_EQ(games.calculateCurrentAmount(kStart), 10.13);
    games.manualAdjustment = -0.005;
    EXPECT_DOUBLE_EQ(games.calculateCurrentAmount(kStart), 9.99); // 9.995 x 100 is 999.4999.. in binary
    BilliardSession third = hourlySession(0, 1);
    third.hourlyRate = 10;
    EXPECT_DOUBLE_EQ(third.calculateCurrentAmount(kStart.addSecs(60)), 0.17); // 1/60 x 10 = 0.1666..
}

// A rate in half dirhams makes some prices fall on a half centime exactly: it goes up, as any
// other tie, however the minutes are cut.
TEST(BilliardSession, HalfCentimePricesOfHalfDirhamRatesGoUp)
{
    // 65 minutes at 52.5 an hour is 56.875, but 65/60 has no exact binary form, so an intermediate
    // result can land just under the tie and round down. In the last row 10 day minutes cost 10
    // and 65 night ones 56.875, together 66.875. The minutes are multiples of 5 above the minimum,
    // so rounding leaves them alone.
    const struct { double day; double night; qint64 minutes; double expected; } cases[] = {
        {52.5, 0, 65, 56.88},   // 56.875
        {13.5, 0, 65, 14.63},   // 14.625
        {25.5, 0, 145, 61.63},  // 61.625
        {52.5, 90, 65, 56.88},  // priced minute by minute, all of them by day
        {60, 52.5, 75, 66.88},  // 10 day minutes from 17:50, then 65 night ones
    };
    for (const auto& c : cases) {
        BilliardSession s = hourlySession(15, 5);
        // Just the last row starts at 17:50. The row at 52.5 by day also has a night rate but
        // starts at noon, so it goes through night pricing without reaching a night minute.
        s.startedAt = QDateTime(QDate(2026, 1, 14), c.night > 0 && c.day == 60 ? QTime(17, 50) : QTime(12, 0));
        s.hourlyRate = c.day;
        s.nightHourlyRate = c.night;
        const QDateTime now = s.startedAt.addSecs(c.minutes * 60);
        ASSERT_EQ(s.billableMinutes(now), c.minutes);
        EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(now), c.expected) << c.day << "/h for " << c.minutes << " min";
    }
}

TEST(BilliardSession, PlayedTimeWithPausesAndBounds)
{
    BilliardSession s = hourlySession();
    s.status = BilliardSessionStatus::paused;
    s.pausedAt = kStart.addSecs(20 * 60);
    // The clock stands still at the pause: an hour after the start, 20 minutes still count as
    // played.
    EXPECT_EQ(s.elapsedDuration(kStart.addSecs(3600)), seconds(20 * 60));
    EXPECT_EQ(s.effectiveEndTime(kStart.addSecs(3600)), s.pausedAt);

    // Fields left out of copyWith keep their value, so an unset pausedAt cannot mean "remove it";
    // clearing takes its own flag. After 70 minutes, the 2400 s of pause leave 30 minutes played.
    const BilliardSession resumed = s.copyWith({.status = BilliardSessionStatus::active, .pausedTotalSeconds = 2400,
                                                .clearPausedAt = true});
    EXPECT_FALSE(resumed.pausedAt.isValid());
    EXPECT_EQ(resumed.elapsedDuration(kStart.addSecs(70 * 60)), seconds(30 * 60));

    BilliardSession ended = hourlySession();
    ended.endedAt = kStart.addSecs(-600);
    // An end before the start gives zero, not a negative time.
    EXPECT_EQ(ended.elapsedDuration(kStart.addSecs(3600)), seconds(0));
    BilliardSession old = hourlySession();
    // Played time is capped at 30 days, so a session left open for 40 is counted as 30.
    EXPECT_EQ(old.elapsedDuration(kStart.addDays(40)), seconds(30LL * 24 * 3600));
    BilliardSession fraction = hourlySession();
    // Part seconds are cut off, not rounded: 1.999 s counts as 1.
    EXPECT_EQ(fraction.elapsedDuration(kStart.addMSecs(1999)), seconds(1));
    // a paused status without a pause time runs on to now
    BilliardSession paused = hourlySession();
    paused.status = BilliardSessionStatus::paused;
    EXPECT_EQ(paused.elapsedDuration(kStart.addSecs(90)), seconds(90));
}

TEST(BilliardSession, PrepaidRemainingExpiryAndWarning)
{
    BilliardSession s = hourlySession();
    s.billingMode = BilliardBillingMode::prepaid;
    s.prepaidMinutes = 60;
    const QDateTime at50 = kStart.addSecs(50 * 60);
    EXPECT_EQ(s.remainingPrepaidDuration(at50), seconds(600));
    // The limit is inclusive: with exactly 10 minutes left, a warning set at 10 is on and one set
    // at 9 is not yet.
    EXPECT_TRUE(s.isPrepaidWarning(at50, 10));
    EXPECT_FALSE(s.isPrepaidWarning(at50, 9));
    EXPECT_FALSE(s.isPrepaidExpired(at50));
    const QDateTime at60 = kStart.addSecs(3600);
    // Expiry starts at the very second the package runs out, and the warning ends there, so the
    // two do not hold together.
    EXPECT_TRUE(s.isPrepaidExpired(at60));
    EXPECT_EQ(s.remainingPrepaidDuration(at60), seconds(0));
    EXPECT_FALSE(s.isPrepaidWarning(at60, 10));
    // The full 60 is due after 10 minutes, since a package is not charged by time played.
    EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(kStart.addSecs(600)), 60.0);

    BilliardSession billed = s.copyWith({.status = BilliardSessionStatus::billed});
    // Once billed, a session neither expires nor warns, whatever the clock says.
    EXPECT_FALSE(billed.isPrepaidExpired(at60));
    EXPECT_FALSE(billed.isPrepaidWarning(at50, 10));
    EXPECT_EQ(hourlySession().remainingPrepaidDuration(at50), seconds(0));
}

TEST(BilliardSession, LabelsAndDisplayTexts)
{
    BilliardSession prepaid = hourlySession();
    prepaid.billingMode = BilliardBillingMode::prepaid;
    prepaid.prepaidMinutes = 60;
    // The label names the package, so it reads 1h although no time has passed.
    EXPECT_EQ(prepaid.buildReceiptLineLabel(kStart), QStringLiteral("Billard B1 \u00B7 Forfait 1h"));

    BilliardSession snooker = hourlySession();
    snooker.tableKind = TableKind::snooker;
    snooker.tableName = "S2";
    // Shows billed minutes, not played ones: 42 is rounded up to 45.
    EXPECT_EQ(snooker.buildReceiptLineLabel(kStart.addSecs(42 * 60)), QStringLiteral("Snooker S2 \u00B7 45 min"));

    BilliardSession console = hourlySession();
    console.tableKind = TableKind::consoleVip;
    console.tableName = "V1";
    console.billingMode = BilliardBillingMode::perGame;
    console.gamesCount = 3;
    EXPECT_EQ(console.buildReceiptLineLabel(kStart), QStringLiteral("PS5 / VIP V1 \u00B7 3 parties"));
    console.gamesCount = 0;
    // A count of zero is worded as one game, in the singular.
    EXPECT_EQ(console.buildReceiptLineLabel(kStart), QStringLiteral("PS5 / VIP V1 \u00B7 1 partie"));
    console.tableKind = TableKind::dining;
    EXPECT_EQ(console.buildReceiptLineLabel(kStart), QStringLiteral("Table V1 \u00B7 1 partie"));

    // Negative input reads as zero. Minutes after the hour take two digits, so 61 is 1h01, and a
    // whole hour drops them.
    const struct { qint64 minutes; const char* text; } compact[] = {
        {0, "0 min"}, {-5, "0 min"}, {45, "45 min"}, {59, "59 min"}, {60, "1h"}, {61, "1h01"},
        {65, "1h05"}, {120, "2h"}, {600, "10h"}, {630, "10h30"},
    };
    for (const auto& c : compact)
        EXPECT_EQ(BilliardSession::formatMinutesCompact(c.minutes), c.text);
    EXPECT_EQ(BilliardSession::formatClock(seconds(-3)), "00:00:00");
    EXPECT_EQ(BilliardSession::formatClock(seconds(425)), "00:07:05");
    EXPECT_EQ(BilliardSession::formatClock(seconds(3600)), "01:00:00");
    EXPECT_EQ(BilliardSession::formatClock(seconds(3725)), "01:02:05");
    // Hours are not wrapped into days: 100 hours stay 100, in three digits.
    EXPECT_EQ(BilliardSession::formatClock(seconds(100 * 3600 + 1)), "100:00:01");
}

TEST(BilliardSession, MapFormAndReaders)
{
    // Taken before the read, so a start time filled in from the clock must be at or after it.
    const QDateTime before = QDateTime::currentDateTime();
    const BilliardSession empty = BilliardSession::fromMap({});
    EXPECT_EQ(empty.tableKind, TableKind::dining);
    EXPECT_EQ(empty.tableName, "B1");
    EXPECT_EQ(empty.status, BilliardSessionStatus::active);
    EXPECT_GE(empty.startedAt, before);
    // Two separate clock readings could differ by a millisecond, so this holds reliably just when
    // one reading fills both fields.
    EXPECT_EQ(empty.startedAt, empty.updatedAt);
    EXPECT_EQ(empty.nightStartHour, 18);
    EXPECT_EQ(empty.minChargeMinutes, 15);
    EXPECT_EQ(empty.roundingMinutes, 5);

    BilliardSession s = hourlySession();
    s.id = "bs1";
    s.status = BilliardSessionStatus::paused;
    s.pausedAt = kStart.addSecs(60);
    s.nightHourlyRate = 90;
    s.operatorName = "Karim";
    s.updatedAt = kStart.addSecs(61);
    const QVariantMap map = s.toMap();
    // Unset fields count too. A key added to or dropped from the map changes this number.
    EXPECT_EQ(map.size(), 27);
    EXPECT_TRUE(map.value("ended_at").isNull());
    EXPECT_EQ(map.value("status").toString(), "paused");
    // Comparing map with map exposes a field that is written but not read back.
    EXPECT_EQ(BilliardSession::fromMap(map).toMap(), map);
    // Numbers stored as text are refused, while an unusable date, below, is merely read as unset.
    EXPECT_THROW(BilliardSession::fromMap({{"games_count", "3"}}), RecordFormatError);
    EXPECT_THROW(BilliardSession::fromMap({{"hourly_rate", "60"}}), RecordFormatError);
    EXPECT_FALSE(BilliardSession::fromMap({{"paused_at", "x"}}).pausedAt.isValid());

    // Case and surrounding spaces are ignored and several spellings share one status; an unknown
    // or empty word falls back to active.
    const struct { const char* text; BilliardSessionStatus expected; } statuses[] = {
        {"PAID", BilliardSessionStatus::billed}, {"closed", BilliardSessionStatus::billed},
        {"canceled", BilliardSessionStatus::cancelled}, {"paused ", BilliardSessionStatus::paused},
        {"", BilliardSessionStatus::active}, {"stopped", BilliardSessionStatus::active},
    };
    for (const auto& c : statuses)
        EXPECT_EQ(billiardSessionStatusFromString(c.text), c.expected) << c.text;

    const BilliardSession changed = s.copyWith({.gamesCount = 2});
    // Copying does not refresh updatedAt; a caller that wants a new time must set it.
    EXPECT_EQ(changed.updatedAt, s.updatedAt);
    EXPECT_EQ(changed.pausedAt, s.pausedAt);
    EXPECT_EQ(changed.operatorName, "Karim");
}

TEST(BilliardSession, NightPricingMatchesAMinuteByMinuteCount)
{
    // The amount counts minutes an hour at a time; it must agree with laying out every minute.
    const QTime starts[] = {QTime(0, 0), QTime(5, 59, 59, 999), QTime(6, 0, 0, 1), QTime(17, 30, 45, 500),
                            QTime(23, 59, 30)};
    for (const QTime& start : starts) {
        // 1500 minutes is 25 hours, so each start passes both rate changes at least once.
        for (qint64 minutes : {1, 59, 61, 300, 1500}) {
            BilliardSession s = hourlySession(0, 1);
            s.startedAt = QDateTime(QDate(2026, 1, 14), start);
            s.nightHourlyRate = 90;
            qint64 day = 0;
            // From 17:30:45.5, 59 minutes give 30 that start before 18:00 and 29 after, so 30.00 +
            // 43.50 = 73.50. The bounds here repeat the default night start of 18, which the
            // session leaves unset.
            for (qint64 i = 0; i < minutes; ++i) {
                const int hour = s.startedAt.addSecs(i * 60).time().hour();
                if (hour >= 6 && hour < 18)
                    ++day;
            }
            const double expected =
                std::round(((day / 60.0) * 60 + ((minutes - day) / 60.0) * 90) * 100.0) / 100.0;
            EXPECT_DOUBLE_EQ(s.calculateCurrentAmount(s.startedAt.addSecs(minutes * 60)), expected)
                << start.toString("HH:mm:ss.zzz").toStdString() << " + " << minutes << " min";
        }
    }
}
