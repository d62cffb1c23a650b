#include "../restaurant/order_panel_fixture.h"
#include "../floor_plan_testing.h"

#include "config/app_theme.h"
#include "providers/billiard_provider.h"
#include "views/restaurant/floor_blueprint_canvas.h"
#include "views/restaurant/floor_plan_workspace.h"

namespace {

RestaurantTable tableAt(const QString& floorId, const QString& id, const QString& name, double x, double y, qint64 seats = 4)
{
    RestaurantTable table;
    table.id = id;
    table.floorId = floorId;
    table.name = name;
    table.posX = x;
    table.posY = y;
    table.seats = seats;
    return table;
}

} // namespace

// A floor "Salle" of 1200 × 800 units with tables of our own, drawn by a canvas over a
// workspace of the running station; the floor is gone after the test.
class FloorBlueprintCanvasTest : public OrderPanelTest {
protected:
    Floor floor;
    std::unique_ptr<FloorPlanWorkspace> workspace;
    FloorBlueprintCanvas* canvas = nullptr;
    QList<const RestaurantTable*> tapped;
    QStringList taps;
    QStringList longPresses;

    void TearDown() override
    {
        if (view) {
            delete canvas;
            canvas = nullptr;
            if (!floor.id.isEmpty())
                holders().restaurant().deleteFloor(floor.id);
        }
        workspace.reset();
        AppTheme::install(AppTheme::lightTheme());
        OrderPanelTest::TearDown();
    }

    bool startFloor(const QList<RestaurantTable>& tables, QSize size = QSize(1000, 700), double gridWidth = 1200)
    {
        if (!startRestaurant())
            return false;
        floor.id = QStringLiteral("floor_canvas");
        floor.name = QStringLiteral("Salle");
        floor.orderIndex = 9;
        floor.gridWidth = gridWidth;
        floor.gridHeight = 800;
        holders().restaurant().saveFloor(floor);
        for (RestaurantTable table : tables) {
            table.floorId = floor.id;
            holders().restaurant().saveTable(table);
        }
        holders().restaurant().loadRestaurantData(true, true);
        holders().restaurant().selectFloor(floor.id);
        workspace = std::make_unique<FloorPlanWorkspace>(holders().restaurant(), cart(), *settings);
        workspace->hooks.tapTable = [this](const RestaurantTable& t) { taps << t.name; };
        workspace->hooks.longPressTable = [this](const RestaurantTable& t) { longPresses << t.name; };
        canvas = new FloorBlueprintCanvas(*workspace, view.get());
        FloorPlanTesting::showAsWindow(canvas, size, *workspace, holders().restaurant(), [this] { sync(); });
        sync();
        return QTest::qWaitForWindowExposed(canvas);
    }

    void sync()
    {
        workspace->setFrame(FloorPlanTesting::frameOf(holders().restaurant(), ready));
        canvas->refresh();
    }

    FloorPlanReadySets ready;

    FloorBlueprintCanvas::Entry entry(const QString& id)
    {
        const std::optional<FloorBlueprintCanvas::Entry> found = canvas->entryOf(id);
        EXPECT_TRUE(found.has_value()) << id.toStdString();
        return found.value_or(FloorBlueprintCanvas::Entry{});
    }

    QPoint centreOf(const QString& id) { return entry(id).box.center().toPoint(); }
};

