#pragma once

#include <optional>

#include <QWidget>

#include "views/settings/settings_catalogue_draft.h"

class QVBoxLayout;
class QuillonSettingsDialog;
class SettingsChoiceCard;
class SettingsLiveBlock;
class ToggleSwitch;

// Tab 2 "Catalogue & Articles": edits the window's working copy. The VAT regime, the default
// rate and the re-rating notice follow each other as they change; the channel rates show only
// for a restaurant or a fast-food with VAT on. See settings_catalogue_tax.cpp for the taxes.
class SettingsCatalogueTab : public QWidget {
    Q_OBJECT

public:
    SettingsCatalogueTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsCatalogueTab() override;

private:
    SettingsCatalogueDraft& draft() const;
    void buildDisplayModes(QVBoxLayout* column);
    void buildArticles(QVBoxLayout* column);
    void buildRate(QVBoxLayout* column, QWidget* into);
    void buildFiscal(QVBoxLayout* column);
    void buildChannels(QVBoxLayout* column, QWidget* into);
    void buildCashRules(QVBoxLayout* column);
    void addSwitch(QVBoxLayout* column, QWidget* into, const QString& label, bool SettingsCatalogueDraft::*member, const QString& key = QString(),
                   const std::optional<QString>& subtitle = std::nullopt);
    // After the regime or the default rate changed.
    void vatMoved();

    QuillonSettingsDialog& _dialog;
    SettingsLiveBlock* _rateBlock = nullptr;
    SettingsLiveBlock* _noticeBlock = nullptr;
    SettingsLiveBlock* _channelBlock = nullptr;
    ToggleSwitch* _vatOff = nullptr;
};
