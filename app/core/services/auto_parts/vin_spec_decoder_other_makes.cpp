/*
 * Turns the manufacturer code and the year into a full specification without reading the rest of
 * the VIN. Two constant tables hold the text, and otherMakes copies the matched row column by
 * column into a VinSpecification. The three-character table is tried before the two-character one,
 * so a precise row wins over the broad row that shares its letters. Nothing is kept between calls
 * and the tables are constant, so the order of calls does not matter. A code that neither table
 * knows yields no value, which the caller has to be ready for.
 */
#include "core/services/auto_parts/vin_spec_decoder_groups.h"

// Makes without rules of their own: a coarse description by manufacturer code, else by the
// manufacturer's country and maker letters.

using namespace VinTables;

namespace {

// Columns of both tables below. Rows are filled by position and each column is a plain string
// pointer, so two swapped texts still compile and show up only in the result: keep the members and
// the row texts in the same order. Pointers to literals, rather than QString, let the tables be
// constexpr, with no start-up work and no ownership to manage. Conversion to QString waits until a
// row has been chosen.
struct MakeRow {
    // Three characters in kWmiMakes, two in kTwoLetterMakes. The lengths must not be mixed,
    // because each table is searched with text of its own length: a key "JMZ" in the two-letter
    // table could not equal the "JM" it is compared with.
    const char* key;
    const char* make;
    // Often several models separated by slashes, because the manufacturer code alone does not tell
    // them apart: JHM gives "Civic / CR-V / Jazz / Accord".
    const char* model;
    const char* engine;
    const char* fuel;
    // A single figure even where engine lists several: the WP1 row has 245/258/262 ch there and
    // 258 ch here.
    const char* power;
    const char* engineCodes;
    const char* viscosity;
    const char* norm;
    const char* capacity;
    // An identifier, not text tied to the make. Different makes share one, as the WD and WB rows
    // both carry VAG_MQB_TDI, so the make cannot be read back from it.
    const char* platform;
};

// Keyed by the whole canonical WMI.
constexpr MakeRow kWmiMakes[] = {
    { "JHM", "Honda", "Civic / CR-V / Jazz / Accord", "1.6 i-DTEC 120 ch / 2.2 i-CTDi 140 ch / 1.8 i-VTEC", "Diesel / Essence", "120 ch", "N16A1 / N22A2", "0W30", "ACEA C2/C3", "4.7 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "SHH", "Honda", "Civic / CR-V (Europe)", "1.6 i-DTEC 120 ch / 2.2 i-CTDi 140 ch / 1.8 i-VTEC", "Diesel / Essence", "120 ch", "N16A1 / N22A2", "0W30", "ACEA C2/C3", "4.7 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "JMZ", "Mazda", "Mazda 3 / Mazda 6 / CX-3 / CX-5", "1.5 Skyactiv-D 105 / 2.2 Skyactiv-D 150/175 ch / 2.0 Skyactiv-G", "Diesel / Essence", "150 ch", "SH-VPTS / S5-DPTS", "5W30", "ACEA C3 (DL-1)", "5.1 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "TSM", "Suzuki", "Vitara / Swift / S-Cross", "1.6 DDiS 120 ch / 1.4 Boosterjet / 1.2 Dualjet", "Diesel / Essence", "120 ch", "D16AA / K14C", "5W30", "ACEA C2 / API SN", "3.9 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "JS2", "Suzuki", "Swift / Jimny / Ignis / Grand Vitara", "1.2 VVT 90 ch / 1.3 DDiS 75 ch", "Essence / Diesel", "90 ch", "K12B / D13A", "5W30", "API SN / ACEA C2", "3.3 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "MA3", "Suzuki", "Celerio / Alto / Swift / Baleno / Dzire", "1.0 K10B 68 ch / 1.2 Dualjet 83/90 ch", "Essence", "83 ch", "K10B / K12M", "5W30", "API SN", "3.1 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "JMB", "Mitsubishi", "L200 Sportero / Pajero / ASX / Outlander", "2.5 DI-D 136/178 ch / 2.4 DI-D 181 ch / 3.2 DI-D", "Diesel", "178 ch", "4D56 / 4N15 / 4M41", "5W30", "ACEA C3 / API CF-4", "6.4 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "MMB", "Mitsubishi", "L200 Triton / Sportero / Pajero Sport", "2.5 DI-D 136/178 ch / 2.4 MIVEC DI-D 181 ch", "Diesel", "178 ch", "4D56 / 4N15", "5W30", "ACEA C3 / DL-1", "6.4 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "MP1", "Isuzu", "D-Max Pick-Up (RT / RG)", "2.5 TD 136/163 ch / 1.9 Ddi 164 ch / 3.0 TD 177/190 ch", "Diesel", "163 ch", "4JK1-TCX / RZ4E-TC / 4JJ1-TCX", "5W30", "ACEA C3 / API CJ-4", "7.0 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "SAL", "Land Rover", "Range Rover Evoque / Sport / Vogue / Discovery", "2.0 TD4 Ingenium 150/180 ch / 2.2 TD4 150/190 ch / 3.0 TDV6", "Diesel", "180 ch", "204DTD / 224DT / 306DT", "5W30", "STJLR.03.5005", "6.5 L", "PSA_DV6_208_308" },
    { "YV1", "Volvo", "XC60 / XC90 / XC40 / V40 / S60", "2.0 D3 / D4 / D5 Drive-E 150/190/235 ch / 2.4 D5", "Diesel", "190 ch", "D4204T14 / D5244T", "0W20", "VCC RBS0-2AE / 5W30", "5.2 L", "PSA_DV6_208_308" },
    { "WP0", "Porsche", "Panamera / 911", "3.0 V6 TDI 250/300 ch / 3.0 V6 Turbo", "Diesel / Essence", "250 ch", "MCR.CC / MCW.JA", "5W30", "Porsche C30 (VW 504.00/507.00)", "7.5 L", "VAG_MQB_TDI" },
    { "WP1", "Porsche", "Cayenne / Macan", "3.0 V6 TDI 245/258/262 ch / 2.0 TFSI", "Diesel / Essence", "258 ch", "CRCA / CVWA", "5W30", "Porsche C30 (VW 504.00/507.00)", "7.7 L", "VAG_MQB_TDI" },
    { "KL1", "Chevrolet / Daewoo", "Spark / Aveo / Cruze / Captiva / Optra", "1.0 / 1.2 / 1.4 Essence / 2.0 VCDi 150/163 ch", "Essence / Diesel", "84 ch", "B10D1 / B12D1 / Z20D1", "5W30", "Dexos2", "3.75 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "LVV", "Chery", "Tiggo 2 / Tiggo 4 / Tiggo 7 Pro / QQ", "1.5 VVT 106 ch / 1.5 Turbo 147 ch", "Essence", "106 ch", "SQRE4G15", "5W30", "API SN / SP", "4.0 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "LSJ", "MG", "ZS / HS / MG5 / MG4", "1.5 VTi-Tech 106 ch / 1.5 T-GDI 162 ch", "Essence / Hybride", "106 ch", "15S4C / NF1", "5W30", "ACEA C3 / API SP", "4.0 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "LGX", "BYD", "Song Plus / Seal / Atto 3 / F3", "1.5L DM-i Plug-in Hybrid / EV", "Hybride / Électrique", "197 ch", "BYD472QA", "0W20", "API SP", "3.8 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "L6T", "Geely", "Coolray / Geometry C / GX3 Pro", "1.5 TD 174 ch / 1.5 DVVT 103 ch", "Essence", "174 ch", "JLH-3G15TD", "5W30", "API SP", "4.0 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "LZW", "DFSK", "K01 / C31 / C32 / Glory 500 / 580", "1.2 / 1.5 Essence Utilitaire", "Essence", "85 ch", "DK12 / DK15", "10W40", "API SL/SM", "3.5 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "LGW", "Haval / Great Wall", "Jolion / H6 / Wingle / Poer", "2.0GW4D20M Turbo Diesel / 1.5GDIT", "Diesel / Essence", "150 ch", "GW4D20 / GW4G15", "5W30", "ACEA C3 / API SN", "4.8 L", "HYUNDAI_KIA_CRDI_MPI" },
};

// Keyed by the first two characters of the canonical WMI.
constexpr MakeRow kTwoLetterMakes[] = {
    { "WV", "Volkswagen", "Golf / Passat / Polo / Caddy / Tiguan", "1.6 TDI / 2.0 TDI 110/140/150 ch", "Diesel", "140 ch", "CFFB / CRLB", "5W30", "VW 504.00 / 507.00", "4.5 L", "VAG_MQB_TDI" },
    { "WA", "Audi", "A3 / A4 / Q3 / Q5 / A6", "2.0 TDI 140/150/190 ch / 1.6 TDI", "Diesel", "150 ch", "CRLB / DETA", "5W30", "VW 504.00 / 507.00", "4.7 L", "VAG_MQB_TDI" },
    { "VS", "Seat", "Ibiza / Leon / Ateca / Arona", "1.6 TDI 95/115 ch / 2.0 TDI 150 ch", "Diesel", "115 ch", "CAYC / DGTD", "5W30", "VW 504.00 / 507.00", "4.5 L", "VAG_MQB_TDI" },
    { "TM", "Skoda", "Octavia / Fabia / Superb / Karoq", "1.6 TDI 105/115 ch / 2.0 TDI 150 ch", "Diesel", "115 ch", "CAYC / CRLB", "5W30", "VW 504.00 / 507.00", "4.5 L", "VAG_MQB_TDI" },
    { "VF", "Peugeot / Renault", "208 / 308 / Partner / Clio / Megane / Kangoo", "1.5 dCi / 1.6 HDi / 1.5 BlueHDi", "Diesel", "92 ch", "DV6 / K9K", "5W30", "PSA B71 2290 / RN0720", "4.0 L", "PSA_DV6_208_308" },
    { "VR", "Peugeot / Citroën (Stellantis)", "208 II / 308 / 2008 / Partner III / C3 / Berlingo III", "1.5 BlueHDi 100/130 ch / 1.2 PureTech", "Diesel", "100 ch", "DV5RD (YHY)", "0W30", "PSA B71 2312", "4.0 L", "PSA_DV6_208_308" },
    { "UU", "Dacia", "Logan / Sandero / Duster / Dokker / Lodgy", "1.5 dCi 75/90/110/115 ch (K9K)", "Diesel", "90 ch", "K9K 612 / 872", "5W30", "RN0720 / RN17", "4.5 L", "DACIA_M0_K9K" },
    { "WD", "Mercedes-Benz", "Classe C / Classe E / Classe A / Vito / Sprinter", "220 CDI / 220 d (OM651 / OM654)", "Diesel", "170 ch", "OM651 / OM654", "5W30", "MB 229.51 / 229.52", "6.5 L", "VAG_MQB_TDI" },
    { "W1", "Mercedes-Benz", "Classe A / Classe C / Classe E / GLC / GLE / Vito", "200 d / 220 d (OM654)", "Diesel", "190 ch", "OM654", "5W30", "MB 229.52", "6.0 L", "VAG_MQB_TDI" },
    { "WB", "BMW", "Série 1 / Série 3 / Série 5 / X1 / X3 / X5", "18d / 20d / 30d (N47 / B47)", "Diesel", "190 ch", "N47D20 / B47D20", "5W30", "BMW Longlife-04", "5.2 L", "VAG_MQB_TDI" },
    { "WM", "MINI", "MINI One D / Cooper D / Countryman", "1.5 D / 1.6 D / 2.0 D", "Diesel", "116 ch", "B37 / N47", "5W30", "BMW Longlife-04", "4.4 L", "VAG_MQB_TDI" },
    { "WF", "Ford", "Fiesta / Focus / Kuga / Transit / Ranger", "1.5 TDCi / 1.6 TDCi / 2.0 TDCi / 2.2 TDCi", "Diesel", "115 ch", "T1DA / XWDA / CYFF", "5W30", "Ford WSS-M2C913-D", "4.2 L", "PSA_DV6_208_308" },
    { "ZF", "Fiat", "Ducato / Doblo / Fiorino / Tipo / Punto / 500", "1.3 MultiJet / 1.6 MultiJet / 2.3 MultiJet", "Diesel", "95 ch", "199A3000 / F1AE", "5W30", "Fiat 9.55535-S1", "4.0 L", "DACIA_M0_K9K" },
    { "ZA", "Alfa Romeo", "Giulietta / Giulia / Stelvio / MiTo / 159", "1.6 JTDm / 2.0 JTDm / 2.2 JTD", "Diesel", "150 ch", "940A3000", "5W30", "Fiat 9.55535-S1", "4.5 L", "DACIA_M0_K9K" },
    { "KM", "Hyundai", "Accent / i10 / i20 / i30 / Tucson / Santa Fe", "1.6 CRDi 128/136 ch / 1.2 MPI 84 ch", "Diesel / Essence", "128 ch", "D4FB / G4LA", "5W30", "ACEA C3 / API SN", "5.0 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "KN", "Kia", "Picanto / Rio / Sportage / Ceed / Sorento", "1.6 CRDi 136 ch / 1.7 CRDi / 1.2 MPI", "Diesel / Essence", "115 ch", "D4FD / G4LA", "5W30", "ACEA C3 / API SN", "5.0 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "JT", "Toyota", "Yaris / Corolla / RAV4 / Hilux / Prado", "1.4 D-4D / 2.0 D-4D / 2.4 D-4D / 1.8 Hybrid", "Diesel / Hybride", "126 ch", "1ND-TV / 2GD-FTV", "5W30", "ACEA C2 / 0W20", "4.5 L", "DACIA_M0_K9K" },
    { "JN", "Nissan", "Qashqai / X-Trail / Juke / Micra / Navara", "1.5 dCi 110 / 1.6 dCi 130 / 2.5 dCi", "Diesel", "110 ch", "K9K / R9M / YD25", "5W30", "RN0720 / ACEA C4", "4.8 L", "DACIA_M0_K9K" },
    { "SJ", "Nissan", "Qashqai / Juke / Note / Micra", "1.5 dCi 110 / 1.6 dCi 130 ch", "Diesel", "110 ch", "K9K 636 / R9M", "5W30", "RN0720", "4.6 L", "DACIA_M0_K9K" },
    { "JH", "Honda", "Civic / CR-V / Jazz / Accord", "1.6 i-DTEC 120 ch / 2.2 i-CTDi / 1.8 i-VTEC", "Diesel / Essence", "120 ch", "N16A1", "0W30", "ACEA C2/C3", "4.7 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "JM", "Mazda / Mitsubishi", "Mazda 3 / CX-5 / L200 / Pajero", "2.2 Skyactiv-D / 2.4 DI-D", "Diesel", "150 ch", "SH-VPTS / 4N15", "5W30", "ACEA C3", "5.2 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "JS", "Suzuki", "Swift / Vitara / Jimny / Celerio", "1.2 Dualjet / 1.6 DDiS", "Essence / Diesel", "90 ch", "K12B / D16AA", "5W30", "API SN / ACEA C2", "3.5 L", "HYUNDAI_KIA_CRDI_MPI" },
    { "W0", "Opel", "Corsa / Astra / Insignia / Mokka / Combo", "1.3 CDTI / 1.6 CDTI / 1.5 Diesel", "Diesel", "95 ch", "A13DTE / B16DTH / DV5", "5W30", "Dexos2", "4.0 L", "PSA_DV6_208_308" },
    { "VX", "Opel / Stellantis", "Corsa F / Astra L / Mokka / Crossland / Combo E", "1.5 Diesel 100/130 ch / 1.2 PureTech", "Diesel / Essence", "100 ch", "DV5RD (YHY)", "0W30", "PSA B71 2312", "4.0 L", "PSA_DV6_208_308" },
    { "SA", "Land Rover", "Range Rover Evoque / Sport / Vogue / Discovery", "2.0 TD4 / 2.2 TD4 / 3.0 TDV6", "Diesel", "180 ch", "204DTD / 224DT", "5W30", "STJLR.03.5005", "6.5 L", "PSA_DV6_208_308" },
    { "YV", "Volvo", "XC60 / XC90 / XC40 / V40", "2.0 D3 / D4 / D5 Drive-E", "Diesel", "190 ch", "D4204T", "0W20", "VCC RBS0-2AE", "5.2 L", "PSA_DV6_208_308" },
    { "WP", "Porsche", "Cayenne / Macan / Panamera", "3.0 V6 TDI / 2.0 TFSI", "Diesel / Essence", "258 ch", "CRCA / CVWA", "5W30", "Porsche C30", "7.5 L", "VAG_MQB_TDI" },
    { "KL", "Chevrolet / Daewoo", "Spark / Aveo / Cruze / Captiva", "1.2 Essence / 2.0 VCDi", "Essence / Diesel", "84 ch", "B12D1 / Z20D1", "5W30", "Dexos2", "3.8 L", "HYUNDAI_KIA_CRDI_MPI" },
};

} // namespace

namespace VinSpecGroups {

// Goes from exact to broad and stops at the first row found; columns of two rows are never merged.
// WMI "WP0" gives "Panamera / 911" and "WP1" gives "Cayenne / Macan", while another code that
// starts with WP gets the broader "Cayenne / Macan / Panamera".
std::optional<VinSpecification> otherMakes(const VinSpecInput& input)
{
    // The pointer refers into a constexpr table, so it stays valid for the whole run and must not
    // be freed; null means that no row was found. The search uses the wmi field, not the start of
    // vin, because the keys are written for the canonical code.
    const MakeRow* row = findRow(kWmiMakes, input.wmi);
    // Swapping the two searches would lose detail: JMB would stop at the shared "Mazda /
    // Mitsubishi" row and never reach the Mitsubishi one. Some exact keys have no broad
    // counterpart, so MA3 finds Suzuki but another code starting with MA finds nothing. left(2)
    // returns the whole text when it is shorter, so no length check is needed.
    if (!row)
        row = findRow(kTwoLetterMakes, input.wmi.left(2));
    // Also guards the dereferences below. A code such as "LZA" ends here, since only LZW is listed
    // and there is no two-letter row for LZ.
    if (!row)
        return std::nullopt;
    // Values go in by position, in the member order of VinSpecification. The third slot holds the
    // generation where a group knows it; these rows have none, so it takes the year as text. The
    // gearbox is one fixed text because the rows carry none either. Texts such as "Citroën" and
    // "Électrique" go beyond ASCII, hence utf8. SHH with year 2015 starts with "Honda", "Civic /
    // CR-V (Europe)", "2015".
    return VinSpecification { utf8(row->make), utf8(row->model), input.yearText(), utf8(row->engine), utf8(row->fuel),
                              utf8(row->power), utf8(row->engineCodes), QStringLiteral("Manuelle / Auto"), utf8(row->viscosity),
                              utf8(row->norm), utf8(row->capacity), utf8(row->platform) };
}

} // namespace VinSpecGroups
