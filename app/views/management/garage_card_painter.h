#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;
class QWidget;

// How the workshop's cards draw what the bakery's do not: the info badges, the plate chip and
// the rows that wrap onto a next line when the card is narrow. Logical left-to-right
// rectangles, mirrored where the row reads right to left; each painter returns its width.
namespace GarageCardPainter {

// Places items of `widths` from `left` on rows of `lineHeight`, `gap` apart, wrapping at
// `width`; an item wider than a row gets the row. Returns the rectangles and the height taken.
struct Flow {
    QList<QRect> rects;
    int height = 0;
};
Flow flow(const QList<int>& widths, int left, int top, int width, int lineHeight, int gap, int lineGap);

QFont smallFont(const QStyleOptionViewItem& option);
// An icon and a one-line text on a small recessed tile with a thin border, in `colour`.
int infoBadgeWidth(const QStyleOptionViewItem& option, const QString& text);
void infoBadge(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QRect& rect, const QString& icon,
               const QString& text, const QColor& colour);
// The plate in bold monospace after a car, on a recessed chip.
int plateWidth(const QStyleOptionViewItem& option, const QString& plate);
void plate(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QRect& rect, const QString& plate);
// An icon in the subtle colour and a muted one-line text, cut to the rectangle.
int inlineMetaWidth(const QStyleOptionViewItem& option, const QString& text);
void inlineMeta(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QRect& rect, const QString& icon,
                const QString& text, const QColor& iconColour = QColor());
// A text cut with an ellipsis to the rectangle, kept in reading order.
void text(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
          Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeading);

// `text` on at most two lines of `lineHeight` from the rectangle's top, broken between words,
// the rest cut with an ellipsis on the second line.
void twoLines(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
              int lineHeight);
// Whether `text` needs a second line at `width`.
bool needsTwoLines(const QString& text, const QFont& font, int width);

} // namespace GarageCardPainter
