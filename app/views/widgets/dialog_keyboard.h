#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class PosDialogShell;
class QAction;
class QLineEdit;
class QToolButton;
class QWidget;
class VirtualKeyboard;
class VirtualKeyboardProvider;

// The on-screen keyboard of a cashier dialog: the root view's keyboard service, the dialog's
// own keyboard panel under its footer (drawn only while the keyboard is up and the dialog is on
// top, and only on windows large enough for it), and the dialog widened and fitted again each
// time the keyboard comes or goes. Without a keyboard service (a dialog outside a root view)
// every call does nothing. UI thread only.
class DialogKeyboard : public QObject {
    Q_OBJECT

public:
    struct Sizing {
        int normalWidth = 520;  // the dialog's width while the keyboard is hidden
        int keyboardWidth = 680; // and while it is up with the panel present
        int minShortSide = 0;   // the window's shorter side needed for the panel
        int minWidth = 0;       // the width available to the dialog needed for the panel
    };

    DialogKeyboard(PosDialogShell* dialog, Sizing sizing);

    // The keyboard service of the root view `context` is shown in, or null.
    static VirtualKeyboardProvider* providerOf(const QWidget* context);
    // From now on, each time `keyboard` comes up on a field inside `scope` (or moves to another
    // there), that field is scrolled into sight once the keys have taken their height: a field
    // tapped low in a scrolling page would be left under them.
    static void keepFieldInSight(QWidget* scope, VirtualKeyboardProvider* keyboard);

    VirtualKeyboardProvider* provider() const;
    VirtualKeyboard* panel() const { return _panel; }
    bool isVisible() const;
    // The window is large enough for the keyboard (its shorter side), whether or not a
    // service exists.
    bool isLargeWindow() const;

    // Types into `field` from now on: Enter runs `onSubmitted`, each edit is reported to the
    // field's textEdited listeners; shown at once only when `show` is set.
    void attach(QLineEdit* field, const QString& hint, std::optional<bool> numeric, std::function<void()> onSubmitted, bool show);
    // Runs `action` when the field is tapped.
    void onTap(QLineEdit* field, std::function<void()> action);
    // A keyboard button inside the field, lit while `lit` holds.
    QAction* fieldButton(QLineEdit* field, const QString& tooltip, std::function<bool()> lit, std::function<void()> action);
    // A keyboard button for the dialog's header, lit while the keyboard is up.
    QToolButton* headerButton(const QString& tooltip, std::function<void()> action);
    // Once the current event is over: detaches these fields and hides the keyboard when up.
    // Done by itself for the field the keys type into, whichever way the dialog closes.
    void releaseLater(const QList<QLineEdit*>& fields);

signals:
    // The keyboard's state changed (shown, hidden, attached, typed).
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lines and notes alike.
    void releaseFieldsLater(const QList<QWidget*>& fields);
    void refit();
    void paintButtons();

    PosDialogShell* _dialog;
    Sizing _sizing;
    QPointer<VirtualKeyboardProvider> _provider;
    VirtualKeyboard* _panel = nullptr;
    bool _wasVisible = false;
    QList<std::pair<QPointer<QLineEdit>, std::function<void()>>> _taps;
    QList<std::pair<QAction*, std::function<bool()>>> _buttons;
    QPointer<QToolButton> _headerButton;
};
