/*
 * Checks IsoDateTime in both directions: QDateTime to text, text or QVariant back to QDateTime,
 * and the input it must refuse. Failure shows up as an invalid QDateTime, an empty text or an
 * invalid QVariant, so the tests look at isValid().
 */
#include <gtest/gtest.h>

#include "utils/iso_date_time.h"

#include <QTimeZone>

TEST(IsoDateTime, WritesLocalTimeWithMillisecondsAndNoZone)
{
    const QDateTime value(QDate(2026, 3, 7), QTime(9, 5, 2, 40), Qt::LocalTime);
    EXPECT_EQ(IsoDateTime::toText(value), "2026-03-07T09:05:02.040");
    EXPECT_EQ(IsoDateTime::toText(QDateTime()), "");
}

TEST(IsoDateTime, ReadsTheUsualIsoForms)
{
    // Digits after the point are a decimal fraction: .5 is 500 ms, and .040123 is cut to 40 ms. A
    // text with an offset is moved to local time, so 09:05:02+01:00 is the instant 08:05:02 UTC.
    const struct { const char* text; QDateTime expected; } cases[] = {
        {"2026-03-07T09:05:02.040", QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2, 40), Qt::LocalTime)},
        {"2026-03-07T09:05:02.040123", QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2, 40), Qt::LocalTime)},
        {"2026-03-07 09:05:02", QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2), Qt::LocalTime)},
        {"2026-03-07T09:05", QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::LocalTime)},
        {"2026-03-07", QDateTime(QDate(2026, 3, 7), QTime(0, 0), Qt::LocalTime)},
        {"20260307T090502", QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2), Qt::LocalTime)},
        {"2026-03-07T09:05:02.5", QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2, 500), Qt::LocalTime)},
        {"2026-03-07T09:05:02Z", QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2), Qt::UTC).toLocalTime()},
        {"2026-03-07T09:05:02+01:00", QDateTime(QDate(2026, 3, 7), QTime(8, 5, 2), Qt::UTC).toLocalTime()},
    };
    for (const auto& c : cases) {
        const QDateTime parsed = IsoDateTime::parse(QString::fromLatin1(c.text));
        EXPECT_TRUE(parsed.isValid()) << c.text;
        EXPECT_EQ(parsed.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
    }
}

TEST(IsoDateTime, RejectsWhatIsNotADateTime)
{
    // Some of these have the right shape but name no real moment, such as 30 February or hour 25.
    for (const char* text : {"", "   ", "hier", "2026-13-01", "2026-02-30T10:00", "2026-03-07T25:00", "07/03/2026"})
        EXPECT_FALSE(IsoDateTime::parse(QString::fromLatin1(text)).isValid()) << text;
    EXPECT_FALSE(IsoDateTime::fromVariant(QVariant()).isValid());
    EXPECT_FALSE(IsoDateTime::fromVariant(QVariant(42)).isValid());
}

TEST(IsoDateTime, RoundTripsThroughText)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Equality can be exact because both QDateTime and the text stop at milliseconds.
    EXPECT_EQ(IsoDateTime::parse(IsoDateTime::toText(now)), now);
    EXPECT_FALSE(IsoDateTime::toVariant(QDateTime()).isValid());
}
