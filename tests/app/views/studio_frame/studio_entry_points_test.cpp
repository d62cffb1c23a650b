/*
 * Opens the studio from the kiosk staff menu, the calling board's administration, the app switcher
 * and the screens hub, and checks that it really comes up, in three cases also on which tab. These
 * dialogs run nested event loops that hold up the calling test, so a timer-driven watcher is
 * started first and works from inside those loops. It reports through the test's local `tab` and
 * `seen`, and its `watch` object ties it to their scope.
 */
#include "studio_frame_fixture.h"

#include <QSignalSpy>

#include "views/auth/supervisor_auth_dialog.h"
#include "views/kds/order_calling_admin_dialog.h"
#include "views/kds/order_calling_screen.h"
#include "views/kiosk/kiosk_main_screen.h"
#include "views/restaurant/connected_screens_hub_dialog.h"
#include "views/restaurant/restaurant_app_switcher_dialog.h"

namespace {

// Watches the modal windows as they come up: gives the administrator's PIN to the supervisor
// gate, notes the studio's tab and closes it. Gives up after some 10 s, or when `guard` goes
// with the test that made it, so that a failed test leaves no watcher writing to its variables.
void closeStudioWhenShown(QObject* guard, int* tab, bool* seen, int turns = 1000)
{
    // Each turn is a single shot that starts the next one, so nothing blocks between looks. With
    // `guard` as context, Qt drops a pending shot once that object is destroyed.
    QTimer::singleShot(10, guard, [guard, tab, seen, turns] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* studio = qobject_cast<VisualIdentityStudioDialog*>(modal)) {
            *seen = true;
            *tab = studio->findChild<QTabBar*>(QStringLiteral("studioTabBar"))->currentIndex();
            // The tab is read before this call, which ends the dialog; returning without a new
            // shot ends the watch.
            studio->reject();
            return;
        }
        // There is no return here: the gate comes before the studio, so the watch must go on after
        // the PIN is typed.
        if (auto* gate = qobject_cast<SupervisorAuthDialog*>(modal))
            QTest::keyClicks(gate, QStringLiteral("4826"));
        if (turns > 0)
            closeStudioWhenShown(guard, tab, seen, turns - 1);
    });
}

TEST_F(StudioFrameTest, TheKioskStaffMenuOpensTheStudioThenReloadsTheCatalogue)
{
    KioskMainScreen* page = screen();
    // Set up before the menu opens, so a reload that finishes while the menu call is still running
    // is counted too.
    QSignalSpy reloaded(page, &KioskMainScreen::catalogLoadFinished);
    QObject watch;
    // -1 can't pass for the first tab, so a 0 below must come from the watcher.
    int tab = -1;
    bool seen = false;
    whenModal<KioskStaffMenuDialog>([&](KioskStaffMenuDialog* menu) {
        // Started before the click, which may not return until the studio has closed.
        closeStudioWhenShown(&watch, &tab, &seen);
        menu->findChild<QPushButton*>(QStringLiteral("kioskStaffStudio"))->click();
    });
    page->openStaffMenu();
    EXPECT_TRUE(seen);
    EXPECT_EQ(tab, 0);
    // `wait` sees only signals still to come, so the count is tested first.
    EXPECT_TRUE(reloaded.count() > 0 || reloaded.wait(5000));
}

TEST_F(StudioFrameTest, TheCallingBoardAdministrationOpensTheTvTab)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    auto* board = new OrderCallingScreen([] {}, host);
    show(board);
    QObject watch;
    int tab = -1;
    bool seen = false;
    whenModal<OrderCallingAdminDialog>([&](OrderCallingAdminDialog* menu) {
        closeStudioWhenShown(&watch, &tab, &seen);
        menu->findChild<QPushButton*>(QStringLiteral("boardAdminStudio"))->click();
    });
    board->openAdministration();
    EXPECT_TRUE(seen);
    EXPECT_EQ(tab, 3);
}

TEST_F(StudioFrameTest, TheSwitcherAndTheHubCloseThemselvesThenOpenTheStudio)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    {
        QObject watch;
        int tab = -1;
        bool seen = false;
        // A QPointer turns null if the dialog deletes itself, which makes the `delete` at the end
        // of the block harmless either way.
        QPointer<RestaurantAppSwitcherDialog> switcher = new RestaurantAppSwitcherDialog(QStringLiteral("pos"), holders->mesh(), *settings, host);
        // A zero timer fires once `exec` runs its loop, so the studio is requested from a switcher
        // that is already open.
        QTimer::singleShot(0, switcher, [&] { switcher->openStudio(); });
        closeStudioWhenShown(&watch, &tab, &seen);
        switcher->exec();
        // The switcher closes first, so `exec` may return before the studio is up; the wait keeps
        // events running until the watcher has seen it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 5000));
        EXPECT_EQ(tab, 0);
        delete switcher.data();
    }
    {
        QObject watch;
        int tab = -1;
        bool seen = false;
        QPointer<ConnectedScreensHubDialog> hub = new ConnectedScreensHubDialog(holders->mesh(), *settings, host);
        QTimer::singleShot(0, hub, [&] { hub->openStudio(); });
        closeStudioWhenShown(&watch, &tab, &seen);
        hub->exec();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 5000));
        delete hub.data();
    }
}

} // namespace
