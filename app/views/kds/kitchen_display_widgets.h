#pragma once

#include <QRgb>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Small building blocks of the kitchen display, in its own dark colours.
namespace KitchenWidgets {

// A pictogram of the icon font in `colour`.
QLabel* icon(const QString& name, QRgb colour, int pixelSize, QWidget* parent);
// A rounded chip: an optional pictogram and a text, filled and bordered as given.
QWidget* chip(const QString& text, const QString& iconName, QRgb ink, const QString& fillCss, const QString& borderCss, QWidget* parent,
              double borderWidth = 1.0, int fontPx = 13, bool bold = true);
// Style sheet rules for the vertical scroll bars of a scroll area: a slate handle on no track,
// so a scrolling list or card does not draw the application's light bar on the dark screen.
QString verticalScrollBarCss();
// A 48-high touch button, lit (its colour at 18 %, border at 65 %) or dim.
void styleTouchButton(QPushButton* button, QRgb colour, bool lit);

} // namespace KitchenWidgets
