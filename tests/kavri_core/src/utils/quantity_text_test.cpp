/*
 * Checks that quantities are rounded to three decimals and lose trailing zeros: 1.1256 gives
 * 1.126, while 1.0004 and 1.9999996 come out whole.
 */
#include <gtest/gtest.h>

#include "utils/quantity_text.h"

TEST(QuantityText, WholeNumbersBareOthersWithUpToThreeDecimals)
{
    const struct {
        double quantity;
        const char* text;
    } cases[] = {
        {2, "2"},       {2.0000004, "2"}, {1.9999996, "2"}, {0.25, "0.25"}, {1.125, "1.125"},
        {1.1256, "1.126"}, {0.5, "0.5"},  {-3, "-3"},       {0, "0"},       {1.0004, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuantityText::of(c.quantity), QString::fromLatin1(c.text)) << c.quantity;
}
