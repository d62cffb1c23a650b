/*
 * Holds the constant tables behind the VIN rules and the four functions that search them. A typed
 * manufacturer code first goes through the alias table to its canonical code, and that code then
 * selects the coarse manufacturer description. More exact details come from a separate table keyed
 * by longer VIN prefixes, and the model year from a single character. The searches change no
 * table, and a missing entry comes back as an empty optional, except that an unknown manufacturer
 * code is returned in upper case.
 */
#include "core/services/auto_parts/vin_rules.h"

#include <QStringList>

#include "core/services/auto_parts/vin_table_lookup.h"

// The constant tables of the VIN rules.

using namespace VinTables;

namespace {

// One canonical code with its alternatives. The canonical code need not be repeated among the
// aliases, because a code that matches no group is kept as it is.
struct AliasGroup {
    const char* canonical;
    // The codes as typed that mean the canonical WMI, blank-separated.
    const char* aliases;
};

// Sanitising leaves the first three characters alone, so misread letters there have to be listed
// here: "VFI" gives "VF1" and "WOL" gives "W0L". No canonical code is also an alias of another
// group, so one lookup is enough; a new group should keep that rule, as results are not resolved a
// second time.
constexpr AliasGroup kWmiAliases[] = {
    { "WVW", "WWV VWV VWW WVV WWW WVM 1VW 3VW 9BW AAV" },
    { "WVG", "WWG VWG" },
    { "WV1", "WW1 VW1" },
    { "WV2", "WW2 VW2" },
    { "WAU", "WA1 TRU" },
    { "VSS", "VSX" },
    { "TMB", "TMP" },
    { "VF1", "VFI VF0 VN1 VFA KNM" },
    { "UU1", "UUI UUO UU0 UU2 UU6" },
    { "VF3", "VF2" },
    { "W0L", "WOL" },
    { "W0V", "WOV" },
    { "VXK", "VYF" },
    { "WF0", "WFO 1FA 1FM 1FT 6FP" },
    { "NM0", "NMO" },
    { "WDD", "WDC" },
    { "WDF", "VSA" },
    { "W1N", "4JG" },
    { "WBA", "WBX 4US 5UX" },
    { "KMH", "KMF KM8 5NP" },
    { "KNA", "KNC MZ7 3KP 5XX" },
    { "U5Y", "U6Y" },
    { "JTD", "JT1 JT2 JTE JTF JTG JTK JTM JTN 2T1 4T1" },
    { "MR0", "MRO" },
    { "JN1", "JN8" },
    { "SJN", "MDH 3N1 1N4 5N1" },
    { "JHM", "MRH LUC 1HG 2HG" },
    { "JMZ", "JM1 JM3 3MZ" },
    { "JS2", "JS3" },
    { "TSM", "MMS" },
    { "JMB", "JMY JA3 JA4" },
    { "MMB", "MMT" },
    { "KL1", "KLA KLY 1G1" },
    { "SAL", "SAD" },
    { "YV1", "YV2 YV4" },
    { "1C4", "1J4 ZAC" },
};

// The year is stored as text because modelYearOf hands it out as a string.
struct YearCode {
    char code;
    const char* year;
};

// ISO 3779 over the one window 1997-2026: V to Y always mean 1997-2000, never 2027-2030.
constexpr YearCode kModelYears[] = {
    { 'V', "1997" }, { 'W', "1998" }, { 'X', "1999" }, { 'Y', "2000" }, { '1', "2001" }, { '2', "2002" }, { '3', "2003" },
    { '4', "2004" }, { '5', "2005" }, { '6', "2006" }, { '7', "2007" }, { '8', "2008" }, { '9', "2009" }, { 'A', "2010" },
    { 'B', "2011" }, { 'C', "2012" }, { 'D', "2013" }, { 'E', "2014" }, { 'F', "2015" }, { 'G', "2016" }, { 'H', "2017" },
    { 'J', "2018" }, { 'K', "2019" }, { 'L', "2020" }, { 'M', "2021" }, { 'N', "2022" }, { 'P', "2023" }, { 'R', "2024" },
    { 'S', "2025" }, { 'T', "2026" },
};

// The columns follow the order of WmiReference, except that there is no fuel column; wmiReference
// puts that value in itself.
struct ReferenceRow {
    const char* key;
    const char* make;
    const char* model;
    const char* engine;
    // A key shared across makes, whatever its name suggests: the ZFA and JTD rows both use
    // DACIA_M0_K9K.
    const char* platform;
    const char* viscosity;
    const char* norm;
};

// Searched with a manufacturer code, either as typed or canonical. WWV is the one key here that
// the alias table also maps elsewhere, to WVW, so the row found for it depends on whether the
// caller resolves the code first.
constexpr ReferenceRow kWmiReferences[] = {
    { "UU1", "Dacia", "Logan II / Sandero II / Duster", "1.5 dCi 90 ch (K9K)", "DACIA_M0_K9K", "5W30", "RN0720" },
    { "VF1", "Renault", "Clio IV / V / Megane / Kangoo", "1.5 dCi 90 ch (K9K)", "DACIA_M0_K9K", "5W30", "RN0720 / RN17" },
    { "VF3", "Peugeot", "208 / 308 / Partner", "1.6 HDi 92 ch (DV6)", "PSA_DV6_208_308", "5W30", "PSA B71 2290" },
    { "VF7", "Citroën", "C3 / C4 / Berlingo", "1.6 HDi 92 ch (DV6)", "PSA_DV6_208_308", "5W30", "PSA B71 2290" },
    { "WVW", "Volkswagen", "Golf VII / Polo / Passat", "1.6 TDI 105/110 ch / 2.0 TDI 150 ch", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "WWV", "Volkswagen", "Passat / Golf / Polo / Tiguan", "2.0 TDI 140 ch / 1.9 TDI 105 ch", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "WVG", "Volkswagen", "Tiguan / Touran / Touareg", "2.0 TDI 140/150 ch", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "WV1", "Volkswagen", "Caddy III / IV", "1.6 TDI / 2.0 TDI 102 ch", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "WV2", "Volkswagen", "Transporter T5 / T6 / Caravelle", "2.0 TDI 102/140 ch", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "WAU", "Audi", "A3 / A4 / Q3 / Q5", "2.0 TDI 140/150/190 ch", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "VSS", "Seat", "Ibiza / Leon / Ateca", "1.6 TDI / 2.0 TDI", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "TMB", "Skoda", "Octavia / Fabia / Superb", "1.6 TDI / 2.0 TDI", "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00" },
    { "WDB", "Mercedes-Benz", "Classe C / Classe E / Sprinter", "220 CDI / 220 d (OM651 / OM654)", "VAG_MQB_TDI", "5W30", "MB 229.51 / 229.52" },
    { "WDD", "Mercedes-Benz", "Classe A / Classe C / Classe E / GLC", "180 d / 200 d / 220 d", "VAG_MQB_TDI", "5W30", "MB 229.51 / 229.52" },
    { "WBA", "BMW", "Série 1 / Série 3 / Série 5 / X1 / X3", "18d / 20d (2.0 Diesel N47 / B47)", "VAG_MQB_TDI", "5W30", "BMW Longlife-04" },
    { "WF0", "Ford", "Fiesta / Focus / Kuga / Transit", "1.5 TDCi / 1.6 TDCi / 2.0 EcoBlue", "PSA_DV6_208_308", "5W30", "Ford WSS-M2C913-D" },
    { "ZFA", "Fiat", "Doblo / Fiorino / Tipo / Ducato", "1.3 MultiJet 90 ch / 1.6 MultiJet", "DACIA_M0_K9K", "5W30", "Fiat 9.55535-S1" },
    { "KMH", "Hyundai", "Accent / i10 / i20 / Tucson", "1.2 MPI / 1.6 CRDi", "HYUNDAI_KIA_CRDI_MPI", "5W30", "ACEA C3" },
    { "KNA", "Kia", "Picanto / Rio / Sportage", "1.2 MPI / 1.6 CRDi", "HYUNDAI_KIA_CRDI_MPI", "5W30", "ACEA C3 / API SN" },
    { "JTD", "Toyota", "Yaris / Corolla / Hilux", "1.4 D-4D / 1.5 Hybrid", "DACIA_M0_K9K", "5W30", "ACEA C2 / API SN" },
};

// A prefix of 4 to 8 characters: the WMI and the first characters after it.
struct PrefixRow {
    // Has to be written as a sanitised VIN reads: upper case, and from position 4 on with digits
    // instead of O, Q and I. "UU10SD" therefore has a zero in position 4, and a typed "UU1OSD"
    // reaches it.
    const char* key;
    const char* make;
    const char* model;
    const char* generation;
    // May list several engines for display, while power gives one figure for the row.
    const char* engine;
    const char* fuel;
    const char* power;
    const char* engineCode;
    const char* gearbox;
    const char* viscosity;
    const char* norm;
    const char* capacity;
    const char* platform;
};

// No key is the beginning of another, so at most one row fits a given VIN and the order of the
// rows does not matter. Adding a shorter key such as "VF3" plus one letter that an existing key
// already starts with would make the result depend on which length is tried first.
constexpr PrefixRow kVdsPrefixes[] = {
    { "UU15SD", "Dacia", "Duster / Sandero II", "2012-2022", "1.5 dCi 75/90/110 ch", "Diesel", "90 ch", "K9K", "Manuelle 5/6 rapports", "5W30", "RN0720 (FAP)", "4.5 L", "DACIA_M0_K9K" },
    { "UU14SD", "Dacia", "Logan II", "2012-2020", "1.5 dCi 75/90 ch", "Diesel", "90 ch", "K9K", "Manuelle 5 rapports", "5W30", "RN0720 (FAP)", "4.5 L", "DACIA_M0_K9K" },
    { "UU1LSD", "Dacia", "Logan I", "2004-2012", "1.5 dCi 65/70/85 ch", "Diesel", "70 ch", "K9K", "Manuelle 5 rapports", "5W40", "RN0710", "4.4 L", "DACIA_LOGAN1_K9K" },
    { "UU1HSD", "Dacia", "Duster", "2010-2023", "1.5 dCi 110 ch", "Diesel", "110 ch", "K9K", "Manuelle 6 rapports", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "UU10SD", "Dacia", "Dokker", "2012-2021", "1.5 dCi 75/90 ch", "Diesel", "85 ch", "K9K", "Manuelle 5 rapports", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "VF1RJA", "Renault", "Clio IV / V", "2016-2023", "1.5 Blue dCi 85/90/100/115 ch", "Diesel", "90 ch", "K9K", "Manuelle 5/6 rapports", "5W30", "RN0720 / RN17", "4.8 L", "DACIA_M0_K9K" },
    { "VF15SR", "Renault", "Clio IV", "2012-2020", "1.5 dCi 75/90 ch", "Diesel", "90 ch", "K9K", "Manuelle 5 rapports", "5W30", "RN0720", "4.8 L", "DACIA_M0_K9K" },
    { "VF1BR", "Renault", "Clio III", "2005-2012", "1.5 dCi 70/85 ch", "Diesel", "85 ch", "K9K", "Manuelle 5 rapports", "5W40", "RN0710", "4.5 L", "DACIA_LOGAN1_K9K" },
    { "VF3CC", "Peugeot", "208 I / II", "2012-2022", "1.6 HDi / 1.5 BlueHDi 92/100 ch", "Diesel", "92 ch", "DV6 / DV5", "Manuelle 5 rapports", "0W30", "PSA B71 2312", "3.8 L", "PSA_DV6_208_308" },
    { "VF37", "Peugeot", "Partner II (B9)", "2008-2018", "1.6 HDi 75/90/92 ch", "Diesel", "90 ch", "DV6ATED4", "Manuelle 5 rapports", "5W30", "PSA B71 2290", "3.8 L", "PSA_DV6_208_308" },
    { "VF3G", "Peugeot", "Partner I (M59)", "1996-2008", "1.9 D 70 ch (DW8)", "Diesel", "70 ch", "DW8 (WJY)", "Manuelle 5 rapports", "10W40", "PSA B71 2300", "4.8 L", "PSA_PARTNER1_DW8" },
    { "WVWZZZ3C", "Volkswagen", "Passat B6 (3C)", "2005-2010", "2.0 TDI 140 ch / 1.9 TDI 105 ch", "Diesel", "140 ch", "CBAB / BKP / BXE / BKC", "Manuelle 6 / DSG6", "5W30", "VW 504.00 / 507.00", "4.3 L", "VAG_MQB_TDI" },
    { "WVWZZZAU", "Volkswagen", "Golf VII (5G)", "2012-2020", "1.6 TDI 105/110 ch / 2.0 TDI 150 ch", "Diesel", "110 ch", "CLHA / CRLB", "Manuelle / DSG", "5W30", "VW 504.00 / 507.00", "4.7 L", "VAG_MQB_TDI" },
    { "KMHCT", "Hyundai", "i10 / i20 / Accent", "2011-2022", "1.2 MPI 84 ch / 1.6 CRDi", "Essence", "84 ch", "G4LA", "Manuelle 5 rapports", "5W30", "ACEA A5/B5 / API SN", "3.5 L", "HYUNDAI_KIA_CRDI_MPI" },
};

} // namespace

