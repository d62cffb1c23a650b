/*
 * Drives the workspace's table actions directly and checks four places they can leave a mark: the
 * list of opened tables, the cart's tabs, the stored table and the inspector with its selection.
 * Tests for a refused or redirected tap check that nothing was opened as well as what was shown
 * instead. Table values are copies, so a table is read again with stored() once something has
 * changed it.
 */
#include "floor_work_fixture.h"

#include <QDialog>

// What a tap, a long press and the inspector's covers do with a table.

TEST_F(FloorWorkTest, InEditModeATapSelectsAndInspectsAnyTableWithoutOpeningIt)
{
    // Set before begin(), so the workspace starts under this access mode.
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    begin();
    const RestaurantTable held = plan->tableAt(1);
    // The row is written straight to the database, past the provider. Until the reload below, the
    // plan would still hold the table as it was before another waiter took it.
    PosDatabase::instance().writer()->execute(QStringLiteral("UPDATE restaurant_tables SET status = 'occupied', active_waiter_id = 77, "
                                                             "waiter_name = 'Youssef', guest_count = 2 WHERE id = ?"),
        {held.id});
    holders().restaurant().loadRestaurantData(true, true);
    login(QStringLiteral("4826"));
    work().setEditMode(true);
    ASSERT_TRUE(waitFor([&] { return stripShows(QStringLiteral("Terminer")); }));
    // A dialog opened by the tap would run this inside it, and be closed.
    bool ran = false;
    int dialogs = 0;
    QTimer::singleShot(0, plan, [&] {
        ran = true;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            modal->close();
        }
    });
    work().tapTable(stored(held.id));
    // With no dialog, the timer fires during this wait and finds no modal widget. The flag tells
    // that case from a timer that never ran, which would also leave the count at 0.
    ASSERT_TRUE(waitFor([&] { return ran; }));
    EXPECT_EQ(holders().restaurant().selectedTable()->id, held.id);
    EXPECT_TRUE(work().inspectorOpen());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogs, 0);
}

TEST_F(FloorWorkTest, ATableWaitingToBeClearedOpensTheInspectorNotItsOrder)
{
    begin();
    const RestaurantTable table = plan->tableAt(2);
    holders().restaurant().updateTableStatus(table.id, TableStatus::paidCleaning);
    work().tapTable(stored(table.id));
    EXPECT_TRUE(work().inspectorOpen());
    EXPECT_EQ(holders().restaurant().selectedTable()->id, table.id);
    EXPECT_TRUE(opened.isEmpty());
    // Selecting the table must not create a tab as a side effect.
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
}

// Without the covers asked, a free table opens with its seats held to 1..4; the table is taken
// by the operator and the inspector closes.
TEST_F(FloorWorkTest, AFreeTableOpensWithItsSeatsHeldToFourWhenNoCoversAreAsked)
{
    begin();
    // 6 seats hit the upper bound and give 4, 2 pass unchanged, and 0 is raised to 1 so that a
    // table never opens without covers.
    const struct {
        qint64 seats;
        qint64 covers;
    } cases[] = {{6, 4}, {2, 2}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seats);
        const RestaurantTable table = addTable(QStringLiteral("W") + QString::number(c.seats), c.seats);
        // Opened on purpose, so that finding it closed after the tap proves the tap closed it.
        work().setInspectorOpen(true);
        opened.clear();
        work().tapTable(table);
        ASSERT_EQ(opened, QStringList {table.id});
        ASSERT_TRUE(cart().findTabForTable(table.id).has_value());
        EXPECT_EQ(cart().findTabForTable(table.id)->guestCount, c.covers);
        const RestaurantTable taken = stored(table.id);
        EXPECT_EQ(taken.status, TableStatus::occupied);
        EXPECT_EQ(taken.guestCount, c.covers);
        // The order is named after the table: the table W6 carries "Table W6".
        EXPECT_EQ(taken.activeOrderNumber, QStringLiteral("Table ") + table.name);
        EXPECT_FALSE(taken.waiterName.value_or(QString()).isEmpty());
        EXPECT_EQ(holders().restaurant().selectedTable()->id, table.id);
        EXPECT_FALSE(work().inspectorOpen());
    }

    // The open table's covers come from its tab, not its seats.
    const RestaurantTable six = stored(ownTables.first());
    // 3 differs from the 4 covers given at opening, so a second tap that counted the seats again
    // would show.
    work().updateGuestCount(six, 3);
    ASSERT_EQ(cart().findTabForTable(six.id)->guestCount, 3);
    opened.clear();
    work().tapTable(stored(six.id));
    EXPECT_EQ(opened, QStringList {six.id});
    EXPECT_EQ(cart().findTabForTable(six.id)->guestCount, 3);
}

