/*
 * Runs the application root and its holders on the test's own database, from the first use of a
 * holder to the destruction of the root. The fixture makes the services and settings, a test may
 * swap one or join a master till, and root() then lends them all to a new view. Sales, parked
 * tickets and settings changes go in through the holders and are read back from the database, the
 * master or the process-wide printer. Tests that install the wiring into shared services take it
 * back before they end or in TearDown.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "../core/network/mesh_test_support.h"
#include "../providers/auth_test_fixture.h"
#include "../providers/settings_fixture.h"
#include "config/app_theme.h"
#include "config/root_app_view.h"
#include "root_services_fixture.h"
#include "config/root_holders.h"
#include "views/auth/admin_pin_recovery_dialog.h"
#include "views/widgets/virtual_keyboard_key.h"
#include "config/settings_wiring.h"
#include "core/database/pos_database.h"
#include "core/platform/platform_channels.h"
#include "core/database/sales_store.h"
#include "core/network/mesh_event_applier.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/printer_service.h"
#include "core/services/backup_service.h"
#include "core/services/sound_service.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/kiosk_provider.h"
#include "providers/kitchen_display_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/shift_provider.h"
#include "providers/sync_status_provider.h"
#include "test_support.h"
#include "providers/cart_cashier.h"

namespace {

// The root over a tenant database of the test, with leisure tables, floor plan, sounds and ERP
// service of its own.
class RootHoldersTest : public SettingsFixture {
protected:
    // Members are destroyed in reverse order, so the database held here outlives the providers,
    // settings and view declared below, which are built on it. Keep it first.
    AuthFixture people;
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<BilliardProvider> billiard;
    std::unique_ptr<SoundService> sounds;
    std::unique_ptr<DolibarrSyncService> erp;
    std::unique_ptr<BackupService> backups;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
    std::unique_ptr<TestRootServices> rootServices;
    std::unique_ptr<KavriPosApp> view;

    // The order follows the dependencies: leisure tables need the floor plan, the wiring needs the
    // settings, and the recovery service in rootServices needs both database and settings.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        PosDatabase& db = *people.db;
        restaurant = std::make_unique<RestaurantProvider>(db);
        billiard = std::make_unique<BilliardProvider>(db, *restaurant);
        sounds = std::make_unique<SoundService>(PlatformChannels::instance());
        erp = std::make_unique<DolibarrSyncService>();
        backups = std::make_unique<BackupService>(db);
        // Starts from the base fixture's services but swaps in this test's database, so that
        // settings and holders work on the same one.
        SettingsProvider::Services s = services();
        s.database = &db;
        settings = std::make_unique<SettingsProvider>(s);
        wiring = std::make_unique<SettingsWiring>(*settings);
        // A failure here ends SetUp early, yet TearDown still runs. The wiring already exists by
        // then, so TearDown can use it; rootServices would still be null.
        ASSERT_TRUE(settings->loadSettings().success);
        rootServices = std::make_unique<TestRootServices>(db, *settings);
    }

    void TearDown() override
    {
        // The view goes first because it holds references to the wiring and settings and borrowed
        // pointers to the services.
        view.reset();
        wiring->removeFromServices();
    }

    // Not owned: joinAsLane returns the owner to the test. While it is null,
    // TestRootServices::with puts the process's own mesh service in its place.
    LanMeshService* mesh = nullptr;

    // This station as a secondary till of `master`, connected to it; the root's holders use it.
    std::unique_ptr<LanMeshService> joinAsLane(MeshStation& master)
    {
        LanMeshService::Config config = MeshStation::fastConfig();
        // Starting the master yields the port the lane must dial, so this has to come before the
        // lane is constructed.
        config.port = master.startMaster();
        LanMeshService::Services laneServices;
        laneServices.database = people.db.get();
        laneServices.preferences = &store;
        laneServices.vault = &vault;
        auto lane = std::make_unique<LanMeshService>(laneServices, config);
        lane->startClient(QStringLiteral("127.0.0.1"));
        // EXPECT is used because a googletest ASSERT cannot stand in a function that returns a
        // value. The run goes on after a failure here, which is why the callers assert the
        // connection again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lane->isClientConnected(); }, 10000));
        SettingsUpdate role;
        role.deviceRole = DeviceRole::secondaryPos;
        save(*settings, role);
        // root() reads this pointer once, when it builds the view, so a test must join the master
        // before it calls root().
        mesh = lane.get();
        return lane;
    }

    // Builds a new view at each call and destroys the former one, with its holders. A test should
    // call it once and keep the reference. Services left out here, such as the relays and updates,
    // are filled in by TestRootServices::with.
    KavriPosApp& root()
    {
        RootHolderServices holders;
        holders.mesh = mesh;
        holders.restaurant = restaurant.get();
        holders.billiard = billiard.get();
        holders.sounds = sounds.get();
        holders.erp = erp.get();
        holders.backups = backups.get();
        view = std::make_unique<KavriPosApp>(people.auth.get(), *settings, *wiring, rootServices->with(holders));
        view->resize(1024, 768);
        view->show();
        QApplication::processEvents();
        return *view;
    }

    static Product serviceLine(double price)
    {
        Product product = Product::fromMap({{"id", 9101}, {"ref", QStringLiteral("SRV1")}, {"label", QStringLiteral("Réparation écran")},
                                            {"price_ttc", price}, {"vat_rate", 20.0}});
        // The price given includes 20 % VAT, so the net price is the price divided by 1.2: 120
        // gives 100. Changing the rate above means changing this divisor too.
        product.priceHt = price / 1.2;
        product.isService = 1;
        return product;
    }

    // Puts the whole amount in cash. The tests pass the price of the line just added, so the
    // payment matches the total exactly.
    static CheckoutRequest cash(double amount)
    {
        CheckoutRequest request;
        request.amountPaid = amount;
        request.cashAmount = amount;
        return request;
    }
};

TEST_F(RootHoldersTest, TheHoldersAreBuiltOnFirstUseAndReachedFromEveryPage)
{
    KavriPosApp& app = root();
    RootHolders& holders = app.holders();
    EXPECT_EQ(RootHolders::of(app.currentPage()), &holders);
    // Has to come before any accessor below, since the first call of an accessor builds its holder
    // and turns the matching flag true.
    EXPECT_FALSE(holders.hasCart() || holders.hasCatalog() || holders.hasShift() || holders.hasSync() || holders.hasKds()
                 || holders.hasKiosk());
    // The inactivity lock finds no cart before a screen asked for one.
    EXPECT_EQ(CartCashier::of(app.currentPage()), nullptr);

    CartProvider& cart = holders.cart();
    // A second call must give the same object: screens share one cart, and a fresh one would lose
    // the open tickets.
    EXPECT_EQ(&holders.cart(), &cart);
    EXPECT_EQ(CartCashier::of(app.currentPage()), static_cast<CartCashier*>(&cart));
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 1"));
    // These calls drop their results on purpose; asking for the holder is what builds it.
    holders.catalog();
    holders.shift();
    holders.sync();
    holders.kds();
    holders.kiosk();
    EXPECT_TRUE(holders.hasCatalog() && holders.hasShift() && holders.hasSync() && holders.hasKds() && holders.hasKiosk());
    EXPECT_EQ(&holders.restaurant(), restaurant.get());
    EXPECT_EQ(&holders.billiard(), billiard.get());
    EXPECT_FALSE(holders.sync().isConfigured());
    QApplication::processEvents();
    ASSERT_TRUE(app.grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("root_view_holders.png"))));
}

// The host's audio service as the sounds see it: it records the system sounds asked for.
class RecordingAudio : public PlatformChannelHandler {
public:
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        if (method == QLatin1String("systemSound"))
            calls << arguments.value(QStringLiteral("sound")).toString();
        // Every method is answered with success, though only system sounds are recorded, so
        // another audio call neither fails nor disturbs the list the test compares.
        return PlatformReply::ok(true);
    }
    QStringList calls;
};

TEST_F(RootHoldersTest, TheOnScreenKeyboardsKeysClickThroughTheStationsSounds)
{
    PlatformChannels channels;
    channels.registerAppDefaults();
    RecordingAudio audio;
    channels.registerHost(QString::fromLatin1(PlatformChannelNames::audio), &audio);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SoundServiceConfig config;
    config.testRun = false;
    // The folder is new and empty, so no sound file can be found in it. The fallback program is
    // the Unix command that does nothing and succeeds, which keeps the run silent; the click has
    // to show up at the recording host.
    config.assetRoot = folder.path();
    config.fallbackProgram = QStringLiteral("true");
    config.fallbackArguments = {};
    // Replaces the fixture's sound service before root() is called, because root() passes on the
    // raw pointer it finds at that moment.
    sounds = std::make_unique<SoundService>(channels, config);
    KavriPosApp& app = root();
    app.keyboard().show();
    VirtualKeyboardKey* letter = nullptr;
    // The keys may not be visible at once, so the search repeats for up to five seconds. It takes
    // the first visible key that inserts "a" in either case, whatever the keyboard's shift state.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (VirtualKeyboardKey* key : app.findChildren<VirtualKeyboardKey*>())
            if (!letter && key->isVisible() && key->insertText().compare(QStringLiteral("a"), Qt::CaseInsensitive) == 0)
                letter = key;
        return letter != nullptr;
    }, 5000));
    QTest::mouseClick(letter, Qt::LeftButton);
    // Comparing the whole list also proves that one press clicks once and asks for no other sound.
    EXPECT_EQ(audio.calls, QStringList{ QStringLiteral("click") });
    // The sound service was built on the local channels and the view borrows the service. Both
    // must go before this function returns and the channels are destroyed, the view first.
    view.reset();
    sounds.reset();
}

TEST_F(RootHoldersTest, InsideTheHostsWindowDialogsParentedToTheWindowFindTheRootsState)
{
    // As the host runs it: the root inside a container of a window of its own.
    QWidget window;
    auto* container = new QWidget(&window);
    RootHolderServices own;
    own.restaurant = restaurant.get();
    own.billiard = billiard.get();
    own.sounds = sounds.get();
    own.erp = erp.get();
    own.backups = backups.get();
    auto hosted = std::make_unique<KavriPosApp>(people.auth.get(), *settings, *wiring, rootServices->with(own), container);
    // The dialog's parent is the window, not the root, so walking up its parents never meets the
    // root. The lookups below must find the state by way of the window.
    QDialog dialog(&window);
    EXPECT_EQ(RootHolders::of(&dialog), &hosted->holders());
    EXPECT_EQ(AuthProvider::of(&dialog), people.auth.get());
    EXPECT_EQ(AdminPinRecoveryDialog::recoveryOf(&dialog), &rootServices->recovery());
    EXPECT_EQ(VirtualKeyboardProvider::of(&dialog), &hosted->keyboard());
    // The cashier can be found only once the cart exists, so the cart is asked for first.
    hosted->holders().cart();
    EXPECT_NE(CartCashier::of(&dialog), nullptr);
    // Once the root is gone the window offers nothing that went with it.
    hosted.reset();
    EXPECT_EQ(RootHolders::of(&dialog), nullptr);
    EXPECT_EQ(AdminPinRecoveryDialog::recoveryOf(&dialog), nullptr);
    EXPECT_EQ(VirtualKeyboardProvider::of(&dialog), nullptr);
}

TEST_F(RootHoldersTest, ACheckoutTakesTheFiscalReferenceTheCallNumberAndTheStation)
{
    SettingsUpdate update;
    update.stationCode = QStringLiteral("C07");
    update.stationName = QStringLiteral("Caisse Terrasse");
    save(*settings, update);
    // The counter holds the last number given out: from 41 the first sale takes 42 and the second
    // 43.
    ASSERT_TRUE(store.setInt(QStringLiteral("pos_daily_call_counter"), 41));
    CartProvider& cart = root().holders().cart();

    ASSERT_TRUE(cart.addProduct(serviceLine(120)));
    // The root was built after the station's code and name were saved; the rename further down is
    // what tests a change under a living cart.
    const SaleOrder first = cart.completeCheckout(cash(120));
    EXPECT_TRUE(first.localRef.startsWith(QStringLiteral("TK"))) << first.localRef.toStdString();
    EXPECT_EQ(first.dailyCallNumber, 42);
    EXPECT_EQ(first.stationCode, QStringLiteral("C07"));
    EXPECT_EQ(first.stationName, QStringLiteral("Caisse Terrasse"));

    // A renamed station shows on the next sale, whose reference follows the first.
    SettingsUpdate rename;
    rename.stationName = QStringLiteral("Caisse Salle");
    save(*settings, rename);
    ASSERT_TRUE(cart.addProduct(serviceLine(80)));
    const SaleOrder second = cart.completeCheckout(cash(80));
    EXPECT_EQ(second.stationName, QStringLiteral("Caisse Salle"));
    EXPECT_EQ(second.dailyCallNumber, 43);
    EXPECT_NE(second.localRef, first.localRef);
    // Both sales must be stored as rows of their own, so the second did not overwrite the first.
    EXPECT_EQ(people.db->sales().getRecentSales(10).size(), 2);
}

TEST_F(RootHoldersTest, ALaneSaleReachesTheMasterAfterTheCheckoutReturns)
{
    MeshStation master;
    const std::unique_ptr<LanMeshService> lane = joinAsLane(master);
    ASSERT_TRUE(lane->isClientConnected());
    CartProvider& cart = root().holders().cart();

    ASSERT_TRUE(cart.addProduct(serviceLine(120)));
    const SaleOrder sale = cart.completeCheckout(cash(120));
    // Read straight after the checkout, before any wait, so it shows the state the cashier gets
    // back: the sale is stored on the lane and still marked as waiting for the master.
    EXPECT_EQ(people.db->writer()->scalar(QStringLiteral("SELECT sync_status FROM sales WHERE id = ?"), {sale.id}).toString(),
              QStringLiteral("pending_master"));
    KAVRI_WAIT_TRUE(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE id = ?"), {sale.id}).toInt() == 1, 5000);
    // The row on the master is not the end of it: the lane must also clear the sale from its
    // pending list, or it would count as still to be relayed.
    KAVRI_WAIT_TRUE(people.db->sales().getPendingMasterRelaySales().isEmpty(), 5000);
    lane->stopClient();
}

TEST_F(RootHoldersTest, ALaneSaleOutsideTheMastersRelayIsAnnouncedAndTheMasterRecordsIt)
{
    MeshStation master;
    // With the relay switched off the sale travels as an announcement, and this applier lets the
    // master turn it into a row. The relay test above does without it.
    MeshEventApplier::installOn(*master.mesh);
    const std::unique_ptr<LanMeshService> lane = joinAsLane(master);
    ASSERT_TRUE(lane->isClientConnected());
    // Written directly to the store, so the settings know nothing of it until loadSettings reads
    // it again. The assertion after that makes sure the test really runs outside the relay.
    ASSERT_TRUE(store.setBool(QStringLiteral("pos_multi_lane_sync_via_master"), false));
    ASSERT_TRUE(settings->loadSettings().success);
    ASSERT_FALSE(settings->multiLaneSyncViaMaster());
    CartProvider& cart = root().holders().cart();

    ASSERT_TRUE(cart.addProduct(serviceLine(80)));
    const SaleOrder sale = cart.completeCheckout(cash(80));
    KAVRI_WAIT_TRUE(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE id = ?"), {sale.id}).toInt() == 1, 5000);
    lane->stopClient();
}

TEST_F(RootHoldersTest, ATicketParkedOnALaneIsHandedToTheMaster)
{
    MeshStation master;
    const std::unique_ptr<LanMeshService> lane = joinAsLane(master);
    ASSERT_TRUE(lane->isClientConnected());
    CartProvider& cart = root().holders().cart();

    ASSERT_TRUE(cart.addProduct(serviceLine(45)));
    cart.parkCurrentOrder(QStringLiteral("Client au téléphone"));
    // The parked ticket is kept on the lane at once, whatever the network does; the master's copy
    // arrives later and is waited for.
    EXPECT_EQ(people.db->sales().getParkedOrders().size(), 1);
    // The other tills find it on the master.
    KAVRI_WAIT_TRUE(master.db->sales().getParkedOrders().size() == 1, 5000);
    lane->stopClient();
}

TEST_F(RootHoldersTest, TheKitchenKioskAndLeisureHoldersFollowTheSettings)
{
    // Stored before the root exists, to show that holders take their first values from the
    // settings; the save further down then checks that holders already built follow a change.
    ASSERT_TRUE(store.setInt(QStringLiteral("pos_kds_warning_minutes"), 6));
    ASSERT_TRUE(store.setInt(QStringLiteral("pos_billiard_rounding_minutes"), 10));
    ASSERT_TRUE(settings->loadSettings().success);
    RootHolders& holders = root().holders();
    // The leisure tables are fed at once, the others when they are built.
    EXPECT_EQ(billiard->settings().roundingMinutes, 10);
    KdsProvider& kds = holders.kds();
    KioskProvider& kiosk = holders.kiosk();
    EXPECT_EQ(kds.warningMinutes(), 6);
    // The test has stored no kiosk delay so far, so 45 seconds is the value in force without one;
    // the save below moves it to 120.
    EXPECT_EQ(kiosk.effectiveInactivityTimeoutSeconds(), 45);

    SettingsUpdate update;
    update.kdsWarningMinutes = 11;
    update.kdsUrgentMinutes = 25;
    update.kioskAutoResetSeconds = 120;
    update.billiardDefaultHourlyRate = 75.0;
    update.isVatDisabled = true;
    save(*settings, update);
    EXPECT_EQ(kds.warningMinutes(), 11);
    EXPECT_EQ(kds.urgentMinutes(), 25);
    EXPECT_EQ(kiosk.effectiveInactivityTimeoutSeconds(), 120);
    EXPECT_EQ(billiard->settings().defaultHourlyRate, 75.0);
    // The two switches have opposite senses: VAT disabled in the settings must arrive as VAT
    // enabled being false.
    EXPECT_FALSE(billiard->settings().vatEnabled);

    // The kitchen's sound switch is kept in the settings store.
    ASSERT_TRUE(kds.soundEnabled());
    kds.toggleSound();
    EXPECT_FALSE(settings->kdsAlertSound());
    // The store is checked as well as the settings object, since a value changed only in memory
    // would be lost at the next load.
    EXPECT_EQ(store.get(QStringLiteral("pos_kds_alert_sound")), QVariant(false));
}

// The kiosk's card road asks the station's terminal: a terminal that does not answer stores
// no sale and keeps the customer on the payment step.
TEST_F(RootHoldersTest, AKioskCardOrderIsChargedOnTheStationsTerminal)
{
    // Listening on port 0 lets the system choose a free port. Closing the server again leaves a
    // port number on which nothing answers, so the connection fails without a real terminal.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int port = closed.serverPort();
    closed.close();
    ASSERT_TRUE(store.setString(QStringLiteral("tpe_mode"), QStringLiteral("network")));
    ASSERT_TRUE(store.setString(QStringLiteral("tpe_ip"), QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(store.setInt(QStringLiteral("tpe_network_port"), port));
    KioskProvider& kiosk = root().holders().kiosk();
    kiosk.startOrder();
    kiosk.selectOrderType(KioskOrderType::takeaway);
    kiosk.addToCartDirect(serviceLine(30));
    kiosk.goToPayment();
    kiosk.submitOrder(KioskPaymentMethod::card);
    // Nothing is waited for here, so submitOrder must have finished with the terminal by the time
    // it returns. The customer stays on the payment step with a message to read.
    EXPECT_EQ(kiosk.step(), KioskStep::payment);
    EXPECT_FALSE(kiosk.paymentError().value_or(QString()).isEmpty());
    EXPECT_EQ(people.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 0);
    ASSERT_TRUE(store.setString(QStringLiteral("tpe_mode"), QStringLiteral("manual")));
}

TEST_F(RootHoldersTest, TheRestaurantSnapshotCarriesTheVenueSettings)
{
    // No root is built in this test: the wiring alone links the settings to the database's
    // snapshots.
    wiring->installIntoServices(people.db.get(), nullptr, nullptr);
    SettingsUpdate update;
    update.companyName = QStringLiteral("Café Atlas");
    update.currency = QStringLiteral("EUR");
    save(*settings, update);
    const QVariantMap snapshot = people.db->hospitality().buildMeshSnapshot(false);
    EXPECT_EQ(snapshot.value(QStringLiteral("store_name")).toString(), QStringLiteral("Café Atlas"));
    EXPECT_EQ(snapshot.value(QStringLiteral("currency_symbol")).toString(), QStringLiteral("€"));

    // An identity received from the master is stored, and read back by the next snapshot.
    RestaurantVisualIdentity identity = settings->visualIdentity();
    identity.brandName = QStringLiteral("Atlas Grill");
    // The copy still carries "Café Atlas" as its store name and only the identity differs. The
    // next snapshot reads "Atlas Grill", so a brand name goes before the company name.
    QVariantMap received = snapshot;
    received.insert(QStringLiteral("visual_identity"), identity.toMap());
    people.db->hospitality().applyMeshSnapshot(received);
    EXPECT_EQ(settings->visualIdentity().brandName, QStringLiteral("Atlas Grill"));
    EXPECT_EQ(people.db->hospitality().buildMeshSnapshot(false).value(QStringLiteral("store_name")).toString(), QStringLiteral("Atlas Grill"));

    wiring->removeFromServices();
    // With the wiring taken back the database has no source for the venue's name, and the snapshot
    // carries an empty one instead of the last value seen.
    EXPECT_EQ(people.db->hospitality().buildMeshSnapshot(false).value(QStringLiteral("store_name")).toString(), QString());
}

// The printed documents read the store at every print, and none of them once the store is gone.
TEST_F(RootHoldersTest, PrintedDocumentsReadTheStoreUntilItIsTakenBack)
{
    wiring->installIntoServices(people.db.get(), nullptr, nullptr);
    SettingsUpdate update;
    update.companyName = QStringLiteral("Café Atlas");
    update.printItemCode = true;
    save(*settings, update);
    StationPrinterConfig bar;
    bar.stationCode = QStringLiteral("bar");
    bar.printerType = QStringLiteral("network");
    bar.printerIp = QStringLiteral("127.0.0.1");
    bar.copies = 2;
    // The map's key is the station code, and it has to be the one that belongs to
    // KitchenStation::bar for the lookups below to find this entry.
    settings->saveStationPrinters({ { QStringLiteral("bar"), bar } });

    PrinterService& printer = PrinterService::instance();
    EXPECT_EQ(printer.receiptSettings().companyName, QStringLiteral("Café Atlas"));
    EXPECT_TRUE(printer.receiptSettings().printItemCode);
    EXPECT_EQ(printer.kitchenSettings().configForStation(KitchenStation::bar).copies, 2);
    EXPECT_EQ(printer.kitchenSettings().configForStation(KitchenStation::bar).printerIp, QStringLiteral("127.0.0.1"));

    // The printer service is shared by the whole process. Taking the wiring back returns it to an
    // empty company name and a single copy, so later tests do not inherit this venue.
    wiring->removeFromServices();
    EXPECT_EQ(printer.receiptSettings().companyName, QString());
    EXPECT_EQ(printer.kitchenSettings().configForStation(KitchenStation::bar).copies, 1);
}

// What the printer lays out by itself (the shift reports, the reprints, the tablets' receipts)
// follows the station's paper, copies and currency, from the first start after they were saved.
TEST_F(RootHoldersTest, ThePrinterFollowsTheStationsPaperCopiesAndCurrency)
{
    // The station's settings tell the printer its width as the application's do.
    SettingsProvider::Services s = services();
    s.database = people.db.get();
    s.setPreferredWidth = SettingsProvider::defaultServices().setPreferredWidth;
    SettingsProvider station(s);
    ASSERT_TRUE(station.loadSettings().success);
    // A second wiring over the local settings, separate from the fixture's. TearDown does not know
    // it, so the test has to take it back itself.
    SettingsWiring stationWiring(station);
    stationWiring.installIntoServices(people.db.get(), nullptr, nullptr);
    PrinterService& printer = PrinterService::instance();
    SettingsUpdate update;
    update.printerWidth = PaperSizeWidth::mm58;
    update.numberOfCopies = 3;
    update.currency = QStringLiteral("EUR");
    save(station, update);
    EXPECT_EQ(printer.getPreferredWidth(), PaperSizeWidth::mm58);
    EXPECT_EQ(printer.receiptSettings().receiptCopies, 3);
    EXPECT_EQ(printer.receiptSettings().displayCurrencySymbol, QStringLiteral("€"));

    // The next start: the printer knows nothing until the settings are read.
    printer.setPreferredWidth(PaperSizeWidth::mm80);
    // The width was just forced to 80 mm, so finding 58 mm afterwards proves that loading alone
    // hands the stored width to the printer, with no save needed.
    ASSERT_TRUE(station.loadSettings().success);
    EXPECT_EQ(printer.getPreferredWidth(), PaperSizeWidth::mm58);
    // Emptied so that this save carries only the number of copies and not the width and currency
    // again. The 9 asked for is cut to 5 when the receipt settings are read.
    update = {};
    update.numberOfCopies = 9; // beyond what a printer is asked for
    save(station, update);
    EXPECT_EQ(printer.receiptSettings().receiptCopies, 5);

    // Done while the local settings are still alive, because the printer reads them through this
    // wiring. The width is put back by hand, as it was pushed into the printer and not read from
    // the store.
    stationWiring.removeFromServices();
    printer.setPreferredWidth(PaperSizeWidth::mm80);
}

TEST_F(RootHoldersTest, DisposingTheRootDisposesTheHoldersItOwns)
{
    KavriPosApp& app = root();
    // A QPointer turns null by itself when its object is destroyed, so these can be checked after
    // the view is gone without touching freed memory.
    QPointer<CartProvider> cart(&app.holders().cart());
    QPointer<KdsProvider> kds(&app.holders().kds());
    QPointer<KioskProvider> kiosk(&app.holders().kiosk());
    QPointer<ShiftProvider> shift(&app.holders().shift());
    app.holders().restaurant().loadRestaurantData();
    // Counted after a load, so that the number reflects the database and a later difference can
    // come only from the new floor.
    const qsizetype floors = restaurant->floors().size();

    view.reset();
    EXPECT_TRUE(cart.isNull());
    EXPECT_TRUE(kds.isNull());
    EXPECT_TRUE(kiosk.isNull());
    EXPECT_TRUE(shift.isNull());
    // The floor plan is the process's: it stays, but no longer follows the database.
    Floor terrace;
    terrace.id = QStringLiteral("floor-terrasse");
    terrace.name = QStringLiteral("Terrasse");
    terrace.isActive = true;
    people.db->hospitality().saveFloor(terrace);
    people.db->notifyRestaurantUpdated();
    // The announcement, then any reaction queued to it, are delivered in turn.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(restaurant->floors().size(), floors);
    // Shows that the floor really was saved. Without this check, an unchanged count in the
    // provider could just as well mean that the save had failed.
    EXPECT_EQ(people.db->hospitality().getFloors(true).size(), floors + 1);
}

TEST(SettingsDefaultServices, ReachTheSoundSwitchAndTheErpTimer)
{
    const SettingsProvider::Services services = SettingsProvider::defaultServices();
    // An ERP setup waits for the first full synchronisation through syncAll.
    ASSERT_TRUE(services.setSoundsEnabled && services.startPeriodicSync && services.stopPeriodicSync && services.syncAll);
    // Only the end of the synchronisation is awaited, not its result, so the test does not depend
    // on an ERP being reachable.
    const QFuture<bool> first = services.syncAll();
    KAVRI_WAIT_TRUE(first.isFinished(), 10000);
    services.setSoundsEnabled(false);
    EXPECT_FALSE(SoundService::instance().enabled);
    // Ends with the sounds switched on, because the service belongs to the process and other tests
    // would otherwise find it muted.
    services.setSoundsEnabled(true);
    EXPECT_TRUE(SoundService::instance().enabled);
    EXPECT_NO_THROW(services.startPeriodicSync(30));
    // Stops the timer started just above, so that no periodic synchronisation runs on into later
    // tests.
    EXPECT_NO_THROW(services.stopPeriodicSync());
}

// The theme sits above the state holders: the start-up's wiring hands it the store's dark
// flag, at once and after every change, and takes the sink back when it goes.
TEST_F(RootHoldersTest, TheWiringHandsTheThemeTheDarkFlag)
{
    ASSERT_TRUE(settings->setDarkMode(false).success);
    // Set against the store's value on purpose: the flag can become false only if installing the
    // wiring hands it over at once.
    AppTheme::setDarkModeFlag(true);
    wiring->installIntoServices(nullptr, nullptr, nullptr);
    EXPECT_FALSE(AppTheme::isDarkModeFlag());
    ASSERT_TRUE(settings->setDarkMode(true).success);
    EXPECT_TRUE(AppTheme::isDarkModeFlag());
    wiring->removeFromServices();
    // The store goes back to light, but the sink has been taken back, so the theme's flag must
    // keep its last value, true.
    ASSERT_TRUE(settings->setDarkMode(false).success);
    EXPECT_TRUE(AppTheme::isDarkModeFlag());
}

} // namespace