// The plan is the floor held to 600..2400 × 450..1600, fitted 12 inside the space; a table's box
// is its top with 15 of chairs around it; the caption counts the tables and places shown.
TEST(FloorBlueprintLayoutTest, PlanTableBoxCaptionAndHint)
{
    Floor small;
    small.gridWidth = 500;
    small.gridHeight = 300;
    EXPECT_EQ(FloorBlueprintLayout::planSize(small), QSizeF(600, 450));
    Floor big;
    big.gridWidth = 3000;
    big.gridHeight = 2000;
    EXPECT_EQ(FloorBlueprintLayout::planSize(big), QSizeF(2400, 1600));

    const FloorBlueprintLayout::Plan plan = FloorBlueprintLayout::fit(QSizeF(1200, 800), QSizeF(1000, 700));
    EXPECT_NEAR(plan.scale, 976.0 / 1200, 1e-9);
    EXPECT_NEAR(plan.box.center().x(), 500, 1e-9);
    EXPECT_NEAR(plan.box.center().y(), 350, 1e-9);
    EXPECT_NEAR(FloorBlueprintLayout::fit(QSizeF(600, 450), QSizeF(100, 700)).scale, 80.0 / 600, 1e-9);

    RestaurantTable table;
    table.width = 110;
    table.height = 70;
    EXPECT_EQ(FloorBlueprintLayout::tableBox(QPointF(100, 200), table, 0.5), QRectF(42.5, 92.5, 70, 50));

    Floor salle;
    salle.name = QStringLiteral("Salle");
    RestaurantTable six = table;
    six.seats = 6;
    RestaurantTable two = table;
    two.seats = 2;
    EXPECT_EQ(FloorBlueprintLayout::captionText(salle, {six, two, six}), QStringLiteral("SALLE  •  3 TABLES  •  14 PLACES"));

    EXPECT_FALSE(FloorBlueprintLayout::showsHint(false, 539));
    EXPECT_TRUE(FloorBlueprintLayout::showsHint(false, 540));
    EXPECT_FALSE(FloorBlueprintLayout::showsHint(true, 1200));
}

