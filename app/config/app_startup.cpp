#include "config/app_startup.h"

#include <QLockFile>

#include <QDebug>

#include <exception>
#include <stdexcept>

#include "core/sync/pos_http_overrides.h"
#include "config/settings_wiring.h"
#include "config/waiter_station_wiring.h"
#include "core/hardware/printer_service.h"
#include "core/utils/exception_text.h"
#include "core/database/pos_database.h"
#include "core/database/shifts_store.h"
#include "core/hardware/billiard_hardware_service.h"
#include "core/hardware/customer_display_service.h"
#include "core/hardware/print_queue_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/mesh_database_broadcaster.h"
#include "core/network/lan_mesh_startup.h"
#include "core/network/master_desk.h"
#include "core/hardware/printer_service.h"
#include "core/platform/preference_store.h"
#include "core/services/admin_recovery_service.h"
#include "core/services/auto_parts/auto_parts_service.h"
#include "core/services/backup_service.h"
#include "core/services/crash_telemetry_service.h"
#include "core/services/kavri_locale_controller.h"
#include "core/services/pin_pepper.h"
#include "core/services/secure_local_vault.h"
#include "core/services/sound_service.h"
#include "core/services/update_service.h"
#include "core/services/window_service.h"
#include "core/sync/dolibarr_rest_client.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/auth_provider.h"
#include "providers/billiard_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

namespace {

void bootLine(const QString& text)
{
    qDebug().noquote() << QStringLiteral("[BOOT] ") + text;
}

QString errorText(const std::exception_ptr& error)
{
    return exceptionText(error, QStringLiteral("erreur inconnue"));
}

// C++ exceptions carry no stack; the step that raised the error stands in for it.
void groupError(const char* prefix, const std::exception_ptr& error, const QString& step)
{
    qWarning().noquote() << QString::fromLatin1(prefix) + errorText(error) + u'\n' + QStringLiteral("  à l'étape : ") + step;
}

} // namespace

AppStartupServices AppStartupServices::processServices()
{
    AppStartupServices services;
    services.settings = &SettingsProvider::instance();
    services.preferences = &PreferenceStore::instance();
    services.locale = &KavriLocaleController::instance();
    services.telemetry = &CrashTelemetryService::instance();
    services.customerDisplay = &CustomerDisplayService::instance();
    services.database = &PosDatabase::instance();
    services.backups = &BackupService::instance();
    services.mesh = &LanMeshService::instance();
    services.sounds = &SoundService::instance();
    services.window = &WindowService::instance();
    services.sync = &DolibarrSyncService::instance();
    services.printQueue = &PrintQueueService::instance();
    services.billiard = &BilliardProvider::instance();
    services.updates = &UpdateService::instance();
    services.restaurant = &RestaurantProvider::instance();
    services.relays = &BilliardHardwareService::instance();
    services.testRun = PosDatabase::isTestRun();
    if (!services.testRun)
        services.instanceLockPath = PosDatabase::getPlatformDbPath(QStringLiteral("kavri_pos.lock"));
    return services;
}

AppStartup::AppStartup(AppStartupServices services)
    : _services(services)
    , _wiring(std::make_unique<SettingsWiring>(*services.settings))
    , _recovery(std::make_unique<AdminRecoveryService>(*services.database, *_wiring))
    , _httpOverrides(std::make_unique<PosHttpOverrides>(*services.settings, *services.preferences))
    , _connections(std::make_unique<QObject>())
{
}

AppStartup::~AppStartup()
{
    _connections.reset();
    _auth.reset();
    if (_services.database && _broadcaster)
        _services.database->setBroadcaster(nullptr);
    _wiring->removeFromServices();
    if (_services.sync && _services.sync->restClient().httpOverrides() == _httpOverrides.get())
        _services.sync->restClient().setHttpOverrides(nullptr);
}

RootHolderServices AppStartup::holderServices() const
{
    RootHolderServices holders;
    holders.database = _services.database;
    holders.restaurant = _services.restaurant;
    holders.billiard = _services.billiard;
    holders.sounds = _services.sounds;
    holders.erp = _services.sync;
    holders.backups = _services.backups;
    holders.relays = _services.relays;
    holders.mesh = _services.mesh;
    holders.updates = _services.updates;
    holders.recovery = _recovery.get();
    return holders;
}

