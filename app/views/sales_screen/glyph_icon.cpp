/*
 * Draws one named glyph of the icon font, centred in a transparent square pixmap, and returns it
 * as a QIcon.
 */
#include "views/sales_screen/glyph_icon.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "utils/material_icons.h"

QIcon glyphIcon(const QString& name, const QColor& colour, int pixelSize)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Sized in device pixels: 20 at a ratio of 2 gives 40 by 40, still painted in 20-unit
    // coordinates.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, MaterialIcons::named(name).text());
    painter.end();
    return QIcon(pixmap);
}
