/*
 * Drives the sales screen through its retail and restaurant top bars and checks what they show and
 * open: the update pill, the terminal's state, the keyboard entry, the ERP state, the last ticket
 * and the cash-drop pill. A test opens a shift, writes the settings it needs and then starts the
 * screen; after that it changes a service, a provider or the store and waits for the bar to
 * follow. Tool entries are read from the bar itself, while buttons are looked up by object name.
 * Handlers for modal dialogs are registered before the action that opens them, because they are
 * also what closes them.
 */
#include "sales_screen_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/sync_queue_store.h"
#include "core/database/catalog_store.h"
#include "core/hardware/tpe_service.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/services/update_service.h"
#include "utils/json_text.h"
#include "views/widgets/update_dialog.h"
#include "../../core/services/update_service_test_server.h"
#include "../../core/services/update_test_signing_key.h"
#include "providers/keyboard_provider.h"
#include "providers/sync_status_provider.h"
#include "views/sales_screen/hospitality_top_bar.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/sales_screen/sync_status_dialog.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/print_queue_dialog.h"

namespace {

// Reads the entries afresh from the bar, so the answer reflects its state at the moment of the
// call. A value with no entry gives "<absent>" and not an empty string, which keeps a lost entry
// apart from one that has no badge.
QString badgeOf(RetailTopBar* bar, const QString& value)
{
    for (const ToolsMenuEntry& e : bar->toolsEntries())
        if (e.value == value)
            return e.badge;
    return QStringLiteral("<absent>");
}

// Works like badgeOf, with the same "<absent>" marker, but returns the text of the entry, which
// can change with the state of the screen.
QString labelOf(RetailTopBar* bar, const QString& value)
{
    for (const ToolsMenuEntry& e : bar->toolsEntries())
        if (e.value == value)
            return e.label;
    return QStringLiteral("<absent>");
}

// A port on this machine where nothing listens.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. Listening on it first proves that it was free, and
    // closing the server leaves a number that refuses connections on loopback.
    QTcpServer server;
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a function
    // returning quint16 cannot do.
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// An update service of the test's own, signed with a key of the test, whose feed on loopback
// offers release 2.4.0 to a station running 2.3.0.
class OfferedUpdate {
public:
    // The version and build are static members shared by the whole process, so their old values
    // are saved in the initialiser list before the body changes them.
    OfferedUpdate()
        : _version(UpdateService::currentVersion)
        , _build(UpdateService::currentBuildNumber)
    {
        channels.registerAppDefaults();
        // The manifest is serialised once and the same bytes are both served and signed. Writing
        // it a second time for the signature could give other bytes, and the signature would no
        // longer match.
        const QByteArray manifest = JsonText::write(QVariantMap{{QStringLiteral("version"), QStringLiteral("2.4.0")},
                                                                {QStringLiteral("buildNumber"), 50},
                                                                {QStringLiteral("changelog"), QVariantList{QStringLiteral("Tickets plus rapides")}}});
        server.routes[QStringLiteral("/feed/version.json")] = TestHttpResponse::make(200, "application/json", manifest);
        server.routes[QStringLiteral("/feed/version.json.sig")] = TestHttpResponse::make(200, "text/plain", key.sign(manifest).toBase64());
        // The feed address is in the preferences before the service is created and initialised, so
        // both steps can already read it.
        preferences.setString(QStringLiteral("pos_update_server_url"), server.url(QStringLiteral("/feed/")));
        UpdateServiceConfig config;
        config.testRun = true;
        config.publicKey = key.publicKey();
        config.checkTimeoutMilliseconds = 5000;
        // Replaces the process exit with a call that does nothing, so a path that ends in
        // exitProcess cannot stop the test program.
        config.exitProcess = [](int) {};
        service = std::make_unique<UpdateService>(channels, preferences, config);
        const QFuture<void> ready = service->init();
        // The lambda gives the wait macro a void function of its own: fatal gtest assertions need
        // one, and a constructor does not qualify. A failure inside it leaves only the lambda, so
        // construction goes on.
        [&] { KAVRI_WAIT_TRUE(ready.isFinished(), 5000); }();
        // Set after init has finished, so nothing init stores in these statics can replace them.
        // Version 2.3.0 with build 40 is below the offered 2.4.0 with build 50 on both counts.
        UpdateService::currentVersion = QStringLiteral("2.3.0");
        UpdateService::currentBuildNumber = 40;
    }
    // Puts the statics back, so tests that run later in the same process see the version they
    // would have seen without this object.
    ~OfferedUpdate()
    {
        UpdateService::currentVersion = _version;
        UpdateService::currentBuildNumber = _build;
    }

