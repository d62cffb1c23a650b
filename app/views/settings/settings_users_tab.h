#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 8 "Utilisateurs & Sécurité": two sub-tab buttons over the operators sub-tab or the
// store security sub-tab. Building it schedules the first operator's selection.
class SettingsUsersTab : public QWidget {
    Q_OBJECT

public:
    SettingsUsersTab(QuillonSettingsDialog& dialog, QWidget* parent);

private:
    QWidget* buildSubTabButton(const QString& icon, int index, const QString& label);

    QuillonSettingsDialog& _dialog;
};
