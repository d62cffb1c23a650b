#include "core/services/auto_parts/vin_spec_decoder_groups.h"

// Volkswagen group (Volkswagen, Audi, Seat, Skoda) and Mercedes-Benz.

using namespace VinTables;

namespace {

struct MakeEntry {
    const char* key;
    const char* make;
};

constexpr MakeEntry kVagMakes[] = {
    { "WVW", "Volkswagen" }, { "WVG", "Volkswagen" }, { "WV1", "Volkswagen" }, { "WV2", "Volkswagen" },
    { "WAU", "Audi" }, { "WUA", "Audi" }, { "TRU", "Audi" }, { "VSS", "Seat" }, { "TMB", "Skoda" },
};

// Keyed by the type code at positions 7 and 8; a row may name another make of the group.
struct VagTypeRow {
    const char* key;
    const char* make;
    const char* model;
    const char* generation;
    const char* engine;
    const char* power;
    const char* engineCodes;
    const char* capacity;
};

constexpr VagTypeRow kVagTypes[] = {
    { "3C", "Volkswagen", "Passat B6 / B7 (3C)", "2005-2014", "2.0 TDI 140 ch / 1.9 TDI 105 ch", "140 ch", "CBAB / BKP / BXE / CFFB", "4.3 L" },
    { "3B", "Volkswagen", "Passat B5 / B5.5 (3B)", "1997-2005", "1.9 TDI 100/115/130 ch", "130 ch", "AWX / AVF / AJM", "4.0 L" },
    { "3G", "Volkswagen", "Passat B8 (3G)", "2014-2023", "2.0 TDI 150/190 ch / 1.6 TDI 120 ch", "150 ch", "CRLB / DFGA / DCXA", "4.7 L" },
    { "CB", "Volkswagen", "Passat B8Restylée (CB)", "2019-2024", "2.0 TDI Evo 150 ch", "150 ch", "DSRB / DTSB", "4.7 L" },
    { "1J", "Volkswagen", "Golf IV / Bora (1J)", "1998-2005", "1.9 TDI 90/100/110/130 ch", "110 ch", "ALH / ASV / ASZ / ATD", "4.3 L" },
    { "1K", "Volkswagen", "Golf V / Golf VI / Jetta (1K)", "2004-2013", "1.9 TDI 105 ch / 2.0 TDI 140 ch / 1.6 TDI 105 ch", "105 ch", "BXE / BKC / CBAB / CAYC", "4.3 L" },
    { "5K", "Volkswagen", "Golf VI (5K)", "2008-2013", "1.6 TDI 105 ch / 2.0 TDI 140 ch", "105 ch", "CAYC / CBAB / CFFB", "4.3 L" },
    { "AU", "Volkswagen", "Golf VII (5G/AU)", "2012-2020", "1.6 TDI 105/110/115 ch / 2.0 TDI 150 ch", "115 ch", "CLHA / CXXB / CRLB", "4.7 L" },
    { "5G", "Volkswagen", "Golf VII (5G)", "2012-2020", "1.6 TDI 110/115 ch / 2.0 TDI 150 ch", "115 ch", "CLHA / CXXB / CRLB", "4.7 L" },
    { "CD", "Volkswagen", "Golf VIII (CD)", "2020-2025", "2.0 TDI 115/150 ch", "150 ch", "DSRB / DTTC", "4.7 L" },
    { "6N", "Volkswagen", "Polo III (6N)", "1994-2001", "1.9 D / SDI 64 ch / 1.4 MPI", "64 ch", "AEF / AGD / AEX", "4.3 L" },
    { "9N", "Volkswagen", "Polo IV (9N)", "2001-2009", "1.4 TDI 70/75/80 ch / 1.9 TDI 100 ch", "75 ch", "AMF / BNM / BNV / AXR", "4.2 L" },
    { "6R", "Volkswagen", "Polo V (6R)", "2009-2014", "1.2 TDI 75 ch / 1.6 TDI 75/90/105 ch", "90 ch", "CAYB / CFWA", "4.3 L" },
    { "6C", "Volkswagen", "Polo V Phase 2 (6C)", "2014-2017", "1.4 TDI 75/90 ch / 1.2 TSI", "90 ch", "CUSB / CUTA", "4.0 L" },
    { "AW", "Volkswagen", "Polo VI (AW)", "2017-2024", "1.6 TDI 80/95 ch / 1.0 MPI / TSI", "95 ch", "DGTD / CHYB", "4.7 L" },
    { "5N", "Volkswagen", "Tiguan I (5N)", "2007-2016", "2.0 TDI 110/140/170/177 ch", "140 ch", "CBAB / CFFB / CFGC", "4.3 L" },
    { "AD", "Volkswagen", "Tiguan II (AD)", "2016-2024", "2.0 TDI 150/190 ch", "150 ch", "DFGA / DTSB", "4.7 L" },
    { "1T", "Volkswagen", "Touran I / II (1T)", "2003-2015", "1.9 TDI 105 ch / 2.0 TDI 140 ch / 1.6 TDI 105 ch", "105 ch", "BXE / BKC / CAYC / CFHC", "4.3 L" },
    { "5T", "Volkswagen", "Touran III (5T)", "2015-2024", "1.6 TDI 110/115 ch / 2.0 TDI 150 ch", "150 ch", "DFEA / CRLB", "4.7 L" },
    { "2K", "Volkswagen", "Caddy III / IV (2K)", "2004-2020", "1.9 TDI 105 ch / 1.6 TDI 75/102 ch / 2.0 TDI 102/140 ch", "102 ch", "BLS / CAYD / DFSD", "4.3 L" },
    { "SA", "Volkswagen", "Caddy IV (SA)", "2015-2020", "2.0 TDI 75/102/150 ch / 1.6 TDI", "102 ch", "DFSD / DFSF", "4.7 L" },
    { "SB", "Volkswagen", "Caddy V (SB)", "2020-2025", "2.0 TDI 75/102/122 ch", "102 ch", "DTRF / DTRC", "4.7 L" },
    { "7L", "Volkswagen", "Touareg I (7L)", "2002-2010", "2.5 R5 TDI 174 ch / 3.0 V6 TDI 225/240 ch", "240 ch", "BAC / BKS / CASA", "8.3 L" },
    { "7P", "Volkswagen", "Touareg II (7P)", "2010-2018", "3.0 V6 TDI 204/245/262 ch", "245 ch", "CASA / CRCA / CVVA", "6.7 L" },
    { "CR", "Volkswagen", "Touareg III (CR)", "2018-2024", "3.0 V6 TDI 231/286 ch", "286 ch", "DENA / DEND", "6.1 L" },
    { "7H", "Volkswagen", "Transporter T5 / Multivan (7H)", "2003-2015", "1.9 TDI 85/102 ch / 2.0 TDI 102/140 ch / 2.5 TDI", "140 ch", "BRS / AXB / CAAB / CAAC", "7.0 L" },
    { "7E", "Volkswagen", "Transporter T5.1 / T6 (7E)", "2010-2024", "2.0 TDI 102/140/150 ch", "140 ch", "CAAB / CAAC / CXFA", "7.0 L" },
    { "2E", "Volkswagen", "Crafter I (2E)", "2006-2016", "2.5 TDI 109/136 ch / 2.0 TDI 109/136/163 ch", "136 ch", "BJK / CKTB / CKTC", "9.0 L" },
    { "SY", "Volkswagen", "Crafter II (SY)", "2017-2024", "2.0 TDI 102/140/177 ch", "140 ch", "DAUA / DAUB", "7.4 L" },
    { "2H", "Volkswagen", "Amarok (2H)", "2010-2022", "2.0 BiTDI 163/180 ch / 3.0 V6 TDI", "180 ch", "CDCA / CNEA / DDXA", "7.0 L" },
    { "A1", "Volkswagen", "T-Roc (A1)", "2017-2024", "2.0 TDI 115/150 ch / 1.6 TDI 115 ch", "150 ch", "DGTE / DFFA", "4.7 L" },
    { "C1", "Volkswagen", "T-Cross (C1)", "2019-2024", "1.6 TDI 95 ch / 1.0 TSI 95/115 ch", "95 ch", "DGTD / DKLA", "4.7 L" },
    { "8P", "Audi", "A3 II (8P)", "2003-2012", "1.9 TDI 105 ch / 2.0 TDI 140/170 ch / 1.6 TDI 105 ch", "140 ch", "BXE / BKD / CBAB / CAYC", "4.3 L" },
    { "8V", "Audi", "A3 III (8V)", "2012-2020", "1.6 TDI 105/110/116 ch / 2.0 TDI 150/184 ch", "150 ch", "CRLB / CLHA / CXXB", "4.7 L" },
    { "8Y", "Audi", "A3 IV (8Y)", "2020-2025", "30 TDI 116 ch / 35 TDI 150 ch", "150 ch", "DSRB / DTRD", "4.7 L" },
    { "8E", "Audi", "A4 B6 / B7 (8E)", "2001-2008", "1.9 TDI 115/130 ch / 2.0 TDI 140/170 ch", "140 ch", "AWX / AVF / BPW / BRE", "3.8 L" },
    { "8K", "Audi", "A4 B8 (8K)", "2008-2015", "2.0 TDI 120/136/143/150/177 ch", "143 ch", "CAGA / CJCA / CGLC", "5.0 L" },
    { "8W", "Audi", "A4 B9 (8W)", "2015-2024", "2.0 TDI 150/190 ch (35/40 TDI)", "190 ch", "DEUA / DETA", "4.7 L" },
    { "4F", "Audi", "A6 C6 (4F)", "2004-2011", "2.0 TDI 140/170 ch / 2.7 & 3.0 V6 TDI", "170 ch", "BRE / CAHA / BMK", "4.0 L" },
    { "4G", "Audi", "A6 C7 (4G)", "2011-2018", "2.0 TDI 177/190 ch / 3.0 V6 TDI 204/245 ch", "190 ch", "CGLC / CNHA / CDUC", "5.0 L" },
    { "8U", "Audi", "Q3 I (8U)", "2011-2018", "2.0 TDI 140/150/177/184 ch", "150 ch", "CFFB / DFTB", "4.7 L" },
    { "F3", "Audi", "Q3 II (F3)", "2018-2024", "35 TDI 150 ch / 40 TDI 190 ch", "150 ch", "DFGA / DTSB", "4.7 L" },
    { "8R", "Audi", "Q5 I (8R)", "2008-2017", "2.0 TDI 143/150/170/177/190 ch", "177 ch", "CAHA / CGLC / CNHA", "5.0 L" },
    { "FY", "Audi", "Q5 II (FY)", "2017-2024", "2.0 TDI 163/190/204 ch (35/40 TDI)", "190 ch", "DETA / DTPA", "4.7 L" },
    { "4L", "Audi", "Q7 I (4L)", "2006-2015", "3.0 V6 TDI 233/240/245 ch", "240 ch", "BUG / CASA / CRCA", "8.2 L" },
    { "4M", "Audi", "Q7 II (4M)", "2015-2024", "3.0 V6 TDI 218/231/272/286 ch", "272 ch", "CRTC / DHXA", "6.1 L" },
    { "6L", "Seat", "Ibiza III / Cordoba (6L)", "2002-2008", "1.4 TDI 70/75/80 ch / 1.9 TDI 100/130 ch", "100 ch", "ATD / AXR / BNM", "4.3 L" },
    { "6J", "Seat", "Ibiza IV (6J)", "2008-2017", "1.2 TDI 75 ch / 1.6 TDI 90/105 ch / 1.4 TDI", "90 ch", "CAYB / CAYC / CFWA", "4.3 L" },
    { "KJ", "Seat", "Ibiza V / Arona (KJ)", "2017-2024", "1.6 TDI 80/95/115 ch / 1.0 MPI / TSI", "95 ch", "DGTD / CHYB", "4.7 L" },
    { "1P", "Seat", "Leon II (1P)", "2005-2012", "1.9 TDI 105 ch / 2.0 TDI 140/170 ch / 1.6 TDI 105 ch", "105 ch", "BXE / BKC / BKD / CAYC", "4.3 L" },
    { "5F", "Seat", "Leon III (5F)", "2012-2020", "1.6 TDI 90/105/110/115 ch / 2.0 TDI 150/184 ch", "115 ch", "CLHA / CXXB / CRLB", "4.7 L" },
    { "KL", "Seat", "Leon IV (KL)", "2020-2025", "2.0 TDI 115/150 ch", "150 ch", "DSRB / DTRD", "4.7 L" },
    { "KH", "Seat", "Ateca (KH)", "2016-2024", "1.6 TDI 115 ch / 2.0 TDI 150/190 ch", "150 ch", "DFFA / DDYA", "4.7 L" },
    { "1U", "Skoda", "Octavia I (1U)", "1998-2010", "1.9 TDI 90/100/110/130 ch", "100 ch", "ALH / ASV / AXR", "4.5 L" },
    { "1Z", "Skoda", "Octavia II (1Z)", "2004-2013", "1.9 TDI 105 ch / 2.0 TDI 140 ch / 1.6 TDI 105 ch", "105 ch", "BXE / BKC / BKD / CAYC", "4.3 L" },
    { "5E", "Skoda", "Octavia III (5E)", "2013-2020", "1.6 TDI 105/110/115 ch / 2.0 TDI 150 ch", "115 ch", "CLHA / CXXB / CRLB", "4.7 L" },
    { "NX", "Skoda", "Octavia IV (NX)", "2020-2025", "2.0 TDI 115/150 ch", "150 ch", "DSRB / DTRD", "4.7 L" },
    { "5J", "Skoda", "Fabia II (5J)", "2007-2014", "1.2 TDI 75 ch / 1.6 TDI 75/90/105 ch / 1.4 TDI", "90 ch", "CAYB / CFWA", "4.3 L" },
    { "NJ", "Skoda", "Fabia III (NJ)", "2014-2021", "1.4 TDI 90/105 ch / 1.0 MPI / TSI", "90 ch", "CUSB / CHYB", "4.0 L" },
    { "3T", "Skoda", "Superb II (3T)", "2008-2015", "2.0 TDI 140/170 ch / 1.6 TDI 105 ch", "140 ch", "CFFB / CBAB / CAYC", "4.3 L" },
    { "3V", "Skoda", "Superb III (3V)", "2015-2024", "2.0 TDI 150/190 ch / 1.6 TDI 120 ch", "150 ch", "CRLB / DFGA / DCXA", "4.7 L" },
    { "NU", "Skoda", "Karoq (NU)", "2017-2024", "1.6 TDI 115 ch / 2.0 TDI 150 ch", "150 ch", "DFFA / DDYA", "4.7 L" },
    { "NS", "Skoda", "Kodiaq (NS)", "2017-2024", "2.0 TDI 150/190/200 ch", "150 ch", "DFGA / DTSB", "4.7 L" },
};

// Keyed by the model series at positions 4 to 6.
struct MercedesRow {
    const char* key;
    const char* model;
    const char* generation;
    const char* engine;
    const char* power;
    const char* engineCodes;
    const char* capacity;
    const char* platform;
};

constexpr MercedesRow kMercedesModels[] = {
    { "168", "Classe A I (W168)", "1997-2004", "A 160 / A 170 CDI", "95 ch", "OM668", "4.5 L", "VAG_MQB_TDI" },
    { "169", "Classe A II (W169)", "2004-2012", "A 160 / A 180 / A 200 CDI", "109 ch", "OM640", "5.0 L", "VAG_MQB_TDI" },
    { "245", "Classe B I (W245)", "2005-2011", "B 180 / B 200 CDI", "109 ch", "OM640", "5.0 L", "VAG_MQB_TDI" },
    { "246", "Classe B II (W246)", "2011-2018", "B 180 d / B 200 d", "109 ch", "OM607 / OM651", "4.5 L", "DACIA_M0_K9K" },
    { "176", "Classe A (W176)", "2012-2018", "A 180 d / A 200 d (1.5 dCi / 2.1 CDI)", "109 ch", "OM607 (K9K) / OM651", "4.5 L", "DACIA_M0_K9K" },
    { "177", "Classe A (W177)", "2018-2024", "A 180 d / A 200 d (OM608 / OM654)", "116 ch", "OM608 / OM654q", "5.5 L", "DACIA_M0_K9K" },
    { "117", "CLA (C117)", "2013-2019", "CLA 180 d / 200 d / 220 d", "136 ch", "OM607 / OM651", "4.5 L", "DACIA_M0_K9K" },
    { "118", "CLA II (C118)", "2019-2024", "CLA 180 d / 200 d / 220 d", "150 ch", "OM654q", "5.5 L", "VAG_MQB_TDI" },
    { "156", "GLA (X156)", "2014-2020", "GLA 180 d / 200 d / 220 d", "136 ch", "OM607 / OM651", "4.5 L", "DACIA_M0_K9K" },
    { "247", "GLA II / GLB (H247/X247)", "2020-2024", "200 d / 220 d (2.0 CDI OM654)", "150 ch", "OM654q", "5.5 L", "VAG_MQB_TDI" },
    { "201", "190 D / 190 E (W201)", "1982-1993", "2.0 D 75 ch / 2.5 D 94 ch", "94 ch", "OM601 / OM602", "5.5 L", "VAG_MQB_TDI" },
    { "202", "Classe C (W202)", "1993-2000", "C 220 D / C 220 CDI / C 250 TD", "125 ch", "OM604 / OM611", "6.0 L", "VAG_MQB_TDI" },
    { "203", "Classe C (W203)", "2000-2007", "C 200 CDI / C 220 CDI 143/150 ch", "150 ch", "OM611 / OM646", "6.5 L", "VAG_MQB_TDI" },
    { "204", "Classe C (W204)", "2007-2014", "C 200 CDI / C 220 CDI (OM646 / OM651)", "170 ch", "OM651.911", "6.5 L", "VAG_MQB_TDI" },
    { "205", "Classe C (W205)", "2014-2021", "C 200 d / C 220 d (OM651 / OM654)", "170 ch", "OM651 / OM654", "6.0 L", "VAG_MQB_TDI" },
    { "206", "Classe C (W206)", "2021-2025", "C 200 d / C 220 d (OM654M)", "200 ch", "OM654M", "6.0 L", "VAG_MQB_TDI" },
    { "124", "Classe E / 250D / 300D (W124)", "1984-1996", "250 D / 300 D", "113 ch", "OM602 / OM603", "6.5 L", "VAG_MQB_TDI" },
    { "210", "Classe E (W210)", "1995-2002", "E 220 CDI / E 270 CDI / E 300 TD", "143 ch", "OM611 / OM612", "6.5 L", "VAG_MQB_TDI" },
    { "211", "Classe E (W211)", "2002-2009", "E 220 CDI 150/170 ch / E 280 CDI", "170 ch", "OM646 / OM642", "6.5 L", "VAG_MQB_TDI" },
    { "212", "Classe E (W212)", "2009-2016", "E 200 CDI / E 220 CDI / E 250 CDI", "170 ch", "OM651.924", "6.5 L", "VAG_MQB_TDI" },
    { "213", "Classe E (W213)", "2016-2023", "E 200 d / E 220 d (2.0 Diesel OM654)", "194 ch", "OM654.920", "6.0 L", "VAG_MQB_TDI" },
    { "253", "GLC (X253/C253)", "2015-2022", "GLC 220 d / 250 d 4MATIC", "170 ch", "OM651 / OM654", "6.0 L", "VAG_MQB_TDI" },
    { "164", "Classe ML II (W164)", "2005-2011", "ML 280 / 320 / 350 CDI", "224 ch", "OM642", "8.5 L", "VAG_MQB_TDI" },
    { "166", "ML III / GLE (W166)", "2011-2019", "250 BlueTEC / 350 d 4MATIC", "258 ch", "OM651 / OM642", "6.5 L", "VAG_MQB_TDI" },
    { "415", "Citan (W415)", "2012-2021", "108 / 109 / 111 CDI (1.5 dCi K9K)", "90 ch", "OM607 (K9K)", "4.5 L", "DACIA_M0_K9K" },
    { "639", "Vito / Viano (W639)", "2003-2014", "111 CDI / 115 CDI (2.1 CDI)", "116 ch", "OM646 / OM651", "9.0 L", "VAG_MQB_TDI" },
    { "447", "Vito / Classe V (W447)", "2014-2024", "111 CDI / 114 CDI / 116 CDI / 119 CDI", "163 ch", "OM651 / OM654", "9.0 L", "VAG_MQB_TDI" },
    { "903", "Sprinter I (W903)", "1995-2006", "308 / 311 / 313 / 316 CDI", "129 ch", "OM611 / OM612", "8.5 L", "VAG_MQB_TDI" },
    { "906", "Sprinter II (W906)", "2006-2018", "311 / 313 / 315 / 316 CDI (OM651)", "163 ch", "OM651.955", "11.5 L", "VAG_MQB_TDI" },
    { "907", "Sprinter III (W907)", "2018-2024", "314 / 316 / 317 CDI (OM651 / OM654)", "163 ch", "OM651 / OM654", "11.5 L", "VAG_MQB_TDI" },
};

const MakeEntry* vagMake(const QString& wmi)
{
    return findRow(kVagMakes, wmi);
}

QString genericVagModel(const QString& make)
{
    if (make == QLatin1String("Audi"))
        return QStringLiteral("A3 / A4 / Q3 / Q5");
    if (make == QLatin1String("Seat"))
        return QStringLiteral("Ibiza / Leon / Ateca");
    if (make == QLatin1String("Skoda"))
        return QStringLiteral("Octavia / Fabia / Superb");
    return QStringLiteral("Golf / Passat / Caddy / Polo");
}

} // namespace