    // True only when the check ends within 10 seconds and found an update. The wait keeps the
    // event loop running, and the && matters: result() on an unfinished future would block, so it
    // is read only once the wait has succeeded. The limit is longer than the 5 second timeout of
    // the service, which leaves the service time to give up first.
    bool check()
    {
        const QFuture<std::optional<UpdateInfo>> found = service->checkForUpdates();
        return QTest::qWaitFor([&] { return found.isFinished(); }, 10000) && found.result().has_value();
    }

    // The order of these members counts. The preferences are built from the channels, and the
    // service, declared after both, is destroyed before the objects it was created with.
    TestSigningKey key;
    TestHttpServer server;
    PlatformChannels channels;
    PreferenceStore preferences{channels};
    std::unique_ptr<UpdateService> service;

private:
    QString _version;
    int _build;
};

} // namespace

// Starts the screen three times with one update service: the retail bar before and after the
// check, the restaurant bar for an administrator, then the restaurant bar for a cashier.
TEST_F(SalesScreenTest, AnUpdateFoundWhileTheScreenIsShownPutsItsPillInTheBarsAndOpensTheUpdateDialog)
{
    openShift();
    OfferedUpdate update;
    // Handed over before start(), so the screen is built with this service.
    ownServices.updates = update.service.get();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->findChild<RetailTopBar*>(), nullptr);
    // No check has run yet, so the offer on the feed alone must not bring up a pill.
    EXPECT_EQ(named(screen, QStringLiteral("updatePill")), nullptr);

    // The check ends after the bar was built: the bar follows the service and grows the pill.
    ASSERT_TRUE(update.check());
    QPushButton* pill = nullptr;
    // The lookup is repeated until the pill exists, and the lambda stores the pointer that the
    // checks below use.
    ASSERT_TRUE(waitFor([&] { return (pill = named<QPushButton>(screen, QStringLiteral("updatePill"))) != nullptr; }));
    EXPECT_EQ(pill->text(), QStringLiteral("MàJ v2.4.0"));
    EXPECT_EQ(pill->toolTip(), QStringLiteral("Nouvelle version v2.4.0 prête — cliquez pour mettre à jour et redémarrer"));
    picture(QStringLiteral("retail_bar_update_pill.png"));

    int dialogs = 0;
    // Registered before the click: a dialog with an event loop of its own would hold mouseClick
    // until something closes it, and here the Escape key does. The update must not have begun to
    // install merely because the dialog opened.
    onModal<UpdateDialog>([&](UpdateDialog* dialog) {
        pictureOf(dialog, QStringLiteral("update_dialog_from_pill.png"));
        EXPECT_FALSE(dialog->isInstalling());
        QTest::keyClick(dialog, Qt::Key_Escape);
    }, &dialogs);
    QTest::mouseClick(pill, Qt::LeftButton);
    // Waits for the handler to have run and also for the dialog to be gone, so the screen is not
    // torn down under an open modal dialog.
    ASSERT_TRUE(waitFor([&] { return dialogs == 1 && !QApplication::activeModalWidget(); }));

    // The restaurant bar carries the same chip for an administrator, and none for a cashier.
    view.reset();
    // Changed while no view exists, so the next start() builds the restaurant bar from it.
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    screen = start(QSize(1400, 800));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->findChild<HospitalityTopBar*>(), nullptr);
    // The test runs no second check: the chip must come from the update the service already found.
    ASSERT_TRUE(waitFor([&] { return named(screen, QStringLiteral("updatePill")) != nullptr; }));
    EXPECT_EQ(named<QPushButton>(screen, QStringLiteral("updatePill"))->text(), QStringLiteral("MàJ v2.4.0"));
    picture(QStringLiteral("restaurant_bar_update_chip.png"));

    view.reset();
    // The last argument of start() chooses the operator by PIN; this one signs in the cashier.
    screen = start(QSize(1400, 800), QStringLiteral("2580"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->findChild<HospitalityTopBar*>(), nullptr);
    EXPECT_EQ(named(screen, QStringLiteral("updatePill")), nullptr);
    // The view goes while the local update object still lives, since that object owns the service
    // the screen was given.
    view.reset();
}

