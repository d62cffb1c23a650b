#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

// The colours and icons of the workshop's statuses, and its selectors and filter chips.
namespace GarageLook {

// Repair orders, by the status trimmed and lower-cased.
QColor orderStatusColour(const QWidget* theme, const QString& status);
QString orderStatusIcon(const QString& status);

// Deposits, by the stored status exactly.
QColor consigneStatusColour(const QWidget* theme, const QString& status);
QString consigneStatusIcon(const QString& status);

// Dark green of the creation and till buttons, blue of a status change notice, amber of the
// new deposit button.
QColor darkGreen();
QColor changeBlue();
QColor amber();

// A filter chip of the workshop: at least 44 high, named `name`.
QPushButton* filterChip(const QString& name, const QString& text, QWidget* parent);
// `theme` is the widget whose colours the chip takes: its own change with its style.
void styleFilterChip(QPushButton* chip, const QColor& colour, bool selected, const QWidget* theme);

// A sub-tab selector of the panel: icon, title and its count badge, at least 46 high.
QPushButton* subTabPill(const QString& name, QWidget* parent);
void styleSubTabPill(QPushButton* pill, const QColor& colour, const QString& icon, const QString& title, int count, bool selected,
                     const QWidget* theme);

} // namespace GarageLook