namespace VinSpecGroups {

bool isVolkswagenGroup(const VinSpecInput& input)
{
    return vagMake(input.wmi) != nullptr || input.code46() == QLatin1String("ZZZ");
}

VinSpecification volkswagenGroup(const VinSpecInput& input)
{
    const MakeEntry* entry = vagMake(input.wmi);
    const QString make = entry ? utf8(entry->make) : QStringLiteral("Volkswagen");
    const QString type = input.code78();
    if (const VagTypeRow* row = type.isEmpty() ? nullptr : findRow(kVagTypes, type)) {
        VinSpecification spec { utf8(row->make), utf8(row->model), utf8(row->generation), utf8(row->engine),
                                QStringLiteral("Diesel"), utf8(row->power), utf8(row->engineCodes),
                                QStringLiteral("Manuelle 6 / DSG"), QStringLiteral("5W30"), QStringLiteral("VW 504.00 / 507.00"),
                                utf8(row->capacity), QStringLiteral("VAG_MQB_TDI") };
        // One type code spans two Passat generations: the model year tells them apart.
        if (type == QLatin1String("3C")) {
            const bool b7 = input.year > 2010;
            spec.model = b7 ? QStringLiteral("Passat B7 (3C)") : QStringLiteral("Passat B6 (3C)");
            spec.generation = b7 ? QStringLiteral("2010-2014") : QStringLiteral("2005-2010");
            spec.engine = b7 ? QStringLiteral("2.0 TDI 140/170 ch / 1.6 TDI 105 ch") : QStringLiteral("2.0 TDI 140 ch / 1.9 TDI 105 ch");
            spec.engineCode = b7 ? QStringLiteral("CFFB / CFGB / CAYC") : QStringLiteral("CBAB / BKP / BXE / BKC");
        }
        return spec;
    }
    const bool knownType = !type.isEmpty() && type != QLatin1String("ZZ");
    return { make,
             genericVagModel(make),
             input.yearText(),
             QStringLiteral("1.6 TDI / 1.9 TDI / 2.0 TDI"),
             QStringLiteral("Diesel"),
             QStringLiteral("140 ch"),
             knownType ? QStringLiteral("Typ ") + type + QStringLiteral(" (TDI)") : QStringLiteral("TDI EA189/EA288"),
             QStringLiteral("Manuelle / DSG"),
             QStringLiteral("5W30"),
             QStringLiteral("VW 504.00 / 507.00"),
             QStringLiteral("4.5 L"),
             QStringLiteral("VAG_MQB_TDI") };
}

VinSpecification mercedesBenz(const VinSpecInput& input)
{
    const QString make = QStringLiteral("Mercedes-Benz");
    if (const MercedesRow* row = findRow(kMercedesModels, input.code46())) {
        return { make, utf8(row->model), utf8(row->generation), utf8(row->engine), QStringLiteral("Diesel"), utf8(row->power),
                 utf8(row->engineCodes), QStringLiteral("Auto 7G/9G-Tronic / Manuelle"), QStringLiteral("5W30"),
                 QStringLiteral("MB 229.51 / 229.52"), utf8(row->capacity), utf8(row->platform) };
    }
    return { make,
             QStringLiteral("Classe C / Classe E / Classe A / Vito / Sprinter"),
             input.yearText(),
             QStringLiteral("220 CDI / 220 d (OM651 / OM654)"),
             QStringLiteral("Diesel"),
             QStringLiteral("170 ch"),
             QStringLiteral("OM651 / OM654"),
             QStringLiteral("7G-Tronic / 9G-Tronic"),
             QStringLiteral("5W30"),
             QStringLiteral("MB 229.51 / 229.52"),
             QStringLiteral("6.5 L"),
             QStringLiteral("VAG_MQB_TDI") };
}

} // namespace VinSpecGroups
