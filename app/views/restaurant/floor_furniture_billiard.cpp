/*
 * Draws a pool or snooker table seen from above, in layers that each cover the one before: shadow,
 * wooden frame, cloth, head line, pockets, then the outline. Sizes follow the look's scale but are
 * clamped, so very small and very large tables keep readable details. An active session changes
 * the shadow, the cloth shade and the outline.
 */
#include <QPainter>

#include "views/restaurant/floor_furniture_paint.h"

using FloorFurniturePaint::clampTo;

namespace FloorFurniturePaint {

void paintBilliardTable(QPainter& painter, const QRectF& rect, const TableFurnitureLook& look)
{
    const double frameRadius = clampTo(11 * look.scale, 6, 14);
    if (look.sessionActive)
        paintShadow(painter, rect, frameRadius, withAlpha(look.statusColor, look.dark ? 0.36 : 0.24), 9);
    else
        paintShadow(painter, rect, frameRadius, withAlpha(Qt::black, look.dark ? 0.32 : 0.12), 5);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.dark ? QColor(0x3E, 0x2C, 0x20) : QColor(0x5C, 0x40, 0x2E));
    painter.drawRoundedRect(rect, frameRadius, frameRadius);

    // Width of the wooden rail left visible around the cloth: 7.5 at scale 1, held at 10 from
    // scale 1.34 up.
    const double inset = clampTo(7.5 * look.scale, 4, 10);
    const QRectF cloth = rect.adjusted(inset, inset, -inset, -inset);
    const double clothRadius = clampTo(5 * look.scale, 3, 8);
    const bool snooker = look.kind == TableKind::snooker;
    const QColor clothColour = snooker ? (look.sessionActive ? QColor(0x04, 0x78, 0x57) : QColor(0x06, 0x5F, 0x46))
                                       : (look.sessionActive ? QColor(0x0F, 0x76, 0x6E) : QColor(0x11, 0x5E, 0x59));
    painter.setBrush(clothColour);
    painter.drawRoundedRect(cloth, clothRadius, clothRadius);

    painter.setPen(QPen(withAlpha(Qt::white, 0.16), 1.0));
    // The head line stands at 24% of the cloth's width, so 48 from the left of a cloth 200 wide.
    // It is vertical whatever the proportions of the rect.
    const double headX = cloth.left() + 0.24 * cloth.width();
    painter.drawLine(QPointF(headX, cloth.top() + 3), QPointF(headX, cloth.bottom() - 3));

    // The pocket radius stays below the rail inset at every scale, 4.6 against 7.5 at scale 1, so
    // pockets bite into the rail without crossing the table's edge.
    const double pocket = clampTo(4.6 * look.scale, 2.8, 6.5);
    const double midX = cloth.center().x();
    const QPointF pockets[] = {{cloth.left() + 1, cloth.top() + 1},    {midX, cloth.top()},
                               {cloth.right() - 1, cloth.top() + 1},   {cloth.left() + 1, cloth.bottom() - 1},
                               {midX, cloth.bottom()},                 {cloth.right() - 1, cloth.bottom() - 1}};
    painter.setBrush(QColor(0x0B, 0x11, 0x17));
    painter.setPen(QPen(withAlpha(QColor(0x94, 0xA3, 0xB8), 0.55), 1.0));
    for (const QPointF& centre : pockets)
        painter.drawEllipse(centre, pocket, pocket);

    const bool strong = look.selected || look.sessionActive;
    // Selection wins over an active session for the colour; either one thickens the line.
    const QColor outline = look.selected ? QColor(0x25, 0x63, 0xEB) : (look.sessionActive ? look.statusColor : look.borderColor);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, strong ? 2.4 : 1.5));
    painter.drawRoundedRect(rect, frameRadius, frameRadius);
    painter.restore();
}

} // namespace FloorFurniturePaint
