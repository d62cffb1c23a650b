/*
 * Checks small display helpers: reading colours from text, removing decorative emoji, picking a
 * readable ink and building a text style for figures. The cases are independent and share no
 * state. Colours are QRgb values with alpha in the top byte.
 */
#include <gtest/gtest.h>

#include "utils/branding_helpers.h"
#include "utils/kavri_color_utils.h"
#include "utils/kavri_typography.h"

TEST(BrandingHelpers, ParseHexColor)
{
    constexpr QRgb fallback = 0xFF123456;
    // Eight digits are read as alpha, red, green, blue, and six get full alpha. Signs, inner
    // blanks and "0x" must give the fallback, though lenient number parsers accept some of them.
    const struct { const char* text; QRgb expected; } cases[] = {
        {"#80FF5722", 0x80FF5722}, {"FF5722", 0xFFFF5722},  {"#ff5722", 0xFFFF5722}, {"  ##Ff5722 ", 0xFFFF5722},
        {"#0000000a", 0x0000000A}, {"#F57", fallback},      {"#FF57220", fallback},  {"#FF5722AA11", fallback},
        {"", fallback},            {"#GG5722", fallback},   {"+F5722", fallback},    {"FF 722", fallback},
        {"#FF57-2", fallback},     {"0xFF5722", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrandingHelpers::parseHexColor(c.text, fallback), c.expected) << c.text;
}

TEST(BrandingHelpers, StripLeadingEmoji)
{
    // Symbols go only from the start, together with the variation selector U+FE0F that follows the
    // star. Signs, "#" and digits, Arabic-Indic ones included, are real text and stay.
    const struct { QString text; QString expected; } cases[] = {
        {QStringLiteral("\U0001F525 NOUVEAU"), "NOUVEAU"},
        {QStringLiteral("  \u2B50\uFE0F\u2728  Top vente "), "Top vente"},
        {QStringLiteral("-20 %"), "-20 %"},
        {QStringLiteral("+1 offert"), "+1 offert"},
        {QStringLiteral("#1 du mois"), "#1 du mois"},
        {QStringLiteral("\U0001F355\U0001F354 "), ""},
        {QStringLiteral("   "), ""},
        {QStringLiteral("É\U0001F525té"), QStringLiteral("É\U0001F525té")},
        {QStringLiteral("\u2605 ٢ مجانا"), QStringLiteral("٢ مجانا")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrandingHelpers::stripLeadingEmoji(c.text), c.expected) << c.text.toStdString();
}

TEST(KavriColorUtils, ContrastInk)
{
    EXPECT_NEAR(KavriColorUtils::relativeLuminance(0xFFE11D48), 0.17, 0.01);
    EXPECT_NEAR(KavriColorUtils::relativeLuminance(0xFFF59E0B), 0.44, 0.01);
    // By the WCAG ratio, white on a luminance of 0.17 gives 1.05 / 0.22, about 4.8. On 0.44 it
    // gives only about 2.1, so the dark ink is chosen there.
    EXPECT_EQ(KavriColorUtils::contrastInkOn(0xFFE11D48), 0xFFFFFFFFu);
    EXPECT_EQ(KavriColorUtils::contrastInkOn(0xFFF59E0B), 0xFF0F172Au);
    EXPECT_EQ(KavriColorUtils::contrastInkOn(0xFFFFFFFF), 0xFF0F172Au);
    EXPECT_EQ(KavriColorUtils::contrastInkOn(0xFF000000), 0xFFFFFFFFu);
    EXPECT_EQ(KavriColorUtils::contrastInkOn(0x00FFFFFF), 0xFF0F172Au); // alpha does not count
}

TEST(KavriTypography, TabularFigures)
{
    const KavriTextStyle style = KavriTypography::tabularFigures(0xFF111111, 18.5, 700);
    EXPECT_EQ(style.color, 0xFF111111u);
    EXPECT_EQ(style.fontSize, 18.5);
    EXPECT_EQ(style.fontWeight, 700);
    // Stops the test before an empty list is indexed below. "tnum" is the OpenType feature for
    // figures of equal width, and 1 turns it on.
    ASSERT_EQ(style.fontFeatures.size(), 1);
    EXPECT_EQ(style.fontFeatures[0].first, "tnum");
    EXPECT_EQ(style.fontFeatures[0].second, 1);
    EXPECT_FALSE(KavriTypography::tabularFigures(0xFF111111, 12).fontWeight.has_value());
}
