#include "sales_screen_fixture.h"
#include "views/auth/left_to_right_text.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_view.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/widgets/cart_panel_park_dialog.h"
#include "views/widgets/numpad.h"
#include "views/widgets/virtual_keyboard_key.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/quillon_drawer.h"

TEST(FloorPlanRules, GridColumnsAndShortElapsedTimes)
{
    EXPECT_EQ(FloorPlanView::columnsFor(300), 2);
    EXPECT_EQ(FloorPlanView::columnsFor(588), 3);
    EXPECT_EQ(FloorPlanView::columnsFor(1600), 7);
    EXPECT_EQ(FloorPlanCard::formatElapsedShort(0), QStringLiteral("1m"));
    EXPECT_EQ(FloorPlanCard::formatElapsedShort(59), QStringLiteral("59m"));
    EXPECT_EQ(FloorPlanCard::formatElapsedShort(60), QStringLiteral("1h00"));
    EXPECT_EQ(FloorPlanCard::formatElapsedShort(65), QStringLiteral("1h05"));
}

TEST_F(SalesScreenTest, TheToolsMenuNumpadIsAColumnBesideTheGridOnAWideWindowAndASheetOnANarrowOne)
{
    openShift();
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("visual"));
    SalesScreen* screen = start(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5);
    ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 2));
    auto* bar = screen->findChild<RetailTopBar*>();
    ASSERT_NE(bar, nullptr);
    bar->runTool(QStringLiteral("numpad"));
    ASSERT_TRUE(screen->showSideNumpad());
    auto* numpad = named<Numpad>(screen, QStringLiteral("sideNumpad"));
    ASSERT_NE(numpad, nullptr);
    ASSERT_TRUE(waitFor([&] { return numpad->isVisible(); }));
    // With the column the ticket panel takes the narrower width of its row.
    EXPECT_EQ(SalesScreen::visualPanelWidth(1366, false, true), 423);
    // The pad acts on the ticket's selected line.
    numpad->onDigit(QStringLiteral("5"));
    numpad->applyToCart();
    ASSERT_TRUE(waitFor([&] { return !cart().items().isEmpty() && cart().items().first().quantity == 5; }));
    picture(QStringLiteral("visual_layout_with_numpad_column.png"));
    // Its close puts the screen back without it.
    ASSERT_TRUE(QMetaObject::invokeMethod(screen, [screen] { screen->setShowSideNumpad(false); }));
    EXPECT_FALSE(screen->showSideNumpad());
    EXPECT_EQ(bar->toolsEntries().isEmpty(), false);

    // Narrower than 980 the entry opens the numpad in a sheet, the column stays off.
    view->resize(900, 768);
    ASSERT_TRUE(waitFor([&] { return screen->width() < 980; }));
    int sheets = 0;
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        EXPECT_NE(named<Numpad>(sheet, QStringLiteral("sheetNumpad")), nullptr);
        // Enter belongs to the pad: none of its keys is the sheet's default button.
        for (const QPushButton* key : named<Numpad>(sheet, QStringLiteral("sheetNumpad"))->findChildren<QPushButton*>())
            EXPECT_FALSE(key->isDefault() || key->autoDefault()) << key->objectName().toStdString();
        pictureOf(sheet, QStringLiteral("numpad_sheet.png"));
        sheet->reject();
    }, &sheets, 5000, QStringLiteral("mobile_pos_numpad_sheet"));
    bar->runTool(QStringLiteral("numpad"));
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(screen->showSideNumpad());
}

// A visual screen on a wide window, with a ticket of soap to park.
class ParkingOverTheColumnsTest : public SalesScreenTest {
protected:
    SalesScreen* visualWithSoap(double quantity)
    {
        openShift();
        setting(QStringLiteral("pos_layout_mode"), QStringLiteral("visual"));
        SalesScreen* screen = start(QSize(1366, 768));
        addProduct(QStringLiteral("Savon Taous"), QStringLiteral("6111245590029"), 9);
        EXPECT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), quantity));
        return screen;
    }
};

