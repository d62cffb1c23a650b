#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 12 "Sauvegardes & Sécurité": edits the window's working copy.
class SettingsBackupsTab : public QWidget {
    Q_OBJECT

public:
    SettingsBackupsTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsBackupsTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