// Takes one bar through four states of the terminal: a refused connection, an answer, an unset
// address and manual mode. Attention and the badge of the sync_hw entry are checked together where
// they change, so the two cannot drift apart.
TEST_F(SalesScreenTest, ANetworkTerminalThatDoesNotAnswerNeedsAttentionAndAManualOneNever)
{
    openShift();
    setting(QStringLiteral("tpe_mode"), QStringLiteral("network"));
    setting(QStringLiteral("tpe_ip"), QStringLiteral("127.0.0.1"));
    // The port was released a moment ago, so the probe has an address it can dial but gets no
    // answer there.
    setting(QStringLiteral("tpe_network_port"), qint64(closedPort()));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    auto* bar = screen->findChild<RetailTopBar*>();
    ASSERT_NE(bar, nullptr);
    // The start-up probe finds nobody at the terminal's address.
    ASSERT_TRUE(waitFor([] { return !TpeService::instance().isReachable(); }));
    EXPECT_TRUE(bar->hasOperationalAttention());
    EXPECT_EQ(badgeOf(bar, QStringLiteral("sync_hw")), QStringLiteral("Attention"));
    // The dot is a property of the button and may follow the bar's own answer a little later,
    // hence the wait. The button is looked up on each try, so a bar rebuilt in between leaves no
    // stale pointer.
    ASSERT_TRUE(waitFor([&] {
        auto* tools = named<QPushButton>(screen, QStringLiteral("toolsMenuButton"));
        return tools && tools->property("attentionDot").toString() == u"amber";
    }));
    picture(QStringLiteral("retail_bar_terminal_offline.png"));
    // The status dialog names the terminal's link and that it does not answer.
    int dialogs = 0;
    onModal<SyncStatusDialog>([&](SyncStatusDialog* d) {
        EXPECT_EQ(named(d, QStringLiteral("hardwareTerminalRow"))->property("statusText").toString(), QStringLiteral("Réseau IP (127.0.0.1) hors ligne"));
        d->reject();
    }, &dialogs);
    bar->runTool(QStringLiteral("sync_hw"));
    // Checked without a wait: the dialog has to open, be rejected by the handler and be counted
    // before runTool returns.
    EXPECT_EQ(dialogs, 1);

    // The terminal comes up: the next probe clears the attention and the dot turns green.
    QTcpServer terminal;
    // Listening is enough here. The system completes the TCP connection by itself, and the test
    // neither reads nor sends anything, so being reachable means no more than that a connection
    // can be made.
    ASSERT_TRUE(terminal.listen(QHostAddress::LocalHost, 0));
    // The new port is stored before the probe is requested; in the other order the probe could
    // still dial the closed one.
    ASSERT_TRUE(store.setInt(QStringLiteral("tpe_network_port"), terminal.serverPort()));
    TpeService::instance().probeTpeStatus();
    ASSERT_TRUE(waitFor([] { return TpeService::instance().isReachable(); }));
    EXPECT_FALSE(bar->hasOperationalAttention());
    EXPECT_EQ(badgeOf(bar, QStringLiteral("sync_hw")), QStringLiteral("OK"));
    ASSERT_TRUE(waitFor([&] {
        auto* tools = named<QPushButton>(screen, QStringLiteral("toolsMenuButton"));
        return tools && tools->property("attentionDot").toString() == u"green";
    }));

    // An unset address is not dialled and counts as not answering.
    ASSERT_TRUE(store.setString(QStringLiteral("tpe_ip"), QStringLiteral("0.0.0.0")));
    TpeService::instance().probeTpeStatus();
    ASSERT_TRUE(waitFor([] { return !TpeService::instance().isReachable(); }));
    EXPECT_TRUE(bar->hasOperationalAttention());
    // A terminal run by hand is never the station's problem, whatever the last probe said.
    ASSERT_TRUE(store.setString(QStringLiteral("tpe_mode"), QStringLiteral("manual")));
    EXPECT_FALSE(bar->hasOperationalAttention());
    EXPECT_EQ(badgeOf(bar, QStringLiteral("sync_hw")), QStringLiteral("OK"));
}

