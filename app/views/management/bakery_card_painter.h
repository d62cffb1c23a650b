#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;
class QWidget;

// How the bakery's cards draw what they show (batches, cake orders), laid out left to right and
// mirrored where the row reads right to left. Each returns the logical width it took.
namespace BakeryCardPainter {

// A metric tag: "label : value" in a small box; highlighted, tinted and bordered in `colour`
// with a larger, bolder value, otherwise the plain recessed box.
int tag(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, QPoint at, const QString& label, const QString& value,
        const QColor& colour, bool highlighted);
int tagWidth(const QStyleOptionViewItem& option, const QString& label, const QString& value, bool highlighted);
// A tinted badge with an optional icon before the text.
int badge(QPainter* p, const QStyleOptionViewItem& option, QPoint at, const QString& icon, const QString& text, const QColor& colour,
          int height = 22);
int badgeWidth(const QStyleOptionViewItem& option, const QString& icon, const QString& text);
// An icon and a text in `colour` on one line, the text elided to `maxWidth`.
int iconText(QPainter* p, const QStyleOptionViewItem& option, QPoint at, const QString& icon, const QString& text, const QColor& colour,
             int maxWidth, const QFont& font);
// An outlined (or filled) action button with its icon and label.
void button(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& icon, const QString& text,
            const QColor& colour, bool filled, bool enabled, const QWidget* theme);
int buttonWidth(const QStyleOptionViewItem& option, const QString& text);

} // namespace BakeryCardPainter
