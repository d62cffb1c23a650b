#pragma once

#include <optional>

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "models/floor.h"
#include "models/restaurant_table.h"

class RestaurantProvider;

// Where the floor and table editor puts tables on a floor's 2D grid: the free slot of a new
// table, the sizes of a batch, the whole-floor re-arrangement, and the records it creates. The
// rules read only their arguments; the one writer (autoArrangeFloorTables) saves through the
// restaurant state. Positions are the top-left corners of the surfaces, in floor units.
namespace TableBatchPlacement {

// The grid of a floor without one of its own.
constexpr double kDefaultGridWidth = 1200;
constexpr double kDefaultGridHeight = 800;

// The first free cell of a five-column grid from cell `startIndex` on: a cell is taken when a
// table of `tables` sits less than 120 across and, at once, less than 110 down from it
// (corners only, sizes play no part). After 40 taken cells the 40th is given all the same.
QPointF computeBlueprintSlot(int startIndex, const QList<RestaurantTable>& tables, const std::optional<Floor>& floor, QSizeF size);

// The size of a batch table of `shape` with `seats`.
QSizeF batchTableSize(TableShape shape, qint64 seats);

// The position of each table of `tables`, in their order, lined up on the floor's grid (no
// snapping, clamped within the floor).
QList<QPointF> arrangedPositions(const Floor& floor, const QList<RestaurantTable>& tables);
// Saves every table at its arranged position, one after the other, everything else kept; an
// empty list changes nothing. Storage failures reach the caller.
void autoArrangeFloorTables(RestaurantProvider& restaurant, const Floor& floor, const QList<RestaurantTable>& tables);

// "tab_" or "floor_" and the first eight characters of a new random UUID.
QString newTableId();
QString newFloorId();

// A free dining table, with the default leisure rates and no relay, as the editor creates one.
RestaurantTable newDiningTable(const QString& floorId, const QString& name, qint64 seats, TableShape shape, QPointF position, QSizeF size);

} // namespace TableBatchPlacement