// The same entry both shows and hides the keyboard, so its label has to name the next action: it
// changes to "Masquer" once the keyboard is up and back again afterwards.
TEST_F(SalesScreenTest, TheKeyboardEntryOfTheToolsMenuShowsAndHidesTheOnScreenKeyboard)
{
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    auto* bar = screen->findChild<RetailTopBar*>();
    ASSERT_NE(bar, nullptr);
    VirtualKeyboardProvider& keyboard = view->keyboard();
    // A precondition and not a result: runTool toggles, so a keyboard already visible would turn
    // the expectations below around.
    ASSERT_FALSE(keyboard.isVisible());
    EXPECT_EQ(labelOf(bar, QStringLiteral("keyboard")), QStringLiteral("Clavier tactile"));
    bar->runTool(QStringLiteral("keyboard"));
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(labelOf(bar, QStringLiteral("keyboard")), QStringLiteral("Masquer clavier tactile"));
    picture(QStringLiteral("retail_screen_with_keyboard.png"));
    // The menu as the cashier sees it while the keyboard is up.
    auto* tools = named<QPushButton>(screen, QStringLiteral("toolsMenuButton"));
    ASSERT_NE(tools, nullptr);
    QTest::mouseClick(tools, Qt::LeftButton);
    QMenu* menu = nullptr;
    // Finding the menu is not enough, as the object can exist before it is shown; the picture
    // needs it visible.
    ASSERT_TRUE(waitFor([&] {
        menu = screen->findChild<QMenu*>(QStringLiteral("retailToolsMenu"));
        return menu && menu->isVisible();
    }));
    pictureOf(menu, QStringLiteral("retail_tools_menu_keyboard_shown.png"));
    menu->close();
    bar->runTool(QStringLiteral("keyboard"));
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(labelOf(bar, QStringLiteral("keyboard")), QStringLiteral("Clavier tactile"));
}

// Narrows one administrator's bar step by step: 1400 shows the full labels, 1000 falls below 1180
// and goes compact, 900 falls below 940 and drops the ERP button, and 700 uses the two-row form.
TEST_F(SalesScreenTest, TheRestaurantBarWeighsAndShowsTheErpStateToAdministratorsOnly)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    setting(QStringLiteral("pos_scale_enabled"), true);
    SalesScreen* screen = start(QSize(1400, 800));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->findChild<HospitalityTopBar*>(), nullptr);
    auto* scale = named<QPushButton>(screen, QStringLiteral("scaleButton"));
    ASSERT_NE(scale, nullptr);
    // Nothing weighed yet: the label asks to weigh, without a weight.
    EXPECT_EQ(scale->text(), QStringLiteral("Peser"));
    EXPECT_EQ(scale->toolTip(), QStringLiteral("Lire le poids sur la balance (CAS PD-II / POS-6)"));
    auto* erp = named<QPushButton>(screen, QStringLiteral("erpIndicator"));
    ASSERT_NE(erp, nullptr);
    EXPECT_EQ(erp->toolTip(), QStringLiteral("Mode Autonome Local"));
    // With nothing pending there is no badge at all, not one that reads 0.
    EXPECT_EQ(named(erp, QStringLiteral("erpIndicatorBadge")), nullptr);
    auto* screens = named<QPushButton>(screen, QStringLiteral("hospitalityScreensMenu"));
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->text(), QStringLiteral("Écrans ▾"));
    picture(QStringLiteral("restaurant_bar_wide_admin.png"));

    // Two changes wait for the ERP: the button counts them and the compact menu shows amber.
    people.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), {{"id", 1}}, 1);
    people.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), {{"id", 2}}, 1);
    // The two items were written straight into the queue table, so the provider is told to count
    // again; the badge must then read 2.
    holders().sync().refreshPendingCount();
    view->resize(1000, 800);
    // The badge, the emptied label and the amber dot have to hold at the same moment, and the
    // widgets are looked up again on each try because the resize may replace them.
    ASSERT_TRUE(waitFor([&] {
        auto* badge = named<QLabel>(screen, QStringLiteral("erpIndicatorBadge"));
        auto* menu = named<QPushButton>(screen, QStringLiteral("hospitalityScreensMenu"));
        return badge && badge->text() == u"2" && menu && menu->text().isEmpty() && menu->property("statusDot").toString() == u"amber";
    }));
    // Below 1180 the scale button keeps only its icon.
    EXPECT_TRUE(named<QPushButton>(screen, QStringLiteral("scaleButton"))->text().isEmpty());
    picture(QStringLiteral("restaurant_bar_compact_pending.png"));

    // Below 940 the ERP button leaves the bar; the menu carries the sync entry instead.
    view->resize(900, 800);
    ASSERT_TRUE(waitFor([&] { return named(screen, QStringLiteral("erpIndicator")) == nullptr; }));
    EXPECT_NE(named(screen, QStringLiteral("hospitalityScreensMenu")), nullptr);
    // The two-row form keeps the menu for an administrator, without scale or ERP button.
    view->resize(700, 800);
    // The scale button marks the change to the two-row form; the ERP button cannot, as it had
    // already left at 900.
    ASSERT_TRUE(waitFor([&] { return named(screen, QStringLiteral("scaleButton")) == nullptr; }));
    EXPECT_NE(named(screen, QStringLiteral("hospitalityScreensMenu")), nullptr);
    EXPECT_EQ(named(screen, QStringLiteral("erpIndicator")), nullptr);
    picture(QStringLiteral("restaurant_bar_narrow_admin.png"));
}