// Snapping rounds the raw position to 20 (halves away from zero) before the table is held 20
// inside the plan's edges; a table too wide for the plan stays at 20.
TEST(FloorBlueprintLayoutTest, DropPositionSnapsThenClamps)
{
    RestaurantTable table;
    table.width = 90;
    table.height = 90;
    const QSizeF plan(1000, 800);
    struct Case {
        QPointF raw;
        bool snap;
        QPointF expected;
    };
    const QList<Case> cases{
        {{129, 100}, true, {120, 100}},
        {{130, 100}, true, {140, 100}},
        {{129.5, 101.25}, false, {129.5, 101.25}},
        {{905, 100}, true, {890, 100}},
        {{-30, -10}, true, {20, 20}},
        {{2000, 2000}, false, {890, 690}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloorBlueprintLayout::dropPosition(c.raw, table, plan, c.snap), c.expected) << c.raw.x();
    RestaurantTable wide = table;
    wide.width = 980;
    EXPECT_EQ(FloorBlueprintLayout::dropPosition(QPointF(300, 100), wide, plan, false).x(), 20);
}

// Status, amount and covers as the waiter reads them; compact below 105 × 95 drawn pixels;
// ready by id, or by name only when the table is not free; the filter dims, edit mode never.
TEST_F(FloorBlueprintCanvasTest, TableStateFollowsTabsReadySetsAndFilter)
{
    RestaurantTable busy = tableAt(QString(), QStringLiteral("t_busy"), QStringLiteral("Terrasse 2"), 100, 100, 4);
    busy.status = TableStatus::occupied;
    busy.guestCount = 0;
    busy.totalAmount = 88;
    RestaurantTable freeSix = tableAt(QString(), QStringLiteral("t_free"), QStringLiteral("T6"), 400, 100, 10);
    RestaurantTable served = tableAt(QString(), QStringLiteral("t_tab"), QStringLiteral("T7"), 700, 100, 4);
    served.guestCount = 3;
    ASSERT_TRUE(startFloor({busy, freeSix, served}));

    cart().openOrSwitchToTableTab(*holders().restaurant().findTableById(QStringLiteral("t_tab")), QStringLiteral("Salle"));
    cart().setTabGuestCount(5);
    addDish(steak);
    ready.names = {QStringLiteral("terrasse 2"), QStringLiteral("t6")};
    sync();

    const FloorBlueprintTableState b = entry(QStringLiteral("t_busy")).state;
    EXPECT_EQ(b.status, TableStatus::occupied);
    EXPECT_DOUBLE_EQ(b.amount, 88);
    EXPECT_EQ(b.guests, 4);
    EXPECT_TRUE(b.ready);
    const FloorBlueprintTableState f = entry(QStringLiteral("t_free")).state;
    EXPECT_EQ(f.status, TableStatus::free);
    EXPECT_FALSE(f.occupied);
    EXPECT_EQ(f.guests, 10);
    EXPECT_FALSE(f.ready); // a free table of that name is another party
    EXPECT_EQ(f.statusColor, QColor(0x05, 0x96, 0x69));
    const FloorBlueprintTableState t = entry(QStringLiteral("t_tab")).state;
    EXPECT_EQ(t.status, TableStatus::occupied); // stored free, its ticket has a line
    EXPECT_EQ(t.guests, 5); // the ticket's covers, not the table's 3
    EXPECT_DOUBLE_EQ(t.amount, 145);

    ready = {};
    ready.ids = {QStringLiteral("t_free")};
    canvas->setStatusFilter(FloorStatusFilter::occupied);
    sync();
    EXPECT_TRUE(entry(QStringLiteral("t_free")).state.ready);
    EXPECT_DOUBLE_EQ(entry(QStringLiteral("t_free")).state.opacity(), 0.25);
    EXPECT_DOUBLE_EQ(entry(QStringLiteral("t_tab")).state.opacity(), 1.0);
    workspace->setEditMode(true);
    EXPECT_DOUBLE_EQ(entry(QStringLiteral("t_free")).state.opacity(), 1.0);

    RestaurantTable small = busy;
    struct Case {
        double width, height;
        bool compact;
    };
    for (const Case& c : {Case{104, 200, true}, Case{105, 95, false}, Case{105, 94, true}}) {
        small.width = c.width;
        small.height = c.height;
        EXPECT_EQ(FloorBlueprintTableState::of(small, cart(), {}).compact, c.compact) << c.width << "x" << c.height;
    }
}

// A locked table shows its owner, or "Verrouillée"; an amount only when the rule shows amounts;
// the ready badge still comes; a free table its places; an occupied compact table its label.
TEST_F(FloorBlueprintCanvasTest, DiningLabels)
{
    ASSERT_TRUE(startFloor({tableAt(QString(), QStringLiteral("t1"), QStringLiteral("T1"), 100, 100)}));
    RestaurantTable table = entry(QStringLiteral("t1")).table;
    table.status = TableStatus::kitchenSent;
    table.totalAmount = 120;
    const FloorBlueprintLabelColors colors{Qt::black, Qt::gray, Qt::green, false};
    FloorBlueprintTableState::Inputs in;
    in.access = TableAccessDecision{};
    in.access->restricted = true;
    in.access->showAmounts = false;
    in.ready = true;
    QStringList texts = FloorBlueprintLabels::texts(FloorBlueprintLabels::rowsFor(table, FloorBlueprintTableState::of(table, cart(), in), false, colors, {}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("T1"), QStringLiteral("Verrouillée"), QString()}));
    in.access->ownerName = QStringLiteral("Karim");
    in.access->showAmounts = true;
    texts = FloorBlueprintLabels::texts(FloorBlueprintLabels::rowsFor(table, FloorBlueprintTableState::of(table, cart(), in), false, colors, {}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("T1"), QStringLiteral("Karim"), AppTheme::formatCurrency(120), QString()}));

    in = {};
    texts = FloorBlueprintLabels::texts(FloorBlueprintLabels::rowsFor(table, FloorBlueprintTableState::of(table, cart(), in), true, colors, {}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("T1"), QStringLiteral("4/4 • 1m"), AppTheme::formatCurrency(120)}));
    table.totalAmount = 0;
    in.scale = 0.5;
    texts = FloorBlueprintLabels::texts(FloorBlueprintLabels::rowsFor(table, FloorBlueprintTableState::of(table, cart(), in), false, colors, {}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("T1"), QStringLiteral("En Cuisine")}));
    table.status = TableStatus::free;
    texts = FloorBlueprintLabels::texts(FloorBlueprintLabels::rowsFor(table, FloorBlueprintTableState::of(table, cart(), in), false, colors, {}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("T1"), QStringLiteral("4 pl.")}));
}

