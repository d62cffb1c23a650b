/*
 * Describes a VIN by the three characters after the manufacturer code, and falls back to a general
 * description when these are not in the table. The table decides the make as well as the model, so
 * it is asked before the manufacturer code is looked at. Only after a miss does the code choose
 * between three general descriptions, one of them split once more by the start of the VDS. Rows
 * bring their own production years, while the general descriptions take the year from the input.
 */
#include "core/services/auto_parts/vin_spec_decoder_groups.h"

// Fiat, Alfa Romeo and Jeep. Jeep shares Fiat's model series, so the table is read under 1C4 too.

using namespace VinTables;

namespace {

// Keyed by positions 4 to 6.
struct FiatRow {
    // Only this text is searched. Further series numbers inside the model text are for display and
    // do not lead to the row.
    const char* key;
    // Stored per row because the series number, not the manufacturer code, settles the make.
    const char* make;
    const char* model;
    // Display text that is not parsed, which is why an open range such as "2020+" can stand beside
    // "2012-2022".
    const char* generation;
    const char* engine;
    const char* fuel;
    // One figure for the row, although the engine text may list several outputs.
    const char* power;
    const char* engineCodes;
    const char* capacity;
};

// Each key occurs once, so the order of the rows has no effect and new ones can go anywhere. A
// second row with an existing key would make the order matter.
constexpr FiatRow kFiatModels[] = {
    { "169", "Fiat", "Panda II (169)", "2003-2012", "1.2 8v 60/69 ch / 1.3 MultiJet 70/75 ch", "Essence / Diesel", "69 ch", "169A4000 / 188A8000", "3.2 L" },
    { "312", "Fiat", "500 / Panda III (312)", "2007-2024", "1.2 8v 69 ch / 1.3 MultiJet 75/95 ch", "Essence / Diesel", "69 ch", "169A4000 / 199B1000", "3.0 L" },
    { "319", "Fiat", "Panda III (319)", "2012-2024", "1.2 8v 69 ch / 1.3 MultiJet 75/95 ch", "Essence / Diesel", "69 ch", "169A4000 / 199B1000", "3.0 L" },
    { "334", "Fiat", "500X (334)", "2014-2024", "1.3 MultiJet 95 / 1.6 MultiJet 120 ch", "Diesel", "120 ch", "55260384", "4.8 L" },
    { "330", "Fiat", "500L (330)", "2012-2022", "1.3 MultiJet 85/95 / 1.6 MultiJet 105/120 ch", "Diesel", "95 ch", "199B4000", "3.9 L" },
    { "178", "Fiat", "Palio / Siena / Albea / Strada (178)", "1997-2012", "1.7 TD 70 / 1.9 D 63 / 1.3 MultiJet / 1.2 Fire", "Diesel / Essence", "70 ch", "176A3000 / 223A6000", "4.3 L" },
    { "188", "Fiat", "Punto II / Classic (188)", "1999-2010", "1.3 MultiJet 70 / 1.9 JTD 80 / 1.2 8v 60 ch", "Diesel / Essence", "70 ch", "188A9000 / 188A4000", "3.2 L" },
    { "199", "Fiat", "Grande Punto / Punto Evo (199)", "2005-2018", "1.3 MultiJet 75/85/90 ch / 1.2 8v 69 ch", "Diesel / Essence", "75 ch", "199A2000 / 199A3000", "3.2 L" },
    { "356", "Fiat", "Tipo (356)", "2016-2024", "1.3 MultiJet 95 / 1.6 MultiJet 120/130 ch / 1.4 Fire", "Diesel / Essence", "95 ch", "55266963 / 55260384", "3.9 L" },
    { "357", "Fiat", "Tipo Cross / Phase 2 (357)", "2020+", "1.3 MultiJet 95 / 1.6 MultiJet 130 ch", "Diesel", "130 ch", "46346020", "4.6 L" },
    { "198", "Fiat", "Bravo II (198)", "2007-2014", "1.6 MultiJet 105/120 / 1.9 MultiJet 120 ch", "Diesel", "120 ch", "198A3000", "4.6 L" },
    { "223", "Fiat", "Doblo I (223)", "2001-2010", "1.9 D 63 / 1.9 JTD 100/105 / 1.3 MultiJet 75/85 ch", "Diesel", "85 ch", "223A6000 / 199A2000", "4.3 L" },
    { "263", "Fiat", "Doblo II (263)", "2010-2022", "1.3 MultiJet 90/95 / 1.6 MultiJet 105 ch", "Diesel", "90 ch", "199A3000 / 263A4000", "3.2 L" },
    { "225", "Fiat", "Fiorino / Qubo (225)", "2008-2024", "1.3 MultiJet 75/80/95 ch", "Diesel", "75 ch", "199A2000 / 199B1000", "3.2 L" },
    { "244", "Fiat", "Ducato II (230/244)", "1994-2006", "2.3 JTD 110 / 2.8 JTD 128 ch", "Diesel", "128 ch", "F1AE0481C / 8140.43S", "5.7 L" },
    { "250", "Fiat", "Ducato III (250/290)", "2006-2024", "2.3 MultiJet 120/130/140 ch / 2.2 MultiJet", "Diesel", "130 ch", "F1AE0481D / F1AGL411D", "5.9 L" },
    { "937", "Alfa Romeo", "147 / GT (937)", "2000-2010", "1.9 JTD / JTDm 115/120/150 ch", "Diesel", "120 ch", "937A2000", "4.4 L" },
    { "939", "Alfa Romeo", "159 (939)", "2005-2011", "1.9 JTDm 120/150 / 2.0 JTDm 170 ch", "Diesel", "150 ch", "939A2000", "4.6 L" },
    { "955", "Alfa Romeo", "MiTo (955)", "2008-2018", "1.3 JTDm 85/95 / 1.6 JTDm 120 ch", "Diesel", "95 ch", "199B1000", "3.5 L" },
    { "940", "Alfa Romeo", "Giulietta (940)", "2010-2020", "1.6 JTDm 105/120 / 2.0 JTDm 140/150/170 ch", "Diesel", "120 ch", "940A3000 / 940B5000", "4.8 L" },
    { "952", "Alfa Romeo", "Giulia (952)", "2016-2024", "2.2 JTD 150/160/180/190/210 ch", "Diesel", "180 ch", "55268532", "3.6 L" },
    { "949", "Alfa Romeo", "Stelvio (949)", "2017-2024", "2.2 JTD 160/190/210 ch Q4", "Diesel", "190 ch", "55273835", "4.2 L" },
};

} // namespace

