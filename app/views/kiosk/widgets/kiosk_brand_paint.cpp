/*
 * Stateless drawing and colour helpers that work on a painter or values handed in by the caller.
 * Those that change painter state save it first and restore it afterwards, so a caller's pen, font
 * and clip survive the call. Sizes are rounded to whole pixels with a floor of one, because QFont
 * rejects a pixel size of zero or less.
 */
#include "views/kiosk/widgets/kiosk_brand_paint.h"

#include <QColor>
#include <QPainter>

#include "views/kiosk/widgets/kiosk_media_surface.h"

namespace KioskBrandPaint {

// Interpolates channel by channel: red 0.2 towards 0.6 with t 0.25 gives 0.3. t is not clamped, so
// callers keep it between 0 and 1.
QColor mix(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t), float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QColor mixOpaque(const QColor& from, const QColor& to, double t)
{
    // Leaving out the alpha argument makes the result fully opaque, whatever alpha the inputs
    // have.
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

void icon(QPainter& p, const QRectF& box, const IconGlyph& glyph, const QColor& color, double pixelSize)
{
    if (glyph.isNull())
        return;
    QFont f(MaterialIcons::fontFamily());
    f.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    p.save();
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, glyph.text());
    p.restore();
}

QFont font(const KavriTextStyle& style)
{
    QFont f;
    f.setPixelSize(std::max(1, int(style.fontSize + 0.5)));
    if (style.fontWeight)
        f.setWeight(QFont::Weight(std::clamp(*style.fontWeight, 100, 900)));
    f.setItalic(style.italic);
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    // Font features (tabular figures) need Qt 6.7's QFont::setFeature; the default font's
    // digits are already of equal width.
    return f;
}

void picture(QPainter& p, const QRectF& box, const QPixmap& picture, KioskMediaFit fit, Qt::Alignment alignment)
{
    if (picture.isNull() || box.isEmpty())
        return;
    const QSizeF source = picture.deviceIndependentSize();
    // A fit without a case below keeps the picture's natural size.
    QSizeF size = source;
    switch (fit) {
    case KioskMediaFit::fill:
        size = box.size();
        break;
    case KioskMediaFit::contain:
        // A 400 by 200 picture in a 100 by 100 box becomes 100 by 50 here. With cover it becomes
        // 200 by 100 and the overhang is clipped.
        size = source.scaled(box.size(), Qt::KeepAspectRatio);
        break;
    case KioskMediaFit::cover:
        size = source.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case KioskMediaFit::fitWidth:
        size = QSizeF(box.width(), source.height() * box.width() / std::max(1.0, source.width()));
        break;
    case KioskMediaFit::fitHeight:
        size = QSizeF(source.width() * box.height() / std::max(1.0, source.height()), box.height());
        break;
    }
    // Centred on both axes by default. The alignment can move the picture vertically, but
    // horizontal flags have no effect.
    double x = box.left() + (box.width() - size.width()) / 2;
    double y = box.top() + (box.height() - size.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - size.height();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps a rounded clip set by the caller.
    p.setClipRect(box, Qt::IntersectClip);
    // The source rectangle is in the pixmap's own pixels, unlike the device-independent size used
    // for the layout above.
    p.drawPixmap(QRectF(QPointF(x, y), size), picture, QRectF(QPointF(0, 0), picture.size()));
    p.restore();
}

bool reducedMotion()
{
    return false;
}

} // namespace KioskBrandPaint