// The two buttons expected to exist prove that the bar was really built, so the checks for absent
// ones do not pass on an empty bar.
TEST_F(SalesScreenTest, ARestaurantCashierGetsNeitherTheErpButtonNorTheScreensMenu)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    SalesScreen* screen = start(QSize(1400, 800), QStringLiteral("2580"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->findChild<HospitalityTopBar*>(), nullptr);
    EXPECT_EQ(named(screen, QStringLiteral("erpIndicator")), nullptr);
    EXPECT_EQ(named(screen, QStringLiteral("hospitalityScreensMenu")), nullptr);
    EXPECT_EQ(named(screen, QStringLiteral("updatePill")), nullptr);
    EXPECT_NE(named(screen, QStringLiteral("operatorButton")), nullptr);
    EXPECT_NE(named(screen, QStringLiteral("hospitality_caisse_shift_pill")), nullptr);
    // No scale in the settings: no scale button.
    EXPECT_EQ(named(screen, QStringLiteral("scaleButton")), nullptr);
}

// Stores two sales, of which the newer belongs to another till. Choosing by date alone would pick
// that one, so both F5 and the repeat of the last order must go by station as well.
TEST_F(SalesScreenTest, F5ShowsTheDuplicateOfThisTillsLastSaleAndTheFailedPrintsOpenTheirQueue)
{
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    // Read back from the catalog so that the sale line carries the stored id, which is compared
    // with the cart at the end.
    const Product milk = *people.db->catalog().getProductById(addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5));
    SaleOrder sale;
    sale.id = QStringLiteral("sale-last");
    sale.localRef = QStringLiteral("TK-2026-000042");
    sale.createdAt = QDateTime::currentDateTime();
    sale.items = {CartItem(milk, 2)};
    // Two at 7.50 make 15, paid in full in cash.
    sale.totalTtc = 15;
    sale.amountPaid = 15;
    sale.cashAmount = 15;
    sale.stationCode = settings->stationCode();
    ASSERT_TRUE(people.db->sales().insertSaleAtomic(sale, false));
    // Another till's sale handed over a minute later is not this till's last ticket.
    const Product bread = *people.db->catalog().getProductById(addProduct(QStringLiteral("Pain complet"), QStringLiteral("6111245590029"), 3));
    // A copy of the first sale, so whatever must differ is replaced: id, reference, time, line,
    // amounts and station. One loaf at 3 gives a total of 3.
    SaleOrder lane = sale;
    lane.id = QStringLiteral("sale-of-lane");
    lane.localRef = QStringLiteral("TK-C02-2026-000007");
    lane.createdAt = sale.createdAt.addSecs(60);
    lane.items = {CartItem(bread, 1)};
    lane.totalTtc = lane.amountPaid = lane.cashAmount = 3;
    lane.stationCode = QStringLiteral("C02");
    ASSERT_TRUE(people.db->sales().insertRemoteSaleFromLane(lane, false).inserted);

    int previews = 0;
    QString shownRef;
    // The reference is copied out while the dialog is open, since the dialog may be gone by the
    // time the test compares it.
    onModal<ReceiptPreviewDialog>([&](ReceiptPreviewDialog* d) {
        shownRef = d->reference();
        pictureOf(d, QStringLiteral("reprint_last_receipt_preview.png"));
        QTest::keyClick(d, Qt::Key_Escape);
    }, &previews);
    QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
    // The key press is sent to the working area, which takes the focus first as it would with a
    // cashier at the till.
    content->setFocus();
    QTest::keyClick(content, Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return previews == 1; }));
    EXPECT_EQ(shownRef, QStringLiteral("TK-2026-000042"));
    ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_NE(barText(screen), QStringLiteral("Écran non disponible sur ce poste."));
    // Must choose the same sale as F5: two of the milk, and not the one loaf from the other till.
    screen->_repeatLastOrder();
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().product.id, milk.id);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 2);

    int queues = 0;
    onModal<PrintQueueDialog>([&](PrintQueueDialog* d) {
        pictureOf(d, QStringLiteral("print_queue_from_sales_screen.png"));
        QTest::keyClick(d, Qt::Key_Escape);
    }, &queues);
    SalesScreenOpeners::current().printQueue(screen);
    EXPECT_EQ(queues, 1);
    EXPECT_NE(barText(screen), QStringLiteral("Écran non disponible sur ce poste."));
}

