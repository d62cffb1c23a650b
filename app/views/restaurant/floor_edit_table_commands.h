#pragma once

#include <QString>

#include "models/restaurant_table.h"

class FloorPlanWorkspace;
class QWidget;

// What the table properties of edit mode do to the selected table, always from the table as
// last drawn. Failures of the holders are logged and leave the plan as stored.
namespace FloorEditTableCommands {

// Stores the table with `changes`, without a question.
void save(FloorPlanWorkspace& workspace, const RestaurantTable& table, const RestaurantTable::Changes& changes);

// Renames the table to `text` trimmed, and its open tab with it. An empty or unchanged name
// does nothing and gives false.
bool commitName(FloorPlanWorkspace& workspace, const RestaurantTable& table, const QString& text);

// A free table goes at once; any other first goes through the clear-table flow, and stays
// unless it ends with the table freed. True when the table was deleted.
bool remove(FloorPlanWorkspace& workspace, const RestaurantTable& table, QWidget* context);

} // namespace FloorEditTableCommands
