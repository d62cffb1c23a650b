/*
 * Checks how the restaurant floor plan presents floors and tables: which tables a filter and a
 * search keep, which icon and alert a floor shows, and how the rail, tiles, pills and empty state
 * react to clicks, width, rights and reading direction. The plain tests call the rule functions on
 * tables built in memory. The fixture tests start a sales screen, click real widgets and wait for
 * the plan's model or labels to catch up before they compare. Fixture tests share the station's
 * database, so the teardown removes added floors with their tables and selects the main room
 * again.
 */
#include "order_panel_fixture.h"

#include <climits>

#include <QLineEdit>

#include "providers/order_tab.h"
#include "reading_order.h"
#include "views/restaurant/floor_architect_toolbar.h"
#include "views/restaurant/floor_inspector_panel.h"
#include "views/restaurant/floor_plan_rail.h"
#include "views/restaurant/floor_plan_rail_card.h"
#include "views/restaurant/floor_plan_rail_floor_strip.h"
#include "views/restaurant/floor_plan_rail_mobile.h"
#include "views/restaurant/floor_name_form_dialog.h"
#include "views/restaurant/floor_plan_rail_summary.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/restaurant/floor_plan_status_filter_empty.h"
#include "views/restaurant/floor_plan_status_filter_menu.h"
#include "views/restaurant/floor_plan_status_filter_pills.h"

namespace {

// Builds a table in memory and saves nothing. Without an id it gets one derived from the name, T1
// giving id_T1, so differently named tables never share an id; a test that matches by id passes
// its own.
RestaurantTable tableNamed(const QString& name, TableStatus status = TableStatus::free, const QString& id = QString())
{
    RestaurantTable table;
    table.id = id.isEmpty() ? QStringLiteral("id_") + name : id;
    table.name = name;
    table.status = status;
    return table;
}

// One line is enough to put a table in service, even when its stored status is still free. The
// filter rules below depend on that difference between a tab with a line and an empty one.
OrderTab tabWithLine()
{
    OrderTab tab(QStringLiteral("tab"), QStringLiteral("T"));
    tab.items.append(CartItem(Product {}, 1));
    return tab;
}

} // namespace

// Runs one table per case through the filter. The query is trimmed and matched without case
// anywhere in the name: " t1 " finds T10, while "t1" misses "Table 1" because of the space inside
// the name. A query of blanks lets the table through.
TEST(FloorPlanStatusFilterRules, TheSearchAndTheFilterTestTheNameAndTheEffectiveStatus)
{
    using F = FloorStatusFilter;
    // withLines chooses between a tab holding a line and an empty tab. The bill-requested table T3
    // passes under both occupied and billRequested, so the occupied filter takes in more than the
    // one status of that name.
    struct Case {
        RestaurantTable table;
        bool withLines;
        F filter;
        QString query;
        bool passes;
    } cases[] = {
        {tableNamed(QStringLiteral("T1")), false, F::all, QStringLiteral("   "), true},
        {tableNamed(QStringLiteral("T1")), false, F::all, QStringLiteral("t1"), true},
        {tableNamed(QStringLiteral("T10")), false, F::all, QStringLiteral(" t1 "), true},
        {tableNamed(QStringLiteral("t15")), false, F::all, QStringLiteral("T1"), true},
        {tableNamed(QStringLiteral("Table 1")), false, F::all, QStringLiteral("t1"), false},
        // Stored free, in service: occupied for the filter.
        {tableNamed(QStringLiteral("T2")), true, F::free, QString(), false},
        {tableNamed(QStringLiteral("T2")), true, F::occupied, QString(), true},
        {tableNamed(QStringLiteral("T2")), true, F::kitchenSent, QString(), false},
        {tableNamed(QStringLiteral("T2")), false, F::free, QString(), true},
        {tableNamed(QStringLiteral("T3"), TableStatus::billRequested), false, F::occupied, QString(), true},
        {tableNamed(QStringLiteral("T3"), TableStatus::billRequested), false, F::billRequested, QString(), true},
        {tableNamed(QStringLiteral("T4"), TableStatus::paidCleaning), false, F::cleaning, QString(), true},
        {tableNamed(QStringLiteral("T4"), TableStatus::paidCleaning), false, F::kitchenSent, QString(), false},
    };
    for (const Case& c : cases) {
        // The case without lines still hands over a tab, only an empty one. This shows that it is
        // the lines, and not the mere presence of a tab, that turn a free table into an occupied
        // one.
        const std::optional<OrderTab> tab = c.withLines ? std::optional<OrderTab>(tabWithLine()) : std::optional<OrderTab>(OrderTab(QStringLiteral("tab"), QStringLiteral("T")));
        EXPECT_EQ(FloorPlanStatusFilter::matches(c.table, tab, c.filter, c.query), c.passes)
            << c.table.name.toStdString() << " / " << enumName(c.filter).toStdString() << " / '" << c.query.toStdString() << "'";
    }
    // The first argument is the filter in force, the second the pill tapped. Tapping the active
    // pill falls back to all, and tapping all while it is active leaves it there.
    EXPECT_EQ(FloorPlanStatusFilter::afterPillTap(F::occupied, F::occupied), F::all);
    EXPECT_EQ(FloorPlanStatusFilter::afterPillTap(F::all, F::all), F::all);
    EXPECT_EQ(FloorPlanStatusFilter::afterPillTap(F::free, F::occupied), F::occupied);
}

