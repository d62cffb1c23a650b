/*
 * Builds the specification from two independent halves: psaEngine reads positions 6 to 8 for
 * engine, lubricant data and platform, and a table matched on the positions before them gives
 * model and generation. peugeotCitroenDs fills in the engine half first and lays the model over
 * it, since a model row may replace the platform the engine chose. Each half has its own default,
 * so a short or unknown VIN still gets an answer. The manufacturer code picks the make and, with
 * it, the model table.
 */
#include "core/services/auto_parts/vin_spec_decoder_groups.h"

// Peugeot, Citroën and DS: the engine from the PSA engine code, the model from positions 4-5.

using namespace VinTables;

namespace {

// Reached by two separate routes, a DW8 engine code or a model row flagged partner1, which must
// give the same identifier.
const QString kPartner1Platform = QStringLiteral("PSA_PARTNER1_DW8");

struct PsaEngine {
    QString engineCode;
    QString engine;
    QString fuel;
    QString power;
    QString viscosity;
    QString norm;
    QString capacity;
    // Applies whenever an initializer stops before this member, as the one in diesel does; only
    // the DW8 branch overrides it.
    QString platform = QStringLiteral("PSA_DV6_208_308");
};

// Keeps the raw VIN code visible next to the family: "DV6" and "9HX" become "DV6 (9HX)". The char
// pointers are read as Latin-1, so pass plain ASCII there.
PsaEngine diesel(const QString& family, const QString& code, const QString& engine, const QString& power, const char* viscosity,
                 const char* norm, const char* capacity)
{
    return { family + QStringLiteral(" (") + code + u')', engine, QStringLiteral("Diesel"), power, QString::fromLatin1(viscosity),
             QString::fromLatin1(norm), QString::fromLatin1(capacity) };
}

PsaEngine petrol(const QString& family, const QString& code, const QString& engine, const QString& power, const char* viscosity,
                 const char* norm, const char* capacity)
{
    // Starts from a diesel result and changes the fuel alone, so both kinds share one layout and
    // one default platform.
    PsaEngine result = diesel(family, code, engine, power, viscosity, norm, capacity);
    result.fuel = QStringLiteral("Essence");
    return result;
}

// code: positions 6 to 8 of the VIN, empty on a shorter VIN.
PsaEngine psaEngine(const QString& code)
{
    // Compares all three characters, unlike the branches below, because these codes share no
    // common two-letter prefix.
    if (isOneOf(code, "WJY WJZ DHW D9B")) {
        PsaEngine dw8 = diesel(QStringLiteral("DW8"), code, QStringLiteral("1.9 D 70 ch (DW8)"), QStringLiteral("70 ch"), "10W40",
                               "PSA B71 2300", "4.75 L");
        dw8.platform = kPartner1Platform;
        return dw8;
    }
    // Compares exactly the first two characters, so each listed prefix must be two long; a longer
    // one would never match.
    const auto starts = [&code](const char* prefixes) { return isOneOf(code.left(2), prefixes); };
    if (starts("8H"))
        return diesel(QStringLiteral("DV4TD"), code, QStringLiteral("1.4 HDi 68/70 ch (DV4)"), QStringLiteral("70 ch"), "5W30",
                      "PSA B71 2290", "3.8 L");
    if (starts("9H")) {
        const bool eHdi = isOneOf(code, "9HR 9HD 9HC");
        // Three outcomes: 9HP gives the 92 ch DV6D text, 9HR the e-HDi text with 115 ch, and a
        // code such as 9HX the general DV6 text with 92 ch.
        const QString engine = isOneOf(code, "9HP 9HJ") ? QStringLiteral("1.6 HDi 92 ch (DV6D)")
            : eHdi                                    ? QStringLiteral("1.6 e-HDi 112/115 ch (DV6C)")
                                                      : QStringLiteral("1.6 HDi 90/110 ch (DV6)");
        return diesel(QStringLiteral("DV6"), code, engine, eHdi ? QStringLiteral("115 ch") : QStringLiteral("92 ch"), "5W30",
                      "PSA B71 2290", "3.8 L");
    }
    if (starts("BH"))
        return diesel(QStringLiteral("DV6F"), code, QStringLiteral("1.6 BlueHDi 100/120 ch (DV6F)"),
                      code == QLatin1String("BHZ") ? QStringLiteral("120 ch") : QStringLiteral("100 ch"), "0W30", "PSA B71 2312", "3.8 L");
    if (starts("YH")) {
        const bool yhz = code == QLatin1String("YHZ");
        return diesel(QStringLiteral("DV5R"), code,
                      yhz ? QStringLiteral("1.5 BlueHDi 130 ch (DV5R)") : QStringLiteral("1.5 BlueHDi 100 ch (DV5R)"),
                      yhz ? QStringLiteral("130 ch") : QStringLiteral("100 ch"), "0W30", "PSA B71 2312", "4.0 L");
    }
    if (starts("RH AH EH"))
        return diesel(QStringLiteral("DW10"), code, QStringLiteral("2.0 HDi / BlueHDi 110/136/150/180 ch (DW10)"), QStringLiteral("150 ch"),
                      "5W30", "PSA B71 2290", "5.0 L");
    if (starts("4H"))
        return diesel(QStringLiteral("Puma/DW12"), code, QStringLiteral("2.2 HDi 120/130/150 ch (Puma/DW12)"), QStringLiteral("130 ch"),
                      "5W30", "PSA B71 2290", "6.2 L");
    if (starts("HM HN")) {
        // Splits the shared branch: HNY gives the turbo text with 110 ch, HMZ the 82 ch one.
        const bool turbo = starts("HN");
        return petrol(QStringLiteral("EB2"), code,
                      turbo ? QStringLiteral("1.2 PureTech Turbo 110/130 ch (EB2DT)") : QStringLiteral("1.2 PureTech 82 ch (EB2)"),
                      turbo ? QStringLiteral("110 ch") : QStringLiteral("82 ch"), "0W30", "PSA B71 2312", "3.5 L");
    }
    if (starts("KF NF HF")) {
        const bool nf = starts("NF");
        return petrol(QStringLiteral("TU"), code, nf ? QStringLiteral("1.6 16V 110 ch (TU5JP4)") : QStringLiteral("1.4 Essence 75 ch (TU3JP)"),
                      nf ? QStringLiteral("110 ch") : QStringLiteral("75 ch"), "10W40", "PSA B71 2300", "3.2 L");
    }
    if (starts("5F"))
        return petrol(QStringLiteral("EP6"), code, QStringLiteral("1.6 VTi 120 / 1.6 THP 156 ch (EP6)"), QStringLiteral("120 ch"), "0W30",
                      "PSA B71 2312", "4.25 L");
    PsaEngine fallback = diesel(QStringLiteral("DV6"), code, QStringLiteral("1.6 HDi / e-HDi 92/100/115 ch"), QStringLiteral("92 ch"),
                                "5W30", "PSA B71 2290", "3.8 L");
    // Without this an empty code would leave "DV6 ()" as the engine code.
    if (code.isEmpty())
        fallback.engineCode = QStringLiteral("DV6DTED");
    return fallback;
}

// A row matches when positions 4-5 are one of pairs or position 4 is one of firsts.
struct ModelRule {
    const char* pairs;
    const char* firsts;
    const char* model;
    const char* generation;
    // Set only on the first-generation Partner and Berlingo rows; the others leave it out and get
    // false.
    bool partner1 = false;
};

// The first matching row wins. No position 4 listed in firsts also begins a pair here, so order is
// free for now; a new row with first "C" would hide "CC CA CR" if placed above it.
constexpr ModelRule kPeugeotModels[] = {
    { "", "2", "206 / 206+", "1998-2012" },
    { "", "W", "207", "2006-2014" },
    { "CC CA CR", "", "208 I", "2012-2019" },
    { "UB UP", "", "208 II", "2019+" },
    { "CU", "", "2008 I", "2013-2019" },
    { "UD US", "", "2008 II", "2020+" },
    { "DD", "", "301", "2012-2023" },
    { "", "3", "307", "2001-2008" },
    { "", "4", "308 I / 3008 I", "2007-2013" },
    { "", "L", "308 II (T9)", "2013-2021" },
    { "", "F", "308 III (P5)", "2021+" },
    { "", "8", "406", "1995-2004" },
    { "", "6", "407", "2004-2011" },
    { "", "R", "508 I / II", "2011-2023" },
    { "0U 0A", "", "3008 I / 5008 I", "2009-2016" },
    { "", "M", "3008 II / 5008 II", "2016-2024" },
    { "", "G 5", "Partner I (M59)", "1996-2008", true },
    { "", "7", "Partner II / Tepee (B9)", "2008-2018" },
    { "", "E K", "Partner III / Rifter (K9)", "2018+" },
    { "", "A", "Bipper / Bipper Tepee", "2008-2017" },
    { "", "X V", "Expert II / III / Traveller", "2007-2024" },
    { "", "Y Z", "Boxer II / III", "2006-2024" },
};

// Kept apart from the Peugeot table because the same characters mean other models: "DD" is the 301
// there and the C-Elysée here.
constexpr ModelRule kCitroenModels[] = {
    { "", "P", "C1 / C2", "2005-2021" },
    { "FC HB", "", "C3 I", "2002-2009" },
    { "SC", "", "C3 II (A51)", "2009-2016" },
    { "SX SW", "", "C3 III (B618)", "2016-2024" },
    { "2C 2R", "", "C3 Aircross", "2017-2024" },
    { "DD", "", "C-Elysée", "2012-2023" },
    { "", "L", "C4 I", "2004-2010" },
    { "", "N", "C4 II / DS4", "2010-2018" },
    { "", "0", "C4 Cactus", "2014-2020" },
    { "", "B", "C4 III (C41)", "2020+" },
    { "", "U 3", "C4 Picasso / Spacetourer", "2006-2022" },
    { "", "R A", "C5 / C5 Aircross", "2008-2024" },
    { "", "G M", "Berlingo I (M59)", "1996-2008", true },
    { "", "7", "Berlingo II (B9)", "2008-2018" },
    { "", "E K", "Berlingo III (K9)", "2018+" },
    { "", "X V", "Jumpy II / III", "2007-2024" },
    { "", "Y Z", "Jumper II / III", "2006-2024" },
};

template <std::size_t N>
const ModelRule* matchModel(const ModelRule (&rules)[N], const VinSpecInput& input)
{
    for (const ModelRule& rule : rules) {
        if (isOneOf(input.positions45(), rule.pairs) || isOneOf(input.position4(), rule.firsts))
            return &rule;
    }
    return nullptr;
}

} // namespace

