#pragma once

#include <optional>

#include <QString>

#include "models/floor.h"

class QWidget;
class RestaurantProvider;

// The quick creation of a floor from the floors rail: one name, then the floor is saved
// (broadcast by the restaurant state) and chosen.
namespace FloorPlanNewFloorDialog {

// The floor that a typed name creates: a new "floor_" id, the trimmed name, placed after the
// `floorCount` floors there are, on the default canvas.
Floor floorNamed(const QString& typedName, int floorCount);

// Asks for the name over `context`'s window; the created floor, or none when cancelled. A
// blank name creates nothing and keeps the dialog open; so does a failed save.
std::optional<Floor> show(QWidget* context, RestaurantProvider& restaurant);

} // namespace FloorPlanNewFloorDialog