// The cases are chosen so that a name and a table kind compete. A snooker table decides the icon
// of a floor called Terrasse, and a console that of a floor called Café, so table kinds have to be
// looked at before those names. Salle Principale matches no special rule and gets the plain table
// icon.
TEST(FloorPlanRailRules, EachFloorGetsTheIconOfItsFirstRule)
{
    RestaurantTable snooker = tableNamed(QStringLiteral("S1"));
    snooker.tableKind = TableKind::snooker;
    RestaurantTable console = tableNamed(QStringLiteral("P1"));
    console.tableKind = TableKind::consoleVip;
    const struct {
        const char* name;
        QList<RestaurantTable> tables;
        const char* icon;
    } cases[] = {
        {"Jardin Bar", {}, "wb_sunny"},
        {"Terrasse", {snooker}, "album"},
        {"Salle Pool", {}, "album"},
        {"Barbecue", {}, "local_cafe"},
        {"Salon VIP", {}, "sports_esports"},
        {"Café", {console}, "sports_esports"},
        {"Salle Principale", {}, "table_restaurant"},
    };
    for (const auto& c : cases) {
        Floor floor;
        // The names are narrow literals and one holds an accent, so they are decoded as UTF-8; a
        // Latin-1 conversion would garble Café before the rule sees it.
        floor.name = QString::fromUtf8(c.name);
        EXPECT_EQ(FloorRailSummary::iconFor(floor, c.tables), QString::fromUtf8(c.icon)) << c.name;
    }
}

// Ready tickets are matched by table id or by lower-case name. A name match is weaker: it marks a
// table only while that table is not free, whereas an id match marks it whatever its status.
TEST(FloorPlanRailRules, AReadyTicketMarksItsFloorByIdOrNameAndAFreeTableOnlyById)
{
    Floor floor;
    floor.id = QStringLiteral("f1");
    const RestaurantTable freeTable = tableNamed(QStringLiteral("Terrasse 2"), TableStatus::free, QStringLiteral("tab_a"));
    RestaurantTable busy = freeTable;
    busy.status = TableStatus::occupied;
    FloorPlanReadySets ready;
    // The set holds the name in lower case while the table is called "Terrasse 2", so the lookup
    // has to lower the table's name before comparing.
    ready.names.insert(QStringLiteral("terrasse 2"));
    EXPECT_TRUE(ready.isTableReady(busy));
    EXPECT_FALSE(ready.isTableReady(freeTable));
    // The floor's mark takes a name match whatever the status.
    const FloorRailSummary summary = FloorRailSummary::of(floor, {freeTable, tableNamed(QStringLiteral("T9"), TableStatus::kitchenSent)}, QStringLiteral("f1"), ready, nullptr, QDateTime::currentDateTime());
    // The only table matching the ready name is free, yet the floor is marked. The occupancy reads
    // 1/2 because the table sent to the kitchen counts as taken and the free one does not.
    EXPECT_TRUE(summary.ready);
    EXPECT_TRUE(summary.selected);
    EXPECT_EQ(summary.occupancyText(), QStringLiteral("1/2"));
    FloorRailCard card(FloorRailCard::Form::card);
    card.setSummary(summary);
    EXPECT_EQ(card.alertText(), QStringLiteral("Prêt"));
    // The copy keeps its ready mark, so both alerts apply at once. The card has room for one, and
    // the expired game goes before the ready dish.
    FloorRailSummary expired = summary;
    expired.expired = true;
    expired.openSessions = 2;
    card.setSummary(expired);
    EXPECT_EQ(card.alertText(), QStringLiteral("EXPIRÉ"));

    // With the names cleared, only the id can still match, which proves that the free table is
    // accepted through its id alone.
    ready.names.clear();
    ready.ids.insert(QStringLiteral("tab_a"));
    EXPECT_TRUE(ready.isTableReady(freeTable));
    // A floor with no tables, no ready tickets and no billiard provider must still give a summary:
    // 0/0, and not selected.
    const FloorRailSummary none = FloorRailSummary::of(floor, {}, QString(), FloorPlanReadySets {}, nullptr, QDateTime::currentDateTime());
    EXPECT_EQ(none.occupancyText(), QStringLiteral("0/0"));
    EXPECT_FALSE(none.selected);
}

