#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class ShiftFittedLabel;

// The look the report views share: their cards, headings, empty sentences, column headers
// and figures, so that every view of the reports tab reads alike.
namespace AnalyticsLook {

// A rounded bordered card; its column is returned through `column`.
QFrame* card(QWidget* parent, QVBoxLayout** column);
// The bold title that opens a view.
QLabel* viewTitle(const QString& text, QWidget* parent);
// A card's heading line: the glyph in `colour`, the title cut with an ellipsis, and an optional
// muted text at the right.
QWidget* heading(const QString& icon, const QColor& colour, const QString& title, const QString& trailing, QWidget* parent);
// The centred muted sentence of an empty list, with room above and below.
QLabel* emptySentence(const QString& text, QWidget* parent);
// A small bold muted column header.
QLabel* columnHeader(const QString& text, Qt::Alignment align, QWidget* parent);
// A one-line figure in tabular digits that shrinks to fit its cell rather than wrap.
ShiftFittedLabel* figure(const QString& text, const QColor& colour, bool bold, Qt::Alignment align, QWidget* parent, int pixelSize = 13);
// A thin horizontal line across the table's columns.
QFrame* rule(QWidget* parent);
// Adds a rule spanning the grid's `columns` at `row`.
void addRule(QGridLayout* grid, int row, int columns, QWidget* parent);

QString css(const QColor& colour);

} // namespace AnalyticsLook