// The cash-drop pill tells a cashier under blind close that the threshold is reached, never the
// cash the drawer should hold: that figure is what the blind count hides until the Z. An operator
// who may read the X report, with blind close off, is told it, in both bars.
class CashDropPill : public SalesScreenTest, public ::testing::WithParamInterface<const char*> {};

// Runs the four combinations of blind close and operator on one running screen, so the tooltip has
// to follow both a saved setting and a new login without a restart.
TEST_P(CashDropPill, HidesTheExpectedCashFromWhoMayNotReadIt)
{
    openShift(); // a float of 200
    // The float of 200 is already above 150, so the alert is due without a single sale.
    ASSERT_TRUE(store.setDouble(QStringLiteral("pos_cash_drop_alert_threshold"), 150));
    // GetParam() is a plain char pointer; the std::string on the right makes this compare the text
    // and not two addresses.
    const bool retail = GetParam() == std::string("retail");
    setting(QStringLiteral("pos_operating_mode"), QString::fromLatin1(GetParam()));
    setting(QStringLiteral("pos_blind_close_enabled"), true);
    SalesScreen* screen = start(QSize(1366, 768), QStringLiteral("2580"));
    ASSERT_NE(screen, nullptr);
    const QString masked = QStringLiteral("Alerte délestage : seuil d'alerte configuré atteint (150,00 DH). Cliquer pour effectuer un retrait.");
    const QString shown = QStringLiteral("Alerte délestage : espèces attendues (200,00 DH) ≥ seuil (150,00 DH). Cliquer pour effectuer un retrait.");
    // The two bars use different object names for the pill. If it is not there the lambda returns
    // an empty string, which matches neither text, so the wait goes on.
    const auto tooltip = [&] {
        auto* pill = named<QPushButton>(screen, retail ? QStringLiteral("shiftPill") : QStringLiteral("hospitality_caisse_shift_pill"));
        return pill ? pill->toolTip() : QString();
    };
    struct Case {
        bool blind;
        const char* pin;
        bool figures;
    };
    // Only the last case shows the figure. Blind close hides it even from the operator who may
    // read it, and turning blind close off does not reveal it to the cashier.
    for (const Case& c : {Case{true, "2580", false}, Case{true, "4815", false}, Case{false, "2580", false}, Case{false, "4815", true}}) {
        SettingsUpdate update;
        update.blindCloseEnabled = c.blind;
        save(*settings, update);
        ASSERT_TRUE(people.auth->loginWithPin(QString::fromLatin1(c.pin)));
        const QString want = c.figures ? shown : masked;
        // EXPECT lets the remaining cases run after a failure, and the message names the bar, the
        // case and the tooltip found.
        EXPECT_TRUE(waitFor([&] { return tooltip() == want; }))
            << GetParam() << (c.blind ? " blind " : " open ") << c.pin << ": " << tooltip().toStdString();
    }
}

// Each value is written unchanged into pos_operating_mode and also decides which pill name is
// looked up.
INSTANTIATE_TEST_SUITE_P(Bars, CashDropPill, ::testing::Values("retail", "restaurant"));
