/*
 * Maps a course to its captions, colour and icon name and to its firing rank, turns quantities
 * into text, and builds, sizes and places widgets against their host window. Nothing is remembered
 * between calls, so the functions can be used in any order. The colours come back as plain QRgb
 * values, which callers turn into QColor themselves.
 */
#include "views/restaurant/widgets/order_panel_style.h"

#include <cmath>

#include <QPushButton>
#include <QWidget>

#include "utils/rounding.h"
#include "views/widgets/cart_panel_support.h"

namespace OrderPanelStyle {

Course course(CourseType type)
{
    switch (type) {
    case CourseType::drinks: return {QStringLiteral("Boisson"), courseTypeDisplayName(type), 0xFF0284C7, QStringLiteral("local_bar")};
    case CourseType::starter: return {QStringLiteral("Entrée"), courseTypeDisplayName(type), 0xFF059669, QStringLiteral("soup_kitchen")};
    case CourseType::main: return {QStringLiteral("Plat"), courseTypeDisplayName(type), 0xFFD97706, QStringLiteral("dinner_dining")};
    case CourseType::dessert: return {QStringLiteral("Dessert"), courseTypeDisplayName(type), 0xFF9333EA, QStringLiteral("icecream")};
    case CourseType::side: return {QStringLiteral("Accomp."), courseTypeDisplayName(type), 0xFF475569, QStringLiteral("rice_bowl")};
    }
    // Reached only by a value outside the cases above; the inner call hits `main`, so the
    // recursion ends after one step.
    return course(CourseType::main);
}

int firingRank(CourseType type)
{
    switch (type) {
    case CourseType::drinks: return 0;
    case CourseType::starter: return 1;
    case CourseType::main: return 2;
    case CourseType::side: return 3;
    case CourseType::dessert: return 4;
    }
    // An unlisted value ranks as main, matching the fallback of course().
    return 2;
}

QString formatQty(double quantity)
{
    const double whole = std::round(quantity); // halves away from zero
    if (std::abs(quantity - whole) < 0.000001)
        return QString::number(qint64(whole));
    QString text = Rounding::fixedText(quantity, 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    // A value such as 2.0001 is not whole within the tolerance, yet becomes 2.000 and then "2."
    // here, so the dot goes too.
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

QPushButton* footerButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(120);
    return button;
}

void showTintedNotice(QWidget* context, const QString& text, const QColor& colour, int milliseconds)
{
    CartViews::showNotice(context, text, CartViews::NoticeTone::info, milliseconds, colour);
}

QSize windowSizeOf(const QWidget* parent)
{
    return parent ? parent->window()->size() : QSize(1366, 768);
}

void fillHeightCentred(QWidget* dialog)
{
    // The maximum height is the target, so it must be bounded beforehand: Qt's default limit is
    // 16777215.
    dialog->resize(dialog->width(), dialog->maximumHeight());
    // Uses the size just set, so the resize comes first: a dialog 860 wide over a window 1366 wide
    // starts 253 from its left edge. Without a parent the dialog is resized but not moved.
    if (QWidget* host = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
        const QRect area = host->geometry();
        dialog->move(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2);
    }
}

} // namespace OrderPanelStyle
