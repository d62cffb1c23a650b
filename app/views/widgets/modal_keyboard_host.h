#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class VirtualKeyboardProvider;

// Gives the on-screen keyboard to the dialog it types into. A modal dialog blocks its whole
// window tree, the root window's docked keyboard with it: on a till without a keyboard, a field
// of a dialog with no keyboard of its own (a check number, a parking name, a skip reason) could
// not be typed in at all. When the keyboard is up for a field of a dialog that holds no keyboard,
// one is added at the bottom of that dialog, which grows to hold it where the window has room.
// UI thread only.
class ModalKeyboardHost : public QObject {
    Q_OBJECT

public:
    ModalKeyboardHost(VirtualKeyboardProvider& keyboard, QWidget* root);

private:
    void onChanged();
    void fit(QWidget* dialog) const;

    VirtualKeyboardProvider& _keyboard;
    QPointer<QWidget> _root;
    QList<QPointer<QWidget>> _hosts; // the dialogs given a keyboard
};