// A tap opens through the tap rules, a right click or a held press takes the actions, a tap on
// the bare floor clears the selection; the later of two overlapping tables takes the click.
TEST_F(FloorBlueprintCanvasTest, TapsRightClicksAndLongPressesGoToTheTapRules)
{
    ASSERT_TRUE(startFloor({tableAt(QString(), QStringLiteral("t1"), QStringLiteral("T1"), 100, 100),
        tableAt(QString(), QStringLiteral("t2"), QStringLiteral("T2"), 160, 100), tableAt(QString(), QStringLiteral("t3"), QStringLiteral("T3"), 700, 400)}));
    const QPoint overlap((entry(QStringLiteral("t1")).box.right() + entry(QStringLiteral("t2")).box.left()) / 2, centreOf(QStringLiteral("t1")).y());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, overlap);
    EXPECT_EQ(taps, QStringList{QStringLiteral("T2")});
    QTest::mouseClick(canvas, Qt::RightButton, {}, centreOf(QStringLiteral("t3")));
    EXPECT_EQ(longPresses, QStringList{QStringLiteral("T3")});

    const QPoint t1Only = entry(QStringLiteral("t1")).box.topLeft().toPoint() + QPoint(20, 30);
    QTest::mousePress(canvas, Qt::LeftButton, {}, t1Only);
    EXPECT_TRUE(waitFor([&] { return longPresses.size() == 2; }));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, t1Only);
    EXPECT_EQ(longPresses.last(), QStringLiteral("T1"));
    EXPECT_EQ(taps.size(), 1); // the held press is not a tap as well

    holders().restaurant().selectTable(entry(QStringLiteral("t3")).table);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, canvas->height() - 40));
    EXPECT_FALSE(holders().restaurant().selectedTable().has_value());

    workspace->setEditMode(true);
    QTest::mouseClick(canvas, Qt::RightButton, {}, centreOf(QStringLiteral("t3")));
    EXPECT_EQ(longPresses.size(), 2);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf(QStringLiteral("t3")));
    EXPECT_EQ(taps.last(), QStringLiteral("T3"));

    // Keys: the ring goes to a table on the right, Enter opens it.
    workspace->setEditMode(false);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(canvas->focusedTableId(), QStringLiteral("t1"));
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(canvas->focusedTableId(), QStringLiteral("t2"));
    QTest::keyClick(canvas, Qt::Key_Return);
    EXPECT_EQ(taps.last(), QStringLiteral("T2"));
}

// In edit mode a press-move drags the table on the 20 grid, the drop saves it, Escape puts
// it back, and the floor's edges hold it.
TEST_F(FloorBlueprintCanvasTest, DragSnapsSavesCancelsAndClamps)
{
    ASSERT_TRUE(startFloor({tableAt(QString(), QStringLiteral("t1"), QStringLiteral("T1"), 100, 100)}));
    workspace->setEditMode(true);
    const double unit = canvas->plan().scale;
    const QPoint start = centreOf(QStringLiteral("t1"));
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QTest::mouseMove(canvas, start + QPoint(qRound(20 * unit), 0));
    QTest::mouseMove(canvas, start + QPoint(qRound(37 * unit), 0));
    EXPECT_TRUE(workspace->draggingTable());
    EXPECT_EQ(workspace->dragPositions().value(QStringLiteral("t1")), QPointF(140, 100));
    EXPECT_EQ(holders().restaurant().selectedTable()->id, QStringLiteral("t1"));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(qRound(37 * unit), 0));
    EXPECT_FALSE(workspace->draggingTable());
    EXPECT_TRUE(workspace->dragPositions().isEmpty());
    EXPECT_EQ(holders().restaurant().findTableById(QStringLiteral("t1"))->posX, 140);

    const QPoint moved = centreOf(QStringLiteral("t1"));
    QTest::mousePress(canvas, Qt::LeftButton, {}, moved);
    QTest::mouseMove(canvas, moved + QPoint(0, 10));
    QTest::mouseMove(canvas, moved + QPoint(0, qRound(200 * unit)));
    EXPECT_TRUE(workspace->dragPositions().contains(QStringLiteral("t1")));
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_FALSE(workspace->draggingTable());
    EXPECT_TRUE(workspace->dragPositions().isEmpty());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, moved + QPoint(0, qRound(200 * unit)));
    EXPECT_EQ(holders().restaurant().findTableById(QStringLiteral("t1"))->posY, 100);

    workspace->setSnapToGrid(false);
    const QPoint again = centreOf(QStringLiteral("t1"));
    QTest::mousePress(canvas, Qt::LeftButton, {}, again);
    QTest::mouseMove(canvas, again - QPoint(10, 10));
    QTest::mouseMove(canvas, again - QPoint(qRound(400 * unit), qRound(400 * unit)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, again - QPoint(qRound(400 * unit), qRound(400 * unit)));
    const RestaurantTable stored = *holders().restaurant().findTableById(QStringLiteral("t1"));
    EXPECT_EQ(QPointF(stored.posX, stored.posY), QPointF(20, 20));
}

