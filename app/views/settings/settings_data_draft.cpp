/*
 * Copies the ERP link, synchronisation and hot-standby settings from the store into a draft, and
 * the edited values back into one update. load() fills the draft, refusal() checks the address,
 * beforeSave() hands over the lists and settles the selection names, and addTo() puts ids and
 * names into the update. beforeSave() must run before addTo(): it is what fills the names and it
 * may reset account ids.
 */
#include "views/settings/settings_data_draft.h"

#include <algorithm>

#include "config/root_holders.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

namespace {

// An id of 0 or below means no choice and gives nothing, even when a name is stored. Otherwise the
// list's record wins and the stored name is used only when the id is not listed. With records 3
// and 5 in the list, id 5 gives that record's name and id 9 gives the stored one, or nothing if
// that is empty.
template <typename Record>
std::optional<QString> nameIn(const std::vector<Record>& list, qint64 id, const QString& stored)
{
    if (id <= 0)
        return std::nullopt;
    const auto held = std::find_if(list.begin(), list.end(), [id](const Record& r) { return r.id == id; });
    if (held != list.end())
        return held->displayName();
    if (!stored.isEmpty())
        return stored;
    return std::nullopt;
}

} // namespace

SettingsDataDraft SettingsDataDraft::load(const SettingsProvider& settings)
{
    SettingsDataDraft d;
    d.dolibarrUrl = settings.dolibarrUrl();
    d.dolibarrApiKey = settings.dolibarrApiKey();
    // The reference addTo() compares with to tell an edited key from an untouched one.
    d._initialDolibarrApiKey = d.dolibarrApiKey;
    d.allowLanHttp = settings.allowLanHttp();
    d.dolibarrWarehouseId = settings.dolibarrWarehouseId();
    d.dolibarrCashAccountId = settings.dolibarrCashAccountId();
    d.dolibarrCardAccountId = settings.dolibarrCardAccountId();
    d.dolibarrCheckAccountId = settings.dolibarrCheckAccountId();
    d.dolibarrTransferAccountId = settings.dolibarrTransferAccountId();
    d.dolibarrMobileAccountId = settings.dolibarrMobileAccountId();
    d.dolibarrVoucherAccountId = settings.dolibarrVoucherAccountId();
    d.dolibarrCheckPaymentId = settings.dolibarrCheckPaymentId();
    d.dolibarrTransferPaymentId = settings.dolibarrTransferPaymentId();
    d.dolibarrMobilePaymentId = settings.dolibarrMobilePaymentId();
    d.dolibarrVoucherPaymentId = settings.dolibarrVoucherPaymentId();
    d.dolibarrDefaultClientId = settings.dolibarrDefaultClientId();
    d.syncIntervalSeconds = settings.syncIntervalSeconds();
    d.hotStandbyEnabled = settings.hotStandbyEnabled();
    d.hotStandbySyncIntervalSec = settings.hotStandbySyncIntervalSec();
    d.hotStandbyFailoverMisses = settings.hotStandbyFailoverMisses();
    d.standbySecondaryHostUrl = settings.standbySecondaryHostUrl();
    if (!settings.dolibarrUrl().trimmed().isEmpty() && !settings.dolibarrApiKey().trimmed().isEmpty()) {
        d.availableWarehouses = settings.availableWarehouses();
        d.availableBankAccounts = settings.availableBankAccounts();
    }
    return d;
}