// Covers the defaults of a table added with one tap, then those of a new floor. The id is the
// prefix "tab_" and eight more characters, hence the length of 12.
TEST(FloorPlanRailRules, TheFirstTableTakesTheFirstFreeNumberAndSlot)
{
    Floor floor;
    floor.id = QStringLiteral("f1");
    const RestaurantTable first = FloorPlanEmptyState::quickTableFor(floor, {});
    EXPECT_EQ(first.name, QStringLiteral("T1"));
    EXPECT_EQ(first.floorId, QStringLiteral("f1"));
    EXPECT_TRUE(first.id.startsWith(QStringLiteral("tab_")));
    EXPECT_EQ(first.id.size(), 12);
    EXPECT_EQ(QPointF(first.posX, first.posY), QPointF(80, 80));
    EXPECT_EQ(first.seats, 4);
    EXPECT_EQ(first.width, 112);
    EXPECT_EQ(first.shape, TableShape::square);

    RestaurantTable t1 = tableNamed(QStringLiteral("T1"));
    t1.posX = 80;
    t1.posY = 80;
    RestaurantTable t3 = tableNamed(QStringLiteral("t3"));
    t3.posX = 280;
    t3.posY = 80;
    // Numbering starts at the table count plus one and skips names in use without regard to case.
    // Two tables give 3, t3 already holds it, so the new one is T4. Its place moves along the same
    // row past the tables at 80 and 280, to 500.
    const RestaurantTable next = FloorPlanEmptyState::quickTableFor(floor, {t1, t3});
    EXPECT_EQ(next.name, QStringLiteral("T4"));
    EXPECT_EQ(QPointF(next.posX, next.posY), QPointF(500, 80));
    // T1 is unused here, yet the result is T3: two tables give 2 + 1 = 3, and the search for a
    // free number goes up from there without returning to lower gaps.
    EXPECT_EQ(FloorPlanEmptyState::quickTableFor(floor, {tableNamed(QStringLiteral("T5")), tableNamed(QStringLiteral("T6"))}).name, QStringLiteral("T3"));

    // A canvas smaller than a table keeps it on the grid's first step.
    floor.gridWidth = 100;
    floor.gridHeight = 60;
    // A table 112 wide leaves 100 - 112 = -12 of room on this canvas, so an upper limit alone
    // would push it to a negative position. The lower limit of 20 has to win on both axes.
    const RestaurantTable cramped = FloorPlanEmptyState::quickTableFor(floor, {});
    EXPECT_EQ(QPointF(cramped.posX, cramped.posY), QPointF(20, 20));

    // The name is trimmed and the order index is taken as given. The id is "floor_" followed by
    // eight characters, 14 in all.
    const Floor created = FloorNameFormDialog::floorNamed(QStringLiteral("  Salon VIP "), 3);
    EXPECT_EQ(created.name, QStringLiteral("Salon VIP"));
    EXPECT_EQ(created.orderIndex, 3);
    EXPECT_TRUE(created.id.startsWith(QStringLiteral("floor_")));
    EXPECT_EQ(created.id.size(), 14);
    EXPECT_EQ(created.gridWidth, 1200);
    EXPECT_EQ(created.gridHeight, 800);
    EXPECT_TRUE(created.isActive);
}

// The floor plan's rail, strip and filter over the station's floors (the seeded main room of
// seven tables and the terrace of five); floors a test creates go again.
class FloorPlanRailTest : public OrderPanelFloorTest {
protected:
    // Runs before the base teardown because it still needs the screen's providers, and does
    // nothing when no view was made. Floors are recognised by id: all but the two seeded ones are
    // removed.
    void TearDown() override
    {
        if (view) {
            for (const Floor& floor : PosDatabase::instance().hospitality().getFloors())
                if (floor.id != QStringLiteral("floor_main") && floor.id != QStringLiteral("floor_terrasse")) {
                    // The tables of an added floor are deleted before the floor itself, so that
                    // none stays in the database pointing at a floor that is gone.
                    for (const RestaurantTable& table : PosDatabase::instance().hospitality().getTables())
                        if (table.floorId == floor.id)
                            PosDatabase::instance().hospitality().deleteTable(table.id);
                    holders().restaurant().deleteFloor(floor.id);
                }
            // A test may end on the terrace or on a floor just deleted; the main room is selected
            // again so that this choice does not linger.
            holders().restaurant().selectFloor(QStringLiteral("floor_main"));
        }
        OrderPanelFloorTest::TearDown();
    }

    // Waits for the screen to show its plan and settles the layout, so that sizes and positions
    // can be read at once. It returns a value, so it cannot use ASSERT; on a timeout it records a
    // failure and returns null, which callers must check.
    FloorPlanView* shownPlan(SalesScreen* screen)
    {
        EXPECT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
        FloorPlanView* plan = floorPlan(screen);
        if (plan)
            TestSupport::settleLayouts();
        return plan;
    }

    // Reads the names from the model's rows, so the list holds what the search and the filter let
    // through, in display order, and not every table of the floor.
    QStringList shownNames(FloorPlanView* plan)
    {
        QStringList names;
        for (int row = 0; row < plan->model()->rowCount(); ++row)
            names << plan->tableAt(row).name;
        return names;
    }

    // A floor plan of our own in the screen's window, with the two entries given.
    FloorPlanView* planWithEntries(SalesScreen* screen, std::function<void()> editor, std::function<void(const QString&)> sections)
    {
        // The hooks let a test see which entry was used without opening the real editor or
        // sections. Either may be empty. The plan works on the same providers as the screen's own,
        // so both follow the same floors and logins.
        FloorPlanView::Actions actions;
        actions.openEditor = std::move(editor);
        actions.openSections = std::move(sections);
        auto* plan = new FloorPlanView(holders().restaurant(), cart(), holders().settings(), std::move(actions), screen);
        // Over the screen's own plan, which it hides.
        plan->setAutoFillBackground(true);
        // The plan is a child of the screen without a layout to place it, so it is sized by hand,
        // then shown and raised above the widgets already there. The screen owns it until a test
        // deletes it.
        plan->setGeometry(screen->rect());
        plan->show();
        plan->raise();
        TestSupport::settleLayouts();
        return plan;
    }
};