namespace VinSpecGroups {

// For "ZFA199" followed by the rest of the VIN, positions 4 to 6 are "199", and that row gives 75
// ch and 3.2 L. For "ZFA000" there is no row, so the general description with 95 ch and 3.9 L is
// returned.
VinSpecification fiatGroup(const VinSpecInput& input)
{
    // The same key goes into each result of this function, from the table or not. It is a shared
    // key and says nothing about the make, so code that reads it should take the make from its own
    // field.
    const QString platform = QStringLiteral("DACIA_M0_K9K");
    // The pointer is null when no row has the key, and execution then goes on to the general
    // descriptions.
    if (const FiatRow* row = findRow(kFiatModels, input.code46())) {
        // The values are matched to the specification by position. Gearbox, viscosity and norm are
        // not columns of the table; they are the same for each row and are put in between the
        // engine codes and the capacity.
        return { utf8(row->make), utf8(row->model), utf8(row->generation), utf8(row->engine), utf8(row->fuel), utf8(row->power),
                 utf8(row->engineCodes), QStringLiteral("Manuelle 5/6 / Auto"), QStringLiteral("5W30"),
                 QStringLiteral("Fiat 9.55535-S1 (ACEA C2)"), utf8(row->capacity), platform };
    }
    // Leaves 1C4 for the end of the function. The code is the canonical one, so a VIN typed with
    // ZAC or 1J4 counts as 1C4 once the alias table has been applied.
    if (input.wmi != QLatin1String("1C4")) {
        // Changes only the make and the model text; engine, power and the remaining values are the
        // same for both.
        const bool alfa = input.wmi == QLatin1String("ZAR");
        return { alfa ? QStringLiteral("Alfa Romeo") : QStringLiteral("Fiat"),
                 alfa ? QStringLiteral("Giulietta / Giulia / Stelvio / MiTo") : QStringLiteral("Tipo / Doblo / Fiorino / Ducato / 500"),
                 input.yearText(),
                 QStringLiteral("1.3 MultiJet 75/95 ch / 1.6 MultiJet 120 ch / 2.3 MultiJet 130 ch"),
                 QStringLiteral("Diesel"),
                 QStringLiteral("95 ch"),
                 QStringLiteral("199A3000 / 55260384"),
                 QStringLiteral("Manuelle 5/6"),
                 QStringLiteral("5W30"),
                 QStringLiteral("Fiat 9.55535-S1"),
                 QStringLiteral("3.9 L"),
                 platform };
    }
    // Looks at positions 4 and 5 only: "1C4BU" and "1C4NJ" give the compact models, and another
    // start gives the larger ones. Just the model text depends on it, so both cases report 140 ch
    // and 4.8 L.
    const bool compact = input.vds().startsWith(QLatin1String("BU")) || input.vds().startsWith(QLatin1String("NJ"));
    return { QStringLiteral("Jeep"),
             compact ? QStringLiteral("Renegade / Compass (1.6 / 2.0 MultiJet)")
                     : QStringLiteral("Grand Cherokee / Wrangler (3.0 V6 CRD / 2.8 CRD)"),
             input.yearText(),
             QStringLiteral("1.6 MultiJet 120 ch / 2.0 MultiJet 140/170 ch / 3.0 V6 CRD"),
             QStringLiteral("Diesel"),
             QStringLiteral("140 ch"),
             QStringLiteral("55260384 / EXF"),
             QStringLiteral("Manuelle 6 / Auto 9"),
             QStringLiteral("5W30"),
             QStringLiteral("Fiat 9.55535-S1 / MS-11106"),
             QStringLiteral("4.8 L"),
             platform };
}

} // namespace VinSpecGroups
