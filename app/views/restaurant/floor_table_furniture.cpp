/*
 * Paints the floor plan's grid and its tables from plain look structs, which differsFrom compares
 * so that a caller can tell whether a repaint is due. A table's painting first derives the top's
 * rectangle from the box and the chair margin, then goes to the FloorFurniturePaint routines
 * picked by kind and shape. The seat and spacing functions are plain arithmetic without shared
 * state, and both painters restore the QPainter they were given.
 */
#include "views/restaurant/floor_table_furniture.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "views/restaurant/floor_furniture_paint.h"

using FloorFurniturePaint::clampTo;
using FloorFurniturePaint::withAlpha;

namespace HospitalityTokens {
QColor blueprintFloorBg(bool dark)
{
    return dark ? QColor(0x0F, 0x15, 0x20) : QColor(0xF8, 0xFA, 0xFC);
}
QColor blueprintGridLine(bool dark)
{
    return dark ? QColor(0x1A, 0x24, 0x34) : QColor(0xE2, 0xE8, 0xF0);
}
} // namespace HospitalityTokens

bool BlueprintGridLook::differsFrom(const BlueprintGridLook& other) const
{
    return lineColor != other.lineColor || std::abs(scale - other.scale) > 0.001 || editMode != other.editMode
        || snapToGrid != other.snapToGrid;
}

// Both pairs of limits keep the 1:3 ratio, so every third fine line lies under a coarse one: scale
// 1 gives 40 and 120, scale 0.1 gives 10 and 30 instead of 4 and 12.
std::array<double, 2> blueprintGridSpacings(double scale)
{
    return {clampTo(40 * scale, 10, 200), clampTo(120 * scale, 30, 600)};
}

namespace {

// Needs a spacing above zero, or the loops would not end; the lower limits of
// blueprintGridSpacings see to that. Lines start one step in, so the left and top edges get none.
void drawGridLines(QPainter& painter, const QSizeF& size, double spacing)
{
    for (double x = spacing; x < size.width(); x += spacing)
        painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    for (double y = spacing; y < size.height(); y += spacing)
        painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
}

} // namespace

void paintBlueprintGrid(QPainter& painter, const QSizeF& size, const BlueprintGridLook& look)
{
    const auto [fine, coarse] = blueprintGridSpacings(look.scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withAlpha(look.lineColor, look.editMode ? 0.65 : 0.42), 0.7));
    drawGridLines(painter, size, fine);
    painter.setPen(QPen(withAlpha(look.lineColor, look.editMode ? 0.95 : 0.80), 1.0));
    drawGridLines(painter, size, coarse);
    painter.restore();
}

bool TableFurnitureLook::differsFrom(const TableFurnitureLook& other) const
{
    return shape != other.shape || kind != other.kind || sessionActive != other.sessionActive
        || seats != other.seats || occupiedSeats != other.occupiedSeats
        || std::abs(chairMargin - other.chairMargin) > 0.01 || std::abs(scale - other.scale) > 0.001
        || tableFill != other.tableFill || borderColor != other.borderColor || borderWidth != other.borderWidth
        || selected != other.selected || statusColor != other.statusColor || dark != other.dark;
}

QRectF tableTopRect(const QSizeF& size, double chairMargin)
{
    const double m = chairMargin;
    return QRectF(m, m, clampTo(size.width() - 2 * m, 20, size.width()),
                  clampTo(size.height() - 2 * m, 20, size.height()));
}

void paintTableFurniture(QPainter& painter, const QSizeF& size, const TableFurnitureLook& look)
{
    const QRectF top = tableTopRect(size, look.chairMargin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The kind wins over the shape: a billiard or snooker table ignores its shape field.
    if (look.kind == TableKind::billiardPool || look.kind == TableKind::snooker) {
        FloorFurniturePaint::paintBilliardTable(painter, top, look);
    } else if (look.shape == TableShape::booth) {
        FloorFurniturePaint::paintBooth(painter, top, look);
    } else {
        FloorFurniturePaint::paintChairs(painter, size, look);
        // The chairs are already painted, so the top covers them where they overlap. Corners
        // follow the scale between 5 and 14: a square top gets 12 at scale 1, and 14 rather than
        // 18 at 1.5.
        const double radius = look.shape == TableShape::round
            ? -1
            : clampTo((look.shape == TableShape::square ? 12 : 10) * look.scale, 5, 14);
        FloorFurniturePaint::paintTop(painter, top, radius, look);
    }
    painter.restore();
}

std::array<int, 4> tableChairsPerSide(int seats, bool square)
{
    const int n = std::max(0, seats);
    if (square) {
        // Leftover seats go to the top, the bottom, then the left end: 6 gives 2, 2, 1, 1 and 7
        // gives 2, 2, 2, 1.
        const int q = n / 4;
        const int r = n % 4;
        return {q + (r >= 1 ? 1 : 0), q + (r >= 2 ? 1 : 0), q + (r == 3 ? 1 : 0), q};
    }
    if (n <= 4) {
        const int top = (n + 1) / 2;
        return {top, n - top, 0, 0};
    }
    const int left = 1;
    // The left end fills from five seats and the right one from six: 5 gives 2, 2, 1, 0 and 7
    // gives 3, 2, 1, 1.
    const int right = n >= 6 ? 1 : 0;
    const int rest = n - left - right;
    const int top = (rest + 1) / 2;
    return {top, rest - top, left, right};
}

std::array<int, 2> boothCushions(int seats)
{
    const int n = std::max(0, seats);
    // Each bench keeps 1 to 6 cushions, so the sum can differ from the seats: 5 gives 3 and 2, but
    // 1 gives 1 and 1.
    const int top = std::clamp((n + 1) / 2, 1, 6);
    return {top, std::clamp(n - top, 1, 6)};
}