// Follows one occupied table through the wide layout: the rail's occupancy, the pill counts, the
// filtered rows, and a change of floor with the filter still on.
TEST_F(FloorPlanRailTest, TheRailChoosesTheFloorAndThePillsNarrowItsTablesByStatus)
{
    SalesScreen* screen = startRestaurant(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTableWithDishes(screen, 1);
    // Opening the table left the plan for the order panel; its room button leads back to the floor
    // plan.
    QTest::mouseClick(control(shownPanel(screen), QStringLiteral("orderPanelUtilSalle")), Qt::LeftButton);
    FloorPlanView* plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);

    // Wide: the rail at 210, its two floors, the first chosen; no tiles.
    EXPECT_TRUE(plan->rail()->isVisible());
    EXPECT_FALSE(plan->mobileFloors()->isVisible());
    EXPECT_EQ(plan->rail()->width(), 210);
    ASSERT_EQ(plan->rail()->cards().size(), 2);
    EXPECT_EQ(named<QLabel>(plan->rail(), QStringLiteral("floorPlanRailCount"))->text(), QStringLiteral("2"));
    FloorRailCard* main = plan->rail()->cards().at(0);
    EXPECT_TRUE(main->summary().selected);
    // One of the seven seeded tables was opened above, which gives 1/7 here and 6 free plus 1
    // occupied on the pills below.
    EXPECT_EQ(main->summary().occupancyText(), QStringLiteral("1/7"));
    // An administrator creates floors from the rail in edit mode only.
    EXPECT_FALSE(plan->rail()->newFloorButton()->isVisible());

    // The pills, with the counts of the floor's stored statuses; the open checks.
    FloorStatusFilterPills* pills = plan->floorStrip()->pills();
    ASSERT_TRUE(pills->isVisible());
    EXPECT_FALSE(plan->floorStrip()->filterMenu()->isVisible());
    EXPECT_EQ(pills->pill(FloorStatusFilter::all)->text(), QStringLiteral("Toutes (7)"));
    EXPECT_EQ(pills->pill(FloorStatusFilter::free)->text(), QStringLiteral("Libres (6)"));
    EXPECT_EQ(pills->pill(FloorStatusFilter::occupied)->text(), QStringLiteral("Occupées (1)"));
    EXPECT_EQ(pills->pill(FloorStatusFilter::cleaning)->text(), QStringLiteral("À Débarrasser (0)"));
    EXPECT_EQ(plan->floorStrip()->openChecksBadge()->text(), QStringLiteral("1"));
    EXPECT_EQ(named<QLabel>(plan, QStringLiteral("floorPlanCount"))->text(), QStringLiteral("7 / 7 tables  •  Appui long : actions table"));

    QTest::mouseClick(pills->pill(FloorStatusFilter::occupied), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 1; }));
    EXPECT_EQ(plan->tableAt(0).id, table.id);
    EXPECT_EQ(plan->statusFilter(), FloorStatusFilter::occupied);
    // The header gives tables shown over tables on the floor. The filter changes only the first
    // number, from 7 / 7 to 1 / 7.
    EXPECT_EQ(named<QLabel>(plan, QStringLiteral("floorPlanCount"))->text(), QStringLiteral("1 / 7 tables  •  Appui long : actions table"));
    picture(QStringLiteral("floor_plan_rail_filter_occupied.png"));
    // The same pill again lifts the filter.
    QTest::mouseClick(pills->pill(FloorStatusFilter::occupied), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 7; }));
    EXPECT_EQ(plan->statusFilter(), FloorStatusFilter::all);

    // The terrace from the rail; a floor change keeps the filter.
    QTest::mouseClick(pills->pill(FloorStatusFilter::free), Qt::LeftButton);
    QTest::mouseClick(plan->rail()->cards().at(1), Qt::LeftButton);
    // T10 stands on the terrace, so its appearance shows that the new floor's rows have arrived.
    // Checking at once could still read the main room's tables.
    ASSERT_TRUE(waitFor([&] { return shownNames(plan).contains(QStringLiteral("T10")); }));
    EXPECT_EQ(plan->statusFilter(), FloorStatusFilter::free);
    // All five terrace tables are free, so the filter kept from the main room hides none of them.
    EXPECT_EQ(shownNames(plan).size(), 5);
    EXPECT_TRUE(plan->rail()->cards().at(1)->summary().selected);
    EXPECT_FALSE(plan->rail()->cards().at(0)->summary().selected);
    // A floor that is no longer selected keeps its live occupancy in its card's text.
    EXPECT_EQ(plan->rail()->cards().at(0)->text(), QStringLiteral("Salle Principale  1/7"));
    picture(QStringLiteral("floor_plan_rail_wide.png"));
}

// The grid puts as many cards in a row as its width gives columns.
TEST_F(FloorPlanRailTest, TheGridFillsEveryColumnItsWidthGives)
{
    SalesScreen* screen = startRestaurant(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    FloorPlanView* plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 7; }));
    TestSupport::settleLayouts();
    // The column count comes from the viewport, the width the cards really have, and not from the
    // whole plan.
    const int columns = FloorPlanView::columnsFor(plan->grid()->viewport()->width());
    // The checks below compare the last card of the first row with the first card of the second.
    // With 5 columns these are indexes 4 and 5. Index `columns` has to exist, which seven tables
    // allow for up to six columns.
    ASSERT_GE(columns, 5);
    const QRect first = plan->grid()->visualRect(plan->model()->index(0));
    EXPECT_EQ(plan->grid()->visualRect(plan->model()->index(columns - 1)).top(), first.top());
    EXPECT_GT(plan->grid()->visualRect(plan->model()->index(columns)).top(), first.top());
}

