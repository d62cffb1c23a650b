#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 5 "Messagerie (E-mail)": edits the window's working copy.
class SettingsEmailTab : public QWidget {
    Q_OBJECT

public:
    SettingsEmailTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsEmailTab() override;

private:
    QuillonSettingsDialog& _dialog;
};