TEST_F(FloorWorkTest, TheCoversAreAskedOnlyWhenTheSettingsSaySo)
{
    begin();
    const RestaurantTable table = addTable(QStringLiteral("W9"), 4);
    changeSetting(QStringLiteral("pos_require_covers_table_open"), true);
    // The setting reaches the provider after the write. A tap made too early could still read the
    // old value and open the table without asking.
    ASSERT_TRUE(waitFor([&] { return holders().settings().requireCoversOnTableOpen(); }));
    // The covers dialog closed without an answer opens nothing.
    onModal<QDialog>([](QDialog* dialog) { dialog->reject(); }, nullptr, 2000);
    work().tapTable(table);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(stored(table.id).status, TableStatus::free);
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
}

TEST_F(FloorWorkTest, ALongPressInspectsTheTableWithItsProposedCovers)
{
    begin();
    const RestaurantTable big = addTable(QStringLiteral("W10"), 10);
    // The new table has no row in the plan until the model has taken it in, and the card's place
    // is looked up by row.
    ASSERT_TRUE(waitFor([&] { return rowOf(plan, big.id) >= 0; }));
    work().chooseBlueprintView(false);
    ASSERT_TRUE(waitFor([&] { return plan->grid()->isVisible(); }));
    TestSupport::settleLayouts();
    const QRect card = plan->grid()->visualRect(plan->model()->index(rowOf(plan, big.id)));
    // The context menu event stands for the long press. It goes to the viewport because
    // visualRect() gives the card's place in viewport coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, card.center(), plan->grid()->viewport()->mapToGlobal(card.center()));
    QCoreApplication::sendEvent(plan->grid()->viewport(), &event);
    EXPECT_TRUE(work().inspectorOpen());
    EXPECT_EQ(holders().restaurant().selectedTable()->id, big.id);
    EXPECT_EQ(work().coversTableId(), big.id);
    // Ten seats propose 6 covers here, where a plain tap that asks nothing stops at 4.
    EXPECT_EQ(work().selectedGuestCount(), 6);
    EXPECT_TRUE(opened.isEmpty());
    // Entering the table closes the inspector the long press opened.
    work().enterTable(stored(big.id), work().selectedGuestCount());
    EXPECT_EQ(opened, QStringList {big.id});
    EXPECT_FALSE(work().inspectorOpen());
    // The covers passed to enterTable() are kept as given: 6 is not cut to the 4 of a plain tap.
    EXPECT_EQ(cart().findTabForTable(big.id)->guestCount, 6);
}

TEST_F(FloorWorkTest, TheCoversOfATableAreHeldToOneToThirtyOnTheTableOrOnItsTab)
{
    begin();
    const RestaurantTable table = addTable(QStringLiteral("W11"), 4);
    // No tab: the table itself.
    work().updateGuestCount(table, 40);
    // 40 is cut to 30, and below 0 is raised to 1. The table's own count is waited for, while the
    // tab's count further down is read at once.
    ASSERT_TRUE(waitFor([&] { return stored(table.id).guestCount == 30; }));
    work().updateGuestCount(stored(table.id), 0);
    ASSERT_TRUE(waitFor([&] { return stored(table.id).guestCount == 1; }));
    // Changing the covers of a free table does not take it.
    EXPECT_EQ(stored(table.id).status, TableStatus::free);
    // Its tab once open.
    work().enterTable(stored(table.id), 2);
    work().updateGuestCount(stored(table.id), 0);
    EXPECT_EQ(cart().findTabForTable(table.id)->guestCount, 1);
    work().updateGuestCount(stored(table.id), 31);
    EXPECT_EQ(cart().findTabForTable(table.id)->guestCount, 30);
}

// A second request while a table is being opened is dropped, not queued.
TEST_F(FloorWorkTest, OneTableIsOpenedAtATime)
{
    begin();
    const RestaurantTable first = addTable(QStringLiteral("W12"), 2);
    const RestaurantTable second = addTable(QStringLiteral("W13"), 2, QPointF(700, 600));
    bool asked = false;
    // The cart changes while enterTable() is still at work, so the second request lands in the
    // middle of the first. The flag is set before the nested call, so a further change cannot ask
    // again.
    const QMetaObject::Connection during = QObject::connect(&cart(), &CartProvider::changed, [&] {
        if (!asked) {
            asked = true;
            work().enterTable(second, 2);
        }
    });
    work().enterTable(first, 2);
    QObject::disconnect(during);
    // Had the cart never signalled, no second request would have been made and the checks below
    // would prove nothing.
    ASSERT_TRUE(asked);
    EXPECT_EQ(opened, QStringList {first.id});
    EXPECT_FALSE(cart().findTabForTable(second.id).has_value());
    // And the next one goes.
    work().enterTable(second, 2);
    // The list was not cleared, so it also shows that the dropped request was not carried out
    // late, between the two.
    EXPECT_EQ(opened, (QStringList {first.id, second.id}));
}
