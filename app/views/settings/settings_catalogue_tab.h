#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 2 "Catalogue & Articles": edits the window's working copy.
class SettingsCatalogueTab : public QWidget {
    Q_OBJECT

public:
    SettingsCatalogueTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsCatalogueTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