// The window made narrower while the parking asks for its name: the columns wait for the
// answer, which parks the ticket, and change to the narrow form once it is given.
TEST_F(ParkingOverTheColumnsTest, TheColumnsChangeFormOnlyOnceTheDialogTheyOpenedIsAnswered)
{
    SalesScreen* screen = visualWithSoap(3);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->workspace(), SalesScreen::Workspace::visual);
    bool narrowed = false;
    onModal<CartPanelParkDialog>([&](CartPanelParkDialog* d) {
        view->resize(800, 768);
        narrowed = waitFor([&] { return screen->width() < 820; });
        EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("park_order_confirm_btn")), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(screen, QStringLiteral("cartParkButton")), Qt::LeftButton);
    EXPECT_TRUE(narrowed);
    ASSERT_TRUE(waitFor([&] { return people.db->sales().getParkedOrders().size() == 1; }));
    EXPECT_TRUE(cart().items().isEmpty());
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::mobile; }));
}

// The parking's name typed by touch: the docked keyboard is under the modal parking, so the
// parking is given one of its own. Taps go through the window, where a blocked one drops them.
TEST_F(ParkingOverTheColumnsTest, TheParkingsNameIsTypedOnAKeyboardInsideTheParking)
{
    SalesScreen* screen = visualWithSoap(1);
    ASSERT_NE(screen, nullptr);
    const auto tap = TestSupport::tapThroughWindow;
    QString before, typed;
    onModal<CartPanelParkDialog>([&](CartPanelParkDialog* d) {
        auto* name = named<QLineEdit>(d, QStringLiteral("parkOrderName"));
        // The note takes the focus as the parking opens.
        waitFor([&] { return QApplication::focusWidget() == named<QLineEdit>(d, QStringLiteral("parkOrderNote")); });
        tap(name);
        name->end(false);
        before = name->text();
        // Once the parking has grown to hold the keys.
        VirtualKeyboardKey* z = nullptr;
        waitFor([&] {
            z = nullptr;
            for (VirtualKeyboardKey* key : d->findChildren<VirtualKeyboardKey*>())
                if (key->isVisible() && key->insertText().compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0)
                    z = key;
            return z != nullptr && d->height() > 400;
        });
        if (z)
            tap(z);
        typed = name->text();
        pictureOf(d, QStringLiteral("park_dialog_keyboard.png"));
        d->reject();
    });
    QTest::mouseClick(named<QPushButton>(screen, QStringLiteral("cartParkButton")), Qt::LeftButton);
    EXPECT_EQ(typed.toLower(), before.toLower() + QStringLiteral("z")) << typed.toStdString() << " / " << before.toStdString();
}

class FloorPlanTest : public SalesScreenTest {
protected:
    SalesScreen* screen = nullptr;
    FloorPlanView* plan = nullptr;

    void begin(const QString& pin = QStringLiteral("4826"))
    {
        openShift();
        setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
        // A tap on a free table opens it at once, with its seats as covers.
        setting(QStringLiteral("pos_require_covers_table_open"), false);
        screen = start(QSize(1400, 860), pin);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitFor([&] {
            plan = currentPlan();
            return plan && plan->model()->rowCount() > 0;
        }));
    }

    // The plan on screen now (a replaced one may wait for its deletion a moment longer).
    FloorPlanView* currentPlan()
    {
        const QList<FloorPlanView*> plans = screen->findChildren<FloorPlanView*>();
        return plans.isEmpty() ? nullptr : plans.last();
    }

    int rowOf(const QString& name)
    {
        for (int row = 0; row < plan->model()->rowCount(); ++row)
            if (plan->tableAt(row).name == name)
                return row;
        return -1;
    }

    void tap(int row)
    {
        const QRect rect = plan->grid()->visualRect(plan->model()->index(row));
        QTest::mouseClick(plan->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // A long press or a right click on the card at `row`.
    void longPress(int row)
    {
        const QRect rect = plan->grid()->visualRect(plan->model()->index(row));
        QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), plan->grid()->viewport()->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(plan->grid()->viewport(), &event);
    }

    // Another waiter's table: in service by Youssef, 120 DH on it. The floor is the station's
    // own (the restaurant holder's database).
    void holdByAnotherWaiter(const RestaurantTable& table, const QString& waiter = QStringLiteral("Youssef"), double total = 120)
    {
        PosDatabase::instance().writer()->execute(QStringLiteral("UPDATE restaurant_tables SET status = 'occupied', active_waiter_id = 77, "
                                                                 "waiter_name = ?, total_amount = ?, guest_count = 2 WHERE id = ?"),
            { waiter, total, table.id });
        holders().restaurant().loadRestaurantData(true, true);
    }
    // A 65 DH line on the open ticket, then the plan again, once the table's card reads busy.
    void sellATajineAndGoBackToThePlan(const QString& tableName)
    {
        addProduct(QStringLiteral("Tajine"), QStringLiteral("6110000000079"), 65);
        ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 1));
        screen->setShowFloorPlan(true);
        ASSERT_TRUE(waitFor([&] {
            plan = currentPlan();
            return plan && rowOf(tableName) >= 0 && plan->model()->card(rowOf(tableName)).busy;
        }));
    }

    // Every table of the station's floor is put back free: opening one takes it at once, and a
    // test run after this one in the same process starts on a free floor.
    void TearDown() override
    {
        PosDatabase::instance().writer()->execute(QStringLiteral("UPDATE restaurant_tables SET status = 'free', active_waiter_id = NULL, "
                                                                 "waiter_name = NULL, total_amount = 0, guest_count = 0, seated_at = NULL, "
                                                                 "active_order_id = NULL, active_order_number = NULL"));
        SalesScreenTest::TearDown();
    }
};

