/*
 * Checks the actions of the floor editor: turning a shape and preset into a size and back,
 * arranging the tables on a grid, and adding a leisure table in a free place. The actions work on
 * the list of tables they are handed, taken from the workspace's frame, so tables added to the
 * store need a redraw() before an action can take them into account. Results are read back from
 * the store, which shows that they were saved and not just drawn. A table just added is found
 * through the restaurant's selection, as quickAddLeisureTable() leaves it selected.
 */
#include "floor_edit_fixture.h"

#include "views/restaurant/floor_edit_actions.h"

using namespace FloorEditActions;

// Each size is checked in both directions, so a table resized to a preset is recognised as that
// preset afterwards. The ranges between the presets are checked separately at their edges.
TEST(FloorEditPresetsTest, PresetsGiveTheSizeOfTheShapeAndSizesReadBackAsTheirPreset)
{
    struct Case {
        TableShape shape;
        int preset;
        QSizeF size;
    };
    const QList<Case> cases{
        {TableShape::round, 0, {92, 92}},       {TableShape::square, 1, {112, 112}},   {TableShape::round, 2, {136, 136}},
        {TableShape::rectangle, 0, {132, 90}},  {TableShape::rectangle, 1, {156, 100}}, {TableShape::rectangle, 2, {188, 116}},
        {TableShape::booth, 0, {132, 90}},      {TableShape::booth, 1, {156, 108}},    {TableShape::booth, 2, {188, 116}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("shape %1 preset %2").arg(int(c.shape)).arg(c.preset).toStdString());
        EXPECT_EQ(sizeForPreset(c.shape, c.preset), c.size);
        RestaurantTable table;
        table.shape = c.shape;
        table.width = c.size.width();
        table.height = c.size.height();
        EXPECT_EQ(presetOf(table), c.preset);
    }
    // The edges of the ranges: at most 98 wide is small (138 for a rectangle or a booth), 168
    // wide or 130 high is large.
    const auto presetFor = [](double w, double h, TableShape shape = TableShape::square) {
        RestaurantTable t;
        t.shape = shape;
        t.width = w;
        t.height = h;
        return presetOf(t);
    };
    // Width decides first: at 98 wide the table is small even though its height of 200 is well
    // past the 130 that otherwise makes it large.
    EXPECT_EQ(presetFor(98, 200), 0);
    EXPECT_EQ(presetFor(99, 129), 1);
    EXPECT_EQ(presetFor(167, 129), 1);
    EXPECT_EQ(presetFor(168, 60), 2);
    // The width of 120 alone would be medium; the height of 130 is what makes it large.
    EXPECT_EQ(presetFor(120, 130), 2);
    EXPECT_EQ(presetFor(138, 90, TableShape::rectangle), 0);
    EXPECT_EQ(presetFor(139, 90, TableShape::booth), 1);
    // The same order with the wider limit of a booth: 132 is within 138, so a height of 130 does
    // not count.
    EXPECT_EQ(presetFor(132, 130, TableShape::booth), 0);
}

class FloorEditActionsTest : public FloorEditTest {
protected:
    // Reads the places from the store, in the order of the names given. It relies on addTable()
    // giving the id "fe_" followed by the name.
    QList<QPointF> positionsOf(const QStringList& names)
    {
        QList<QPointF> positions;
        for (const QString& name : names) {
            const RestaurantTable t = stored(QStringLiteral("fe_") + name);
            positions << QPointF(t.posX, t.posY);
        }
        return positions;
    }
};

TEST_F(FloorEditActionsTest, ArrangingPutsFiveTablesARowOnTheGridAndDropsTheDragPositions)
{
    startFloor(1200, 800);
    QStringList names;
    for (int i = 1; i <= 7; ++i) {
        names << QStringLiteral("T%1").arg(i);
        addTable(names.last(), 300, 300); // all stacked on one spot
    }
    // A table being dragged has a position in the workspace apart from its stored one; arranging
    // has to drop it so that the new place counts.
    workspace->setDragPosition(QStringLiteral("fe_T3"), QPointF(600, 600));
    redraw();
    autoArrange(*workspace, *workspace->frame().floor, workspace->frame().shown);
    // The sixth table starts the second row: x returns to 80 and y goes from 80 to 260.
    EXPECT_EQ(positionsOf(names), (QList<QPointF>{{80, 80}, {280, 80}, {500, 80}, {700, 80}, {920, 80}, {80, 260}, {280, 260}}));
    EXPECT_TRUE(workspace->dragPositions().isEmpty());
    // The plan shows the stored places at once.
    EXPECT_EQ(workspace->frame().shown.first().posX, 80);
}

TEST_F(FloorEditActionsTest, ArrangingOnANarrowFloorHoldsTheTablesInside)
{
    startFloor(600, 800);
    for (int i = 1; i <= 10; ++i)
        addTable(QStringLiteral("T%1").arg(i), 20, 20);
    redraw();
    QStringList names; // in the order of the list arranged
    for (const RestaurantTable& t : workspace->frame().shown)
        names << t.name;
    autoArrange(*workspace, *workspace->frame().floor, workspace->frame().shown);
    const QList<QPointF> positions = positionsOf(names);
    for (int i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(i);
        // The wide floor's columns at 500, 700 and 920 do not fit in 600, so all three are held at
        // 480 and their tables overlap. For i = 7 the column is 7 % 5 = 2, hence x = 480, in the
        // second row at y = 260.
        EXPECT_EQ(positions[i].x(), (QList<double>{80, 280, 480, 480, 480}).at(i % 5));
        EXPECT_EQ(positions[i].y(), i < 5 ? 80 : 260);
    }
}