namespace VinSpecGroups {

VinSpecification peugeotCitroenDs(const VinSpecInput& input)
{
    const QString& wmi = input.wmi;
    const bool ds = wmi == QLatin1String("VR1");
    const bool citroen = isOneOf(wmi, "VF7 VR7");
    // A VIN of five to seven characters gives an empty engine code but can still match a model by
    // positions 4-5.
    const PsaEngine engine = psaEngine(input.positions(6, 8));
    VinSpecification spec { ds ? QStringLiteral("DS Automobiles") : citroen ? QStringLiteral("Citroën") : QStringLiteral("Peugeot"),
                            QString(), input.yearText(), engine.engine, engine.fuel, engine.power, engine.engineCode,
                            QStringLiteral("Manuelle 5/6 / EAT"), engine.viscosity, engine.norm, engine.capacity, engine.platform };
    // DS has no model table, so the year stays in the generation slot.
    if (ds) {
        spec.model = QStringLiteral("DS3 / DS4 / DS5 / DS7");
        return spec;
    }
    const ModelRule* rule = citroen ? matchModel(kCitroenModels, input) : matchModel(kPeugeotModels, input);
    if (!rule) {
        spec.model = citroen ? QStringLiteral("C3 / C4 / Berlingo / C-Elysée") : QStringLiteral("208 / 308 / Partner / 2008 / 3008");
        return spec;
    }
    spec.model = utf8(rule->model);
    spec.generation = utf8(rule->generation);
    if (rule->partner1)
        spec.platform = kPartner1Platform;
    return spec;
}

} // namespace VinSpecGroups
