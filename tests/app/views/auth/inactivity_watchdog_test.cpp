/*
 * Checks when an idle till locks itself, what suspends the countdown and which name the lock
 * screen shows. The watchdog wraps the sales screen and takes its input from the settings, the
 * login state and InactivityGuardService, whose static state records drawers, modal depth and
 * activity. Idle minutes are shortened to milliseconds so the tests can wait for real timers. The
 * last test exercises the guard service alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QDialog>
#include <QVBoxLayout>

#include "config/inactivity_settings.h"
#include "config/kavri_inactivity_watchdog.h"
#include "core/services/inactivity_guard_service.h"
#include "test_support.h"
#include "view_test_support.h"
#include "views/auth/lock_screen_dialog.h"

namespace {

// Plain fields behind the settings interface. Changing one notifies nobody: a test has to call
// settingsChanged() on the watchdog afterwards.
class StationSettings : public InactivitySettings {
public:
    bool isLoaded() const override { return loaded; }
    bool isSetupCompleted() const override { return setupCompleted; }
    int autoLockMinutes() const override { return minutes; }
    bool isKdsMode() const override { return kds; }
    bool isKioskMode() const override { return kiosk; }
    bool isOrderCallingMode() const override { return calling; }
    bool loaded = true;
    bool setupCompleted = true;
    int minutes = 5;
    bool kds = false;
    bool kiosk = false;
    bool calling = false;
};

// Length of one "minute" for the watchdog, so the default of 5 minutes locks after 5 * 20 = 100
// ms.
constexpr int kMsPerMinute = 20;

// A till with an administrator and a cashier logged in, the watchdog around its main area.
struct Till : ViewFixture {
    StationSettings settings;
    KavriInactivityWatchdog* watchdog = nullptr;
    QWidget* salesScreen = new QWidget();

    Till()
    {
        addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
        addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
        auto* layout = new QVBoxLayout(&window);
        watchdog = new KavriInactivityWatchdog(salesScreen, &settings, &window, kMsPerMinute);
        layout->addWidget(watchdog);
        auth->loginWithPin(QStringLiteral("2580"));
        // Emptied after the login, so the tests begin without a cart name and set one when they
        // need it.
        cart.name = QString();
    }
    ~Till()
    {
        // The guard's state is static and outlives the till. Left as it is, an open drawer or a
        // modal depth would suspend the lock in the next test.
        InactivityGuardService::setDrawerOpen(false);
        InactivityGuardService::_setModalRouteDepth(0);
    }
    void setMinutes(int minutes)
    {
        settings.minutes = minutes;
        watchdog->settingsChanged();
    }
    LockScreenDialog* lockScreen() { return window.findChild<LockScreenDialog*>(); }
    int lockScreens() { return int(window.findChildren<LockScreenDialog*>().size()); }
};

} // namespace

TEST(InactivityWatchdog, IdleMinutesLockTheStationAndShowTheCartsCashier)
{
    Till t;
    ASSERT_TRUE(t.watchdog->isTimerRunning());
    EXPECT_EQ(t.watchdog->timerIntervalMs(), 5 * kMsPerMinute);
    t.cart.name = QStringLiteral("  Caisse Sara ");
    // Waits for both, because the lock screen need not exist yet at the moment the station becomes
    // locked.
    KAVRI_WAIT_TRUE(t.auth->isLocked() && t.lockScreens() == 1, 10000);
    EXPECT_EQ(t.auth->currentUser()->name, QStringLiteral("Sara"));
    ASSERT_EQ(t.lockScreens(), 1);
    // The cart's name is shown trimmed and takes precedence over the name of the logged-in user.
    EXPECT_EQ(t.lockScreen()->cashierName().value_or(QString()), QStringLiteral("Caisse Sara"));
    EXPECT_FALSE(t.watchdog->isTimerRunning());

    // Unlocking arms a full new period.
    QTest::keyClicks(t.lockScreen(), QStringLiteral("2580"));
    KAVRI_WAIT_TRUE(!t.auth->isLocked() && t.watchdog->isTimerRunning(), 5000);
}

TEST(InactivityWatchdog, WithAnEmptyCartNameTheLockScreenNamesTheOperator)
{
    Till t;
    t.setMinutes(1);
    // One minute is 20 ms here. With no name in the cart, the lock screen falls back to the
    // current user.
    KAVRI_WAIT_TRUE(t.lockScreen() != nullptr, 10000);
    EXPECT_EQ(t.lockScreen()->cashierName().value_or(QString()), QStringLiteral("Sara"));
}

TEST(InactivityWatchdog, ZeroMinutesNeverArmsButALockedStationStillGetsItsLockScreen)
{
    Till t;
    t.setMinutes(0);
    EXPECT_FALSE(t.watchdog->isTimerRunning());
    EXPECT_FALSE(t.watchdog->isArmed());
    // Locked by hand: zero minutes switch off the countdown, not the lock screen that follows a
    // lock.
    t.auth->lock();
    KAVRI_WAIT_EQ(t.lockScreens(), 1, 5000);
}

TEST(InactivityWatchdog, ChangingTheMinutesRearmsAtOnce)
{
    Till t;
    EXPECT_EQ(t.watchdog->armedMinutes(), 5);
    t.setMinutes(10);
    EXPECT_EQ(t.watchdog->armedMinutes(), 10);
    EXPECT_EQ(t.watchdog->timerIntervalMs(), 10 * kMsPerMinute);
    // Beyond what a timer can wait (about 24 days) the lock waits that long, instead of a delay
    // wrapped around to nothing or less.
    t.setMinutes(std::numeric_limits<int>::max());
    EXPECT_TRUE(t.watchdog->isTimerRunning());
    EXPECT_EQ(t.watchdog->timerIntervalMs(), std::numeric_limits<int>::max());
}

TEST(InactivityWatchdog, DrawersRoutesAndDialogsSuspendTheLock)
{
    Till t;
    InactivityGuardService::setDrawerOpen(true);
    EXPECT_FALSE(t.watchdog->isTimerRunning());
    InactivityGuardService::setDrawerOpen(false);
    EXPECT_TRUE(t.watchdog->isTimerRunning());

    // Any depth above zero suspends the countdown, so it takes a return to 0 to start it again.
    InactivityGuardService::_setModalRouteDepth(2);
    EXPECT_FALSE(t.watchdog->isTimerRunning());
    InactivityGuardService::_setModalRouteDepth(0);
    EXPECT_TRUE(t.watchdog->isTimerRunning());

    QDialog dialog(&t.window);
    dialog.open();
    // Dialogs are noticed with a delay, unlike the drawer and the modal depth, which take effect
    // within the call.
    KAVRI_WAIT_TRUE(!t.watchdog->isTimerRunning(), 5000);
    // 5 * 20 + 50 = 150 ms, longer than the 100 ms idle period: a timer still running would have
    // locked the till by then.
    QTest::qWait(5 * kMsPerMinute + 50);
    EXPECT_FALSE(t.auth->isLocked());
    dialog.reject();
    KAVRI_WAIT_TRUE(t.watchdog->isTimerRunning(), 5000);
}

TEST(InactivityWatchdog, DedicatedTerminalsAndUnfinishedSetupNeverLock)
{
    // One condition per round on a fresh till: 0 is KDS, 1 kiosk, 2 order calling and 3 an
    // unfinished setup.
    for (int role = 0; role < 4; ++role) {
        Till t;
        t.settings.kds = role == 0;
        t.settings.kiosk = role == 1;
        t.settings.calling = role == 2;
        t.settings.setupCompleted = role != 3;
        t.watchdog->settingsChanged();
        EXPECT_FALSE(t.watchdog->isTimerRunning()) << role;
        // Even an explicit lock brings up no lock screen here, in contrast to a till with zero
        // minutes.
        t.auth->lock();
        QTest::qWait(5);
        EXPECT_EQ(t.lockScreens(), 0) << role;
    }
}

TEST(InactivityWatchdog, KeysKeepTheTillUnlockedAndLogoutShowsNoLockScreen)
{
    Till t;
    // Ten keys over twice the idle period, each well inside it, so a busy machine's pause
    // between two keys does not reach the limit.
    t.setMinutes(5);
    for (int i = 0; i < 10; ++i) {
        // The keys go to the sales screen, not to the watchdog, which has to notice input meant
        // for the widget it wraps.
        QTest::keyClick(t.salesScreen, Qt::Key_5);
        QTest::qWait(kMsPerMinute);
    }
    EXPECT_FALSE(t.auth->isLocked());
    t.auth->logout();
    QTest::qWait(5);
    EXPECT_EQ(t.lockScreens(), 0);
    EXPECT_FALSE(t.watchdog->isTimerRunning());
}

TEST(InactivityWatchdog, TheSalesScreensOwnLockOpensExactlyOneLockScreen)
{
    Till t;
    t.auth->lock();
    // Opened before the event loop has run, so the watchdog must find this one and not add its
    // own.
    EXPECT_TRUE(LockScreenDialog::show(t.salesScreen, QStringLiteral("Sara")));
    KAVRI_WAIT_EQ(t.lockScreens(), 1, 5000);
    // Gives a second lock screen still waiting in the queue its chance to appear before counting
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(t.lockScreens(), 1);
}

TEST(InactivityGuardService, NotifiesOnlyOnChangesAndClampsTheDepth)
{
    int activity = 0;
    int overlay = 0;
    // Only the address serves as the listener's identity; the value is irrelevant.
    const int key = 0;
    InactivityGuardService::addActivityListener(&key, [&] { ++activity; });
    // Registered under a key already in use, this listener never runs: a single call would push
    // the count to 100 or more.
    InactivityGuardService::addActivityListener(&key, [&] { activity += 100; });
    InactivityGuardService::addOverlayListener(&key, [&] { ++overlay; });
    InactivityGuardService::setDrawerOpen(true);
    // Repeating the same state notifies nobody, so both counters stay at 1.
    InactivityGuardService::setDrawerOpen(true);
    EXPECT_EQ(activity, 1);
    EXPECT_EQ(overlay, 1);
    // Clamped to 0, which is already the current depth, so this is no change and overlay stays at
    // 1.
    InactivityGuardService::_setModalRouteDepth(-3);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
    EXPECT_EQ(overlay, 1);
    InactivityGuardService::_setModalRouteDepth(5000);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1000);
    EXPECT_EQ(overlay, 2);
    // A listener may unsubscribe while it runs.
    const int other = 0;
    InactivityGuardService::addActivityListener(&other, [&] { InactivityGuardService::removeActivityListener(&other); });
    InactivityGuardService::recordActivity();
    InactivityGuardService::recordActivity();
    // One for the drawer, one for the depth change and two for recordActivity() make 4.
    EXPECT_EQ(activity, 4);
    // The listeners refer to local counters, so they must be gone from the static service before
    // this function returns.
    InactivityGuardService::removeActivityListener(&key);
    InactivityGuardService::removeOverlayListener(&key);
    InactivityGuardService::setDrawerOpen(false);
    InactivityGuardService::_setModalRouteDepth(0);
}
