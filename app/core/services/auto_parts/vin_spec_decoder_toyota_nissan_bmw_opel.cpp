#include "core/services/auto_parts/vin_spec_decoder_groups.h"

// Toyota, Nissan, BMW and MINI, Opel: the model from the WMI or a few VDS codes, the rest fixed
// per make.

using namespace VinTables;

namespace {

struct ToyotaRow {
    const char* key;
    const char* model;
    const char* engine;
    const char* fuel;
    const char* power;
    const char* engineCodes;
    const char* gearbox;
    const char* norm;
    const char* capacity;
};

constexpr ToyotaRow kToyotaByWmi[] = {
    { "VNK", "Yaris II / III / IV / Yaris Cross", "1.4 D-4D 90 ch / 1.0 VVT-i 69 ch / 1.5 Hybrid 100/116 ch", "Diesel / Essence / Hybride",
      "90 ch", "1ND-TV / 1KR-FE / 1NZ-FXE", "Manuelle 5/6 / e-CVT", "ACEA C2 / 0W20 API SP", "4.1 L" },
    { "AHT", "Hilux VII / VIII / Fortuner", "2.4 D-4D 150 ch / 2.5 D-4D 144 ch / 2.8 D-4D 204 ch", "Diesel", "150 ch",
      "2GD-FTV / 2KD-FTV / 1GD-FTV", "Manuelle 6 / Auto 6", "ACEA C2 / API CF-4", "7.5 L" },
    { "MR0", "Hilux VII / VIII / Fortuner", "2.4 D-4D 150 ch / 2.5 D-4D 144 ch / 2.8 D-4D 204 ch", "Diesel", "150 ch",
      "2GD-FTV / 2KD-FTV / 1GD-FTV", "Manuelle 6 / Auto 6", "ACEA C2 / API CF-4", "7.5 L" },
    { "NMT", "Corolla / Auris / C-HR / Verso", "1.4 D-4D 90 / 2.0 D-4D 126 / 1.8 Hybrid 122/140 ch", "Diesel / Hybride", "122 ch",
      "1ND-TV / 1AD-FTV / 2ZR-FXE", "Manuelle 6 / e-CVT", "ACEA C2 / 0W20", "4.3 L" },
    { "SB1", "Corolla / Auris / C-HR / Verso", "1.4 D-4D 90 / 2.0 D-4D 126 / 1.8 Hybrid 122/140 ch", "Diesel / Hybride", "122 ch",
      "1ND-TV / 1AD-FTV / 2ZR-FXE", "Manuelle 6 / e-CVT", "ACEA C2 / 0W20", "4.3 L" },
};
// JTD: the model is then chosen by position 4.
constexpr ToyotaRow kToyotaJtd { "JTD", "", "1.4 D-4D / 2.2 D-4D / 2.5 Hybrid / 2.8 D-4D", "Diesel / Hybride", "136 ch",
                                 "1ND-TV / 2AD-FTV / 1GD-FTV", "Manuelle 6 / Auto / e-CVT", "ACEA C2 / 0W20", "4.5 L" };

// Matches when the WMI is one of wmis or the VDS contains one of codes.
struct NissanRule {
    const char* wmis;
    const char* codes;
    const char* model;
    const char* engine;
    const char* power;
    const char* engineCodes;
    const char* capacity;
};

constexpr NissanRule kNissanModels[] = {
    { "", "F15 F16 BAF", "Juke (F15 / F16)", "1.5 dCi 106/110/115 ch (K9K) / 1.6 dCi 130 ch (R9M)", "110 ch", "K9K 636 / R9M", "4.6 L" },
    { "", "K12 K13 K14 E11 E12", "Micra / Note", "1.5 dCi 106/110/115 ch (K9K) / 1.6 dCi 130 ch (R9M)", "110 ch", "K9K 636 / R9M",
      "4.6 L" },
    { "VSK MNT", "D40 D23 D22", "Navara / Pick-Up (D22 / D40 / NP300)", "2.5 dCi 133/171/190 ch / 2.3 dCi 160/190 ch", "190 ch",
      "YD25DDTi / YS23DDT", "6.9 L" },
    { "JN1", "T30 T31 T32", "X-Trail / Qashqai / Patrol", "1.6 dCi 130 ch / 2.0 dCi 150/177 ch", "130 ch", "R9M / M9R", "5.5 L" },
};
constexpr NissanRule kNissanFallback { "", "", "Qashqai (J10 / J11 / J12)", "1.5 dCi 106/110/115 ch (K9K) / 1.6 dCi 130 ch (R9M)",
                                       "110 ch", "K9K 636 / R9M", "4.6 L" };

struct FirstCharModel {
    const char* firsts;
    const char* model;
};

constexpr FirstCharModel kBmwModels[] = {
    { "1 U 7", "Série 1 (E87 / F20 / F40)" },
    { "2", "Série 2 Active Tourer / Gran Coupé (F45 / F44)" },
    { "4", "Série 4 Coupé / Gran Coupé (F32 / F36 / G26)" },
    { "5 J M N", "Série 5 (E60 / F10 / G30)" },
    { "X H T K L S Z W", "X1 / X3 / X5 (sDrive / xDrive)" },
};

// Matches when the VDS contains one of codes or begins with one of starts.
struct OpelRule {
    const char* codes;
    const char* starts;
    const char* model;
};

constexpr OpelRule kOpelModels[] = {
    { "SDL XCF XEP", "U", "Corsa C / D / E / F" },
    { "AHL PE BF", "F", "Astra H / J / K / L" },
    { "GM GT Z", "", "Insignia A / B" },
    { "JC 75", "", "Mokka / Crossland / Grandland" },
    { "XCE", "E", "Combo C / D / E" },
};

bool startsWithAny(const QString& text, const char* list)
{
    const QStringList words = QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (text.startsWith(word))
            return true;
    }
    return false;
}

} // namespace

