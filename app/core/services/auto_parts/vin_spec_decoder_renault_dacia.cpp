/*
 * Identifies the vehicle from positions 4 to 6 and falls back to a general description by make and
 * year. renaultDacia tries the Dacia table, then the Renault table with three characters, then the
 * Renault table with two, and hands the first row found to fromRow. The manufacturer code is
 * consulted only after all three searches fail, so up to that point the table that matched decides
 * the make. Each path returns a complete specification; there is no empty answer for the caller to
 * handle.
 */
#include "core/services/auto_parts/vin_spec_decoder_groups.h"

// Renault and Dacia. Dacia vehicles are often built under the Renault code, so the Dacia table is
// read first under every WMI of the group.

using namespace VinTables;

namespace {

// Holds neither make nor fuel: each table belongs to one make, which the caller passes to fromRow,
// and fromRow supplies the fuel. All columns have the same pointer type and are filled by
// position, so a text in the wrong place compiles and surfaces only in the result. Add new columns
// to the struct, to both tables and to fromRow together.
struct VdsRow {
    // The third character can decide the make: "5SD" is a Sandero II in the Dacia table, "5SR" a
    // Clio IV in the Renault one.
    const char* key;
    const char* model;
    // Production years of the model, which take the place of the year of the input: once a row
    // matches, that year is not used.
    const char* generation;
    const char* engine;
    const char* power;
    const char* engineCodes;
    const char* viscosity;
    const char* norm;
    const char* capacity;
    const char* platform;
};

// Keyed by positions 4 to 6.
constexpr VdsRow kDaciaVds[] = {
    { "LSD", "Logan I", "2004-2012", "1.5 dCi 65/70/85 ch / 1.4 MPI", "70 ch", "K9K 792 / K7J", "5W40", "RN0710", "4.4 L", "DACIA_LOGAN1_K9K" },
    { "KSD", "Logan I MCV", "2006-2012", "1.5 dCi 70/85 ch", "85 ch", "K9K 796", "5W40", "RN0710", "4.4 L", "DACIA_LOGAN1_K9K" },
    { "FSD", "Logan I Express", "2007-2012", "1.5 dCi 70/85 ch", "70 ch", "K9K 792", "5W40", "RN0710", "4.4 L", "DACIA_LOGAN1_K9K" },
    { "USD", "Logan I Pick-Up", "2008-2012", "1.5 dCi 70/85 ch", "85 ch", "K9K 796", "5W40", "RN0710", "4.4 L", "DACIA_LOGAN1_K9K" },
    { "BSD", "Sandero I / Stepway I", "2008-2012", "1.5 dCi 70/85 ch / 1.2 16V", "75 ch", "K9K 792 / D4F", "5W40", "RN0710", "4.4 L", "DACIA_LOGAN1_K9K" },
    { "4SD", "Logan II", "2012-2020", "1.5 dCi 75/90 ch", "90 ch", "K9K 612 / 626", "5W30", "RN0720 (FAP)", "4.5 L", "DACIA_M0_K9K" },
    { "7SD", "Logan II MCV", "2013-2020", "1.5 dCi 75/90 ch", "90 ch", "K9K 612 / 626", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "5SD", "Sandero II / Stepway II / Duster", "2012-2020", "1.5 dCi 75/90/110 ch", "90 ch", "K9K 612 / 626", "5W30", "RN0720 (FAP)", "4.5 L", "DACIA_M0_K9K" },
    { "HSD", "Duster I / II", "2010-2024", "1.5 dCi 85/90/110/115 ch", "110 ch", "K9K 856 / 872", "5W30", "RN0720 / RN17", "4.5 L", "DACIA_M0_K9K" },
    { "HJD", "Duster II", "2018-2024", "1.5 Blue dCi 95/115 ch", "115 ch", "K9K 872 / 874", "5W30", "RN17", "4.7 L", "DACIA_M0_K9K" },
    { "0SD", "Dokker", "2012-2021", "1.5 dCi 75/85/90 ch", "85 ch", "K9K 612", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "8SD", "Dokker Van", "2012-2021", "1.5 dCi 75/85/90 ch", "85 ch", "K9K 612", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "JSD", "Lodgy", "2012-2022", "1.5 dCi 90/110 ch", "110 ch", "K9K 612 / 846", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "9SD", "Lodgy", "2012-2022", "1.5 dCi 90/110 ch", "110 ch", "K9K 612 / 846", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "DJF", "Logan III / Sandero III / Jogger", "2021+", "1.5 Blue dCi 95 / 1.0 ECO-G 100 ch", "95 ch", "K9K 872 / H4D", "5W30", "RN17", "4.7 L", "DACIA_M0_K9K" },
};

// Keyed by positions 4 to 6, or by positions 4-5 for the two-character keys.
constexpr VdsRow kRenaultVds[] = {
    { "5SR", "Clio IV", "2012-2020", "1.5 dCi 75/90 ch", "90 ch", "K9K 612 / 608", "5W30", "RN0720", "4.8 L", "DACIA_M0_K9K" },
    { "7SR", "Clio IV Estate", "2012-2020", "1.5 dCi 75/90 ch", "90 ch", "K9K 612", "5W30", "RN0720", "4.8 L", "DACIA_M0_K9K" },
    { "RJA", "Clio IV / Clio V", "2016-2024", "1.5 Blue dCi 85/90/100/115 ch", "90 ch", "K9K 872", "5W30", "RN0720 / RN17", "4.8 L", "DACIA_M0_K9K" },
    { "RJB", "Captur II", "2019+", "1.5 Blue dCi 95/115 ch / 1.0 TCe", "115 ch", "K9K 872 / H4D", "5W30", "RN17", "4.8 L", "DACIA_M0_K9K" },
    { "4SR", "Symbol III / Taliant", "2013-2023", "1.5 dCi 75/90 ch", "90 ch", "K9K 612", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "RFB", "Megane IV", "2016-2024", "1.5 dCi / Blue dCi 95/110/115 ch", "115 ch", "K9K 656 / 872", "5W30", "RN0720 / RN17", "4.8 L", "DACIA_M0_K9K" },
    { "9FB", "Megane IV GrandCoupé", "2016-2024", "1.5 dCi 110/115 ch", "115 ch", "K9K 656 / 872", "5W30", "RN0720 / RN17", "4.8 L", "DACIA_M0_K9K" },
    { "RFA", "Scenic IV", "2016-2023", "1.5 dCi 110 / 1.6 dCi 130 ch", "110 ch", "K9K / R9M", "5W30", "RN0720", "4.8 L", "DACIA_M0_K9K" },
    { "RFE", "Kadjar", "2015-2022", "1.5 dCi 110/115 / 1.6 dCi 130 ch", "115 ch", "K9K 646 / R9M", "5W30", "RN0720", "4.8 L", "DACIA_M0_K9K" },
    { "RFD", "Talisman", "2015-2022", "1.5 dCi 110 / 1.6 dCi 130/160 ch", "130 ch", "K9K / R9M", "5W30", "RN0720", "4.8 L", "DACIA_M0_K9K" },
    { "RZG", "Koleos II", "2016-2023", "2.0 dCi 175 ch / 1.7 Blue dCi", "175 ch", "M9R / R9N", "5W30", "RN0720", "6.5 L", "DACIA_M0_K9K" },
    { "RHN", "Austral / Arkana", "2021+", "1.3 TCe Mild Hybrid / E-Tech", "140 ch", "H5Ht / H4M", "5W30", "RN17", "4.5 L", "DACIA_M0_K9K" },
    { "RFK", "Kangoo III / Express II", "2021+", "1.5 Blue dCi 75/95/115 ch", "95 ch", "K9K 872", "5W30", "RN17", "4.7 L", "DACIA_M0_K9K" },
    { "RJK", "Express II (Maroc)", "2021+", "1.5 dCi 75/95 ch", "95 ch", "K9K 612 / 872", "5W30", "RN0720 / RN17", "4.5 L", "DACIA_M0_K9K" },
    { "L30", "Fluence", "2009-2016", "1.5 dCi 85/90/105/110 ch", "105 ch", "K9K 832 / 836", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "BR", "Clio III", "2005-2012", "1.5 dCi 70/85/105 ch", "85 ch", "K9K 768 / 766", "5W40", "RN0710", "4.5 L", "DACIA_LOGAN1_K9K" },
    { "CR", "Clio III 3p", "2005-2012", "1.5 dCi 70/85 ch", "85 ch", "K9K 768", "5W40", "RN0710", "4.5 L", "DACIA_LOGAN1_K9K" },
    { "KR", "Clio III Estate", "2007-2012", "1.5 dCi 70/85 ch", "85 ch", "K9K 768", "5W40", "RN0710", "4.5 L", "DACIA_LOGAN1_K9K" },
    { "BB", "Clio II", "1998-2008", "1.5 dCi 65/70/80 ch / 1.9 D", "65 ch", "K9K 700 / F8Q", "5W40", "RN0710", "4.5 L", "DACIA_LOGAN1_K9K" },
    { "CB", "Clio II 3p", "1998-2008", "1.5 dCi 65/80 / 1.2 Essence", "65 ch", "K9K 700 / D7F", "5W40", "RN0710", "4.5 L", "DACIA_LOGAN1_K9K" },
    { "LB", "Symbol I / II (Thalia)", "2000-2013", "1.5 dCi 65/70/85 ch / 1.4 Essence", "70 ch", "K9K 700 / K7J", "5W40", "RN0710", "4.5 L", "DACIA_LOGAN1_K9K" },
    { "BM", "Megane II", "2002-2008", "1.5 dCi 85/105 ch / 1.9 dCi 120/130 ch", "105 ch", "K9K 732 / F9Q", "5W40", "RN0710", "4.5 L", "DACIA_M0_K9K" },
    { "LM", "Megane II Sedan", "2003-2008", "1.5 dCi 85/105 ch / 1.9 dCi 120", "105 ch", "K9K 732 / F9Q", "5W40", "RN0710", "4.5 L", "DACIA_M0_K9K" },
    { "JM", "Scenic II", "2003-2009", "1.5 dCi 85/105 ch / 1.9 dCi 120/130", "105 ch", "K9K 732 / F9Q", "5W40", "RN0710", "4.5 L", "DACIA_M0_K9K" },
    { "BZ", "Megane III", "2008-2016", "1.5 dCi 90/110 ch / 1.9 dCi 130", "110 ch", "K9K 836 / 636", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "DZ", "Megane III Coupé", "2008-2016", "1.5 dCi 110 / 1.9 dCi 130 ch", "110 ch", "K9K 636", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "KZ", "Megane III Estate", "2008-2016", "1.5 dCi 90/110 ch", "110 ch", "K9K 636", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "JZ", "Scenic III / Grand Scenic III", "2009-2016", "1.5 dCi 110 ch / 1.6 dCi 130 ch", "110 ch", "K9K 636 / R9M", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "BG", "Laguna II", "2001-2007", "1.9 dCi 110/120/130 / 2.2 dCi", "120 ch", "F9Q", "5W40", "RN0710", "4.8 L", "DACIA_M0_K9K" },
    { "BT", "Laguna III", "2007-2015", "1.5 dCi 110 / 2.0 dCi 130/150 ch", "150 ch", "K9K / M9R", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "2R", "Captur I", "2013-2019", "1.5 dCi 90/110 ch", "90 ch", "K9K 608 / 646", "5W30", "RN0720", "4.8 L", "DACIA_M0_K9K" },
    { "FC", "Kangoo I Express", "1997-2008", "1.9 D 65 / 1.5 dCi 65/80 ch", "65 ch", "F8Q / K9K 700", "10W40", "RN0700", "4.7 L", "PSA_PARTNER1_DW8" },
    { "KC", "Kangoo I VP", "1997-2008", "1.9 D 65 / 1.5 dCi 65/80 ch", "65 ch", "F8Q / K9K 700", "10W40", "RN0700", "4.7 L", "PSA_PARTNER1_DW8" },
    { "FW", "Kangoo II Express", "2008-2021", "1.5 dCi 75/90/110 ch", "90 ch", "K9K 608 / 802", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "KW", "Kangoo II VP", "2008-2021", "1.5 dCi 90/110 ch", "90 ch", "K9K 608", "5W30", "RN0720", "4.5 L", "DACIA_M0_K9K" },
    { "FL", "Trafic II", "2001-2014", "1.9 dCi 80/100 / 2.0 dCi 90/115 ch", "115 ch", "F9Q / M9R", "5W30", "RN0720", "7.5 L", "DACIA_M0_K9K" },
    { "FG", "Trafic III", "2014-2024", "1.6 dCi 95/120/140 / 2.0 Blue dCi", "120 ch", "R9M / M9R", "5W30", "RN0720 / RN17", "6.5 L", "DACIA_M0_K9K" },
    { "MA", "Master III", "2010-2024", "2.3 dCi 125/135/150 ch", "135 ch", "M9T", "5W30", "RN0720", "8.0 L", "DACIA_M0_K9K" },
    { "FD", "Master II", "1998-2010", "2.5 dCi 100/120 ch", "120 ch", "G9U", "5W40", "RN0710", "7.5 L", "DACIA_M0_K9K" },
};

// Copies a row into the member order of VinSpecification, placing make, fuel and gearbox around
// the columns. Row texts go through utf8 because some have accents, such as "Megane III Coupé";
// gearbox is read as Latin-1 and should stay ASCII.
VinSpecification fromRow(const QString& make, const VdsRow& row, const char* gearbox)
{
    return { make, utf8(row.model), utf8(row.generation), utf8(row.engine), QStringLiteral("Diesel"), utf8(row.power),
             utf8(row.engineCodes), QString::fromLatin1(gearbox), utf8(row.viscosity), utf8(row.norm), utf8(row.capacity),
             utf8(row.platform) };
}

} // namespace

