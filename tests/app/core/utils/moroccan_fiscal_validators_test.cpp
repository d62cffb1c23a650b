/*
 * Checks the ICE number validator through its two entry points, a yes-or-no answer and a message
 * for the user. Both receive the same inputs, so the table shows which refusal each fault leads
 * to, and that an empty message does not by itself mean a valid number.
 */
#include <gtest/gtest.h>

#include "core/utils/moroccan_fiscal_validators.h"

namespace {

const QString kDigitsOnly = QStringLiteral("L'ICE doit contenir uniquement des chiffres (15 chiffres attendus).");
const QString kControlKey = QStringLiteral("Clé de contrôle ICE invalide (vérification Modulo 97 DGI/OMPIC échouée).");

} // namespace

// Outer whitespace is trimmed, but an inner space is refused. The digit check comes before the
// length check: three Arabic-Indic digits give the digits message, not a length one. Fifteen zeros
// are refused although zero is divisible by 97.
TEST(MoroccanFiscalValidators, IceIsFifteenDigitsDivisibleBy97)
{
    // 100000000000044 = 97 x 1030927835052
    const struct { const char* ice; bool valid; const char* message; } cases[] = {
        {"100000000000044", true, ""},
        {"100000000000045", false, "control"},
        {"000000000000097", true, ""},
        {"000000000000000", false, "control"},
        {"  100000000000044\t", true, ""},
        {"999999999999955", true, ""},
        {"999999999999980", false, "control"},
        {"1000000000 00044", false, "digits"},
        {"100-000000000044", false, "digits"},
        {"10000000000004A", false, "digits"},
        {"\xd9\xa1\xd9\xa0\xd9\xa0", false, "digits"}, // Arabic-Indic digits
        {"123456789012", false, "L'ICE doit comporter exactement 15 chiffres (12/15)."},
        {"1234567890123456", false, "L'ICE doit comporter exactement 15 chiffres (16/15)."},
        {"", false, ""},
        {"   ", false, ""},
    };
    for (const auto& c : cases) {
        const QString ice = QString::fromUtf8(c.ice);
        EXPECT_EQ(MoroccanFiscalValidators::isValidIce(ice), c.valid) << c.ice;
        // "control" and "digits" are shorthand for the two long messages; other text is compared
        // as written.
        const QString expected = QString::fromUtf8(c.message) == "control" ? kControlKey
            : QString::fromUtf8(c.message) == "digits"                     ? kDigitsOnly
                                                                           : QString::fromUtf8(c.message);
        EXPECT_EQ(MoroccanFiscalValidators::validateIceMessage(ice), expected) << c.ice;
    }
}

TEST(MoroccanFiscalValidators, AbsentIceIsAcceptableButNotValid)
{
    // A missing number fails validation yet gives no message, so a caller that requires one must
    // test for absence itself.
    EXPECT_FALSE(MoroccanFiscalValidators::isValidIce(QString()));
    EXPECT_TRUE(MoroccanFiscalValidators::validateIceMessage(QString()).isEmpty());
}

TEST(MoroccanFiscalValidators, LargestMultipleOf97BelowTenToTheFifteenIsValid)
{
    // The value needs 50 bits: the largest fifteen-digit multiple is 999999999999955.
    const quint64 largest = (999999999999999ULL / 97) * 97;
    EXPECT_TRUE(MoroccanFiscalValidators::isValidIce(QString::number(largest)));
    // One more leaves a remainder of 1, which a rounded value could hide.
    EXPECT_FALSE(MoroccanFiscalValidators::isValidIce(QString::number(largest + 1)));
}