// The clock chip of a leisure table: games played, "EXPIRÉ" once a prepaid time is up, the kind
// and " · Libre" without a game; with the add-on off the same table reads as a dining table.
TEST_F(FloorBlueprintCanvasTest, LeisureTablesShowTheirGameClock)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    RestaurantTable b1 = tableAt(QString(), QStringLiteral("b1"), QStringLiteral("B1"), 100, 100);
    b1.tableKind = TableKind::billiardPool;
    b1.width = 220;
    RestaurantTable b2 = b1;
    b2.id = QStringLiteral("b2");
    b2.name = QStringLiteral("B2");
    b2.posX = 500;
    RestaurantTable b3 = b1;
    b3.id = QStringLiteral("b3");
    b3.name = QStringLiteral("B3");
    b3.posY = 400;
    b3.tableKind = TableKind::snooker;
    ASSERT_TRUE(startFloor({b1, b2, b3}));
    BilliardProvider& billiard = holders().billiard();
    const QDateTime past = QDateTime::currentDateTime().addSecs(-40 * 60);
    billiard.setClock([past] { return past; });
    billiard.startSession(entry(QStringLiteral("b1")).table, BilliardBillingMode::perGame, QStringLiteral("Salle"), 1, QStringLiteral("Samira"), 0);
    billiard.startSession(entry(QStringLiteral("b2")).table, BilliardBillingMode::prepaid, QStringLiteral("Salle"), 1, QStringLiteral("Samira"), 30);
    billiard.setClock({});
    sync();
    const auto chipOf = [&](const QString& id) { return FloorBlueprintLabels::texts(canvas->labelsOf(entry(id))).value(1); };
    EXPECT_EQ(chipOf(QStringLiteral("b1")), QStringLiteral("1 partie"));
    EXPECT_EQ(chipOf(QStringLiteral("b2")), QStringLiteral("EXPIRÉ"));
    EXPECT_EQ(entry(QStringLiteral("b2")).state.statusColor, QColor(0xDC, 0x26, 0x26));
    EXPECT_EQ(chipOf(QStringLiteral("b3")), QStringLiteral("Snooker · Libre"));
    ASSERT_TRUE(billiard.addGame(QStringLiteral("b1"), 1, entry(QStringLiteral("b1")).table).has_value());
    sync();
    EXPECT_EQ(chipOf(QStringLiteral("b1")), QStringLiteral("2 parties"));
    savePicture(canvas, QStringLiteral("floor_canvas_leisure.png"));
    setting(QStringLiteral("pos_billiard_addon_enabled"), false);
    settings->loadSettings();
    sync();
    EXPECT_FALSE(entry(QStringLiteral("b3")).state.leisure);
    EXPECT_EQ(FloorBlueprintLabels::texts(canvas->labelsOf(entry(QStringLiteral("b3")))), (QStringList{QStringLiteral("B3"), QStringLiteral("4 pl.")}));
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    settings->loadSettings();

    for (const BilliardSession& game : billiard.openSessions())
        billiard.cancelSession(game.tableId, QStringLiteral("Samira"), QStringLiteral("Fin du test"), std::nullopt,
            holders().restaurant().findTableById(game.tableId).value_or(RestaurantTable()));
}

