#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The touch look shared by the lookup's tabs, cards and rows.
namespace AutoPartsPanelLook {

enum class Fill { Solid, Outline };

// A button with an icon glyph in front of its text, at least `height` high.
QPushButton* button(const QString& text, const QString& icon, const QColor& accent, Fill fill, int height, QWidget* parent);
// A small rounded tag.
QLabel* chip(const QString& text, const QColor& foreground, const QColor& background, QWidget* parent, bool monospace = false);
// A touch field: large text, visible focus border.
QLineEdit* field(const QString& objectName, const QString& hint, QWidget* parent, bool monospace = false);
// Escape empties a field that holds text; an empty field lets Escape through to the dialog.
void clearOnEscape(QLineEdit* field);
// A bordered rounded card frame style for `widget` (its object name is used as the selector).
void styleCard(QWidget* widget, const QColor& border, int borderWidth, const QColor& background);
QString monospaceFamily();
// A chip of a scrolling row keeps the width of its whole text, bold or not.
void keepWholeText(QPushButton* chip);
// `text` as a button shows it: an ampersand is a character, not a shortcut mark.
QString buttonText(const QString& text);

} // namespace AutoPartsPanelLook