void AppStartup::run()
{
    // A second copy (the icon clicked again during a slow start) would run every service over
    // the same files: each prints the queue's failed tickets, one holds the store network's
    // port the other's screens never hear from. It opens nothing and says why. Not even the
    // database: the root view's reads would open it, and its quit would then end the shift the
    // running copy still sells in.
    if (!_services.instanceLockPath.isEmpty()) {
        _instanceLock = std::make_unique<QLockFile>(_services.instanceLockPath);
        _instanceLock->setStaleLockTime(0);
        if (!_instanceLock->tryLock(0)) {
            kWarning("BOOT") << "Another copy of the program holds" << _services.instanceLockPath;
            _databaseError = QStringLiteral("Kavri POS est déjà ouvert sur ce poste (utilisez la fenêtre déjà ouverte).");
            if (_services.database)
                _services.database->refuseOpening(*_databaseError);
            _settingsGroup();
            return;
        }
    }
    // The ERP link's certificate policy (LAN exception and pinning) from the first request on.
    if (_services.sync)
        _services.sync->restClient().setHttpOverrides(_httpOverrides.get());
    if (_services.telemetry) {
        _services.telemetry->init().waitForFinished();
        _services.telemetry->installGlobalHandlers();
    }
    bootLine(QStringLiteral("1: ensureInitialized"));
    _settingsGroup();
    _databaseGroup();
    _servicesGroup();
}

