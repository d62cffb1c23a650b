#pragma once

#include "config/root_holders.h"
#include "config/settings_wiring.h"
#include "core/hardware/billiard_hardware_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/admin_recovery_service.h"
#include "core/services/backup_service.h"
#include "core/services/sound_service.h"
#include "core/services/update_service.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/billiard_provider.h"
#include "providers/restaurant_provider.h"

// What a test's root holders are built on: the test's database, a recovery code service over
// that database and the test's settings store, the services the test made itself, and for each
// one it did not make the process's own, named here so that the test says what it shares.
// Lives as long as the holders built on it.
class TestRootServices {
public:
    TestRootServices(PosDatabase& database, SettingsProvider& settings)
        : _database(database)
        , _recoverySettings(settings)
        , _recovery(database, _recoverySettings)
    {
    }

    RootHolderServices with(RootHolderServices own = {})
    {
        own.database = &_database;
        own.recovery = &_recovery;
        if (!own.restaurant)
            own.restaurant = &RestaurantProvider::instance();
        if (!own.billiard)
            own.billiard = &BilliardProvider::instance();
        if (!own.sounds)
            own.sounds = &SoundService::instance();
        if (!own.erp)
            own.erp = &DolibarrSyncService::instance();
        if (!own.backups)
            own.backups = &BackupService::instance();
        if (!own.relays)
            own.relays = &BilliardHardwareService::instance();
        if (!own.mesh)
            own.mesh = &LanMeshService::instance();
        if (!own.updates)
            own.updates = &UpdateService::instance();
        return own;
    }

    AdminRecoveryService& recovery() { return _recovery; }

private:
    PosDatabase& _database;
    SettingsWiring _recoverySettings;
    AdminRecoveryService _recovery;
};
