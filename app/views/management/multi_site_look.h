#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class ShiftFittedLabel;

// The small building blocks the multi-site and supervision panels share: rounded pills, one-line texts
// cut with an ellipsis, period chips and bordered cards.
namespace MultiSiteLook {

// Icon (optional) and label on a rounded pill tinted with `colour`.
QWidget* pill(const QString& icon, const QString& text, const QColor& colour, QWidget* parent, int pixelSize = 12);
// One line cut with an ellipsis; `figures` uses the equal-width digits of amounts.
ShiftFittedLabel* line(const QString& text, const QColor& colour, int pixelSize, int weight, QWidget* parent, bool figures = false);
// A period chip: the current one is filled with `accent` and white text.
QPushButton* chip(const QString& text, bool current, const QColor& accent, QWidget* parent);
// A rounded card with the border `border` of `borderWidth`; its column comes back in `column`.
QFrame* card(QWidget* parent, QVBoxLayout** column, const QColor& border, double borderWidth = 1.0, int padding = 14);
// A rounded box tinted with `colour` holding an icon and a wrapped text (banners, messages).
QFrame* messageBox(const QString& icon, const QString& text, const QColor& colour, const QString& name, QWidget* parent);

} // namespace MultiSiteLook
