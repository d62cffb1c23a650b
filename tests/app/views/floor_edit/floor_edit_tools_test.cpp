/*
 * Exercises the edit toolbar and the inspector from the operator's side: buttons are clicked,
 * names typed, and the result is read back from the database, the workspace and the visible
 * labels. The toolbar test covers which buttons appear, and the others cover what the controls do.
 * A click saves through the restaurant state, whose change signal redraws the widgets, so a check
 * can follow a click directly. Settings and theme changes need an explicit redraw or refresh.
 * Several tests also save pictures of the widgets in passing.
 */
#include "floor_edit_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

#include "views/restaurant/floor_architect_toolbar.h"
#include "views/restaurant/floor_edit_floor_summary.h"
#include "views/restaurant/floor_edit_inspector.h"
#include "views/restaurant/floor_edit_table_properties.h"
#include "views/restaurant/floor_edit_tariff_stepper.h"

namespace {

// A missing button is recorded as a failure with its name and null is returned, since a function
// with a return value cannot use ASSERT.
QPushButton* button(QWidget* scope, const QString& name)
{
    QPushButton* found = scope->findChild<QPushButton*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// isVisibleTo asks whether the widget would show once `scope` does, so hidden parents in between
// count. A name that is not found counts as not shown.
bool shown(QWidget* scope, const QString& name)
{
    QWidget* found = scope->findChild<QWidget*>(name);
    return found && found->isVisibleTo(scope);
}

} // namespace

class FloorEditToolsTest : public FloorEditTest {
protected:
    FloorEditInspector* inspector = nullptr;

    FloorEditInspector* startInspector(QSize size = QSize(360, 1100))
    {
        inspector = show(new FloorEditInspector(*workspace, window.get()), size);
        return inspector;
    }

    FloorEditTableProperties* properties() { return inspector->properties(); }

