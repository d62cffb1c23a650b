/*
 * Draws the small parts the mock-ups are assembled from: fitted text, tinted icons, rounded boxes,
 * the logo, the device frame, the welcome button and the pills. The larger pieces rest on the
 * smaller ones: cta() and channelPill() measure their label with textWidth(), then place it
 * through icon() and text(). Nothing is remembered between calls; what they share is the painter,
 * and the functions that set its pen, clip or transform here save and restore it, so the caller's
 * settings survive. The logo is a real widget, which render() lays out and paints without showing
 * it.
 */
#include "views/restaurant/studio/studio_preview_paint.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QTextLayout>

#include "utils/material_icons.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/widgets/kiosk_brand_logo.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"

namespace StudioPreviewPaint {

// QFont takes whole pixels, so the size is rounded to the nearest one: 9.2 gives 9 and 7.5 gives
// 8. The floor of 1 is there because QFont refuses a pixel size of zero or less.
QFont font(double pixelSize, int weight)
{
    QFont f;
    f.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return f;
}

double textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

void text(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
          Qt::Alignment alignment, int maxLines)
{
    // Callers subtract margins and icons from their rectangle, so a narrow one can arrive here
    // with no width left; nothing is drawn then.
    if (box.width() <= 0)
        return;
    const QFontMetricsF metrics(font);
    QStringList lines;
    if (maxLines <= 1) {
        lines << metrics.elidedText(text, Qt::ElideRight, box.width());
    } else {
        QTextLayout layout(text, font);
        layout.beginLayout();
        int start = 0;
        while (lines.size() < maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(box.width());
            if (lines.size() == maxLines - 1) {
                lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
                start = text.size();
                break;
            }
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
            start = line.textStart() + line.textLength();
        }
        layout.endLayout();
        Q_UNUSED(start);
    }
    // The lines are placed as one block: two lines of height 10, centred in a box 30 high, start 5
    // below its top. Without a vertical flag the block starts at the top.
    const double lineHeight = metrics.height();
    const double total = lineHeight * lines.size();
    double top = box.top();
    if (alignment & Qt::AlignVCenter)
        top = box.center().y() - total / 2;
    else if (alignment & Qt::AlignBottom)
        top = box.bottom() - total;
    p.save();
    p.setFont(font);
    p.setPen(color);
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        p.drawText(QRectF(box.left(), top, box.width(), lineHeight), int(horizontal | Qt::AlignVCenter), line);
        top += lineHeight;
    }
    p.restore();
}

void icon(QPainter& p, const QRectF& box, const QString& name, const QColor& color, double size)
{
    KioskBrandPaint::icon(p, box, MaterialIcons::named(name), color, size);
}

void box(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& edge, double edgeWidth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(edge.alpha() == 0 ? QPen(Qt::NoPen) : QPen(edge, edgeWidth));
    p.setBrush(fill);
    // A pen straddles its path, so the shape shrinks by half the edge and the stroke ends on the
    // border of `rect`. An edge of 1.5 moves it in by 0.75; a transparent edge leaves it at full
    // size.
    const double inset = edge.alpha() == 0 ? 0 : edgeWidth / 2;
    p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    p.restore();
}

// Replaces the colour's own alpha, it does not multiply it. To fade a colour that is already
// translucent, pass the product, as StudioPreviewSegment does.
QColor alpha(const QColor& color, double opacity)
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

void render(QPainter& p, QWidget& widget, const QRectF& rect)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(rect.size().toSize());
    // No show event will run the layout of this widget, so it is activated by hand after the
    // resize; otherwise the children could be painted with stale geometry.
    if (widget.layout())
        widget.layout()->activate();
    p.save();
    p.translate(rect.topLeft());
    // DrawChildren alone leaves out the window background, so what is already painted underneath
    // stays visible around the content.
    widget.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
}

// Builds the same short-lived widget as logo(), so equal arguments give the size that logo() will
// take up.
QSizeF logoSize(const RestaurantVisualIdentity& identity, double size, bool applyLogoScale, bool onDark,
                std::optional<double> maxWidthFactor)
{
    const KioskBrandLogo logo(identity, size, applyLogoScale, onDark, maxWidthFactor);
    return logo.sizeHint();
}

double logo(QPainter& p, const RestaurantVisualIdentity& identity, double left, double centreY, double size,
            bool applyLogoScale, bool onDark, std::optional<double> maxWidthFactor)
{
    KioskBrandLogo logo(identity, size, applyLogoScale, onDark, maxWidthFactor);
    const QSizeF hint = logo.sizeHint();
    render(p, logo, QRectF(QPointF(left, centreY - hint.height() / 2), hint));
    // The caller uses this width to go on to the right of the logo, as the header of the calling
    // board does.
    return hint.width();
}

