/*
 * Checks the rules that clean, validate and split a vehicle identification number. Typed text is
 * normalised, look-alike letters after the manufacturer code are read as digits, and that code is
 * mapped to a canonical one; validation and year decoding also get raw typed input here, so they
 * must cope with separators and lower case themselves. The tests share no changing state: two
 * helpers compute check digits without calling the rules under test, and one constant holds the
 * message for empty input.
 */
#include <gtest/gtest.h>

#include <QString>

#include <optional>

#include "core/services/auto_parts/vin_rules.h"

namespace {

// The ISO 3779 check digit of position 9, as North American makers write it: letters take the
// values of the transliteration table (I, O and Q have none), each position its weight, and
// the sum modulo 11 is the digit (10 written X).
QChar isoCheckDigit(const QString& vin)
{
    // Position 9 has weight 0, so the check digit adds nothing to the sum it is derived from.
    static const int weights[17] = { 8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2 };
    const auto value = [](QChar c) {
        if (c.isDigit())
            return c.digitValue();
        static const QString letters = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ");
        static const int values[] = { 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 7, 9, 2, 3, 4, 5, 6, 7, 8, 9 };
        // A character missing from the table makes indexOf return -1, which is no valid index, so
        // the VIN must be in upper case and free of I, O and Q.
        return values[letters.indexOf(c)];
    };
    int sum = 0;
    // Reads positions 0 to 16 unconditionally, so the caller must pass at least 17 characters.
    for (int i = 0; i < 17; ++i)
        sum += value(vin.at(i)) * weights[i];
    // For 1HGCM82603A004352 the sum is 311, which is 28 times 11 plus 3, so the digit is 3.
    const int remainder = sum % 11;
    return remainder == 10 ? u'X' : QChar(u'0' + remainder);
}

// A 17-character VIN whose position 9 holds its check digit.
QString withCheckDigit(QString vin)
{
    // The placeholder's weight is 0, so its value cannot change the result, but it must be a
    // character the table can value, whatever the caller left there.
    vin[8] = u'0';
    vin[8] = isoCheckDigit(vin);
    return vin;
}

const QString kEmptyMessage = QStringLiteral("Veuillez saisir les 17 caractères du numéro de châssis (VIN).");

} // namespace

TEST(VinRulesTest, NormalizingKeepsOnlyAsciiLettersAndDigitsInUpperCase)
{
    EXPECT_EQ(VinRules::normalizeCode(QStringLiteral("vf1-rja 00 123")), QStringLiteral("VF1RJA00123"));
    // The accented letter is dropped, not folded to E: only the three ASCII characters after it
    // remain.
    EXPECT_EQ(VinRules::normalizeCode(QStringLiteral("ÉVF1")), QStringLiteral("VF1"));
    EXPECT_EQ(VinRules::normalizeCode(QStringLiteral(" wvw.zzz/1k\tz8w_123456 ")), QStringLiteral("WVWZZZ1KZ8W123456"));
    EXPECT_EQ(VinRules::normalizeCode(QStringLiteral("--- ...")), QString());
}

TEST(VinRulesTest, SanitizingReadsIoqAsDigitsOnlyAfterTheManufacturerCode)
{
    EXPECT_EQ(VinRules::sanitizeIsoVin(QStringLiteral("VF1OQI")), QStringLiteral("VF1001"));
    EXPECT_EQ(VinRules::sanitizeIsoVin(QStringLiteral("OQI")), QStringLiteral("OQI"));
    // Separators go before positions are counted: the code is first UUO4SDIO, so the O at position
    // 3 stays and the final IO becomes 10.
    EXPECT_EQ(VinRules::sanitizeIsoVin(QStringLiteral("uuo 4sd io")), QStringLiteral("UUO4SD10"));
    // A registration document's letter O in the serial part.
    EXPECT_EQ(VinRules::sanitizeIsoVin(QStringLiteral("VF1RJAOOO5I123456")), QStringLiteral("VF1RJA00051123456"));
}

TEST(VinRulesTest, CanonicalWmiMapsAliasesAndDaciaBuiltUnderTheRenaultCode)
{
    // The second field can turn the answer: VF1 with 4SD or LSD gives UU1, but VF1 with RJA or USD
    // stays VF1. An unknown code comes back in upper case and a two-character one unchanged.
    struct Case {
        const char* wmi;
        const char* vds;
        const char* expected;
    };
    const Case cases[] = {
        { "VF1", "4SDABC", "UU1" }, { "VF1", "RJA", "VF1" },    { "wwv", "", "WVW" },    { "xyz", "", "XYZ" },
        { "UUO", "", "UU1" },       { "VF1", "lsd123", "UU1" }, { "VFI", "DJF", "UU1" }, { "VF1", "USD", "VF1" },
        { "1FM", "CU9G", "WF0" },   { "ZAC", "", "1C4" },       { "JT2", "", "JTD" },    { "UU6", "", "UU1" },
        { "VF2", "", "VF3" },       { "WOL", "", "W0L" },       { "VF", "", "VF" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VinRules::resolveCanonicalWmi(QString::fromLatin1(c.wmi), QString::fromLatin1(c.vds)), QString::fromLatin1(c.expected))
            << c.wmi << " / " << c.vds;
    }
}

