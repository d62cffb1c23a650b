/*
 * Checks which page the application's root widget shows as the settings, the operators and the
 * station's role change. The rule is tried first as a static function, then through a live root
 * built on a preference store, a user database and the settings provider. Tests change those
 * sources from outside, often after the root is built, and read the result from homePage() and
 * currentPage(), which also proves that the root follows a change without being rebuilt. Simulated
 * keys and clicks then drive the lock screen, the on-screen keyboard, the retry button and the app
 * switcher.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../providers/auth_test_fixture.h"
#include "../providers/settings_fixture.h"
#include "config/kavri_inactivity_watchdog.h"
#include "config/root_app_view.h"
#include "config/root_holders.h"
#include "root_services_fixture.h"
#include "config/settings_wiring.h"
#include "providers/keyboard_provider.h"
#include "providers/shift_provider.h"
#include "refusing_preferences.h"
#include "test_support.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/kds/kitchen_display_screen.h"
#include "views/kds/order_calling_screen.h"
#include "views/kiosk/kiosk_main_screen.h"
#include "views/restaurant/restaurant_app_switcher_dialog.h"
#include "views/restaurant/switcher_app_card.h"
#include "views/sales_screen/sales_screen.h"
#include "views/setup/setup_wizard_screen.h"

namespace {

using Home = KavriPosApp::HomePage;

// The root is not a member: each test builds it with root(), because what is loaded before or
// after its construction matters. As a local of the test, it is destroyed before the providers it
// was built on.
class RootViewTest : public SettingsFixture {
protected:
    AuthFixture people;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
    std::unique_ptr<TestRootServices> rootServices;

    void SetUp() override
    {
        // The base goes first because services() comes from it; the wiring and the root services
        // then both need the settings provider.
        SettingsFixture::SetUp();
        settings = std::make_unique<SettingsProvider>(services());
        wiring = std::make_unique<SettingsWiring>(*settings);
        rootServices = std::make_unique<TestRootServices>(*people.db, *settings);
    }

    // The caller owns the root. It is shown because isVisible() on a child is false while its
    // window is hidden. A null auth is passed on as it is, for the test in which the root makes
    // its own.
    std::unique_ptr<KavriPosApp> root(AuthProvider* auth)
    {
        auto view = std::make_unique<KavriPosApp>(auth, *settings, *wiring, rootServices->with());
        view->resize(1024, 768);
        view->show();
        return view;
    }

    // Writing the flag changes the store only; the load that follows makes the provider, and
    // through it the root, see it. A failed ASSERT ends only this helper, and the calling test
    // goes on.
    void completeSetup()
    {
        ASSERT_TRUE(store.setBool(QStringLiteral("pos_setup_completed"), true));
        ASSERT_TRUE(settings->loadSettings().success);
    }

    // Pending layout and paint work runs first, or the picture could show a half-arranged page.
    static void savePicture(QWidget& view, const QString& name)
    {
        QApplication::processEvents();
        ASSERT_TRUE(view.grab().save(QDir(TestSupport::outputDir()).filePath(name)));
    }
};

TEST(RootViewHomeRule, ChoosesThePageFromItsInputs)
{
    struct Case {
        bool settingsLoaded, usersLoaded, setupCompleted, needsAdmin;
        Home expected;
    };
    // One unloaded source is enough for the progress page: the first two rows are otherwise those
    // of a shop ready to sell. The arguments after the fourth keep their defaults here.
    const Case cases[] = {
        {false, true, true, false, Home::progress},
        {true, false, true, false, Home::progress},
        {true, true, true, false, Home::salesScreen},
        {true, true, false, false, Home::setupWizard},
        // Setup done but the users were wiped: no active administrator.
        {true, true, true, true, Home::setupWizard},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KavriPosApp::homePageFor(c.settingsLoaded, c.usersLoaded, c.setupCompleted, c.needsAdmin), c.expected);
    // Operators that could not be read: never the wizard, set up or not, nor an app.
    EXPECT_EQ(KavriPosApp::homePageFor(true, true, true, true, false, true), Home::usersError);
    // Both the app role (fifth argument) and the read failure (sixth) are set: the error page wins
    // over the app and over the unfinished setup.
    EXPECT_EQ(KavriPosApp::homePageFor(true, true, false, true, true, true), Home::usersError);
    EXPECT_EQ(KavriPosApp::homePageFor(false, true, true, true, false, true), Home::progress);
}

// The root is built before any load, so the same object has to move from the progress page to the
// wizard when the settings arrive.
TEST_F(RootViewTest, ProgressViewUntilTheSettingsLoadThenTheSetupWizardOfANewInstall)
{
    auto view = root(people.auth.get());
    EXPECT_EQ(view->homePage(), Home::progress);
    EXPECT_EQ(view->currentPage()->objectName(), QStringLiteral("rootProgressView"));
    savePicture(*view, QStringLiteral("root_view_progress.png"));

    ASSERT_TRUE(settings->loadSettings().success);
    EXPECT_EQ(view->homePage(), Home::setupWizard);
    auto* title = view->currentPage()->findChild<QLabel*>(QStringLiteral("setupWizardTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->toolTip(), QStringLiteral("KAVRI POS — Assistant de Première Configuration"));
    EXPECT_TRUE(title->isVisible());
    savePicture(*view, QStringLiteral("root_view_setup.png"));
    // A kitchen display, kiosk or calling board station shows its app once it would show the till.
    EXPECT_EQ(KavriPosApp::homePageFor(true, true, true, false, true), Home::dedicatedApp);
    // Setup comes before the role: an app station that is not set up gets the wizard, and one
    // whose users are not loaded gets the progress page.
    EXPECT_EQ(KavriPosApp::homePageFor(true, true, false, false, true), Home::setupWizard);
    EXPECT_EQ(KavriPosApp::homePageFor(true, false, true, false, true), Home::progress);
    EXPECT_EQ(KavriPosApp::dedicatedAppFor(DeviceRole::kdsCuisine), QStringLiteral("kds"));
    EXPECT_EQ(KavriPosApp::dedicatedAppFor(DeviceRole::kioskClient), QStringLiteral("kiosk"));
    EXPECT_EQ(KavriPosApp::dedicatedAppFor(DeviceRole::orderCallingScreen), QStringLiteral("tv"));
    EXPECT_TRUE(KavriPosApp::dedicatedAppFor(DeviceRole::waiterTablet).isEmpty());
}

TEST_F(RootViewTest, SalesScreenWithTheLockScreenOnceSetupIsDoneAndAnAdministratorExists)
{
    ASSERT_TRUE(settings->loadSettings().success);
    auto view = root(people.auth.get());
    completeSetup();
    // Setup completed, but nobody to administer the station yet.
    EXPECT_EQ(view->homePage(), Home::setupWizard);

    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    // Read right after the user is added, with no pass of the event loop: the page has to change
    // within the call.
    EXPECT_EQ(view->homePage(), Home::salesScreen);
    auto* sales = qobject_cast<SalesScreen*>(view->currentPage());
    ASSERT_NE(sales, nullptr);
    ASSERT_NE(sales->embeddedLockScreen(), nullptr);
    EXPECT_TRUE(sales->embeddedLockScreen()->isVisible());
    savePicture(*view, QStringLiteral("root_view_lock_screen.png"));

    // A login through the real PIN pad ends the lock screen.
    QTest::keyClicks(sales->embeddedLockScreen(), QStringLiteral("4826"));
    // No Enter key is sent: the fourth digit submits the PIN. The user is set by the time
    // keyClicks() returns, while the lock screen may go later and is waited for.
    ASSERT_TRUE(people.auth->currentUser().has_value());
    EXPECT_EQ(people.auth->currentUser()->name, QStringLiteral("Samira"));
    KAVRI_WAIT_TRUE(sales->embeddedLockScreen() == nullptr, 5000);

    // Wiping the users brings the setup wizard back without a restart.
    people.db->writer()->execute(QStringLiteral("UPDATE users SET is_active = 0"));
    // The SQL went past the provider, which has to read the table again before the root can react.
    // That read succeeds with no active user, hence the wizard and not the operators' error page.
    people.auth->reloadUsers();
    EXPECT_EQ(view->homePage(), Home::setupWizard);
}

// The keyboard hidden with its button comes back when the cashier touches the search field
// that kept the focus.
TEST_F(RootViewTest, ATouchOnTheFocusedSearchFieldBringsTheHiddenKeyboardBack)
{
    ASSERT_TRUE(settings->loadSettings().success);
    auto view = root(people.auth.get());
    completeSetup();
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    auto* sales = qobject_cast<SalesScreen*>(view->currentPage());
    ASSERT_NE(sales, nullptr);
    // The day's cash session is open: no start-of-day question takes the focus after the login.
    view->holders().shift().openShift(QStringLiteral("Samira"), 0);
    ASSERT_TRUE(view->holders().shift().hasActiveShift());
    QTest::keyClicks(sales->embeddedLockScreen(), QStringLiteral("4826"));
    KAVRI_WAIT_TRUE(sales->embeddedLockScreen() == nullptr, 5000);
    auto* search = view->findChild<QLineEdit*>(QStringLiteral("productGridSearchField"));
    ASSERT_NE(search, nullptr);
    view->activateWindow();
    QTest::mouseClick(search, Qt::LeftButton);
    KAVRI_WAIT_TRUE(view->keyboard().isVisible(), 5000);
    ASSERT_TRUE(search->hasFocus());
    QApplication::processEvents(); // the checks the click left for after its handling

    // A keypad's key leaves the focus in the field: its touch is the keypad's.
    view->keyboard().hide();
    // Lets checks queued by the hiding run, so that a keyboard coming back by itself is caught by
    // the next line.
    QApplication::processEvents();
    ASSERT_FALSE(view->keyboard().isVisible());
    auto* key = new QPushButton(QStringLiteral("7"), sales);
    // The search field keeps the focus, just as it does when it is touched itself. Only the place
    // of the click tells the two cases apart.
    key->setFocusPolicy(Qt::NoFocus);
    key->show();
    QTest::mouseClick(key, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(search->hasFocus());
    EXPECT_FALSE(view->keyboard().isVisible());

    // The field already has the focus, so no focus change happens here and the click itself must
    // bring the keyboard back.
    QTest::mouseClick(search, Qt::LeftButton);
    KAVRI_WAIT_TRUE(view->keyboard().isVisible(), 5000);
    EXPECT_EQ(view->keyboard().activeController(), search);
}

TEST_F(RootViewTest, WithoutAnAuthenticationStateTheRootMakesItsOwn)
{
    ASSERT_TRUE(settings->loadSettings().success);
    // The settings are loaded already, so leaving the progress page depends on the root's own
    // provider having read its users.
    auto view = root(nullptr);
    ASSERT_NE(view->authProvider(), nullptr);
    EXPECT_TRUE(view->authProvider()->isInitialized());
    EXPECT_NE(view->homePage(), Home::progress);
}

TEST_F(RootViewTest, AFailedSettingsLoadLeavesTheProgressViewWithTheDefaultsAndShowsTheError)
{
    auto view = root(people.auth.get());
    ASSERT_EQ(view->homePage(), Home::progress);
    // No load ever ran, so the defaults decide: setup not completed and no administrator in the
    // table, which gives the wizard.
    view->setSettingsError(QStringLiteral("Le coffre des secrets est illisible"));
    EXPECT_EQ(view->homePage(), Home::setupWizard);
    auto* banner = view->findChild<QLabel*>(QStringLiteral("rootSettingsError"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->text().contains(QStringLiteral("Le coffre des secrets est illisible")));
    savePicture(*view, QStringLiteral("root_view_settings_error.png"));
}

// An installed shop whose operators cannot be read at the start must not offer its first-run
// setup, whose finish makes whoever stands at the till an administrator.
TEST_F(RootViewTest, AnInstalledShopWhoseOperatorsCannotBeReadShowsAnErrorPageNotTheSetupWizard)
{
    ASSERT_TRUE(settings->loadSettings().success);
    completeSetup();
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    people.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    // SQLite lets this text into an integer column, and the row reader then refuses it. One bad
    // row is enough, although the administrator's row still reads.
    people.db->writer()->execute(QStringLiteral("UPDATE users SET failed_attempts = 'beaucoup' WHERE name = 'Sara'"));
    // A provider built after the damage meets the bad row on its first read, as at a program
    // start. The old one is destroyed here, so this must come before root() takes the pointer.
    people.auth = std::make_unique<AuthProvider>(*people.db, people.sounds, &people.settings);
    auto view = root(people.auth.get());
    EXPECT_NE(view->homePage(), Home::setupWizard);
    EXPECT_EQ(qobject_cast<SetupWizardScreen*>(view->currentPage()), nullptr);
    ASSERT_EQ(view->homePage(), Home::usersError);
    ASSERT_EQ(view->currentPage()->objectName(), QStringLiteral("rootUsersError"));
    auto* message = view->currentPage()->findChild<QLabel*>(QStringLiteral("rootUsersErrorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Les opérateurs de cette caisse n'ont pas pu être lus : Entier attendu pour « failed_attempts »"));
    savePicture(*view, QStringLiteral("root_view_users_unreadable.png"));

    // A try that fails again keeps the page; once the row reads, the till comes back.
    auto* retry = view->currentPage()->findChild<QPushButton*>(QStringLiteral("rootUsersErrorRetry"));
    ASSERT_NE(retry, nullptr);
    // This failure differs from the first: with the same text, a retry that failed could not be
    // told from a click that did nothing.
    people.db->writer()->execute(QStringLiteral("ALTER TABLE users RENAME TO users_unread"));
    QTest::mouseClick(retry, Qt::LeftButton);
    KAVRI_WAIT_TRUE(message->text().endsWith(QStringLiteral("no such table: users")), 5000);
    EXPECT_EQ(view->homePage(), Home::usersError);
    people.db->writer()->execute(QStringLiteral("ALTER TABLE users_unread RENAME TO users"));
    people.db->writer()->execute(QStringLiteral("UPDATE users SET failed_attempts = 0 WHERE name = 'Sara'"));
    QTest::mouseClick(retry, Qt::LeftButton);
    KAVRI_WAIT_EQ(view->homePage(), Home::salesScreen, 5000);
    EXPECT_EQ(qobject_cast<SalesScreen*>(view->currentPage()) != nullptr, true);
}

// A settings load stopped by a refused write still knows the shop is set up: the till comes up
// with the settings error, not the first-run wizard.
TEST_F(RootViewTest, ASettingsLoadStoppedByARefusedWriteKeepsAnInstalledShopOnItsTill)
{
    ASSERT_TRUE(store.setBool(QStringLiteral("pos_setup_completed"), true));
    ASSERT_TRUE(store.setString(QStringLiteral("pos_supervisor_pin"), QStringLiteral("4826")));
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    auto view = root(people.auth.get());
    {
        // Writes are refused only while this object lives; the braces end it before the page is
        // checked.
        const RefusingPreferences full;
        const SettingsResult loaded = settings->loadSettings();
        ASSERT_FALSE(loaded.success);
        view->setSettingsError(loaded.message);
    }
    // The failed load had still read the flag, so the till is chosen. In the earlier test of a
    // failed load no flag was known, and the wizard came up.
    EXPECT_EQ(view->homePage(), Home::salesScreen);
    auto* banner = view->findChild<QLabel*>(QStringLiteral("rootSettingsError"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    savePicture(*view, QStringLiteral("root_view_settings_write_refused.png"));
}

TEST_F(RootViewTest, TheWatchdogFollowsTheSettings)
{
    ASSERT_TRUE(store.setInt(QStringLiteral("pos_auto_lock_minutes"), 3));
    ASSERT_TRUE(settings->loadSettings().success);
    auto view = root(people.auth.get());
    completeSetup();
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    QApplication::processEvents();
    EXPECT_TRUE(view->watchdog()->isArmed());
    EXPECT_EQ(view->watchdog()->armedMinutes(), 3);
}

} // namespace

namespace {

// Destroys at once what was handed to deleteLater(): processEvents() called outside a running
// event loop leaves such objects alive. The null receiver stands for all objects of the thread.
void dropDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_F(RootViewTest, AStationWhoseRoleIsAnAppShowsThatAppAsItsHome)
{
    ASSERT_TRUE(settings->loadSettings().success);
    auto view = root(people.auth.get());
    completeSetup();
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_EQ(view->homePage(), Home::salesScreen);

    ASSERT_TRUE(settings->setDeviceRole(DeviceRole::kdsCuisine).success);
    EXPECT_EQ(view->homePage(), Home::dedicatedApp);
    // The guarded pointer serves twice: a page of another type leaves it null now, and it turns
    // null later when the page is destroyed.
    QPointer<QWidget> kitchen = qobject_cast<KitchenDisplayScreen*>(view->currentPage());
    ASSERT_TRUE(kitchen);

    // Another app role replaces the page; the till role brings the sales screen back and the
    // app page goes with its timers.
    ASSERT_TRUE(settings->setDeviceRole(DeviceRole::kioskClient).success);
    QPointer<QWidget> kiosk = qobject_cast<KioskMainScreen*>(view->currentPage());
    ASSERT_TRUE(kiosk);
    dropDeferredDeletes();
    EXPECT_FALSE(kitchen);
    ASSERT_TRUE(settings->setDeviceRole(DeviceRole::masterPos).success);
    EXPECT_NE(qobject_cast<SalesScreen*>(view->currentPage()), nullptr);
    dropDeferredDeletes();
    EXPECT_FALSE(kiosk);
}

TEST_F(RootViewTest, TheSwitcherOpensAnAppOverTheTillAndAnotherAppInItsPlace)
{
    ASSERT_TRUE(settings->loadSettings().success);
    auto view = root(people.auth.get());
    completeSetup();
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    auto* sales = qobject_cast<SalesScreen*>(view->currentPage());
    ASSERT_NE(sales, nullptr);

    {
        RestaurantAppSwitcherDialog switcher(QStringLiteral("pos"), view->holders().mesh(), *settings, view.get());
        switcher.show();
        QTest::mouseClick(switcher.card(QStringLiteral("kiosk"))->mainButton(), Qt::LeftButton);
        EXPECT_EQ(switcher.result(), int(QDialog::Accepted));
    }
    KAVRI_WAIT_TRUE(qobject_cast<KioskMainScreen*>(view->currentPage()) != nullptr, 5000);
    EXPECT_EQ(view->pushedPageCount(), 1);
    // An app opened from the switcher is a visit: the till stays under it and the station's role
    // does not change.
    EXPECT_EQ(settings->deviceRole(), DeviceRole::masterPos);

    // From the kiosk, the board takes the kiosk's place over the till.
    QWidget* kiosk = view->currentPage();
    {
        // This switcher is a child of the kiosk page about to be replaced. The braces destroy it
        // first, since a parent that dies earlier would delete a dialog living on the stack.
        RestaurantAppSwitcherDialog switcher(QStringLiteral("kiosk"), view->holders().mesh(), *settings, kiosk);
        switcher.show();
        QTest::mouseClick(switcher.card(QStringLiteral("tv"))->mainButton(), Qt::LeftButton);
    }
    KAVRI_WAIT_TRUE(qobject_cast<OrderCallingScreen*>(view->currentPage()) != nullptr, 5000);
    // Still one page, not two: the board replaced the kiosk, so a single pop uncovers the same
    // sales screen.
    EXPECT_EQ(view->pushedPageCount(), 1);
    view->popPage();
    EXPECT_EQ(view->currentPage(), sales);
    EXPECT_EQ(view->openApp(QStringLiteral("studio"), false), nullptr);
    EXPECT_EQ(view->pushedPageCount(), 0);
}

// The switcher opened by an app page may outlive the page: the page goes (the root replaces it)
// while the switcher runs over it.
TEST_F(RootViewTest, TheSwitcherEndsQuietlyWhenTheScreenThatOpenedItGoes)
{
    ASSERT_TRUE(settings->loadSettings().success);
    auto view = root(people.auth.get());
    completeSetup();
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    QPointer<QWidget> kitchen = view->openApp(QStringLiteral("kds"), false);
    ASSERT_TRUE(kitchen);

    bool seen = false;
    KavriPosApp* app = view.get();
    // Queued before show(), which does not return until the switcher ends; the timer fires inside
    // the dialog's event loop. That is how the page can go while the switcher runs over it.
    QTimer::singleShot(0, [&seen, app] {
        seen = qobject_cast<RestaurantAppSwitcherDialog*>(QApplication::activeModalWidget()) != nullptr;
        app->popPage();
        // The page must die inside the nested loop and not after it, so its deferred deletion is
        // forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const int result = RestaurantAppSwitcherDialog::show(kitchen, QStringLiteral("kds"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, int(RestaurantAppSwitcherDialog::Closed));
    EXPECT_FALSE(kitchen);
    EXPECT_EQ(view->pushedPageCount(), 0);
}
