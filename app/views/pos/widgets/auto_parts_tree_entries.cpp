#include "views/pos/widgets/auto_parts_tree_entries.h"

#include <QRegularExpression>

#include "core/services/auto_parts/vin_rules.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"

namespace AutoPartsTreeEntries {

QVariantMap engineEntry(const QString& label)
{
    static const QStringList dieselMarks { QStringLiteral("dci"), QStringLiteral("hdi"), QStringLiteral("tdi"), QStringLiteral("crdi"),
                                           QStringLiteral("cdi"), QStringLiteral("tdci"), QStringLiteral("multijet"), QStringLiteral("d-4d"),
                                           QStringLiteral("1.9 d") };
    static const QRegularExpression power(QStringLiteral("(\\d+\\s*ch)"));
    static const QRegularExpression code(QStringLiteral("\\(([^)]+)\\)"));
    const QString lower = label.toLower();
    bool diesel = false;
    for (const QString& mark : dieselMarks)
        diesel = diesel || lower.contains(mark);
    const QRegularExpressionMatch hp = power.match(label);
    const QRegularExpressionMatch engineCode = code.match(label);
    return { { QStringLiteral("name"), label },
             { QStringLiteral("fuel"), diesel ? QStringLiteral("Diesel") : QStringLiteral("Essence") },
             { QStringLiteral("hp"), hp.hasMatch() ? hp.captured(1) : QString() },
             { QStringLiteral("code"), engineCode.hasMatch() ? engineCode.captured(1) : QString() } };
}

QList<QVariantMap> modelsForMake(const VehicleTree& tree, const std::optional<QString>& make)
{
    if (!make)
        return {};
    for (const auto& [name, models] : tree) {
        if (name != *make)
            continue;
        QList<QVariantMap> entries;
        for (const auto& [model, engines] : models) {
            QVariantList engineEntries;
            for (const QString& label : engines)
                engineEntries.append(engineEntry(label));
            entries.append({ { QStringLiteral("model"), model }, { QStringLiteral("years"), QStringLiteral("2006-2025") },
                             { QStringLiteral("engines"), engineEntries } });
        }
        return entries;
    }
    return {};
}

std::optional<QString> closestMake(const VehicleTree& tree, const QString& make)
{
    const QString wanted = make.trimmed().toUpper();
    for (const auto& entry : tree) {
        const QString candidate = entry.first.toUpper();
        if (candidate == wanted || candidate.contains(wanted) || wanted.contains(candidate))
            return entry.first;
    }
    return std::nullopt;
}

void openModelSelectorForMake(AutoPartsLookupState& state, const QString& make)
{
    if (const auto chosen = closestMake(state.vehicleTree(), make)) {
        state.setSelectedMake(chosen);
        state.setSelectedModel(std::nullopt);
        state.setSelectedEngine(std::nullopt);
    }
    emit state.tabRequested(1);
}

void chooseEngine(AutoPartsLookupState& state, const QVariantMap& engine)
{
    state.setSelectedEngine(engine);
    if (!state.selectedMake() || !state.selectedModel())
        return;
    const QString vin = state.vinText().trimmed().toUpper();
    const bool verified = VinRules::isValid17CharVin(vin);
    VehicleSelection selection;
    selection.modelMap = *state.selectedModel();
    selection.engineMap = engine;
    selection.licensePlate = state.plateText().trimmed().toUpper();
    const VehicleInfo vehicle = AutoPartsService::buildVehicleFromSelection(*state.selectedMake(), selection);
    if (!verified) {
        state.setActiveVehicle(vehicle);
        return;
    }
    VehicleInfo::Changes changes;
    changes.vin = vin;
    changes.precisionLevel = QStringLiteral("exact_verified");
    changes.engineAmbiguous = false;
    changes.precisionNote = QStringLiteral("VIN 100% vérifié et mémorisé (%1 %2 • %3).").arg(vehicle.make, vehicle.model, vehicle.engine);
    state.confirmAndLockActiveVehicle(vehicle.copyWith(changes));
}

} // namespace AutoPartsTreeEntries
