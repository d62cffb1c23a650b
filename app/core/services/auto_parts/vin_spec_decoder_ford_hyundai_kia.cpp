/*
 * Picks a model description from ordered rule lists, using single characters or pairs of the VIN
 * and in some cases the manufacturer code. One make has its own loop and two codes that skip the
 * rules; the other two makes share a rule type, a matcher and a search that ends in a fallback
 * row. Since rules can overlap, the order of the rows is part of the result. The chosen row is
 * then completed with values common to its make, such as oil grade, norm and platform.
 */
#include "core/services/auto_parts/vin_spec_decoder_groups.h"

// Ford, Hyundai and Kia: short rule chains on the first characters of the VDS, first match wins.

using namespace VinTables;

namespace {

// Matches when position 4 is one of firsts, or position 9 is one of ninths.
struct FordRule {
    // Single characters separated by blanks; isOneOf takes them as a list, so "JCD" without blanks
    // would not mean the same.
    const char* firsts;
    const char* ninths;
    const char* model;
    const char* generation;
    const char* engine;
    const char* power;
    const char* engineCodes;
    const char* capacity;
};

// Each row tests position 4 and position 9 before the next row is tried, so a match on position 9
// can win over a later row's position 4. With A in position 4 and K in position 9, the second row
// matches through K and gives 115 ch; the third row, which lists A, is not reached.
constexpr FordRule kFordModels[] = {
    { "J C D", "J", "Fiesta VI / VII", "2008-2023", "1.4 TDCi 70 / 1.5 TDCi 75/85 / 1.25 82 ch", "75 ch", "UGJC / F6JB / SNJB", "3.85 L" },
    { "K P N", "K", "Focus II / III / IV", "2008-2024", "1.5 TDCi / EcoBlue 120 / 1.6 TDCi 95/115 ch", "115 ch", "T1DA / XWDA / ZTDA",
      "3.85 L" },
    { "A", "M", "Kuga II / III", "2013-2024", "2.0 TDCi 140/150 / 1.5 TDCi / EcoBlue 120 ch", "150 ch", "T7MA / UFMA", "5.4 L" },
    { "E B G", "", "Mondeo IV / V", "2007-2022", "2.0 TDCi 140/150/180 ch / 1.6 TDCi 115 ch", "150 ch", "QXBA / T7CE", "5.5 L" },
    { "M S W", "", "C-Max / S-Max / Kuga", "2007-2022", "1.6 TDCi 115 / 1.5 TDCi 120 / 2.0 TDCi 140/150 ch", "120 ch", "T1DA / XWDA",
      "4.5 L" },
    { "Y V F Z L T R H", "", "Transit / Transit Custom / Connect", "2006-2024", "2.2 TDCi 100/125/155 / 2.0 EcoBlue 130 ch", "125 ch",
      "CYFF / DRFF / YMF6", "6.2 L" },
};

// Matches when positions 4-5 are one of pairs, position 4 is one of firsts, the WMI is wmi, or
// the WMI is wmiWithFirst's WMI and position 4 its last character ("TMA D").
struct KoreanRule {
    const char* pairs;
    const char* firsts;
    const char* wmi;
    // Exactly two parts, a manufacturer code and one character, with a blank between them. Both
    // have to match, unlike the other three conditions, each of which is enough alone.
    const char* wmiWithFirst;
    const char* model;
    const char* engine;
    const char* fuel;
    const char* power;
    const char* engineCodes;
    const char* capacity;
};

constexpr KoreanRule kKiaModels[] = {
    { "BA TA JA AB", "B", "", "", "Picanto (BA / TA / JA)", "1.0 MPI 67 ch / 1.2 MPI 84 ch", "Essence", "67 ch", "G3LA / G4LA", "3.5 L" },
    { "JB UB YB FB SC DC", "", "", "", "Rio / Stonic", "1.2 MPI 84 / 1.4 MPI 100 / 1.4 CRDi 90 ch", "Essence / Diesel", "90 ch",
      "G4LA / D4FC", "3.5 L" },
    { "ED JD CD YH YF FF", "", "", "", "Ceed / XCeed / ProCeed", "1.6 CRDi 115/128/136 ch", "Diesel", "136 ch", "D4FB / D4FE", "5.3 L" },
    { "LD TD YD BD", "", "", "", "Cerato / Forte", "1.6 CRDi 128/136 ch / 1.6 MPI", "Diesel / Essence", "136 ch", "D4FB / G4FG", "5.3 L" },
    { "JE SL QL NQ PC PB PH", "P", "", "", "Sportage III / IV / V", "1.7 CRDi 115/141 ch / 1.6 CRDi 136 ch / 2.0 CRDi", "Diesel", "136 ch",
      "D4FD / D4FE / D4HA", "5.3 L" },
    { "JC XM UM MQ", "", "", "", "Sorento", "2.2 CRDi 197/200/202 ch", "Diesel", "200 ch", "D4HB / D4HE", "6.3 L" },
    { "PU SD", "", "", "", "K2500 / K2700 / Bongo", "2.5 CRDi 130 ch / 2.7 D 80 ch", "Diesel", "130 ch", "D4CB / J2", "6.5 L" },
};
// Its four matching fields are not read: koreanModel returns this row only after the table has
// given no match. Placing it in the table instead would subject it to the matcher.
constexpr KoreanRule kKiaFallback { "", "", "", "", "Picanto / Rio / Sportage / Ceed", "1.6 CRDi 136 ch / 1.2 MPI 84 ch",
                                    "Diesel / Essence", "115 ch", "D4FD / G4LA", "5.3 L" };

// The order settles overlaps. "DM" under KMH matches no row before the one with 200 ch, but under
// TMA the D in position 4 already matches the "TMA D" row, which stands higher and gives 136 ch.
// The first row takes every MAL code, whatever follows it.
constexpr KoreanRule kHyundaiModels[] = {
    { "PA BA IA AC B4 B5", "", "MAL", "", "i10 / Grand i10", "1.0 MPI 66 ch / 1.2 MPI 84 ch", "Essence", "84 ch", "G3LA / G4LA", "3.5 L" },
    { "PB GB IB BC B9", "", "", "", "i20", "1.2 MPI 84 ch / 1.4 CRDi 90 ch", "Essence / Diesel", "84 ch", "G4LA / D4FC", "3.5 L" },
    { "MC RB HC BN CT CS CN", "", "", "", "Accent (RB / HC)", "1.6 CRDi 128/136 ch / 1.5 CRDi / 1.4 MPI", "Diesel", "128 ch",
      "D4FB / D4FA", "5.3 L" },
    { "FD GD PD CW", "", "", "TMA D", "i30", "1.6 CRDi 110/115/136 ch", "Diesel", "136 ch", "D4FB / D4FE", "5.3 L" },
    { "HD MD AD DT DU", "", "", "", "Elantra", "1.6 CRDi 128/136 ch / 1.6 MPI 128 ch", "Diesel / Essence", "128 ch", "D4FB / G4FG",
      "5.3 L" },
    { "JM LM TL NX J8 J3 JU", "J", "", "", "Tucson / ix35", "1.6 CRDi 136 / 1.7 CRDi 115/141 / 2.0 CRDi 136/185 ch", "Diesel", "136 ch",
      "D4FD / D4FE / D4HA", "5.3 L" },
    { "SM CM DM TM MX S8 SH", "S", "", "", "Santa Fe", "2.2 CRDi 197/200/202 ch", "Diesel", "200 ch", "D4HB / D4HE", "6.3 L" },
    { "TQ WH WA MF", "", "", "", "H-1 / Starex / H100", "2.5 CRDi 136/170 ch / 2.5 TD", "Diesel", "136 ch", "D4CB / D4BH", "7.4 L" },
};
constexpr KoreanRule kHyundaiFallback { "", "", "", "", "Accent / i10 / i20 / Tucson", "1.6 CRDi 128/136 ch / 1.2 MPI 84 ch",
                                        "Diesel / Essence", "128 ch", "D4FB / G4LA", "5.3 L" };

bool matches(const KoreanRule& rule, const VinSpecInput& input)
{
    if (isOneOf(input.positions45(), rule.pairs) || isOneOf(input.position4(), rule.firsts) || isOneOf(input.wmi, rule.wmi))
        return true;
    // Rows without a two-part condition split into fewer than two pieces. The size test has to
    // come before at(0) and at(1), which need those elements to exist.
    const QStringList wmiWithFirst = QString::fromLatin1(rule.wmiWithFirst).split(u' ', Qt::SkipEmptyParts);
    return wmiWithFirst.size() == 2 && input.wmi == wmiWithFirst.at(0) && input.position4() == wmiWithFirst.at(1);
}

// The array size is deduced, so tables of different length can be passed without a separate count.
// The result is a reference to a table row or to the fallback, not a copy; both are constants that
// last for the whole program, so the caller can keep using it.
template <std::size_t N>
const KoreanRule& koreanModel(const KoreanRule (&rules)[N], const KoreanRule& fallback, const VinSpecInput& input)
{
    // Has to loop by reference, because the matching row is returned by reference and a local copy
    // would be gone by then.
    for (const KoreanRule& rule : rules) {
        if (matches(rule, input))
            return rule;
    }
    return fallback;
}

// Adds the values that are the same for each result of this make. The generation is a ready
// string, as it comes either from a rule or from the year of the input.
VinSpecification fordSpec(const char* model, const QString& generation, const char* engine, const char* power, const char* engineCodes,
                          const char* gearbox, const char* capacity)
{
    return { QStringLiteral("Ford"), utf8(model), generation, utf8(engine), QStringLiteral("Diesel"), utf8(power), utf8(engineCodes),
             utf8(gearbox), QStringLiteral("5W30"), QStringLiteral("Ford WSS-M2C913-D"), utf8(capacity), QStringLiteral("PSA_DV6_208_308") };
}

} // namespace