void AppStartup::_settingsGroup()
{
    QString step = QStringLiteral("loadSettings");
    try {
        const SettingsResult result = _services.settings->loadSettings();
        if (!result.success)
            throw std::runtime_error(result.message.toStdString());
        step = QStringLiteral("KavriLocaleController.load");
        _services.locale->load();
        bootLine(QStringLiteral("2: loadSettings done"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        _settingsError = errorText(error);
        groupError("[BOOT_SETTINGS_ERR] ", error, step);
    }
}

void AppStartup::_databaseGroup()
{
    // Before the first PIN is read, and whatever fails below: the stored hashes carry the
    // pepper, and an authentication state made without it (the root view's own, after a failed
    // step) would refuse every operator. Without the pepper the hashes keep their form.
    try {
        PinPepper::instance().setKey(PinPepper::loadOrCreate(SecureLocalVault::instance()));
    } catch (const std::exception& error) {
        kWarning("AppStartup") << "PIN pepper not loaded:" << error.what();
    }
    QString step = QStringLiteral("initPlatformDb");
    try {
        // The services read the settings through these adapters from the first database call on.
        _wiring->installIntoServices(_services.database, _services.backups, _services.customerDisplay);
        // Only now does the display read the station's settings: asked before, it took itself
        // for switched off and kept the last customer's change on show.
        if (!_settingsError && _services.settings->customerDisplayEnabled() && _services.customerDisplay)
            _services.customerDisplay->showIdleWelcome();
        // The database's events reach the other stations through the store network.
        if (_services.database && _services.mesh) {
            _broadcaster = std::make_unique<MeshDatabaseBroadcaster>(*_services.mesh);
            _services.database->setBroadcaster(_broadcaster.get());
        }
        PosDatabase::initPlatformDb();
        bootLine(QStringLiteral("3: initPlatformDb done"));
        step = QStringLiteral("switchTenantDatabase");
        PosDatabase& database = *_services.database;
        database.switchTenantDatabase(_services.settings->activeTenantSlug());
        bootLine(QStringLiteral("4: PosDatabase initialized for tenant ") + database.activeTenantSlug());
        if (!_services.testRun && _services.backups) {
            _services.backups->runDailyBackupIfNeededAsync();
            _dailyBackupStarted = true;
        }
        step = QStringLiteral("reconcileStaleShifts");
        // Shifts left open on a past business day wait for their blind count.
        database.shifts().reconcileStaleShifts(std::nullopt, true);
        bootLine(QStringLiteral("5: reconcileStaleShifts done"));
        step = QStringLiteral("AuthProvider");
        if (!_services.sounds)
            throw std::runtime_error("no sound service was given");
        _auth = std::make_unique<AuthProvider>(database, *_services.sounds, _wiring.get());
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Without its file the station can do nothing, and its setup must not be offered again
        // over a shop's data it cannot see.
        if (step == QLatin1String("initPlatformDb") || step == QLatin1String("switchTenantDatabase"))
            _databaseError = errorText(error);
        groupError("[BOOT_DB_ERR] ", error, step);
    }
}

void AppStartup::_serviceStep(const char* name, const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        groupError("[BOOT_SERVICES_ERR] ", std::current_exception(), QString::fromLatin1(name));
    }
}

void AppStartup::_servicesGroup()
{
    SettingsProvider& settings = *_services.settings;
    _serviceStep("initLanMesh", [this] { _initLanMesh(); });
    _serviceStep("SoundService.init", [this, &settings] {
        if (!_services.sounds)
            return;
        _wiring->applySoundSettings(*_services.sounds);
        SoundService* sounds = _services.sounds;
        SettingsWiring* wiring = _wiring.get();
        QObject::connect(&settings, &SettingsProvider::changed, _connections.get(), [sounds, wiring] { wiring->applySoundSettings(*sounds); });
        sounds->init();
    });
    _serviceStep("WindowService.init", [this] {
        if (_services.window)
            _services.window->init();
    });
    _serviceStep("DolibarrSyncService.startPeriodicSync", [this, &settings] {
        if (!_services.sync)
            return;
        // The link works on the start-up's database and reads the address, the key and the
        // station's warehouse from this store.
        _services.sync->setDatabase(_services.database);
        _services.sync->bindSettings(settings);
        // The first pass comes with the first tick, or at once when the status check finds the
        // ERP back: start-up itself never waits on the network.
        if (settings.syncIntervalSeconds() > 0 && settings.isDolibarrEnabled())
            _services.sync->startPeriodicSync(settings.syncIntervalSeconds(), false);
    });
    _serviceStep("AutoPartsService.bindSettings", [&settings] {
        // The parts lookups read their tenant from the station's settings.
        AutoPartsService::instance().bindSettings(settings);
    });
    _serviceStep("PrintQueueService.initRuntime", [this] {
        if (_services.printQueue) {
            // Failed prints are kept in the tenant's database, so they survive a restart.
            if (_services.database)
                _services.printQueue->useDatabase(*_services.database);
            _services.printQueue->initRuntime(!_services.testRun);
        }
    });
    _serviceStep("BilliardProvider.loadOpenSessions", [this] {
        if (_services.billiard)
            _services.billiard->loadOpenSessions();
    });
    _serviceStep("UpdateService.init", [this] {
        if (!_services.updates)
            return;
        PosDatabase* database = _services.database;
        // The exit's shift reconcile runs here, before the file is closed for the update: once
        // closed, nothing may open it again while the installer replaces the program.
        _services.updates->setBeforeExit([database] {
            try {
                database->shifts().reconcileStaleShifts(std::nullopt, true);
            } catch (const std::exception& error) {
                kWarning("AppStartup") << "Stale shifts not reconciled before the update:" << error.what();
            }
            database->closeDatabaseForRestore();
        });
        _services.updates->init();
    });
    bootLine(QStringLiteral("6: services initialized, calling runApp"));
}

// What the master's kiosk, leisure-table, void and lane procedures need beyond its database.
void AppStartup::_wireMasterDesk()
{
    SettingsProvider* settings = _services.settings;
    DolibarrSyncService* erp = _services.sync;
    PrinterService* printers = &PrinterService::instance();
    MasterDesk::Services desk;
    desk.nextDailyCallNumber = [settings] { return settings->nextDailyCallNumber(); };
    desk.verifySupervisorPin = [settings](const QString& pin) { return settings->verifySupervisorPin(pin); };
    desk.printKitchenTicket = [printers](const KitchenOrder& order, const std::optional<QString>& station) {
        return printers->printKitchenTicket(order, station);
    };
    desk.printKitchenVoidTicket = [printers](const KitchenOrder& order, const QString& reason) { return printers->printKitchenVoidTicket(order, reason); };
    desk.printKioskTicket = [printers](const QString& code, const std::vector<CartItem>& lines, const QString& callNumber, const QString& service,
                                const QString& payment, double total, const std::optional<QString>& tent) {
        return printers->printKioskTicket(code, lines, callNumber, service, payment, total, tent);
    };
    desk.pushPendingSales = [settings, erp] {
        if (erp && settings->isDolibarrEnabled())
            (void)erp->pushPendingSalesAsync();
    };
    MasterDesk::of(*_services.mesh).setServices(std::move(desk));
}

void AppStartup::_initLanMesh()
{
    if (!_services.mesh)
        return;
    const SettingsProvider& settings = *_services.settings;
    const QString master = settings.masterServerIp().trimmed();
    _wireMasterDesk();
    WaiterStationWiring::install(*_services.mesh, *_services.settings, PrinterService::instance(), _services.sync);
    if (settings.deviceRole() == DeviceRole::masterPos)
        LanMeshStartup::startMasterServer(*_services.mesh, *_services.settings);
    else
        LanMeshStartup::startClient(*_services.mesh, master.isEmpty() ? std::nullopt : std::optional<QString>(master), *_services.settings);
}
