/*
 * Stateless arithmetic between floor units and canvas pixels. A floor gives its units to planSize,
 * fit turns them into one scale and a centred box, and tableBox, touchSurface and touchOutline
 * then need that same scale to agree with each other. dropPosition stays in floor units, so a
 * pointer position has to be unscaled before it gets there.
 */
#include "views/restaurant/floor_blueprint_layout.h"

#include <algorithm>
#include <cmath>

namespace FloorBlueprintLayout {

QSizeF planSize(const std::optional<Floor>& floor)
{
    const double width = floor ? double(floor->gridWidth) : 1200;
    const double height = floor ? double(floor->gridHeight) : 800;
    // A 3000 × 400 grid becomes 2400 × 450. The lower bounds also keep the size above zero, and
    // fit divides by it.
    return QSizeF(std::clamp(width, 600.0, 2400.0), std::clamp(height, 450.0, 1600.0));
}

Plan fit(const QSizeF& units, const QSizeF& space)
{
    Plan plan;
    plan.units = units;
    // The minimum of 80 keeps the scale positive while the canvas has little or no size. Example:
    // 1200 × 800 units in a 624 × 424 space leave 600 × 400, so the scale is 0.5 and the box
    // starts at (12, 12).
    const double width = std::max(80.0, space.width() - 24);
    const double height = std::max(80.0, space.height() - 24);
    plan.scale = std::min(width / units.width(), height / units.height());
    const QSizeF size(units.width() * plan.scale, units.height() * plan.scale);
    plan.box = QRectF(QPointF((space.width() - size.width()) / 2, (space.height() - size.height()) / 2), size);
    return plan;
}

QRectF tableBox(const QPointF& position, const RestaurantTable& table, double scale)
{
    // The result is relative to the top left of the plan's box, not to the canvas. At scale 0.5, a
    // table 80 wide at x = 100 starts at 42.5 and is 55 wide, margins included.
    return QRectF((position.x() - kChairMargin) * scale, (position.y() - kChairMargin) * scale,
        (table.width + 2 * kChairMargin) * scale, (table.height + 2 * kChairMargin) * scale);
}

QRectF touchSurface(const QRectF& box, const RestaurantTable& table, double scale)
{
    const double inset = kChairMargin * scale;
    // The benches run along the top and bottom, so only the height shrinks, by 8 units at each
    // end.
    const double bench = table.shape == TableShape::booth ? 8 * scale : 0;
    return box.adjusted(inset, inset + bench, -inset, -inset - bench);
}

QPainterPath touchOutline(const QRectF& surface, const RestaurantTable& table, double scale)
{
    QPainterPath path;
    if (table.shape == TableShape::round && table.tableKind != TableKind::billiardPool && table.tableKind != TableKind::snooker) {
        path.addEllipse(surface);
    } else {
        // At scale 0.5 a square's 12 gives 6 and the others' 5 is raised to 6; at scale 2 both are
        // held to 14.
        const double radius = std::clamp((table.shape == TableShape::square ? 12 : 10) * scale, 6.0, 14.0);
        path.addRoundedRect(surface, radius, radius);
    }
    return path;
}

QString captionText(const std::optional<Floor>& floor, const QList<RestaurantTable>& tables)
{
    qint64 seats = 0;
    for (const RestaurantTable& table : tables)
        seats += table.seats;
    return (floor ? floor->name.toUpper() : QString()) + QStringLiteral("  •  ") + QString::number(tables.size())
        + QStringLiteral(" TABLES  •  ") + QString::number(seats) + QStringLiteral(" PLACES");
}

bool showsHint(bool editMode, double planBoxWidth)
{
    return !editMode && planBoxWidth >= kHintMinWidth;
}

QString hintText()
{
    return QStringLiteral("Clic : commander  •  Clic droit / appui long : actions & libérer");
}

QString editBadgeText()
{
    return QStringLiteral("ÉDITION ACTIVE • GLISSER POUR DÉPLACER");
}

double snapped(double value)
{
    return std::round(value / kSnap) * kSnap;
}

QPointF dropPosition(const QPointF& raw, const RestaurantTable& table, const QSizeF& units, bool snap)
{
    // The inner clamp keeps the maximum at kEdge or more, as std::clamp needs ordered bounds: a
    // table too wide for the plan lands at 20.
    const double maxX = std::clamp(units.width() - table.width - kEdge, kEdge, units.width());
    const double maxY = std::clamp(units.height() - table.height - kEdge, kEdge, units.height());
    const double x = snap ? snapped(raw.x()) : raw.x();
    const double y = snap ? snapped(raw.y()) : raw.y();
    // Clamping comes after snapping, so the edge wins over the grid: on 1200 units a table 90 wide
    // dropped at 1100 lands at 1090.
    return QPointF(std::clamp(x, kEdge, maxX), std::clamp(y, kEdge, maxY));
}

} // namespace FloorBlueprintLayout
