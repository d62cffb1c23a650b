/*
 * Resizes the plan and presses the strip's buttons, then compares what is visible with the view's
 * flags for edit mode, blueprint, chosen view and inspector. The width picks the default page
 * until a view is chosen; from then on the choice decides. Layout and visibility follow a change
 * with a delay, so the tests wait for a visible sign before they read sizes or the next state. The
 * last test needs no window: it calls the placement of the quick table with plain values.
 */
#include "floor_work_fixture.h"

// The workspace's layout by width, its overlays, and the switches of the strip.

TEST_F(FloorWorkTest, TheWidthDecidesTheRailTheViewAndWhereTheInspectorStands)
{
    begin();
    // 719 and 720 stand on the two sides of the narrow limit, and 1120 is wide enough for the
    // broader rail. The 0 for the narrow case is not compared, as the rail is hidden there.
    const struct {
        int width;
        bool narrow;
        int rail;
    } cases[] = {{719, true, 0}, {720, false, 182}, {1120, false, 210}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Closed before the resize, so each width places an inspector that is opened afresh.
        work().setInspectorOpen(false);
        plan->resize(c.width, 700);
        ASSERT_TRUE(waitFor([&] { return plan->mobileFloors()->isVisible() == c.narrow && plan->rail()->isVisible() == !c.narrow; }));
        if (!c.narrow) {
            EXPECT_TRUE(waitFor([&] { return plan->rail()->width() == c.rail; })) << plan->rail()->width();
        }
        // No view chosen yet: a narrow plan shows the grid, a wider one the blueprint.
        EXPECT_EQ(plan->showsBlueprintPage(), !c.narrow);
        work().setInspectorOpen(true);
        ASSERT_TRUE(waitFor([&] { return plan->inspector()->isVisible(); }));
        TestSupport::settleLayouts();
        // The inspector's geometry is relative to its parent, so the parent's rectangle is the
        // canvas to measure against.
        const QRect canvas = plan->inspector()->parentWidget()->rect();
        const QRect sheet = plan->inspector()->geometry();
        EXPECT_EQ(plan->inspector()->isBottomSheet(), c.narrow);
        if (c.narrow) {
            // The sheet spans the full width and rests on the bottom edge: on a canvas 500 high it
            // is 440 high and starts at 60.
            EXPECT_EQ(sheet, QRect(0, canvas.height() - FloorPlanView::bottomSheetHeight(canvas.height()), canvas.width(),
                                 FloorPlanView::bottomSheetHeight(canvas.height())));
        } else {
            // On a wide plan the inspector is a column of 360 against the right edge, over the
            // full height.
            EXPECT_EQ(sheet, QRect(canvas.width() - 360, 0, 360, canvas.height()));
        }
        EXPECT_TRUE(plan->dimmer()->isVisible());
        // The dimming layer covers the whole canvas, including the part under the inspector.
        EXPECT_EQ(plan->dimmer()->geometry(), canvas);
    }
    // The sheet's height: the canvas's, at most 0.88 of it and 560.
    EXPECT_EQ(FloorPlanView::bottomSheetHeight(500), 440);
    // 0.88 of 500 is 440, which stays under the cap. 0.88 of 800 would be 704, so the cap of 560
    // decides.
    EXPECT_EQ(FloorPlanView::bottomSheetHeight(800), 560);
    // 720 is the smallest wide plan, and the inspector still gets its full 360 there, half of the
    // width.
    EXPECT_EQ(FloorPlanView::sideInspectorWidth(720), 360);
}

TEST_F(FloorWorkTest, ANarrowPlanShowsTheBlueprintOnceTwoDIsChosen)
{
    begin(QSize(700, 900));
    plan->resize(700, 900);
    ASSERT_TRUE(waitFor([&] { return plan->mobileFloors()->isVisible() && !plan->showsBlueprintPage(); }));
    click(strip()->blueprintButton());
    ASSERT_TRUE(waitFor([&] { return plan->showsBlueprintPage(); }));
    // The choice is remembered as a flag of its own. Without it the narrow width would decide and
    // the grid would come back.
    EXPECT_TRUE(work().viewModeChosen());
    click(strip()->gridButton());
    ASSERT_TRUE(waitFor([&] { return !plan->showsBlueprintPage(); }));
}

