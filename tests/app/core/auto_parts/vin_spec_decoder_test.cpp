/*
 * Checks the offline decoder that turns a VIN, complete or partial, and a model year into a
 * vehicle specification. Each typed code is sanitised and its manufacturer code made canonical
 * before the decoder sees it, so these tests cover the rules and the decoder together. Most tests
 * are tables handed to one shared check, which requires a complete specification with a listed
 * platform and then compares just the fields that a row names. The rows pair specific models with
 * the generic answers given when the manufacturer is known but the model is not.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "core/services/auto_parts/vin_rules.h"
#include "core/services/auto_parts/vin_spec_decoder.h"

namespace {

// As the lookup calls the decoder: on the sanitised code with its canonical WMI.
std::optional<VinSpecification> decode(const char* typed, int year)
{
    // Sanitising comes first because the next step cuts the code by position: separators left in
    // would shift every piece.
    const QString vin = VinRules::sanitizeIsoVin(QString::fromUtf8(typed));
    const QString wmi = VinRules::resolveCanonicalWmi(VinRules::wmiOf(vin), VinRules::vdsOf(vin));
    // The VIN keeps its typed manufacturer code and the canonical one goes in separately. For
    // VF1LSD... the decoder gets a VIN starting with VF1 together with UU1.
    return VinSpecDecoder::decodeIntelligentVinSpecOffline(vin, wmi, year);
}

// One row of a decoding table: the code as a user might type it, the model year given to the
// decoder and the fields to compare.
struct DecodeCase {
    const char* vin;
    // Matters beyond the label: generic answers return it as the generation, and for some makes it
    // also selects the oil and the platform.
    int year;
    // Expected values by key of the decoded vehicle; keys not listed are not checked.
    std::vector<std::pair<const char*, const char*>> expected;
};

// Runs every row through decode and checks it in two stages: first the rules that hold for any
// answer, then the row's own values. It can be called only from functions returning void, since
// its ASSERT macros return on failure.
void expectCases(const std::vector<DecodeCase>& cases)
{
    // The platform keys an answer may use. A decoder row that introduces a new platform needs its
    // key added here, or its cases fail.
    static const QSet<QString> platforms { "PSA_PARTNER1_DW8", "PSA_DV6_208_308", "MERCEDES_OM651",      "BMW_N47_B47",
                                           "FORD_DURATORQ",    "FIAT_MULTIJET",   "TOYOTA_GLOBAL",       "DACIA_LOGAN1_K9K",
                                           "RENAULT_CLASSIC_R19", "RENAULT_MEGANE_K9K", "VAG_MQB_TDI", "HYUNDAI_KIA_CRDI_MPI",
                                           "DACIA_M0_K9K" };
    for (const DecodeCase& c : cases) {
        // Failures inside this shared loop would all point to the same lines, so the trace adds
        // the VIN and year of the row at fault.
        SCOPED_TRACE(std::string(c.vin) + " / " + std::to_string(c.year));
        const std::optional<VinSpecification> spec = decode(c.vin, c.year);
        // A failed ASSERT leaves this helper, so the remaining rows of the same table are not
        // checked in that run.
        ASSERT_TRUE(spec.has_value());
        const QMap<QString, QString> map = spec->toMap();
        // Every answer must fill all twelve fields, generic ones included. A field added to or
        // removed from toMap changes this count.
        ASSERT_EQ(map.size(), 12);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            EXPECT_FALSE(it.value().isEmpty()) << qPrintable(it.key());
        EXPECT_TRUE(platforms.contains(spec->platform)) << qPrintable(spec->platform);
        // A key that is not in the map reads as an empty string, so a misspelt key in a table
        // fails the comparison instead of passing unnoticed.
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(map.value(QString::fromLatin1(key)), QString::fromUtf8(value)) << key;
    }
}

} // namespace

TEST(VinSpecDecoderTest, GivesNothingForShortCodesAndUnknownManufacturers)
{
    // Five characters are too few even for known manufacturers, while the tables below get answers
    // from six. The last two codes are long enough, so they fail on their manufacturer.
    EXPECT_FALSE(decode("WVWZZ", 2018));
    EXPECT_FALSE(decode("VF3CC", 2018));
    EXPECT_FALSE(decode("VR1JJ", 2018));
    EXPECT_FALSE(decode("XYZ123456", 2018));
    EXPECT_FALSE(decode("ABC12345678901234", 2018));
}

TEST(VinSpecDecoderTest, VolkswagenGroupByTypeCode)
{
    // The type code stands at positions 7 and 8, after the ZZZ filler: 1K, 8P, 3C, 5G or 8V. Code
    // 3C covers two generations and the year separates them: 2010 gives the B6, 2011 and 2018 the
    // B7. Eight characters are enough to reach a model, as the 5G row shows.
    expectCases({
        { "WVWZZZ1KZ8W123456", 2008, { { "make", "Volkswagen" }, { "model", "Golf V / Golf VI / Jetta (1K)" }, { "engine_code", "BXE / BKC / CBAB / CAYC" },
                                      { "gearbox", "Manuelle 6 / DSG" }, { "oil_capacity_l", "4.3 L" }, { "platform", "VAG_MQB_TDI" } } },
        // The row's make wins over the WMI's.
        { "WVWZZZ8PZ9A123456", 2009, { { "make", "Audi" }, { "model", "A3 II (8P)" } } },
        { "WVWZZZ3CZBE123456", 2011, { { "model", "Passat B7 (3C)" }, { "generation", "2010-2014" }, { "engine_code", "CFFB / CFGB / CAYC" },
                                      { "engine", "2.0 TDI 140/170 ch / 1.6 TDI 105 ch" }, { "power_hp", "140 ch" }, { "oil_capacity_l", "4.3 L" } } },
        { "WVWZZZ3CZAE123456", 2010, { { "model", "Passat B6 (3C)" }, { "generation", "2005-2010" }, { "engine_code", "CBAB / BKP / BXE / BKC" } } },
        { "WVWZZZ3CZ", 2018, { { "model", "Passat B7 (3C)" } } },
        { "wwv zzz 5g", 2015, { { "make", "Volkswagen" }, { "model", "Golf VII (5G)" } } },
        { "TRUZZZ8VZG1123456", 2016, { { "make", "Audi" }, { "model", "A3 III (8V)" } } },
    });
}

TEST(VinSpecDecoderTest, VolkswagenGroupGenericAnswer)
{
    // Without a known type code the manufacturer code still selects the make and its list of
    // models, and the year becomes the generation. A type code that is present but unknown is
    // quoted in the engine code, so XY gives "Typ XY (TDI)"; a missing one, or the filler ZZ,
    // gives the general engine families instead.
    expectCases({
        // ZZZ makes any manufacturer code a Volkswagen-group VIN.
        { "VF1ZZZZZZ8W123456", 2018, { { "make", "Volkswagen" }, { "model", "Golf / Passat / Caddy / Polo" }, { "engine_code", "TDI EA189/EA288" },
                                      { "generation", "2018" }, { "gearbox", "Manuelle / DSG" }, { "oil_capacity_l", "4.5 L" } } },
        { "TMBZZZ1", 2014, { { "make", "Skoda" }, { "model", "Octavia / Fabia / Superb" }, { "engine_code", "TDI EA189/EA288" }, { "generation", "2014" } } },
        { "VSSZZZXYZ", 2018, { { "make", "Seat" }, { "model", "Ibiza / Leon / Ateca" }, { "engine_code", "Typ XY (TDI)" } } },
        { "WAUZZZZZ", 2012, { { "make", "Audi" }, { "model", "A3 / A4 / Q3 / Q5" }, { "engine_code", "TDI EA189/EA288" } } },
    });
}

TEST(VinSpecDecoderTest, MercedesBenzByModelSeries)
{
    // The model series is read from positions 4 to 6: 204 gives the W204 and 176 the W176. Series
    // 999 matches nothing, so the last row gets the generic list with its year as generation. The
    // platforms are keys shared between makes, which is why these cars carry Volkswagen and Dacia
    // names.
    expectCases({
        { "WDD2040081A123456", 2010, { { "make", "Mercedes-Benz" }, { "model", "Classe C (W204)" }, { "engine_code", "OM651.911" },
                                      { "platform", "VAG_MQB_TDI" }, { "gearbox", "Auto 7G/9G-Tronic / Manuelle" }, { "oil_norm", "MB 229.51 / 229.52" } } },
        { "WDC1760421J123456", 2015, { { "model", "Classe A (W176)" }, { "platform", "DACIA_M0_K9K" } } },
        { "VSA9990", 2016, { { "model", "Classe C / Classe E / Classe A / Vito / Sprinter" }, { "generation", "2016" },
                           { "gearbox", "7G-Tronic / 9G-Tronic" }, { "oil_capacity_l", "6.5 L" } } },
    });
}

TEST(VinSpecDecoderTest, PeugeotCitroenAndDs)
{
    expectCases({
        { "VF3CCH", 2014, { { "make", "Peugeot" }, { "model", "208 I" }, { "generation", "2012-2019" }, { "engine_code", "DV6DTED" },
                          { "engine", "1.6 HDi / e-HDi 92/100/115 ch" }, { "gearbox", "Manuelle 5/6 / EAT" } } },
        { "VF3CC9HZ812345678", 2014, { { "engine_code", "DV6 (9HZ)" }, { "engine", "1.6 HDi 90/110 ch (DV6)" }, { "power_hp", "92 ch" } } },
        { "VF3CC9HR8", 2014, { { "engine", "1.6 e-HDi 112/115 ch (DV6C)" }, { "power_hp", "115 ch" } } },
        { "VF3GCWJY812345678", 2004, { { "model", "Partner I (M59)" }, { "engine_code", "DW8 (WJY)" }, { "platform", "PSA_PARTNER1_DW8" },
                                      { "oil_capacity_l", "4.75 L" }, { "oil_viscosity", "10W40" } } },
        // The Partner I body wins the platform over a BlueHDi engine.
        { "VF3GCBHZ8", 2016, { { "model", "Partner I (M59)" }, { "platform", "PSA_PARTNER1_DW8" }, { "power_hp", "120 ch" }, { "oil_viscosity", "0W30" } } },
        { "VF3LCYHZ", 2019, { { "model", "308 II (T9)" }, { "engine", "1.5 BlueHDi 130 ch (DV5R)" }, { "platform", "PSA_DV6_208_308" } } },
        { "VF3UPHNZ", 2020, { { "model", "208 II" }, { "fuel", "Essence" }, { "power_hp", "110 ch" } } },
        { "VF3HHH", 2015, { { "model", "208 / 308 / Partner / 2008 / 3008" }, { "generation", "2015" } } },
        { "VR1JJYHZ8", 2019, { { "make", "DS Automobiles" }, { "model", "DS3 / DS4 / DS5 / DS7" }, { "generation", "2019" } } },
        { "VF7SC9HP8", 2012, { { "make", "Citroën" }, { "model", "C3 II (A51)" }, { "engine", "1.6 HDi 92 ch (DV6D)" } } },
        { "VF7DDBHY8", 2017, { { "model", "C-Elysée" } } },
        // A typed letter O at position 4 is the digit 0 of the C4 Cactus.
        { "vf7 oab hz8", 2016, { { "model", "C4 Cactus" } } },
        { "VF7MCWJZ8", 2002, { { "model", "Berlingo I (M59)" }, { "platform", "PSA_PARTNER1_DW8" } } },
        { "VR7HHH", 2021, { { "make", "Citroën" }, { "model", "C3 / C4 / Berlingo / C-Elysée" }, { "generation", "2021" } } },
    });
}

TEST(VinSpecDecoderTest, RenaultAndDacia)
{
    // Positions 4 to 6 select the model, after letters have been read as digits: "uu1 osd" becomes
    // UU10SD and gives the Dokker. In the generic Renault answer the year alone changes the oil
    // and platform: the same VF1XXX gives 5W30, RN0720 / RN17 and the M0 platform for 2018, but
    // 5W40, RN0710 and the Logan platform for 2011.
    expectCases({
        // The WMI rule has already made this VIN Dacia's UU1.
        { "VF1LSDAAH12345678", 2008, { { "make", "Dacia" }, { "model", "Logan I" }, { "gearbox", "Manuelle 5/6" }, { "platform", "DACIA_LOGAN1_K9K" } } },
        // Not covered by the WMI rule, still a Dacia row.
        { "VF1USDAAH12345678", 2010, { { "make", "Dacia" }, { "model", "Logan I Pick-Up" } } },
        { "uu1 osd", 2016, { { "make", "Dacia" }, { "model", "Dokker" } } },
        { "UU19SD", 2016, { { "model", "Lodgy" } } },
        { "VF1RJA00051123456", 2018, { { "make", "Renault" }, { "model", "Clio IV / Clio V" }, { "gearbox", "Manuelle 5/6 / EDC" },
                                      { "oil_norm", "RN0720 / RN17" }, { "oil_capacity_l", "4.8 L" } } },
        { "VF1BRX", 2008, { { "model", "Clio III" }, { "engine_code", "K9K 768 / 766" } } },
        { "VF1L30", 2012, { { "model", "Fluence" } } },
        { "VF1XXX", 2018, { { "make", "Renault" }, { "model", "Clio / Megane / Kangoo / Captur" }, { "generation", "2018" },
                          { "oil_viscosity", "5W30" }, { "oil_norm", "RN0720 / RN17" }, { "platform", "DACIA_M0_K9K" },
                          { "gearbox", "Manuelle 5/6 rapports" } } },
        { "VF1XXX", 2011, { { "oil_viscosity", "5W40" }, { "oil_norm", "RN0710" }, { "platform", "DACIA_LOGAN1_K9K" } } },
        { "UU1XXX", 2020, { { "make", "Dacia" }, { "model", "Logan / Sandero / Duster / Dokker" } } },
    });
}

TEST(VinSpecDecoderTest, FordHyundaiAndKia)
{
    // The two WF0QXXGC codes differ by their ninth character alone: with M the answer is the Kuga,
    // without it the generic list. The manufacturer code matters beyond the make, since DT81 is an
    // i30 after TMA but an Elantra after KMH, and NMO, AFA and MAL lead to a model family although
    // filler follows them.
    expectCases({
        // Position 9 decides when position 4 matches no earlier row.
        { "WF0QXXGCM", 2016, { { "make", "Ford" }, { "model", "Kuga II / III" }, { "generation", "2013-2024" } } },
        { "WF0QXXGC", 2016, { { "model", "Fiesta / Focus / Kuga" }, { "generation", "2016" } } },
        { "WF0JXXGAK", 2012, { { "model", "Fiesta VI / VII" } } },
        { "NMOXXX", 2019, { { "model", "Transit / Transit Custom / Transit Connect / Tourneo Courier" }, { "generation", "2019" } } },
        { "AFAXXX", 2019, { { "model", "Ranger (T6/T7/T8)" }, { "generation", "2012-2024" }, { "oil_norm", "Ford WSS-M2C913-D" } } },
        { "TMADT81", 2018, { { "make", "Hyundai" }, { "model", "i30" } } },
        { "KMHDT81", 2018, { { "model", "Elantra" } } },
        { "KMHPB81", 2018, { { "model", "i20" } } },
        { "MALXX1", 2018, { { "model", "i10 / Grand i10" } } },
        { "KNAB99", 2018, { { "make", "Kia" }, { "model", "Picanto (BA / TA / JA)" }, { "fuel", "Essence" } } },
        { "KNAPB8", 2018, { { "model", "Sportage III / IV / V" } } },
        { "U6YXX1", 2018, { { "make", "Kia" }, { "model", "Picanto / Rio / Sportage / Ceed" }, { "oil_norm", "ACEA C3 / API SN" } } },
    });
}

TEST(VinSpecDecoderTest, ToyotaNissanBmwAndOpel)
{
    // The order of the decoder's rows matters here, because several conditions can fit one code:
    // JN1AF15U matches both the Juke row and the general JN1 row, and the more specific one must
    // win. For Toyota, position 4 decides: K gives the Yaris, B the RAV4, and A falls through to
    // the generic list. JT2 and WOL reach their rows through the canonical codes JTD and W0L.
    expectCases({
        { "VNKKTUD3", 2014, { { "make", "Toyota" }, { "model", "Yaris II / III / IV / Yaris Cross" }, { "oil_viscosity", "5W30" } } },
        { "JT2KXX", 2018, { { "model", "Yaris / Yaris Cross" } } },
        { "JTDBXX", 2018, { { "model", "RAV4 / Land Cruiser Prado" } } },
        { "JTDAXX", 2018, { { "model", "Corolla / RAV4 / Yaris" }, { "platform", "DACIA_M0_K9K" } } },
        // The Juke row comes before the JN1 row.
        { "JN1AF15U", 2015, { { "make", "Nissan" }, { "model", "Juke (F15 / F16)" } } },
        { "JN1AAA", 2015, { { "model", "X-Trail / Qashqai / Patrol" } } },
        { "SJNFAAJ11U1234567", 2018, { { "model", "Qashqai (J10 / J11 / J12)" } } },
        { "VSKXXX", 2018, { { "model", "Navara / Pick-Up (D22 / D40 / NP300)" } } },
        { "WBA3B5", 2014, { { "make", "BMW" }, { "model", "Série 3 (E90 / F30 / G20)" } } },
        { "WBAX12", 2014, { { "model", "X1 / X3 / X5 (sDrive / xDrive)" } } },
        { "WMWXM5", 2014, { { "make", "MINI" }, { "model", "MINI One D / Cooper D / Countryman D" } } },
        // A Z anywhere in the VDS, none of the earlier codes.
        { "W0LAAAAZA", 2014, { { "make", "Opel" }, { "model", "Insignia A / B" } } },
        { "WOLSDL", 2010, { { "model", "Corsa C / D / E / F" } } },
        { "VXKAAA", 2020, { { "model", "Corsa D/E/F / Astra H/J/K" }, { "generation", "2020" } } },
    });
}

TEST(VinSpecDecoderTest, FiatGroupAndOtherMakes)
{
    // Codes at positions 4 to 6 can override the make: 1C4 is Jeep, but 1C4334 is the Fiat 500X.
    // ZAC maps to 1C4, so ZACXXX shows the general Jeep answer. JHM and JHG are both Honda yet
    // differ in their engine text, so the two rows must not be merged. The BYD row still has to
    // fill the oil fields, because the shared check accepts no empty value.
    expectCases({
        { "ZFA3120000J123456", 2018, { { "make", "Fiat" }, { "model", "500 / Panda III (312)" }, { "generation", "2007-2024" },
                                      { "oil_norm", "Fiat 9.55535-S1 (ACEA C2)" }, { "gearbox", "Manuelle 5/6 / Auto" } } },
        { "ZFA999", 2013, { { "model", "Tipo / Doblo / Fiorino / Ducato / 500" }, { "generation", "2013" }, { "oil_norm", "Fiat 9.55535-S1" } } },
        { "ZAR999", 2013, { { "make", "Alfa Romeo" }, { "model", "Giulietta / Giulia / Stelvio / MiTo" } } },
        { "1C4334", 2017, { { "make", "Fiat" }, { "model", "500X (334)" } } },
        { "1C4BU0", 2017, { { "make", "Jeep" }, { "model", "Renegade / Compass (1.6 / 2.0 MultiJet)" } } },
        { "ZACXXX", 2017, { { "make", "Jeep" }, { "model", "Grand Cherokee / Wrangler (3.0 V6 CRD / 2.8 CRD)" } } },
        { "JHMFK1", 2016, { { "make", "Honda" }, { "engine", "1.6 i-DTEC 120 ch / 2.2 i-CTDi 140 ch / 1.8 i-VTEC" }, { "generation", "2016" },
                          { "gearbox", "Manuelle / Auto" } } },
        { "JHGFK1", 2016, { { "make", "Honda" }, { "engine", "1.6 i-DTEC 120 ch / 2.2 i-CTDi / 1.8 i-VTEC" } } },
        { "WF1XXX", 2016, { { "make", "Ford" }, { "model", "Fiesta / Focus / Kuga / Transit / Ranger" } } },
        { "W1T123", 2016, { { "make", "Mercedes-Benz" }, { "model", "Classe A / Classe C / Classe E / GLC / GLE / Vito" } } },
        { "LGXC16", 2023, { { "make", "BYD" }, { "fuel", "Hybride / Électrique" } } },
    });
}

// Covers manufacturer codes that are aliases or rarely typed, comparing the make alone. Model and
// engine are left out on purpose of the comparison, since the characters after the code are
// filler.
TEST(VinSpecDecoderTest, ManufacturerCodesAsTypedGiveTheMakeOfTheirCanonicalCode)
{
    const std::pair<const char*, const char*> cases[] = {
        { "1VW", "Volkswagen" }, { "9BW", "Volkswagen" }, { "wvv", "Volkswagen" }, { "VN1", "Renault" },     { "KNM", "Renault" },
        { "UUO", "Dacia" },      { "UU6", "Dacia" },      { "VF2", "Peugeot" },    { "1FA", "Ford" },        { "6FP", "Ford" },
        { "5NP", "Hyundai" },    { "MZ7", "Kia" },        { "4US", "BMW" },        { "WOV", "Opel" },        { "VYF", "Opel" },
        { "4T1", "Toyota" },     { "MRO", "Toyota" },     { "JN8", "Nissan" },     { "3N1", "Nissan" },      { "4JG", "Mercedes-Benz" },
        { "LUC", "Honda" },      { "JM1", "Mazda" },      { "MMS", "Suzuki" },     { "JA3", "Mitsubishi" },  { "1G1", "Chevrolet / Daewoo" },
        { "SAD", "Land Rover" }, { "YV4", "Volvo" },      { "1J4", "Jeep" },       { "ZAC", "Jeep" },        { "WP0", "Porsche" },
    };
    for (const auto& [wmi, make] : cases) {
        // The same tail follows each code, with J, the letter for 2018, at position 10, so the
        // manufacturer code is the only thing that varies between cases.
        const std::string vin = std::string(wmi) + "AAAAAAJ12345678";
        const std::optional<VinSpecification> spec = decode(vin.c_str(), 2018);
        // Stops the whole test at the first code without an answer, because the next line reads
        // through the optional; a wrong make only records a failure and the loop goes on.
        ASSERT_TRUE(spec.has_value()) << wmi;
        EXPECT_EQ(spec->make, QString::fromUtf8(make)) << wmi;
    }
}
