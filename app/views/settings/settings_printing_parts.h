#pragma once

#include <functional>

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;
class QuillonSettingsDialog;

// The blocks of tab 6 "Impression & Tickets", each built from the window's working copy.
// `changed` asks the tab to be built again once the event that changed the drafts is over.
namespace SettingsPrintingParts {

using Changed = std::function<void()>;

// The block of the chosen connection type: network address and port, the system queues, or
// the USB device path with its detected paths.
QWidget* connectionBlock(QuillonSettingsDialog& dialog, QWidget* parent);
// "Matériel Mobile Android ...": transports, status line, discovery and drawer test.
QWidget* mobileCard(QuillonSettingsDialog& dialog, QWidget* parent);
// The status line of the mobile card again, after the address or the port was typed.
void refreshMobileStatus(QuillonSettingsDialog& dialog, QWidget* tab);
// The three test buttons and the result box of the last test.
QWidget* testsBlock(QuillonSettingsDialog& dialog, QWidget* parent);
// The logo preview, its name and its two buttons.
QWidget* logoCard(QuillonSettingsDialog& dialog, QWidget* parent, const Changed& changed);

// A touch-sized choice button drawn selected in `accent`.
QPushButton* choiceChip(const QString& text, bool selected, const QColor& accent, QWidget* parent, bool monospaced = false);
void styleChip(QPushButton* chip, bool selected, const QColor& accent, bool monospaced = false);
// A button that shows `busy` with a waiting glyph in place of its icon.
void setBusyIcon(QPushButton* button, const QString& icon, bool busy, const QColor& colour);

} // namespace SettingsPrintingParts
