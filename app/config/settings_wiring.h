#pragma once

#include "config/inactivity_settings.h"
#include "core/database/database_settings.h"
#include "core/database/hospitality_settings.h"
#include "core/services/admin_recovery_service.h"
#include "providers/auth_settings.h"

class BackupService;
class CustomerDisplayService;
class PosDatabase;
class SettingsProvider;
class SoundService;

// The settings store seen through the small interfaces that other subsystems ask for. Reads are
// plain field reads of the store at the moment of the call, so a saved change applies at once.
// Does not own the store; lives as long as the process (or the test) that wires it.
class SettingsWiring : public AuthSettings,
                       public AdminRecoverySettings,
                       public InactivitySettings,
                       public DatabaseSettings,
                       public HospitalitySettings {
public:
    explicit SettingsWiring(SettingsProvider& settings);

    // Hands these adapters and the settings readers to the services: the given ones (null
    // ones are skipped; the database also gets the venue settings of its restaurant snapshot)
    // and the process's printer and scale services.
    // removeFromServices() takes the adapters back before this object goes.
    void installIntoServices(PosDatabase* database, BackupService* backups, CustomerDisplayService* display);
    void removeFromServices();
    // The sound switches of the store, handed to the sound service.
    void applySoundSettings(SoundService& sounds) const;

    // AuthSettings
    bool verifySupervisorPin(const QString& pin) const override;
    bool hasSupervisorPin() const override;
    int supervisorPinLength() const override;
    // DatabaseSettings: the station named in the audit journal
    QString stationName() const override;
    // AdminRecoverySettings
    QString adminRecoveryCodeHash() const override;
    void setAdminRecoveryCodeHash(const QString& hash) override;
    // InactivitySettings
    bool isLoaded() const override;
    bool isSetupCompleted() const override;
    int autoLockMinutes() const override;
    bool isKdsMode() const override;
    bool isKioskMode() const override;
    bool isOrderCallingMode() const override;
    // DatabaseSettings
    qint64 warehouseId() const override;
    void saveDolibarrWarehouseId(qint64 warehouseId) override;
    bool preventNegativeInventory() const override;
    int businessDayCutoffHour() const override;
    QString stationCode() const override;
    qint64 dolibarrCashAccountId() const override;
    bool syncsThroughMaster() const override;
    // HospitalitySettings
    QString effectiveRestaurantBrandName() const override;
    QString currencySymbol() const override;
    RestaurantVisualIdentity visualIdentity() const override;
    void saveVisualIdentityFromMesh(const RestaurantVisualIdentity& identity) override;

    SettingsProvider& settings() const { return _settings; }

private:
    SettingsProvider& _settings;
    PosDatabase* _database = nullptr;
};
