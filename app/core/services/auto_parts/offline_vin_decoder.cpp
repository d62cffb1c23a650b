/*
 * Turns a VIN into a VehicleInfo from local rules. The code is sanitised and cut into WMI, VDS and
 * VIS, then a specification is sought from the spec decoder and, failing that, from ever shorter
 * VIN prefixes. A specification found fills the vehicle through fromSpecification; otherwise
 * makeOnly builds one from the WMI reference. Both set the precision level, the note and
 * engineAmbiguous together, so the three agree. The list of compatible vehicles comes last,
 * because it is built from the finished vehicle.
 */
#include "auto_parts_service.h"

#include <QRegularExpression>

#include "core/services/auto_parts/vin_rules.h"
#include "core/services/auto_parts/vin_spec_decoder.h"
#include "models/vehicle_platform.h"

namespace {

// fromSpecification takes this value from platform detection as a non-specific answer, which a
// platform named by the specification may replace.
const QString kDefaultPlatform = QStringLiteral("DACIA_M0_K9K");

// Whether the exact year lies outside the years that the generation text names.
bool yearOutsideGeneration(int year, const QString& generation)
{
    // Both bounds belong to the range: for "2012-2020", 2012 and 2020 are inside and 2021 is
    // outside. It is tried before the open form "2019+", which has a lower bound only.
    static const QRegularExpression range(QStringLiteral("((?:19|20)\\d\\d)\\s*-\\s*((?:19|20)\\d\\d)"));
    static const QRegularExpression open(QStringLiteral("((?:19|20)\\d\\d)\\+"));
    if (const QRegularExpressionMatch m = range.match(generation); m.hasMatch())
        return year < m.captured(1).toInt() || year > m.captured(2).toInt();
    if (const QRegularExpressionMatch m = open.match(generation); m.hasMatch())
        return year < m.captured(1).toInt();
    // A text without a range or a plus sign, such as a lone "2015", cannot contradict the exact
    // year.
    return false;
}

QString orText(const QString& value, const QString& fallback)
{
    return value.isEmpty() ? fallback : value;
}

VehicleInfo fromSpecification(const VinSpecification& spec, const QString& code, const QString& wmi, const QString& vds, const QString& vis,
    const std::optional<QString>& exactYear)
{
    VehicleInfo v;
    v.vin = code;
    v.wmi = wmi;
    v.vds = vds;
    v.vis = vis;
    v.make = spec.make;
    v.model = spec.model;
    v.engine = spec.engine;
    // Without a specified generation the exact year takes its place, and without either the wide
    // span "2012-2024" does.
    v.generation = !spec.generation.isEmpty() ? spec.generation : exactYear.value_or(QStringLiteral("2012-2024"));
    // An exact year of 2010 against "2012-2020" is dropped: year then shows the whole range and
    // yearIsExact is false.
    if (!exactYear || yearOutsideGeneration(exactYear->toInt(), v.generation)) {
        v.year = v.generation;
        v.yearIsExact = false;
    } else {
        v.year = *exactYear;
        v.yearIsExact = true;
    }
    v.fuel = orText(spec.fuel, QStringLiteral("Diesel"));
    v.powerHp = orText(spec.powerHp, QStringLiteral("105 ch"));
    // A bare "105" becomes "105 ch", while "105 CH" stays as it is since the test ignores case.
    if (!v.powerHp.toLower().endsWith(QLatin1String("ch")))
        v.powerHp += QStringLiteral(" ch");
    v.engineCode = spec.engineCode;
    v.gearbox = orText(spec.gearbox, QStringLiteral("Manuelle / Auto"));
    v.platform = VehiclePlatform::detect(v.make, v.model, v.engine);
    if (v.platform == kDefaultPlatform && !spec.platform.isEmpty())
        v.platform = spec.platform;
    v.oilSpec.viscosity = orText(spec.oilViscosity, QStringLiteral("5W30"));
    v.oilSpec.norm = orText(spec.oilNorm, QStringLiteral("ACEA C3"));
    if (spec.oilCapacityL.isEmpty())
        v.oilSpec.capacityLiters = QStringLiteral("4.5 L");
    else
        v.oilSpec.capacityLiters = spec.oilCapacityL.toUpper().endsWith(u'L') ? spec.oilCapacityL : spec.oilCapacityL + QStringLiteral(" L");
    v.licensePlate.clear();
    v.customerName.clear();
    v.customerId.reset();

    // Two names as in "Clio / Kangoo" do not count as several models; it takes three parts, so two
    // slashes, to ask for a choice.
    const bool severalModels = v.model.split(u'/').size() >= 3;
    // The spaces around the slash matter: "1.5 / 1.6" leaves the engine open, "1.5/1.6" does not.
    const bool engineOpen = v.engine.contains(QLatin1String(" / ")) || vds.startsWith(QLatin1String("ZZZ"))
        || spec.engineCode.contains(QLatin1String(" / "));
    if (severalModels) {
        v.precisionLevel = QStringLiteral("make_only_select_model");
        v.precisionNote = QStringLiteral("Marque ") + v.make + QStringLiteral(" identifiée (WMI ") + wmi + QStringLiteral("), mais le code VDS (") + vds
            + QStringLiteral(") couvre plusieurs modèles. Sélectionnez le modèle et la motorisation exacts ci-dessous.");
    } else if (engineOpen) {
        v.precisionLevel = QStringLiteral("model_exact_confirm_engine");
        v.precisionNote = QStringLiteral("Modèle ") + v.make + u' ' + v.model + QStringLiteral(" identifié par châssis (") + vds
            + QStringLiteral("). Ce code VIN ne précise pas la variante moteur unique — touchez la motorisation exacte du client ci-dessous pour "
                             "verrouiller les références.");
    } else {
        v.precisionLevel = QStringLiteral("exact");
        v.precisionNote = QStringLiteral("Modèle (") + v.make + u' ' + v.model + QStringLiteral(") et code moteur (")
            + orText(spec.engineCode, v.engine) + QStringLiteral(") décodés directement depuis le VIN.");
    }
    v.engineAmbiguous = severalModels || engineOpen;
    return v;
}

VehicleInfo makeOnly(const QString& code, const QString& wmi, const QString& canonicalWmi, const QString& vds, const QString& vis,
    const std::optional<QString>& exactYear)
{
    // These Renault values stand only when neither the typed nor the canonical WMI has a
    // reference.
    WmiReference entry { QStringLiteral("Renault"), QStringLiteral("Clio IV / Kangoo"), QStringLiteral("1.5 dCi 90 ch (K9K)"), QString(),
        kDefaultPlatform, QStringLiteral("5W30"), QStringLiteral("RN0720 / ACEA C3") };
    if (const auto typed = VinRules::wmiReference(wmi))
        entry = *typed;
    else if (const auto canonical = VinRules::wmiReference(canonicalWmi))
        entry = *canonical;

    VehicleInfo v;
    v.vin = code;
    v.wmi = wmi;
    v.vds = vds;
    v.vis = vis;
    v.generation = exactYear.value_or(QStringLiteral("Année à confirmer"));
    v.year = v.generation;
    v.yearIsExact = exactYear.has_value();
    // A leading ZZZ is skipped to reach the characters that follow: "ZZZ1KZ" gives "1KZ" and the
    // engine code "1K".
    const QString descriptor = vds.startsWith(QLatin1String("ZZZ")) ? vds.mid(3) : vds;
    v.engineCode = descriptor.size() >= 2 ? descriptor.left(2) : QStringLiteral("STD");
    v.make = entry.make;
    v.model = entry.model;
    v.engine = entry.engine;
    v.fuel = orText(entry.fuel, QStringLiteral("Diesel"));
    v.powerHp = QStringLiteral("90 ch");
    v.gearbox = QStringLiteral("Manuelle");
    v.platform = VehiclePlatform::detect(v.make, v.model, v.engine);
    v.oilSpec = { orText(entry.oilViscosity, QStringLiteral("5W30")), orText(entry.oilNorm, QStringLiteral("ACEA C3")), QStringLiteral("4.5 L") };
    v.precisionLevel = QStringLiteral("make_only_select_model");
    v.engineAmbiguous = true;
    v.precisionNote = QStringLiteral("Seule la marque (") + v.make + QStringLiteral(") est identifiée par ce préfixe WMI (") + wmi
        + QStringLiteral("). Veuillez choisir le modèle et la motorisation exacts.");
    return v;
}

} // namespace

