#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 1 "Ventes & Paiements": edits the window's working copy.
class SettingsSalesTab : public QWidget {
    Q_OBJECT

public:
    SettingsSalesTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsSalesTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