namespace VinSpecGroups {

VinSpecification ford(const VinSpecInput& input)
{
    // NM0 and AFA are settled by the manufacturer code alone. They are tested before the rules
    // because the characters in positions 4 and 9 would otherwise match rows meant for the
    // remaining codes.
    if (input.wmi == QLatin1String("NM0"))
        return fordSpec("Transit / Transit Custom / Transit Connect / Tourneo Courier", input.yearText(),
                        "1.5 TDCi 75/100 / 1.8 TDCi / 2.2 TDCi 125 / 2.0 EcoBlue 130 ch", "125 ch", "XWGA / CYFF / YMF6", "Manuelle 5/6",
                        "6.0 L");
    if (input.wmi == QLatin1String("AFA"))
        return fordSpec("Ranger (T6/T7/T8)", QStringLiteral("2012-2024"), "2.2 TDCi 150/160 ch / 3.2 TDCi 200 ch / 2.0 EcoBlue", "160 ch",
                        "QJ2R / SAFA / YN2X", "Manuelle 6 / Auto", "8.6 L");
    const char* gearbox = "Manuelle 5/6 / PowerShift";
    for (const FordRule& rule : kFordModels) {
        if (isOneOf(input.position4(), rule.firsts) || isOneOf(input.positions(9, 9), rule.ninths))
            return fordSpec(rule.model, utf8(rule.generation), rule.engine, rule.power, rule.engineCodes, gearbox, rule.capacity);
    }
    // Reached when neither position matches a row. The year of the input replaces the range of
    // production years that a rule would give.
    return fordSpec("Fiesta / Focus / Kuga", input.yearText(), "1.5 TDCi 75/95/120 ch / 1.6 TDCi 95/115 ch", "115 ch",
                    "XWDA / UGJC / T1DA", gearbox, "3.85 L");
}

// The manufacturer code selects the make and with it the table, as the same pair can stand for
// different models: "JM" is listed only in one table and "JE" only in the other. "KNAJE" reaches
// the fifth row of its table and gives 136 ch and 5.3 L.
VinSpecification hyundaiKia(const VinSpecInput& input)
{
    const bool kia = isOneOf(input.wmi, "U5Y KNA KNE KND");
    // Both branches yield references to constants, so no row is copied here.
    const KoreanRule& rule = kia ? koreanModel(kKiaModels, kKiaFallback, input) : koreanModel(kHyundaiModels, kHyundaiFallback, input);
    return { kia ? QStringLiteral("Kia") : QStringLiteral("Hyundai"),
             utf8(rule.model),
             input.yearText(),
             utf8(rule.engine),
             utf8(rule.fuel),
             utf8(rule.power),
             utf8(rule.engineCodes),
             QStringLiteral("Manuelle 5/6 / Auto DCT7"),
             QStringLiteral("5W30"),
             QStringLiteral("ACEA C3 / API SN"),
             utf8(rule.capacity),
             QStringLiteral("HYUNDAI_KIA_CRDI_MPI") };
}

} // namespace VinSpecGroups
