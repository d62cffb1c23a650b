#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 4 "Afficheur client": edits the window's working copy.
class SettingsDisplayTab : public QWidget {
    Q_OBJECT

public:
    SettingsDisplayTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsDisplayTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