// In a narrow plan, tiles replace the rail and a menu button replaces the pills. The test filters
// through the menu, changes floor, and ends on a floor where the filter leaves nothing.
TEST_F(FloorPlanRailTest, ANarrowPlanShowsFloorTilesAndTheFilterMenu)
{
    SalesScreen* screen = startRestaurant(QSize(700, 900));
    ASSERT_NE(screen, nullptr);
    FloorPlanView* plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);
    // One table taken at another station.
    const RestaurantTable table = plan->tableAt(0);
    holders().restaurant().updateTableStatus(table.id, TableStatus::occupied);
    // The status change reaches the menu button and the tiles through their own refresh, so the
    // wait covers both. The tile's count of 1 is what shows that the new status has arrived, since
    // the total of 7 does not change.
    ASSERT_TRUE(waitFor([&] { return plan->floorStrip()->filterMenu()->text().startsWith(QStringLiteral("Toutes (7)")) && plan->mobileFloors()->tiles().size() == 2
                                   && plan->mobileFloors()->tiles().at(0)->summary().occupied == 1; }));
    // The layout depends on the plan's own width. This guard stops the test if the plan is not
    // narrow, as the tile checks below would then mean nothing.
    ASSERT_LT(plan->width(), 720);
    EXPECT_FALSE(plan->rail()->isVisible());
    ASSERT_TRUE(plan->mobileFloors()->isVisible());
    ASSERT_EQ(plan->mobileFloors()->tiles().size(), 2);
    EXPECT_TRUE(plan->mobileFloors()->tiles().at(0)->summary().selected);
    // The add tile waits for edit mode.
    EXPECT_FALSE(plan->mobileFloors()->addTile()->isVisible());
    EXPECT_FALSE(plan->floorStrip()->pills()->isVisible());
    FloorStatusFilterMenuButton* menuButton = plan->floorStrip()->filterMenu();
    ASSERT_TRUE(menuButton->isVisible());
    EXPECT_TRUE(menuButton->text().startsWith(QStringLiteral("Toutes (7)")));
    picture(QStringLiteral("floor_plan_rail_narrow.png"));

    QTest::mouseClick(menuButton, Qt::LeftButton);
    QMenu* list = nullptr;
    // The list may not exist before the click, so it is looked up by object name on every poll and
    // must also be visible.
    ASSERT_TRUE(waitFor([&] {
        list = plan->findChild<QMenu*>(QStringLiteral("floorPlanStatusFilterList"));
        return list && list->isVisible();
    }));
    QStringList rows;
    for (QAction* action : list->actions())
        rows << action->text();
    // A tab character separates label and count; a Qt menu draws what follows it in the shortcut
    // column, which lines the counts up.
    EXPECT_EQ(rows, (QStringList {QStringLiteral("Toutes\t7"), QStringLiteral("Libres\t6"), QStringLiteral("Occupées\t1"), QStringLiteral("En Cuisine\t0"),
                         QStringLiteral("Addition\t0"), QStringLiteral("À Débarrasser\t0")}));
    EXPECT_TRUE(list->actions().at(0)->isChecked());
    // Index 2 is the occupied row. Triggering the action from code does not dismiss the popup as a
    // click would, so the list is closed explicitly before the plan is used again.
    list->actions().at(2)->trigger();
    list->close();
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 1; }));
    EXPECT_EQ(plan->tableAt(0).id, table.id);
    EXPECT_TRUE(menuButton->text().startsWith(QStringLiteral("Occupées (1)")));
    picture(QStringLiteral("floor_plan_rail_narrow_filter.png"));

    QTest::mouseClick(plan->mobileFloors()->tiles().at(1), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->mobileFloors()->tiles().at(1)->summary().selected; }));
    // No table of the terrace is occupied: the filter leaves none, and its reset brings them back.
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 0; }));
    // The terrace has tables but none pass, so the empty state speaks of the filter and offers a
    // reset instead of a first table.
    FloorPlanEmptyState* empty = plan->emptyState();
    EXPECT_EQ(empty->title()->text(), QStringLiteral("Aucune table ne correspond au filtre sélectionné"));
    ASSERT_TRUE(empty->resetButton()->isVisible());
    QTest::mouseClick(empty->resetButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 5; }));
    EXPECT_EQ(plan->statusFilter(), FloorStatusFilter::all);
}

// Sets a search and a status filter together, then expects one tap on the reset button to clear
// both and to move the highlight back to the pill for all tables.
TEST_F(FloorPlanRailTest, TheResetButtonEmptiesTheSearchToo)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    FloorPlanView* plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);
    auto* search = named<QLineEdit>(plan, QStringLiteral("floorPlanSearch"));
    search->setText(QStringLiteral("T1"));
    plan->setStatusFilter(FloorStatusFilter::cleaning);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 0; }));
    QPushButton* chosen = plan->floorStrip()->pills()->pill(FloorStatusFilter::cleaning);
    // The "current" property is what marks a pill as chosen, so it is read here instead of a
    // colour.
    EXPECT_TRUE(chosen->property("current").toBool());
    // The last pill, beyond the strip's room, is brought into sight: the cashier sees why the floor is greyed.
    EXPECT_TRUE(waitFor([&] { return TestSupport::wholeInSight(chosen); })) << chosen->text().toStdString();
    picture(QStringLiteral("floor_plan_rail_no_match.png"));
    QTest::mouseClick(plan->emptyState()->resetButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 7; }));
    // The returned rows could come from the filter alone, so the search field is checked by
    // itself.
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(plan->floorStrip()->pills()->pill(FloorStatusFilter::all)->property("current").toBool());
}

