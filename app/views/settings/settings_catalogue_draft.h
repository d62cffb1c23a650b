#pragma once

#include <QList>
#include <QString>

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 2 "Catalogue & Articles" edits before "Enregistrer", and what its values change outside the store
// once saved. The VAT regime and default rate as loaded decide whether the save re-rates every
// product.
struct SettingsCatalogueDraft {
    QString catalogDisplayMode = QStringLiteral("categoriesFirst");
    QString posLayoutMode = QStringLiteral("visual");
    double defaultVatRate = 20.0;
    bool pricesIncludeTax = true;
    qint64 lowStockThreshold = 5;
    qint64 defaultWarehouseId = 1;
    bool allowCustomPrice = true;
    bool isVatDisabled = false;
    // Also edited by the printing tab.
    bool removeVatForPassager = false;
    qint64 businessDayCutoffHour = 5;
    bool useServiceChannelVat = false;
    double dineInVatRate = 10.0;
    double takeawayVatRate = 10.0;
    double deliveryVatRate = 10.0;
    bool warnCashLimit5000B2b = true;
    bool warnOrBlockCashLimit20000 = true;
    bool trackCashStampDuty025 = false;
    bool autoFetchOnlineImages = false;

    // As loaded.
    bool _initialVatDisabled = false;
    double _initialDefaultVatRate = 20.0;

    static SettingsCatalogueDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;

    // A rate above 0 turns VAT back on; 0 leaves the regime as it is.
    void chooseDefaultRate(double rate);
    // Turning VAT back on starts again from 20 %.
    void setVatDisabled(bool disabled);
    // The regime differs from as loaded, or VAT is on at a rate 0.001 or more from the loaded one.
    bool vatChanged() const;
    // Also while VAT stays off, so articles added since are brought to 0 % as well.
    bool appliesVatOnSave() const { return vatChanged() || isVatDisabled; }
    double vatRateToApply() const { return isVatDisabled ? 0.0 : defaultVatRate; }
    // What the tab announces while vatChanged().
    QString pendingNotice() const;
    // The save's message when it brought `changed` articles to the new rate.
    QString savedMessage(int changed, bool erpEnabled) const;

    static QList<double> standardRates();
    // "5,5%" or "20%" as a rate; `fallback` when it does not read.
    static double readRateChoice(const QString& entry, double fallback);
};
