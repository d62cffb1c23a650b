#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 6 "Impression & Tickets": edits the window's working copy.
class SettingsPrintingTab : public QWidget {
    Q_OBJECT

public:
    SettingsPrintingTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsPrintingTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