// Uses a plan with counting hooks to see which entry calls what, then shortens the header, and
// finally logs in with fewer rights while the same plan stays open.
TEST_F(FloorPlanRailTest, TheEditorAndSectionsEntriesFollowTheRightsAndTheHooks)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    // The sales screen gives an administrator both entries.
    FloorPlanView* shown = shownPlan(screen);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->floorStrip()->sectionsButton()->isVisible());
    EXPECT_TRUE(shown->floorStrip()->editorButton()->isVisible());

    int editors = 0;
    QStringList sectionFloors;
    FloorPlanView* plan = planWithEntries(screen, [&] { ++editors; }, [&](const QString& id) { sectionFloors << id; });
    QPushButton* sections = plan->floorStrip()->sectionsButton();
    QPushButton* editor = plan->floorStrip()->editorButton();
    ASSERT_TRUE(sections->isVisible());
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(sections->objectName(), QStringLiteral("floor_plan_waiter_sections_btn"));
    EXPECT_EQ(sections->text(), QStringLiteral("Sections Serveurs"));
    EXPECT_EQ(editor->text(), QStringLiteral("Éditer Plan"));
    QTest::mouseClick(sections, Qt::LeftButton);
    // The sections entry passes on the id of the selected floor, here the main room.
    EXPECT_EQ(sectionFloors, QStringList {QStringLiteral("floor_main")});
    pictureOf(plan, QStringLiteral("floor_plan_rail_admin_entries.png"));
    // The edit toggle draws the floor in place; the full editor is not opened from the strip.
    QTest::mouseClick(editor, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return editor->text() == QStringLiteral("Terminer"); }));
    // While the floor is being edited the sections entry is hidden; the button's text tells which
    // of the two modes is on.
    EXPECT_FALSE(sections->isVisible());
    QTest::mouseClick(editor, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return editor->text() == QStringLiteral("Éditer Plan"); }));
    // Two taps on the strip's button entered and left edit mode without calling the editor hook
    // once.
    EXPECT_EQ(editors, 0);
    // Back to the grid, which a narrow plan keeps once chosen.
    QTest::mouseClick(plan->floorStrip()->gridButton(), Qt::LeftButton);

    // Below 1150 the short labels; a header below 560 keeps the counts in a box.
    plan->resize(540, plan->height());
    // The labels change after the resize is handled, so this wait comes first. At 540 the plan is
    // under both limits, which brings the short labels and the count box together, and the tiles
    // as well.
    ASSERT_TRUE(waitFor([&] { return sections->text() == QStringLiteral("Sections"); }));
    EXPECT_EQ(editor->text(), QStringLiteral("Éditer"));
    EXPECT_TRUE(plan->mobileFloors()->isVisible());
    ASSERT_TRUE(waitFor([&] { return named<QLabel>(plan, QStringLiteral("floorPlanCountBox"))->isVisible(); }));
    EXPECT_EQ(named<QLabel>(plan, QStringLiteral("floorPlanCountBox"))->text(), QStringLiteral("7/7"));
    EXPECT_FALSE(named<QLabel>(plan, QStringLiteral("floorPlanCount"))->isVisible());
    EXPECT_EQ(named<QLineEdit>(plan, QStringLiteral("floorPlanSearch"))->placeholderText(), QStringLiteral("Rechercher une table..."));
    pictureOf(plan, QStringLiteral("floor_plan_rail_short_header.png"));
    // Full size again, so that the checks on rights run on the wide layout with its rail.
    plan->setGeometry(screen->rect());

    // A manager has the sections, not the editor nor the floor creation.
    people.auth->logout();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4815")));
    // The plan is not rebuilt for the new user: its buttons must react to the login, which takes a
    // moment.
    ASSERT_TRUE(waitFor([&] { return !editor->isVisible(); }));
    EXPECT_TRUE(sections->isVisible());
    EXPECT_FALSE(plan->rail()->newFloorButton()->isVisible());
    // A cashier has neither.
    people.auth->logout();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    ASSERT_TRUE(waitFor([&] { return !plan->floorStrip()->sectionsButton()->isVisible(); }));
    EXPECT_FALSE(editor->isVisible());
    // The hooks hold references to this test's local variables, so the plan goes before those do.
    delete plan;
}

