#include "order_panel_fixture.h"

#include "log_capture.h"
#include "loopback_devices.h"
#include "config/app_theme.h"
#include "core/database/audit_store.h"
#include "providers/billiard_provider.h"
#include "providers/cart_settings.h"
#include "views/restaurant/split_bill_dialog.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/restaurant/table_action_dialog.h"
#include "views/widgets/pos_dialog_shell.h"

// The quick actions of a table in service on the floor plan.
class TableActionsTest : public OrderPanelFloorTest {
protected:
    // Runs `text`, one of the table's service actions, on the table at `row` as the inspector's
    // table card runs it.
    void choose(SalesScreen* screen, int row, const QString& text)
    {
        FloorPlanView* plan = floorPlan(screen);
        ASSERT_NE(plan, nullptr);
        const RestaurantTable table = holders().restaurant().findTableById(plan->tableAt(row).id).value_or(plan->tableAt(row));
        if (text == QStringLiteral("Cuisine")) {
            TableActionDialog::dispatchTableOrderToKitchen(cart(), plan, holders().restaurant(), table);
        } else if (text == QStringLiteral("Addition")) {
            TableActionDialog::printTablePreBill(cart(), plan, holders().restaurant(), table);
        } else if (text == QStringLiteral("Transférer")) {
            TableTransferMergeDialog dialog(table, holders().restaurant(), plan->window());
            dialog.exec();
        } else {
            ADD_FAILURE() << "no action " << text.toStdString();
        }
    }

