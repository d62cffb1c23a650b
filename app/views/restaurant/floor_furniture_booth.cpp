/*
 * Draws a booth as two horizontal benches with a table top between them. The geometry starts from
 * the table, and the benches are placed against its top and bottom edges. One seat counter runs
 * through both benches, so occupied seats fill the top bench first and then the bottom one.
 */
#include <QPainter>

#include "views/restaurant/floor_furniture_paint.h"

using FloorFurniturePaint::clampTo;

namespace FloorFurniturePaint {

namespace {

// One bench with its cushions; `running` is the seat number of its first cushion.
void paintBanquette(QPainter& painter, const QRectF& bench, int cushions, bool isTop, int& running,
                    const TableFurnitureLook& look)
{
    const double radius = clampTo(5 * look.scale, 2.5, 7);
    // Each cushion gives up 0.8 on both sides of its segment: a bench 60 wide with 3 cushions has
    // segments of 20 and cushions of 18.4, with 1.6 between neighbours.
    const double segment = bench.width() / cushions;
    const double width = clampTo(segment - 1.6, 4, bench.width());
    for (int i = 0; i < cushions; ++i, ++running) {
        // The counter belongs to the caller and is not reset here. With 3 cushions on top and 4
        // occupied seats, the top bench is full and the first bottom cushion is taken.
        const bool taken = running < look.occupiedSeats;
        painter.setBrush(taken ? blend(look.chairFill, look.statusColor, look.dark ? 0.5 : 0.34) : look.chairFill);
        painter.setPen(QPen(taken ? withAlpha(look.statusColor, 0.85) : look.chairStroke, 1.0));
        painter.drawRoundedRect(QRectF(bench.left() + segment * i + 0.8, bench.top(), width, bench.height()), radius,
                                radius);
    }
    QPen back(look.chairStroke, clampTo(2 * look.scale, 1.2, 2.6));
    back.setCapStyle(Qt::RoundCap);
    painter.setPen(back);
    // The back line runs along the side away from the table: near the upper edge of the top bench,
    // near the lower edge of the bottom one.
    const double y = isTop ? bench.top() + 0.22 * bench.height() : bench.bottom() - 0.22 * bench.height();
    painter.drawLine(QPointF(bench.left() + 4 * look.scale, y), QPointF(bench.right() - 4 * look.scale, y));
}

} // namespace

void paintBooth(QPainter& painter, const QRectF& rect, const TableFurnitureLook& look)
{
    const double b = clampTo(11.5 * look.scale, 5.5, 14);
    const double g = clampTo(2 * look.scale, 1, 3);
    const QRectF table(QPointF(rect.left() + 4 * look.scale, rect.top() + 0.55 * b + g),
                       QPointF(rect.right() - 4 * look.scale, rect.bottom() - 0.55 * b - g));
    // The benches overhang the rect by 0.45 of their depth, since the table is inset by only 0.55
    // of it plus the gap. At scale 1 that is about 5.2 above and below.
    const QRectF topBench(QPointF(rect.left(), table.top() - g - b), QPointF(rect.right(), table.top() - g));
    const QRectF bottomBench(QPointF(rect.left(), table.bottom() + g), QPointF(rect.right(), table.bottom() + g + b));
    const auto cushions = boothCushions(look.seats);
    int running = 0;
    painter.save();
    paintBanquette(painter, topBench, cushions[0], true, running, look);
    paintBanquette(painter, bottomBench, cushions[1], false, running, look);
    painter.restore();
    // A box too small for the benches still gets a table top, never a flipped one.
    paintTop(painter, table.normalized(), clampTo(8 * look.scale, 4, 10), look);
}

} // namespace FloorFurniturePaint