TEST(VinRulesTest, ModelYearOfPositionTenCoversOneThirtyYearWindow)
{
    struct Case {
        char tenth;
        std::optional<const char*> year;
    };
    // A to T are 2010-2026, never 1980-1996; V to Y are 1997-2000, never 2027-2030.
    const Case cases[] = {
        { 'J', "2018" }, { 'T', "2026" }, { 'A', "2010" },     { 'S', "2025" },     { 'V', "1997" },     { 'Y', "2000" },
        { '1', "2001" }, { '9', "2009" }, { 'U', std::nullopt }, { 'Z', std::nullopt }, { '0', std::nullopt }, { 'O', std::nullopt },
        { 'Q', std::nullopt }, { 'I', "2001" },
    };
    for (const Case& c : cases) {
        const QString vin = QStringLiteral("VF1RJA000") + QLatin1Char(c.tenth) + QStringLiteral("1234567");
        const std::optional<QString> year = VinRules::tryDecodeExactIsoYear(vin);
        if (c.year) {
            EXPECT_EQ(year, QString::fromLatin1(*c.year)) << c.tenth;
        } else {
            EXPECT_FALSE(year.has_value()) << c.tenth;
        }
    }
    // Nine characters stop just before the year position. The next case shows that ten are enough:
    // a complete VIN is not required.
    EXPECT_FALSE(VinRules::tryDecodeExactIsoYear(QStringLiteral("VF1RJA000")).has_value());
    EXPECT_EQ(VinRules::tryDecodeExactIsoYear(QStringLiteral("vf1 rja 000 k")), QStringLiteral("2019"));
}