// A floor in service as the waiter sees it, light and dark, in edit mode, and narrow.
TEST_F(FloorBlueprintCanvasTest, Pictures)
{
    QList<RestaurantTable> tables;
    const QList<TableStatus> statuses{TableStatus::free, TableStatus::occupied, TableStatus::kitchenSent, TableStatus::billRequested,
        TableStatus::paidCleaning, TableStatus::occupied, TableStatus::free, TableStatus::occupied, TableStatus::free, TableStatus::kitchenSent,
        TableStatus::free, TableStatus::occupied};
    for (int i = 0; i < statuses.size(); ++i) {
        RestaurantTable t = tableAt(QString(), QStringLiteral("p%1").arg(i + 1), QStringLiteral("T%1").arg(i + 1), 60 + (i % 4) * 280, 60 + (i / 4) * 250,
            i % 3 == 0 ? 6 : 4);
        t.status = statuses.at(i);
        t.shape = i % 3 == 1 ? TableShape::round : i % 3 == 2 ? TableShape::rectangle : TableShape::square;
        if (t.shape == TableShape::rectangle)
            t.width = 160;
        if (t.status != TableStatus::free) {
            t.guestCount = 2 + i % 3;
            t.totalAmount = i == 5 ? 0 : 45.5 * (i + 1);
            t.seatedAt = QDateTime::currentDateTime().addSecs(-60 * (12 + 7 * i));
        }
        tables << t;
    }
    // Karim's section: T9 free, T12 in service; Sara, a waiter, finds them locked.
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    ASSERT_TRUE(startFloor(tables, QSize(1100, 760)));
    for (const PosUser& u : people.auth->users())
        if (u.name == QStringLiteral("Karim"))
            for (const QString& id : {QStringLiteral("p9"), QStringLiteral("p12")}) {
                RestaurantTable t = entry(id).table;
                t.assignedWaiterId = u.id;
                t.assignedWaiterName = u.name;
                holders().restaurant().saveTable(t);
            }
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    sync();
    EXPECT_TRUE(entry(QStringLiteral("p9")).state.locked);
    EXPECT_EQ(FloorBlueprintLabels::texts(canvas->labelsOf(entry(QStringLiteral("p12")))),
        (QStringList{QStringLiteral("T12"), QStringLiteral("Karim")})); // the amount is Karim's to see
    ready.ids = {QStringLiteral("p3")};
    holders().restaurant().selectTable(entry(QStringLiteral("p2")).table);
    sync();
    canvas->setPalette(AppTheme::lightTheme().palette);
    savePicture(canvas, QStringLiteral("floor_canvas_service_light.png"));
    EXPECT_TRUE(canvas->showsHint());

    AppTheme::install(AppTheme::darkTheme());
    canvas->setPalette(AppTheme::darkTheme().palette);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Down); // the ring starts on the selected T2
    EXPECT_EQ(canvas->focusedTableId(), QStringLiteral("p2"));
    QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_EQ(canvas->focusedTableId(), QStringLiteral("p6"));
    savePicture(canvas, QStringLiteral("floor_canvas_service_dark.png"));
    AppTheme::install(AppTheme::lightTheme());
    canvas->setPalette(AppTheme::lightTheme().palette);

    workspace->setEditMode(true);
    EXPECT_TRUE(canvas->showsEditBadge());
    EXPECT_FALSE(canvas->showsHint());
    savePicture(canvas, QStringLiteral("floor_canvas_edit.png"));
    workspace->setEditMode(false);

    canvas->resize(520, 640);
    TestSupport::settleLayouts();
    EXPECT_FALSE(canvas->showsHint());
    // A plan drawn small keeps its amounts legible (the chip's 12 px no smaller than 8).
    for (const FloorBlueprintCanvas::Entry& e : canvas->entries())
        if (e.state.occupied && !e.state.locked)
            EXPECT_GE(canvas->labelScaleOf(e) * 12, 8.0) << e.table.name.toStdString();
    // The first tables' chairs reach up into the caption: its words stay over them.
    const QRectF caption = canvas->captionRect();
    const QImage shot = canvas->grab().toImage();
    const QColor chair(0xE2, 0xE8, 0xF0);
    const QColor stroke(0xCB, 0xD5, 0xE1);
    int under = 0;
    int chairs = 0;
    for (const FloorBlueprintCanvas::Entry& e : canvas->entries()) {
        const QRect both = (e.box & caption).toAlignedRect();
        under += both.width() * both.height();
        for (int y = both.top(); y <= both.bottom(); ++y)
            for (int x = both.left(); x <= both.right(); ++x)
            {
                const QColor c = shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio());
                for (const QColor& part : {chair, stroke})
                    chairs += std::abs(c.red() - part.red()) + std::abs(c.green() - part.green()) + std::abs(c.blue() - part.blue()) < 12;
            }
    }
    ASSERT_GT(under, 0);
    // A few soft edges of the letters come near the chairs' grey; the chairs themselves were some hundred.
    EXPECT_LT(chairs, 12);
    savePicture(canvas, QStringLiteral("floor_canvas_narrow.png"));
}

