#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The buttons and captions the vehicle and parts lookup and its dialogs share.
namespace AutoPartsLookupLook {

// A button filled with `colour`, white text and icon, at least `height` high.
QPushButton* filledButton(const QString& text, const QString& icon, const QColor& colour, int height, QWidget* parent);
// A button outlined in `colour`, its text and icon in `colour`.
QPushButton* outlinedButton(const QString& text, const QString& icon, const QColor& colour, int height, QWidget* parent);
// A wrapped text in the theme's text colour, bold when asked, `pixelSize` high.
QLabel* text(const QString& value, int pixelSize, bool bold, QWidget* parent);

} // namespace AutoPartsLookupLook