// Works in two steps whose order matters. The alias table comes first, so that a misread "VFI" has
// already become "VF1" when the second step looks at the VDS. For "VF1" with a VDS of "4SD123" the
// start "4SD" is in the list and the answer is "UU1"; with an empty VDS nothing matches and "VF1"
// stays.
QString VinRules::resolveCanonicalWmi(const QString& wmi, const QString& vds)
{
    QString result = wmi.toUpper();
    for (const AliasGroup& group : kWmiAliases) {
        // The first group that lists the code decides. The comparison uses the upper-case copy, so
        // lower-case input finds its group too.
        if (isOneOf(result, group.aliases)) {
            result = QString::fromLatin1(group.canonical);
            // Stops before the replaced code is compared with the aliases of later groups.
            break;
        }
    }
    if (result == QLatin1String("VF1")) {
        // Built on the first call that gets here and kept for later ones. "0SD" is written with a
        // zero, which is how a sanitised VDS shows a typed letter O.
        static const QStringList daciaUnderRenault { "4SD", "5SD", "LSD", "BSD", "HSD", "0SD", "JSD", "DJF", "KSD", "7SD" };
        const QString upperVds = vds.toUpper();
        for (const QString& start : daciaUnderRenault) {
            if (upperVds.startsWith(start))
                return QStringLiteral("UU1");
        }
    }
    return result;
}

