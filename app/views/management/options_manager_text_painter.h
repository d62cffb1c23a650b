#pragma once

#include <QColor>
#include <QFont>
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
// A badge of the back office's look in `logical`.
void chip(QPainter* p, const QStyleOptionViewItem& option, const QRect& logical, const QString& text, const QColor& colour, const QFont& font);

} // namespace OptionsManagerTextPainter