// A waiter's name written in Arabic turns the pill's line right to left: the amount after it
// still reads "1 234,50 DH", its thousands not carried to the far side of its hundreds.
TEST_F(FloorPlanTest, AnAmountAfterAnArabicNameKeepsItsDigitsInOrder)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    setting(QStringLiteral("pos_hide_other_waiters_amounts"), false);
    begin(QStringLiteral("2580")); // Sara, cashier
    const RestaurantTable held = plan->tableAt(0);
    holdByAnotherWaiter(held, QStringLiteral("\u064A\u0648\u0633\u0641"), 1234.5);
    ASSERT_TRUE(waitFor([&] { return rowOf(held.name) >= 0 && plan->model()->card(rowOf(held.name)).locked; }));
    const QString pill = plan->model()->card(rowOf(held.name)).pillText;
    const int thousands = pill.indexOf(u'1');
    const int hundreds = pill.indexOf(u'2');
    ASSERT_GE(thousands, 0);
    ASSERT_GT(hundreds, thousands);
    QTextLayout layout(pill, QFont());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    EXPECT_LT(line.cursorToX(thousands), line.cursorToX(hundreds)) << pill.toStdString();
    picture(QStringLiteral("floor_plan_arabic_waiter_amount.png"));
}

// A cashier on the till is held to the same table rule as on a tablet: another waiter's table
// is locked, and a manager's PIN unlocks it for this once.
TEST_F(FloorPlanTest, AnotherWaitersTableIsLockedForACashierAndAManagersPinUnlocksIt)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    setting(QStringLiteral("pos_hide_other_waiters_amounts"), false);
    begin(QStringLiteral("2580")); // Sara, cashier
    const RestaurantTable held = plan->tableAt(0);
    holdByAnotherWaiter(held);
    ASSERT_TRUE(waitFor([&] { return rowOf(held.name) >= 0 && plan->model()->card(rowOf(held.name)).locked; }));
    EXPECT_EQ(plan->model()->card(rowOf(held.name)).pillText, QStringLiteral("Youssef · ") + leftToRightText(AppTheme::formatCurrency(120)));
    picture(QStringLiteral("floor_plan_locked_table.png"));
    const auto opened = [&] { return cart().activeTab().tableId && *cart().activeTab().tableId == held.id; };

    // "Fermer", then a supervisor dialog cancelled: nothing opens.
    for (const bool tryPin : { false, true }) {
        int dialogs = 0;
        onModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("lockedTableDialog"));
            if (!tryPin) {
                savePicture(d, QStringLiteral("floor_plan_locked_table_dialog.png"));
                QTest::mouseClick(named<QPushButton>(d, QStringLiteral("noticeCancel")), Qt::LeftButton);
            } else {
                onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* pin) {
                    ++dialogs;
                    pin->reject();
                });
                QTest::mouseClick(named<QPushButton>(d, QStringLiteral("locked_table_manager_override_btn")), Qt::LeftButton);
            }
            ++dialogs;
        });
        tap(rowOf(held.name));
        ASSERT_TRUE(waitFor([&] { return dialogs == (tryPin ? 2 : 1) && !QApplication::activeModalWidget(); }));
        EXPECT_FALSE(opened());
        EXPECT_TRUE(screen->showFloorPlan());
    }

    // Its inspector is held to it too.
    {
        int dialogs = 0;
        onModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* d) {
            ++dialogs;
            d->reject();
        });
        longPress(rowOf(held.name));
        ASSERT_TRUE(waitFor([&] { return dialogs == 1 && !QApplication::activeModalWidget(); }));
        EXPECT_FALSE(plan->workspace().inspectorOpen());
        EXPECT_FALSE(opened());
    }

    // Karim, a manager, types his PIN: the table opens as any other.
    onModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* d) {
        onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("4815")); });
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("locked_table_manager_override_btn")), Qt::LeftButton);
    });
    tap(rowOf(held.name));
    ASSERT_TRUE(waitFor(opened));
    EXPECT_FALSE(screen->showFloorPlan());
}