void SettingsDataDraft::addTo(SettingsUpdate& u) const
{
    // Spaces are dropped on the way out only; the draft keeps the address as typed.
    u.dolibarrUrl = dolibarrUrl.trimmed();
    // Rewritten only when edited: a key the vault could not open loads as empty, and a save of
    // other settings would replace the sealed key by nothing.
    if (dolibarrApiKey.trimmed() != _initialDolibarrApiKey.trimmed())
        u.dolibarrApiKey = dolibarrApiKey.trimmed();
    u.allowLanHttp = allowLanHttp;
    u.dolibarrWarehouseId = dolibarrWarehouseId;
    u.dolibarrCashAccountId = dolibarrCashAccountId;
    u.dolibarrCardAccountId = dolibarrCardAccountId;
    u.dolibarrCheckAccountId = dolibarrCheckAccountId;
    u.dolibarrTransferAccountId = dolibarrTransferAccountId;
    u.dolibarrMobileAccountId = dolibarrMobileAccountId;
    u.dolibarrVoucherAccountId = dolibarrVoucherAccountId;
    u.dolibarrCheckPaymentId = dolibarrCheckPaymentId;
    u.dolibarrTransferPaymentId = dolibarrTransferPaymentId;
    u.dolibarrMobilePaymentId = dolibarrMobilePaymentId;
    u.dolibarrVoucherPaymentId = dolibarrVoucherPaymentId;
    u.dolibarrDefaultClientId = dolibarrDefaultClientId;
    u.syncIntervalSeconds = syncIntervalSeconds;
    u.hotStandbyEnabled = hotStandbyEnabled;
    u.hotStandbySyncIntervalSec = hotStandbySyncIntervalSec;
    u.hotStandbyFailoverMisses = hotStandbyFailoverMisses;
    u.standbySecondaryHostUrl = standbySecondaryHostUrl.trimmed();
    // These are nullopt until beforeSave() has run; after it each holds a string, empty when
    // nothing is chosen.
    u.selectedWarehouseName = _selectedWarehouseName;
    u.selectedCashAccountName = _selectedCashAccountName;
    u.selectedCardAccountName = _selectedCardAccountName;
}

bool SettingsDataDraft::replacesCachedLists() const
{
    // When none of these holds, the lists in the draft are just the store's own, and beforeSave()
    // leaves the cache alone.
    return _erpListsFetched || dolibarrUrl.trimmed().isEmpty() || dolibarrApiKey.trimmed().isEmpty();
}

QString SettingsDataDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    const QString url = dolibarrUrl.trimmed();
    // A blank address means working without the ERP, which is allowed, so it is not sent to the
    // validator.
    if (url.isEmpty())
        return {};
    // The check uses the draft's allowLanHttp, so a change of that option counts before it is
    // saved. No objection becomes an empty string, which lets the save go on.
    return DolibarrSyncService::validateDolibarrUrl(url, allowLanHttp).value_or(QString());
}

void SettingsDataDraft::beforeSave(RootHolders& holders)
{
    SettingsProvider& settings = holders.settings();
    if (replacesCachedLists()) {
        const bool linked = !dolibarrUrl.trimmed().isEmpty() && !dolibarrApiKey.trimmed().isEmpty();
        // A blanked link hands over empty lists whatever the draft still holds, so the store does
        // not keep records of an ERP it no longer uses.
        settings.setAvailableWarehouses(linked ? availableWarehouses : std::vector<DolibarrWarehouse>{}, true);
        settings.setAvailableBankAccounts(linked ? availableBankAccounts : std::vector<DolibarrBankAccount>{});
        // Without lists the store forgets its accounts on its next write of the cache; the ids
        // go with them, so the file read again says what the station shows now.
        if (!linked)
            dolibarrCashAccountId = dolibarrCardAccountId = 0;
    }
    // Has to follow the block above: when the link is blanked both account ids are 0 by now, so
    // their names come out empty too.
    _selectedWarehouseName = nameIn(availableWarehouses, dolibarrWarehouseId, settings.selectedWarehouseName()).value_or(QString());
    _selectedCashAccountName = nameIn(availableBankAccounts, dolibarrCashAccountId, settings.selectedCashAccountName()).value_or(QString());
    _selectedCardAccountName = nameIn(availableBankAccounts, dolibarrCardAccountId, settings.selectedCardAccountName()).value_or(QString());
}

void SettingsDataDraft::afterSave(RootHolders& holders) const
{
    // The lists and the selections went with the main save.
    Q_UNUSED(holders);
}
