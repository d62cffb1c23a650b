#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/services/auto_parts/auto_parts_service.h"

class AutoPartsLookupState;

// The make, model and engine picker's reading of the vehicle tree, and what picking does.
namespace AutoPartsTreeEntries {

// "name", "fuel", "hp" and "code" read from an engine label such as "1.5 dCi 90 ch (K9K)".
QVariantMap engineEntry(const QString& label);
// "model", "years" and "engines" for each model of `make`; empty for none or an unknown make.
QList<QVariantMap> modelsForMake(const VehicleTree& tree, const std::optional<QString>& make);
// The first make of the tree equal to, containing or contained in `make`, letter case aside.
std::optional<QString> closestMake(const VehicleTree& tree, const QString& make);
// Preselects the closest make and asks for the make and model tab.
void openModelSelectorForMake(AutoPartsLookupState& state, const QString& make);
// Selects `engine` of the selected make and model and makes that vehicle active; a valid VIN in
// the VIN tab confirms and stores it at once.
void chooseEngine(AutoPartsLookupState& state, const QVariantMap& engine);

} // namespace AutoPartsTreeEntries