// Expects an upper-case character, because the codes are compared exactly; a lower-case letter
// gives nothing. In "VF14SD123J" the tenth character is J, which gives "2018".
std::optional<QString> VinRules::modelYearOf(QChar character)
{
    for (const YearCode& entry : kModelYears) {
        if (character == QLatin1Char(entry.code))
            return QString::fromLatin1(entry.year);
    }
    return std::nullopt;
}

// Does not resolve aliases itself: "KMF" has no row here, whereas its canonical code "KMH" has
// one. Callers that want the alias covered pass the result of resolveCanonicalWmi.
std::optional<WmiReference> VinRules::wmiReference(const QString& wmi)
{
    const ReferenceRow* row = findRow(kWmiReferences, wmi);
    if (!row)
        return std::nullopt;
    // KMH is the only code given a fuel; the others get an empty string, which means that the fuel
    // is not stated, not that it is diesel.
    const bool petrol = wmi == QLatin1String("KMH");
    return WmiReference { utf8(row->make), utf8(row->model), utf8(row->engine), petrol ? QStringLiteral("Essence") : QString(),
                          utf8(row->platform), utf8(row->viscosity), utf8(row->norm) };
}

// The caller chooses the length and has to try several, since the keys differ in length. A VIN
// starting with "WVWZZZ3C" is found with its first 8 characters, one starting with "VF37" with its
// first 4.
std::optional<VinSpecification> VinRules::vdsPrefixSpecification(const QString& prefix)
{
    const PrefixRow* row = findRow(kVdsPrefixes, prefix);
    if (!row)
        return std::nullopt;
    // Filled by position, and the values all come from the same conversion, so two swapped columns
    // would still compile and show up only as wrong text in the result.
    return VinSpecification { utf8(row->make),      utf8(row->model), utf8(row->generation), utf8(row->engine),
                              utf8(row->fuel),      utf8(row->power), utf8(row->engineCode), utf8(row->gearbox),
                              utf8(row->viscosity), utf8(row->norm),  utf8(row->capacity),   utf8(row->platform) };
}