QPainterPath kioskFrame(QPainter& p, const QRectF& outer, bool landscape)
{
    const double corner = landscape ? 16 : 24;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A soft shadow 12 below: rings of falling opacity stand in for the blur.
    for (int i = 0; i < 12; ++i) {
        // The spread runs from 12 down to 1 with the same alpha for each ring, int(255 * 0.28 /
        // 12) = 5, so the overlaps darken inwards. The widest ring reaches 12 beyond the sides and
        // 24 below `outer`, but not above its top.
        const double spread = 12 - i;
        p.setBrush(QColor(0, 0, 0, int(255 * 0.28 / 12)));
        p.drawRoundedRect(outer.translated(0, 12).adjusted(-spread, -spread, spread, spread), corner + spread,
                          corner + spread);
    }
    p.setBrush(QColor(0xFF1E293B));
    p.setPen(QPen(QColor(0xFF334155), 1.5));
    p.drawRoundedRect(outer.adjusted(0.75, 0.75, -0.75, -0.75), corner, corner);
    p.restore();
    const double inner = landscape ? 11 : 18;
    QPainterPath screen;
    // The screen lies 6 inside the frame. Its path is returned and not set on the painter:
    // clipping is left to the caller.
    screen.addRoundedRect(outer.adjusted(6, 6, -6, -6), inner, inner);
    return screen;
}

void cta(QPainter& p, const RestaurantVisualIdentity& identity, const QRectF& rect, bool onDarkMedia, const QString& label)
{
    const KavriBoxDecoration decoration = identity.buildCtaDecoration(onDarkMedia, 9);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shadows come before the fill, which covers their middle. They are drawn at half their offset
    // and half their alpha.
    for (const KavriBoxShadow& shadow : decoration.shadows) {
        p.setPen(Qt::NoPen);
        QColor c = QColor::fromRgba(shadow.color);
        c.setAlphaF(c.alphaF() * 0.5f);
        p.setBrush(c);
        p.drawRoundedRect(rect.translated(shadow.offset / 2).adjusted(-1, -1, 1, 1), 10, 10);
    }
    QBrush fill = decoration.color ? QBrush(QColor::fromRgba(*decoration.color)) : QBrush(Qt::NoBrush);
    // A gradient with at least one colour takes the place of the flat colour. Its stops are spread
    // evenly from corner to corner: three colours fall at 0, 0.5 and 1. A single colour goes to 0,
    // which avoids a division by zero.
    if (decoration.gradient && !decoration.gradient->colors.isEmpty()) {
        QLinearGradient g(rect.topLeft(), rect.bottomRight());
        const auto& colors = decoration.gradient->colors;
        for (int i = 0; i < colors.size(); ++i)
            g.setColorAt(colors.size() == 1 ? 0 : double(i) / (colors.size() - 1), QColor::fromRgba(colors.at(i)));
        fill = QBrush(g);
    }
    p.setBrush(fill);
    if (decoration.border)
        p.setPen(QPen(QColor::fromRgba(decoration.border->color), decoration.border->width));
    else
        p.setPen(Qt::NoPen);
    const double inset = decoration.border ? decoration.border->width / 2 : 0;
    p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), decoration.borderRadius, decoration.borderRadius);
    p.restore();

    const QColor ink = QColor::fromRgba(identity.ctaInkColor(onDarkMedia));
    const QFont f = font(9.2, 900);
    const double iconSide = 13;
    // Icon and label are centred as one group. A button 120 wide leaves 120 - 16 - 13 - 5 = 86 for
    // the label. A label measuring 60 gets 61, the spare 1 keeping rounding from cutting it, and
    // the group starts 39.5 left of the centre.
    const double available = rect.width() - 16 - iconSide - 5;
    const double width = std::min(available, textWidth(label, f) + 1);
    const double left = rect.center().x() - (iconSide + 5 + width) / 2;
    icon(p, QRectF(left, rect.top(), iconSide, rect.height()), QStringLiteral("touch_app"), ink, 13);
    text(p, QRectF(left + iconSide + 5, rect.top(), width, rect.height()), label, f, ink, Qt::AlignLeft | Qt::AlignVCenter);
}

void channelPill(QPainter& p, const RestaurantVisualIdentity& identity, const QRectF& rect, const QString& iconName,
                 const QString& label, bool onDarkMedia)
{
    const KioskPalette palette = KioskPalette::of(identity);
    if (onDarkMedia)
        box(p, rect, 8, QColor(0, 0, 0, 128), alpha(Qt::white, 0.28));
    else
        box(p, rect, 8, palette.surface, palette.border);
    const QColor iconInk = onDarkMedia ? palette.secondary : palette.primary;
    const QColor labelInk = onDarkMedia ? QColor(Qt::white) : palette.textPrimary;
    const QFont f = font(8.2, 800);
    // Centred as in cta(), with an icon of 11 and a gap of 4, together the 15 added to `left` for
    // the label. A pill 80 wide leaves 53 for its label.
    const double width = std::min(rect.width() - 12 - 11 - 4, textWidth(label, f) + 1);
    const double left = rect.center().x() - (11 + 4 + width) / 2;
    icon(p, QRectF(left, rect.top(), 11, rect.height()), iconName, iconInk, 11);
    text(p, QRectF(left + 15, rect.top(), width, rect.height()), label, f, labelInk, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace StudioPreviewPaint