// The wheel zooms between 0.85 and 2.2 around the pointer, never while a table is dragged; the
// bare floor pans the plan outside edit mode only, and the tables follow under the pointer.
TEST_F(FloorBlueprintCanvasTest, ZoomAndPan)
{
    ASSERT_TRUE(startFloor({tableAt(QString(), QStringLiteral("t1"), QStringLiteral("T1"), 500, 300)}));
    const auto wheel = [&](int delta, QPointF at) {
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    };
    const QPointF centre = entry(QStringLiteral("t1")).box.center();
    for (int i = 0; i < 10; ++i)
        wheel(240, centre);
    EXPECT_DOUBLE_EQ(canvas->zoom(), FloorBlueprintCanvas::kMaxZoom);
    EXPECT_LT((entry(QStringLiteral("t1")).box.center() - centre).manhattanLength(), 90); // stays near the pointer, within the 40 margin
    for (int i = 0; i < 20; ++i)
        wheel(-240, centre);
    EXPECT_DOUBLE_EQ(canvas->zoom(), FloorBlueprintCanvas::kMinZoom);
    wheel(240, centre);
    const double zoom = canvas->zoom();
    workspace->setDraggingTable(true);
    wheel(240, centre);
    EXPECT_DOUBLE_EQ(canvas->zoom(), zoom);
    workspace->setDraggingTable(false);

    const QPoint floorSpot(40, canvas->height() - 60);
    const QPointF before = entry(QStringLiteral("t1")).box.topLeft();
    QTest::mousePress(canvas, Qt::LeftButton, {}, floorSpot);
    QTest::mouseMove(canvas, floorSpot + QPoint(10, 0));
    QTest::mouseMove(canvas, floorSpot + QPoint(30, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, floorSpot + QPoint(30, 0));
    EXPECT_NEAR(entry(QStringLiteral("t1")).box.left() - before.x(), 30, 0.5);
    EXPECT_TRUE(taps.isEmpty());

    workspace->setEditMode(true);
    const QPointF held = entry(QStringLiteral("t1")).box.topLeft();
    QTest::mousePress(canvas, Qt::LeftButton, {}, floorSpot);
    QTest::mouseMove(canvas, floorSpot - QPoint(10, 0));
    QTest::mouseMove(canvas, floorSpot - QPoint(30, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, floorSpot - QPoint(30, 0));
    EXPECT_EQ(entry(QStringLiteral("t1")).box.topLeft(), held);
}

// A round table takes touches on a disc, unless it is a pool or snooker table: that one keeps a
// rounded rectangle even with the leisure add-on off, when it is drawn as a dining table.
TEST(FloorBlueprintLayoutTest, TouchOutlineFollowsTheTablesOwnKind)
{
    const QRectF surface(0, 0, 100, 100);
    const QPointF nearCorner(5, 5); // inside a rounded rectangle of radius 6..14, outside the disc
    struct Case {
        TableShape shape;
        TableKind kind;
        bool disc;
    };
    for (const Case& c : {Case{TableShape::round, TableKind::dining, true}, Case{TableShape::round, TableKind::consoleVip, true},
             Case{TableShape::round, TableKind::billiardPool, false}, Case{TableShape::round, TableKind::snooker, false},
             Case{TableShape::square, TableKind::dining, false}}) {
        RestaurantTable table;
        table.shape = c.shape;
        table.tableKind = c.kind;
        EXPECT_EQ(FloorBlueprintLayout::touchOutline(surface, table, 1).contains(nearCorner), !c.disc) << int(c.shape) << int(c.kind);
    }
}

// The row is written back whole: a table deleted by another station while it was being dragged
// is not stored again by the drop (the floor plan redraws on a later turn, after the drop).
TEST_F(FloorBlueprintCanvasTest, DropOfATableDeletedMeanwhileStoresNothing)
{
    ASSERT_TRUE(startFloor({tableAt(QString(), QStringLiteral("t1"), QStringLiteral("T1"), 100, 100),
        tableAt(QString(), QStringLiteral("t2"), QStringLiteral("T2"), 600, 400)}));
    workspace->setEditMode(true);
    QObject::disconnect(&holders().restaurant(), &RestaurantProvider::changed, canvas, nullptr);
    const double unit = canvas->plan().scale;
    const QPoint start = centreOf(QStringLiteral("t1"));
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QTest::mouseMove(canvas, start + QPoint(10, 0));
    QTest::mouseMove(canvas, start + QPoint(qRound(100 * unit), 0));
    ASSERT_TRUE(workspace->dragPositions().contains(QStringLiteral("t1")));
    holders().restaurant().deleteTable(QStringLiteral("t1"));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(qRound(100 * unit), 0));
    EXPECT_FALSE(workspace->draggingTable());
    EXPECT_TRUE(workspace->dragPositions().isEmpty());
    holders().restaurant().loadRestaurantData(true, true);
    EXPECT_FALSE(holders().restaurant().findTableById(QStringLiteral("t1")).has_value());
    EXPECT_TRUE(holders().restaurant().findTableById(QStringLiteral("t2")).has_value());
}

// A held press ends when the actions open: their menu takes the release, and the table must not
// stay drawn as pressed after it.
TEST_F(FloorBlueprintCanvasTest, LongPressEndsThePressWithoutItsRelease)
{
    RestaurantTable big = tableAt(QString(), QStringLiteral("t1"), QStringLiteral("T1"), 300, 200);
    big.shape = TableShape::rectangle;
    big.width = 240;
    big.height = 160;
    ASSERT_TRUE(startFloor({big}));
    const double inset = FloorBlueprintLayout::kChairMargin * canvas->plan().scale;
    // On the table's top, clear of its labels (the furniture painter draws nothing there yet).
    const QPoint spot = (entry(QStringLiteral("t1")).box.topLeft() + QPointF(inset + 12, inset + 12)).toPoint();
    const QColor idle = canvas->grab().toImage().pixelColor(spot);
    QTest::mousePress(canvas, Qt::LeftButton, {}, centreOf(QStringLiteral("t1")));
    canvas->longPressTimer().stop();
    EXPECT_NE(canvas->grab().toImage().pixelColor(spot), idle); // the press shows
    canvas->longPressTimer().start();
    ASSERT_TRUE(waitFor([&] { return longPresses.size() == 1; }));
    EXPECT_EQ(canvas->grab().toImage().pixelColor(spot), idle);
    EXPECT_TRUE(taps.isEmpty());
}

// In Arabic the caption and the hint trade ends; neither lies over the other.
TEST_F(FloorBlueprintCanvasTest, CaptionAndHintTradeEndsInArabic)
{
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    ASSERT_TRUE(startFloor({tableAt(QString(), QStringLiteral("r1"), QStringLiteral("T1"), 80, 80),
                               tableAt(QString(), QStringLiteral("r2"), QStringLiteral("T2"), 360, 80)},
        QSize(1100, 500)));
    ASSERT_EQ(canvas->layoutDirection(), Qt::RightToLeft);
    ASSERT_TRUE(canvas->showsHint());
    savePicture(canvas, QStringLiteral("floor_canvas_rtl.png"));

    // The caption's line: the columns with ink, between the plan's rounded corners.
    const QImage shot = canvas->grab().toImage();
    const QRect box = canvas->plan().box.toAlignedRect();
    const QColor ground = shot.pixelColor(box.center().x(), box.top() + 4);
    QList<int> inked;
    for (int x = box.left() + 8; x <= box.right() - 8; ++x)
        for (int y = box.top() + 12; y <= box.top() + 24; ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.lightness() - ground.lightness()) > 40) {
                inked << x;
                break;
            }
        }
    ASSERT_FALSE(inked.isEmpty());
    // The caption ends 14 px from the right edge, the hint starts 14 px from the left one, with a
    // clear gap between them.
    EXPECT_NEAR(inked.last(), box.right() - 14, 4);
    EXPECT_NEAR(inked.first(), box.left() + 14, 4);
    int widestGap = 0;
    for (int i = 1; i < inked.size(); ++i)
        widestGap = std::max(widestGap, inked.at(i) - inked.at(i - 1));
    EXPECT_GT(widestGap, 60);
}
