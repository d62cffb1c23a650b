/*
 * Computes where the chairs stand around a table top and paints them. tableChairs returns centres,
 * rotations in radians, sizes and the taken flag, and paintChairs draws each one in its own
 * rotated coordinates. Seats are numbered in the order they are added, and those numbered below
 * occupiedSeats are marked taken.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include <QPainter>

#include "views/restaurant/floor_furniture_paint.h"

using FloorFurniturePaint::clampTo;

namespace {

constexpr double kPi = std::numbers::pi;

double chairDepth(double scale)
{
    return clampTo(9.5 * scale, 4.5, 11.5);
}

double chairGap(double scale)
{
    return clampTo(2.5 * scale, 1.5, 4);
}

// Spreads the seats at equal angles on an ellipse outside the top. The first is at the top and the
// others follow clockwise, because y grows downward: four seats give top, right, bottom, left. The
// division by n relies on tableChairs having refused fewer than one seat.
void addRoundChairs(std::vector<FurnitureChair>& chairs, const QRectF& top, const TableFurnitureLook& look)
{
    const int n = look.seats;
    const double width = clampTo(20 * look.scale, 9, 24);
    const double depth = chairDepth(look.scale);
    const double gap = chairGap(look.scale);
    const double rx = top.width() / 2 + gap + depth / 2;
    const double ry = top.height() / 2 + gap + depth / 2;
    for (int i = 0; i < n; ++i) {
        const double theta = i * 2 * kPi / n - kPi / 2;
        // Adding a quarter turn to the angle points the chair's back away from the table: the top
        // chair gets rotation 0, the right one a quarter turn.
        chairs.push_back({QPointF(top.center().x() + std::cos(theta) * rx, top.center().y() + std::sin(theta) * ry),
                          theta + kPi / 2, width, depth, i < look.occupiedSeats});
    }
}

// Places chairs along the four edges, in the order top, bottom, left, right of perSide. The seat
// counter follows that order, so changing the calls below would change which chairs appear taken.
void addRectChairs(std::vector<FurnitureChair>& chairs, const QRectF& top, const TableFurnitureLook& look)
{
    const auto perSide = tableChairsPerSide(look.seats, look.shape == TableShape::square);
    const double depth = chairDepth(look.scale);
    const double out = chairGap(look.scale) + depth / 2;
    const double maxWidth = clampTo(22 * look.scale, 9, 25);
    int running = 0;
    const auto drawEdgeChairs = [&](int count, double edgeLength, const std::function<QPointF(double)>& posBuilder,
                                    double rotation) {
        if (count < 1)
            return;
        // Chairs shrink to share a short edge: at scale 1, two chairs on an edge of 60 get (60 -
        // 12) / 2 * 0.72 = 17.28 each, while an edge of 120 reaches the cap of 22.
        const double width = clampTo((edgeLength - 12 * look.scale) / count * 0.72, 8, maxWidth);
        for (int i = 1; i <= count; ++i) {
            // Dividing by count + 1 keeps chairs off the corners: two chairs stand at one third
            // and two thirds of the edge.
            chairs.push_back({posBuilder(double(i) / (count + 1)), rotation, width, depth,
                              running < look.occupiedSeats});
            ++running;
        }
    };
    drawEdgeChairs(perSide[0], top.width(), [&](double t) { return QPointF(top.left() + t * top.width(), top.top() - out); }, 0);
    drawEdgeChairs(perSide[1], top.width(),
                   [&](double t) { return QPointF(top.left() + t * top.width(), top.bottom() + out); }, kPi);
    drawEdgeChairs(perSide[2], top.height(),
                   [&](double t) { return QPointF(top.left() - out, top.top() + t * top.height()); }, -kPi / 2);
    drawEdgeChairs(perSide[3], top.height(),
                   [&](double t) { return QPointF(top.right() + out, top.top() + t * top.height()); }, kPi / 2);
}

// Expects the painter already moved to the chair's centre and turned. The back line lies on the
// negative y side, which the rotations above turn outward.
void paintChairAtLocalOrigin(QPainter& painter, const TableFurnitureLook& look, bool occupied, double depth,
                             double width)
{
    const double radius = clampTo(3.5 * look.scale, 2, 5);
    const QColor fill = occupied ? FloorFurniturePaint::blend(look.chairFill, look.statusColor, look.dark ? 0.52 : 0.36)
                                 : look.chairFill;
    const QColor outline = occupied ? FloorFurniturePaint::withAlpha(look.statusColor, 0.85) : look.chairStroke;
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 1.0));
    painter.drawRoundedRect(QRectF(-width / 2, -depth / 2, width, depth), radius, radius);
    QPen back(outline, clampTo(1.8 * look.scale, 1.1, 2.4));
    back.setCapStyle(Qt::RoundCap);
    painter.setPen(back);
    painter.drawLine(QPointF(-0.34 * width, -0.42 * depth), QPointF(0.34 * width, -0.42 * depth));
}

} // namespace

// Billiard and snooker tables, booths and tables without seats yield an empty list.
std::vector<FurnitureChair> tableChairs(const QSizeF& size, const TableFurnitureLook& look)
{
    std::vector<FurnitureChair> chairs;
    if (look.kind == TableKind::billiardPool || look.kind == TableKind::snooker || look.shape == TableShape::booth
        || look.seats < 1)
        return chairs;
    const QRectF top = tableTopRect(size, look.chairMargin);
    if (look.shape == TableShape::round)
        addRoundChairs(chairs, top, look);
    else
        addRectChairs(chairs, top, look);
    return chairs;
}

namespace FloorFurniturePaint {

void paintChairs(QPainter& painter, const QSizeF& size, const TableFurnitureLook& look)
{
    for (const FurnitureChair& chair : tableChairs(size, look)) {
        // Restoring after each chair keeps its translation and rotation from adding to the next
        // one's. Translating first makes the chair turn about its own centre.
        painter.save();
        painter.translate(chair.centre);
        painter.rotate(chair.rotation * 180 / kPi);
        paintChairAtLocalOrigin(painter, look, chair.taken, chair.depth, chair.width);
        painter.restore();
    }
}

} // namespace FloorFurniturePaint
