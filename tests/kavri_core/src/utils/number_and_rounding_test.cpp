/*
 * Pins down how doubles become text: NumberText writes a value in full, while Rounding cuts it to
 * a number of decimals. The rounding tests go from fixedText to the functions that return a
 * double, then to centsText, which differs in how it signs a zero.
 */
#include <gtest/gtest.h>

#include "utils/number_text.h"
#include "utils/rounding.h"

#include <cmath>
#include <limits>

TEST(NumberText, RealsAlwaysCarryAPointAndUseShortestDigits)
{
    // The notation changes at both ends: 1e20 is written out but 1e21 takes an exponent, and
    // 0.000001 stays plain where 1e-7 does not. 0.1 + 0.2 needs 17 digits to read back as the same
    // double.
    const struct { double value; const char* text; } cases[] = {
        {20.0, "20.0"}, {0.1, "0.1"}, {-3.5, "-3.5"}, {0.0, "0.0"}, {-0.0, "-0.0"},
        {1.0 / 3.0, "0.3333333333333333"}, {0.1 + 0.2, "0.30000000000000004"},
        {123456789.0, "123456789.0"}, {1e20, "100000000000000000000.0"}, {1e21, "1e+21"},
        {1.5e300, "1.5e+300"}, {0.000001, "0.000001"}, {1e-7, "1e-7"}, {1.25e-7, "1.25e-7"},
        {12.75, "12.75"}, {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::real(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(NumberText::real(std::nan("")), "NaN");
}

TEST(NumberText, VariantsKeepIntegersApartFromReals)
{
    EXPECT_EQ(NumberText::of(QVariant(20)), "20");
    // 9000000000 does not fit in 32 bits, so a narrowing to int would show here.
    EXPECT_EQ(NumberText::of(QVariant(qint64(9000000000))), "9000000000");
    EXPECT_EQ(NumberText::of(QVariant(20.0)), "20.0");
    EXPECT_EQ(NumberText::of(QVariant(true)), "true");
    EXPECT_EQ(NumberText::of(QVariant(QStringLiteral("x"))), "x");
}

TEST(Rounding, ExactTiesGoAwayFromZeroAndNearTiesFollowTheBinaryValue)
{
    // The stored binary value decides, not the decimal typed: 10.125 is an exact tie and goes up,
    // 1.005 lies below its tie and goes down. A negative that rounds to zero keeps its sign here.
    const struct { double value; int decimals; const char* text; } cases[] = {
        {10.125, 2, "10.13"},   // exactly representable tie: glibc would give 10.12
        {-10.125, 2, "-10.13"},
        {2.5, 0, "3"}, {-2.5, 0, "-3"}, {0.5, 0, "1"}, {1.5, 0, "2"},
        {0.125, 2, "0.13"}, {0.375, 2, "0.38"},
        {1.005, 2, "1.00"},     // stored just below 1.005
        {1.015, 2, "1.01"},     // stored just below as well
        {2.675, 2, "2.67"},
        {0.285, 2, "0.28"},     // 0.28499999...
        {1.45, 1, "1.4"},       // 1.4499999...
        {9.995, 2, "9.99"},     // 9.99499999...
        {99.995, 2, "100.00"},  // 99.99500000000000454...
        {0.0, 2, "0.00"}, {-0.001, 2, "-0.00"},
        {12.0, 3, "12.000"}, {1234567.891, 2, "1234567.89"},
        {0.9999, 2, "1.00"}, {19.999999999999996, 2, "20.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rounding::fixedText(c.value, c.decimals), QString::fromLatin1(c.text))
            << c.value << " to " << c.decimals;
}

TEST(Rounding, RoundToReadsTheTextBack)
{
    EXPECT_DOUBLE_EQ(Rounding::roundTo(10.125, 2), 10.13);
    EXPECT_DOUBLE_EQ(Rounding::cents(0.1 + 0.2), 0.3);
    // Stricter than the line above, which tolerates a few units in the last place: the result must
    // be the very double that 0.3 denotes.
    EXPECT_EQ(Rounding::cents(0.1 + 0.2), 0.3);
    EXPECT_EQ(Rounding::roundTo(2.5, 0), 3.0);
    EXPECT_TRUE(std::isnan(Rounding::roundTo(std::nan(""), 2)));
}

TEST(Rounding, CentsTextWritesANothingWithoutSign)
{
    EXPECT_EQ(Rounding::centsText(62.8 - (50.0 + 12.7 + 0.1)), QStringLiteral("0.00"));
    EXPECT_EQ(Rounding::centsText(-0.004), QStringLiteral("0.00"));
    // Half a cent still rounds away from zero, so the sign stays; only a result of zero loses it.
    EXPECT_EQ(Rounding::centsText(-0.005), QStringLiteral("-0.01"));
    EXPECT_EQ(Rounding::centsText(-3.5), QStringLiteral("-3.50"));
    EXPECT_EQ(Rounding::centsText(10.125), QStringLiteral("10.13"));
}
