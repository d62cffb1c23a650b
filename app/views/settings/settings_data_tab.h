#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 7 "Base de données & Sync": edits the window's working copy.
class SettingsDataTab : public QWidget {
    Q_OBJECT

public:
    SettingsDataTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsDataTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
