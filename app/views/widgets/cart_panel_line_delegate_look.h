/*
 * Derives the fonts, right-to-left placement and label wrapping of one ticket line without keeping
 * any state, so measuring and drawing agree only when both pass the same font and width.
 */
#pragma once

// The drawing measures and text helpers the ticket line's geometry and painting share.

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <QTextLayout>

#include "models/cart_item.h"

namespace CartLineLook {

inline constexpr int kPad = 10;
inline constexpr int kLeadBar = 4;
inline constexpr int kStep = 40;
inline constexpr int kChipHeight = 30;
inline constexpr int kActionHeight = 44;

inline QFont labelFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(14);
    f.setBold(true);
    return f;
}

inline QFont smallFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(12);
    return f;
}

inline bool isDiscounted(const CartItem& line)
{
    return line.discountPercent > 0 || line.discountAmount > 0;
}

// Reflects `r` about the middle of `within`: in 0..99, a rectangle over 10..29 moves to 70..89.
// Null rectangles pass unchanged, so an absent control stays null.
inline QRect mirrored(const QRect& r, const QRect& within, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || r.isNull())
        return r;
    return QRect(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

// Label text elided to at most two lines of `width`.
inline QStringList labelLines(const QString& text, const QFont& font, int width)
{
    QStringList out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Setting the width is what breaks the line; its length means nothing before this.
        line.setLineWidth(width);
        start = line.textStart();
        // The last line takes all the remaining text, not just its own share, so the ellipsis
        // appears when a third line would be needed.
        if (i == 1 || line.textStart() + line.textLength() >= text.size()) {
            const QString rest = text.mid(start);
            out << QFontMetrics(font).elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (out.isEmpty())
        out << QString();
    return out;
}

} // namespace CartLineLook
