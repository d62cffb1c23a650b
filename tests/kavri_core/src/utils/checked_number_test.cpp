/*
 * Checks the guards that keep NaN, infinities and oversized values out of integers, quantities,
 * amounts and parsed JSON. Conversions answer with an empty optional when a value does not fit,
 * limit checks answer with a bool or a French message, and the JSON reader reports through its ok
 * flag. The edge values are chosen on both sides of each range, because converting an out-of-range
 * double to an integer is undefined in C++.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "utils/checked_number.h"
#include "utils/figure_limits.h"
#include "utils/json_text.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(CheckedNumber, TruncatesOnlyFiniteRealsInsideTheRange)
{
    // The range is not symmetric. -2^63 is a valid qint64, but 2^63 is one past the maximum, and a
    // double cannot hold the maximum itself: it rounds up to 2^63. The upper bound therefore has
    // to exclude that value, while the lower one includes it.
    const struct {
        double value;
        std::optional<qint64> expected;
    } cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {9.2e18, 9'200'000'000'000'000'000LL},
        {-9223372036854775808.0, std::numeric_limits<qint64>::min()},
        {9223372036854775808.0, std::nullopt},
        {1e19, std::nullopt},
        {-9.3e18, std::nullopt},
        {8e88, std::nullopt},
        {kNaN, std::nullopt},
        {kInf, std::nullopt},
        {-kInf, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckedNumber::truncated(c.value), c.expected) << c.value;
    EXPECT_EQ(CheckedNumber::exactInteger(12.0), 12);
    EXPECT_EQ(CheckedNumber::exactInteger(12.5), std::nullopt);
    // An unsigned 2^63 would turn negative if it were simply cast.
    EXPECT_EQ(CheckedNumber::truncatedInteger(QVariant(qulonglong(1) << 63)), std::nullopt);
    EXPECT_EQ(CheckedNumber::truncatedInteger(QVariant(QStringLiteral("12"))), std::nullopt);
}

TEST(CheckedNumber, NumberTextNeverGivesNaNOrInfinity)
{
    for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity", "1e400", "-1e400", "", "  ", "12,5", "abc"})
        EXPECT_EQ(CheckedNumber::realFromText(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(CheckedNumber::realFromText(QStringLiteral(" 12.5 ")), 12.5);
    // The second argument allows a decimal comma, which is refused without it.
    EXPECT_EQ(CheckedNumber::realFromText(QStringLiteral("12,5"), true), 12.5);
    EXPECT_EQ(CheckedNumber::finiteReal(QVariant(kNaN)), std::nullopt);
    EXPECT_EQ(CheckedNumber::finiteReal(QVariant(3)), 3.0);
}

TEST(FigureLimits, RefuseWhatNoTicketHolds)
{
    EXPECT_TRUE(FigureLimits::isQuantity(1'000'000));
    EXPECT_TRUE(FigureLimits::isQuantity(-3));
    // NaN compares false with everything, so a test written as "greater than the limit" would let
    // it through.
    for (const double bad : {kNaN, kInf, 1e300, 1'000'000.5})
        EXPECT_FALSE(FigureLimits::isQuantity(bad)) << bad;
    EXPECT_FALSE(FigureLimits::isAmount(kNaN));
    EXPECT_FALSE(FigureLimits::isAmount(1e10));
    EXPECT_TRUE(FigureLimits::isPercent(0));
    EXPECT_TRUE(FigureLimits::isPercent(100));
    EXPECT_FALSE(FigureLimits::isPercent(-1));
    EXPECT_FALSE(FigureLimits::isPercent(kNaN));
    EXPECT_EQ(FigureLimits::quantityRefusal(1e300),
              QStringLiteral("Quantité invalide : saisissez un nombre d'au plus 1 000 000."));
    EXPECT_EQ(FigureLimits::quantityRefusal(2), std::nullopt);
}

TEST(JsonText, RefusesNumbersTooLargeForADoubleAndReadsTooSmallAsZero)
{
    // The size of the whole number decides, not its exponent: 10^20 with e300 is 10^320, and
    // 0.00001e315 is 10^310. Both exceed the double maximum of about 1.8 x 10^308.
    for (const char* text : {"[1e400]", "[-1e400]", "{\"price\":1e400}", "[100000000000000000000e300]",
                             "[0.00001e315]"}) {
        // Starts as true so that the parser has to clear it.
        bool ok = true;
        JsonText::parse(QByteArray(text), &ok);
        EXPECT_FALSE(ok) << text;
    }
    // 1000e-410 is 10^-407, far below the smallest double above zero, so it reads as zero and is
    // no error.
    for (const char* text : {"[1e-400]", "[-1e-400]", "[1000e-410]"}) {
        bool ok = false;
        const QVariant parsed = JsonText::parse(QByteArray(text), &ok);
        ASSERT_TRUE(ok) << text;
        EXPECT_EQ(parsed.toList().value(0).toDouble(), 0.0) << text;
    }
    bool ok = false;
    EXPECT_EQ(JsonText::parse("[1.7e308]", &ok).toList().value(0).toDouble(), 1.7e308);
    EXPECT_TRUE(ok);
}