// Arabic, the station turned before the screen starts as the language switch does: the rail at
// the right, its cards mirrored.
TEST_F(FloorPlanRailTest, InArabicTheRailStandsAtTheRight)
{
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    SalesScreen* screen = startRestaurant(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    openTableWithDishes(screen, 1);
    QTest::mouseClick(control(shownPanel(screen), QStringLiteral("orderPanelUtilSalle")), Qt::LeftButton);
    FloorPlanView* plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(waitFor([&] { return plan->rail()->isVisible(); }));
    // The rail's left edge is mapped into the plan's coordinates and must lie in the right half.
    // Read left to right it would be in the left half.
    EXPECT_GT(plan->rail()->mapTo(plan, QPoint(0, 0)).x(), plan->width() / 2);
    picture(QStringLiteral("floor_plan_rail_rtl.png"));
    QTest::mouseClick(plan->floorStrip()->gridButton(), Qt::LeftButton);
    TestSupport::settleLayouts();
    picture(QStringLiteral("floor_plan_rail_rtl_grid.png"));

    // A card's first row mirrored too: the status dot at the far right beside the name, the
    // seats at the far left.
    ASSERT_TRUE(waitFor([&] { return plan->grid()->isVisible() && plan->model()->rowCount() == 7; }));
    const QRect card = plan->grid()->visualRect(plan->model()->index(0));
    // The scan below looks for a green dot, which only a free table has, so the first card must be
    // one.
    ASSERT_EQ(plan->tableAt(0).status, TableStatus::free);
    // Grabs the viewport, not the whole grid widget, because visualRect answers in viewport
    // coordinates.
    const QImage shot = plan->grid()->viewport()->grab().toImage();
    const QColor ground = AppTheme::cardOf(plan);
    // INT_MAX stands for nothing found; the scan then keeps the leftmost column of green and of
    // other ink.
    int dotLeft = INT_MAX;
    int inkLeft = INT_MAX;
    // The first row's band, inside the frame's 6 and the card's 12 of margin.
    for (int y = card.top() + 16 + 6; y <= card.top() + 16 + 16; ++y)
        for (int x = card.left() + 20; x < card.right() - 20; ++x) {
            // The loop counts in logical pixels but the grabbed image holds device pixels: at a
            // ratio of 2, x = 100 is read at 200. The 20 left out at each side keep the card's
            // frame from counting as dot or ink.
            const QColor c = shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio());
            // The free table's dot is the one green of the row.
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 20)
                dotLeft = std::min(dotLeft, x);
            else if (std::abs(c.lightness() - ground.lightness()) > 50)
                inkLeft = std::min(inkLeft, x);
        }
    // Without this check a missing dot would pass, since INT_MAX is greater than any limit.
    // Missing ink needs no such guard, as INT_MAX fails the less-than below.
    ASSERT_NE(dotLeft, INT_MAX);
    // Dot and seats must lie in the outer quarters. For a card from 0 with a width of 200, the dot
    // starts beyond 99 + 50 = 149 and the ink before 50.
    EXPECT_GT(dotLeft, card.center().x() + card.width() / 4);
    EXPECT_LT(inkLeft, card.left() + card.width() / 4);
}

// Follows a floor from its name dialog to its first table: creation in edit mode, the empty state
// for an administrator and for a cashier, then the one-tap table.
TEST_F(FloorPlanRailTest, ANewFloorIsSavedAfterTheOthersChosenAndOffersItsFirstTable)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    int editors = 0;
    FloorPlanView* plan = planWithEntries(screen, [&] { ++editors; }, {});
    const int floorsBefore = int(holders().restaurant().floors().size());
    int dialogs = 0;
    // The handler is set up before the click that opens the dialog, because that click returns
    // only once the dialog is closed. Everything done in the dialog therefore has to happen in
    // here.
    onModal<FloorNameFormDialog>([&](FloorNameFormDialog* dialog) {
        QLineEdit* name = dialog->nameField();
        auto* create = named<QPushButton>(dialog, QStringLiteral("floorNameAction"));
        // The rail's own texts on the one floor name form.
        EXPECT_EQ(dialog->options().title, QStringLiteral("Nouvelle Salle / Zone"));
        EXPECT_EQ(create->text(), QStringLiteral("Créer"));
        EXPECT_EQ(name->placeholderText(), QStringLiteral("Ex: Terrasse Extérieure, Salon VIP..."));
        EXPECT_FALSE(named<QLabel>(dialog, QStringLiteral("floorNameLabel"))->isVisible());
        EXPECT_EQ(dialog->focusWidget(), name);
        // A blank name creates nothing and keeps the dialog.
        name->setText(QStringLiteral("   "));
        QTest::mouseClick(create, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        name->setText(QStringLiteral(" Salon VIP "));
        savePicture(dialog, QStringLiteral("floor_plan_rail_new_floor_dialog.png"));
        // The name is confirmed with Return this time, so the key has to work as well as the
        // button. The blanks around the name are trimmed, as the saved floor shows.
        QTest::keyClick(name, Qt::Key_Return);
    }, &dialogs, 5000, QStringLiteral("floorNameFormDialog"));
    // Floors are created in edit mode.
    QTest::mouseClick(plan->floorStrip()->editorButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->rail()->newFloorButton()->isVisible(); }));
    QTest::mouseClick(plan->rail()->newFloorButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs, 1);
    ASSERT_EQ(holders().restaurant().floors().size(), floorsBefore + 1);
    const std::optional<Floor> created = holders().restaurant().selectedFloor();
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->name, QStringLiteral("Salon VIP"));
    // Indexes count from zero, so the number of floors before the creation is the first index
    // after them: with the two seeded floors, 2.
    EXPECT_EQ(created->orderIndex, floorsBefore);

    // Its empty state: the first table, or the editor.
    ASSERT_TRUE(waitFor([&] { return plan->rail()->cards().size() == floorsBefore + 1; }));
    FloorPlanEmptyState* empty = plan->emptyState();
    ASSERT_TRUE(waitFor([&] { return empty->isVisible(); }));
    EXPECT_EQ(empty->title()->text(), QStringLiteral("Aucune table implantée dans \"Salon VIP\""));
    EXPECT_EQ(empty->subtitle()->text(), QStringLiteral("Ajoutez votre première table ou utilisez l'éditeur complet pour générer un lot."));
    EXPECT_TRUE(empty->quickAddButton()->isVisible());
    ASSERT_TRUE(empty->editorButton()->isVisible());
    // The icon follows from the name alone, as the floor has no table yet.
    EXPECT_EQ(plan->rail()->cards().last()->summary().iconName, QStringLiteral("sports_esports"));
    // The edit panel laid over the plan's right side hides no word of the empty state.
    FloorInspectorPanel* panel = plan->inspector();
    // The inspector exists only as part of edit mode, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(panel && panel->isVisible());
    // Both rectangles are brought into the plan's coordinates, since the panel and the texts have
    // different parents.
    const QRect covered(panel->mapTo(plan, QPoint(0, 0)), panel->size());
    TestSupport::settleLayouts();
    // The casts give the labels and the button one common type, without which the braced list
    // could not be deduced.
    for (QWidget* part : {static_cast<QWidget*>(empty->title()), static_cast<QWidget*>(empty->subtitle()), static_cast<QWidget*>(empty->editorButton())})
        EXPECT_FALSE(covered.intersects(QRect(part->mapTo(plan, QPoint(0, 0)), part->size()))) << part->objectName().toStdString();
    pictureOf(plan, QStringLiteral("floor_plan_rail_empty_floor.png"));
    QTest::mouseClick(empty->editorButton(), Qt::LeftButton);
    // Unlike the strip's button, the one in the empty state does open the full editor, through the
    // hook.
    EXPECT_EQ(editors, 1);

    // A cashier is told to ask.
    people.auth->logout();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    ASSERT_TRUE(waitFor([&] { return !empty->quickAddButton()->isVisible(); }));
    EXPECT_EQ(empty->subtitle()->text(), QStringLiteral("Aucune table n'est encore configurée dans cette salle. Contactez un administrateur."));
    EXPECT_FALSE(empty->editorButton()->isVisible());
    people.auth->logout();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    // The administrator is back, and the button must return before it can be clicked.
    ASSERT_TRUE(waitFor([&] { return empty->quickAddButton()->isVisible(); }));

    QTest::mouseClick(empty->quickAddButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 1; }));
    const RestaurantTable first = plan->tableAt(0);
    EXPECT_EQ(first.name, QStringLiteral("T1"));
    EXPECT_EQ(first.floorId, created->id);
    EXPECT_EQ(QPointF(first.posX, first.posY), QPointF(80, 80));
    // The new table is also selected, so its owner can go on with it directly. It is free, which
    // gives the rail 0/1.
    ASSERT_TRUE(holders().restaurant().selectedTable().has_value());
    EXPECT_EQ(holders().restaurant().selectedTable()->id, first.id);
    EXPECT_EQ(plan->rail()->cards().last()->summary().occupancyText(), QStringLiteral("0/1"));
    // The editor hook refers to the local counter, so the plan is deleted while that still exists.
    delete plan;
}

