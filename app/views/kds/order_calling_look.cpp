/*
 * Colour arithmetic and icon drawing shared by the board's widgets; iconPixmap paints through
 * drawIcon on a transparent pixmap.
 */
#include "views/kds/order_calling_look.h"

#include <QPainter>

#include "utils/material_icons.h"

namespace OrderCallingLook {

QString css(const QColor& colour)
{
    // Alpha is written as a fraction with three decimals, so an alpha of 128 gives 0.502.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alphaF(), 0, 'f', 3);
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor blend(const QColor& base, const QColor& over, double amount)
{
    // Linear mix per channel: from 20 towards 220 at 0.25 gives 70. The alpha of both colours is
    // dropped.
    const auto mix = [amount](int a, int b) { return int(std::lround(a + (b - a) * amount)); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()), mix(base.blue(), over.blue()));
}

void drawIcon(QPainter& p, const QRectF& box, const QString& name, const QColor& colour, double pixelSize)
{
    QFont font(MaterialIcons::fontFamily());
    // QFont needs a pixel size above zero.
    font.setPixelSize(std::max(1, int(pixelSize)));
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, MaterialIcons::named(name).text());
    p.restore();
}

QPixmap iconPixmap(const QString& name, const QColor& colour, int pixelSize)
{
    // Leaves two spare pixels on each side of the glyph.
    QPixmap pixmap(pixelSize + 4, pixelSize + 4);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawIcon(p, QRectF(pixmap.rect()), name, colour, pixelSize);
    return pixmap;
}

} // namespace OrderCallingLook
