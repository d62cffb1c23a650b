#pragma once

#include <utility>

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

// Text on the options manager's cards in a right-to-left window: the rows are mirrored, but
// each text keeps the direction of its own script, so that a French "+5,00 DH" or
// "2 option(s)" does not come out as "DH 5,00+" or "option(s) 2".
namespace OptionsManagerTextPainter {

// `text` in `logical` (laid out left to right, mirrored where the row is), at its leading or
// trailing edge, vertically centred.
void line(QPainter* p, const QStyleOptionViewItem& option, const QRect& logical, bool leading, const QString& text);
// Badges of the back office's look side by side from `at`, `height` tall and as wide as their
// text plus `extra`, up to `right`: one that would be cut below 24 px is left out with the rest.
void chips(QPainter* p, const QStyleOptionViewItem& option, QPoint at, int right, int height, int extra,
           const QList<std::pair<QString, QColor>>& badges);

} // namespace OptionsManagerTextPainter
