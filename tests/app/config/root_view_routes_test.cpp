/*
 * Follows the pages and dialogs laid over the home page and the depth they give the inactivity
 * guard. The observer is tried alone with bare objects, then inside a live root whose dialogs and
 * pages are shown, replaced, closed and destroyed. A depth above zero tells the watchdog that the
 * sales screen is covered, which suspends the automatic lock. The guard is static and shared by
 * the tests, so its listeners have to be removed after use. The last tests cover the return to the
 * foreground and the end of the application.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

#include <memory>
#include <vector>

#include "../providers/auth_test_fixture.h"
#include "../providers/settings_fixture.h"
#include "config/kavri_inactivity_watchdog.h"
#include "config/pos_route_activity_observer.h"
#include "config/root_app_view.h"
#include "root_services_fixture.h"
#include "config/settings_wiring.h"
#include "core/services/inactivity_guard_service.h"
#include "app/models/shift.h"
#include "../core/database/sales_test_support.h"
#include "core/database/shifts_store.h"

namespace {

// Counts what the inactivity guard tells its listeners.
struct GuardEars {
    int activity = 0;
    int overlay = 0;
    GuardEars()
    {
        // Set to zero before the listeners are added, so the reset itself is not counted.
        InactivityGuardService::_setModalRouteDepth(0);
        InactivityGuardService::addActivityListener(this, [this] { ++activity; });
        InactivityGuardService::addOverlayListener(this, [this] { ++overlay; });
    }
    ~GuardEars()
    {
        // The lambdas hold this object's address and the guard is static: left in place, they
        // could be called after the object is gone.
        InactivityGuardService::removeActivityListener(this);
        InactivityGuardService::removeOverlayListener(this);
    }
};

TEST(PosRouteActivityObserver, KeepsASetOfRoutesAndHandsTheDepthToTheGuard)
{
    GuardEars ears;
    PosRouteActivityObserver observer;
    QObject home, page, dialog, other;

    // Depth is the number of routes without the home page: one route gives 0, two give 1.
    observer.didPush(&home, nullptr);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
    observer.didPush(&page, &home);
    // The previous route is already in the set: no duplicate.
    EXPECT_EQ(observer.routes(), (QList<const QObject*>{&home, &page}));
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1);
    observer.didPush(&dialog, &page);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 2);

    // A replacement keeps three routes and so depth 2. The guard's listeners hear nothing, which
    // is why it is absent from the four changes counted below.
    observer.didReplace(&other, &dialog);
    EXPECT_EQ(observer.routes(), (QList<const QObject*>{&home, &page, &other}));
    observer.didPop(&other, &page);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1);
    observer.didRemove(&page);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);

    // Removing everything, even routes it never saw, never gives a negative depth.
    observer.didRemove(&home);
    observer.didRemove(&dialog);
    EXPECT_TRUE(observer.routes().isEmpty());
    EXPECT_EQ(observer.depth(), 0);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
    // Each change of depth counted as activity: 0->1, 1->2, 2->1, 1->0.
    EXPECT_EQ(ears.activity, 4);
    EXPECT_EQ(ears.overlay, 4);
}

TEST(PosRouteActivityObserver, ManyRoutesClampTheDepthAtOneThousand)
{
    GuardEars ears;
    PosRouteActivityObserver observer;
    std::vector<std::unique_ptr<QObject>> routes;
    const QObject* previous = nullptr;
    // The home page does not count, so 1005 routes would give 1004 and are held at 1000. After the
    // pop, 1003 is still above the limit and the depth stays the same.
    for (int i = 0; i < 1005; ++i) {
        routes.push_back(std::make_unique<QObject>());
        observer.didPush(routes.back().get(), previous);
        previous = routes.back().get();
    }
    EXPECT_EQ(observer.routes().size(), 1005);
    EXPECT_EQ(observer.depth(), 1000);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1000);
    observer.didPop(routes.back().get(), routes[routes.size() - 2].get());
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1000);
}

// The view is declared last so that it is destroyed first, before the services and providers it
// was built on. The settings are loaded before it is built, so no progress page has to be replaced
// first.
class RootRoutesTest : public SettingsFixture {
protected:
    AuthFixture people;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
    std::unique_ptr<TestRootServices> root;
    std::unique_ptr<KavriPosApp> view;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        settings = std::make_unique<SettingsProvider>(services());
        wiring = std::make_unique<SettingsWiring>(*settings);
        ASSERT_TRUE(settings->loadSettings().success);
        root = std::make_unique<TestRootServices>(*people.db, *settings);
        view = std::make_unique<KavriPosApp>(people.auth.get(), *settings, *wiring, root->with());
        view->resize(1024, 768);
        view->show();
        QApplication::processEvents();
    }
};

TEST_F(RootRoutesTest, ADialogOverTheHomePageIsDepthOneUntilItCloses)
{
    GuardEars ears;
    EXPECT_EQ(view->routeObserver().routes().size(), 1);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);

    auto* dialog = new QDialog(view.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->show();
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1);
    const int activityWhileOpen = ears.activity;
    EXPECT_GE(activityWhileOpen, 1);

    // Closing also frees the dialog, so the pointer is not used again. The route leaves during
    // close() itself, before the deferred deletion.
    dialog->close();
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
    EXPECT_GT(ears.activity, activityWhileOpen);
    QApplication::processEvents();
    EXPECT_EQ(view->routeObserver().routes().size(), 1);
}

TEST_F(RootRoutesTest, ADialogDestroyedWhileShownLeavesTheSetAndAWidgetOfAnotherWindowDoesNotCount)
{
    auto* dialog = new QDialog(view.get());
    dialog->show();
    ASSERT_EQ(InactivityGuardService::modalRouteDepth(), 1);
    // Deleted without being closed. A route that stayed would hold a dead address and keep the
    // depth at 1, as if the home page were still covered.
    delete dialog;
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);

    // A plain window of its own, not modal and not over the root: not a route.
    QWidget stray;
    stray.show();
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
    // A child widget shown inside the root is no route either.
    auto* label = new QLabel(QStringLiteral("bandeau"), view.get());
    label->show();
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
}

TEST_F(RootRoutesTest, PushedPagesCoverTheHomePageAndAHomeChangeReplacesIt)
{
    // Used below only as an address to look for: the widget may already be destroyed once the home
    // page has changed.
    QWidget* home = view->currentPage();
    auto* page = new QLabel(QStringLiteral("Rapports"));
    view->pushPage(page);
    EXPECT_EQ(view->currentPage(), page);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1);

    // The setup completes under the pushed page: the home route is replaced, the page stays.
    ASSERT_TRUE(store.setBool(QStringLiteral("pos_setup_completed"), true));
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_TRUE(settings->loadSettings().success);
    // homePage() names the page at the bottom, while currentPage() is the one on top.
    EXPECT_EQ(view->homePage(), KavriPosApp::HomePage::salesScreen);
    EXPECT_EQ(view->currentPage(), page);
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 1);
    EXPECT_FALSE(view->routeObserver().routes().contains(home));

    QPointer<QWidget> popped(page);
    view->popPage();
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
    EXPECT_EQ(view->homePage(), KavriPosApp::HomePage::salesScreen);
    EXPECT_NE(view->currentPage(), page);
    KAVRI_WAIT_TRUE(popped.isNull(), 5000);
    // Popping with nothing pushed does nothing.
    view->popPage();
    EXPECT_EQ(InactivityGuardService::modalRouteDepth(), 0);
}

TEST_F(RootRoutesTest, ADialogOverTheSalesScreenSuspendsTheInactivityLockUntilItCloses)
{
    ASSERT_TRUE(store.setInt(QStringLiteral("pos_auto_lock_minutes"), 3));
    ASSERT_TRUE(store.setBool(QStringLiteral("pos_setup_completed"), true));
    ASSERT_TRUE(settings->loadSettings().success);
    people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    KavriInactivityWatchdog& watchdog = *view->watchdog();
    // The login's follow-ups (the sales screen's start of day) run through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watchdog.isTimerRunning(); }, 5000));

    // Not modal: only the route tracking tells the watchdog that the sales screen is covered.
    auto* dialog = new QDialog(view.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    // Both must fall: a lock left armed could come down on a user busy in the dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watchdog.isTimerRunning() && !watchdog.isArmed(); }, 5000));

    dialog->close();
    // The re-arming follows the dialog's end through the event loop: waited for, not assumed
    // done after one pass of it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watchdog.isTimerRunning(); }, 5000));
    EXPECT_EQ(watchdog.armedMinutes(), 3);
}

TEST_F(RootRoutesTest, ComingBackToTheForegroundCountsAsActivity)
{
    GuardEars ears;
    view->didChangeAppLifecycleState(Qt::ApplicationInactive);
    view->didChangeAppLifecycleState(Qt::ApplicationHidden);
    EXPECT_EQ(ears.activity, 0);
    // Emitted by hand, so the root's connection to Qt's signal is tested too; the other calls go
    // straight to the handler. Leaving the foreground added nothing, and the return adds one.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(ears.activity, 1);
    // Staying in the foreground is no new activity.
    view->didChangeAppLifecycleState(Qt::ApplicationActive);
    EXPECT_EQ(ears.activity, 1);
}

TEST_F(RootRoutesTest, EndingTheApplicationMovesShiftsOfPastDaysToTheirBlindCount)
{
    // Two days back, so the shift belongs to a past day at whatever hour the test runs.
    const Shift old = makeShift(QStringLiteral("shift-old"), QDateTime::currentDateTime().addDays(-2));
    people.db->shifts().insertShift(old);
    ASSERT_EQ(people.db->shifts().getShiftById(old.id)->status, QStringLiteral("open"));

    view->didDetach();
    EXPECT_EQ(people.db->shifts().getShiftById(old.id)->status, QStringLiteral("pending_blind_count"));
}

// An update closes the file before the program ends: the end of the application must not open it again.
TEST_F(RootRoutesTest, EndingTheApplicationLeavesAFileClosedForTheUpdateClosed)
{
    // If the file is not open yet, writer() is called and the state is asked again. Without an
    // open file here, the last check would prove nothing.
    ASSERT_TRUE(people.db->isDatabaseOpen() || (people.db->writer(), people.db->isDatabaseOpen()));
    people.db->closeDatabaseForRestore();
    // Moving old shifts, as in the test above, needs the database, so the closed file has to be
    // noticed before any access.
    view->didDetach();
    EXPECT_FALSE(people.db->isDatabaseOpen());
}

} // namespace