    // A disabled button fails here with its name; otherwise the click would do nothing and a later
    // check would fail without a clear cause.
    void click(const QString& name)
    {
        QPushButton* target = button(inspector, name);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isEnabled()) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
};

TEST_F(FloorEditToolsTest, TheToolbarShowsItsButtonsByFloorTablesAndAddOn)
{
    addonOn(false);
    auto* bar = show(new FloorArchitectToolbar(*workspace, window.get()), QSize(1280, 52));
    const QStringList all{QStringLiteral("floorArchitectAddTable"), QStringLiteral("floorArchitectAddBilliard"), QStringLiteral("floorArchitectAddConsole"),
                          QStringLiteral("floorArchitectAddFloor"),  QStringLiteral("floorArchitectArrange"),     QStringLiteral("floorArchitectSnap"),
                          QStringLiteral("floorArchitectFullEditor"), QStringLiteral("floorArchitectDone")};
    // Lists the visible buttons in the order of `all`, not in their order on screen. The prefix
    // floorArchitect has 14 letters, so mid(14) turns floorArchitectAddTable into AddTable.
    // Comparing the whole string catches a button too many as well as one missing.
    const auto visible = [&] {
        QStringList names;
        for (const QString& name : all)
            if (shown(bar, name))
                names << name.mid(14);
        return names.join(QLatin1Char(' '));
    };
    // No floor selected: nothing that needs one.
    FloorPlanFrame none;
    // The empty frame is set by hand, because redraw() would fill in whatever floor the restaurant
    // has selected.
    workspace->setFrame(none);
    bar->refresh();
    EXPECT_EQ(visible(), QStringLiteral("AddFloor Snap FullEditor Done"));

    startFloor();
    EXPECT_EQ(visible(), QStringLiteral("AddTable AddFloor Snap FullEditor Done"));
    // Saving the first table is enough to bring Arrange up: the restaurant's change signal redraws
    // the bar.
    addTable(QStringLiteral("T1"), 80, 80);
    EXPECT_EQ(visible(), QStringLiteral("AddTable AddFloor Arrange Snap FullEditor Done"));
    addonOn(true);
    // The fixture listens to the restaurant and the workspace, not to the settings, so the
    // add-on's change has to be redrawn by hand.
    redraw();
    EXPECT_EQ(visible(), QStringLiteral("AddTable AddBilliard AddConsole AddFloor Arrange Snap FullEditor Done"));
    EXPECT_EQ(TestSupport::shownText(button(bar, QStringLiteral("floorArchitectAddConsole"))->text()), QStringLiteral("+ PS5 / VIP"));
    // Hidden buttons are left out, since they need not have been laid out.
    for (QPushButton* b : bar->findChildren<QPushButton*>())
        if (b->isVisibleTo(bar)) {
            EXPECT_EQ(b->height(), 44) << b->text().toStdString();
        }
    EXPECT_EQ(bar->height(), 52);
    picture(bar, QStringLiteral("floor_edit_toolbar_wide_light"));
    darkOn(bar, true);
    bar->refresh();
    picture(bar, QStringLiteral("floor_edit_toolbar_wide_dark"));
    darkOn(bar, false);

    // A narrow bar scrolls sideways to its last button.
    bar->resize(480, 52);
    bar->refresh();
    // The scroll range depends on the new width, so the layouts must finish before it is read. A
    // maximum above 0 means the buttons are wider than the bar.
    TestSupport::settleLayouts();
    auto* scroll = bar->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    picture(bar, QStringLiteral("floor_edit_toolbar_narrow_light"));
    darkOn(bar, true);
    bar->refresh();
    picture(bar, QStringLiteral("floor_edit_toolbar_narrow_dark"));
    darkOn(bar, false);
    // Done is the last button and starts outside the narrow view. Focus alone has to scroll to it,
    // so that a keyboard user sees where they are.
    button(bar, QStringLiteral("floorArchitectDone"))->setFocus();
    TestSupport::settleLayouts();
    EXPECT_GT(scroll->horizontalScrollBar()->value(), 0);
}

TEST_F(FloorEditToolsTest, TheToolbarButtonsRunTheirOperations)
{
    addonOn(true);
    startFloor();
    addTable(QStringLiteral("T1"), 300, 300, 100, 80);
    auto* bar = show(new FloorArchitectToolbar(*workspace, window.get()), QSize(1280, 52));
    // Opened first so that the closing by Done at the end is a real change.
    workspace->setInspectorOpen(true);

    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectAddTable")), Qt::LeftButton);
    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectAddFloor")), Qt::LeftButton);
    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectFullEditor")), Qt::LeftButton);
    EXPECT_EQ(hookCalls, (QStringList{QStringLiteral("quickAddTable"), QStringLiteral("quickCreateFloor"), QStringLiteral("openFullEditor")}));

    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectArrange")), Qt::LeftButton);
    // The table started at 300, 300; arranging a floor with this one table puts it at 80, 80.
    EXPECT_EQ(QPointF(stored(QStringLiteral("fe_T1")).posX, stored(QStringLiteral("fe_T1")).posY), QPointF(80, 80));
    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectAddBilliard")), Qt::LeftButton);
    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectAddConsole")), Qt::LeftButton);
    QStringList names;
    for (const RestaurantTable& t : floorTables())
        names << t.name;
    names.sort();
    // Add table went to the hook, which creates nothing, so T1 is joined by just the billiard B1
    // and the console PS1. The names are sorted because the order of the list is not under test.
    EXPECT_EQ(names, (QStringList{QStringLiteral("B1"), QStringLiteral("PS1"), QStringLiteral("T1")}));

    // The click toggles, so the starting state is asserted; from an unset snap the same click
    // would turn it on.
    ASSERT_TRUE(workspace->snapToGrid());
    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectSnap")), Qt::LeftButton);
    EXPECT_FALSE(workspace->snapToGrid());
    EXPECT_FALSE(button(bar, QStringLiteral("floorArchitectSnap"))->isChecked());

    QTest::mouseClick(button(bar, QStringLiteral("floorArchitectDone")), Qt::LeftButton);
    EXPECT_FALSE(workspace->editMode());
    EXPECT_FALSE(workspace->inspectorOpen());
}

TEST_F(FloorEditToolsTest, TheSummaryCountsTheFloorAndShowsWhenNoTableOfItIsSelected)
{
    startFloor(1200, 800, QStringLiteral("Terrasse"));
    addTable(QStringLiteral("T1"), 80, 80, 100, 80, TableShape::square, 4);
    addTable(QStringLiteral("T2"), 280, 80, 100, 80, TableShape::round, 6);
    startInspector(QSize(360, 640));
    EXPECT_TRUE(inspector->summary()->isVisible());
    EXPECT_EQ(labelText(inspector, QStringLiteral("floorEditSummaryFloor")), QStringLiteral("Terrasse"));
    // The places are the sum of the seats on this floor: 4 + 6 = 10.
    EXPECT_EQ(labelText(inspector, QStringLiteral("floorEditSummaryCounts")), QStringLiteral("2 table(s)  •  10 places assises"));
    picture(inspector, QStringLiteral("floor_edit_summary"));

    workspace->setInspectorOpen(true);
    click(QStringLiteral("floorEditSummaryAddTable"));
    EXPECT_EQ(hookCalls, QStringList{QStringLiteral("quickAddTable")});
    click(QStringLiteral("floorEditSummaryClose"));
    EXPECT_FALSE(workspace->inspectorOpen());

    // A table of another floor is not edited here.
    RestaurantTable elsewhere = stored(QStringLiteral("fe_T1"));
    elsewhere.floorId = QStringLiteral("other_floor");
    restaurant->selectTable(elsewhere);
    EXPECT_TRUE(inspector->summary()->isVisible());
    select(QStringLiteral("fe_T2"));
    EXPECT_TRUE(properties()->isVisible());
    EXPECT_FALSE(inspector->summary()->isVisible());

    // No floor at all: "Salle" and no way to add a table.
    workspace->setFrame(FloorPlanFrame());
    inspector->refresh();
    EXPECT_EQ(labelText(inspector, QStringLiteral("floorEditSummaryFloor")), QStringLiteral("Salle"));
    EXPECT_FALSE(shown(inspector, QStringLiteral("floorEditSummaryAddTable")));
}

TEST_F(FloorEditToolsTest, TheNameIsTrimmedOnApplyBlankIsIgnoredAndTypingSurvivesARedraw)
{
    startFloor();
    addTable(QStringLiteral("T1"), 80, 80);
    addTable(QStringLiteral("T2"), 280, 80);
    // The tab is opened under the old name T1, so that the rename below has an open check to
    // reach.
    cart().openOrSwitchToTableTab(stored(QStringLiteral("fe_T1")), floor.name);
    startInspector();
    select(QStringLiteral("fe_T1"));
    QLineEdit* field = properties()->nameField();
    EXPECT_EQ(field->text(), QStringLiteral("T1"));

    field->setFocus();
    // Selecting everything makes the typed text replace T1 instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("  Fenetre 4  "));
    // The redraw loads the table again, but the field still holds text that was not applied, and
    // that text must win, spaces included.
    redraw(); // another station's change redraws the plan while the operator types
    EXPECT_EQ(field->text(), QStringLiteral("  Fenetre 4  "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("fe_T1")).name, QStringLiteral("Fenetre 4"));
    EXPECT_EQ(field->text(), QStringLiteral("Fenetre 4"));
    EXPECT_EQ(labelText(inspector, QStringLiteral("floorEditTableTitle")), QStringLiteral("Table Fenetre 4"));
    // The open tab of the table carries the new name.
    const std::optional<OrderTab> tab = cart().findTabForTable(QStringLiteral("fe_T1"));
    ASSERT_TRUE(tab.has_value());
    EXPECT_EQ(tab->tableName, QStringLiteral("Fenetre 4"));

    // Trimmed, this is empty, so applying it must keep the stored name.
    field->setText(QStringLiteral("   "));
    click(QStringLiteral("floorEditNameApply"));
    EXPECT_EQ(stored(QStringLiteral("fe_T1")).name, QStringLiteral("Fenetre 4"));

    // Another table loads its own name.
    select(QStringLiteral("fe_T2"));
    // The field was last filled with blanks for T1; selecting T2 must replace them and not carry
    // them over.
    EXPECT_EQ(field->text(), QStringLiteral("T2"));
}

TEST_F(FloorEditToolsTest, ShapesSizesAndSeatsSaveTheTableAndStopAtTheirLimits)
{
    startFloor();
    // At 156 x 100 a rectangle matches the middle size preset, which is why floorEditSize_1 is
    // checked below. With 15 seats it stands one step under the upper limit.
    addTable(QStringLiteral("T1"), 80, 80, 156, 100, TableShape::rectangle, 15);
    startInspector();
    select(QStringLiteral("fe_T1"));
    EXPECT_TRUE(button(inspector, QStringLiteral("floorEditSize_1"))->isChecked());
    EXPECT_TRUE(button(inspector, QStringLiteral("floorEditShape_2"))->isChecked());

    // The size is worked out from shape and preset together: the middle preset is 156 x 100 for a
    // rectangle and 112 x 112 for a round table. Keeping the old numbers would leave the round
    // table oval.
    click(QStringLiteral("floorEditShape_0")); // round, the standard preset kept
    RestaurantTable t = stored(QStringLiteral("fe_T1"));
    EXPECT_EQ(t.shape, TableShape::round);
    EXPECT_EQ(QSizeF(t.width, t.height), QSizeF(112, 112));
    click(QStringLiteral("floorEditSize_2"));
    t = stored(QStringLiteral("fe_T1"));
    EXPECT_EQ(QSizeF(t.width, t.height), QSizeF(136, 136));
    EXPECT_TRUE(button(inspector, QStringLiteral("floorEditSize_2"))->isChecked());
    // The large preset chosen for the round table, 136 x 136, carries over and gives a booth 188 x
    // 116.
    click(QStringLiteral("floorEditShape_3")); // booth, still large
    t = stored(QStringLiteral("fe_T1"));
    EXPECT_EQ(QSizeF(t.width, t.height), QSizeF(188, 116));

    EXPECT_EQ(labelText(inspector, QStringLiteral("floorEditSeatsValue")), QStringLiteral("15 pl."));
    click(QStringLiteral("floorEditSeatsPlus"));
    EXPECT_EQ(stored(QStringLiteral("fe_T1")).seats, 16);
    EXPECT_EQ(labelText(inspector, QStringLiteral("floorEditSeatsValue")), QStringLiteral("16 pl."));
    // 16 seats is the top, so plus goes grey while minus stays usable. T2 below, with 1 seat,
    // checks the opposite end.
    EXPECT_FALSE(button(inspector, QStringLiteral("floorEditSeatsPlus"))->isEnabled());
    EXPECT_TRUE(button(inspector, QStringLiteral("floorEditSeatsMinus"))->isEnabled());

    addTable(QStringLiteral("T2"), 280, 80, 100, 80, TableShape::square, 1);
    select(QStringLiteral("fe_T2"));
    EXPECT_FALSE(button(inspector, QStringLiteral("floorEditSeatsMinus"))->isEnabled());
    EXPECT_TRUE(button(inspector, QStringLiteral("floorEditSeatsPlus"))->isEnabled());

    // The keyboard's ring on a size that is not the table's reads apart from the chosen one's
    // solid outline: broken along its edge.
    QPushButton* small = button(inspector, QStringLiteral("floorEditSize_0"));
    ASSERT_FALSE(small->isChecked());
    // The focus reason matters: Tab stands for arriving by keyboard, which is the case the ring is
    // for.
    small->setFocus(Qt::TabFocusReason);
    TestSupport::settleLayouts();
    ASSERT_TRUE(small->hasFocus());
    const QImage ring = small->grab().toImage();
    // The sample row lies one logical pixel below the top edge, scaled by the device pixel ratio.
    // The colour at its middle serves as the reference, be it a dash or a gap.
    const QColor edge = ring.pixelColor(ring.width() / 2, int(ring.devicePixelRatio()));
    int alike = 0;
    int along = 0;
    // Walks the middle half of the edge, away from the corners. A pixel counts as alike when its
    // red, green and blue differences add up to less than 60.
    for (int x = ring.width() / 4; x < ring.width() * 3 / 4; ++x, ++along) {
        const QColor c = ring.pixelColor(x, int(ring.devicePixelRatio()));
        alike += std::abs(c.red() - edge.red()) + std::abs(c.green() - edge.green()) + std::abs(c.blue() - edge.blue()) < 60;
    }
    // Across a button 100 pixels wide, 50 are compared and fewer than 40 may match. An unbroken
    // line would match on all 50, while a dashed one loses its gaps or its dashes.
    EXPECT_LT(alike, along * 4 / 5);
    picture(inspector, QStringLiteral("floor_edit_properties_dining"));
}

TEST_F(FloorEditToolsTest, ActivityBillingAndTariffsOfALeisureTable)
{
    addonOn(true);
    startFloor();
    addTable(QStringLiteral("T1"), 80, 80, 156, 100, TableShape::round, 4);
    startInspector();
    select(QStringLiteral("fe_T1"));
    EXPECT_FALSE(shown(inspector, QStringLiteral("floorEditHourlyRate"))); // a dining table has no rates

    // Changing the activity also resets shape and size: the round table becomes a rectangle of 196
    // x 112, and the rates appear.
    click(QStringLiteral("floorEditKind_1")); // billiard
    RestaurantTable t = stored(QStringLiteral("fe_T1"));
    EXPECT_EQ(t.tableKind, TableKind::billiardPool);
    EXPECT_EQ(t.shape, TableShape::rectangle);
    EXPECT_EQ(QSizeF(t.width, t.height), QSizeF(196, 112));
    EXPECT_TRUE(shown(inspector, QStringLiteral("floorEditHourlyRate")));

    click(QStringLiteral("floorEditBilling_1"));
    EXPECT_EQ(stored(QStringLiteral("fe_T1")).billiardBillingMode, BilliardBillingMode::perGame);
    EXPECT_TRUE(button(inspector, QStringLiteral("floorEditBilling_1"))->isChecked());

    auto* hourly = inspector->findChild<FloorEditTariffStepper*>(QStringLiteral("floorEditHourlyRate"));
    ASSERT_NE(hourly, nullptr);
    struct Case {
        double rate;
        bool lower;
        bool enabled;
        double result;
    };
    // The hourly rate moves in steps of 5. At 5 minus is disabled, and 7 goes down to 2. Upwards
    // the result is capped: 9998 would reach 10003 and stops at 10000. At 10000 plus stays
    // enabled, but the click changes nothing.
    const QList<Case> cases{{5, true, false, 5}, {7, true, true, 2}, {9998, false, true, 10000}, {10000, false, true, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        RestaurantTable::Changes changes;
        changes.hourlyRate = c.rate;
        // Saving through the restaurant state redraws the stepper, so its buttons already reflect
        // this rate when they are checked. The table is read afresh each round and just the rate
        // is replaced.
        restaurant->saveTable(stored(QStringLiteral("fe_T1")).copyWith(changes));
        QPushButton* b = c.lower ? hourly->minusButton() : hourly->plusButton();
        EXPECT_EQ(b->isEnabled(), c.enabled);
        if (c.enabled)
            QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(stored(QStringLiteral("fe_T1")).hourlyRate, c.result);
    }
    auto* perGame = inspector->findChild<FloorEditTariffStepper*>(QStringLiteral("floorEditPerGameRate"));
    ASSERT_NE(perGame, nullptr);
    const double before = stored(QStringLiteral("fe_T1")).perGameRate;
    QTest::mouseClick(perGame->plusButton(), Qt::LeftButton);
    // The price per game moves by 1, not by 5 like the hourly rate.
    EXPECT_EQ(stored(QStringLiteral("fe_T1")).perGameRate, before + 1);
    picture(inspector, QStringLiteral("floor_edit_properties_billiard"));
    darkOn(inspector, true);
    redraw();
    picture(inspector, QStringLiteral("floor_edit_properties_billiard_dark"));
    darkOn(inspector, false);
    redraw();

    click(QStringLiteral("floorEditKind_3")); // console: a booth of its size
    t = stored(QStringLiteral("fe_T1"));
    EXPECT_EQ(t.shape, TableShape::booth);
    EXPECT_EQ(QSizeF(t.width, t.height), QSizeF(196, 112));
    // Going back to dining hides the rates but leaves the shape alone, so the table remains a
    // booth.
    click(QStringLiteral("floorEditKind_0"));
    EXPECT_EQ(stored(QStringLiteral("fe_T1")).shape, TableShape::booth);
    EXPECT_FALSE(shown(inspector, QStringLiteral("floorEditHourlyRate")));

    // The add-on off: no activity section at all.
    addonOn(false);
    redraw();
    EXPECT_FALSE(shown(inspector, QStringLiteral("floorEditLeisureSection")));
}

TEST_F(FloorEditToolsTest, DuplicationAndDeletion)
{
    startFloor();
    addTable(QStringLiteral("T1"), 80, 80);
    RestaurantTable busy = addTable(QStringLiteral("T2"), 280, 80);
    // T2 is made busy with a status and an amount but has no open check, so the status side of the
    // question is covered here.
    busy.status = TableStatus::occupied;
    busy.totalAmount = 42;
    restaurant->saveTable(busy);
    startInspector();
    workspace->setInspectorOpen(true);
    select(QStringLiteral("fe_T1"));
    // The header button and the one in the body both ask for a single copy, hence two equal
    // entries in the expected list.
    click(QStringLiteral("floor_inspector_header_duplicate_table_btn"));
    click(QStringLiteral("floor_inspector_duplicate_table_btn"));
    click(QStringLiteral("floor_inspector_duplicate_x2_btn"));
    click(QStringLiteral("floor_inspector_duplicate_x4_btn"));
    EXPECT_EQ(hookCalls, (QStringList{QStringLiteral("duplicate T1 x1"), QStringLiteral("duplicate T1 x1"), QStringLiteral("duplicate T1 x2"),
                                      QStringLiteral("duplicate T1 x4")}));

    // A free table goes without a question.
    bool asked = false;
    // The handler does nothing; it is there to notice a dialog that should not come.
    whenModal<QDialog>([](QDialog*) {}, &asked);
    click(QStringLiteral("floorEditDeleteTable"));
    EXPECT_FALSE(db().hospitality().getTable(QStringLiteral("fe_T1")).has_value());
    // The deleted table must not stay selected, or the inspector would go on editing a table that
    // is gone. With no selection the summary comes back.
    EXPECT_FALSE(restaurant->selectedTable().has_value());
    EXPECT_TRUE(inspector->summary()->isVisible());
    // Lets waiting events run before `asked` is read, so that a late dialog would still be
    // noticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);

    // A table in service first asks; given up, it stays.
    select(QStringLiteral("fe_T2"));
    bool seen = false;
    // Rejecting stands for the operator giving up, so the table must still be in the database
    // afterwards.
    whenModal<QDialog>([](QDialog* dialog) { dialog->reject(); }, &seen);
    click(QStringLiteral("floorEditDeleteTable"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(db().hospitality().getTable(QStringLiteral("fe_T2")).has_value());

    // The close button lets go of the table and closes the panel.
    click(QStringLiteral("floorEditTableClose"));
    EXPECT_FALSE(restaurant->selectedTable().has_value());
    EXPECT_FALSE(workspace->inspectorOpen());
}
