/*
 * Drives the kitchen display as a cook or cashier would and checks its header, station filter,
 * empty state and way out by what the widgets show. Tickets and settings are put in place before
 * open(); after that the tests read widgets by object name and the shared state through kds(). A
 * click that brings up a dialog runs inside answering(), whose second callback receives each
 * dialog and has to press something or close it. Leaving is judged by the exits counter, which
 * must move only when the whole exit path has been accepted.
 */
#include "kitchen_display_fixture.h"

#include <QMenu>

#include "views/auth/supervisor_auth_dialog.h"
#include "views/kds/kitchen_all_day_strip.h"
#include "views/kds/kitchen_exit_dialog.h"
#include "views/kds/kitchen_recall_dialog.h"
#include "views/kds/kitchen_station_bar.h"
#include "views/restaurant/restaurant_app_switcher_dialog.h"

using namespace KdsTest;

TEST_F(KitchenDisplayTest, EmptyStationShowsTheCheckAndAGreenZeroCount)
{
    // No ticket is saved beforehand, so the pill, the day strip and the undo button are all read
    // in their zero state.
    open();
    EXPECT_TRUE(find<QWidget>(screen, "kdsEmptyState")->isVisible());
    EXPECT_EQ(text(screen, "kdsEmptyTitle"), QStringLiteral("Aucun bon en attente de préparation"));
    EXPECT_EQ(text(screen, "kdsCountPill"), QStringLiteral("0 ACTIF"));
    EXPECT_FALSE(screen->allDayStrip()->isVisible());
    EXPECT_FALSE(find<QPushButton>(screen, "kdsUndo")->isVisible());
    EXPECT_EQ(find<QPushButton>(screen, "kdsRecall")->text(), QStringLiteral("RAPPEL (0)"));
    picture(screen, QStringLiteral("kds_empty_wide"));

    // RAPPEL (0) is dim but still opens the dialog.
    QString said;
    answering([&] { click(screen, "kdsRecall"); },
              [&](QWidget* modal) {
                  // The text is copied out while the dialog is up; it is compared only after
                  // answering() returns, when the dialog may be gone.
                  said = text(modal, "kdsRecallEmpty");
                  picture(modal, QStringLiteral("kds_recall_empty"));
                  static_cast<QDialog*>(modal)->reject();
              });
    EXPECT_EQ(said, QStringLiteral("Aucune commande récemment servie."));
}

TEST_F(KitchenDisplayTest, HeaderFormsFollowTheWindowWidth)
{
    // The urgent limit is set below the warning limit on purpose. The header then shows 20 for
    // both, since urgent is never shown under warning: the larger of 10 and 20 is 20.
    setting([](SettingsUpdate& u) {
        u.kdsWarningMinutes = 20;
        u.kdsUrgentMinutes = 10;
    });
    save(ticket(QStringLiteral("1"), {line(QStringLiteral("a"), QStringLiteral("Tajine"))}));
    save(ticket(QStringLiteral("2"), {line(QStringLiteral("b"), QStringLiteral("Couscous"))}));
    open(QSize(1180, 800));
    EXPECT_EQ(text(screen, "kdsTitle"), QStringLiteral("ÉCRAN CUISINE (KDS)"));
    EXPECT_EQ(text(screen, "kdsThresholds"), QStringLiteral("Alerte 20m • Urgent 20m"));
    EXPECT_EQ(text(screen, "kdsCountPill"), QStringLiteral("2 ACTIFS"));
    // Only the length is checked, as the time itself varies: eight characters leave room for
    // hours, minutes and seconds, five for hours and minutes.
    EXPECT_EQ(text(screen, "kdsClock").size(), 8);
    EXPECT_EQ(find<QPushButton>(screen, "kdsScreens")->text(), QStringLiteral("ÉCRANS"));

    // 720 is the last width that keeps the wide header, already with the short title and clock;
    // one pixel less, at 719, the phone header takes over.
    resize(QSize(720, 800));
    EXPECT_EQ(text(screen, "kdsTitle"), QStringLiteral("CUISINE KDS"));
    EXPECT_EQ(text(screen, "kdsClock").size(), 5);
    EXPECT_TRUE(find<QWidget>(screen, "kdsWideHeader")->isVisible());

    resize(QSize(719, 900));
    EXPECT_TRUE(find<QWidget>(screen, "kdsPhoneHeader")->isVisible());
    EXPECT_EQ(text(screen, "kdsPhoneCount"), QStringLiteral("2"));
    EXPECT_EQ(text(screen, "kdsPhoneClock").size(), 5);
    EXPECT_EQ(find<QWidget>(screen, "kdsPhoneSound")->toolTip(), QStringLiteral("Couper le son"));
    // The entries are read from the menu object without popping it up, so no menu is left open
    // over the screen.
    QMenu* menu = screen->header()->phoneMenu();
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    // Nothing served yet: no "ANNULER DERNIER".
    EXPECT_EQ(entries, (QStringList{QStringLiteral("RAPPEL (0)"), QStringLiteral("ÉCRANS"), QStringLiteral("MODE CLAIR")}));
    // The tooltip names what the next tap will do, not the present state: once the sound is off it
    // offers to turn it on.
    click(screen, "kdsPhoneSound");
    EXPECT_FALSE(kds().soundEnabled());
    EXPECT_EQ(find<QWidget>(screen, "kdsPhoneSound")->toolTip(), QStringLiteral("Activer le son"));
    picture(screen, QStringLiteral("kds_phone_two_tickets"));
}

