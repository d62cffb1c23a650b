#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 3 "Balance électronique": edits the window's working copy.
class SettingsScaleTab : public QWidget {
    Q_OBJECT

public:
    SettingsScaleTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsScaleTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
