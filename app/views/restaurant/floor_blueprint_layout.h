#pragma once

#include <optional>

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "models/floor.h"
#include "models/restaurant_table.h"

// The geometry of the blueprint: the plan of the floor in floor units, its box scaled into the
// space of the canvas, the box of each table (its top plus the chair margin), the caption and
// the hint, and where a dragged table lands.
namespace FloorBlueprintLayout {

constexpr double kChairMargin = 15;
constexpr double kSnap = 20;
constexpr double kEdge = 20;
constexpr double kHintMinWidth = 540;

// The floor's grid held to 600..2400 × 450..1600 units (a default floor without one).
QSizeF planSize(const std::optional<Floor>& floor);

struct Plan {
    QSizeF units;
    double scale = 1;
    QRectF box; // in the canvas, centred
};
// The plan fitted in `space` with 12 around it, the space taken as at least 104 × 104.
Plan fit(const QSizeF& units, const QSizeF& space);

// A table's box in the plan's box, from its display position (x, y) in floor units.
QRectF tableBox(const QPointF& position, const RestaurantTable& table, double scale);
// The part of the box that takes touches: the table top, a booth's without its benches.
QRectF touchSurface(const QRectF& box, const RestaurantTable& table, double scale);
// The surface's outline: a disc for a round table that is no pool or snooker table (whatever
// the leisure add-on), else a rounded rectangle.
QPainterPath touchOutline(const QRectF& surface, const RestaurantTable& table, double scale);

QString captionText(const std::optional<Floor>& floor, const QList<RestaurantTable>& tables);
bool showsHint(bool editMode, double planBoxWidth);
QString hintText();
QString editBadgeText();

// A raw coordinate on the 20-unit grid, halves away from zero.
double snapped(double value);
// Where a table dragged to the unsnapped `raw` is put on a plan of `units`: snapped when asked,
// then kept 20 units inside the edges.
QPointF dropPosition(const QPointF& raw, const RestaurantTable& table, const QSizeF& units, bool snap);

} // namespace FloorBlueprintLayout
