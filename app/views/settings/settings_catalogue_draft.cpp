/*
 * Holds the catalogue settings as plain values between loading and saving: load() copies them out
 * of the provider, the edit methods change them, and addTo() copies them into the update. The VAT
 * switch and the default rate are tied together, so they are changed through two methods that keep
 * them consistent. The pair as loaded stays beside the edited one, and comparing the two tells
 * whether the VAT regime has moved. The rest turns that state into French messages and reads rates
 * typed or picked as text.
 */
#include "views/settings/settings_catalogue_draft.h"

#include <cmath>

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"
#include "views/settings/settings_rows.h"

SettingsCatalogueDraft SettingsCatalogueDraft::load(const SettingsProvider& settings)
{
    SettingsCatalogueDraft d;
    d.catalogDisplayMode = settings.catalogDisplayMode();
    d.posLayoutMode = settings.posLayoutMode();
    d.defaultVatRate = settings.defaultVatRate();
    d.pricesIncludeTax = settings.pricesIncludeTax();
    d.lowStockThreshold = settings.lowStockThreshold();
    d.defaultWarehouseId = settings.defaultWarehouseId();
    d.allowCustomPrice = settings.allowCustomPrice();
    d.isVatDisabled = settings.isVatDisabled();
    d.removeVatForPassager = settings.removeVatForPassager();
    d.businessDayCutoffHour = settings.businessDayCutoffHour();
    d.useServiceChannelVat = settings.useServiceChannelVat();
    d.dineInVatRate = settings.dineInVatRate();
    d.takeawayVatRate = settings.takeawayVatRate();
    d.deliveryVatRate = settings.deliveryVatRate();
    d.warnCashLimit5000B2b = settings.warnCashLimit5000B2b();
    d.warnOrBlockCashLimit20000 = settings.warnOrBlockCashLimit20000();
    d.trackCashStampDuty025 = settings.trackCashStampDuty025();
    d.autoFetchOnlineImages = settings.autoFetchOnlineImages();
    // The baseline is taken from the draft's own copies, so a fresh draft compares as unchanged.
    // Later edits leave it alone and addTo() does not write it.
    d._initialVatDisabled = d.isVatDisabled;
    d._initialDefaultVatRate = d.defaultVatRate;
    return d;
}

void SettingsCatalogueDraft::addTo(SettingsUpdate& u) const
{
    // This list mirrors the one in load(). A field added there but not here could be edited in the
    // tab, yet its new value would not reach the update.
    u.catalogDisplayMode = catalogDisplayMode;
    u.posLayoutMode = posLayoutMode;
    // The rate is passed on even while VAT is off, so a draft with VAT off at 20 stores 20
    // although vatRateToApply() gives 0.
    u.defaultVatRate = defaultVatRate;
    u.pricesIncludeTax = pricesIncludeTax;
    u.lowStockThreshold = lowStockThreshold;
    u.defaultWarehouseId = defaultWarehouseId;
    u.allowCustomPrice = allowCustomPrice;
    u.isVatDisabled = isVatDisabled;
    u.removeVatForPassager = removeVatForPassager;
    u.businessDayCutoffHour = businessDayCutoffHour;
    u.useServiceChannelVat = useServiceChannelVat;
    u.dineInVatRate = dineInVatRate;
    u.takeawayVatRate = takeawayVatRate;
    u.deliveryVatRate = deliveryVatRate;
    u.warnCashLimit5000B2b = warnCashLimit5000B2b;
    u.warnOrBlockCashLimit20000 = warnOrBlockCashLimit20000;
    u.trackCashStampDuty025 = trackCashStampDuty025;
    u.autoFetchOnlineImages = autoFetchOnlineImages;
}

QString SettingsCatalogueDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    // An empty message means no objection, so this draft never stops a save.
    return {};
}

void SettingsCatalogueDraft::afterSave(RootHolders& holders) const
{
    // The re-rating runs inside the save, where its count makes the closing message.
    Q_UNUSED(holders);
}

void SettingsCatalogueDraft::chooseDefaultRate(double rate)
{
    defaultVatRate = rate;
    // The flag is cleared directly because setVatDisabled(false) would replace the rate just
    // chosen with 20. With VAT off, choosing 10 gives VAT on at 10; choosing 0 leaves it off.
    if (rate > 0 && isVatDisabled)
        isVatDisabled = false;
}

void SettingsCatalogueDraft::setVatDisabled(bool disabled)
{
    isVatDisabled = disabled;
    // The earlier rate is not remembered: from 10, switching VAT off and on again ends at 20,
    // which vatChanged() then reports as a change. Switching off leaves the rate untouched.
    if (!disabled)
        defaultVatRate = 20.0;
}

bool SettingsCatalogueDraft::vatChanged() const
{
    // A rate difference counts only while VAT is on, since with VAT off the applied rate is 0
    // whatever the field holds. Loaded on at 20, a rate of 20.0004 is no change and 10 is one. The
    // tolerance avoids comparing doubles for equality.
    return isVatDisabled != _initialVatDisabled || (!isVatDisabled && std::fabs(defaultVatRate - _initialDefaultVatRate) >= 0.001);
}

QString SettingsCatalogueDraft::pendingNotice() const
{
    // The choice depends on the current switch alone; whether anything changed is not tested here,
    // so the caller has to ask vatChanged() first.
    if (isVatDisabled)
        return QStringLiteral("À l'enregistrement : tous les articles seront convertis au montant HT (0% TVA) sur la caisse et mis à jour dans Kavri ERP (Dolibarr).");
    return QStringLiteral("À l'enregistrement : tous les articles passeront à ") + SettingsRows::formatRatePercent(defaultVatRate)
        + QStringLiteral(" de TVA (recalcul TTC depuis le HT) sur la caisse et dans Kavri ERP (Dolibarr).");
}

QString SettingsCatalogueDraft::savedMessage(int changed, bool erpEnabled) const
{
    // A count of zero or less gives the general message, even when the VAT regime itself was
    // changed.
    if (changed <= 0)
        return QStringLiteral("Tous les paramètres ont été enregistrés avec succès !");
    // With 12 articles, VAT off and no ERP, this reads "Paramètres enregistrés — 12 article(s)
    // passés au montant HT (0% TVA)."
    return QStringLiteral("Paramètres enregistrés — ") + QString::number(changed) + QStringLiteral(" article(s) passés ")
        + (isVatDisabled ? QStringLiteral("au montant HT (0% TVA)")
                         : QStringLiteral("à ") + SettingsRows::formatRatePercent(vatRateToApply()) + QStringLiteral(" de TVA"))
        + (erpEnabled ? QStringLiteral(" et synchronisés avec Kavri ERP") : QString()) + QLatin1Char('.');
}

QList<double> SettingsCatalogueDraft::standardRates()
{
    return { 0.0, 5.5, 7.0, 10.0, 14.0, 20.0 };
}

double SettingsCatalogueDraft::readRateChoice(const QString& entry, double fallback)
{
    QString text = entry;
    text.remove(QLatin1Char('%'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rate = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(rate) ? rate : fallback;
}
