#pragma once

#include <QPointer>
#include <QWidget>

class ButtonProgressRing;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QuillonSettingsDialog;
struct SettingsDeviceSession;

// A device's port: the text field, "Détecter les ports" beside it, and one chip per detected
// path under it. The port text and the detected list live in the window's working copy, so a
// detection still running when the tab is rebuilt lands in the tab shown then.
class SettingsPortPicker : public QWidget {
    Q_OBJECT

public:
    // `port` and `session` belong to the dialog's working copy; `tab` is the tab that shows them.
    SettingsPortPicker(QuillonSettingsDialog& dialog, int tab, const QString& label, const QString& key, QString* port,
                       SettingsDeviceSession* session, QWidget* parent);

    QLineEdit* field() const { return _field; }
    // Takes the port, the list and the busy mark from the working copy again.
    void refresh();
    // "Détecter les ports".
    void detect();

private:
    void rebuildChips();

    QuillonSettingsDialog& _dialog;
    int _tab;
    QString* _port;
    SettingsDeviceSession* _session;
    QLineEdit* _field = nullptr;
    QPushButton* _detect = nullptr;
    ButtonProgressRing* _ring = nullptr;
    QWidget* _chips = nullptr;
    QGridLayout* _chipLine = nullptr;
};
