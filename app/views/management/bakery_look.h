#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QLayout;
class QWidget;

// The small blocks the bakery screens are made of, in the theme's colours.
namespace BakeryLook {

// A rounded tinted label, the text in `colour`.
QLabel* chip(const QString& text, const QColor& colour, QWidget* parent);
// A frame tinted and bordered with `colour`, named `name`, for the caller's layout.
QWidget* box(const QString& name, const QColor& colour, QWidget* parent);
// A tinted box holding a wrapped text.
QLabel* infoBox(const QString& name, const QString& text, const QColor& colour, QWidget* parent);
// An icon and a bold text in `colour`, on one line.
QWidget* iconHeading(const QString& icon, const QString& text, const QColor& colour, QWidget* parent);
QWidget* divider(QWidget* parent);
// The title and its muted (or coloured) line on the left; a figure and its line on the right.
QWidget* twoSidedRow(const QString& title, const QString& subtitle, const QColor& subtitleColour, bool subtitleBold,
                     const QString& figure, const QColor& figureColour, const QString& figureLine, QWidget* parent);
QLabel* boldLine(const QString& text, const QColor& colour, QWidget* parent);
// A figure of the panel: icon, "label :" and the value in tabular figures, all in `colour`. The
// value label is named `valueName`.
QWidget* kpiPill(const QColor& colour, const QString& icon, const QString& label, const QString& value, const QString& valueName,
                 QWidget* parent);
// Deletes every item of the layout and its widgets.
void clear(QLayout* layout);

} // namespace BakeryLook