VehicleInfo AutoPartsService::decodeVinOffline(const QString& raw)
{
    const QString code = VinRules::sanitizeIsoVin(raw);
    const qsizetype n = code.size();
    const QString wmi = VinRules::wmiOf(code);
    const QString vds = VinRules::vdsOf(code);
    const QString vis = VinRules::visOf(code);
    const QString canonicalWmi = VinRules::resolveCanonicalWmi(wmi, vds);
    const QString canonicalCode = n <= 3 ? canonicalWmi : canonicalWmi + code.mid(3);
    const std::optional<QString> exactYear = VinRules::tryDecodeExactIsoYear(code);
    // 2018 serves the specification lookup alone; exactYear stays empty, so yearIsExact is still
    // false.
    const int workingYear = exactYear ? exactYear->toInt() : 2018;

    std::optional<VinSpecification> spec = VinSpecDecoder::decodeIntelligentVinSpecOffline(code, canonicalWmi, workingYear);
    // The longest prefix wins, as it is the most specific: a full VIN tries 9 characters down to
    // 4, and at each length the typed code before its canonical form. A code of three characters
    // or fewer skips the loop and is left to the WMI reference.
    for (qsizetype k = std::min<qsizetype>(n, 9); !spec && k >= 4; --k) {
        spec = VinRules::vdsPrefixSpecification(code.left(k));
        if (!spec)
            spec = VinRules::vdsPrefixSpecification(canonicalCode.left(k));
    }
    VehicleInfo vehicle = spec ? fromSpecification(*spec, code, wmi, vds, vis, exactYear) : makeOnly(code, wmi, canonicalWmi, vds, vis, exactYear);
    vehicle.compatibleVehicles = _buildOfflineCompatibleVehiclesFor(vehicle);
    return vehicle;
}