// The order panel's chip of a locked table, unlocked by a manager's PIN, opens that table even
// when another station's change moved the tabs while the dialogs were open.
TEST_F(FloorPlanTest, AChipUnlockedByAManagersPinOpensTheTableTappedWhateverMovedMeanwhile)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    begin(QStringLiteral("2580")); // Sara, cashier
    const RestaurantTable first = plan->tableAt(0);
    const RestaurantTable held = plan->tableAt(1);
    const RestaurantTable last = plan->tableAt(2);
    for (const RestaurantTable& table : {first, held, last})
        cart().openOrSwitchToTableTab(table);
    holdByAnotherWaiter(held);
    screen->setShowFloorPlan(false);
    QPushButton* chip = nullptr;
    ASSERT_TRUE(waitFor([&] {
        chip = named<QPushButton>(view.get(), QStringLiteral("orderPanelTabChip_1"));
        return chip && chip->isVisible();
    }));
    bool unlocked = false;
    onModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("lockedTableDialog"));
        cart().closeTab(0); // the first table's check is taken elsewhere meanwhile
        onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* pin) {
            QTest::keyClicks(pin, QStringLiteral("4815"));
            unlocked = true;
        });
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("locked_table_manager_override_btn")), Qt::LeftButton);
    });
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return unlocked && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(cart().activeTab().tableId.has_value());
    EXPECT_EQ(*cart().activeTab().tableId, held.id);
}

// Without the manager's unlock the locked table only says why.
TEST_F(FloorPlanTest, ALockedTableWithoutUnlockOnlySaysWhy)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    setting(QStringLiteral("pos_allow_manager_override_locked_table"), false);
    begin(QStringLiteral("2580"));
    const RestaurantTable held = plan->tableAt(0);
    holdByAnotherWaiter(held);
    ASSERT_TRUE(waitFor([&] { return rowOf(held.name) >= 0 && plan->model()->card(rowOf(held.name)).locked; }));
    // Amounts of other waiters are hidden by default.
    EXPECT_EQ(plan->model()->card(rowOf(held.name)).pillText, QStringLiteral("Youssef"));
    tap(rowOf(held.name));
    ASSERT_TRUE(waitFor([&] { return FloatingNotice::current(screen) != nullptr; }));
    EXPECT_EQ(FloatingNotice::current(screen)->text(), QStringLiteral("Table ") + held.name + QStringLiteral(" verrouillée · Table en service par Youssef"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(cart().activeTab().tableId && *cart().activeTab().tableId == held.id);

    // A table left selected (its waiter handed the till over) is held to it by "Carte" too.
    FloatingNotice::hideCurrent(screen);
    holders().restaurant().selectTable(*holders().restaurant().findTableById(held.id));
    auto* carte = named<QPushButton>(screen, QStringLiteral("segmentCarte"));
    ASSERT_NE(carte, nullptr);
    QTest::mouseClick(carte, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return FloatingNotice::current(screen) && FloatingNotice::current(screen)->isVisible(); }));
    EXPECT_FALSE(cart().activeTab().tableId && *cart().activeTab().tableId == held.id);
}

