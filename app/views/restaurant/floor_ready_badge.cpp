/*
 * Paints the green ready pill, both as a widget of its own and inside a caller's painter. The
 * compact flag selects a set of sizes and a label, paintedSize() measures the pill from them, and
 * paint() draws into exactly that size. sizeHint() and paintEvent() go through the same two static
 * functions, so the widget and the painted form stay alike.
 */
#include "views/restaurant/floor_ready_badge.h"

#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "utils/material_icons.h"

namespace {

// Same value as FloorServiceCheck::readyColour(), which colours a ready table's border and bar;
// changing one alone makes them differ.
const QColor kReadyGreen(0x05, 0x96, 0x69);

struct BadgeLook {
    qreal height;
    qreal padding;
    qreal gap;
    int iconPixels;
    int textPixels;
    qreal shadow; // room kept under the pill for its glow
};

BadgeLook lookOf(bool compact)
{
    return compact ? BadgeLook{16, 6, 3, 10, 9, 2} : BadgeLook{22, 9, 4, 13, 11, 3};
}

QString labelOf(bool compact)
{
    return compact ? QStringLiteral("Prêt") : QStringLiteral("Prêt au passe");
}

// Used for both measuring and drawing: a font changed in only one of them would no longer fit the
// pill.
QFont textFont(const BadgeLook& look)
{
    QFont font;
    font.setPixelSize(look.textPixels);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

FloorReadyBadge::FloorReadyBadge(bool compact, QWidget* parent)
    : QWidget(parent)
    , _compact(compact)
{
    setObjectName(QStringLiteral("floorReadyBadge"));
    setAccessibleName(labelOf(compact));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FloorReadyBadge::sizeHint() const
{
    return paintedSize(_compact).toSize();
}

// When compact, the width is 12 of padding, 10 of icon, 3 of gap and 4 of shadow, so 29 plus the
// text, rounded up; the height is 16 + 2 = 18.
QSizeF FloorReadyBadge::paintedSize(bool compact)
{
    const BadgeLook look = lookOf(compact);
    const qreal text = QFontMetricsF(textFont(look)).horizontalAdvance(labelOf(compact));
    return QSizeF(std::ceil(look.padding * 2 + look.iconPixels + look.gap + text + look.shadow * 2), look.height + look.shadow);
}

void FloorReadyBadge::paint(QPainter& painter, const QPointF& topLeft, bool compact)
{
    const BadgeLook look = lookOf(compact);
    const QSizeF size = paintedSize(compact);
    const QRectF pill(topLeft.x() + look.shadow, topLeft.y(), size.width() - look.shadow * 2, look.height);
    const qreal radius = look.height / 2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft glow: a few widening, fading copies of the pill under it.
    for (int step = 3; step >= 1; --step) {
        QColor glow = kReadyGreen;
        // The widest copy comes first at alpha 22 and the narrowest last at 66, so the glow is
        // strongest next to the pill.
        glow.setAlpha(22 * (4 - step));
        const qreal grow = look.shadow * step / 3.0;
        painter.setBrush(glow);
        painter.drawRoundedRect(pill.adjusted(-grow, -grow / 2 + 1, grow, grow), radius + grow, radius + grow);
    }
    painter.setBrush(kReadyGreen);
    painter.drawRoundedRect(pill, radius, radius);

    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(look.iconPixels);
    painter.setFont(iconFont);
    painter.setPen(Qt::white);
    const QRectF iconRect(pill.left() + look.padding, pill.top(), look.iconPixels, pill.height());
    painter.drawText(iconRect, Qt::AlignCenter, MaterialIcons::named(QStringLiteral("notifications_active")).text());

    painter.setFont(textFont(look));
    // The text takes what the icon and paddings leave, plus one spare pixel.
    const QRectF textRect(iconRect.right() + look.gap, pill.top(), pill.right() - look.padding - iconRect.right() - look.gap + 1, pill.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, labelOf(compact));
    painter.restore();
}

void FloorReadyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), _compact);
}
