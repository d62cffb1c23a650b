#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QuillonSettingsDialog;
class SettingsUsersEditor;

// The operator editor of the users sub-tab: title, name and PIN, e-mail and role, the active
// switch, the role templates, the nineteen permission switches and the save and delete
// buttons. It shows the editor's values and forwards every change to it; it is built again
// whenever the editor announces a change.
class SettingsUsersForm : public QWidget {
    Q_OBJECT

public:
    SettingsUsersForm(QuillonSettingsDialog& dialog, SettingsUsersEditor& editor, QWidget* parent);

private:
    QWidget* buildTitle();
    QWidget* buildPinBlock(QWidget* parent);
    QWidget* buildTemplates();
    void refreshPinStatus();
    void refreshMask();

    QuillonSettingsDialog& _dialog;
    SettingsUsersEditor& _editor;
    QLineEdit* _pinField = nullptr;
    QLabel* _pinStatus = nullptr;
    QLabel* _maskLink = nullptr;
};
