/*
 * Holds the catalogue's references as constant tables and looks them up by platform key or group
 * number. Pads, air filters and oil filters vary by platform, brake mounting texts have a table of
 * their own under the same keys, and the remaining groups share one set of references. Each keyed
 * lookup scans its table from the top and falls back to a default instead of reporting a miss.
 * What the lookups return refers to static data, so callers may hold it for the life of the
 * program but cannot change it.
 */
#include <QString>

#include "offline_part_catalogue_tables.h"

namespace OfflinePartCatalogueTables {
namespace {

// Each row lists, after its key, pad OEM references, pads, air filter OEM references, air filters,
// oil filter OEM references and oil filters. The order is positional, and since neighbouring lists
// have matching types, swapped filter lists would still compile. The row with the empty key must
// stay last because platformRow returns the last element for an unknown key; new platforms go
// above it. The same reference may stand in several rows, as 7701208422 does for DACIA_LOGAN1_K9K
// and the catch-all, and a search then finds it under each platform concerned.
const PlatformRow kPlatformRows[] = {
    { "DACIA_LOGAN1_K9K", { "7701208422", "410602192R", "6001547619" }, { { "Freeman", "PDF_165", "Qualité OE" }, { "TRW", "GDB1799", "Premium OE" }, { "Bosch", "0986494560", "Premium OE" }, { "Ferodo", "FDB1868", "Premium OE" } }, { "8200431051", "7701070525" }, { { "Purflux", "A1242", "1ère Monte OE" }, { "Mann-Filter", "C25115", "Premium OE" }, { "GAF Filter", "GAF-0226", "Stock Magasin" } }, { "8200768927", "7700274177" }, { { "Purflux", "LS932", "1ère Monte OE" }, { "Mann-Filter", "W75/3", "Premium OE" }, { "Réf Interne", "WH-1035", "Stock Magasin" } } },
    { "PSA_DV6_208_308", { "9866880680", "1612432280", "425425" }, { { "Freeman", "PDF_1060", "Qualité OE" }, { "TRW", "GDB1940", "Premium OE" }, { "Bosch", "0986494615", "Premium OE" }, { "Valeo", "301657", "Qualité OE" } }, { "1444TV", "9685468780" }, { { "Purflux", "A1415", "1ère Monte OE" }, { "Mann-Filter", "C3585", "Premium OE" }, { "GAF Filter", "GAF-0557", "Stock Magasin" } }, { "1109AY", "9818914980" }, { { "Purflux", "L358A", "1ère Monte OE" }, { "Mann-Filter", "HU716/2x", "Premium OE" }, { "Réf Interne", "WH-8177", "Stock Magasin" } } },
    { "PSA_PARTNER1_DW8", { "425108", "425259", "7701206379" }, { { "Freeman", "PDF_320", "Qualité OE" }, { "TRW", "GDB1121", "Premium OE" }, { "Ferodo", "FDB845", "Premium OE" } }, { "1444H3", "1444J5" }, { { "Purflux", "A1036", "1ère Monte OE" }, { "GAF Filter", "GAF-0093", "Stock Magasin" } }, { "1109R7", "1109AP" }, { { "Purflux", "LS867B", "1ère Monte OE" }, { "Mann-Filter", "W716/1", "Premium OE" } } },
    { "HYUNDAI_KIA_CRDI_MPI", { "581011JA10", "581011GA00", "581011RA00" }, { { "Freeman", "PDF_218", "Qualité OE" }, { "TRW", "GDB3437", "Premium OE" }, { "Bosch", "0986494398", "Premium OE" } }, { "281131R100", "281132S000", "28113" }, { { "Hyundai/Kia Stock", "28113", "Stock Magasin" }, { "Hyundai/Kia Stock", "28113-2", "Stock Magasin" }, { "Nipparts / Kia", "KIA-N1320329", "Stock Magasin" }, { "Mann-Filter", "C26013", "Premium OE" } }, { "2630035504", "263202A500" }, { { "Mann-Filter", "W811/80", "Premium OE" }, { "Réf Interne", "WH-1035", "Stock Magasin" } } },
    { "RENAULT_CLASSIC_R19", { "7701202539", "7701203775" }, { { "Freeman", "PDF_264", "Qualité OE" }, { "Ferodo", "FDB460", "Premium OE" }, { "TRW", "GDB804", "Premium OE" } }, { "7701034872" }, { { "Purflux", "A875", "1ère Monte OE" }, { "GAF Filter", "GAF-0032", "Stock Magasin" } }, { "7700720978" }, { { "Purflux", "LS592A", "1ère Monte OE" } } },
    { "VAG_MQB_TDI", { "3C0698151C", "3C0698151A", "5Q0698151B", "8V0698151", "1K0698151F", "5K0698151" }, { { "Freeman", "PDF_744", "Qualité OE" }, { "Freeman", "PDF_1060", "Qualité OE" }, { "Freeman", "PDF_165", "Qualité OE" }, { "TRW", "GDB1956", "Premium OE" }, { "TRW", "GDB1550", "Premium OE" }, { "Bosch", "0986494660", "Premium OE" }, { "ATE", "13046027852", "1ère Monte OE" }, { "Ferodo", "FDB4433", "Premium OE" } }, { "3C0129620A", "1K0129620D", "5Q0129620B" }, { { "Mann-Filter", "C35154", "1ère Monte OE" }, { "Mann-Filter", "C30005", "1ère Monte OE" }, { "Purflux", "A1198", "1ère Monte OE" }, { "GAF Filter", "A31778", "Stock Magasin" }, { "GAF Filter", "GAF-0222", "Stock Magasin" } }, { "03L115562", "03N115562", "071115562C" }, { { "Mann-Filter", "HU7008z", "1ère Monte OE" }, { "Mann-Filter", "HU719/7x", "1ère Monte OE" }, { "Purflux", "L418", "Qualité OE" }, { "Réf Interne", "WH-8177", "Stock Magasin" }, { "Réf Interne", "WH-1035", "Stock Magasin" } } },
    { "MERCEDES_OM651", { "A0054201020", "A0064202820", "A0084200620" }, { { "TRW", "GDB1737", "1ère Monte OE" }, { "ATE", "13046027262", "1ère Monte OE" }, { "Bosch", "0986494120", "Premium OE" }, { "Brembo", "P50069", "Premium OE" } }, { "A6510940004", "A6510940404" }, { { "Mann-Filter", "C35009", "1ère Monte OE" }, { "Purflux", "A1399", "Premium OE" } }, { "A6511800109", "A6511800009" }, { { "Mann-Filter", "HU7010z", "1ère Monte OE" }, { "Purflux", "L416", "Premium OE" } } },
    { "BMW_N47_B47", { "34116780711", "34116850885", "34106859181" }, { { "ATE", "13046072152", "1ère Monte OE" }, { "TRW", "GDB1835", "Premium OE" }, { "Textar", "2417001", "1ère Monte OE" } }, { "13718507320", "13717797465" }, { { "Mann-Filter", "C24024", "1ère Monte OE" }, { "Mahle", "LX2077/4", "1ère Monte OE" } }, { "11428507683", "11427807177" }, { { "Mann-Filter", "HU6004x", "1ère Monte OE" }, { "Purflux", "L471", "Premium OE" } } },
    { "FORD_DURATORQ", { "1522075", "1753844", "1802317" }, { { "TRW", "GDB1762", "1ère Monte OE" }, { "Bosch", "0986494250", "Premium OE" }, { "Ferodo", "FDB4050", "Premium OE" } }, { "1516725", "1848220" }, { { "Mann-Filter", "C16134/1", "1ère Monte OE" }, { "Purflux", "A1301", "1ère Monte OE" } }, { "1717510", "1147685" }, { { "Purflux", "L358A", "1ère Monte OE" }, { "Mann-Filter", "HU716/2x", "1ère Monte OE" } } },
    { "FIAT_MULTIJET", { "77365468", "77367919", "77364589" }, { { "TRW", "GDB1652", "Premium OE" }, { "Bosch", "0986494093", "1ère Monte OE" }, { "Ferodo", "FDB1796", "Premium OE" } }, { "51806863", "51977574" }, { { "Purflux", "A1292", "1ère Monte OE" }, { "Mann-Filter", "C2860", "Premium OE" } }, { "71754237", "55224598" }, { { "Purflux", "L330", "1ère Monte OE" }, { "Mann-Filter", "HU713/1x", "1ère Monte OE" } } },
    { "TOYOTA_GLOBAL", { "044650D150", "0446502390", "044650K360" }, { { "TRW", "GDB3429", "Premium OE" }, { "Bosch", "0986494356", "Premium OE" }, { "Ferodo", "FDB4063", "Premium OE" } }, { "1780121050", "178010D060", "178010L040" }, { { "Mann-Filter", "C24005", "Premium OE" }, { "Purflux", "A1332", "Qualité OE" } }, { "04152YZZA6", "90915YZZJ1", "90915YZZD2" }, { { "Mann-Filter", "HU6006z", "Premium OE" }, { "Mann-Filter", "W68/3", "Premium OE" }, { "Purflux", "LS743", "Qualité OE" } } },
    { "RENAULT_MEGANE_K9K", { "410607115R", "410605055R", "410602466R" }, { { "TRW", "GDB1789", "1ère Monte OE" }, { "ATE", "13046072652", "1ère Monte OE" }, { "Bosch", "0986494348", "Premium OE" }, { "Ferodo", "FDB4180", "Premium OE" } }, { "165467751R", "8200820859", "165464BA1A" }, { { "Purflux", "A1308", "1ère Monte OE" }, { "Mann-Filter", "C2512", "Premium OE" }, { "Mann-Filter", "C25040", "1ère Monte OE" } }, { "152089599R", "152095084R", "8200768927" }, { { "Purflux", "LS932", "1ère Monte OE" }, { "Purflux", "L441", "1ère Monte OE" }, { "Mann-Filter", "W75/3", "Premium OE" } } },
    { "", { "410608481R", "7701208422", "410602581R", "410605536R" }, { { "Freeman", "PDF_744", "Qualité OE" }, { "Freeman", "PDF_165", "Qualité OE" }, { "TRW", "GDB2036", "Premium OE" }, { "TRW", "GDB1799", "Premium OE" }, { "Bosch", "0986494660", "Premium OE" }, { "Valeo", "301463", "Qualité OE" }, { "Ferodo", "FDB4433", "Premium OE" } }, { "165467674R", "165469466R", "8200431051", "16546" }, { { "OEM / Stock", "16546", "Stock Magasin" }, { "GAF Filter", "GAF-0222", "Stock Magasin" }, { "GAF Filter", "GAF-0226", "Stock Magasin" }, { "Purflux", "A1569", "1ère Monte OE" }, { "Purflux", "A1242", "1ère Monte OE" }, { "Mann-Filter", "C27029", "Premium OE" } }, { "152089599R", "152085488R", "8200768927" }, { { "Purflux", "LS932", "1ère Monte OE" }, { "Mann-Filter", "W75/3", "Premium OE" }, { "Réf Interne", "WH-1035", "Stock Magasin" }, { "Réf Interne", "WH-8177", "Stock Magasin" } } },
};

// Uses the same twelve keys as the keyed rows of kPlatformRows. The two tables are looked up
// separately, so a platform added to one alone would combine its own pads with the default
// mounting text, or its own mounting text with the catch-all pads. The texts are shown as they
// stand and are not searched for references.
const BrakeMounting kBrakeMountings[] = {
    { "DACIA_LOGAN1_K9K", "Montage TRW / Lucas (Clio III / Logan I / Sandero I)" },
    { "PSA_DV6_208_308", "Montage Bosch / ATE (Peugeot 208 / 308 / Partner II / Berlingo II)" },
    { "PSA_PARTNER1_DW8", "Montage Lucas / Girling (Partner I / Berlingo I / Kangoo I / 306)" },
    { "HYUNDAI_KIA_CRDI_MPI", "Montage Mando / Mobis (Hyundai i10 / i20 / Accent / Kia Picanto / Rio)" },
    { "RENAULT_CLASSIC_R19", "Montage Bendix / Lucas (Super 5 / Express / R19 / Clio I)" },
    { "VAG_MQB_TDI", "Montage TRW / ATE (VW Golf V/VI/VII / Passat B6-B8 / Caddy / Polo / Audi A3 / Seat Leon)" },
    { "MERCEDES_OM651", "Montage TRW / Brembo (Mercedes Classe A/B/C W204/W205 / Vito / Sprinter)" },
    { "BMW_N47_B47", "Montage ATE / TRW (BMW Série 1 / Série 3 E90/F30 / Série 5 / X1 / X3)" },
    { "FORD_DURATORQ", "Montage ATE / Motorcraft (Ford Fiesta / Focus / Kuga / Transit)" },
    { "FIAT_MULTIJET", "Montage Bosch / Brembo (Fiat Tipo / Doblo / Fiorino / Punto / Ducato)" },
    { "TOYOTA_GLOBAL", "Montage Akebono / Advics / Bosch (Toyota Yaris / Corolla / Hilux / RAV4)" },
    { "RENAULT_MEGANE_K9K", "Montage ATE / TRW (Renault Megane III / IV / Scenic / Kadjar / Qashqai)" },
};
// Stands outside the table because it has no key. It goes with the catch-all platform row: an
// unknown platform gets this text together with that row's pads.
const char* const kOtherBrakeMounting = "Montage TRW / Lucas (Clio IV / V / Logan II / Sandero II / Duster)";

// Ties a set of references to a group by an explicit number, so the table can skip groups and its
// rows need not follow an order.
struct NumberedRefs {
    int number;
    FixedRefs refs;
};

// The number must equal the one _buildOfflinePartGroups passes for that group: 2 for discs, 5 fuel
// filter, 6 cabin filter, 8 timing kit, 9 clutch, 10 suspension, 11 battery. Numbers 1, 3, 4 and 7
// have no row because pads, oil filter and air filter come from the platform row and engine oil
// from the vehicle's oil specification. Within a row the first list holds OEM references and the
// second the aftermarket ones. These lists mix several makes, since the same set is offered for
// every vehicle.
const NumberedRefs kFixedRefs[] = {
    { 2, { { "402063149R", "7701204228", "4249J6", "1K0615301T", "3C0615301A" }, { { "TRW", "DF6072", "Premium OE" }, { "TRW", "DF4464", "Premium OE" }, { "Brembo", "09.C821.11", "Premium OE" }, { "Bosch", "0986479B21", "Premium OE" } } } },
    { 5, { { "164004350R", "190197", "7701478546", "1K0127434B", "3C0127434" }, { { "Purflux", "FCS752", "1ère Monte OE" }, { "Mann-Filter", "WK9012x", "Premium OE" }, { "Mann-Filter", "PU936/1x", "1ère Monte OE" }, { "Réf Interne", "WH-569", "Stock Magasin" } } } },
    { 6, { { "272773016R", "6479C2", "971332E210", "1K1819653B", "3C0819644A" }, { { "Purflux", "AH397", "1ère Monte OE" }, { "Mann-Filter", "CU22011", "Premium OE" }, { "Mann-Filter", "CUK2939", "1ère Monte OE" }, { "Réf Interne", "HA740", "Stock Magasin" }, { "Réf Interne", "OKA-3139", "Stock Magasin" }, { "Réf Interne", "OKA-3079", "Stock Magasin" } } } },
    { 8, { { "130C11508R", "7701477028", "1609525680", "03L198119F" }, { { "Gates", "KP15671XS", "Premium OE" }, { "SKF", "VKMC06020", "Premium OE" }, { "Contitech", "CT1135WP1", "Premium OE" }, { "Contitech", "CT1139WP2", "1ère Monte OE" } } } },
    { 9, { { "302051212R", "7701476973", "2052P5", "03L105266E" }, { { "Valeo", "828065", "1ère Monte OE" }, { "LuK", "622316609", "Premium OE" }, { "Sachs", "3000951399", "Premium OE" } } } },
    { 10, { { "543020933R", "545006746R", "5Q0413031CF" }, { { "Monroe", "G7394", "Premium OE" }, { "KYB", "339798", "Premium OE" }, { "Lemförder", "3695401", "1ère Monte OE" } } } },
    { 11, { { "244100519R", "7711238598", "560408054", "000915105DG" }, { { "Varta", "E11 / E44 (74Ah 680A)", "Premium OE" }, { "Bosch", "S4008 (74Ah 680A)", "Premium OE" }, { "Exide", "EB740 / EL700 EFB", "Qualité OE" } } } },
};

// Each entry serves twice. Its three texts go to VehiclePlatform::detect to choose the platform,
// and they also form the summary shown with a match, for example "Ford Fiesta / Focus / Kuga /
// Transit (1.5 / 1.6 TDCi)". Rewording one for display can therefore change the platform it is
// detected as, and with it the references found. The order here is the order of the search
// results, and a platform that no entry leads to cannot be reached by the search.
const std::initializer_list<ReferenceVehicle> kReferenceVehicles = {
    { "Renault", "Clio III / Dacia Logan I", "1.5 dCi" },
    { "Dacia", "Logan II / Sandero II / Clio IV", "1.5 dCi" },
    { "Renault", "Megane III / IV / Scenic / Kadjar", "1.5 dCi" },
    { "Peugeot", "208 / 308 / Partner II", "1.6 HDi" },
    { "Peugeot", "Partner I / Citroën Berlingo I", "1.9 D DW8" },
    { "Volkswagen", "Passat B6/B7 / Golf V/VI/VII / Caddy / Audi A3", "1.9 / 2.0 TDI" },
    { "Mercedes-Benz", "Classe C W204/W205 / Vito / Sprinter", "220 CDI OM651" },
    { "BMW", "Série 3 E90/F30 / Série 1 / X1 / X3", "20d N47/B47" },
    { "Ford", "Fiesta / Focus / Kuga / Transit", "1.5 / 1.6 TDCi" },
    { "Fiat", "Tipo / Doblo / Fiorino / Ducato", "1.3 / 1.6 MultiJet" },
    { "Toyota", "Yaris / Corolla / Hilux / RAV4", "1.4 D-4D / 2.4 D-4D" },
    { "Hyundai", "i10 / i20 / Accent / Kia Picanto", "1.2 MPI / 1.6 CRDi" },
    { "Renault", "Super 5 / Express / R19", "1.6 D / 1.9 D" },
};

} // namespace

// The key must match exactly, including case. With "BMW_N47_B47" the loop stops at that row; with
// "" or an unlisted key it runs through and the catch-all is returned, so the result always refers
// to a real row.
const PlatformRow& platformRow(const QString& key)
{
    // An empty row key is passed over, so the catch-all is reached only by the return after the
    // loop, which keeps it out of the comparison.
    for (const PlatformRow& row : kPlatformRows)
        if (*row.key != 0 && key == QLatin1String(row.key))
            return row;
    // Picks the catch-all by position, not by its empty key; a row appended after it would
    // silently become the default. std::size keeps the index right as rows are added above.
    return kPlatformRows[std::size(kPlatformRows) - 1];
}

// Returns a string literal that the caller neither frees nor modifies. It holds UTF-8 text
// ("Série"), so it has to be decoded as such, which _buildOfflinePartGroups does with utf8.
const char* brakeMounting(const QString& key)
{
    for (const BrakeMounting& mounting : kBrakeMountings)
        if (key == QLatin1String(mounting.key))
            return mounting.text;
    return kOtherBrakeMounting;
}

// Meant for the groups whose references do not depend on the vehicle. A number without a row, 7
// for example, gives two empty lists; setRefs then clears both reference lists of the group
// without any sign of an error.
const FixedRefs& fixedRefs(int groupNumber)
{
    for (const NumberedRefs& entry : kFixedRefs)
        if (entry.number == groupNumber)
            return entry.refs;
    // Static because the function returns a reference: an ordinary local would be gone by the time
    // the caller read it.
    static const FixedRefs none {};
    return none;
}

// Hands out the table itself. Copying the returned list would not copy the vehicles either, as an
// initializer_list only points at its array, which here lives as long as the program.
const std::initializer_list<ReferenceVehicle>& referenceVehicles()
{
    return kReferenceVehicles;
}

} // namespace OfflinePartCatalogueTables