namespace VinSpecGroups {

VinSpecification renaultDacia(const VinSpecInput& input)
{
    // Does not look at the WMI, so a VIN that starts with VF1 and has "HSD" in positions 4 to 6 is
    // reported as a Dacia Duster, not as a Renault. Testing the WMI first would turn such vehicles
    // into Renaults.
    if (const VdsRow* row = findRow(kDaciaVds, input.code46()))
        return fromRow(QStringLiteral("Dacia"), *row, "Manuelle 5/6");
    // Tries the longer key first so that a three-character row can refine a pair. A two-character
    // key cannot be found by this search, which is why the table is read a second time below.
    const VdsRow* renault = findRow(kRenaultVds, input.code46());
    // Also helps a VIN that ends at position 5: code46 is then empty, while positions45 still
    // holds both characters. On a shorter VIN both are empty, and since no row has an empty key
    // the general description below is used.
    if (!renault)
        renault = findRow(kRenaultVds, input.positions45());
    if (renault)
        return fromRow(QStringLiteral("Renault"), *renault, "Manuelle 5/6 / EDC");

    // The WMI matters only here, where no row has settled the make. A code other than these two is
    // described as Renault.
    const bool dacia = isOneOf(input.wmi, "UU1 UU6");
    // One flag drives viscosity, norm and platform so that the three stay consistent. 2012 gives
    // 5W30, "RN0720 / RN17" and DACIA_M0_K9K; 2011 gives 5W40, RN0710 and DACIA_LOGAN1_K9K. A year
    // left at its default of 0 counts as older.
    const bool recent = input.year > 2011;
    // Make and model list must follow the same flag, or a Renault could be shown with Dacia
    // models. The year stands in for the generation, which is unknown without a row.
    return { dacia ? QStringLiteral("Dacia") : QStringLiteral("Renault"),
             dacia ? QStringLiteral("Logan / Sandero / Duster / Dokker") : QStringLiteral("Clio / Megane / Kangoo / Captur"),
             input.yearText(),
             QStringLiteral("1.5 dCi 75/90/110 ch (K9K)"),
             QStringLiteral("Diesel"),
             QStringLiteral("90 ch"),
             QStringLiteral("K9K"),
             QStringLiteral("Manuelle 5/6 rapports"),
             recent ? QStringLiteral("5W30") : QStringLiteral("5W40"),
             recent ? QStringLiteral("RN0720 / RN17") : QStringLiteral("RN0710"),
             QStringLiteral("4.5 L"),
             recent ? QStringLiteral("DACIA_M0_K9K") : QStringLiteral("DACIA_LOGAN1_K9K") };
}

} // namespace VinSpecGroups
