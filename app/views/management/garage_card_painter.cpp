/*
 * Measures and draws the small pieces a workshop card is made of. Callers get widths from the
 * measuring functions, place them with flow, then pass the rectangles to the painters, which
 * mirror them through shown() just before drawing; a rectangle mirrored beforehand would be turned
 * twice. The width sums repeat the offsets used by their painters, so the two must change
 * together. Font, pen and brush are left changed on the painter, so the caller has to save and
 * restore it.
 */
#include "views/management/garage_card_painter.h"

#include <algorithm>

#include <QPainter>
#include <QStyleOptionViewItem>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using ManagementCardPainter::pixelFont;
using ManagementCardPainter::shown;

namespace GarageCardPainter {

namespace {

QFont glyphs(int pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixels);
    return font;
}

void glyph(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& icon, const QColor& colour, int pixels)
{
    p->setFont(glyphs(pixels));
    p->setPen(colour);
    p->drawText(shown(option, rect), Qt::AlignCenter, MaterialIcons::named(icon).text());
}

// The style hint lets Qt fall back to another fixed-width font when no family has this name.
QFont plateFont(const QStyleOptionViewItem& option)
{
    QFont font = pixelFont(option.font, 13, true);
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

// With widths 100, 80 and 60, a width of 200, gap 14, line height 22 and line gap 4, the second
// item ends at 194 and stays, the third would end at 268 and moves to y 26, and the height is 48.
Flow flow(const QList<int>& widths, int left, int top, int width, int lineHeight, int gap, int lineGap)
{
    Flow out;
    int x = left;
    int y = top;
    bool lineUsed = false;
    for (int w : widths) {
        const int item = std::min(w, width);
        if (lineUsed && x + item > left + width) {
            x = left;
            y += lineHeight + lineGap;
        }
        out.rects << QRect(x, y, item, lineHeight);
        // The gap is added after the fit test, so a row's last item needs no room for a gap behind
        // it.
        x += item + gap;
        lineUsed = true;
    }
    // No items take no height; otherwise the last row counts in full, with no line gap below it.
    out.height = widths.isEmpty() ? 0 : y - top + lineHeight;
    return out;
}

QFont smallFont(const QStyleOptionViewItem& option)
{
    return pixelFont(option.font, 12, false);
}

// Forcing the painter left to right means leading and trailing no longer follow the row, so they
// are resolved by hand: trailing text goes right in a left-to-right row and left in a mirrored
// one. Centred text is untouched. The painter's own direction is put back at the end.
void text(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
          Qt::Alignment align)
{
    const QFontMetrics metrics(font);
    const Qt::LayoutDirection saved = p->layoutDirection();
    // French words and figures keep their own order inside a mirrored card.
    p->setLayoutDirection(Qt::LeftToRight);
    p->setFont(font);
    p->setPen(colour);
    Qt::Alignment shownAlign = align;
    if (option.direction == Qt::RightToLeft && (align & Qt::AlignTrailing))
        shownAlign = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    else if (option.direction == Qt::RightToLeft && !(align & Qt::AlignHCenter))
        shownAlign = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
    else if (align & Qt::AlignTrailing)
        shownAlign = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
    p->drawText(shown(option, rect), shownAlign, metrics.elidedText(text, Qt::ElideRight, std::max(8, rect.width())));
    p->setLayoutDirection(saved);
}

int infoBadgeWidth(const QStyleOptionViewItem& option, const QString& label)
{
    // A label 60 wide gives 98, and infoBadge leaves it 98 - 34 = 64, so 4 pixels are spare and
    // the label is not cut at its measured width.
    return 8 + 16 + 4 + QFontMetrics(smallFont(option)).horizontalAdvance(label) + 10;
}

void infoBadge(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QRect& rect, const QString& icon,
               const QString& label, const QColor& colour)
{
    p->setPen(QPen(AppTheme::borderOf(theme), 1));
    p->setBrush(AppTheme::panelRecessedOf(theme));
    // Insetting by half the 1-pixel pen keeps the border inside the rectangle.
    p->drawRoundedRect(QRectF(shown(option, rect)).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    glyph(p, option, QRect(rect.left() + 6, rect.top(), 18, rect.height()), icon, colour, 14);
    text(p, option, QRect(rect.left() + 28, rect.top(), rect.width() - 34, rect.height()), label, smallFont(option), colour);
}

int plateWidth(const QStyleOptionViewItem& option, const QString& plateText)
{
    return 8 + 18 + 6 + QFontMetrics(plateFont(option)).horizontalAdvance(plateText) + 12;
}

void plate(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QRect& rect, const QString& plateText)
{
    p->setPen(QPen(AppTheme::borderOf(theme), 1));
    p->setBrush(AppTheme::panelRecessedOf(theme));
    p->drawRoundedRect(QRectF(shown(option, rect)).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    glyph(p, option, QRect(rect.left() + 6, rect.top(), 20, rect.height()), QStringLiteral("directions_car"), AppTheme::textMutedOf(theme), 16);
    text(p, option, QRect(rect.left() + 32, rect.top(), rect.width() - 38, rect.height()), plateText, plateFont(option), AppTheme::textOf(theme));
}

int inlineMetaWidth(const QStyleOptionViewItem& option, const QString& label)
{
    return 20 + QFontMetrics(pixelFont(option.font, 13, false)).horizontalAdvance(label) + 4;
}

void inlineMeta(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QRect& rect, const QString& icon,
                const QString& label, const QColor& iconColour)
{
    // The default QColor() is invalid and selects the subtle theme colour.
    glyph(p, option, QRect(rect.left(), rect.top(), 16, rect.height()), icon, iconColour.isValid() ? iconColour : AppTheme::textSubtleOf(theme), 15);
    text(p, option, QRect(rect.left() + 20, rect.top(), rect.width() - 20, rect.height()), label, pixelFont(option.font, 13, false),
         AppTheme::textMutedOf(theme));
}

bool needsTwoLines(const QString& label, const QFont& font, int width)
{
    return QFontMetrics(font).horizontalAdvance(label) > width;
}

// Finds the break by eliding the label. If "Disque de frein avant" fits as "Disque de fr…", cut is
// 12, the last space at or before it is 9, and the lines become "Disque de" and "frein avant". A
// first word too long for the line is split where it stops fitting.
void twoLines(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& label, const QFont& font, const QColor& colour,
              int lineHeight)
{
    QString first = label;
    QString second;
    const QString fitted = QFontMetrics(font).elidedText(label, Qt::ElideRight, rect.width());
    if (fitted != label) {
        // Drops the ellipsis from the count, and keeps at least one character on the first line
        // when nothing but the ellipsis fits.
        int cut = std::max(1, int(fitted.size()) - 1);
        const int space = int(label.lastIndexOf(u' ', cut));
        // A space at position 0 is ignored, as breaking there would leave the first line empty.
        if (space > 0)
            cut = space;
        first = label.left(cut);
        second = label.mid(cut).trimmed();
    }
    text(p, option, QRect(rect.left(), rect.top(), rect.width(), lineHeight), first, font, colour);
    if (!second.isEmpty())
        text(p, option, QRect(rect.left(), rect.top() + lineHeight, rect.width(), lineHeight), second, font, colour);
}

} // namespace GarageCardPainter