namespace VinSpecGroups {

VinSpecification toyota(const VinSpecInput& input)
{
    const ToyotaRow* row = findRow(kToyotaByWmi, input.wmi);
    QString model;
    if (row) {
        model = utf8(row->model);
    } else {
        row = &kToyotaJtd;
        const QString first = input.position4();
        model = isOneOf(first, "K P")           ? QStringLiteral("Yaris / Yaris Cross")
            : isOneOf(first, "J G B R W") ? QStringLiteral("RAV4 / Land Cruiser Prado")
                                          : QStringLiteral("Corolla / RAV4 / Yaris");
    }
    return { QStringLiteral("Toyota"), model, input.yearText(), utf8(row->engine), utf8(row->fuel), utf8(row->power),
             utf8(row->engineCodes), utf8(row->gearbox), QStringLiteral("5W30"), utf8(row->norm), utf8(row->capacity),
             QStringLiteral("DACIA_M0_K9K") };
}

VinSpecification nissan(const VinSpecInput& input)
{
    const NissanRule* chosen = &kNissanFallback;
    for (const NissanRule& rule : kNissanModels) {
        if (isOneOf(input.wmi, rule.wmis) || containsAny(input.vds(), rule.codes)) {
            chosen = &rule;
            break;
        }
    }
    return { QStringLiteral("Nissan"), utf8(chosen->model), input.yearText(), utf8(chosen->engine), QStringLiteral("Diesel"),
             utf8(chosen->power), utf8(chosen->engineCodes), QStringLiteral("Manuelle 6 / Xtronic CVT"), QStringLiteral("5W30"),
             QStringLiteral("RN0720 / ACEA C4"), utf8(chosen->capacity), QStringLiteral("DACIA_M0_K9K") };
}

VinSpecification bmwMini(const VinSpecInput& input)
{
    if (input.wmi == QLatin1String("WMW")) {
        return { QStringLiteral("MINI"),
                 QStringLiteral("MINI One D / Cooper D / Countryman D"),
                 input.yearText(),
                 QStringLiteral("1.6 D 90/112 ch / 1.5 D 95/116 ch / 2.0 Cooper SD"),
                 QStringLiteral("Diesel"),
                 QStringLiteral("116 ch"),
                 QStringLiteral("N47C16 / B37C15 / B47C20"),
                 QStringLiteral("Manuelle 6 / Steptronic"),
                 QStringLiteral("5W30"),
                 QStringLiteral("BMW Longlife-04 (LL-04)"),
                 QStringLiteral("4.4 L"),
                 QStringLiteral("VAG_MQB_TDI") };
    }
    QString model = QStringLiteral("Série 3 (E90 / F30 / G20)");
    for (const FirstCharModel& entry : kBmwModels) {
        if (isOneOf(input.position4(), entry.firsts)) {
            model = utf8(entry.model);
            break;
        }
    }
    return { QStringLiteral("BMW"),
             model,
             input.yearText(),
             QStringLiteral("18d / 20d (2.0 Diesel N47 / B47 143/150/184/190 ch) / 30d (3.0 N57/B57)"),
             QStringLiteral("Diesel"),
             QStringLiteral("190 ch"),
             QStringLiteral("N47D20C / B47D20A"),
             QStringLiteral("Steptronic 8 / Manuelle 6"),
             QStringLiteral("5W30"),
             QStringLiteral("BMW Longlife-04 (LL-04)"),
             QStringLiteral("5.2 L"),
             QStringLiteral("VAG_MQB_TDI") };
}

VinSpecification opel(const VinSpecInput& input)
{
    const QString vds = input.vds();
    QString model = QStringLiteral("Corsa D/E/F / Astra H/J/K");
    for (const OpelRule& rule : kOpelModels) {
        if (containsAny(vds, rule.codes) || startsWithAny(vds, rule.starts)) {
            model = utf8(rule.model);
            break;
        }
    }
    return { QStringLiteral("Opel"),
             model,
             input.yearText(),
             QStringLiteral("1.3 CDTI 75/95 ch / 1.6 CDTI 110/136 ch / 1.5 Diesel 100/130 ch (DV5)"),
             QStringLiteral("Diesel"),
             QStringLiteral("95 ch"),
             QStringLiteral("A13DTE / B16DTH / DV5RD"),
             QStringLiteral("Manuelle 5/6 / Auto"),
             QStringLiteral("5W30"),
             QStringLiteral("Dexos2 / PSA B71 2312"),
             QStringLiteral("3.8 L"),
             QStringLiteral("PSA_DV6_208_308") };
}

} // namespace VinSpecGroups