TEST_F(FloorWorkTest, TheDimmingLayerAndEscapeCloseTheInspectorWhichEditModeDoesNotDim)
{
    begin();
    click(strip()->inspectorToggle());
    ASSERT_TRUE(waitFor([&] { return plan->inspector()->isVisible() && plan->dimmer()->isVisible(); }));
    EXPECT_TRUE(work().inspectorOpen());
    // The click lands in the top left corner, away from the inspector on the right.
    QTest::mouseClick(plan->dimmer(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitFor([&] { return !plan->inspector()->isVisible() && !plan->dimmer()->isVisible(); }));
    EXPECT_FALSE(work().inspectorOpen());

    work().setInspectorOpen(true);
    ASSERT_TRUE(waitFor([&] { return plan->inspector()->isVisible(); }));
    QTest::keyClick(plan, Qt::Key_Escape);
    EXPECT_FALSE(work().inspectorOpen());
    // Escape with the inspector closed is not the plan's.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(plan, &escape);
    EXPECT_FALSE(escape.isAccepted() && work().inspectorOpen());

    // Edit mode works beside its inspector: nothing is dimmed.
    click(strip()->editorButton());
    // Nothing here opened the inspector: entering edit mode brings it along.
    ASSERT_TRUE(waitFor([&] { return stripShows(QStringLiteral("Terminer")) && plan->inspector()->isVisible(); }));
    EXPECT_FALSE(plan->dimmer()->isVisible());
}

// Each action of the strip on the four flags of the view.
TEST_F(FloorWorkTest, TheStripsActionsSetTheViewFlagsAsTheirTableSays)
{
    begin();
    struct Flags {
        bool edit, blueprint, chosen, inspector;
        bool operator==(const Flags&) const = default;
    };
    // The flags are read afresh at each call, so the same lambda serves before and after the
    // click.
    const auto flags = [&] { return Flags {work().editMode(), work().useBlueprintView(), work().viewModeChosen(), work().inspectorOpen()}; };
    // The strip's label is the sign that it has caught up with the mode. The full "Éditer Plan" is
    // expected because the plan keeps its starting width in this test.
    const auto ready = [&](bool edit) {
        return waitFor([&] { return stripShows(edit ? QStringLiteral("Terminer") : QStringLiteral("Éditer Plan")); });
    };
    const struct {
        const char* name;
        Flags before;
        // A function and not a pointer, so the button is looked up at the click, after the case
        // has been set up.
        std::function<QAbstractButton*()> button;
        Flags after;
    } cases[] = {
        // The first case runs while no view has been chosen.
        {"2D", {false, true, false, true}, [&] { return strip()->blueprintButton(); }, {false, true, true, true}},
        {"Grille in service", {false, true, true, true}, [&] { return strip()->gridButton(); }, {false, false, true, true}},
        {"Grille in edit mode", {true, true, true, true}, [&] { return strip()->gridButton(); }, {false, false, true, false}},
        {"edit toggle entering from the grid", {false, false, true, false}, [&] { return strip()->editorButton(); }, {true, true, true, true}},
        {"edit toggle leaving", {true, true, true, true}, [&] { return strip()->editorButton(); }, {false, true, true, false}},
        {"inspector toggle opening", {false, false, true, false}, [&] { return strip()->inspectorToggle(); }, {false, false, true, true}},
        {"inspector toggle closing", {false, true, true, true}, [&] { return strip()->inspectorToggle(); }, {false, true, true, false}},
    };
    // The grid button shows why the starting mode matters. In service it turns only the blueprint
    // off; in edit mode the same click also leaves edit mode and closes the inspector, since the
    // plan is edited on the blueprint.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Choosing a view sets the chosen flag, and nothing in this test clears it. The case that
        // needs it unset therefore has to stay first.
        if (c.before.chosen)
            work().chooseBlueprintView(c.before.blueprint);
        work().setEditMode(c.before.edit);
        // The inspector is set last because a change of edit mode can move it: the edit toggle
        // opens it on entering and closes it on leaving.
        work().setInspectorOpen(c.before.inspector);
        ASSERT_TRUE(ready(c.before.edit));
        // A case that did not reach its starting flags stops the test here, as its result would
        // say nothing about the button.
        ASSERT_TRUE(flags() == c.before);
        click(c.button());
        // Flags has no readable printout of its own, so the four values are written out for a
        // failure.
        EXPECT_TRUE(flags() == c.after) << "edit " << work().editMode() << " blueprint " << work().useBlueprintView() << " chosen "
                                        << work().viewModeChosen() << " inspector " << work().inspectorOpen();
    }
}

