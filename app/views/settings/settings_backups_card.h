#pragma once

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The building blocks of the backups panel's four cards.
namespace SettingsBackupsCard {

struct Card {
    QWidget* frame = nullptr;
    QVBoxLayout* body = nullptr; // below the header and its divider
};
// A bordered card: the icon on a square tinted with `accent`, the bold title and the muted
// subtitle, a divider, then the body.
Card sectionCard(const QString& icon, const QColor& accent, const QString& title, const QString& subtitle, QWidget* parent);

enum class ButtonLook { filled, outlined };
// A touch button of the panel with its pictogram; `name` is its objectName.
QPushButton* button(const QString& text, const QString& icon, const QColor& colour, ButtonLook look, const QString& name, QWidget* parent);

// The result banner under a check: green with a tick or red with a warning.
QLabel* banner(const QString& name, QWidget* parent);
void showBanner(QLabel* banner, const QString& text, bool ok);

// A responsive row (SettingsRows::responsiveRow) whose minimum width does not hold its parent
// open: on a narrow card it gets the card's width and stacks its items.
QWidget* wrappingRow(int threshold, QWidget* parent, int spacing = 12);

// A wrapping label in the muted colour.
QLabel* muted(const QString& text, QWidget* parent, int pixelSize = 12);
QFont monospace(const QFont& base, int pixelSize, bool bold = false);

} // namespace SettingsBackupsCard
