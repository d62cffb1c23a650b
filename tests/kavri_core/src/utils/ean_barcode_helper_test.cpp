/*
 * Checks the EAN-13 tools along the path of a code: computing and testing its check digit,
 * generating one from a prefix and a seed, drawing it as bars, and cleaning up what a scanner
 * typed. Separators are ignored where digits are counted. The repair tests cover scanners whose
 * keystrokes pass through a French AZERTY layout, where the unshifted top row gives signs instead
 * of digits. The last test fixes the order in which lookups should try the spellings of one code.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "utils/ean_barcode_helper.h"

TEST(EanBarcodeHelper, CheckDigitUsesTheFirstTwelveDigitsWhateverTheSeparators)
{
    // The weights alternate 1 and 3 from the left: 6+1+0+4+7+7 = 25, and 3 x (1+0+6+9+1+0) = 51.
    // The sum is 76, and 4 brings it to 80.
    EXPECT_EQ(EanBarcodeHelper::calculateCheckDigit("611006497170"), 4);
    EXPECT_EQ(EanBarcodeHelper::calculateCheckDigit("611 006-497 170"), 4);
    // Digits after the twelfth are ignored, so a full code can be passed to recompute its check
    // digit.
    EXPECT_EQ(EanBarcodeHelper::calculateCheckDigit("6110064971709999"), 4);
    EXPECT_EQ(EanBarcodeHelper::calculateCheckDigit("400638133393"), 1);
    // A try block is used instead of EXPECT_THROW because the message, with its digit count, is
    // checked as well.
    try {
        EanBarcodeHelper::calculateCheckDigit("61100649717");
        FAIL() << "eleven digits must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Twelve digits required to calculate EAN-13 check digit, got 11");
    }
}

TEST(EanBarcodeHelper, ValidatesExactlyThirteenDigitsWithTheirCheckDigit)
{
    // Twelve digits are not valid here even though encode completes them, and a fourteenth digit
    // is not cut off.
    const struct { const char* code; bool valid; } cases[] = {
        {"6110064971704", true}, {"611-006497170-4", true}, {"6110064971705", false},
        {"611006497170", false}, {"", false}, {"abc", false}, {"61100649717041", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EanBarcodeHelper::isValidEan13(c.code), c.valid) << c.code;
}

TEST(EanBarcodeHelper, GeneratesFromPrefixAndSeed)
{
    // The code is the prefix, the seed padded to nine digits and the check digit: 611, 000000123,
    // 6. The sign of the seed is dropped.
    EXPECT_EQ(EanBarcodeHelper::generateValidEan13("611", 123), "6110000001236");
    EXPECT_EQ(EanBarcodeHelper::generateValidEan13("611", -123), "6110000001236");
    EXPECT_EQ(EanBarcodeHelper::generateValidEan13(123), "6110000001236");
    // A seed of more than nine digits keeps its last nine.
    EXPECT_EQ(EanBarcodeHelper::generateValidEan13("611", 12345678901LL).mid(3, 9), "345678901");
    // The prefix is brought to three digits, padded on the left with 6 or cut on the right. "abc"
    // holds no digit, so it is all padding.
    EXPECT_TRUE(EanBarcodeHelper::generateValidEan13("abc", 5).startsWith("666"));
    EXPECT_TRUE(EanBarcodeHelper::generateValidEan13("12", 5).startsWith("612"));
    EXPECT_TRUE(EanBarcodeHelper::generateValidEan13("61234", 5).startsWith("612"));
    // Without a seed the middle digits are not fixed, so the prefix, the length and the validity
    // are what can be checked.
    const QString unseeded = EanBarcodeHelper::generateValidEan13("612");
    EXPECT_EQ(unseeded.size(), 13);
    EXPECT_TRUE(unseeded.startsWith("612"));
    EXPECT_TRUE(EanBarcodeHelper::isValidEan13(unseeded));
}

TEST(EanBarcodeHelper, EncodesNinetyFiveModulesWithGuards)
{
    // Whatever the input, even empty or without digits, the symbol has 3 + 42 + 5 + 42 + 3 = 95
    // modules, of which 3 + 5 + 3 = 11 belong to the guards.
    for (const char* input : {"6110064971704", "611006497170", "12345678901", "12345678901234", "", "ABC"}) {
        const Ean13Pattern p = EanBarcodeHelper::encode(input);
        ASSERT_EQ(p.bars.size(), 95) << input;
        ASSERT_EQ(p.guards.size(), 95) << input;
        EXPECT_EQ(p.guards.count(true), 11) << input;
        EXPECT_TRUE(p.bars.first());
        EXPECT_TRUE(p.bars.last());
        EXPECT_EQ(p.bars, EanBarcodeHelper::encode(input).bars) << "same text, same symbol";
    }
    // 12 digits get their check digit; 13 digits with a wrong check digit are drawn as given.
    EXPECT_EQ(EanBarcodeHelper::encode("611006497170").bars, EanBarcodeHelper::encode("6110064971704").bars);
    EXPECT_NE(EanBarcodeHelper::encode("6110064971705").bars, EanBarcodeHelper::encode("6110064971704").bars);
    // Texts without digits still give symbols that depend on the text.
    EXPECT_NE(EanBarcodeHelper::encode("ABC").bars, EanBarcodeHelper::encode("ABD").bars);

    // 4006381333931, first digit 4 (parity LGLLGG): the modules after the start guard are
    // 0 in L = 0001101, 0 in G = 0100111; the last digit 1 in R = 1100110 before the end guard.
    const Ean13Pattern p = EanBarcodeHelper::encode("4006381333931");
    QString bits;
    for (bool b : p.bars)
        bits += b ? u'1' : u'0';
    EXPECT_TRUE(bits.startsWith("101" "0001101" "0100111"));
    // The middle guard follows the start guard and six digits of seven modules: 3 + 42 = 45.
    EXPECT_EQ(bits.mid(45, 5), "01010");
    EXPECT_TRUE(bits.endsWith("1100110" "101"));
}

TEST(EanBarcodeHelper, FormatsThirteenDigitsOnly)
{
    EXPECT_EQ(EanBarcodeHelper::formatEan13("611-006497-1704"), "6 110064 971704");
    EXPECT_EQ(EanBarcodeHelper::formatEan13("ABC"), "ABC");
}

TEST(EanBarcodeHelper, RepairsAzertyProductCodes)
{
    // Repair is cautious: "AB&1" holds letters and "12-34" has a plain hyphen between digits, so
    // both stay, while "-_" alone reads as the keys 6 and 8. Surrounding blanks are kept.
    const struct { QString in; QString out; } cases[] = {
        {QStringLiteral("é&à"), "210"}, {QStringLiteral("1é3"), "123"}, {"12345", "12345"}, {"AB&1", "AB&1"},
        {"-_", "68"}, {"12-34", "12-34"}, {QStringLiteral("  é&  "), "  21  "}, {"   ", "   "}, {"", ""},
        {QStringLiteral("ÉÈÇÀ\"'("), "27903" "45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EanBarcodeHelper::decodeAzertyBarcode(c.in), c.out) << c.in.toStdString();
    EXPECT_FALSE(EanBarcodeHelper::hasAzertyCharacters("12345"));
    EXPECT_TRUE(EanBarcodeHelper::hasAzertyCharacters(QStringLiteral("é&")));
}

TEST(EanBarcodeHelper, RepairsAzertyTicketReferences)
{
    // The hyphen key types ")" on AZERTY, or "°" with shift. A missing second separator is put
    // back after the four-digit year, and when two scans run together the last one wins: the final
    // sign is the 3 key, hence 00003. Unlike the barcode repair, this one trims blanks.
    const struct { QString in; QString out; } cases[] = {
        {QStringLiteral("TK)éàé')àààà&"), "TK-2024-00001"},
        {QStringLiteral("TK-éàé'-àààà&"), "TK-2024-00001"},
        {QStringLiteral("TK-éàé'àààà&"), "TK-2024-00001"},
        {"TK-2024-00001", "TK-2024-00001"},
        {QStringLiteral("tk)éàé')àààà&"), "tk-2024-00001"},
        {QStringLiteral("TK)éàé')àààà&TK)éàé')àààà\""), "TK-2024-00003"},
        {QStringLiteral("é&à"), "210"},
        {"TK)2024)00001", "TK-2024-00001"},
        {QStringLiteral("  POS°éàé'°àààà&  "), "POS-2024-00001"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EanBarcodeHelper::decodeAzertyTicketOrBarcode(c.in), c.out) << c.in.toStdString();
}

TEST(EanBarcodeHelper, ListsLookupCandidatesInOrderWithoutDuplicates)
{
    // A 12-digit UPC-A code is the same article as its 13-digit form with a leading zero, and
    // scanners may send either, so both are offered.
    EXPECT_EQ(EanBarcodeHelper::getBarcodeCandidates("0195949081255"), QStringList({"0195949081255", "195949081255"}));
    EXPECT_EQ(EanBarcodeHelper::getBarcodeCandidates("611100000003"), QStringList({"611100000003", "0611100000003"}));
    // The trimmed text as typed comes first, then the text without white space, then the form with
    // the zero. Spellings that coincide are listed once.
    EXPECT_EQ(EanBarcodeHelper::getBarcodeCandidates(" 611 100 000 003 "),
              QStringList({"611 100 000 003", "611100000003", "0611100000003"}));
    EXPECT_EQ(EanBarcodeHelper::getBarcodeCandidates("611\t100\r\n000003"),
              QStringList({"611\t100\r\n000003", "611100000003", "0611100000003"}));
    // Only ASCII white space is taken out of a code; a no-break space stays.
    EXPECT_EQ(EanBarcodeHelper::getBarcodeCandidates(QStringLiteral("611\u00A0100000003")),
              QStringList({QStringLiteral("611\u00A0100000003"), "0611100000003"}));
    EXPECT_EQ(EanBarcodeHelper::getBarcodeCandidates(QStringLiteral("é&")), QStringList({QStringLiteral("é&"), "21"}));
    // Blank input gives no candidate, so there is nothing to look up.
    EXPECT_TRUE(EanBarcodeHelper::getBarcodeCandidates("   ").isEmpty());
}
