#include "providers/settings_provider.h"

#include <QTimer>

#include "core/platform/preference_store.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace {

template <typename Record>
QString encodeList(const std::vector<Record>& records)
{
    QVariantList maps;
    for (const Record& record : records)
        maps.append(record.toMap());
    return JsonText::writeString(maps);
}

} // namespace

SettingsResult SettingsProvider::setWarehouse(qint64 id, const QString& name)
{
    // Each value is held once it is stored: the sales take their stock from the warehouse the
    // file names, not from one the manager was told could not be chosen.
    const SettingsResult refused{false, QStringLiteral("L'entrepôt choisi n'a pas pu être enregistré.")};
    if (!writeValue(QStringLiteral("pos_dolibarr_warehouse_id"), id))
        return refused;
    _dolibarrWarehouseId = id;
    const qint64 localDefault = id < 1 ? 1 : id;
    if (!writeValue(QStringLiteral("pos_default_warehouse_id"), localDefault))
        return refused;
    _defaultWarehouseId = localDefault;
    if (!writeValue(QStringLiteral("pos_selected_warehouse_name"), name.trimmed()))
        return refused;
    _selectedWarehouseName = name.trimmed();
    emit changed();
    return {};
}

void SettingsProvider::setAvailableWarehouses(const std::vector<DolibarrWarehouse>& warehouses, bool preserveSelectedId)
{
    _availableWarehouses = warehouses;
    if (!warehouses.empty()) {
        const auto held = std::find_if(warehouses.begin(), warehouses.end(),
                                       [this](const DolibarrWarehouse& w) { return w.id == _dolibarrWarehouseId; });
        if (_dolibarrWarehouseId > 0 && held != warehouses.end()) {
            _selectedWarehouseName = held->displayName();
        } else if (_dolibarrWarehouseId <= 0 || !preserveSelectedId) {
            _dolibarrWarehouseId = warehouses.front().id;
            _selectedWarehouseName = warehouses.front().displayName();
        }
    } else if (!preserveSelectedId) {
        _dolibarrWarehouseId = 0;
        _selectedWarehouseName.clear();
    }
    emit changed();
    QTimer::singleShot(0, this, [this, preserveSelectedId] { cacheWarehouses(preserveSelectedId); });
}

void SettingsProvider::cacheWarehouses(bool preserveSelectedId)
{
    PreferenceStore& store = *_services.preferences;
    bool ok = true;
    if (_availableWarehouses.empty()) {
        ok = store.remove(QStringLiteral("pos_cached_warehouses"));
        if (!preserveSelectedId)
            ok = ok && store.remove(QStringLiteral("pos_dolibarr_warehouse_id"))
                && store.remove(QStringLiteral("pos_selected_warehouse_name"));
    } else {
        ok = store.setString(QStringLiteral("pos_cached_warehouses"), encodeList(_availableWarehouses))
            && store.setString(QStringLiteral("pos_cached_tenant_slug"), activeTenantSlug());
        if (ok && _dolibarrWarehouseId > 0)
            ok = store.setInt(QStringLiteral("pos_dolibarr_warehouse_id"), _dolibarrWarehouseId);
        if (ok && !_selectedWarehouseName.isEmpty())
            ok = store.setString(QStringLiteral("pos_selected_warehouse_name"), _selectedWarehouseName);
    }
    if (!ok)
        kDebug("SettingsProvider") << QStringLiteral("Error caching warehouses: the preference store refused the write");
}

void SettingsProvider::setAvailableBankAccounts(const std::vector<DolibarrBankAccount>& accounts)
{
    _availableBankAccounts = accounts;
    if (accounts.empty()) {
        _dolibarrCashAccountId = 0;
        _dolibarrCardAccountId = 0;
        _selectedCashAccountName.clear();
        _selectedCardAccountName.clear();
    } else {
        const auto choose = [&accounts](qint64 heldId, bool wantCash) -> const DolibarrBankAccount& {
            if (heldId > 0)
                for (const DolibarrBankAccount& account : accounts)
                    if (account.id == heldId)
                        return account;
            for (const DolibarrBankAccount& account : accounts)
                if (account.isCashAccount() == wantCash)
                    return account;
            return accounts.front();
        };
        const DolibarrBankAccount& cash = choose(_dolibarrCashAccountId, true);
        const DolibarrBankAccount& card = choose(_dolibarrCardAccountId, false);
        _dolibarrCashAccountId = cash.id;
        _selectedCashAccountName = cash.displayName();
        _dolibarrCardAccountId = card.id;
        _selectedCardAccountName = card.displayName();
    }
    emit changed();
    QTimer::singleShot(0, this, [this] { cacheBankAccounts(); });
}

void SettingsProvider::cacheBankAccounts()
{
    PreferenceStore& store = *_services.preferences;
    bool ok = true;
    if (_availableBankAccounts.empty()) {
        for (const char* key : {"pos_cached_bank_accounts", "pos_dolibarr_cash_account_id", "pos_dolibarr_card_account_id",
                                "pos_selected_cash_account_name", "pos_selected_card_account_name"})
            ok = ok && store.remove(QString::fromLatin1(key));
    } else {
        ok = store.setString(QStringLiteral("pos_cached_bank_accounts"), encodeList(_availableBankAccounts))
            && store.setString(QStringLiteral("pos_cached_tenant_slug"), activeTenantSlug());
        if (ok && _dolibarrCashAccountId > 0)
            ok = store.setInt(QStringLiteral("pos_dolibarr_cash_account_id"), _dolibarrCashAccountId);
        if (ok && _dolibarrCardAccountId > 0)
            ok = store.setInt(QStringLiteral("pos_dolibarr_card_account_id"), _dolibarrCardAccountId);
        if (ok && !_selectedCashAccountName.isEmpty())
            ok = store.setString(QStringLiteral("pos_selected_cash_account_name"), _selectedCashAccountName);
        if (ok && !_selectedCardAccountName.isEmpty())
            ok = store.setString(QStringLiteral("pos_selected_card_account_name"), _selectedCardAccountName);
    }
    if (!ok)
        kDebug("SettingsProvider") << QStringLiteral("Error caching bank accounts: the preference store refused the write");
}

SettingsResult SettingsProvider::setDolibarrDefaultClientId(qint64 id)
{
    const qint64 value = id < 1 ? 0 : id;
    if (value == _dolibarrDefaultClientId)
        return {};
    const bool ok = value == 0 ? removeKey(QStringLiteral("pos_dolibarr_default_client_id"))
                               : writeValue(QStringLiteral("pos_dolibarr_default_client_id"), value);
    if (!ok)
        return {false, QStringLiteral("Le client de passage de l'ERP n'a pas pu être enregistré.")};
    _dolibarrDefaultClientId = value;
    emit changed();
    return {};
}
