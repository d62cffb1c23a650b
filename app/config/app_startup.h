#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "config/root_holders.h"

class AdminRecoveryService;
class AuthProvider;
class BackupService;
class BilliardHardwareService;
class BilliardProvider;
class CrashTelemetryService;
class CustomerDisplayService;
class DolibarrSyncService;
class KavriLocaleController;
class LanMeshService;
class PosDatabase;
class QObject;
class PosHttpOverrides;
class QLockFile;
class PreferenceStore;
class PrintQueueService;
class RestaurantProvider;
class SettingsProvider;
class MeshDatabaseBroadcaster;
class SettingsWiring;
class SoundService;
class UpdateService;
class WindowService;

// What start-up works with; processServices() gives the process's own objects. None is owned.
// The settings store, the preferences and the database are required.
struct AppStartupServices {
    SettingsProvider* settings = nullptr;
    PreferenceStore* preferences = nullptr;
    KavriLocaleController* locale = nullptr;
    CrashTelemetryService* telemetry = nullptr;
    CustomerDisplayService* customerDisplay = nullptr;
    PosDatabase* database = nullptr;
    BackupService* backups = nullptr;
    LanMeshService* mesh = nullptr;
    SoundService* sounds = nullptr;
    WindowService* window = nullptr;
    DolibarrSyncService* sync = nullptr;
    PrintQueueService* printQueue = nullptr;
    BilliardProvider* billiard = nullptr;
    UpdateService* updates = nullptr;
    RestaurantProvider* restaurant = nullptr;
    BilliardHardwareService* relays = nullptr;
    // The test-run flag (KAVRI_TEST_RUN): no daily backup, no automatic print retry.
    bool testRun = false;
    // The file one running copy of the program holds (beside the databases); empty: none is
    // taken (a test run's own start-ups).
    QString instanceLockPath;

    static AppStartupServices processServices();
};

// Prepares the process-wide services in a fixed order and logs a numbered "[BOOT] " line
// after each stage. The settings, database and services groups each catch their own failure,
// log it ("[BOOT_SETTINGS_ERR] ", "[BOOT_DB_ERR] ", "[BOOT_SERVICES_ERR] ") and start-up goes
// on with the next group; a step of the services group that fails does not keep the steps after
// it from running. Nothing here stops the root view from being shown.
//
// UI thread. Lives as long as the root view it prepares: it owns the authentication state it
// creates and the settings adapters that the services were given.
class AppStartup {
public:
    explicit AppStartup(AppStartupServices services);
    ~AppStartup();
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;

    // Runs every stage once.
    void run();

    // The authentication state made by the database group, or null when the group failed
    // before making it (the root view then makes its own).
    AuthProvider* authProvider() const { return _auth.get(); }
    SettingsWiring& wiring() const { return *_wiring; }
    // The administrator recovery code service over the start-up's database and settings.
    AdminRecoveryService& recovery() const { return *_recovery; }
    // What the root view's state holders are built on: the start-up's own services.
    RootHolderServices holderServices() const;
    // The error of the settings group, when it failed.
    std::optional<QString> settingsError() const { return _settingsError; }
    // The error of opening the station's database, when it could not be opened.
    std::optional<QString> databaseError() const { return _databaseError; }
    bool dailyBackupStarted() const { return _dailyBackupStarted; }

    // Starts the store network for the station's device role; does not wait for it.
    void _wireMasterDesk();
    void _initLanMesh();
    // One step of the services group: its failure is logged and the next step runs.
    void _serviceStep(const char* name, const std::function<void()>& step);

private:
    void _settingsGroup();
    void _databaseGroup();
    void _servicesGroup();

    AppStartupServices _services;
    std::unique_ptr<QLockFile> _instanceLock;
    std::unique_ptr<SettingsWiring> _wiring;
    std::unique_ptr<AdminRecoveryService> _recovery;
    std::unique_ptr<MeshDatabaseBroadcaster> _broadcaster;
    std::unique_ptr<PosHttpOverrides> _httpOverrides;
    std::unique_ptr<AuthProvider> _auth;
    // Receiver of the connections start-up makes, so that they end with it.
    std::unique_ptr<QObject> _connections;
    std::optional<QString> _settingsError;
    std::optional<QString> _databaseError;
    bool _dailyBackupStarted = false;
};