    // Back from the order panel to the floor plan.
    void backToFloor(SalesScreen* screen)
    {
        QTest::mouseClick(control(shownPanel(screen), QStringLiteral("orderPanelUtilSalle")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    }
};

TEST_F(TableActionsTest, TheKitchenEntrySendsNewDishesElseTheHeldOnesElseAsksBeforeTheWholeCheckAgain)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTableWithDishes(screen, 1);
    backToFloor(screen);
    const int row = rowOf(screen, table.id);

    // New dishes: each goes to its station.
    choose(screen, row, QStringLiteral("Cuisine"));
    EXPECT_EQ(notice(), QStringLiteral("Bon Table ") + table.name + QStringLiteral(" transmis en cuisine (3 art. • 2 postes)."));
    EXPECT_EQ(statusOf(table.id), TableStatus::kitchenSent);
    EXPECT_EQ(kitchenOrders().size(), 2);

    // A held dish and nothing else new: the held one is fired.
    addDish(tiramisu);
    const std::optional<OrderTab> check = cart().findTabForTable(table.id);
    ASSERT_TRUE(check.has_value());
    ASSERT_EQ(cart().activeTab().id, check->id);
    cart().toggleItemHeld(2);
    ASSERT_TRUE(cart().activeTab().items.at(2).isHeld);
    choose(screen, row, QStringLiteral("Cuisine"));
    EXPECT_EQ(notice(), QStringLiteral("Bon Table ") + table.name + QStringLiteral(" transmis en cuisine (1 art. • 1 poste)."));
    ASSERT_EQ(kitchenOrders().size(), 3);

    // Everything sent and nothing held: a second tap on the card is asked about first, so the
    // kitchen does not cook the table twice; confirmed, the whole check goes again.
    int asked = 0;
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        QTest::mouseClick(control(dialog, QStringLiteral("kitchenQuestionCancel")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelResendQuestion"));
    choose(screen, row, QStringLiteral("Cuisine"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(kitchenOrders().size(), 3);
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        QTest::mouseClick(control(dialog, QStringLiteral("kitchenQuestionConfirm")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelResendQuestion"));
    choose(screen, row, QStringLiteral("Cuisine"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(notice(), QStringLiteral("Bon Table ") + table.name + QStringLiteral(" transmis en cuisine (4 art. • 3 postes)."));
    EXPECT_EQ(kitchenOrders().size(), 6);
    picture(QStringLiteral("floor_plan_card_kitchen_sent.png"));

    // A table in service with an empty check cannot send anything.
    cart().clearTableTab(table.id);
    holders().restaurant().updateTableStatus(table.id, TableStatus::occupied);
    TableActionDialog::dispatchTableOrderToKitchen(cart(), floorPlan(screen), holders().restaurant(), table);
    EXPECT_EQ(notice(), QStringLiteral("Aucun article à envoyer en cuisine sur cette table."));

    // "Transférer" opens the table's transfer and merge.
    int transfers = 0;
    onModal<TableTransferMergeDialog>([&](TableTransferMergeDialog* dialog) {
        EXPECT_EQ(dialog->options().title, QStringLiteral("Table ") + table.name + QStringLiteral(" — Transférer / Fusionner"));
        dialog->reject();
    }, &transfers, 5000, QStringLiteral("tableTransferMergeDialog"));
    choose(screen, row, QStringLiteral("Transférer"));
    EXPECT_EQ(transfers, 1);
}

// The tickets stored, a table that cannot be marked sent is no failed send: an error there would
// have the waiter send again, and the whole check would then go to the kitchen a second time.
TEST_F(TableActionsTest, TicketsSentStandWhenTheTableCannotBeMarkedSent)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTableWithDishes(screen, 1);
    backToFloor(screen);
    PosDatabase& database = PosDatabase::instance();
    database.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_kitchen_sent BEFORE UPDATE OF status ON restaurant_tables "
                                              "WHEN NEW.status = 'kitchenSent' BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    struct DropTrigger {
        PosDatabase& database;
        ~DropTrigger() { database.writer()->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_kitchen_sent")); }
    } drop{database};

    LogCapture log;
    choose(screen, rowOf(screen, table.id), QStringLiteral("Cuisine"));
    EXPECT_EQ(notice(), QStringLiteral("Bon Table ") + table.name + QStringLiteral(" transmis en cuisine (3 art. • 2 postes)."));
    EXPECT_EQ(kitchenOrders().size(), 2);
    EXPECT_NE(statusOf(table.id), TableStatus::kitchenSent);
    EXPECT_TRUE(log.joined().contains(QStringLiteral("disque plein")));
}

TEST_F(TableActionsTest, TheBillEntryMarksTheTableAndPrintsItsCheckWhateverTheCheck)
{
    FakePrinter printer;
    receiptPrinterOnLoopback(printer.port());
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTableWithDishes(screen, 1);
    backToFloor(screen);

    choose(screen, rowOf(screen, table.id), QStringLiteral("Addition"));
    ASSERT_TRUE(waitFor([&] { return notice() == QStringLiteral("Pré-addition imprimée pour la Table ") + table.name + u'.'; }));
    EXPECT_EQ(statusOf(table.id), TableStatus::billRequested);
    ASSERT_TRUE(waitFor([&] { return printer.bytes.contains("175.00"); }));
    EXPECT_TRUE(printer.bytes.contains("ADDITION / PRO-FORMA"));
    EXPECT_FALSE(printer.bytes.contains(QByteArray("\x1b\x70", 2)));
    // The check is left as it was.
    EXPECT_EQ(cart().findTabForTable(table.id)->items.size(), 2);

    // A table in service without a check is marked and told so, with nothing printed.
    const int other = rowOf(screen, table.id) == 2 ? 3 : 2;
    const RestaurantTable empty = floorPlan(screen)->tableAt(other);
    holders().restaurant().updateTableStatus(empty.id, TableStatus::occupied);
    printer.bytes.clear();
    TableActionDialog::printTablePreBill(cart(), floorPlan(screen), holders().restaurant(), empty);
    EXPECT_EQ(notice(), QStringLiteral("Pré-addition imprimée pour la Table ") + empty.name + u'.');
    EXPECT_EQ(statusOf(empty.id), TableStatus::billRequested);
    EXPECT_TRUE(printer.bytes.isEmpty());
}

// A game's time put on the check by a payment that was then closed holds the game as it was: the
// card's bill, and its freeing, ask for what it costs now, as its payment would.
TEST_F(TableActionsTest, TheBillAndTheFreeingTakeTheGameAsItStandsNow)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    FakePrinter printer;
    receiptPrinterOnLoopback(printer.port());
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    const RestaurantTable table = openTableWithDishes(screen, 1);
    BilliardProvider& billiard = holders().billiard();
    billiard.startSession(table, BilliardBillingMode::perGame, std::nullopt, 1, QStringLiteral("Samira"), 0);
    const double oneGame = billiard.syncSessionLineIntoCart(table, std::nullopt);
    ASSERT_GT(oneGame, 0);
    billiard.addGame(table.id, 2, table);
    backToFloor(screen);

    choose(screen, rowOf(screen, table.id), QStringLiteral("Addition"));
    const QByteArray total = QByteArray::number(175 + 3 * oneGame, 'f', 2);
    EXPECT_TRUE(waitFor([&] { return printer.bytes.contains(total); })) << total.constData();
    EXPECT_TRUE(printer.bytes.contains("3 parties"));
    EXPECT_FALSE(printer.bytes.contains("1 partie"));

    // Freed, the game is owed once at its three games, and the check given up is its dishes (the
    // game's cancellation is journaled on its own).
    const std::optional<OrderTab> check = cart().findTabForTable(table.id);
    ASSERT_TRUE(check.has_value());
    int asked = 0;
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        EXPECT_EQ(control<QLabel>(question, QStringLiteral("tableFreeUnpaid"))->text(),
                  QStringLiteral("Note non encaissée : ") + AppTheme::formatCurrency(175 + 3 * oneGame));
        QTest::mouseClick(control(question, QStringLiteral("tableFreeClear")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("tableFreeQuestion"));
    const RestaurantTable shown = holders().restaurant().findTableById(table.id).value_or(table);
    EXPECT_TRUE(TableActionDialog::confirmAndClearTable(cart(), floorPlan(screen), holders().restaurant(), shown,
                                                        check->remainingBalanceTtc(cart().settings())));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(billiard.sessionForTable(table.id).has_value());
    const QString given = QStringLiteral("3 art. (") + AppTheme::formatCurrency(175) + u')';
    bool journaled = false;
    for (const AuditLogEntry& entry : people.db->audit().getAuditLogs(QStringLiteral("void_order")))
        journaled = journaled || entry.details.endsWith(given);
    EXPECT_TRUE(journaled) << given.toStdString();
}

TEST_F(TableActionsTest, ThePreBillRecordTakesTheChecksCoversAndTheWalkInsVatRemoval)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    const qint64 steakId = dish(QStringLiteral("Entrecôte grillée"), 110, QStringLiteral("grill"));
    RestaurantTable table;
    table.id = QStringLiteral("t-prebill");
    table.name = QStringLiteral("7");
    table.seats = 4;
    OrderTab tab(QStringLiteral("tab_table_t-prebill"), QStringLiteral("Table 7"));
    tab.tableId = table.id;
    tab.tableName = table.name;
    tab.guestCount = 0;
    tab.items.append(CartItem(product(steakId), 2));
    tab.paidPartialAmount = 20;

    CartSettings plain;
    SaleOrder record = TableActionDialog::preBillRecord(tab, table, plain, QStringLiteral("Samira"), QStringLiteral("Terrasse"), tab.guestCount);
    EXPECT_EQ(record.localRef, QStringLiteral("ADDITION Table 7"));
    EXPECT_EQ(record.vehicleNote, QStringLiteral("Table 7 (0 couv.)"));
    EXPECT_DOUBLE_EQ(record.totalTtc, 200); // what is left after the part paid
    EXPECT_NEAR(record.totalHt, 200, 0.01); // the lines' own, without tax
    EXPECT_NEAR(record.totalVat, 0, 0.01);  // kept within the total left
    EXPECT_EQ(record.waiterName, QStringLiteral("Samira"));

    CartSettings walkInExempt;
    walkInExempt.removeVatForPassager = true;
    tab.paidPartialAmount = 0;
    record = TableActionDialog::preBillRecord(tab, table, walkInExempt, QStringLiteral("Samira"), std::nullopt, 2);
    EXPECT_DOUBLE_EQ(record.totalTtc, 220);
    EXPECT_DOUBLE_EQ(record.totalHt, 220);
    EXPECT_DOUBLE_EQ(record.totalVat, 0);
    ASSERT_EQ(record.items.size(), 1);
    EXPECT_EQ(record.items.first().product.vatRate, 0);
}

TEST(TableActionCounts, ArticlesAreCountedWholeAndStationsPlural)
{
    const auto order = [](std::initializer_list<double> quantities) {
        KitchenOrder o;
        for (double q : quantities) {
            KitchenOrderItem item;
            item.quantity = q;
            o.items.push_back(item);
        }
        return o;
    };
    EXPECT_EQ(TableActionDialog::dispatchCounts({order({2.5, 1})}), QStringLiteral("(4 art. • 1 poste)"));
    EXPECT_EQ(TableActionDialog::dispatchCounts({order({1}), order({2})}), QStringLiteral("(3 art. • 2 postes)"));
}
