#pragma once

#include "views/settings/settings_rebuilt_tab.h"

class QVBoxLayout;
class QuillonSettingsDialog;

// Tab 6 "Impression & Tickets": the receipt printer and its connection, the behaviour after a
// sale, the logo, header and footer and the mentions of the receipt; its tests and detections
// act at once with the unsaved drafts. Everything it shows is in the window's working copy, so
// it is built again from there after each change that adds or removes a block.
class SettingsPrintingTab : public SettingsRebuiltTab {
    Q_OBJECT

public:
    SettingsPrintingTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsPrintingTab() override;

private:
    QWidget* buildBody() override;
    void buildPrinter(QVBoxLayout* column, QWidget* body);
    void buildAfterSale(QVBoxLayout* column, QWidget* body);
    void buildLogo(QVBoxLayout* column, QWidget* body);
    void buildMentions(QVBoxLayout* column, QWidget* body);
    void addSwitch(QVBoxLayout* column, QWidget* body, const QString& label, bool* value, const QString& key, bool redraw = false);

    QuillonSettingsDialog& _dialog;
};
