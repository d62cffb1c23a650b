#include "sales_screen_fixture.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_view.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/widgets/numpad.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/pos_dialog_shell.h"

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

class FloorPlanTest : public SalesScreenTest {
protected:
    SalesScreen* screen = nullptr;
    FloorPlanView* plan = nullptr;

    void begin()
    {
        openShift();
        setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
        screen = start(QSize(1400, 860));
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
};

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

    // A line on the table's ticket: back on the plan the card reads occupied with the amount.
    addProduct(QStringLiteral("Tajine"), QStringLiteral("6110000000079"), 65);
    ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 1));
    screen->setShowFloorPlan(true);
    ASSERT_TRUE(waitFor([&] {
        plan = currentPlan();
        return plan && rowOf(first.name) >= 0 && plan->model()->card(rowOf(first.name)).busy;
    }));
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
        QPointer<FloorPlanView> menuOwner = currentPlan();
        ASSERT_NE(menuOwner, nullptr);
        // The card's context menu offers the settle action.
        const QRect rect = menuOwner->grid()->visualRect(menuOwner->model()->index(rowOf(t.name)));
        QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), menuOwner->grid()->viewport()->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(menuOwner->grid()->viewport(), &event);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitFor([&] {
            menu = menuOwner ? menuOwner->findChild<QMenu*>(QStringLiteral("floorPlanCardMenu")) : nullptr;
            return menu && menu->isVisible();
        }));
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[1]->text(), QStringLiteral("Encaisser la table"));
        actions[1]->trigger();
        menu->close();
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