// Hidden, another waiter's table is neither drawn nor counted on its floor; a manager sees it.
TEST_F(FloorPlanTest, AHiddenTableIsNeitherDrawnNorCounted)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("hideOthers"));
    begin(QStringLiteral("2580"));
    const RestaurantTable held = plan->tableAt(0);
    const int tables = plan->model()->rowCount();
    holdByAnotherWaiter(held);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == tables - 1; }));
    EXPECT_LT(rowOf(held.name), 0);
    auto* chip = named<QPushButton>(plan, QStringLiteral("floorChip0"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->text().endsWith(QStringLiteral("  0/") + QString::number(tables - 1))) << chip->text().toStdString();

    people.auth->logout();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4815"))); // Karim, manager
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == tables && rowOf(held.name) >= 0; }));
    EXPECT_FALSE(plan->model()->card(rowOf(held.name)).locked);
}

// A merge elsewhere left a free table with its former waiter's id: the cashier who opens it
// takes it, and is not locked out of it after her first line.
TEST_F(FloorPlanTest, AFreeTableOpenedAtTheTillIsTheOperatorsEvenWithAFormerWaitersId)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    begin(QStringLiteral("2580")); // Sara, cashier
    const RestaurantTable table = plan->tableAt(0);
    PosDatabase::instance().writer()->execute(QStringLiteral("UPDATE restaurant_tables SET active_waiter_id = 77 WHERE id = ?"), { table.id });
    holders().restaurant().loadRestaurantData(true, true);
    tap(rowOf(table.name));
    ASSERT_TRUE(waitFor([&] { return !screen->showFloorPlan(); }));
    sellATajineAndGoBackToThePlan(table.name);
    EXPECT_FALSE(plan->model()->card(rowOf(table.name)).locked);
    EXPECT_EQ(PosDatabase::instance().hospitality().getTable(table.id)->activeWaiterId, people.auth->currentUser()->id);
}

// The check a waiter leaves active when handing the till over is held to the rule too, by
// whichever lock the hand-over goes through: the next waiter gets the plan back at the unlock,
// on a counter ticket, and the check is kept whole.
TEST_F(FloorPlanTest, TheNextWaiterIsHeldToTheRuleForTheCheckTheLastOneLeftActive)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    setting(QStringLiteral("pos_allow_manager_override_locked_table"), false);
    people.addUser(QStringLiteral("Nadia"), QStringLiteral("cashier"), QStringLiteral("3691"));
    begin(QStringLiteral("2580")); // Sara, cashier
    const RestaurantTable table = plan->tableAt(0);
    tap(rowOf(table.name));
    ASSERT_TRUE(waitFor([&] { return !screen->showFloorPlan(); }));
    sellATajineAndGoBackToThePlan(table.name);
    const auto onSarasCheck = [&] { return cart().activeTab().tableId && *cart().activeTab().tableId == table.id; };

    // The lock screen's own road (the top bar), the side drawer's "Changer serveur" and
    // "Verrouiller", and a lock ended by a plain login (the inactivity lock's and the lock after
    // a sale's screen end so); Sara herself unlocking keeps her check.
    enum class Road { lockScreen, drawerSwitchUser, drawerLock, login, sameWaiter };
    for (const Road road : {Road::lockScreen, Road::drawerSwitchUser, Road::drawerLock, Road::login, Road::sameWaiter}) {
        SCOPED_TRACE(int(road));
        if (!people.auth->currentUser() || people.auth->currentUser()->name != QStringLiteral("Sara")) {
            people.auth->logout();
            ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
        }
        ASSERT_TRUE(waitFor([&] {
            plan = currentPlan();
            return plan && rowOf(table.name) >= 0;
        }));
        tap(rowOf(table.name));
        ASSERT_TRUE(waitFor([&] { return !screen->showFloorPlan() && onSarasCheck(); }));
        if (road == Road::sameWaiter) {
            people.auth->lock();
            ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_TRUE(onSarasCheck());
            EXPECT_FALSE(screen->showFloorPlan());
            continue;
        }
        if (road == Road::login) {
            people.auth->lock();
            ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("3691")));
            ASSERT_TRUE(waitFor([&] { return !onSarasCheck(); }));
        } else {
            if (road == Road::lockScreen) {
                screen->_showLockScreen(true);
            } else {
                QTest::mouseClick(named<QAbstractButton>(screen, QStringLiteral("drawerButton")), Qt::LeftButton);
                ASSERT_TRUE(waitFor([&] { return screen->drawer()->isOpen(); }));
                const QString button = road == Road::drawerLock ? QStringLiteral("drawerLock") : QStringLiteral("drawerSwitchUser");
                QTest::mouseClick(named<QPushButton>(screen->drawer(), button), Qt::LeftButton);
            }
            LockScreenDialog* lock = shownLockScreen();
            ASSERT_NE(lock, nullptr);
            QTest::keyClicks(lock, QStringLiteral("3691"));
            ASSERT_TRUE(waitFor([&] { return !LockScreenDialog::isOpen() && cart().cashierName() == QStringLiteral("Nadia"); }));
            ASSERT_TRUE(waitFor([&] { return !onSarasCheck(); }));
        }
        EXPECT_EQ(people.auth->currentUser()->name, QStringLiteral("Nadia"));
        EXPECT_FALSE(cart().activeTab().isTableOrder());
        EXPECT_TRUE(screen->showFloorPlan());
        bool kept = false;
        for (const OrderTab& tab : cart().tabs())
            kept = kept || (tab.tableId && *tab.tableId == table.id && tab.items.size() == 1);
        EXPECT_TRUE(kept);
    }
}