TEST_F(KitchenDisplayTest, StationPillsFilterTheGridTheCountAndTheAllDayStrip)
{
    save(ticket(QStringLiteral("1"), {line(QStringLiteral("a"), QStringLiteral("Mojito"), KitchenStation::bar, CourseType::drinks, 2)}, 5));
    save(ticket(QStringLiteral("2"), {line(QStringLiteral("b"), QStringLiteral("Tajine"), KitchenStation::hotKitchen),
                                      line(QStringLiteral("c"), QStringLiteral("Mojito"), KitchenStation::bar, CourseType::drinks)}, 3));
    open();
    // The oldest ticket comes first: number 1 is 5 minutes old, number 2 only 3.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The pills count tickets, not lines or units. The bar has three Mojitos but two tickets, so
    // it shows 2, and the mixed ticket counts for the bar and for the hot kitchen alike, so the
    // station pills can add up to more than the total.
    EXPECT_EQ(screen->stationBar()->pill(KitchenStation::all)->property("count").toInt(), 2);
    EXPECT_EQ(screen->stationBar()->pill(KitchenStation::bar)->property("count").toInt(), 2);
    EXPECT_EQ(screen->stationBar()->pill(KitchenStation::hotKitchen)->property("count").toInt(), 1);
    EXPECT_EQ(screen->stationBar()->pill(KitchenStation::pizza)->property("count").toInt(), 0);
    // The strip adds units across tickets: 2 Mojitos from the first and 1 from the second make 3.
    EXPECT_EQ(screen->allDayStrip()->chipTexts(), (QStringList{QStringLiteral("3× Mojito"), QStringLiteral("1× Tajine")}));
    // All stations: the bar-only ticket carries its tag, the mixed one none.
    EXPECT_NE(card(QStringLiteral("1"))->findChild<QWidget*>(QStringLiteral("kdsStationTag")), nullptr);
    EXPECT_EQ(card(QStringLiteral("2"))->findChild<QWidget*>(QStringLiteral("kdsStationTag")), nullptr);

    tap(screen->stationBar()->pill(KitchenStation::hotKitchen));
    EXPECT_EQ(kds().currentStation(), KitchenStation::hotKitchen);
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("2")});
    // The filter also works inside a ticket: number 2 was saved with two lines and keeps just the
    // Tajine here, while number 1 has no hot line and leaves the grid.
    EXPECT_EQ(card(QStringLiteral("2"))->ticket().items.size(), 1u);
    EXPECT_EQ(card(QStringLiteral("2"))->findChild<QWidget*>(QStringLiteral("kdsStationTag")), nullptr);
    EXPECT_EQ(text(screen, "kdsCountPill"), QStringLiteral("1 ACTIF"));
    EXPECT_EQ(screen->allDayStrip()->chipTexts(), QStringList{QStringLiteral("1× Tajine")});

    // A station with a count of 0 can still be chosen, and leads to the same empty state as a
    // kitchen without tickets.
    tap(screen->stationBar()->pill(KitchenStation::pizza));
    EXPECT_TRUE(find<QWidget>(screen, "kdsEmptyState")->isVisible());
    // The choice lives in memory only.
    EXPECT_EQ(settings->kdsDefaultStation(), QStringLiteral("all"));
}

