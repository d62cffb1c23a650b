/*
 * Draws the parts of a dish card straight onto the caller's painter and keeps no state of its own.
 * The dish artwork takes its picture from the shared image source, or else a placeholder widget
 * rendered into the shared pixmap cache. Chips and buttons measure their text with the same font
 * helper that they draw it with, so measured and painted widths agree. The pieces that change the
 * painter save and restore it, so the caller's pen, brush, font and clip survive. Widgets and
 * pixmaps are involved, so all of it belongs on the GUI thread.
 */
#include "views/kiosk/kiosk_product_card_paint.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/kiosk/widgets/culinary_dish_placeholder.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"

namespace KioskProductCardPaint {

// Walks clockwise from the end of the top-left curve. Each corner is a quarter of a circle boxed
// in a square of twice its radius; Qt counts angles counter-clockwise, so -90 turns clockwise.
// With tl = 12 the path starts 12 px in from the left, and the last arc, in a 24 x 24 box, returns
// there. Radii are not clamped: two that share a side must not add up to more than that side.
QPainterPath roundedPath(const QRectF& r, double tl, double tr, double br, double bl)
{
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

namespace {

// The placeholder is a widget of its own; it is rendered once per look and size and kept in
// the shared pixmap cache, so a grid of hundreds of dishes paints from pictures.
QPixmap placeholderPixmap(const Product& product, const QColor& accent, const QSize& size, bool compact, bool dark,
                          qreal ratio)
{
    // The key holds every input that alters the picture, the pixel ratio included; a new input
    // must be added here too, or products would share a wrong picture.
    const QString key = QStringLiteral("kioskDish|%1|%2|%3|%4x%5|%6|%7|%8")
                            .arg(product.label, product.category, accent.name(QColor::HexArgb))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(compact)
                            .arg(dark)
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // A category of blanks only counts as missing, and the label then stands in for it.
    const QString categoryKey = product.category.trimmed().isEmpty() ? product.label : product.category;
    CulinaryDishPlaceholder placeholder(product.label, categoryKey, accent, 0, compact);
    QPalette palette = placeholder.palette();
    // The dark style reaches the placeholder only through these palette colours; its constructor
    // is not told of it.
    palette.setColor(QPalette::Window, dark ? QColor(0xFF141C27) : QColor(0xFFF8FAFC));
    palette.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(0xFF0F172A));
    placeholder.setPalette(palette);
    placeholder.resize(size);
    // Sized in physical pixels: 200 x 150 at a ratio of 2 gives 400 x 300, which the ratio set
    // next makes draw as 200 x 150 again.
    pixmap = QPixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    // Without DrawWindowBackground the widget's window colour is not filled in first, so what it
    // leaves unpainted stays transparent.
    placeholder.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

void artwork(QPainter& p, const QPainterPath& clip, const Product& product, const QColor& accent, bool compact,
             bool dark, qreal ratio)
{
    const QRectF box = clip.boundingRect();
    // Under one pixel there is nothing to see, and no empty placeholder gets rendered or cached.
    if (box.width() < 1 || box.height() < 1)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has already set; replacing it could let the picture
    // spill outside the area being repainted.
    p.setClipPath(clip, Qt::IntersectClip);
    const std::optional<QString> path = product.effectiveImagePath();
    bool drawn = false;
    if (path) {
        ProductImageSource& source = ProductImageSource::instance();
        // Any state other than ready is treated like a product without a picture, so the
        // placeholder fills the box meanwhile.
        if (source.state(*path) == ProductImageSource::State::ready) {
            ProductImageWidget::paintCover(p, box, source.pixmap(*path), 0);
            drawn = true;
        }
    }
    if (!drawn) {
        // The size is rounded to whole pixels, so 199.6 becomes 200 and nearly equal boxes share
        // one cache entry; the clip trims the excess.
        p.drawPixmap(box.topLeft(), placeholderPixmap(product, accent, box.size().toSize(), compact, dark, ratio));
    }
    p.restore();
}

QFont font(double pixelSize, bool bold, bool tabular)
{
    QFont f = QApplication::font();
    // Qt refuses pixel sizes of zero or less, so 0.4, which rounds to 0, becomes 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    if (bold)
        f.setWeight(QFont::Bold);
    // Tabular figures would need Qt 6.7's QFont::setFeature; the default font's digits are
    // already of equal width.
    Q_UNUSED(tabular);
    return f;
}

// Adds up 10 px of padding at each end, the icon with its 4 px gap, and the text. At size 11 with
// an icon and 40 px of text that is 10 + 14 + 4 + 40 + 10 = 78 wide and 23 high. The same figures
// place the contents in badgeChip, so change both together.
QSizeF badgeChipSize(const ProductVisualBadge& badge, bool withIcon, double pixelSize)
{
    const double textWidth = QFontMetricsF(font(pixelSize, true)).horizontalAdvance(badge.label.toUpper());
    const double iconSide = withIcon ? pixelSize + 3 : 0;
    return { 10 + iconSide + (withIcon ? 4 : 0) + textWidth + 10, pixelSize + 12 };
}

QRectF badgeChip(QPainter& p, const QPointF& topLeft, const ProductVisualBadge& badge, bool withIcon, double pixelSize)
{
    const QColor fill = QColor::fromRgba(badge.color);
    const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(fill.rgba()));
    const QFont textFont = font(pixelSize, true);
    const QString text = badge.label.toUpper();
    const double textWidth = QFontMetricsF(textFont).horizontalAdvance(text);
    const double iconSide = withIcon ? pixelSize + 3 : 0;
    const double height = pixelSize + 12;
    const QRectF chip(topLeft, badgeChipSize(badge, withIcon, pixelSize));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(chip, height / 2, height / 2);
    double x = chip.left() + 10;
    if (withIcon) {
        KioskBrandPaint::icon(p, QRectF(x, chip.top(), iconSide, height), badge.icon, ink, iconSide);
        x += iconSide + 4;
    }
    p.setFont(textFont);
    p.setPen(ink);
    // The 2 px of slack absorb rounding in the measured width and come out of the right padding.
    p.drawText(QRectF(x, chip.top(), textWidth + 2, height), Qt::AlignVCenter | Qt::AlignLeft, text);
    p.restore();
    return chip;
}

// An invalid fill or outline colour switches that part off. Icon and text are centred as one
// group, and a missing icon or empty text takes up neither width nor gap.
void button(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& outline,
            const QString& iconName, const QString& text, const QColor& ink, double pixelSize)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outline.isValid() ? QPen(outline, 1.5) : Qt::NoPen);
    p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    // The inset is half the 1.5 px pen, which keeps the whole stroke inside the rectangle.
    p.drawRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    const IconGlyph glyph = iconName.isEmpty() ? IconGlyph {} : MaterialIcons::named(iconName);
    const QFont textFont = font(pixelSize, true);
    const double iconSide = glyph.isNull() ? 0 : pixelSize + 6;
    const double textWidth = text.isEmpty() ? 0 : QFontMetricsF(textFont).horizontalAdvance(text);
    const double gap = (iconSide > 0 && textWidth > 0) ? 6 : 0;
    // Leaves 4 px free on each side. In a 120 px button, a 20 px icon, the 6 px gap and 100 px of
    // text want 126 and get 112, so the group starts at 4, the text at 30, and the text is elided
    // to 86.
    const double total = qMin(rect.width() - 8, iconSide + gap + textWidth);
    double x = rect.center().x() - total / 2;
    if (iconSide > 0) {
        KioskBrandPaint::icon(p, QRectF(x, rect.top(), iconSide, rect.height()), glyph, ink, iconSide);
        x += iconSide + gap;
    }
    if (textWidth > 0) {
        p.setFont(textFont);
        p.setPen(ink);
        const QRectF textBox(x, rect.top(), rect.right() - 4 - x, rect.height());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(textFont).elidedText(text, Qt::ElideRight, textBox.width()));
    }
    p.restore();
}

QIcon glyphIcon(const QString& name, const QColor& color, int pixelSize)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    KioskBrandPaint::icon(p, QRectF(0, 0, pixelSize, pixelSize), MaterialIcons::named(name), color, pixelSize);
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace KioskProductCardPaint
