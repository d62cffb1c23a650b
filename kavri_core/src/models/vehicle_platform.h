#pragma once

#include <QString>

// The platform key of a vehicle: the group of vehicles sharing engines, service parts and oil,
// which the offline part catalogue and the default oil work with.
namespace VehiclePlatform {

// Keyword classifier over make, model and engine (any may be empty); pure, never fails.
// Vehicles that no rule claims get "DACIA_M0_K9K".
QString detect(const QString& make, const QString& model, const QString& engine);

} // namespace VehiclePlatform
