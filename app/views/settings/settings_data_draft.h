#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/models/dolibarr_bank_account.h"
#include "app/models/dolibarr_warehouse.h"

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 7 "Base de données & Sync" edits before "Enregistrer", and what its values change outside the store
// once saved.
struct SettingsDataDraft {
    QString dolibarrUrl;
    // A secret: only ever shown obscured.
    QString dolibarrApiKey;
    bool allowLanHttp = false;
    qint64 dolibarrWarehouseId = 0;
    qint64 dolibarrCashAccountId = 0;
    qint64 dolibarrCardAccountId = 0;
    qint64 dolibarrCheckAccountId = 0;
    qint64 dolibarrTransferAccountId = 0;
    qint64 dolibarrMobileAccountId = 0;
    qint64 dolibarrVoucherAccountId = 0;
    qint64 dolibarrCheckPaymentId = 7;
    qint64 dolibarrTransferPaymentId = 2;
    qint64 dolibarrMobilePaymentId = 6;
    qint64 dolibarrVoucherPaymentId = 7;
    qint64 dolibarrDefaultClientId = 0;
    qint64 syncIntervalSeconds = 15;
    // Hot standby of the store network (also shown by the restaurant tab).
    bool hotStandbyEnabled = false;
    qint64 hotStandbySyncIntervalSec = 15;
    qint64 hotStandbyFailoverMisses = 3;
    QString standbySecondaryHostUrl;

    // The ERP's lists offered for the selections: the store's cached ones when its address and
    // key are set, else empty, until fetched in this window.
    std::vector<DolibarrWarehouse> availableWarehouses;
    std::vector<DolibarrBankAccount> availableBankAccounts;
    bool _erpListsFetched = false;
    QString _initialDolibarrApiKey;
    // What the tab's actions are doing (never saved); a tab built again shows them as they are.
    bool _listsLoading = false;
    bool _testRunning = false;
    bool _syncRunning = false;
    QString _statusText;
    bool _exportRunning = false;
    bool _restoreRunning = false;
    bool _cleanupRunning = false;
    // Set by beforeSave: the name of each chosen record of the lists, else the store's; blank
    // for none.
    std::optional<QString> _selectedWarehouseName;
    std::optional<QString> _selectedCashAccountName;
    std::optional<QString> _selectedCardAccountName;

    static SettingsDataDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Right before the main save: hands the store the window's lists and settles the names of
    // the selections, so that one save writes the ids with their names.
    void beforeSave(RootHolders& holders);
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;
    // Whether the save hands the store the window's lists (fetched here, or the link blanked).
    bool replacesCachedLists() const;
};
