// What the database reads of the station's settings, and the fiscal ticket references it hands out.

#include "providers/settings_provider.h"

#include <stdexcept>

#include "core/database/database_settings.h"
#include "core/database/pos_database.h"
#include "core/database/fiscal_store.h"

namespace {

// Reads the store's fields at each call, so the database always sees the current settings.
class SettingsDatabaseLink final : public DatabaseSettings {
public:
    explicit SettingsDatabaseLink(SettingsProvider& settings)
        : _settings(settings)
    {
    }

    qint64 warehouseId() const override { return _settings.warehouseId(); }

    // Goes through saveSettings, so the choice is persisted and listeners are told. The interface
    // returns nothing, so a refused save reaches the caller as an exception carrying the message.
    void saveDolibarrWarehouseId(qint64 warehouseId) override
    {
        SettingsUpdate update;
        update.dolibarrWarehouseId = warehouseId;
        const SettingsResult result = _settings.saveSettings(update);
        if (!result.success)
            throw std::runtime_error(result.message.toStdString());
    }

    bool preventNegativeInventory() const override { return _settings.preventNegativeInventory(); }
    int businessDayCutoffHour() const override { return int(_settings.businessDayCutoffHour()); }
    QString stationCode() const override { return _settings.stationCode(); }
    QString stationName() const override { return _settings.stationName(); }
    qint64 dolibarrCashAccountId() const override { return _settings.dolibarrCashAccountId(); }
    // True only for a secondary till with synchronisation through the master switched on; a kiosk
    // answers false.
    bool syncsThroughMaster() const override { return !_settings.shouldPushSalesDirectlyToDolibarr(); }

private:
    // A plain reference is enough because the store owns this link and so outlives it.
    SettingsProvider& _settings;
};

} // namespace

DatabaseSettings& SettingsProvider::databaseSettings()
{
    // Created at the first call and kept, so each caller gets the same address; the destructor
    // relies on that when it compares pointers.
    if (!_databaseSettings)
        _databaseSettings = std::make_unique<SettingsDatabaseLink>(*this);
    return *_databaseSettings;
}

QString SettingsProvider::nextMonotonicFiscalTicketRef(const QString& prefix, const std::optional<QString>& stationCode)
{
    // Without a database there is no safe local number to fall back on, so the call throws instead
    // of returning an empty reference.
    if (!_services.database)
        throw std::runtime_error("Aucune base de données : la référence du ticket ne peut pas être attribuée.");
    return _services.database->fiscal().nextMonotonicFiscalRef(prefix, stationCode);
}