TEST_F(FloorWorkTest, EditModeShowsTheArchitectToolsAndLeavesTheServiceButtons)
{
    begin();
    const QString floorName = holders().restaurant().selectedFloor()->name;
    EXPECT_EQ(strip()->editorButton()->text(), QStringLiteral("Éditer Plan"));
    EXPECT_TRUE(strip()->inspectorToggle()->isVisible());
    EXPECT_TRUE(strip()->pills()->isVisible());
    EXPECT_FALSE(plan->architectToolbar()->isVisible());
    EXPECT_FALSE(plan->rail()->newFloorButton()->isVisible());

    click(strip()->editorButton());
    ASSERT_TRUE(waitFor([&] { return stripShows(QStringLiteral("Terminer")); }));
    EXPECT_EQ(strip()->editTitle()->text(), QStringLiteral("Édition · ") + floorName);
    EXPECT_FALSE(strip()->pills()->isVisible());
    EXPECT_FALSE(strip()->inspectorToggle()->isVisible());
    EXPECT_FALSE(strip()->sectionsButton()->isVisible());
    EXPECT_TRUE(plan->architectToolbar()->isVisible());
    EXPECT_TRUE(plan->rail()->newFloorButton()->isVisible());
    EXPECT_TRUE(plan->showsBlueprintPage());

    // Narrow: the tag, and the add tile of the floors.
    plan->resize(700, 800);
    // The narrow strip drops the floor's name from the title but keeps the whole label of the
    // button that leaves edit mode.
    ASSERT_TRUE(waitFor([&] { return strip()->editTitle()->text() == QStringLiteral("Édition"); }));
    EXPECT_TRUE(plan->mobileFloors()->addTile()->isVisible());
    EXPECT_EQ(strip()->editorButton()->text(), QStringLiteral("Terminer"));
    plan->resize(1100, 700);
    click(strip()->editorButton());
    // At 1100 the label is the short "Éditer", not the "Éditer Plan" seen at the start.
    ASSERT_TRUE(waitFor([&] { return stripShows(QStringLiteral("Éditer")); }));
    EXPECT_FALSE(plan->architectToolbar()->isVisible());
    EXPECT_TRUE(strip()->inspectorToggle()->isVisible());
}

TEST_F(FloorWorkTest, EditModeIsLeftWhenANonAdministratorTakesTheStationOrTheSessionLocks)
{
    begin();
    // Two ways to lose the right to edit: another user logs in, or the session locks. The login at
    // the head of the loop brings the administrator back for the second one.
    const std::function<void()> steps[] = {[&] { login(QStringLiteral("2580")); }, [&] { people.auth->lock(); }};
    for (const auto& step : steps) {
        login(QStringLiteral("4826"));
        ASSERT_TRUE(waitFor([&] { return strip()->editorButton()->isVisible(); }));
        work().setEditMode(true);
        ASSERT_TRUE(waitFor([&] { return plan->architectToolbar()->isVisible(); }));
        step();
        // The test never turns edit mode off itself; the workspace has to do it in answer to the
        // session.
        ASSERT_TRUE(waitFor([&] { return !work().editMode(); }));
        EXPECT_FALSE(plan->architectToolbar()->isVisible());
        EXPECT_FALSE(strip()->editorButton()->isVisible());
    }
}

TEST_F(FloorWorkTest, TheFirstTableOfAnEmptyFloorIsDrawnInEditModeOnTheBlueprint)
{
    begin();
    Floor floor;
    floor.id = QStringLiteral("floor_work_empty");
    floor.name = QStringLiteral("Patio");
    floor.orderIndex = 2;
    holders().restaurant().saveFloor(floor);
    holders().restaurant().selectFloor(floor.id);
    // A narrow plan with no view chosen: the grid, and its empty state.
    plan->resize(700, 800);
    FloorPlanEmptyState* empty = plan->emptyState();
    ASSERT_TRUE(waitFor([&] { return empty->quickAddButton()->isVisible(); }));
    click(empty->quickAddButton());
    // One click makes the table, enters edit mode and chooses the blueprint. The choice is what
    // lets a plan 700 wide leave the grid.
    ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 1 && plan->showsBlueprintPage(); }));
    EXPECT_TRUE(work().editMode());
    EXPECT_TRUE(work().viewModeChosen());
    EXPECT_TRUE(work().useBlueprintView());
    const RestaurantTable first = plan->tableAt(0);
    EXPECT_EQ(first.name, QStringLiteral("T1"));
    EXPECT_EQ(QPointF(first.posX, first.posY), QPointF(80, 80));
    ASSERT_TRUE(holders().restaurant().selectedTable().has_value());
    EXPECT_EQ(holders().restaurant().selectedTable()->id, first.id);
}

// The quick table keeps clear of the tables where the plan draws them: one stored off the floor
// is drawn on the first slot, so the new one takes the next.
TEST(FloorWorkQuickTable, TheNewTableAvoidsTheDrawnPlaceOfATableStoredOffTheFloor)
{
    Floor floor;
    floor.id = QStringLiteral("floor_x");
    RestaurantTable off = TableBatchPlacement::newDiningTable(floor.id, QStringLiteral("T1"), 4, TableShape::square, QPointF(-300, 80), QSizeF(112, 112));
    const RestaurantTable table = FloorPlanEmptyState::quickTableFor(floor, {off});
    EXPECT_EQ(table.name, QStringLiteral("T2"));
    // The next slot is 200 to the right: 80 + 200 = 280. Going by the stored -300, the slot at
    // (80, 80) would look free and the two tables would be drawn on top of each other.
    EXPECT_EQ(QPointF(table.posX, table.posY), QPointF(280, 80));
    // With no table on the floor, the first slot itself is used.
    const RestaurantTable alone = FloorPlanEmptyState::quickTableFor(floor, {});
    EXPECT_EQ(QPointF(alone.posX, alone.posY), QPointF(80, 80));
}
