/*
 * Declares the sales tab, whose build methods each fill a part of one column with controls bound
 * to the window's draft.
 */
#pragma once

#include <optional>

#include <QWidget>

#include "views/settings/settings_sales_draft.h"

class QPushButton;
class QVBoxLayout;
class QuillonSettingsDialog;
class SettingsLiveBlock;
class ToggleSwitch;

// Tab 1 "Ventes & Paiements": edits the window's working copy.
class SettingsSalesTab : public QWidget {
    Q_OBJECT

public:
    SettingsSalesTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsSalesTab() override;

private:
    SettingsSalesDraft& draft() const;
    void buildSounds(QVBoxLayout* column);
    void buildArticles(QVBoxLayout* column);
    void buildPayment(QVBoxLayout* column);
    void buildSecurity(QVBoxLayout* column);
    ToggleSwitch* addSwitch(QVBoxLayout* column, const QString& label, bool SettingsSalesDraft::*member, const QString& key,
                            const std::optional<QString>& subtitle = std::nullopt);

    QuillonSettingsDialog& _dialog;
    // Null until buildSounds has created it.
    SettingsLiveBlock* _soundGroup = nullptr;
    QPushButton* _audioButton = nullptr;
    // The receipt pair, kept so that a change to either switch can set both again from the draft.
    ToggleSwitch* _preview = nullptr;
    ToggleSwitch* _autoPrint = nullptr;
};