TEST(VinRulesTest, ValidationRefusesWithTheFrenchMessageOfTheFirstRuleThatApplies)
{
    struct Case {
        const char* code;
        std::optional<QString> message;
    };
    // Lengths are counted after separators are removed, so "- - -" is empty input. A known
    // manufacturer does not excuse three characters, yet six are accepted as a partial code. The
    // unrecognised code has 17 characters, so only its manufacturer is refused, and the message
    // quotes it in its normalised form.
    const Case cases[] = {
        { "", kEmptyMessage },
        { "- - -", kEmptyMessage },
        { "VF1RJA00123456789",
          std::nullopt },
        { "VF1RJA001234567890",
          QStringLiteral("Numéro de châssis invalide (18 caractères). Un VIN comporte exactement 17 caractères.") },
        { "UU1",
          QStringLiteral("Numéro de châssis trop court (3/17 caractères). Saisissez le VIN complet ou choisissez la marque et le modèle.") },
        { "abc-123 45678901234",
          QStringLiteral("Code châssis \"ABC12345678901234\" non reconnu. Vérifiez les 17 caractères de la carte grise ou choisissez la "
                         "marque et le modèle.") },
        { "UU14SD", std::nullopt },
        { "uu1 4sd", std::nullopt },
        { "WVWZZZ1KZ8W123456", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VinRules::validateVinInput(QString::fromLatin1(c.code)), c.message) << c.code;
}

TEST(VinRulesTest, RecognitionNeedsOnlyAKnownManufacturer)
{
    // The argument may be a bare manufacturer code or a longer VIN; later cases depend on the
    // characters after the third.
    EXPECT_TRUE(VinRules::isRecognizedVinWmi(QStringLiteral("WVW")));
    EXPECT_TRUE(VinRules::isRecognizedVinWmi(QStringLiteral("WWV")));
    EXPECT_TRUE(VinRules::isRecognizedVinWmi(QStringLiteral("uuo")));
    EXPECT_FALSE(VinRules::isRecognizedVinWmi(QStringLiteral("WV")));
    // Known only to the make-by-make decoder.
    EXPECT_TRUE(VinRules::isRecognizedVinWmi(QStringLiteral("SJNFAAJ11U1234567")));
    // The same manufacturer code is refused when nothing follows it, so callers should pass the
    // whole VIN, not just its first three characters.
    EXPECT_FALSE(VinRules::isRecognizedVinWmi(QStringLiteral("SJN")));
    // ZZZ at positions 4 to 6 is a Volkswagen-group VIN whatever its manufacturer code.
    EXPECT_TRUE(VinRules::isRecognizedVinWmi(QStringLiteral("XX9ZZZ1KZ8W123456")));
    // Differs from the previous code only at positions 4 to 6, which proves that ZZZ alone made
    // that one recognised.
    EXPECT_FALSE(VinRules::isRecognizedVinWmi(QStringLiteral("XX9AAA1KZ8W123456")));
    EXPECT_FALSE(VinRules::isRecognizedVinWmi(QStringLiteral("ABC12345678901234")));
}

TEST(VinRulesTest, CompleteVinNeedsSeventeenCharactersOfAKnownManufacturer)
{
    // North American VINs carry a check digit; the counter accepts a VIN whatever position 9
    // holds, since European makers do not use it.
    const QString ford = withCheckDigit(QStringLiteral("1FMCU9GD0KUA12345"));
    EXPECT_EQ(ford.at(8), isoCheckDigit(ford));
    EXPECT_TRUE(VinRules::isValid17CharVin(ford));
    EXPECT_EQ(VinRules::tryDecodeExactIsoYear(ford), QStringLiteral("2019"));
    QString wrongCheck = ford;
    // Picks a digit that is sure to differ from the right one. The sum for this VIN is 293,
    // remainder 7, so position 9 changes from 7 to 1.
    wrongCheck[8] = ford.at(8) == u'1' ? u'2' : u'1';
    EXPECT_TRUE(VinRules::isValid17CharVin(wrongCheck));

    // A published North American VIN, its check digit 3 rebuilt from the rule.
    const QString honda = withCheckDigit(QStringLiteral("1HGCM82603A004352"));
    EXPECT_EQ(honda, QStringLiteral("1HGCM82633A004352"));
    EXPECT_TRUE(VinRules::isValid17CharVin(honda));
    EXPECT_EQ(VinRules::tryDecodeExactIsoYear(honda), QStringLiteral("2003"));
    EXPECT_TRUE(VinRules::isValid17CharVin(QStringLiteral("wvw-zzz-1kz-8w-123456")));
    EXPECT_TRUE(VinRules::isValid17CharVin(QStringLiteral("UU14SDAOOQI123456")));
    // One character too few here and one too many next; the third refusal has the right length but
    // an unknown manufacturer.
    EXPECT_FALSE(VinRules::isValid17CharVin(QStringLiteral("WVWZZZ1KZ8W12345")));
    EXPECT_FALSE(VinRules::isValid17CharVin(QStringLiteral("WVWZZZ1KZ8W1234567")));
    EXPECT_FALSE(VinRules::isValid17CharVin(QStringLiteral("ABC12345678901234")));
    EXPECT_FALSE(VinRules::isValid17CharVin(QString()));
}

TEST(VinRulesTest, PiecesOfACode)
{
    // The three pieces have 3, 6 and 8 characters and together make up the 17 of the VIN.
    const QString vin = QStringLiteral("VF1RJA00051123456");
    EXPECT_EQ(VinRules::wmiOf(vin), QStringLiteral("VF1"));
    EXPECT_EQ(VinRules::vdsOf(vin), QStringLiteral("RJA000"));
    EXPECT_EQ(VinRules::visOf(vin), QStringLiteral("51123456"));
    // A code that ends early gives what is left of the piece, or an empty string when the piece
    // has not begun, so callers need no length check first.
    EXPECT_EQ(VinRules::wmiOf(QStringLiteral("VF")), QStringLiteral("VF"));
    EXPECT_EQ(VinRules::vdsOf(QStringLiteral("VF1RJ")), QStringLiteral("RJ"));
    EXPECT_EQ(VinRules::vdsOf(QStringLiteral("VF1")), QString());
    EXPECT_EQ(VinRules::visOf(QStringLiteral("VF1RJA000")), QString());
}

TEST(VinRulesTest, ReferenceAndPrefixTablesDescribeKnownManufacturers)
{
    const std::optional<WmiReference> hyundai = VinRules::wmiReference(QStringLiteral("KMH"));
    // Must be an ASSERT: going on with an empty optional would dereference it in the lines below.
    ASSERT_TRUE(hyundai);
    EXPECT_EQ(hyundai->make, QStringLiteral("Hyundai"));
    EXPECT_EQ(hyundai->fuel, QStringLiteral("Essence"));
    const std::optional<WmiReference> citroen = VinRules::wmiReference(QStringLiteral("VF7"));
    ASSERT_TRUE(citroen);
    EXPECT_EQ(citroen->make, QStringLiteral("Citroën"));
    // A known manufacturer may have no fuel in its reference, so an empty fuel does not mean that
    // the lookup failed.
    EXPECT_TRUE(citroen->fuel.isEmpty());
    EXPECT_FALSE(VinRules::wmiReference(QStringLiteral("WWW")));

    const std::optional<VinSpecification> clio = VinRules::vdsPrefixSpecification(QStringLiteral("VF1BR"));
    ASSERT_TRUE(clio);
    EXPECT_EQ(clio->model, QStringLiteral("Clio III"));
    // The platform is a lookup key of its own, not tied to the make: this Renault model carries
    // one named after Dacia.
    EXPECT_EQ(clio->platform, QStringLiteral("DACIA_LOGAN1_K9K"));
    const std::optional<VinSpecification> passat = VinRules::vdsPrefixSpecification(QStringLiteral("WVWZZZ3C"));
    ASSERT_TRUE(passat);
    EXPECT_EQ(passat->model, QStringLiteral("Passat B6 (3C)"));
    EXPECT_EQ(passat->engineCode, QStringLiteral("CBAB / BKP / BXE / BKC"));
    // Keys are exact prefixes, not prefixes of the key.
    EXPECT_FALSE(VinRules::vdsPrefixSpecification(QStringLiteral("VF1BR0")));
    EXPECT_FALSE(VinRules::vdsPrefixSpecification(QStringLiteral("VF1")));
}
