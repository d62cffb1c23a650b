#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QGridLayout;
class QLabel;
class QLayout;
class QListView;
class QPushButton;
class QScrollArea;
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
// A list of cards of differing heights over the panel's background, scrolled by pixels.
QListView* cardList(const QString& name, QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* parent);
// What stands in the list's place when it is empty: the icon `makeIcon` builds in the page, a
// bold title and a muted wrapped hint, centred; the colours are read from `theme`.
QWidget* emptyPage(const QString& name, const std::function<QLabel*(QWidget* page)>& makeIcon, const QString& title, const QString& hint,
                   const QWidget* theme, QWidget* parent);
// A tab's figures and its creation button in `grid`: in `mode` 0 all on one line; in 1 the figures
// `mediumColumns` a line and the button under them; in 2 one a line, so that no figure is cut.
void placeSummary(QGridLayout* grid, const QList<QWidget*>& pills, QWidget* button, int mode, int mediumColumns);
// A row of filter chips, scrolled sideways, 54 high: `makeChip` builds the chip of each value in
// the row's holder. A chip keeps its value in its "filter" property and hands it to `chosen` when
// clicked; the chips are added to `chips`.
QScrollArea* chipStrip(const QStringList& values, const std::function<QPushButton*(const QString& value, QWidget* holder)>& makeChip,
                       const std::function<void(const QString& value)>& chosen, QList<QPushButton*>& chips, QWidget* parent);
// Deletes every item of the layout and its widgets.
void clear(QLayout* layout);

} // namespace BakeryLook