// Counts a counter ticket as soon as it holds a line and a table as soon as it is in service,
// whatever the number of dishes.
TEST_F(FloorPlanRailTest, OpenChecksCountTablesInServiceAndCounterTicketsWithLines)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    FloorPlanView* plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->openChecksCount(), 0);
    // An empty counter ticket is no open check.
    cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    EXPECT_EQ(plan->openChecksCount(), 0);
    addDish(soda);
    EXPECT_EQ(plan->openChecksCount(), 1);
    openTableWithDishes(screen, 2);
    // Opening a table takes the plan off the screen, so the pointer from before is stale and is
    // fetched again after the return.
    EXPECT_EQ(floorPlan(screen), nullptr);
    QTest::mouseClick(control(shownPanel(screen), QStringLiteral("orderPanelUtilSalle")), Qt::LeftButton);
    plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);
    // The table counts once, though both its stored status and its lines say it is in service.
    EXPECT_EQ(plan->openChecksCount(), 2);
    ASSERT_TRUE(waitFor([&] { return plan->floorStrip()->openChecksBadge()->text() == QStringLiteral("2"); }));
}

// Under Arabic the edit mode's creation buttons still read "+ Table", "+ Salle": the plus
// before the word, as written.
TEST_F(FloorPlanRailTest, UnderArabicTheArchitectsCreationButtonsReadAsWritten)
{
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    SalesScreen* screen = startRestaurant(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    FloorPlanView* plan = shownPlan(screen);
    ASSERT_NE(plan, nullptr);
    QTest::mouseClick(plan->floorStrip()->editorButton(), Qt::LeftButton);
    // The toolbar may be null until edit mode is entered, so the wait tests the pointer before
    // asking for its visibility.
    ASSERT_TRUE(waitFor([&] { return plan->architectToolbar() && plan->architectToolbar()->isVisible(); }));
    TestSupport::settleLayouts();
    for (const char* name : {"floorArchitectAddTable", "floorArchitectAddFloor"}) {
        auto* button = named<QPushButton>(plan->architectToolbar(), QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // Drops the first two characters to get the word; the next check then proves that those
        // two were the plus and the space.
        const QString word = TestSupport::shownText(button->text()).mid(2);
        EXPECT_EQ(TestSupport::shownText(button->text()), QStringLiteral("+ ") + word);
        // Compares where the two parts are drawn, not the order of the characters. In a
        // right-to-left paragraph a leading plus takes the paragraph's direction and would land to
        // the right of a Latin word, giving "Table +" from an unchanged string.
        EXPECT_LT(ReadingOrder::drawnAt(button->text(), button->font(), Qt::RightToLeft, QStringLiteral("+")),
                  ReadingOrder::drawnAt(button->text(), button->font(), Qt::RightToLeft, word))
            << name;
    }
    pictureOf(plan, QStringLiteral("floor_plan_edit_toolbar_rtl.png"));
}
