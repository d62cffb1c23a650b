#pragma once

#include <QColor>
#include <QRgb>
#include <QSize>
#include <QString>

#include "models/course_type.h"

class QPushButton;
class QWidget;

// What the order panel and its dialogs share: the status colours that mean the same in the
// light and the dark theme (they mark states, not surfaces), the presentation of the courses,
// and the quantity text.
namespace OrderPanelStyle {

constexpr QRgb green = 0xFF059669;  // paid, success, chosen
constexpr QRgb blue = 0xFF2563EB;   // selection, sent to the kitchen
constexpr QRgb amber = 0xFFD97706;  // still to send or to pay
constexpr QRgb red = 0xFFDC2626;    // deletion, errors
constexpr QRgb violet = 0xFF7C3AED; // held lines, comp
constexpr QRgb slate = 0xFF64748B;  // a table waiting to be cleaned

struct Course {
    QString shortLabel;
    QString displayName;
    QRgb colour = blue;
    QString icon;
};

Course course(CourseType type);
// The order in which held courses are fired: drinks, starter, main, side, dessert.
int firingRank(CourseType type);
// A whole number without decimals (within 0.000001), else up to three decimals without
// trailing zeros: 3, 1.5, 1.235, -0.75.
QString formatQty(double quantity);

// A footer button of the panel's questions, wide enough for a short caption.
QPushButton* footerButton(QWidget* parent, const QString& text, const char* name);

// The size of `parent`'s window, which the restaurant dialogs fit into (a usual till's when
// there is no parent).
QSize windowSizeOf(const QWidget* parent);

// A dialog's first showing: as high as its window allows (its list scrolls inside) and centred
// over that window.
void fillHeightCentred(QWidget* dialog);

// The floating notice at the bottom of `context`'s window on one of these colours.
void showTintedNotice(QWidget* context, const QString& text, const QColor& colour, int milliseconds);

} // namespace OrderPanelStyle
