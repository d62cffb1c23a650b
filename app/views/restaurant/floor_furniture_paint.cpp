#include "views/restaurant/floor_furniture_paint.h"

#include <cmath>

#include <QPainter>

namespace FloorFurniturePaint {

double clampTo(double value, double lo, double hi)
{
    if (hi < lo)
        return lo;
    return value < lo ? lo : (value > hi ? hi : value);
}

QColor blend(const QColor& from, const QColor& to, double t)
{
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

namespace {

void fillShape(QPainter& painter, const QRectF& rect, double radius)
{
    if (radius < 0)
        painter.drawEllipse(rect);
    else
        painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

void paintShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double sigma)
{
    // A true blur per table is too slow for a floor of sixty tables redrawn at each change:
    // four nested translucent copies, grown and shrunk around the outline, give the same soft
    // edge (about half the colour on the outline, all of it well inside).
    constexpr int kLayers = 4;
    static const double kSpread[kLayers] = {1.5, 0.5, -0.5, -1.5};
    const double layerAlpha = 1.0 - std::pow(1.0 - colour.alphaF(), 1.0 / kLayers);
    QColor layer = colour;
    layer.setAlphaF(float(layerAlpha));
    const QRectF moved = rect.translated(0, 2);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(layer);
    for (double spread : kSpread) {
        const double d = spread * sigma;
        const QRectF r = moved.adjusted(-d, -d, d, d);
        if (r.width() <= 0.5 || r.height() <= 0.5)
            continue;
        fillShape(painter, r, radius < 0 ? -1 : std::max(0.0, radius + d));
    }
    painter.restore();
}

void paintTop(QPainter& painter, const QRectF& rect, double radius, const TableFurnitureLook& look)
{
    const QColor shadow = look.selected ? withAlpha(QColor(0x25, 0x63, 0xEB), look.dark ? 0.30 : 0.18)
                                        : withAlpha(Qt::black, look.dark ? 0.28 : 0.08);
    paintShadow(painter, rect, radius, shadow, 5);
    painter.save();
    painter.setBrush(look.tableFill);
    painter.setPen(QPen(look.borderColor, look.borderWidth));
    fillShape(painter, rect, radius);
    painter.restore();
}

} // namespace FloorFurniturePaint
