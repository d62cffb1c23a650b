/*
 * Fixes the wording of amounts written out in French, from the rounded number to the currency
 * name. The main table drives the public conversion with a currency and an amount and compares the
 * full sentence. The other tests cover values that are not finite and the integer helpers, whose
 * flag decides whether a plural s may be written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utils/french_amount_in_words.h"

TEST(FrenchAmountInWords, WritesAmountsWithTheFrenchAgreementRules)
{
    // The rows come in pairs around each rule. 80 takes an s but 81 and 80000 do not, while 80
    // million does, as million is a noun. A round million calls for "de", or "d'" before a vowel,
    // but 1000001 does not. The unit stays singular below 2, so 1.5 gives "Un Dirham". Binary
    // 1.005 lies just under its decimal value and rounds to no centimes, and -0.00001 rounds to
    // zero and loses its "Moins".
    const struct { const char* currency; double amount; const char* words; } cases[] = {
        {"DH", 0, "Zéro Dirham"},
        {"DH", 1, "Un Dirham"},
        {"DH", 1.5, "Un Dirham et cinquante centimes"},
        {"DH", 2, "Deux Dirhams"},
        {"DH", 21, "Vingt et un Dirhams"},
        {"DH", 61, "Soixante et un Dirhams"},
        {"DH", 70, "Soixante-dix Dirhams"},
        {"DH", 71, "Soixante et onze Dirhams"},
        {"DH", 72, "Soixante-douze Dirhams"},
        {"DH", 79, "Soixante-dix-neuf Dirhams"},
        {"DH", 80, "Quatre-vingts Dirhams"},
        {"DH", 81, "Quatre-vingt-un Dirhams"},
        {"DH", 90, "Quatre-vingt-dix Dirhams"},
        {"DH", 91, "Quatre-vingt-onze Dirhams"},
        {"DH", 99.99, "Quatre-vingt-dix-neuf Dirhams et quatre-vingt-dix-neuf centimes"},
        {"DH", 100, "Cent Dirhams"},
        {"DH", 101, "Cent un Dirhams"},
        {"DH", 180, "Cent quatre-vingts Dirhams"},
        {"DH", 200, "Deux cents Dirhams"},
        {"DH", 201, "Deux cent un Dirhams"},
        {"DH", 1000, "Mille Dirhams"},
        {"DH", 1001, "Mille un Dirhams"},
        {"DH", 21000, "Vingt et un mille Dirhams"},
        {"DH", 80000, "Quatre-vingt mille Dirhams"},
        {"DH", 200000, "Deux cent mille Dirhams"},
        {"DH", 280080, "Deux cent quatre-vingt mille quatre-vingts Dirhams"},
        {"DH", 1234.56, "Mille deux cent trente-quatre Dirhams et cinquante-six centimes"},
        {"DH", 1000000, "Un million de Dirhams"},
        {"DH", 1000001, "Un million un Dirhams"},
        {"DH", 2500000, "Deux millions cinq cent mille Dirhams"},
        {"DH", 80000000, "Quatre-vingts millions de Dirhams"},
        {"DH", 200000000, "Deux cents millions de Dirhams"},
        {"DH", 1000000000, "Un milliard de Dirhams"},
        {"DH", 1000000001, "Un milliard un Dirhams"},
        {"DH", 3000000000.0, "Trois milliards de Dirhams"},
        {"DH", 2001000000000.0, "Deux mille un milliards de Dirhams"},
        {"DH", -12.5, "Moins douze Dirhams et cinquante centimes"},
        {"DH", -0.00001, "Zéro Dirham"},
        {"DH", 1.005, "Un Dirham"},
        {"DH", 0.01, "Zéro Dirham et un centime"},
        {"MAD", 17.7, "Dix-sept Dirhams et soixante-dix centimes"},
        {"", 3, "Trois Dirhams"},
        {"  dhs ", 2, "Deux Dirhams"},
        {"EUR", 1000000, "Un million d'Euros"},
        {"eur", 1, "Un Euro"},
        {"€", 12.01, "Douze Euros et un centime"},
        {"USD", 3.01, "Trois Dollars et un cent"},
        {"$", 3.02, "Trois Dollars et deux cents"},
        {"GBP", 2.01, "Deux Livres et un penny"},
        {"£", 0.5, "Zéro Livre et cinquante pence"},
        {"CHF", 1000000, "Un million de CHF"},
        {"CHF", 2, "Deux CHF"},
        {"Ouguiya", 1000000, "Un million d'Ouguiya"},
        {"écu", 1000000, "Un million d'écu"},
    };
    // Both strings go through fromUtf8 because the signs and accented letters in the table are
    // UTF-8 bytes. Currency input is trimmed and matched without regard to case, an empty one
    // means dirhams, and an unknown one is printed as given without a plural.
    for (const auto& c : cases)
        EXPECT_EQ(FrenchAmountInWords::convert(QString::fromUtf8(c.currency), c.amount), QString::fromUtf8(c.words))
            << c.currency << " " << c.amount;
}

// These values have no digits to spell, so they fall back to zero with the currency still
// resolved.
TEST(FrenchAmountInWords, NotANumberOrInfiniteGivesZeroInTheSingular)
{
    EXPECT_EQ(FrenchAmountInWords::convert("DH", std::nan("")), QString::fromUtf8("Zéro Dirham"));
    EXPECT_EQ(FrenchAmountInWords::convert("EUR", std::numeric_limits<double>::infinity()), QString::fromUtf8("Zéro Euro"));
    // The minus sign is dropped together with the infinite value.
    EXPECT_EQ(FrenchAmountInWords::convert("DH", -std::numeric_limits<double>::infinity()), QString::fromUtf8("Zéro Dirham"));
}

TEST(FrenchAmountInWords, IntegerHelpersKeepThousandsInvariable)
{
    // The integer helper returns lower case with no unit; capitalisation is a separate step.
    EXPECT_EQ(FrenchAmountInWords::_convertInteger(-21), "moins vingt et un");
    // False suppresses the final s, as needed before "mille": 300 gives "trois cent", and with
    // true "trois cents".
    EXPECT_EQ(FrenchAmountInWords::_under1000(300, false), "trois cent");
    EXPECT_EQ(FrenchAmountInWords::_under1000(300, true), "trois cents");
    EXPECT_EQ(FrenchAmountInWords::_under100(80, false), "quatre-vingt");
    EXPECT_EQ(FrenchAmountInWords::_capitalize(QString()), QString());
    // The first letter may be accented, so the capital has to follow Unicode rules.
    EXPECT_EQ(FrenchAmountInWords::_capitalize(QString::fromUtf8("été")), QString::fromUtf8("Été"));
}
