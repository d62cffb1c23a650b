#pragma once

#include <QList>
#include <QSizeF>

#include "models/floor.h"
#include "models/restaurant_table.h"

class FloorPlanWorkspace;
class RestaurantProvider;
class SettingsProvider;

// The layout operations of edit mode: the size presets, the automatic arrangement of a floor
// and the quick creation of a leisure table.
namespace FloorEditActions {

// 0 "Petite", 1 "Standard", 2 "Grande", by elongated (rectangle, booth) or not.
QSizeF sizeForPreset(TableShape shape, int preset);
// The preset a table's size reads as.
int presetOf(const RestaurantTable& table);

// Five tables per row on the 20-unit grid, saved one after the other; then the drag positions go.
void autoArrange(FloorPlanWorkspace& workspace, const Floor& floor, const QList<RestaurantTable>& tables);

// A billiard, snooker or console table on the first free slot of the floor; saved and selected.
void quickAddLeisureTable(FloorPlanWorkspace& workspace, const Floor& floor, const QList<RestaurantTable>& tables, TableKind kind);

// Stores the table; a failure is logged, the plan is reloaded from the store, and gives false.
bool saveTable(RestaurantProvider& restaurant, const RestaurantTable& table);

} // namespace FloorEditActions
