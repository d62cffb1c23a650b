#pragma once

#include <QHash>
#include <QList>
#include <QPointF>

#include "models/restaurant_table.h"

// Where the blueprint and the quick creations put the tables of a floor of `width` × `height`
// floor units: a table being dragged where it is dragged, a table with a usable stored position
// there (held inside the floor), and the others, or two tables stored on top of each other, on
// the first free slot of a grid of five per row.
namespace FloorPlanPositions {

QHash<QString, QPointF> normalized(const QList<RestaurantTable>& tables, double width, double height,
    const QHash<QString, QPointF>& dragPositions = {});

} // namespace FloorPlanPositions