TEST_F(FloorEditActionsTest, ArrangingAnEmptyFloorDoesNothing)
{
    startFloor();
    // A leftover drag position shows that nothing was touched: arranging a floor that has tables
    // would have cleared it.
    workspace->setDragPosition(QStringLiteral("ghost"), QPointF(1, 1));
    autoArrange(*workspace, floor, {});
    EXPECT_EQ(workspace->dragPositions().size(), 1);
}

TEST_F(FloorEditActionsTest, ALeisureTableTakesTheNextFreeNameAndTheDefaultsOfTheSettings)
{
    save([](SettingsUpdate& u) {
        u.billiardDefaultHourlyRate = 75;
        u.billiardDefaultNightRate = 90;
        u.billiardDefaultPerGameRate = 12;
    });
    startFloor(1200, 800);
    addTable(QStringLiteral("B1"), 80, 500);
    // The lower case is deliberate: "b2" has to count as B2, which makes B3 the next free name.
    // Both tables stand at y = 500, which leaves the first place at (80, 80) open.
    addTable(QStringLiteral("b2"), 900, 500);
    redraw();

    quickAddLeisureTable(*workspace, floor, workspace->frame().shown, TableKind::billiardPool);
    std::optional<RestaurantTable> billiard = restaurant->selectedTable();
    ASSERT_TRUE(billiard.has_value());
    const RestaurantTable b3 = stored(billiard->id);
    EXPECT_EQ(b3.name, QStringLiteral("B3"));
    EXPECT_TRUE(b3.id.startsWith(QStringLiteral("bil_")));
    // The prefix "bil_" takes 4 characters, which leaves 8 to tell the tables apart.
    EXPECT_EQ(b3.id.size(), 12);
    EXPECT_EQ(b3.floorId, floor.id);
    EXPECT_EQ(b3.shape, TableShape::rectangle);
    EXPECT_EQ(QSizeF(b3.width, b3.height), QSizeF(196, 112));
    EXPECT_EQ(QPointF(b3.posX, b3.posY), QPointF(80, 80));
    EXPECT_EQ(b3.seats, 4);
    EXPECT_EQ(b3.tableKind, TableKind::billiardPool);
    EXPECT_EQ(b3.status, TableStatus::free);
    EXPECT_EQ(b3.billiardBillingMode, BilliardBillingMode::hourly);
    EXPECT_EQ(b3.hourlyRate, 75);
    EXPECT_EQ(b3.nightHourlyRate, 90);
    EXPECT_EQ(b3.perGameRate, 12);
    EXPECT_EQ(b3.relayType, BilliardRelayType::none);
    EXPECT_EQ(b3.relayChannel, 1);
    EXPECT_FALSE(b3.activeOrderId.has_value());

    // Brings B3 into the list handed over next; without it the place at (80, 80) would still look
    // free.
    redraw();
    quickAddLeisureTable(*workspace, floor, workspace->frame().shown, TableKind::consoleVip);
    const RestaurantTable ps1 = stored(restaurant->selectedTable()->id);
    EXPECT_EQ(ps1.name, QStringLiteral("PS1"));
    EXPECT_EQ(ps1.shape, TableShape::booth);
    EXPECT_EQ(QSizeF(ps1.width, ps1.height), QSizeF(148, 104));
    EXPECT_EQ(QPointF(ps1.posX, ps1.posY), QPointF(340, 80)); // next to B3
    EXPECT_NE(ps1.id, b3.id);

    redraw();
    quickAddLeisureTable(*workspace, floor, workspace->frame().shown, TableKind::snooker);
    // The numbering runs separately for each prefix, so the first snooker table is SN1 although B3
    // and PS1 exist.
    EXPECT_EQ(stored(restaurant->selectedTable()->id).name, QStringLiteral("SN1"));
}

TEST_F(FloorEditActionsTest, LeisureTablesStayWithinTheFirstScreenOfALargeFloor)
{
    startFloor(2400, 1600);
    for (int i = 0; i < 24; ++i) {
        // Needed on every turn, as both the next name and the next free place are worked out from
        // the tables shown.
        redraw();
        quickAddLeisureTable(*workspace, floor, workspace->frame().shown, TableKind::billiardPool);
    }
    const QList<RestaurantTable> tables = floorTables();
    ASSERT_EQ(tables.size(), 24);
    for (const RestaurantTable& t : tables) {
        SCOPED_TRACE(t.name.toStdString());
        // The floor measures 2400 by 1600, but new tables have to stay in its first 1200 by 800,
        // even when there are 24 of them.
        EXPECT_LE(t.posX, 1200);
        EXPECT_LE(t.posY, 800);
        EXPECT_GE(t.posX, 20);
    }
    EXPECT_EQ(stored(restaurant->selectedTable()->id).name, QStringLiteral("B24"));
}

TEST_F(FloorEditActionsTest, WithEverySlotTakenTheTableGoesOnTheLastSlot)
{
    startFloor(1200, 800);
    // Covers the four columns of every row the floor holds (the lower rows fold onto y = 668).
    int n = 0;
    // Four rows of four columns make 16 tables, so the one added next is the 17th and finds no
    // free place.
    for (double y : {80, 260, 460, 640})
        for (double x : {80, 340, 600, 860})
            addTable(QStringLiteral("T%1").arg(++n), x, y);
    redraw();
    quickAddLeisureTable(*workspace, floor, workspace->frame().shown, TableKind::billiardPool);
    const RestaurantTable added = stored(restaurant->selectedTable()->id);
    // The last column, at the lowest y allowed: 668 + 112 for the table's height is 780, which
    // leaves 20 to the floor's edge at 800. The table is added over another one rather than
    // refused.
    EXPECT_EQ(QPointF(added.posX, added.posY), QPointF(860, 668));
    EXPECT_EQ(floorTables().size(), 17);
}
