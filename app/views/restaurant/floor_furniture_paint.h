#pragma once

#include <QColor>
#include <QRectF>

#include "views/restaurant/floor_table_furniture.h"
#include "views/widgets/cart_panel_support.h"

class QPainter;

// Drawing steps shared by the furniture painter's files.
namespace FloorFurniturePaint {

// `value` clamped to lo..hi; lo when the range is empty, so that tiny boxes still draw.
double clampTo(double value, double lo, double hi);
// `from` moved toward `to` by `t` (0..1), alpha included.
QColor blend(const QColor& from, const QColor& to, double t);
// The colour at that opacity, whatever its own.
using CartViews::withAlpha;

// The shape moved down by 2 and softened over about `sigma`, painted before the shape itself.
// An ellipse when `radius` is negative, else a rounded rectangle.
void paintShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double sigma);
// Shadow, fill and stroke of the table top (an ellipse when `radius` is negative).
void paintTop(QPainter& painter, const QRectF& rect, double radius, const TableFurnitureLook& look);

void paintChairs(QPainter& painter, const QSizeF& size, const TableFurnitureLook& look);
void paintBooth(QPainter& painter, const QRectF& rect, const TableFurnitureLook& look);
void paintBilliardTable(QPainter& painter, const QRectF& rect, const TableFurnitureLook& look);

} // namespace FloorFurniturePaint