// The order panel's open checks hold another waiter's table check, which the rule hides or
// locks there as on the plan.
class OpenChecksSwitcherTest : public FloorPlanTest {
protected:
    RestaurantTable held;

    // A table check left on the till by the cashier, then taken over by Youssef on a tablet; the
    // cashier is on a counter ticket now, with the order panel showing both checks.
    void holdAChecksTableByAnotherWaiter(const QString& mode)
    {
        setting(QStringLiteral("pos_waiter_table_access_mode"), mode);
        begin(QStringLiteral("2580"));
        held = plan->tableAt(0);
        tap(0);
        ASSERT_TRUE(waitFor([&] { return !screen->showFloorPlan(); }));
        addProduct(QStringLiteral("Tajine"), QStringLiteral("6110000000079"), 65);
        ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 1));
        holdByAnotherWaiter(held);
        cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"));
        ASSERT_EQ(cart().tabs().size(), 2);
        ASSERT_EQ(cart().activeTabIndex(), 1);
        ASSERT_TRUE(waitFor([&] { return named<QPushButton>(screen, QStringLiteral("orderPanelTabChip_1")) != nullptr; }));
    }
};

TEST_F(OpenChecksSwitcherTest, AHiddenTablesCheckHasNoChip)
{
    holdAChecksTableByAnotherWaiter(QStringLiteral("hideOthers"));
    EXPECT_EQ(named<QPushButton>(screen, QStringLiteral("orderPanelTabChip_0")), nullptr);
}

TEST_F(OpenChecksSwitcherTest, ALockedTablesChipAsksForTheManagersUnlock)
{
    holdAChecksTableByAnotherWaiter(QStringLiteral("visibleLocked"));
    auto* chip = named<QPushButton>(screen, QStringLiteral("orderPanelTabChip_0"));
    ASSERT_NE(chip, nullptr);
    int dialogs = 0;
    onModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* d) {
        ++dialogs;
        EXPECT_EQ(d->objectName(), QStringLiteral("lockedTableDialog"));
        d->reject();
    });
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return dialogs == 1 && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(cart().activeTabIndex(), 1);
    EXPECT_FALSE(cart().activeTab().isTableOrder());
}

// The current card is a table, not a place: another station taking the table before it
// (hidden from this cashier) does not move Enter onto the next one.
TEST_F(FloorPlanTest, TheCurrentCardStaysOnItsTableWhenTheCardsBeforeItGo)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("hideOthers"));
    begin(QStringLiteral("2580"));
    const int tables = plan->model()->rowCount();
    ASSERT_GE(tables, 3);
    const RestaurantTable current = plan->tableAt(2);
    plan->grid()->setFocus();
    plan->grid()->setCurrentIndex(plan->model()->index(2));
    holdByAnotherWaiter(plan->tableAt(0));
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == tables - 1; }));
    EXPECT_EQ(plan->tableAt(plan->grid()->currentIndex().row()).id, current.id);
    QTest::keyClick(plan->grid(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !screen->showFloorPlan(); }));
    EXPECT_EQ(cart().activeTab().tableId.value_or(QString()), current.id);
}