TEST_F(KitchenDisplayTest, StationBarSpreadsFrom960Wide)
{
    open(QSize(1280, 800));
    // The bar itself is resized, not the window, so 960 is measured on the bar's own width.
    // drain() comes before each reading so that the resize has taken effect.
    screen->stationBar()->resize(960, 60);
    drain();
    EXPECT_TRUE(screen->stationBar()->isSpread());
    screen->stationBar()->resize(959, 60);
    drain();
    EXPECT_FALSE(screen->stationBar()->isSpread());
}

TEST_F(KitchenDisplayTest, LeavingAsksTheCashierForAnAdministrator)
{
    people.addUser(QStringLiteral("Admin"), QStringLiteral("admin"), QStringLiteral("4826"));
    login(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    open();
    QStringList kinds;
    // One callback answers both dialogs: it says yes to the exit question, then turns down the PIN
    // request that follows. The class names are noted in the order the dialogs appear.
    const auto confirmThenRefuse = [&](QWidget* modal) {
        kinds << QString::fromLatin1(modal->metaObject()->className());
        if (qobject_cast<KitchenExitDialog*>(modal))
            modal->findChild<QPushButton*>(QStringLiteral("kdsExitConfirm"))->click();
        else
            static_cast<QDialog*>(modal)->reject();
    };
    answering([&] { click(screen, "kdsExit"); }, confirmThenRefuse);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("KitchenExitDialog"), QStringLiteral("SupervisorAuthDialog")}));
    EXPECT_EQ(exits, 0);

    // "Rester en Cuisine" stops at once.
    kinds.clear();
    // A single entry in kinds shows that staying ends the matter before any PIN is asked.
    answering([&] { click(screen, "kdsExit"); }, [&](QWidget* modal) {
        kinds << QString::fromLatin1(modal->metaObject()->className());
        modal->findChild<QPushButton*>(QStringLiteral("kdsExitStay"))->click();
    });
    EXPECT_EQ(kinds, QStringList{QStringLiteral("KitchenExitDialog")});
    EXPECT_EQ(exits, 0);

    kinds.clear();
    answering([&] { click(screen, "kdsExit"); }, [&](QWidget* modal) {
        kinds << QString::fromLatin1(modal->metaObject()->className());
        if (qobject_cast<KitchenExitDialog*>(modal)) {
            picture(modal, QStringLiteral("kds_exit_dialog"));
            modal->findChild<QPushButton*>(QStringLiteral("kdsExitConfirm"))->click();
        } else {
            // Nothing is pressed after the digits: the dialog is expected to accept the PIN once
            // the last one is typed.
            QTest::keyClicks(modal, QStringLiteral("4826"));
        }
    });
    EXPECT_EQ(exits, 1);
}

TEST_F(KitchenDisplayTest, AnAdministratorLeavesWithoutAPinAndTheScreensButtonOpensTheSwitcher)
{
    login(QStringLiteral("Admin"), QStringLiteral("admin"), QStringLiteral("4826"));
    open();
    QStringList kinds;
    // The same callback would also note a PIN dialog, so one entry in kinds means the
    // administrator was asked only to confirm.
    answering([&] { click(screen, "kdsExit"); }, [&](QWidget* modal) {
        kinds << QString::fromLatin1(modal->metaObject()->className());
        modal->findChild<QPushButton*>(QStringLiteral("kdsExitConfirm"))->click();
    });
    EXPECT_EQ(kinds, QStringList{QStringLiteral("KitchenExitDialog")});
    EXPECT_EQ(exits, 1);

    QString app;
    // app stays empty if some other dialog opens, so the check below covers both the kind of
    // dialog and the application it marks as current.
    answering([&] { click(screen, "kdsScreens"); }, [&](QWidget* modal) {
        if (auto* switcher = qobject_cast<RestaurantAppSwitcherDialog*>(modal))
            app = switcher->currentApp();
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(app, QStringLiteral("kds"));
}
