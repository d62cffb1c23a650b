#pragma once

#include <QColor>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What the workshop's dialogs (repair order, deposits, picker) share: their size over the
// window, section titles, fields (captioned by ManagementForm::labelled) and the red error banner.
namespace GarageDialogFrame {

// The window's width less 24 within 300..`maxWidth`; the height at most `heightShare` of the
// window's, never below `minHeight`.
PosDialogShell::Options options(const QWidget* parent, const QString& title, const QString& icon, const QColor& accent,
                                int maxWidth, double heightShare, int minHeight);
int widthFor(const QWidget* parent, int maxWidth);

// An accent-blue icon and the title in bold.
QWidget* sectionTitle(const QString& icon, const QString& text, QWidget* parent, QLabel** textOut = nullptr);
// A one-line field named `name` under its caption, at least 48 high.
QLineEdit* lineField(const QString& name, const QString& hint, QWidget* parent);
// A two-line notes field.
QPlainTextEdit* notesField(const QString& name, const QString& hint, QWidget* parent);

// A red box with an error icon; hidden while `text` is empty.
struct ErrorBanner {
    QWidget* box = nullptr;
    QLabel* text = nullptr;
};
ErrorBanner errorBanner(QWidget* parent, const QString& name);
void setError(const ErrorBanner& banner, const QString& text);

// The dialog's on-screen keyboard (nothing happens without a keyboard service); it lets go
// of every field once the dialog has closed.
DialogKeyboard* fieldKeyboard(PosDialogShell* dialog, int width);
// A tap on `field` brings the keyboard up on it.
void keyboardOnTap(DialogKeyboard* keyboard, QLineEdit* field, const QString& hint, bool numeric);

} // namespace GarageDialogFrame