TEST_F(FloorPlanTest, ATapOnATableOpensItsTicketAndTheCountersButtonGoesBackToTakeaway)
{
    begin();
    picture(QStringLiteral("floor_plan_workspace.png"));
    const RestaurantTable first = plan->tableAt(0);
    EXPECT_EQ(plan->model()->card(0).pillText, QStringLiteral("Disponible"));
    tap(0);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_FALSE(screen->showFloorPlan());
    ASSERT_TRUE(cart().activeTab().tableId.has_value());
    EXPECT_EQ(*cart().activeTab().tableId, first.id);
    ASSERT_TRUE(holders().restaurant().selectedTable().has_value());
    EXPECT_EQ(holders().restaurant().selectedTable()->id, first.id);
    // The free table is taken at once, for the operator, before its first line.
    const std::optional<RestaurantTable> taken = PosDatabase::instance().hospitality().getTable(first.id);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->status, TableStatus::occupied);
    EXPECT_EQ(taken->waiterName, QStringLiteral("Samira"));
    EXPECT_EQ(taken->activeWaiterId, people.auth->currentUser()->id);
    EXPECT_TRUE(taken->seatedAt.isValid());
    EXPECT_EQ(taken->activeOrderId, cart().activeTab().id);

    // A line on the table's ticket: back on the plan the card reads occupied with the amount.
    sellATajineAndGoBackToThePlan(first.name);
    const FloorPlanCard card = plan->model()->card(rowOf(first.name));
    EXPECT_EQ(card.statusLabel, QStringLiteral("Occupée"));
    EXPECT_EQ(card.pillText, AppTheme::formatCurrency(65));
    EXPECT_TRUE(card.selected);
    picture(QStringLiteral("floor_plan_table_occupied.png"));

    QTest::mouseClick(named<QPushButton>(plan, QStringLiteral("floorPlanBackToCounter")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_FALSE(cart().activeTab().isTableOrder());
    EXPECT_EQ(cart().activeTab().serviceType, QStringLiteral("takeaway"));
    EXPECT_FALSE(holders().restaurant().selectedTable().has_value());
}

TEST_F(FloorPlanTest, TheSearchNarrowsTheCardsAndEnterOpensTheCurrentOne)
{
    begin();
    const int all = plan->model()->rowCount();
    ASSERT_GE(all, 2);
    const QString name = plan->tableAt(1).name;
    auto* search = named<QLineEdit>(plan, QStringLiteral("floorPlanSearch"));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    QTest::keyClicks(search, name);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() >= 1 && plan->model()->rowCount() < all; }));
    EXPECT_EQ(rowOf(name), 0);
    QTest::keyClicks(search, QStringLiteral("zz"));
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 0; }));
    EXPECT_EQ(named<QLabel>(plan, QStringLiteral("floorPlanEmpty"))->text(), QStringLiteral("Aucune table ne correspond au filtre sélectionné"));
    search->clear();
    QTest::keyClicks(search, name);
    ASSERT_TRUE(waitFor([&] { return rowOf(name) == 0; }));
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(plan->grid(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return cart().activeTab().tableName == name; }));
    EXPECT_FALSE(screen->showFloorPlan());
}

TEST_F(FloorPlanTest, SettlingAnEmptyTableShowsItsTicketAndOneWithLinesStartsThePaymentOverThePlan)
{
    begin();
    RestaurantTable table = plan->tableAt(0);
    auto settle = [&](const RestaurantTable& t) {
        FloorPlanView* shown = currentPlan();
        ASSERT_NE(shown, nullptr);
        // The settle action of the inspector's table card.
        shown->workspace().settleTable(t);
    };
    settle(table);
    ASSERT_TRUE(waitFor([&] { return !screen->showFloorPlan(); }));
    EXPECT_EQ(*cart().activeTab().tableId, table.id);

    addProduct(QStringLiteral("Tajine"), QStringLiteral("6110000000079"), 65);
    ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 1));
    screen->setShowFloorPlan(true);
    ASSERT_TRUE(waitFor([&] {
        plan = currentPlan();
        return plan && rowOf(table.name) >= 0;
    }));
    int payments = 0;
    onModal<PaymentDialog>([&](PaymentDialog* d) {
        // The plan stays behind the payment.
        EXPECT_TRUE(screen->showFloorPlan());
        d->reject();
    }, &payments);
    settle(table);
    ASSERT_TRUE(waitFor([&] { return payments == 1; }));
    EXPECT_TRUE(screen->showFloorPlan());
}
