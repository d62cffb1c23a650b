/*
 * Runs the application's start-up over real services that live in the test's own folders and on
 * loopback, and checks what was started, what was skipped and what was logged. The fixture builds
 * the services and lends them to AppStartup as plain pointers; run() then loads settings, opens
 * the tenant database and starts the services. BootLog captures the messages of that run, so the
 * order of stages can be compared as text. The failure tests hand the start-up's results to a root
 * view to see the error page. Some tests call a single step directly instead of run().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <memory>

#include "../providers/settings_fixture.h"
#include "config/app_startup.h"
#include "config/root_app_view.h"
#include "config/settings_wiring.h"
#include <QLabel>
#include "core/database/pos_database.h"
#include "core/database/shifts_store.h"
#include "core/database/sqlite_connection.h"
#include "../core/database/sales_test_support.h"
#include "core/hardware/billiard_hardware_service.h"
#include "core/hardware/customer_display_service.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/backup_service.h"
#include "core/services/crash_telemetry_service.h"
#include "core/services/kavri_locale_controller.h"
#include "core/services/pin_pepper.h"
#include "core/services/sound_service.h"
#include "core/services/update_service.h"
#include "core/services/window_service.h"
#include "core/sync/dolibarr_rest_client.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/auth_provider.h"
#include "providers/billiard_provider.h"
#include "providers/restaurant_provider.h"
#include "test_support.h"
#include "pos_database_test_access.h"

namespace {

// The debug lines written while it lives.
class BootLog {
public:
    // Qt takes a plain function as message handler, so the live object is reached through a static
    // pointer. There is one such pointer: two logs must not be alive together, which is why the
    // tests close one in a block before opening the next.
    BootLog() { _previous = qInstallMessageHandler(&BootLog::handler); s_current = this; }
    ~BootLog()
    {
        qInstallMessageHandler(_previous);
        s_current = nullptr;
    }
    QStringList lines() const
    {
        // Returns a copy taken under the lock, because services may log from other threads while a
        // test reads.
        QMutexLocker locker(&_mutex);
        return _lines;
    }
    // The pattern has no closing bracket, so it keeps [BOOT_DB_ERR] and [BOOT_SERVICES_ERR] lines
    // as well as the numbered stages. A test that compares the whole list therefore also fails on
    // an unexpected error line.
    QStringList boot() const { return lines().filter(QRegularExpression(QStringLiteral("^\\[BOOT"))); }
    bool has(const QString& text) const { return lines().join(u'\n').contains(text); }

private:
    // Records the text whatever its severity and does not pass it on to the previous handler, so
    // captured messages do not reach the usual output.
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (!s_current)
            return;
        QMutexLocker locker(&s_current->_mutex);
        s_current->_lines.append(message);
    }
    static inline BootLog* s_current = nullptr;
    QtMessageHandler _previous = nullptr;
    // Mutable so that the const readers can lock it.
    mutable QMutex _mutex;
    QStringList _lines;
};

// Start-up over objects of this test: a settings store over the test's preferences, a tenant
// database in the test's documents folder and the real services around it.
class StartupTest : public SettingsFixture {
protected:
    // Members are destroyed in reverse order, so the services built on the database or the
    // settings go before them. Keep a new service below whatever it refers to.
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<PosDatabase> database;
    std::unique_ptr<CrashTelemetryService> telemetry;
    std::unique_ptr<KavriLocaleController> locale;
    std::unique_ptr<CustomerDisplayService> display;
    std::unique_ptr<BackupService> backups;
    std::unique_ptr<LanMeshService> mesh;
    std::unique_ptr<SoundService> sounds;
    std::unique_ptr<WindowService> window;
    std::unique_ptr<DolibarrSyncService> sync;
    std::unique_ptr<PrintQueueService> printQueue;
    std::unique_ptr<BilliardProvider> billiard;
    std::unique_ptr<UpdateService> updates;
    BilliardHardwareService relays;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Only constructed here; loading is left to the start-up, which is part of what the tests
        // check.
        settings = std::make_unique<SettingsProvider>(services());
        database = std::make_unique<PosDatabase>();
        telemetry = std::make_unique<CrashTelemetryService>(dir.filePath(QStringLiteral("documents")));
        locale = std::make_unique<KavriLocaleController>(store);
        display = std::make_unique<CustomerDisplayService>();
        backups = std::make_unique<BackupService>(*database);
        // The store network on loopback only: any port, the beacon to this machine.
        LanMeshService::Config meshConfig;
        meshConfig.listenAddress = QHostAddress::LocalHost;
        // Port 0 lets the system choose a free port, so a station or another test running on this
        // machine does not collide with it.
        meshConfig.port = 0;
        meshConfig.beaconAddress = QHostAddress::LocalHost;
        meshConfig.discoveryBindAddress = QHostAddress::LocalHost;
        {
            // Binding to port 0 finds a free UDP port. The inner block closes the probe before the
            // mesh is built, which leaves the port free for it. Beacon and discovery share that
            // number, so what is announced stays within this test.
            QUdpSocket probe;
            probe.bind(QHostAddress::LocalHost, 0);
            meshConfig.beaconPort = probe.localPort();
            meshConfig.discoveryPort = probe.localPort();
        }
        // The mesh gets addresses of objects the fixture keeps, so they must outlive it.
        LanMeshService::Services meshServices;
        meshServices.database = database.get();
        meshServices.preferences = &store;
        meshServices.vault = &vault;
        mesh = std::make_unique<LanMeshService>(meshServices, meshConfig);
        sounds = std::make_unique<SoundService>(PlatformChannels::instance());
        window = std::make_unique<WindowService>(PlatformChannels::instance(), store);
        sync = std::make_unique<DolibarrSyncService>();
        printQueue = std::make_unique<PrintQueueService>(PrinterService::instance());
        billiard = std::make_unique<BilliardProvider>(*database, RestaurantProvider::instance());
        updates = std::make_unique<UpdateService>(PlatformChannels::instance(), store);
    }

    // Everything is lent, not handed over: the fixture must outlive the AppStartup made from the
    // result. With testRun left true, the backup, the automatic print retry and the update checks
    // stay off.
    AppStartupServices startupServices(bool testRun = true)
    {
        AppStartupServices s;
        s.settings = settings.get();
        s.preferences = &store;
        s.locale = locale.get();
        s.telemetry = telemetry.get();
        s.customerDisplay = display.get();
        s.database = database.get();
        s.backups = backups.get();
        s.mesh = mesh.get();
        s.sounds = sounds.get();
        s.window = window.get();
        s.sync = sync.get();
        s.printQueue = printQueue.get();
        s.billiard = billiard.get();
        s.updates = updates.get();
        s.restaurant = &RestaurantProvider::instance();
        s.relays = &relays;
        s.testRun = testRun;
        return s;
    }

    // Stored before start-up reads it, as on a station that ran before.
    void storeText(const char* key, const QString& value) { ASSERT_TRUE(store.setString(QString::fromLatin1(key), value)); }
};

TEST_F(StartupTest, ACleanStartLogsEveryStageInOrder)
{
    BootLog log;
    AppStartup startup(startupServices());
    startup.run();

    // Compared as a whole list, so a missing, repeated or reordered stage fails, and so does an
    // added error line.
    EXPECT_EQ(log.boot(), (QStringList{
                              QStringLiteral("[BOOT] 1: ensureInitialized"),
                              QStringLiteral("[BOOT] 2: loadSettings done"),
                              QStringLiteral("[BOOT] 3: initPlatformDb done"),
                              QStringLiteral("[BOOT] 4: PosDatabase initialized for tenant default"),
                              QStringLiteral("[BOOT] 5: reconcileStaleShifts done"),
                              QStringLiteral("[BOOT] 6: services initialized, calling runApp"),
                          }));
    EXPECT_TRUE(settings->isLoaded());
    EXPECT_TRUE(locale->isLoaded());
    EXPECT_TRUE(telemetry->isInitialized());
    // Fatal on null, because the next line dereferences it.
    ASSERT_NE(startup.authProvider(), nullptr);
    EXPECT_TRUE(startup.authProvider()->isInitialized());
    EXPECT_FALSE(startup.settingsError().has_value());
    // The database reads the station's warehouse through the settings from here on.
    EXPECT_EQ(database->settings(), static_cast<DatabaseSettings*>(&startup.wiring()));
    // Under the test-run flag: no backup, no automatic print retry, no update checks.
    EXPECT_FALSE(startup.dailyBackupStarted());
    EXPECT_FALSE(printQueue->isAutoRetryRunning());
    EXPECT_FALSE(updates->hasScheduledChecks());
    // Looks at the folder itself as well as the flag, so a backup written without being reported
    // would show.
    EXPECT_TRUE(BackupService::getBackupsDirectory().entryList(QDir::Files).isEmpty());
}

// The icon clicked again during a slow start: the second copy would print the queue's failed
// tickets beside the first and answer the store network in its place.
TEST_F(StartupTest, ASecondCopyOfTheProgramStartsNothingAndSaysWhy)
{
    const QString lockPath = dir.filePath(QStringLiteral("kavri_pos.lock"));
    QLockFile running(lockPath);
    // With a stale time of 0 the lock does not expire by age, however slow the test is.
    running.setStaleLockTime(0);
    ASSERT_TRUE(running.tryLock(0));
    // Not a test run: with the flag set, the backup and the print retry would be off anyway, and
    // their absence would prove nothing about the lock.
    AppStartupServices services = startupServices(false);
    services.instanceLockPath = lockPath;
    // The running copy sells in a shift opened the day before, past the business day's end.
    database->shifts().insertShift(makeShift(QStringLiteral("overnight"), QDateTime::currentDateTime().addDays(-2)));
    // The path is noted while the database is in use, since the shift is read back from this file
    // later. Closing it then gives a known state: if it is open afterwards, the second copy opened
    // it.
    const QString file = database->getActiveDatabasePath();
    database->closeDatabaseForRestore();
    {
        BootLog log;
        AppStartup second(services);
        second.run();
        EXPECT_EQ(second.databaseError(), std::optional<QString>(QStringLiteral("Kavri POS est déjà ouvert sur ce poste (utilisez la fenêtre déjà ouverte).")));
        // Settings are still loaded in the refused copy; the root view that shows the message is
        // built on them.
        EXPECT_TRUE(settings->isLoaded());
        EXPECT_EQ(second.authProvider(), nullptr);
        EXPECT_FALSE(second.dailyBackupStarted());
        EXPECT_FALSE(printQueue->isAutoRetryRunning());
        EXPECT_FALSE(mesh->isServerRunning());
        // Stage 3 must be absent: the refusal has to come before any database work.
        EXPECT_FALSE(log.boot().contains(QStringLiteral("[BOOT] 3: initPlatformDb done")));
        // The authentication provider passed here is null, as checked above; the root view has to
        // cope with that.
        KavriPosApp root(second.authProvider(), *settings, second.wiring(), second.holderServices());
        root.resize(1024, 768);
        root.show();
        root.setDatabaseError(*second.databaseError());
        EXPECT_EQ(root.currentPage()->objectName(), QStringLiteral("rootDatabaseError"));
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        EXPECT_TRUE(root.grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("startup_second_copy.png"))));
        // Its window closed: the running copy's file, and the shift it sells in, as they were.
        root.didDetach();
        EXPECT_FALSE(database->isDatabaseOpen());
        // A separate read-only connection reads the shift, so the check neither reopens the
        // fixture's database nor changes the file. A start-up that had gone on to reconcile stale
        // shifts could have touched this one, which was opened two days ago.
        const QVariant status = SqliteConnection::open(file, SqliteConnection::OpenMode::ReadOnly)
                                    ->scalar(QStringLiteral("SELECT status FROM shifts WHERE id = 'overnight'"));
        EXPECT_EQ(status.toString(), QStringLiteral("open"));
    }

    // Once the first copy has ended, the next one starts.
    running.unlock();
    // The same services and lock path are used again, so the released lock is what makes the
    // difference. The refused start-up has already been destroyed at the end of its block.
    AppStartup next(services);
    next.run();
    EXPECT_FALSE(next.databaseError().has_value());
    EXPECT_TRUE(printQueue->isAutoRetryRunning());
}

// Counterpart of the clean start: the same services with only the flag changed, which shows that
// the flag is what holds these two back.
TEST_F(StartupTest, OutsideATestRunTheDailyBackupAndThePrintRetryStart)
{
    AppStartup startup(startupServices(false));
    startup.run();
    EXPECT_TRUE(startup.dailyBackupStarted());
    EXPECT_TRUE(printQueue->isAutoRetryRunning());
}

TEST_F(StartupTest, ATenantDatabaseThatCannotBeOpenedIsLoggedAndStartUpGoesOn)
{
    storeText("pos_company_name", QStringLiteral("Atlas Market"));
    // The path is worked out from the company name through the same slug and file name functions
    // the application offers, so the obstacle below lies where the start-up will look.
    const QString slug = SettingsProvider::tenantSlugFor(QString(), QStringLiteral("Atlas Market"));
    const QString path = PosDatabase::getPlatformDbPath(PosDatabaseTestAccess::_resolveEffectiveDbFileName(*database, PosDatabase::dbFileNameForTenant(slug)));
    // A directory is created at the path of the database file. SQLite cannot open a directory as a
    // database, so the failure is real and needs no special hook.
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();

    BootLog log;
    PinPepper::instance().setKey({});
    AppStartup startup(startupServices());
    startup.run();
    // The operators' peppered PINs still verify with the root view's own authentication.
    EXPECT_TRUE(PinPepper::instance().isSet());

    const QStringList boot = log.boot();
    // Fatal, because the lines below index up to boot[3].
    ASSERT_GE(boot.size(), 4);
    EXPECT_EQ(boot[0], QStringLiteral("[BOOT] 1: ensureInitialized"));
    EXPECT_EQ(boot[1], QStringLiteral("[BOOT] 2: loadSettings done"));
    EXPECT_EQ(boot[2], QStringLiteral("[BOOT] 3: initPlatformDb done"));
    EXPECT_TRUE(boot[3].startsWith(QStringLiteral("[BOOT_DB_ERR] "))) << boot[3].toStdString();
    // The log entry is the error text, a line break, then the name of the step that failed.
    EXPECT_TRUE(boot[3].contains(QStringLiteral("\n  à l'étape : switchTenantDatabase")));
    // Stages 4 and 5 depend on the tenant database and must not be reported, while stage 6 still
    // ends the sequence.
    EXPECT_FALSE(log.has(QStringLiteral("[BOOT] 4:")));
    EXPECT_FALSE(log.has(QStringLiteral("[BOOT] 5:")));
    EXPECT_EQ(boot.last(), QStringLiteral("[BOOT] 6: services initialized, calling runApp"));
    EXPECT_EQ(startup.authProvider(), nullptr);

    // The root view is still shown, with an authentication state of its own, but it says the
    // file could not be opened rather than offering this shop's setup again over its data.
    ASSERT_TRUE(startup.databaseError().has_value());
    KavriPosApp root(startup.authProvider(), *settings, startup.wiring(), startup.holderServices());
    root.resize(1024, 768);
    root.show();
    // Start-up gave no provider, so a non-null one here was made by the root view itself.
    ASSERT_NE(root.authProvider(), nullptr);
    EXPECT_TRUE(root.authProvider()->isInitialized());
    root.setDatabaseError(*startup.databaseError());
    EXPECT_EQ(root.homePage(), KavriPosApp::HomePage::databaseError);
    auto* message = root.findChild<QLabel*>(QStringLiteral("rootDatabaseErrorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("La base de données de cette caisse n'a pas pu être ouverte : "))) << message->text().toStdString();
    EXPECT_EQ(root.currentPage()->objectName(), QStringLiteral("rootDatabaseError"));
    QApplication::processEvents();
    EXPECT_TRUE(root.grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("startup_database_failure.png"))));
}

// The synchronisation service belongs to the fixture and outlives the start-up. The inner block
// ends the start-up first, and the policy must then be detached from the client, or the client
// would keep a pointer past the start-up's life.
TEST_F(StartupTest, TheErpLinkHasTheCertificatePolicyForAsLongAsTheStartUpLives)
{
    {
        AppStartup startup(startupServices());
        startup.run();
        EXPECT_NE(sync->restClient().httpOverrides(), nullptr);
    }
    EXPECT_EQ(sync->restClient().httpOverrides(), nullptr);
}

TEST_F(StartupTest, AFailingServiceStepDoesNotStopTheStepsAfterIt)
{
    // Created before the log, so that messages from its construction stay out of the exact
    // comparison below.
    AppStartup startup(startupServices());
    BootLog log;
    bool laterStepRan = false;
    // The exception must end inside the step: its text and the step's name become one log entry,
    // and control returns here for the next step.
    startup._serviceStep("PrintQueueService.initRuntime", [] { throw std::runtime_error("la table print_jobs est illisible"); });
    startup._serviceStep("BilliardProvider.loadOpenSessions", [&laterStepRan] { laterStepRan = true; });
    EXPECT_TRUE(laterStepRan);
    // The whole log is compared, so the step that succeeds must write nothing.
    EXPECT_EQ(log.lines(), QStringList{
        QStringLiteral("[BOOT_SERVICES_ERR] la table print_jobs est illisible\n  à l'étape : PrintQueueService.initRuntime")});
}

TEST_F(StartupTest, TheStoreNetworkStartsForTheDeviceRole)
{
    struct Case {
        QString role;
        QString masterIp;
        bool master;
        std::optional<QString> expectedMaster;
    };
    const Case cases[] = {
        {QStringLiteral("masterPos"), QStringLiteral("127.0.0.1"), true, std::nullopt},
        {QStringLiteral("secondaryPos"), QStringLiteral("  127.0.0.1 "), false, QStringLiteral("127.0.0.1")},
        {QStringLiteral("waiterTablet"), QStringLiteral("   "), false, std::nullopt},
    };
    for (const Case& c : cases) {
        storeText("pos_device_role", c.role);
        storeText("pos_master_server_ip", c.masterIp);
        // The provider is shared by the cases, so the values just stored must be loaded again
        // before the role is read.
        ASSERT_TRUE(settings->loadSettings().success);
        BootLog log;
        AppStartup startup(startupServices());
        // Calls the network step alone, which keeps the cases free of the rest of the start-up.
        startup._initLanMesh();
        EXPECT_EQ(mesh->isServerRunning(), c.master) << c.role.toStdString();
        EXPECT_EQ(log.has(QStringLiteral("[LanMeshServer] Started HTTP & WS server on port")), c.master) << c.role.toStdString();
        EXPECT_EQ(mesh->masterIp(), c.expectedMaster) << c.role.toStdString();
        // The mesh is shared too: without stopping it, the master's server from the first case
        // would still be running in the second.
        mesh->stopMasterServer();
        mesh->stopClient();
    }
}

TEST_F(StartupTest, TheErpSynchronisationIsAskedForOnlyWhenTheLinkIsConfigured)
{
    {
        BootLog log;
        AppStartup startup(startupServices());
        startup.run();
        EXPECT_FALSE(log.has(QStringLiteral("[DolibarrSyncService]")));
    }
    // The address goes to the preferences and the key to the vault, the two places the link is
    // configured from. Both are written before a new start-up is made, because it reads them when
    // it runs.
    storeText("dolibarr_url", QStringLiteral("https://erp.lan"));
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), QStringLiteral("cle-de-test")).success);
    BootLog log;
    AppStartup startup(startupServices());
    startup.run();
    EXPECT_TRUE(log.has(QStringLiteral("[DolibarrSyncService] Synchronisation périodique toutes les 15 s")));
}

} // namespace

// A local TCP server stands in for the display and collects what the start-up sends to it.
TEST_F(StartupTest, AnEnabledCustomerDisplayShowsItsWelcomeAtStartUp)
{
    QTcpServer pole;
    ASSERT_TRUE(pole.listen(QHostAddress::LocalHost, 0));
    QByteArray received;
    int closed = 0;
    QObject::connect(&pole, &QTcpServer::newConnection, [&] {
        // One signal may cover several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = pole.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, [&received, socket] { received += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, [&closed, &received, socket] {
                // Takes bytes that are still buffered when the connection ends, before the count
                // tells the test that the message is complete.
                received += socket->readAll();
                ++closed;
                socket->deleteLater();
            });
        }
    });
    ASSERT_TRUE(store.setBool(QStringLiteral("pos_customer_display_enabled"), true));
    // The port is known only once the server listens, so the setting is stored after listen() and
    // before the start-up reads it.
    storeText("pos_customer_display_port", QStringLiteral("127.0.0.1:%1").arg(pole.serverPort()));
    storeText("pos_customer_display_line1", QStringLiteral("ATLAS MARKET"));

    AppStartup startup(startupServices());
    startup.run();
    // Waiting for a closed connection rather than for first bytes avoids checking half a message.
    KAVRI_WAIT_TRUE(closed >= 1, 10000);
    // What the pole showed before the restart (the last customer's change) gives way to the welcome.
    EXPECT_TRUE(received.startsWith("\x1B@\x0C")) << received.toHex().constData();
    EXPECT_TRUE(received.contains("ATLAS MARKET"));
    EXPECT_TRUE(received.contains("Bienvenue !"));
}
