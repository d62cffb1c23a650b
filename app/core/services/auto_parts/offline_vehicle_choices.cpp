/*
 * Fills in vehicle data from the built-in tree of makes, models and engines. A keyword query is
 * resolved to a model, turned into a full vehicle as a manual selection would be, then given a
 * list of alternatives to choose from. Along each path the platform is detected from make, model
 * and engine first, because the default oil is chosen from that platform. The trees are built
 * once, on first use, and only read afterwards.
 */
#include "auto_parts_service.h"

#include <QRegularExpression>

#include "models/record_reading.h"
#include "models/vehicle_platform.h"

namespace {

// The viscosity is more than display text: the offline catalogue builds oil names and references
// from it, such as "OEL-5W30-5L".
struct OilRow {
    const char* platform;
    const char* viscosity;
    const char* norm;
    const char* capacity;
};

const OilRow kOilRows[] = {
    { "PSA_PARTNER1_DW8", "10W40", "ACEA B4 / PSA B71 2300", "4.7 L" },
    { "RENAULT_CLASSIC_R19", "10W40", "ACEA B4 / PSA B71 2300", "4.7 L" },
    { "VAG_MQB_TDI", "5W30", "VW 504.00 / 507.00", "4.7 L" },
    { "MERCEDES_OM651", "5W30", "MB 229.51 / 229.52", "6.5 L" },
    { "BMW_N47_B47", "5W30", "BMW Longlife-04 (LL-04)", "5.2 L" },
    { "FORD_DURATORQ", "5W30", "Ford WSS-M2C913-D", "3.8 L" },
    { "FIAT_MULTIJET", "5W30", "Fiat 9.55535-S1 / ACEA C2", "3.2 L" },
    { "TOYOTA_GLOBAL", "5W30", "Toyota API SP / ACEA C2", "4.2 L" },
    { "HYUNDAI_KIA_CRDI_MPI", "5W30", "ACEA C3 / API SN", "5.3 L" },
    { "DACIA_LOGAN1_K9K", "5W40", "RN0710 / ACEA B4", "4.5 L" },
};
// Kept out of kOilRows because this platform has two oils and the engine label decides between
// them; the table is matched on platform alone.
const OilRow kPsaRecentOil { "PSA_DV6_208_308", "0W30", "PSA B71 2312", "4.0 L" };
const OilRow kPsaOil { "PSA_DV6_208_308", "5W30", "PSA B71 2290", "3.8 L" };
const OilRow kOtherOil { "", "5W30", "RN0720 / RN17", "4.5 L" };

OilSpec oilOf(const OilRow& row)
{
    return { QString::fromUtf8(row.viscosity), QString::fromUtf8(row.norm), QString::fromUtf8(row.capacity) };
}

// Tree keys are compared in upper case, so "Renault" finds "RENAULT". The pointer leads into tree
// and is valid only as long as the tree is; null means the make is unknown.
const VehicleModelEngines* modelsOf(const VehicleTree& tree, const QString& make)
{
    const QString key = make.toUpper();
    for (const auto& entry : tree)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

// "70 ch" of "1.5 dCi 65/70 ch": the first 2 or 3 digits directly followed by the unit.
std::optional<QString> powerOf(const QString& label)
{
    // The lookbehind stops a match from starting inside a longer number: "1200 ch" gives nothing
    // instead of "200 ch". In "65/70 ch" the 65 fails because a slash follows it, not the unit.
    static const QRegularExpression power(QStringLiteral("(?<!\\d)(\\d{2,3})\\s*ch"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = power.match(label);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1) + QStringLiteral(" ch");
}

// "K9K" of "1.5 dCi 75 ch (K9K)"; parentheses holding other text ("2.1 CDI OM651") do not count.
std::optional<QString> engineCodeOf(const QString& label)
{
    // Case-sensitive on purpose of the character set: a lower-case letter or a dot inside the
    // parentheses rules them out, and the search goes on to the next pair.
    static const QRegularExpression code(QStringLiteral("\\(([A-Z0-9\\s/,\\-]*)\\)"));
    const QRegularExpressionMatch match = code.match(label);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}

// Undoes the upper case of the tree keys: "RENAULT" becomes "Renault". The hyphenated make needs
// its own case, since the general rule would give "Mercedes-benz".
QString makeDisplayName(const QString& key)
{
    if (key == QStringLiteral("CITROËN"))
        return QStringLiteral("Citroën");
    if (key == QLatin1String("MERCEDES-BENZ"))
        return QStringLiteral("Mercedes-Benz");
    return key.left(1) + key.mid(1).toLower();
}

} // namespace

// The engine counts only for PSA_DV6_208_308: "1.5 BlueHDi 100" gets 0W30 and "1.6 HDi" gets 5W30.
// A platform without a row, such as RENAULT_MEGANE_K9K, gets kOtherOil.
OilSpec AutoPartsService::_defaultOilForPlatform(const QString& platform, const QString& engine)
{
    if (platform == QLatin1String("PSA_DV6_208_308")) {
        const QString label = engine.toLower();
        return oilOf(label.contains(QLatin1String("bluehdi")) || label.contains(QLatin1String("1.5")) ? kPsaRecentOil : kPsaOil);
    }
    for (const OilRow& row : kOilRows)
        if (platform == QLatin1String(row.platform))
            return oilOf(row);
    return oilOf(kOtherOil);
}

// Returns at most six vehicles, the given one first, then other engines of its model family, then
// other models of the make. An unknown make leaves just the vehicle itself.
QList<VehicleInfo> AutoPartsService::_buildOfflineCompatibleVehiclesFor(const VehicleInfo& vehicle)
{
    QList<VehicleInfo> list { vehicle };
    static const VehicleTree tree = builtInVehicleTree();
    const VehicleModelEngines* models = modelsOf(tree, vehicle.make);
    if (!models)
        return list;
    // The first word stands for the family: "Clio IV" gives "clio", which every model name
    // containing it matches.
    const QString family = vehicle.model.isEmpty() ? QString() : vehicle.model.split(u' ').first().toLower();

    if (!family.isEmpty()) {
        for (const auto& [model, engines] : *models) {
            if (!model.toLower().contains(family))
                continue;
            for (const QString& label : engines) {
                if (label.toLower() == vehicle.engine.toLower())
                    continue;
                VehicleInfo alternative = vehicle;
                alternative.engine = label;
                alternative.powerHp = powerOf(label).value_or(vehicle.powerHp);
                alternative.engineCode = engineCodeOf(label).value_or(vehicle.engineCode);
                alternative.platform = VehiclePlatform::detect(vehicle.make, vehicle.model, label);
                alternative.oilSpec = _defaultOilForPlatform(alternative.platform, label);
                // The copy brings along the source vehicle's own list; clearing it keeps
                // alternatives from nesting further vehicles.
                alternative.compatibleVehicles.clear();
                alternative.precisionLevel = QStringLiteral("exact");
                alternative.engineAmbiguous = false;
                alternative.precisionNote = QStringLiteral("Motorisation sélectionnée : ") + label
                    + QStringLiteral(". Cliquez sur « Confirmer & Mémoriser » pour enregistrer ce VIN.");
                list.append(alternative);
            }
        }
    }
    // Neighbours only fill the places left: with the vehicle and three alternatives, two more are
    // added. The family loop has no such limit, which is why the result is cut to six at the end.
    for (auto it = models->cbegin(); it != models->cend() && list.size() < 6; ++it) {
        const auto& [model, engines] = *it;
        // Family models were handled above. Without the isEmpty test an empty family would be
        // contained in every name and skip them all; a model without engines is skipped because
        // first() needs an element.
        if ((!family.isEmpty() && model.toLower().contains(family)) || engines.isEmpty())
            continue;
        VehicleInfo neighbour = vehicle;
        neighbour.model = model;
        neighbour.engine = engines.first();
        neighbour.platform = VehiclePlatform::detect(vehicle.make, model, neighbour.engine);
        neighbour.oilSpec = _defaultOilForPlatform(neighbour.platform, neighbour.engine);
        neighbour.precisionLevel = QStringLiteral("exact");
        neighbour.engineAmbiguous = false;
        neighbour.precisionNote = QStringLiteral("Modèle & motorisation sélectionnés : ") + model + QStringLiteral(" • ") + neighbour.engine + u'.';
        neighbour.compatibleVehicles.clear();
        list.append(neighbour);
    }
    return list.mid(0, 6);
}

// Every word must occur somewhere in "make model", in any order, so "clio renault" works like
// "renault clio". Engines are not part of that label. The first model in tree order wins, with its
// first engine.
std::optional<VehicleInfo> AutoPartsService::tryMatchVehicleByKeyword(const QString& text)
{
    const QString query = text.trimmed().toLower();
    if (query.size() < 2)
        return std::nullopt;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = query.split(blanks, Qt::SkipEmptyParts);
    static const VehicleTree tree = builtInVehicleTree();
    for (const auto& [makeKey, models] : tree) {
        const QString make = makeDisplayName(makeKey);
        for (const auto& [model, engines] : models) {
            const QString label = (make + u' ' + model).toLower();
            if (!std::all_of(words.cbegin(), words.cend(), [&](const QString& w) { return label.contains(w); }))
                continue;
            VehicleSelection selection;
            selection.model = model;
            selection.engine = engines.isEmpty() ? QStringLiteral("1.5 dCi") : engines.first();
            VehicleInfo vehicle = buildVehicleFromSelection(make, selection);
            // The list is computed before it is assigned, so the copy of the vehicle at its head
            // has an empty list of its own.
            vehicle.compatibleVehicles = _buildOfflineCompatibleVehiclesFor(vehicle);
            return vehicle;
        }
    }
    return std::nullopt;
}

// An explicit model or engine text wins over the map entry, and a fixed default applies when both
// are absent. A keyword match passes no maps, so its year, fuel and power are the defaults.
VehicleInfo AutoPartsService::buildVehicleFromSelection(const QString& make, const VehicleSelection& selection)
{
    const auto mapText = [](const std::optional<QVariantMap>& map, const char* key) -> std::optional<QString> {
        if (!map)
            return std::nullopt;
        const QVariant value = map->value(QString::fromLatin1(key));
        if (RecordReading::isAbsent(value))
            return std::nullopt;
        return RecordReading::textForm(value);
    };
    VehicleInfo v;
    v.make = make;
    v.model = selection.model ? *selection.model : mapText(selection.modelMap, "model").value_or(QStringLiteral("Standard"));
    v.engine = selection.engine ? *selection.engine : mapText(selection.engineMap, "name").value_or(QStringLiteral("1.5 dCi"));
    v.year = mapText(selection.modelMap, "years").value_or(QStringLiteral("2018"));
    v.platform = VehiclePlatform::detect(v.make, v.model, v.engine);
    v.oilSpec = _defaultOilForPlatform(v.platform, v.engine);
    v.fuel = mapText(selection.engineMap, "fuel").value_or(QStringLiteral("Diesel"));
    v.powerHp = mapText(selection.engineMap, "hp").value_or(QStringLiteral("90 ch"));
    v.engineCode = mapText(selection.engineMap, "code").value_or(v.engine);
    // A slash means the label covers several variants: "1.5 / 1.6 TDCi" asks for the engine to be
    // confirmed. Likewise a hyphen in the year marks a range such as "2012-2019" as not exact.
    v.engineAmbiguous = v.engine.contains(u'/');
    v.precisionLevel = v.engineAmbiguous ? QStringLiteral("model_exact_confirm_engine") : QStringLiteral("exact");
    v.yearIsExact = !v.year.contains(u'-');
    v.precisionNote = QStringLiteral("Sélection manuelle : ") + make + u' ' + v.model + QStringLiteral(" • ") + v.engine + u'.';
    v.licensePlate = selection.licensePlate.value_or(QString());
    return v;
}
