/*
 * Drives the floor plan editor in two layers: pure checks of slot, size and record rules, then a
 * live editor on a seeded station. The fixture keeps one restaurant state and one editor built
 * over it; its helpers tap cards through the list's viewport, answer modal questions and wait for
 * the redraw before results are read. Tests seed through the database or the state, open the
 * editor, act, then compare three views of the outcome: the cards, the restaurant state and the
 * stored rows. A direct database write reaches the state only after a reload, and some tests rely
 * on that gap. Dialog handlers are registered before the tap that opens the dialog.
 */
#include "order_panel_fixture.h"
#include "picture_ink.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "core/database/table_status_change.h"
#include "models/billiard_session.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/floor_name_form_dialog.h"
#include "views/restaurant/floor_plan_editor_dialog.h"
#include "views/restaurant/floor_plan_editor_table_list.h"
#include "views/restaurant/table_batch_dialog.h"
#include "views/restaurant/table_batch_placement.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/restaurant/table_form_dialog.h"
#include "reading_order.h"

namespace {

// The id doubles as the name when none is given. Width and height keep the record's defaults; the
// arrangement test below depends on a default width of 110.
RestaurantTable tableAt(const QString& id, double x, double y, const QString& name = QString())
{
    RestaurantTable table;
    table.id = id;
    table.name = name.isEmpty() ? id : name;
    table.posX = x;
    table.posY = y;
    return table;
}

// The size is the part these tests vary; the id matters only in that it is set.
Floor floorOf(double width, double height)
{
    Floor floor;
    floor.id = QStringLiteral("floor_x");
    floor.gridWidth = width;
    floor.gridHeight = height;
    return floor;
}

} // namespace

// ----- placement rules -------------------------------------------------------------------------

TEST(TableBatchPlacementRules, SlotsFollowTheFiveColumnGridAndSkipTakenCells)
{
    // The 1200 × 800 floor leaves a right limit of 1200 − 112 − 40 = 1048, so none of the five
    // columns is pulled in here.
    const Floor floor = floorOf(1200, 800);
    const QSizeF size(112, 112);
    QList<RestaurantTable> working;
    QList<QPointF> placed;
    for (int i = 0; i < 6; ++i) {
        // The start index grows with the list, as when tables are added one after another, so each
        // call begins at its own cell and finds it free.
        const QPointF slot = TableBatchPlacement::computeBlueprintSlot(int(working.size()), working, floor, size);
        placed << slot;
        working << tableAt(QString::number(i), slot.x(), slot.y());
    }
    // The figures fit steps of 210 across and 190 down from 80, rounded up to a multiple of 20:
    // 290 gives 300, 710 gives 720 and 270 gives 280. The list arrangement tested further down
    // keeps the unrounded steps.
    EXPECT_EQ(placed, QList<QPointF>({{80, 80}, {300, 80}, {500, 80}, {720, 80}, {920, 80}, {80, 280}}));

    // Start index 0 with the first three cells taken: the fourth is the first free.
    const QList<RestaurantTable> three = {tableAt("a", 80, 80), tableAt("b", 300, 80), tableAt("c", 500, 80)};
    // The index says where the search starts, and the list says what is taken. The two need not
    // agree: here 0 goes with three tables, and the search walks on past them.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(0, three, floor, size), QPointF(720, 80));
    // Within 120 across and 110 down of a cell (corners only) takes it; 120 across does not.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(0, {tableAt("near", 161, 189)}, floor, size), QPointF(300, 80));
    // The first cell is at (80, 80), so this table is exactly 120 away across and 0 down. The cell
    // stays free although the rows coincide: both distances must be under their limits to take it.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(0, {tableAt("apart", 200, 80)}, floor, size), QPointF(80, 80));
    // The same edge downwards: 190 − 80 = 110 is already far enough, even with 0 across. The table
    // at (161, 189) above was 81 and 109 away and did take the cell.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(0, {tableAt("below", 80, 190)}, floor, size), QPointF(80, 80));
    // Without a floor the grid is 1200 × 800.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(4, {}, std::nullopt, QSizeF(184, 108)), QPointF(920, 80));
}

// Covers what happens once the regular grid runs out of room: a cell is pulled back inside the
// floor, and a search that finds nothing free still returns a position instead of failing.
TEST(TableBatchPlacementRules, SlotsClampToTheFloorAndGiveTheFortiethCandidateWhenAllAreTaken)
{
    // 112-high tables on an 800-high floor: rows 3 and later sit at 800 − 112 − 40 = 648.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(15, {}, floorOf(1200, 800), QSizeF(112, 112)), QPointF(80, 648));
    // Cell 27 is column 27 % 5 = 2, row 27 / 5 = 5. Its row would start at 80 + 5 × 190 = 1030,
    // far below the floor, so it gets the same 648 as row 3.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(27, {}, floorOf(1200, 800), QSizeF(112, 112)), QPointF(500, 648));
    // 1000 wide and a 184-wide table: the right limit is 776, column 4 is pulled to it.
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(4, {}, floorOf(1000, 800), QSizeF(184, 108)), QPointF(776, 80));

    // Filled with the first twenty cells, rows 0 to 3, so that every place a later candidate can
    // be pulled to is covered.
    QList<RestaurantTable> full;
    for (int cell = 0; cell < 20; ++cell) {
        // The list passed is empty on purpose: each index then gives its own cell, with no search
        // moving it on.
        const QPointF slot = TableBatchPlacement::computeBlueprintSlot(cell, {}, floorOf(1200, 800), QSizeF(112, 112));
        full << tableAt(QString::number(cell), slot.x(), slot.y());
    }
    // Every row from 3 on overlaps row 3: the 40th candidate (cell 59: column 4, row 11).
    EXPECT_EQ(TableBatchPlacement::computeBlueprintSlot(20, full, floorOf(1200, 800), QSizeF(112, 112)), QPointF(920, 648));
}

// Three tables of expected figures: the size a batch gives by shape and seats, the size the form
// gives by shape and template, and the way back from a stored size to a template.
TEST(TableBatchPlacementRules, BatchAndTemplateSizesByShapeAndSeats)
{
    struct Case {
        TableShape shape;
        qint64 seats;
        QSizeF size;
    };
    // The rectangle and booth pairs stand on either side of a step: 7 seats give 156 × 100 and 8
    // give 184 × 108, while 5 booth seats give 156 × 108 and 6 give 176 × 116. Squares of 3 and 5
    // seats share one size.
    for (const Case& c : {Case{TableShape::round, 2, {96, 96}}, Case{TableShape::square, 3, {112, 112}}, Case{TableShape::square, 5, {112, 112}},
             Case{TableShape::round, 6, {128, 128}}, Case{TableShape::rectangle, 7, {156, 100}}, Case{TableShape::rectangle, 8, {184, 108}},
             Case{TableShape::booth, 5, {156, 108}}, Case{TableShape::booth, 6, {176, 116}}})
        EXPECT_EQ(TableBatchPlacement::batchTableSize(c.shape, c.seats), c.size) << enumName(c.shape).toStdString() << " " << c.seats;

    struct Preset {
        TableShape shape;
        int sizeTemplate;
        QSizeF size;
    };
    // Template 7 lies outside 0 to 2 and gets 112 × 112, the size a round table has under the
    // standard template.
    for (const Preset& p : {Preset{TableShape::round, 0, {92, 92}}, Preset{TableShape::booth, 0, {132, 90}}, Preset{TableShape::square, 1, {112, 112}},
             Preset{TableShape::rectangle, 1, {156, 100}}, Preset{TableShape::booth, 1, {156, 108}}, Preset{TableShape::rectangle, 2, {188, 116}},
             Preset{TableShape::round, 2, {136, 136}}, Preset{TableShape::round, 7, {112, 112}}})
        EXPECT_EQ(TableFormDialog::resolvePresetSize(p.shape, p.sizeTemplate), p.size) << enumName(p.shape).toStdString() << " " << p.sizeTemplate;

    // A stored table carries a size but no template, so the form has to work the template out from
    // width and height.
    struct Sized {
        double width;
        double height;
        int sizeTemplate;
    };
    // Each figure sits on an edge. Width 98 gives the small template even at height 200, so
    // narrowness is decided first. At 99 × 130 the height alone makes it large, at 168 × 100 the
    // width alone does, and 167 × 129 is just short of both.
    for (const Sized& s : {Sized{98, 200, 0}, Sized{99, 130, 2}, Sized{168, 100, 2}, Sized{167, 129, 1}, Sized{100, 100, 1}}) {
        RestaurantTable table;
        table.width = s.width;
        table.height = s.height;
        EXPECT_EQ(TableFormDialog::templateOf(table), s.sizeTemplate) << s.width << " × " << s.height;
    }
}

TEST(TableBatchPlacementRules, ArrangementFollowsTheListOrderWithoutSnapping)
{
    // All tables start on the same point, so the result can come only from their order in the list
    // and their widths.
    QList<RestaurantTable> tables;
    for (int i = 0; i < 7; ++i)
        tables << tableAt(QString::number(i), 0, 0);
    // Only the last table is widened, to show that the right limit is worked out for each table
    // from its own width.
    tables[6].width = 184;
    const QList<QPointF> positions = TableBatchPlacement::arrangedPositions(floorOf(1000, 800), tables);
    // Column 4 would be at 80 + 4 × 210 = 920. With a default width of 110 the limit is 1000 − 110
    // − 40 = 850, so it is held there, while column 3 at 710 is untouched.
    EXPECT_EQ(positions.mid(0, 5), QList<QPointF>({{80, 80}, {290, 80}, {500, 80}, {710, 80}, {850, 80}}));
    // Column 1 of row 1; the wide table is held within 1000 − 184 − 40 = 776.
    EXPECT_EQ(positions.at(5), QPointF(80, 270));
    // Its column starts at 80 + 210 = 290, well under its own limit of 776, so the greater width
    // changes nothing here.
    EXPECT_EQ(positions.at(6), QPointF(290, 270));
    // An empty floor gives an empty list, so the result has one position for each table given, in
    // the same order.
    EXPECT_TRUE(TableBatchPlacement::arrangedPositions(floorOf(1200, 800), {}).isEmpty());
}

TEST(TableBatchPlacementRules, CreatedRecordsHaveShortIdsAndTheDiningDefaults)
{
    // Six booth seats with 176 × 116 is the pair the batch sizes give; the size is passed in by
    // the caller and not worked out from the seats here.
    const RestaurantTable table = TableBatchPlacement::newDiningTable(QStringLiteral("floor_x"), QStringLiteral("T9"), 6, TableShape::booth,
                                                                      QPointF(300, 80), QSizeF(176, 116));
    // The id is a prefix and exactly eight lowercase hexadecimal digits. The anchors in the
    // pattern make a longer id, or one with dashes, fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tab_[0-9a-f]{8}$")).match(table.id).hasMatch()) << table.id.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^floor_[0-9a-f]{8}$")).match(TableBatchPlacement::newFloorId()).hasMatch());
    // Two calls in a row must differ, since a batch creates several tables in one go and a
    // repeated id would name the same record twice.
    EXPECT_NE(TableBatchPlacement::newTableId(), TableBatchPlacement::newTableId());
    EXPECT_EQ(table.status, TableStatus::free);
    EXPECT_EQ(table.tableKind, TableKind::dining);
    // The rate and relay fields get starting values even though the kind is dining.
    EXPECT_EQ(table.hourlyRate, 60);
    EXPECT_EQ(table.nightHourlyRate, 0);
    EXPECT_EQ(table.perGameRate, 10);
    EXPECT_EQ(table.relayChannel, 1);
    EXPECT_EQ(table.relayType, BilliardRelayType::none);
    EXPECT_FALSE(table.activeOrderId.has_value());
    EXPECT_FALSE(table.relayHost.has_value());
}

// ----- the editor over a station's own database -------------------------------------------------

// The editor over a restaurant state of the test's own tenant database (seeded with "Salle
// Principale", T1 to T7, 30 seats, and "Terrasse Extérieure", T10 to T14), on the root view of a
// restaurant station whose cart may hold checks of those tables.
class FloorPlanEditorTest : public OrderPanelFloorTest {
protected:
    // Declared before the editor, so plain member destruction, which runs in reverse order, also
    // removes the editor before the state it works on.
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<FloorPlanEditorDialog> editor;

    // The check on the state matters when startStation stopped at its first assertion and no state
    // was made.
    void TearDown() override
    {
        // The editor was built on the restaurant state and on the root view, so it has to go
        // before the state is disposed of and before the base class takes its own parts down.
        editor.reset();
        if (restaurant)
            restaurant->dispose();
        restaurant.reset();
        OrderPanelFloorTest::TearDown();
    }

    // Returns void because the ASSERT macros need it. They leave only this helper and not the test
    // that called it.
    void startStation(QSize size = QSize(1366, 768))
    {
        ASSERT_NE(startRestaurant(size), nullptr);
        restaurant = std::make_unique<RestaurantProvider>(*people.db);
        restaurant->loadRestaurantData();
        // The later counts (three floors after one is created, one after one is deleted) all start
        // from these two seeded floors.
        ASSERT_EQ(restaurant->floors().size(), 2);
    }

    FloorPlanEditorDialog* openEditor()
    {
        // The new editor is built before the assignment destroys an older one. A test that must
        // not have both at once resets the old one first, as the thirty-table test does.
        editor = std::make_unique<FloorPlanEditorDialog>(*restaurant, view.get());
        editor->show();
        // EXPECT and not ASSERT, because a method that returns a value cannot use the latter.
        // Waiting for exposure makes sure sizes and positions are real before the first rectangle
        // is read.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        settle();
        return editor.get();
    }

    // The deferred redraw has run.
    void settle()
    {
        // Lets queued signals and timers run first, since the redraw may be requested only by
        // them.
        QCoreApplication::processEvents();
        // The guard lets settle be called while no editor is open.
        if (editor) {
            // A change to the state is drawn later and not at once, so reading the cards straight
            // after a save could still show the previous drawing.
            EXPECT_TRUE(waitFor([this] { return !editor->isRedrawPending(); }));
        }
        // Deferred deletions are sent explicitly because processEvents alone need not carry them
        // out. Without this, findChildren could still return widgets that a redraw had replaced,
        // such as old floor chips.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestSupport::settleLayouts();
    }

    using Part = FloorPlanEditorTableList::Part;

    // Asks the editor each time, so it follows a reopened editor. A pointer kept from an earlier
    // editor must not be used after that editor is reset.
    FloorPlanEditorTableList* list() { return editor->tableList(); }

    // The tables the editor shows as cards, in their order.
    QStringList cardNames()
    {
        // Read from the model, so cards scrolled out of view are included.
        QStringList names;
        // A hidden list counts as no cards, whatever its model holds: the empty message is what
        // the user sees then.
        if (!list()->isVisible())
            return names;
        for (int row = 0; row < list()->tableModel()->rowCount(); ++row)
            names << list()->tableModel()->tableAt(row).name;
        return names;
    }

    int rowOf(const QString& tableId)
    {
        // An unknown id is reported as a failure here, but the negative row is still returned.
        // Callers that would go on to use it check it themselves, as tap does.
        const int row = list()->tableModel()->rowOf(tableId);
        EXPECT_GE(row, 0) << "no card for " << tableId.toStdString();
        return row;
    }

    // What the card of a table says (the model's role that its painting reads).
    QVariant cardData(const QString& tableId, int role) { return list()->tableModel()->index(rowOf(tableId)).data(role); }

    // The card, or one of its buttons, where it is drawn in the list's viewport.
    QRect cardRect(const QString& tableId, Part part = Part::none) { return list()->partRect(rowOf(tableId), part); }

    // A tap on a button of a table's card (on its body for `none`), the card scrolled into view first.
    void tap(const QString& tableId, Part part)
    {
        // Without a card there is nothing to aim at. The failure is already recorded by rowOf, so
        // the tap is dropped.
        const int row = rowOf(tableId);
        if (row < 0)
            return;
        // Part rectangles are in viewport coordinates and move with the scrolling. The rectangle
        // must therefore be asked for after the scroll, not kept from before it.
        list()->scrollTo(list()->tableModel()->index(row));
        QCoreApplication::processEvents();
        // The click goes to the viewport, because that is the widget of a Qt item view that
        // receives the mouse. When the tap opens a dialog, the handler registered beforehand has
        // answered it by the time tap returns, so tests read their counters on the next line.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->partRect(row, part).center());
        settle();
    }

    QPushButton* button(QWidget* scope, const QString& name)
    {
        // A null scope is treated like a missing button: it becomes a named test failure instead
        // of a crash.
        auto* found = scope ? scope->findChild<QPushButton*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void click(QWidget* scope, const QString& name)
    {
        // A missing button is reported and skipped, and the settling still runs, so the checks
        // that follow read a stable editor.
        if (QPushButton* target = button(scope, name))
            QTest::mouseClick(target, Qt::LeftButton);
        settle();
    }

    // An absent widget and a hidden one both give false, so tests need not know whether the editor
    // hides a button or does not build it. A widget inside a hidden parent also counts as not
    // shown.
    bool shown(const QString& name) { return editor->findChild<QWidget*>(name) && editor->findChild<QWidget*>(name)->isVisible(); }

    // Precondition: the label exists, since the result of the search is used directly. It need not
    // be visible; use shown for that.
    QString text(const QString& name) { return editor->findChild<QLabel*>(name)->text(); }

    QStringList floorChips()
    {
        QStringList names;
        // The checked chip gets a star, so one comparison of the list covers names, order and the
        // current floor together. Hidden chips are left out.
        for (QPushButton* chip : editor->findChildren<QPushButton*>(QStringLiteral("editorFloorChip")))
            if (chip->isVisible())
                names << chip->accessibleName() + (chip->isChecked() ? QStringLiteral(" *") : QString());
        return names;
    }

    // Reads the row from the database and not from the restaurant state, so it proves a save or a
    // deletion really reached the store. Empty when the row is gone.
    std::optional<RestaurantTable> stored(const QString& id) { return people.db->hospitality().getTable(id); }

    // Reads the restaurant state, in its own order by name. After a direct database write it is
    // out of date until the next reload.
    QList<RestaurantTable> floorTables(const QString& floorId) { return restaurant->tablesForFloor(floorId); }

    // Answers the next editor question `name` with its "Supprimer" (yes) or "Annuler", after
    // noting its title and text.
    void answer(const QString& name, bool yes, QString* title, QString* body, int* seen)
    {
        // Must be called before the tap that raises the question. The lambda copies the three
        // pointers, so the strings and the counter have to outlive the dialog. The counter is
        // added to and not reset: a test that asks several times expects 3, then 4, then 5.
        onModal<PosDialogShell>(
            [=](PosDialogShell* dialog) {
                *title = dialog->options().title;
                *body = dialog->findChild<QLabel*>(QStringLiteral("editorConfirmText"))->text();
                // Title and text are copied first, because this click closes the dialog they are
                // read from.
                QTest::mouseClick(dialog->findChild<QPushButton*>(yes ? QStringLiteral("editorConfirmDelete") : QStringLiteral("editorConfirmCancel")),
                                  Qt::LeftButton);
            },
            seen, 5000, name);
    }
};

TEST_F(FloorPlanEditorTest, ShowsTheCurrentFloorItsSummaryAndOneCardPerTable)
{
    startStation();
    openEditor();
    // On a 1366 × 768 station the height is the window's less 32, while the width stops at 1040
    // instead of taking 1334. The 800 × 600 test below gets 768 × 568, where both sides follow the
    // window.
    EXPECT_EQ(editor->width(), 1040);
    EXPECT_EQ(editor->height(), 736);
    EXPECT_EQ(editor->currentFloorId(), QStringLiteral("floor_main"));
    EXPECT_EQ(floorChips(), QStringList({QStringLiteral("Salle Principale *"), QStringLiteral("Terrasse Extérieure")}));
    // Seats and free tables are summed over the whole floor. The filter test relies on the same
    // line staying unchanged while cards are hidden.
    EXPECT_EQ(text(QStringLiteral("editorSummary")), QStringLiteral("7 tables • 30 couverts • 7 libres"));
    EXPECT_EQ(cardNames(), QStringList({"T1", "T2", "T3", "T4", "T5", "T6", "T7"}));
    for (const char* name : {"editorRenameFloor", "editorDeleteFloor", "editorNewFloor", "editorArrange", "editorBatch", "editorAddTable"})
        EXPECT_TRUE(shown(QString::fromLatin1(name))) << name;
    // Two columns on a wide editor.
    EXPECT_EQ(list()->columns(), 2);
    // Cards fill row by row: the second stands beside the first, and the third starts the next
    // row.
    EXPECT_EQ(cardRect(QStringLiteral("tab_1")).y(), cardRect(QStringLiteral("tab_2")).y());
    EXPECT_LT(cardRect(QStringLiteral("tab_1")).x(), cardRect(QStringLiteral("tab_2")).x());
    // 14 between the columns, 12 between the rows.
    EXPECT_EQ(cardRect(QStringLiteral("tab_2")).left() - cardRect(QStringLiteral("tab_1")).right() - 1, 14);
    // QRect's right() and bottom() give the last pixel inside the rectangle, so a gap between two
    // cards needs the extra − 1.
    EXPECT_EQ(cardRect(QStringLiteral("tab_3")).top() - cardRect(QStringLiteral("tab_1")).bottom() - 1, 12);
    EXPECT_EQ(cardRect(QStringLiteral("tab_1")).height(), 112);
    EXPECT_EQ(cardData(QStringLiteral("tab_7"), FloorPlanEditorTableModel::NameRole).toString(), QStringLiteral("Table T7"));
    // Shape and seats share one line; the singular for one seat is covered by the stepper test.
    EXPECT_EQ(cardData(QStringLiteral("tab_7"), FloorPlanEditorTableModel::DetailRole).toString(), QStringLiteral("Carrée • 2 couverts"));
    EXPECT_EQ(cardData(QStringLiteral("tab_7"), FloorPlanEditorTableModel::StatusLabelRole).toString(), QStringLiteral("Libre"));
    savePicture(editor.get(), QStringLiteral("floor_editor_main_floor.png"));

    // A floor chip makes its floor current and selects it in the restaurant state.
    QPushButton* terrace = nullptr;
    // The chip is found by its floorId property and not by its label, so renaming a floor does not
    // break the search.
    for (QPushButton* chip : editor->findChildren<QPushButton*>(QStringLiteral("editorFloorChip")))
        if (chip->isVisible() && chip->property("floorId").toString() == QStringLiteral("floor_terrasse"))
            terrace = chip;
    ASSERT_NE(terrace, nullptr);
    QTest::mouseClick(terrace, Qt::LeftButton);
    settle();
    EXPECT_EQ(editor->currentFloorId(), QStringLiteral("floor_terrasse"));
    // The choice is not private to the editor: the rest of the station sees the same floor
    // selected.
    EXPECT_EQ(restaurant->selectedFloor()->id, QStringLiteral("floor_terrasse"));
    EXPECT_EQ(cardNames(), QStringList({"T10", "T11", "T12", "T13", "T14"}));
    EXPECT_EQ(text(QStringLiteral("editorSummary")), QStringLiteral("5 tables • 18 couverts • 5 libres"));
}

TEST_F(FloorPlanEditorTest, FilterNarrowsOnlyTheCardsAndAnEmptyResultNamesTheFloor)
{
    startStation();
    openEditor();
    // Blanks around the text and the case of the letters must not matter: "  t1 " finds T1.
    editor->filterField()->setText(QStringLiteral("  t1 "));
    settle();
    EXPECT_EQ(cardNames(), QStringList({"T1"}));
    // The clear action exists all the time; its visibility is what follows the text, on here and
    // off again after it is triggered.
    QAction* clear = editor->findChild<QAction*>(QStringLiteral("editorFilterClear"));
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->toolTip(), QStringLiteral("Effacer"));
    // Enter filters; it does not close the editor.
    QTest::keyClick(editor->filterField(), Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());

    // No table of this floor matches, yet the floor has seven. The message is the one for a floor
    // without tables, and the summary and the arrange button show that the floor itself is not
    // taken for empty.
    editor->filterField()->setText(QStringLiteral("VIP"));
    settle();
    EXPECT_TRUE(cardNames().isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("editorEmptyTitle")));
    EXPECT_EQ(text(QStringLiteral("editorEmptyTitle")), QStringLiteral("Aucune table dans \"Salle Principale\""));
    EXPECT_EQ(text(QStringLiteral("editorEmptyHint")), QStringLiteral("Utilisez \"Ajouter Table\" ou \"Génération Lot\" pour implanter votre salle."));
    // The filter narrows the cards only, so the figures must still describe all seven tables.
    EXPECT_EQ(text(QStringLiteral("editorSummary")), QStringLiteral("7 tables • 30 couverts • 7 libres"));
    EXPECT_TRUE(shown(QStringLiteral("editorArrange")));

    // Triggering the action empties the field itself, so the field, the filter and the cards all
    // come back together.
    clear->trigger();
    settle();
    EXPECT_TRUE(editor->filterText().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(cardNames().size(), 7);
}

TEST_F(FloorPlanEditorTest, WithoutFloorsOnlyNewFloorIsOfferedAndAVanishedFloorGivesWayToTheFirst)
{
    startStation();
    // Written straight to the database, as another station would do it, so the reload that follows
    // is what brings the change into this state.
    people.db->hospitality().deleteFloor(QStringLiteral("floor_main"));
    restaurant->loadRestaurantData(true, true);
    // The editor opened on the terrace, then another station deletes it.
    restaurant->selectFloor(QStringLiteral("floor_terrasse"));
    openEditor();
    EXPECT_EQ(editor->currentFloorId(), QStringLiteral("floor_terrasse"));
    // The editor is open on this very floor when it disappears. After the reload it must let go of
    // the id it was holding and not keep showing it.
    people.db->hospitality().deleteFloor(QStringLiteral("floor_terrasse"));
    restaurant->loadRestaurantData(true, true);
    settle();
    // With no floor left there is no current id at all, not an empty string.
    EXPECT_FALSE(editor->currentFloorId().has_value());
    EXPECT_TRUE(shown(QStringLiteral("editorNewFloor")));
    // These actions need a floor to work on. The button for a new floor stays, as the way out of
    // this state.
    for (const char* name : {"editorRenameFloor", "editorDeleteFloor", "editorArrange", "editorBatch", "editorAddTable"})
        EXPECT_FALSE(shown(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(floorChips().isEmpty());
    EXPECT_EQ(text(QStringLiteral("editorSummary")), QStringLiteral("0 tables • 0 couverts • 0 libres"));
    EXPECT_TRUE(shown(QStringLiteral("editorFilter")));
    // With no floor to name, the message falls back to a neutral wording.
    EXPECT_EQ(text(QStringLiteral("editorEmptyTitle")), QStringLiteral("Aucune table dans \"cette salle\""));
    savePicture(editor.get(), QStringLiteral("floor_editor_no_floor.png"));

    // A floor created elsewhere becomes current at the next drawing.
    Floor patio;
    patio.id = QStringLiteral("floor_patio");
    patio.name = QStringLiteral("Patio");
    // Saved through the state this time, so no reload is needed for the editor to notice.
    restaurant->saveFloor(patio);
    settle();
    EXPECT_EQ(editor->currentFloorId(), QStringLiteral("floor_patio"));
    // The new floor has no tables, so there is nothing to arrange, while adding the first table is
    // offered.
    EXPECT_FALSE(shown(QStringLiteral("editorArrange")));
    EXPECT_TRUE(shown(QStringLiteral("editorAddTable")));
}

TEST_F(FloorPlanEditorTest, SeatStepperSavesOneSeatMoreOrLessWithinOneToTwentyFour)
{
    startStation();
    struct Case {
        qint64 seats;
        bool minus; // the button tapped
        bool minusEnabled;
        QString detail;
        qint64 saved;
    };
    // Plus saves the count raised by one and held within 1 to 24: 0 gives 1, 24 stays 24, and 30
    // falls to 24. Minus on 30 gives 29, so it steps down by one and is not pulled to 24. A count
    // of 0 is shown as one seat, but the stored 0 is left alone until a step is saved.
    const Case cases[] = {
        {0, false, false, QStringLiteral("Carrée • 1 couvert"), 1},
        {1, false, false, QStringLiteral("Carrée • 1 couvert"), 2},
        {4, true, true, QStringLiteral("Carrée • 4 couverts"), 3},
        {24, false, true, QStringLiteral("Carrée • 24 couverts"), 24},
        {30, false, true, QStringLiteral("Carrée • 30 couverts"), 24},
        {30, true, true, QStringLiteral("Carrée • 30 couverts"), 29},
    };
    // A full copy of the record, reused for each case with only its seats changed, so name, shape
    // and place stay the same throughout.
    RestaurantTable t3 = *restaurant->findTableById(QStringLiteral("tab_3"));
    openEditor();
    for (const Case& c : cases) {
        t3.seats = c.seats;
        // Saved through the state, so the open editor redraws its card by itself.
        restaurant->saveTable(t3);
        settle();
        ASSERT_GE(rowOf(QStringLiteral("tab_3")), 0);
        EXPECT_EQ(cardData(QStringLiteral("tab_3"), FloorPlanEditorTableModel::DetailRole).toString(), c.detail);
        EXPECT_EQ(cardData(QStringLiteral("tab_3"), FloorPlanEditorTableModel::MinusEnabledRole).toBool(), c.minusEnabled) << c.seats;
        // A disabled minus answers no tap.
        if (!c.minusEnabled) {
            // Checked for 0 and 1 seats. The stored value must stay exactly as it was: a 0 must
            // not turn into 1 by way of the lower limit.
            tap(QStringLiteral("tab_3"), Part::minus);
            EXPECT_EQ(stored(QStringLiteral("tab_3"))->seats, c.seats);
        }
        tap(QStringLiteral("tab_3"), c.minus ? Part::minus : Part::plus);
        EXPECT_EQ(stored(QStringLiteral("tab_3"))->seats, c.saved) << c.seats << (c.minus ? " minus" : " plus");
        // Read after the tap has settled, so this also proves that the card was redrawn from the
        // saved record and not just that the row changed.
        EXPECT_EQ(cardData(QStringLiteral("tab_3"), FloorPlanEditorTableModel::SeatCountRole).toString(), QString::number(c.saved) + QStringLiteral(" pl."));
    }
}

TEST_F(FloorPlanEditorTest, DuplicateSavesACopyWithTheNextNameAndSaysSo)
{
    startStation();
    openEditor();
    tap(QStringLiteral("tab_7"), Part::duplicate);
    // The editor reports when a copy is in progress. It must be back to idle here, or the next
    // duplicate could be held up.
    EXPECT_FALSE(editor->isDuplicating());
    const QList<RestaurantTable> tables = floorTables(QStringLiteral("floor_main"));
    ASSERT_EQ(tables.size(), 8);
    // Found by name because the copy gets an id the test cannot know beforehand.
    const auto copy = std::find_if(tables.begin(), tables.end(), [](const RestaurantTable& t) { return t.name == QStringLiteral("T8"); });
    ASSERT_NE(copy, tables.end());
    EXPECT_EQ(copy->seats, 2);
    EXPECT_EQ(copy->shape, TableShape::square);
    // The state already lists the copy; this makes sure that it was written to the database too.
    EXPECT_TRUE(stored(copy->id).has_value());
    EXPECT_EQ(CartViews::currentNoticeText(editor.get()), QStringLiteral("Table T8 créée (copie de T7)"));
    EXPECT_TRUE(cardNames().contains(QStringLiteral("T8")));
}

// A table with a check is deleted only after a warning naming its status, and its check goes
// with it; a free one gets the short confirmation; "Annuler" keeps everything.
TEST_F(FloorPlanEditorTest, DeletingATableConfirmsByItsStatusAndDropsItsCheck)
{
    startStation();
    // Gives T2 a real check with a line in this till's cart, so that the deletion has something to
    // take along.
    cart().openOrSwitchToTableTab(*restaurant->findTableById(QStringLiteral("tab_2")));
    addDish(steak);
    people.db->hospitality().updateTableStatus(QStringLiteral("tab_2"), TableStatus::kitchenSent);
    // T4's check holds a line while its row still says free: it is shown, and warned about, as occupied.
    cart().openOrSwitchToTableTab(*restaurant->findTableById(QStringLiteral("tab_4")));
    addDish(soda);
    restaurant->loadRestaurantData(true, true);
    openEditor();
    EXPECT_EQ(cardData(QStringLiteral("tab_2"), FloorPlanEditorTableModel::StatusLabelRole).toString(), QStringLiteral("En Cuisine"));
    EXPECT_EQ(cardData(QStringLiteral("tab_4"), FloorPlanEditorTableModel::StatusLabelRole).toString(), QStringLiteral("Occupée"));
    // Two tables are in service, T2 by its stored status and T4 only by its check, so 7 − 2 = 5
    // are free. Counting stored statuses alone would give 6.
    EXPECT_EQ(text(QStringLiteral("editorSummary")), QStringLiteral("7 tables • 30 couverts • 5 libres"));
    // The floor's chip counts its tables in service as the cards show them.
    QString badge;
    // The badge belongs to one particular chip, so the chip is found by its floor id first.
    for (QPushButton* chip : editor->findChildren<QPushButton*>(QStringLiteral("editorFloorChip")))
        if (chip->isVisible() && chip->property("floorId").toString() == QStringLiteral("floor_main"))
            badge = chip->findChild<QLabel*>(QStringLiteral("editorFloorChipBadge"))->text();
    EXPECT_EQ(badge, QStringLiteral("2/7"));
    savePicture(editor.get(), QStringLiteral("floor_editor_tables_in_service.png"));

    struct Case {
        QString tableId;
        bool yes;
        QString title;
        QString body;
        bool kept;
    };
    // The order matters: T2 is refused first and confirmed second, so the same table shows both
    // outcomes. T6 has no check and is free, and gets the wording that names its seats.
    const Case cases[] = {
        {QStringLiteral("tab_2"), false, QStringLiteral("Supprimer la Table T2 ?"),
         QStringLiteral("Attention : cette table est actuellement marquée \"En Cuisine\". Confirmez-vous sa suppression définitive ?"), true},
        {QStringLiteral("tab_2"), true, QStringLiteral("Supprimer la Table T2 ?"),
         QStringLiteral("Attention : cette table est actuellement marquée \"En Cuisine\". Confirmez-vous sa suppression définitive ?"), false},
        {QStringLiteral("tab_4"), true, QStringLiteral("Supprimer la Table T4 ?"),
         QStringLiteral("Attention : cette table est actuellement marquée \"Occupée\". Confirmez-vous sa suppression définitive ?"), false},
        {QStringLiteral("tab_6"), true, QStringLiteral("Supprimer la Table T6 ?"),
         QStringLiteral("Cette table (4 couverts) sera définitivement retirée du plan de salle."), false},
    };
    for (const Case& c : cases) {
        QString title;
        QString body;
        int seen = 0;
        // Registered anew for each case, since every tap on the delete button asks again.
        answer(QStringLiteral("editorDeleteTableConfirm"), c.yes, &title, &body, &seen);
        tap(c.tableId, Part::remove);
        ASSERT_EQ(seen, 1) << c.tableId.toStdString();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(body, c.body);
        EXPECT_EQ(stored(c.tableId).has_value(), c.kept) << c.tableId.toStdString();
        // A check is expected only while its table is kept, which leaves T2 after the refusal. T6
        // never had a check, so it is excluded by name.
        EXPECT_EQ(cart().findTabForTable(c.tableId).has_value(), c.kept && c.tableId != QStringLiteral("tab_6")) << c.tableId.toStdString();
    }
    EXPECT_EQ(cardNames(), QStringList({"T1", "T3", "T5", "T7"}));
}

TEST_F(FloorPlanEditorTest, TheTableFormCreatesOnAFreeSlotAndEditsInPlaceOrOnAnotherFloor)
{
    startStation();
    openEditor();
    // A new table on a floor of seven: T8, 4 seats, square, standard, the eighth cell.
    int seen = 0;
    onModal<TableFormDialog>(
        [&](TableFormDialog* form) {
            // The checks inside the handler run while the form is open; the form is closed by the
            // last key press of the handler, which lets the click on the add button return.
            EXPECT_EQ(form->options().title, QStringLiteral("Implanter une Nouvelle Table"));
            EXPECT_EQ(form->nameField()->text(), QStringLiteral("T8"));
            EXPECT_EQ(form->focusWidget(), form->nameField());
            EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("tableFormCapacity"))->text(), QStringLiteral("4 places"));
            EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("tableFormFloorSection"))->isVisible());
            EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("tableFormTemplate_1"))->isChecked());
            // The focused name brings the on-screen keyboard up inside the form, which keeps its height.
            EXPECT_TRUE(waitFor([&] { return form->height() == form->maximumHeight(); })) << form->height() << " " << form->maximumHeight() << " " << form->sizeHint().height() << " " << form->minimumHeight();
            savePicture(form, QStringLiteral("floor_editor_table_form_new.png"));
            // A blank name keeps the form open.
            form->nameField()->setText(QStringLiteral("   "));
            // Saving must be refused without closing, because the handler goes on using this same
            // form afterwards.
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSave")), Qt::LeftButton);
            EXPECT_TRUE(form->isVisible());
            form->nameField()->setText(QStringLiteral("  Bar 1 "));
            // Enter in the name field saves like the button does. The blanks around the name are
            // expected to be gone from the stored table.
            QTest::keyClick(form->nameField(), Qt::Key_Return);
        },
        &seen);
    click(editor.get(), QStringLiteral("editorAddTable"));
    ASSERT_EQ(seen, 1);
    const QList<RestaurantTable> main = floorTables(QStringLiteral("floor_main"));
    const auto bar = std::find_if(main.begin(), main.end(), [](const RestaurantTable& t) { return t.name == QStringLiteral("Bar 1"); });
    ASSERT_NE(bar, main.end());
    // Seats, shape and size were not touched in the form, so these are its defaults: the square of
    // the standard template is 112 × 112.
    EXPECT_EQ(bar->seats, 4);
    EXPECT_EQ(bar->shape, TableShape::square);
    EXPECT_EQ(QSizeF(bar->width, bar->height), QSizeF(112, 112));
    // Cells 7 … are free of the seeded tables from (720, 280) on.
    EXPECT_EQ(QPointF(bar->posX, bar->posY), QPointF(720, 280));
    EXPECT_TRUE(bar->id.startsWith(QStringLiteral("tab_")));

    // Editing T1 (round, 110 × 110) in place keeps its place and takes the template's size.
    onModal<TableFormDialog>(
        [&](TableFormDialog* form) {
            EXPECT_EQ(form->options().title, QStringLiteral("Modifier la Table T1"));
            EXPECT_NE(form->focusWidget(), form->nameField());
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSave")), Qt::LeftButton);
        },
        &seen);
    // The counter goes on from the first form, so the expected value is 2.
    tap(QStringLiteral("tab_1"), Part::edit);
    ASSERT_EQ(seen, 2);
    std::optional<RestaurantTable> t1 = stored(QStringLiteral("tab_1"));
    EXPECT_EQ(QPointF(t1->posX, t1->posY), QPointF(80, 80));
    // A width of 110 lies between 99 and 167 and the height is under 130, so the form opens on the
    // standard template. Saving then writes that template's 112 × 112 even though nothing was
    // changed.
    EXPECT_EQ(QSizeF(t1->width, t1->height), QSizeF(112, 112));

    // Moving T5 (a check open on it) to the terrace: a free slot there, its service state kept.
    people.db->hospitality().updateTableStatus(QStringLiteral("tab_5"), TableStatus::occupied);
    // The status was written behind the state's back. After this reload, the card and the form
    // opened from it start from the occupied table.
    restaurant->loadRestaurantData(true, true);
    settle();
    onModal<TableFormDialog>(
        [&](TableFormDialog* form) {
            // All floors are offered as chips; picking another one is what turns the edit into a
            // move.
            for (QPushButton* chip : form->findChildren<QPushButton*>(QStringLiteral("tableFormFloorChip")))
                if (chip->property("floorId").toString() == QStringLiteral("floor_terrasse"))
                    QTest::mouseClick(chip, Qt::LeftButton);
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("shapeTile_booth")), Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSeatPlus")), Qt::LeftButton);
            EXPECT_EQ(form->targetFloorId(), QStringLiteral("floor_terrasse"));
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSave")), Qt::LeftButton);
        },
        &seen);
    tap(QStringLiteral("tab_5"), Part::edit);
    ASSERT_EQ(seen, 3);
    const std::optional<RestaurantTable> t5 = stored(QStringLiteral("tab_5"));
    EXPECT_EQ(t5->floorId, QStringLiteral("floor_terrasse"));
    // One press on plus from the six seats T5 was seeded with.
    EXPECT_EQ(t5->seats, 7);
    EXPECT_EQ(t5->shape, TableShape::booth);
    // Floor, place, shape and seats all change, but the service status belongs to the running
    // table and must come through the move.
    EXPECT_EQ(t5->status, TableStatus::occupied);
    // The terrace's tables cover its first row and (80, 230)…(300, 230); cell 5 (80, 280) is
    // taken, cell 6 (300, 280) too, cell 7 (500, 280) is free. T4-sized 180 wide is "Grande".
    EXPECT_EQ(QPointF(t5->posX, t5->posY), QPointF(500, 280));
    // The template is worked out from the old width: 180 is at least 168, so it is the large one.
    // It is then applied to the new shape, a booth, which gives 188 × 116.
    EXPECT_EQ(QSizeF(t5->width, t5->height), QSizeF(188, 116));
    // The editor stays on the main floor after the move, so the card leaves the list.
    EXPECT_FALSE(cardNames().contains(QStringLiteral("T5")));
}

// A form or a card holds the copy of the table it was drawn with: what a tablet wrote since
// (the table seated, its check sent, its total) survives a save of its name or seats, and a
// table deleted meanwhile is not written back.
TEST_F(FloorPlanEditorTest, SavingAFormOrAStepperKeepsWhatAStationWroteMeanwhile)
{
    startStation();
    openEditor();
    // Writes to the database only, with no reload, so this station's state, cards and open forms
    // keep the old copy. The row is returned as stored, including values the database layer filled
    // in itself.
    const auto seatFromATablet = [&](const QString& tableId) {
        TableStatusChange change;
        change.guestCount = 3;
        change.orderId = QStringLiteral("order-77");
        change.orderNumber = QStringLiteral("B-0077");
        change.total = 245.5;
        change.waiter = QStringLiteral("Sara");
        change.waiterId = 3;
        people.db->hospitality().updateTableStatus(tableId, TableStatus::kitchenSent, change);
        return *stored(tableId);
    };
    // Name and seats are compared with what the editor saved; everything else with the row as it
    // was when seated. Failing any of these means that a save wrote back old service data.
    const auto expectServiceKept = [&](const RestaurantTable& seated, qint64 seats, const QString& name) {
        const std::optional<RestaurantTable> row = stored(seated.id);
        ASSERT_TRUE(row.has_value()) << seated.id.toStdString();
        EXPECT_EQ(row->seats, seats);
        EXPECT_EQ(row->name, name);
        EXPECT_EQ(QPointF(row->posX, row->posY), QPointF(seated.posX, seated.posY));
        EXPECT_EQ(row->status, TableStatus::kitchenSent);
        EXPECT_EQ(row->activeOrderId, seated.activeOrderId);
        EXPECT_EQ(row->activeOrderNumber, QStringLiteral("B-0077"));
        EXPECT_DOUBLE_EQ(row->totalAmount, 245.5);
        EXPECT_EQ(row->guestCount, 3);
        EXPECT_EQ(row->waiterName, QStringLiteral("Sara"));
        EXPECT_EQ(row->activeWaiterId, seated.activeWaiterId);
        // The time of seating is set by the write and unknown to the test, so it can only be
        // compared with the row read right afterwards.
        EXPECT_EQ(row->seatedAt, seated.seatedAt);
    };

    // The form: the table is seated while it is open, then saved renamed with one seat more.
    const qint64 t3Seats = stored(QStringLiteral("tab_3"))->seats;
    // Declared outside the handler because the row is written inside it but compared after the
    // form has closed.
    RestaurantTable seated;
    int seen = 0;
    onModal<TableFormDialog>(
        [&](TableFormDialog* form) {
            // Done first in the handler: the form already holds its copy of the table, so
            // everything it saves from here on is based on an outdated record.
            seated = seatFromATablet(QStringLiteral("tab_3"));
            form->nameField()->setText(QStringLiteral("T3 Fenêtre"));
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSeatPlus")), Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSave")), Qt::LeftButton);
        },
        &seen);
    tap(QStringLiteral("tab_3"), Part::edit);
    ASSERT_EQ(seen, 1);
    // Makes sure that the seating really stored an order id. Otherwise the comparison in the
    // helper could pass by matching two empty values.
    EXPECT_EQ(seated.activeOrderId, QStringLiteral("order-77"));
    expectServiceKept(seated, t3Seats + 1, QStringLiteral("T3 Fenêtre"));

    // The stepper of a card drawn before the table was seated.
    const int t2 = rowOf(QStringLiteral("tab_2"));
    ASSERT_GE(t2, 0);
    // The count is taken from the card's own copy, since that is what the stepper starts from.
    const qint64 t2Seats = list()->tableModel()->tableAt(t2).seats;
    // No reload and no settling between this write and the tap: the card still shows the table as
    // it was before it was seated.
    seated = seatFromATablet(QStringLiteral("tab_2"));
    tap(QStringLiteral("tab_2"), Part::plus);
    expectServiceKept(seated, t2Seats + 1, QStringLiteral("T2"));

    // A table deleted while its form is open: said, and not brought back.
    onModal<TableFormDialog>(
        [&](TableFormDialog* form) {
            // Takes away the row under the open form. A plain save of the form's copy would create
            // the table again.
            people.db->hospitality().deleteTable(QStringLiteral("tab_6"));
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSave")), Qt::LeftButton);
        },
        &seen);
    tap(QStringLiteral("tab_6"), Part::edit);
    ASSERT_EQ(seen, 2);
    // The absence of the row is the point here; the notice alone would not prove that nothing was
    // written.
    EXPECT_FALSE(stored(QStringLiteral("tab_6")).has_value());
    EXPECT_EQ(CartViews::currentNoticeText(editor.get()), QStringLiteral("Table supprimée entre-temps."));
    EXPECT_FALSE(cardNames().contains(QStringLiteral("T6")));
}

// A leisure game running on a table holds up the deletion of the table and of its floor, whether
// it ran before the question or started while it was open; an ended game does not.
TEST_F(FloorPlanEditorTest, DeletingATableOrItsFloorIsRefusedWhileAGameRunsOnIt)
{
    startStation();
    openEditor();
    // Writes a session for a table with the given status. The id is derived from the table, so the
    // later call with the billed status names the same session and does not add a second one.
    const auto game = [&](const QString& tableId, BilliardSessionStatus status) {
        BilliardSession session;
        session.id = QStringLiteral("game-") + tableId;
        session.tableId = tableId;
        session.tableKind = TableKind::billiardPool;
        session.startedAt = QDateTime::currentDateTime().addSecs(-1800);
        session.status = status;
        holders().database().hospitality().saveBilliardSession(session);
    };
    struct Case {
        bool floor;
        QString tableId;
        bool startsWhileAsking;
        QString notice;
    };
    // Two deletions of a table and two of the floor, each once with the game already running and
    // once with it starting under the open question. All four tables stand on the main floor,
    // which is why one count of seven serves every case.
    const Case cases[] = {
        {false, QStringLiteral("tab_3"), false, QStringLiteral("Partie en cours sur la table T3 : arrêtez-la avant de supprimer.")},
        {false, QStringLiteral("tab_5"), true, QStringLiteral("Partie en cours sur la table T5 : arrêtez-la avant de supprimer.")},
        {true, QStringLiteral("tab_7"), false, QStringLiteral("Partie en cours sur la table T7 : arrêtez-la avant de supprimer.")},
        {true, QStringLiteral("tab_1"), true, QStringLiteral("Partie en cours sur la table T1 : arrêtez-la avant de supprimer.")},
    };
    for (const Case& c : cases) {
        const std::string label = (c.floor ? "floor, game on " : "table ") + c.tableId.toStdString();
        // The two questions have different object names, and the watch reacts only to the one this
        // case could raise.
        const QString question = c.floor ? QStringLiteral("editorDeleteFloorConfirm") : QStringLiteral("editorDeleteTableConfirm");
        int asked = 0;
        // A question that should not come is still answered yes, for the deletion to show;
        // the watch ends with the tap, leaving nothing pending.
        QTimer watch;
        // A timer with interval 0 fires whenever the event loop is idle, including the loop of a
        // modal dialog, so it can answer a question while the tap is still waiting for it.
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<PosDialogShell*>(widget); dialog && dialog->isVisible() && dialog->objectName() == question) {
                    // Stopped before anything else, because the click below can process events and
                    // would otherwise let the watch fire again on the same dialog.
                    watch.stop();
                    ++asked;
                    // Starts the game between the question and its answer. The deletion is refused
                    // only if the games are looked up again after the confirmation.
                    if (c.startsWhileAsking)
                        game(c.tableId, BilliardSessionStatus::active);
                    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("editorConfirmDelete")), Qt::LeftButton);
                    // The click may have closed the dialog, so the list of top-level widgets is
                    // not walked any further.
                    return;
                }
        });
        // Saved before the tap, so the first lookup already finds it and no question is expected.
        if (!c.startsWhileAsking)
            game(c.tableId, BilliardSessionStatus::active);
        watch.start();
        if (c.floor)
            click(editor.get(), QStringLiteral("editorDeleteFloor"));
        else
            tap(c.tableId, Part::remove);
        // Ends the watch when no question came, so it cannot answer a dialog of the next case.
        watch.stop();
        // Refused before the question when the game already ran.
        EXPECT_EQ(asked, c.startsWhileAsking ? 1 : 0) << label;
        EXPECT_EQ(CartViews::currentNoticeText(editor.get()), c.notice) << label;
        EXPECT_TRUE(stored(c.tableId).has_value()) << label;
        // Checked for table deletions too: table, floor and table count must all be as before,
        // whichever deletion was tried.
        EXPECT_EQ(restaurant->floors().size(), 2) << label;
        EXPECT_EQ(floorTables(QStringLiteral("floor_main")).size(), 7) << label;
        if (c.tableId == QStringLiteral("tab_3"))
            savePicture(editor.get(), QStringLiteral("floor_editor_delete_refused_game_running.png"));
        // Ends this game before the next case. A floor deletion names the table with a running
        // game, so one left over from an earlier case could change the notice expected next.
        game(c.tableId, BilliardSessionStatus::billed);
    }

    // Billed, the game no longer holds its table.
    QString title;
    QString body;
    int seen = 0;
    // The ordinary helper can be used again, because this time the question is certain to be
    // expected.
    answer(QStringLiteral("editorDeleteTableConfirm"), true, &title, &body, &seen);
    tap(QStringLiteral("tab_3"), Part::remove);
    ASSERT_EQ(seen, 1);
    EXPECT_FALSE(stored(QStringLiteral("tab_3")).has_value());
}

// Games that cannot be read may hold the table: nothing is deleted, and no question is asked.
TEST_F(FloorPlanEditorTest, DeletingATableIsRefusedWhenItsGamesCannotBeRead)
{
    startStation();
    openEditor();
    // Removing the table makes reading the sessions fail, which is different from finding none.
    // The editor was opened before, so only the lookup of the deletion meets the failure.
    holders().database().writer()->execute(QStringLiteral("DROP TABLE billiard_sessions"));
    // A question that should not come is still answered yes, for the deletion to show; the
    // watch ends with the tap, leaving nothing pending.
    int asked = 0;
    QTimer watch;
    watch.setInterval(0);
    // Works like the watch of the previous test: it looks for the visible question by its object
    // name and confirms it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<PosDialogShell*>(widget); dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("editorDeleteTableConfirm")) {
                watch.stop();
                ++asked;
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("editorConfirmDelete")), Qt::LeftButton);
                return;
            }
    });
    watch.start();
    tap(QStringLiteral("tab_3"), Part::remove);
    watch.stop();
    // The reading fails before the question, so the user is not asked to confirm something that
    // will not be done.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(CartViews::currentNoticeText(editor.get()), QStringLiteral("Parties en cours illisibles : suppression annulée, réessayez."));
    // An unreadable answer is treated like a running game: the table is kept and the notice asks
    // to try again.
    EXPECT_TRUE(stored(QStringLiteral("tab_3")).has_value());
}

TEST_F(FloorPlanEditorTest, TheTableFormsCapacityStepsAndTheFloorSectionNeedsTwoFloors)
{
    startStation();
    RestaurantTable big = *restaurant->findTableById(QStringLiteral("tab_4"));
    // Only this copy gets 30 seats. The stored row keeps its 6, which the last check of the test
    // uses.
    big.seats = 30;
    Floor only = restaurant->floors().first();
    // Built directly, without the editor, to pass a list of just one floor although the station
    // has two.
    TableFormDialog form(big, only, restaurant->tablesForFloor(only.id), {only}, *restaurant, view.get());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The section is not built at all when there is no second floor to move to, so the search
    // gives null and not a hidden widget.
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("tableFormFloorSection")), nullptr);
    auto* capacity = form.findChild<QLabel*>(QStringLiteral("tableFormCapacity"));
    auto* minus = form.findChild<QPushButton*>(QStringLiteral("tableFormSeatMinus"));
    auto* plus = form.findChild<QPushButton*>(QStringLiteral("tableFormSeatPlus"));
    // Collects all checked chips instead of looking for one, so an unexpected second checked chip
    // would show as well.
    const auto checkedChips = [&] {
        QStringList checked;
        for (QPushButton* chip : form.findChildren<QPushButton*>(QStringLiteral("tableFormSeatChip")))
            if (chip->isChecked())
                checked << TestSupport::shownText(chip->text());
        return checked;
    };
    EXPECT_EQ(capacity->text(), QStringLiteral("30 places"));
    // 30 matches none of the quick chips, so none is checked, and the count is shown as it is
    // without being cut.
    EXPECT_TRUE(checkedChips().isEmpty());
    QTest::mouseClick(plus, Qt::LeftButton);
    // Plus from 30 would be 31 and is held at 24, as the card's stepper does it.
    EXPECT_EQ(capacity->text(), QStringLiteral("24 places"));
    for (QPushButton* chip : form.findChildren<QPushButton*>(QStringLiteral("tableFormSeatChip")))
        if (chip->property("seats").toLongLong() == 2)
            QTest::mouseClick(chip, Qt::LeftButton);
    // Choosing a chip sets the count and leaves just that chip checked.
    EXPECT_EQ(checkedChips(), QStringList({QStringLiteral("2 pl.")}));
    QTest::mouseClick(minus, Qt::LeftButton);
    // From 2 down to 1. The form uses the same plural for one seat, unlike the card's line.
    EXPECT_EQ(capacity->text(), QStringLiteral("1 places"));
    // 1 is the lower limit, so the button that would go below it is switched off.
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_TRUE(checkedChips().isEmpty());
    // T4 is 180 wide: "Grande"; the rectangle stays where it is on its floor.
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("tableFormTemplate_2"))->isChecked());
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("tableFormTemplate_1")), Qt::LeftButton);
    savePicture(&form, QStringLiteral("floor_editor_table_form_edit.png"));
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("tableFormSave")), Qt::LeftButton);
    // The result is filled only by a successful save, so it is empty for a form that was left
    // without one.
    ASSERT_TRUE(form.result().has_value());
    EXPECT_EQ(form.result()->seats, 1);
    // The standard template of a rectangle, which replaces the 180-wide size the table came with.
    EXPECT_EQ(QSizeF(form.result()->width, form.result()->height), QSizeF(156, 100));
    // The table stays on its floor, so a new size does not send it through the search for a free
    // slot.
    EXPECT_EQ(QPointF(form.result()->posX, form.result()->posY), QPointF(80, 240));
    // The form writes nothing itself.
    EXPECT_EQ(stored(QStringLiteral("tab_4"))->seats, 6);
}

TEST_F(FloorPlanEditorTest, FloorsAreCreatedRenamedAndDeletedWithTheirConfirmations)
{
    startStation();
    openEditor();
    int seen = 0;
    onModal<FloorNameFormDialog>(
        [&](FloorNameFormDialog* form) {
            EXPECT_EQ(form->options().title, QStringLiteral("Nouvelle Salle / Zone de Restauration"));
            EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("floorNameLabel"))->text(),
                      QStringLiteral("Nom de la salle (ex: Salle Principale, Terrasse, Salon VIP)"));
            EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("floorNameAction"))->text(), QStringLiteral("Créer la Salle"));
            form->nameField()->setText(QStringLiteral("   "));
            // Calls the same path as the button with a blank name; the form must stay open for the
            // rest of the handler.
            form->submit();
            EXPECT_TRUE(form->isVisible());
            form->nameField()->setText(QStringLiteral("  Salon VIP  "));
            savePicture(form, QStringLiteral("floor_editor_floor_name_form.png"));
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("floorNameAction")), Qt::LeftButton);
        },
        &seen);
    click(editor.get(), QStringLiteral("editorNewFloor"));
    ASSERT_EQ(seen, 1);
    ASSERT_EQ(restaurant->floors().size(), 3);
    // The new floor comes last because floors are listed by their order index, and it gets the
    // highest one.
    const Floor vip = restaurant->floors().last();
    EXPECT_EQ(vip.name, QStringLiteral("Salon VIP"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^floor_[0-9a-f]{8}$")).match(vip.id).hasMatch());
    // Two floors with the indexes 0 and 1 are there already, so the next is 2.
    EXPECT_EQ(vip.orderIndex, 2);
    EXPECT_EQ(vip.gridWidth, 1200);
    EXPECT_FALSE(vip.colorHex.has_value());
    // A floor just created becomes the current one in the editor and the selected one in the
    // state, ready for its first tables.
    EXPECT_EQ(editor->currentFloorId(), vip.id);
    EXPECT_EQ(restaurant->selectedFloor()->id, vip.id);
    EXPECT_EQ(text(QStringLiteral("editorEmptyTitle")), QStringLiteral("Aucune table dans \"Salon VIP\""));

    onModal<FloorNameFormDialog>(
        [&](FloorNameFormDialog* form) {
            EXPECT_EQ(form->options().title, QStringLiteral("Renommer \"Salon VIP\""));
            EXPECT_EQ(form->nameField()->text(), QStringLiteral("Salon VIP"));
            form->nameField()->setText(QStringLiteral("Mezzanine"));
            QTest::keyClick(form->nameField(), Qt::Key_Return);
        },
        &seen);
    click(editor.get(), QStringLiteral("editorRenameFloor"));
    ASSERT_EQ(seen, 2);
    const Floor renamed = restaurant->floors().last();
    // A rename changes the name alone. The id has to stay, since the tables refer to their floor
    // by it, and so does the position in the order.
    EXPECT_EQ(renamed.id, vip.id);
    EXPECT_EQ(renamed.name, QStringLiteral("Mezzanine"));
    EXPECT_EQ(renamed.orderIndex, 2);

    // A floor without tables: the short text; with tables, their number.
    QString title;
    QString body;
    answer(QStringLiteral("editorDeleteFloorConfirm"), true, &title, &body, &seen);
    click(editor.get(), QStringLiteral("editorDeleteFloor"));
    ASSERT_EQ(seen, 3);
    EXPECT_EQ(title, QStringLiteral("Supprimer la salle \"Mezzanine\" ?"));
    EXPECT_EQ(body, QStringLiteral("Cette action supprimera définitivement la salle \"Mezzanine\"."));
    EXPECT_EQ(restaurant->floors().size(), 2);
    // The deleted floor was the current one, so the editor falls back to the first that is left.
    EXPECT_EQ(editor->currentFloorId(), QStringLiteral("floor_main"));

    editor->selectFloorChip(QStringLiteral("floor_terrasse"));
    settle();
    // Refused first, with the floor count checked afterwards, then confirmed: the number of tables
    // in the text must not be the only sign that the question was asked.
    answer(QStringLiteral("editorDeleteFloorConfirm"), false, &title, &body, &seen);
    click(editor.get(), QStringLiteral("editorDeleteFloor"));
    ASSERT_EQ(seen, 4);
    EXPECT_EQ(body, QStringLiteral("Cette action supprimera définitivement la salle \"Terrasse Extérieure\" ainsi que ses 5 table(s)."));
    EXPECT_EQ(restaurant->floors().size(), 2);
    answer(QStringLiteral("editorDeleteFloorConfirm"), true, &title, &body, &seen);
    click(editor.get(), QStringLiteral("editorDeleteFloor"));
    ASSERT_EQ(seen, 5);
    EXPECT_EQ(restaurant->floors().size(), 1);
    // The tables of a deleted floor go with it. T10 is looked up in the database, so a table left
    // behind without a floor would be found.
    EXPECT_FALSE(stored(QStringLiteral("tab_10")).has_value());
    EXPECT_EQ(editor->currentFloorId(), QStringLiteral("floor_main"));

    // The last floor is never deleted.
    click(editor.get(), QStringLiteral("editorDeleteFloor"));
    // No answer is registered for this click, because the refusal comes as a notice in the editor
    // and not as a question.
    EXPECT_EQ(restaurant->floors().size(), 1);
    EXPECT_EQ(CartViews::currentNoticeText(editor.get()),
              QStringLiteral("Impossible de supprimer la dernière salle. Au moins une zone doit rester active."));
}

// A floor the store refuses: the form stays open with its name and says why; once the store
// takes floors again, the same form creates it, once.
TEST_F(FloorPlanEditorTest, ARefusedNewFloorKeepsTheFormAndItsName)
{
    startStation();
    openEditor();
    // The trigger makes SQLite abort each insert into the floors table, which stands in for a
    // store that refuses the write.
    people.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_floor BEFORE INSERT ON floors BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // Removes the trigger even if an assertion ends the test early. IF EXISTS is needed because
    // the handler normally has dropped it by then.
    const auto dropTrigger = qScopeGuard([&] { people.db->writer()->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_floor")); });
    int seen = 0;
    onModal<FloorNameFormDialog>(
        [&](FloorNameFormDialog* form) {
            form->nameField()->setText(QStringLiteral("Patio"));
            QTest::keyClick(form->nameField(), Qt::Key_Return);
            // Gives a form that wrongly closes, and a notice shown late, the chance to do so
            // before the checks.
            QCoreApplication::processEvents();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->nameField()->text(), QStringLiteral("Patio"));
            EXPECT_TRUE(CartViews::currentNoticeText(form).startsWith(QStringLiteral("Enregistrement impossible"))) << CartViews::currentNoticeText(form).toStdString();
            // The state must not hold a floor that the database refused, or the plan would show
            // one that is gone after the next reload.
            EXPECT_EQ(restaurant->floors().size(), 2);
            // The store works again while the same form is still open, so the second Enter repeats
            // the save with the name already typed.
            people.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_floor"));
            QTest::keyClick(form->nameField(), Qt::Key_Return);
        },
        &seen);
    click(editor.get(), QStringLiteral("editorNewFloor"));
    ASSERT_EQ(seen, 1);
    // Three and not four: the refused attempt left nothing behind that the second one could
    // double.
    ASSERT_EQ(restaurant->floors().size(), 3);
    EXPECT_EQ(restaurant->floors().last().name, QStringLiteral("Patio"));
    EXPECT_EQ(editor->currentFloorId(), restaurant->floors().last().id);
}

TEST_F(FloorPlanEditorTest, BatchGenerationNumbersFromTheFloorsCountAndFillsFreeSlots)
{
    startStation();
    Floor patio;
    patio.id = QStringLiteral("floor_patio");
    patio.name = QStringLiteral("Patio");
    patio.orderIndex = 2;
    // A fresh floor without tables, so the numbering starts at T1 and every slot of the grid is
    // free.
    restaurant->saveFloor(patio);
    restaurant->selectFloor(patio.id);
    openEditor();
    int seen = 0;
    onModal<TableBatchDialog>(
        [&](TableBatchDialog* form) {
            auto* summary = form->findChild<QLabel*>(QStringLiteral("tableBatchSummary"));
            auto* generate = form->findChild<QPushButton*>(QStringLiteral("tableBatchGenerate"));
            // Six is the count offered at first; the label and the button are derived from it and
            // from the tables already on the floor.
            EXPECT_EQ(summary->text(), QStringLiteral("Placement automatique sur le plan 2D (T1 à T6)"));
            EXPECT_EQ(generate->text(), QStringLiteral("Générer 6 Tables"));
            // Chips are chosen by the value of their property and not by their text, which keeps
            // the test independent of the wording.
            for (QPushButton* chip : form->findChildren<QPushButton*>(QStringLiteral("tableBatchCountChip")))
                if (chip->property("count").toInt() == 8)
                    QTest::mouseClick(chip, Qt::LeftButton);
            EXPECT_EQ(summary->text(), QStringLiteral("Placement automatique sur le plan 2D (T1 à T8)"));
            EXPECT_EQ(generate->text(), QStringLiteral("Générer 8 Tables"));
            savePicture(form, QStringLiteral("floor_editor_batch_form.png"));
            // Back to six, which shows that the last choice counts and not the highest or the
            // first.
            for (QPushButton* chip : form->findChildren<QPushButton*>(QStringLiteral("tableBatchCountChip")))
                if (chip->property("count").toInt() == 6)
                    QTest::mouseClick(chip, Qt::LeftButton);
            QTest::mouseClick(generate, Qt::LeftButton);
        },
        &seen);
    click(editor.get(), QStringLiteral("editorBatch"));
    ASSERT_EQ(seen, 1);
    QList<RestaurantTable> made = floorTables(patio.id);
    ASSERT_EQ(made.size(), 6);
    QList<QPointF> positions;
    for (const RestaurantTable& table : made) {
        positions << QPointF(table.posX, table.posY);
        EXPECT_EQ(QSizeF(table.width, table.height), QSizeF(112, 112));
        EXPECT_EQ(table.seats, 4);
        EXPECT_EQ(table.shape, TableShape::square);
    }
    EXPECT_EQ(cardNames(), QStringList({"T1", "T2", "T3", "T4", "T5", "T6"}));
    // The same six positions the placement rules give one by one, so each table of the batch is
    // placed with the earlier ones already counted as taken.
    EXPECT_EQ(positions, QList<QPointF>({{80, 80}, {300, 80}, {500, 80}, {720, 80}, {920, 80}, {80, 280}}));

    // Four 8-seat rectangles after the six: T7 to T10 on the next free cells, 184 × 108.
    onModal<TableBatchDialog>(
        [&](TableBatchDialog* form) {
            for (QPushButton* chip : form->findChildren<QPushButton*>(QStringLiteral("tableBatchCountChip")))
                if (chip->property("count").toInt() == 4)
                    QTest::mouseClick(chip, Qt::LeftButton);
            for (QPushButton* chip : form->findChildren<QPushButton*>(QStringLiteral("tableBatchSeatChip")))
                if (chip->property("seats").toLongLong() == 8)
                    QTest::mouseClick(chip, Qt::LeftButton);
            // The shape is set after the seats, but the size depends on both: a rectangle of 8
            // seats is 184 × 108.
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("shapeTile_rectangle")), Qt::LeftButton);
            EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("tableBatchSummary"))->text(),
                      QStringLiteral("Placement automatique sur le plan 2D (T7 à T10)"));
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableBatchGenerate")), Qt::LeftButton);
        },
        &seen);
    click(editor.get(), QStringLiteral("editorBatch"));
    ASSERT_EQ(seen, 2);
    made = floorTables(patio.id);
    ASSERT_EQ(made.size(), 10);
    const auto t9 = std::find_if(made.begin(), made.end(), [](const RestaurantTable& t) { return t.name == QStringLiteral("T9"); });
    ASSERT_NE(t9, made.end());
    // The six tables take cells 0 to 5, so T7 gets cell 6, T8 cell 7 and T9 cell 8, which is
    // column 3 of row 1: (720, 280).
    EXPECT_EQ(QPointF(t9->posX, t9->posY), QPointF(720, 280));
    EXPECT_EQ(QSizeF(t9->width, t9->height), QSizeF(184, 108));
    EXPECT_EQ(t9->shape, TableShape::rectangle);
}

TEST_F(FloorPlanEditorTest, RearrangingFollowsNameOrderAndKeepsTheServiceState)
{
    startStation();
    Floor patio;
    patio.id = QStringLiteral("floor_patio");
    patio.name = QStringLiteral("Patio");
    patio.orderIndex = 2;
    restaurant->saveFloor(patio);
    // All ten are stacked on one point, so no position after the arrangement can be left over from
    // before it.
    for (int i = 1; i <= 10; ++i)
        people.db->hospitality().saveTable(TableBatchPlacement::newDiningTable(patio.id, QStringLiteral("T") + QString::number(i), 4,
                                                                               TableShape::square, QPointF(600, 600), QSizeF(112, 112)));
    // The tables went straight into the database; the state has to read them before it can give
    // their ids or select a floor with them.
    restaurant->loadRestaurantData(true, true);
    restaurant->selectFloor(patio.id);
    const QString t3 = floorTables(patio.id).at(3).id; // T3: the list is T1, T10, T2, T3…
    // Gives one table a status in service, so that the arrangement can be seen to change places
    // and nothing else.
    people.db->hospitality().updateTableStatus(t3, TableStatus::billRequested);
    restaurant->loadRestaurantData(true, true);
    openEditor();
    click(editor.get(), QStringLiteral("editorArrange"));
    // Looked up by name, because the ids are random and the order of the list is what is being
    // tested.
    QMap<QString, RestaurantTable> byName;
    for (const RestaurantTable& table : floorTables(patio.id))
        byName.insert(table.name, table);
    // Names sort as text, so T10 stands second and takes column 1. T4 is the fifth and ends the
    // first row at 80 + 4 × 210 = 920; T5 starts the next at 80 + 190 = 270.
    const QMap<QString, QPointF> expected = {{"T1", {80, 80}}, {"T10", {290, 80}}, {"T2", {500, 80}}, {"T3", {710, 80}}, {"T4", {920, 80}},
                                             {"T5", {80, 270}}, {"T6", {290, 270}}, {"T9", {920, 270}}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(QPointF(byName.value(it.key()).posX, byName.value(it.key()).posY), it.value()) << it.key().toStdString();
    EXPECT_EQ(byName.value(QStringLiteral("T3")).status, TableStatus::billRequested);
    // The arrangement moves tables but does not resize them.
    EXPECT_EQ(byName.value(QStringLiteral("T3")).width, 112);
}

// The editor is a manager's tool: a cashier needs a supervisor's PIN, refused nothing opens;
// the administrator goes straight in.
TEST_F(FloorPlanEditorTest, OpeningAsksACashierForASupervisor)
{
    // Set up by hand and without openEditor, because openFor builds and runs its own editor and
    // the question is whether it does so at all.
    ASSERT_NE(startRestaurant(QSize(1366, 768)), nullptr);
    restaurant = std::make_unique<RestaurantProvider>(*people.db);
    restaurant->loadRestaurantData();
    int editors = 0;
    // Closes the editor as soon as it opens, since openFor returns only afterwards. The counter
    // shows how often an editor appeared.
    onModal<FloorPlanEditorDialog>([](FloorPlanEditorDialog* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("editorDone")), Qt::LeftButton); },
                                   &editors);
    FloorPlanEditorDialog::openFor(view.get(), *restaurant);
    EXPECT_EQ(editors, 1);

    // Logs the administrator out and a cashier in, on the same view and the same state; only the
    // rights differ from the first call.
    people.auth->logout();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    int asked = 0;
    // Refuses the request. The editor counter staying at 1 afterwards shows that nothing was
    // opened behind it.
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { pin->reject(); }, &asked);
    FloorPlanEditorDialog::openFor(view.get(), *restaurant);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editors, 1);
}

// On a narrow till the cards go to one column and the table buttons to a row of their own.
TEST_F(FloorPlanEditorTest, NarrowWindowGivesOneColumnOfCards)
{
    startStation(QSize(800, 600));
    openEditor();
    // Both sides are the window's less 32: 800 − 32 = 768 and 600 − 32 = 568. The width limit of
    // 1040 plays no part here.
    EXPECT_EQ(editor->width(), 768);
    EXPECT_EQ(editor->height(), 568);
    EXPECT_EQ(list()->columns(), 1);
    EXPECT_GT(cardRect(QStringLiteral("tab_2")).y(), cardRect(QStringLiteral("tab_1")).y());
    // The same left edge and a greater top edge together mean that the cards are stacked and not
    // merely shifted.
    EXPECT_EQ(cardRect(QStringLiteral("tab_2")).x(), cardRect(QStringLiteral("tab_1")).x());
    savePicture(editor.get(), QStringLiteral("floor_editor_narrow.png"));
}

// A hall of thirty tables in every status and shape, current in the editor.
class FloorPlanEditorHallTest : public FloorPlanEditorTest {
protected:
    // Needs startStation first, as it writes through the restaurant state. It selects the hall
    // before the editor is opened, and the editor starts on the selected floor.
    void seedHall()
    {
        Floor hall;
        hall.id = QStringLiteral("floor_hall");
        hall.name = QStringLiteral("Grande Salle");
        hall.orderIndex = 2;
        restaurant->saveFloor(hall);
        // Four shapes and five statuses are picked by i % 4 and i % 5. As 4 and 5 share no factor,
        // twenty tables in a row cover each pairing once, and thirty cover them all.
        const TableShape shapes[] = {TableShape::round, TableShape::square, TableShape::rectangle, TableShape::booth};
        const TableStatus statuses[] = {TableStatus::free, TableStatus::occupied, TableStatus::kitchenSent, TableStatus::billRequested,
                                        TableStatus::paidCleaning};
        for (int i = 1; i <= 30; ++i) {
            // Seats run from 1 to 8 through 1 + i % 8. All tables share one position, which is no
            // matter here: the cards follow the names and not the plan.
            RestaurantTable table = TableBatchPlacement::newDiningTable(hall.id, QStringLiteral("T") + QString::number(i), 1 + i % 8, shapes[i % 4],
                                                                        QPointF(80, 80), QSizeF(112, 112));
            people.db->hospitality().saveTable(table);
            // Multiples of five would get the free status, which a new table already has, so they
            // need no update.
            if (i % 5 != 0)
                people.db->hospitality().updateTableStatus(table.id, statuses[i % 5]);
        }
        restaurant->loadRestaurantData(true, true);
        restaurant->selectFloor(hall.id);
    }
};

TEST_F(FloorPlanEditorHallTest, ThirtyTablesScrollInTwoColumnsAndTheLastCardAnswersItsTaps)
{
    startStation();
    seedHall();
    openEditor();
    ASSERT_EQ(cardNames().size(), 30);
    // The first ten characters are "30 tables " with the blank. The seats and free tables that
    // follow are left out of the comparison.
    EXPECT_EQ(text(QStringLiteral("editorSummary")).left(10), QStringLiteral("30 tables "));
    savePicture(editor.get(), QStringLiteral("floor_editor_thirty_tables.png"));
    // The list orders by name: T1, T10 … T19, T2, T20 … the last is T9.
    const QString last = list()->tableModel()->tableAt(29).id;
    EXPECT_EQ(list()->tableModel()->tableAt(29).name, QStringLiteral("T9"));
    // T9 was seeded with 1 + 9 % 8 = 2 seats, so the plus below makes 3 and the later minus brings
    // it back to 2.
    const qint64 seats = stored(last)->seats;
    tap(last, Part::plus);
    EXPECT_EQ(stored(last)->seats, seats + 1);
    // The redraw the save brought keeps the list where it was scrolled to.
    EXPECT_GT(list()->verticalScrollBar()->value(), 0);
    // The card is still under the finger after its save. A redraw that jumped back to the top
    // would leave it outside the viewport.
    EXPECT_TRUE(list()->viewport()->rect().contains(cardRect(last).center()));
    savePicture(editor.get(), QStringLiteral("floor_editor_thirty_tables_scrolled.png"));

    // Arabic, the whole station turned before the editor opens: the cards mirror, their buttons
    // still answer where they are drawn.
    editor.reset();
    // Set while no editor is open, so the next one is built under the mirrored direction from the
    // start.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    openEditor();
    settle();
    ASSERT_EQ(list()->layoutDirection(), Qt::RightToLeft);
    // In a mirrored card the stepper is on the right and the delete button on the left.
    EXPECT_GT(cardRect(last, Part::minus).x(), cardRect(last, Part::remove).x());
    tap(last, Part::minus);
    // The minus undoes the earlier plus, so the stored count is the one read at the beginning. A
    // tap that landed on the unmirrored place would have hit another button.
    EXPECT_EQ(stored(last)->seats, seats);
    savePicture(editor.get(), QStringLiteral("floor_editor_thirty_tables_rtl.png"));
    // The name ends beside the shape's badge, now at the right.
    const QImage shot = list()->viewport()->grab().toImage();
    const QRect card = cardRect(last);
    // The card's own background, taken near its top edge in the middle, serves as the reference
    // for telling ink from ground.
    const int ground = shot.pixelColor(card.center().x(), card.top() + 4).lightness();
    int rightmost = -1;
    // Scans from the middle of the card to 60 pixels before its right edge, so the shape's badge
    // is left out and only the name can be found, in the band 12 to 34 pixels below the top.
    for (int x = card.center().x(); x < card.right() - 60; ++x)
        for (int y = card.top() + 12; y <= card.top() + 34; ++y)
            if (std::abs(shot.pixelColor(x, y).lightness() - ground) > 60) {
                // Columns are visited from left to right, so the last one kept is the rightmost
                // with ink. One dark pixel is enough for a column.
                rightmost = x;
                break;
            }
    // The ink must end between 60 and 110 pixels from the right edge. If no ink was found the
    // value is still −1 and the check fails.
    EXPECT_GT(rightmost, card.right() - 110);
    // The footer's hint reads from beside its icon, now at the right.
    auto* hint = editor->findChild<QLabel*>(QStringLiteral("editorFooterHint"));
    // The label's place is mapped into the editor, because the ink is measured in the editor's
    // coordinates.
    const QRect hintBox(hint->mapTo(editor.get(), QPoint(0, 0)), hint->size());
    const std::pair<int, int> hintInk = ReadingOrder::inkColumnsIn(editor.get(), hint, 60);
    // A negative first column means that no ink was found, and comparing its end would then say
    // nothing.
    ASSERT_GE(hintInk.first, 0);
    EXPECT_GE(hintInk.second, hintBox.right() - 6);
    // And the cards read the same when the editor alone is turned.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The application was just set back to left to right, so any mirroring now comes from the
    // editor's own direction, which Qt hands down to its child widgets.
    editor->setLayoutDirection(Qt::RightToLeft);
    settle();
    // Compared pixel for pixel with the earlier picture, which also needs the list to be at the
    // same scroll position as before.
    EXPECT_EQ(list()->viewport()->grab().toImage(), shot);
}

TEST_F(FloorPlanEditorHallTest, OnANarrowTillThirtyTablesTakeOneCompactColumn)
{
    // Narrower than the single-column test above, so that the cards also have to switch to their
    // compact form.
    startStation(QSize(420, 700));
    seedHall();
    openEditor();
    ASSERT_EQ(cardNames().size(), 30);
    EXPECT_EQ(list()->columns(), 1);
    EXPECT_TRUE(list()->isCompact());
    // The buttons stay whole within their card.
    const QString first = list()->tableModel()->tableAt(0).id;
    // The delete button is the one checked against the card's bounds; a row of buttons too wide
    // for the card would push it out.
    EXPECT_TRUE(cardRect(first).contains(cardRect(first, Part::remove)));
    // The stepper must end before the other buttons begin, so no two of them share a place where a
    // tap could be ambiguous.
    EXPECT_LT(cardRect(first, Part::plus).right(), cardRect(first, Part::duplicate).left());
    savePicture(editor.get(), QStringLiteral("floor_editor_thirty_tables_narrow.png"));
}

// The keyboard: arrows between cards, Tab through the current card's buttons and on to the next
// card, Enter or Space on the button it stands on, Enter on the card itself (or a tap on its
// body) edits the table; what it stands on survives the redraw its own save brings.
TEST_F(FloorPlanEditorHallTest, TheKeyboardWalksTheCardsAndTheirButtons)
{
    startStation();
    seedHall();
    openEditor();
    // Kept for the whole test, which is fine because the editor is not reopened; saves redraw the
    // same list.
    FloorPlanEditorTableList* cards = list();
    cards->setFocus();
    cards->setCurrentIndex(cards->tableModel()->index(0));
    EXPECT_EQ(cards->currentPart(), Part::none);
    QTest::keyClick(cards, Qt::Key_Down);
    // With two columns, Down goes from row 0 to row 2 of the model, the card directly below.
    ASSERT_EQ(cards->currentIndex().row(), 2);
    const RestaurantTable third = cards->tableModel()->tableAt(2);
    // More than one seat keeps the minus enabled. The names sort as T1, T10, T11, so this is T11
    // with 1 + 11 % 8 = 4 seats.
    ASSERT_GT(third.seats, 1);
    // Minus, then plus.
    QTest::keyClick(cards, Qt::Key_Tab);
    EXPECT_EQ(cards->currentPart(), Part::minus);
    QTest::keyClick(cards, Qt::Key_Tab);
    EXPECT_EQ(cards->currentPart(), Part::plus);
    QTest::keyClick(cards, Qt::Key_Return);
    settle();
    EXPECT_EQ(stored(third.id)->seats, third.seats + 1);
    // Enter is used up by the list. If it went on to the dialog, it could close the editor.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(cards->currentIndex().row(), 2);
    // The save made the list draw again. Card and button must both be kept, or the next key would
    // act on something else; the Space below depends on it.
    EXPECT_EQ(cards->currentPart(), Part::plus);
    QTest::keyClick(cards, Qt::Key_Space);
    settle();
    EXPECT_EQ(stored(third.id)->seats, third.seats + 2);
    savePicture(editor.get(), QStringLiteral("floor_editor_keyboard_focus.png"));

    // Past the delete button, Tab goes to the next card; Backtab comes back to its delete.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(cards, Qt::Key_Tab);
    // Three steps after plus, so two further buttons lie between the stepper and the delete
    // button.
    EXPECT_EQ(cards->currentPart(), Part::remove);
    QTest::keyClick(cards, Qt::Key_Tab);
    EXPECT_EQ(cards->currentIndex().row(), 3);
    // Tab enters the next card on the card itself and not on its first button, so Enter there
    // would open the form.
    EXPECT_EQ(cards->currentPart(), Part::none);
    QTest::keyClick(cards, Qt::Key_Backtab);
    EXPECT_EQ(cards->currentIndex().row(), 2);
    // Going backwards enters a card at its last button, the mirror image of the way forward.
    EXPECT_EQ(cards->currentPart(), Part::remove);

    // Enter on the card itself, and a tap on its body, open the table's form.
    QStringList titles;
    // Two handlers are registered ahead, one for each of the two openings below. Both only note
    // the title and leave the form without saving.
    int seen = 0;
    for (int i = 0; i < 2; ++i)
        onModal<TableFormDialog>(
            [&](TableFormDialog* form) {
                titles << form->options().title;
                form->reject();
            },
            &seen);
    // Pressed while the delete button of row 2 was current. The Enter that follows must open the
    // form, so moving by arrow has to go back to the card itself.
    QTest::keyClick(cards, Qt::Key_Up);
    ASSERT_EQ(cards->currentIndex().row(), 0);
    QTest::keyClick(cards, Qt::Key_Enter);
    settle();
    tap(cards->tableModel()->tableAt(1).id, Part::none);
    ASSERT_EQ(seen, 2);
    EXPECT_EQ(titles, QStringList({QStringLiteral("Modifier la Table ") + cards->tableModel()->tableAt(0).name,
                                   QStringLiteral("Modifier la Table ") + cards->tableModel()->tableAt(1).name}));
    // A tap moves the keyboard's place to the card that was tapped, so keys and taps can be mixed.
    EXPECT_EQ(cards->currentIndex().row(), 1);

    // Before the first card, Backtab leaves the list for the editor's other controls.
    cards->setCurrentIndex(cards->tableModel()->index(0));
    QTest::keyClick(cards, Qt::Key_Backtab);
    // The list must not swallow Backtab on its first card, or the keyboard could not get out of it
    // that way.
    EXPECT_NE(editor->focusWidget(), cards);
}

// A table renamed or moved to another floor in its form while a check is open on it: the check
// takes the new name and floor, on this till and as stored for the others, so that its kitchen
// tickets and its receipt name the table as the plan now does.
TEST_F(FloorPlanEditorTest, ACheckFollowsItsTableRenamedOrMovedInTheForm)
{
    startStation();
    // The floor's name is given to the check when it is opened, so the check holds copies of both
    // names, and these would go stale after the rename.
    cart().openOrSwitchToTableTab(*restaurant->findTableById(QStringLiteral("tab_2")), QStringLiteral("Salle Principale"));
    addDish(steak);
    openEditor();
    int seen = 0;
    onModal<TableFormDialog>(
        [&](TableFormDialog* form) {
            // Name and floor are changed in one save, so both have to reach the check together.
            form->nameField()->setText(QStringLiteral("T20"));
            for (QPushButton* chip : form->findChildren<QPushButton*>(QStringLiteral("tableFormFloorChip")))
                if (chip->property("floorId").toString() == QStringLiteral("floor_terrasse"))
                    QTest::mouseClick(chip, Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("tableFormSave")), Qt::LeftButton);
        },
        &seen);
    tap(QStringLiteral("tab_2"), Part::edit);
    ASSERT_EQ(seen, 1);
    ASSERT_EQ(stored(QStringLiteral("tab_2"))->name, QStringLiteral("T20"));
    // Looked up by the table's id, which neither the rename nor the move changes.
    const std::optional<OrderTab> check = cart().findTabForTable(QStringLiteral("tab_2"));
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->tableName, QStringLiteral("T20"));
    EXPECT_EQ(check->title, QStringLiteral("Table T20"));
    EXPECT_EQ(check->floorName, QStringLiteral("Terrasse Extérieure"));
    // The dish entered before is still there: the check was updated and not opened anew.
    EXPECT_EQ(check->items.size(), 1);
    // Reads the open checks as the database holds them, not as the cart does. Empty when the table
    // has none stored.
    const auto storedName = [&] {
        for (const QVariantMap& row : people.db->hospitality().getOpenOrderTabs())
            if (row.value(QStringLiteral("table_id")).toString() == QStringLiteral("tab_2"))
                return row.value(QStringLiteral("table_name")).toString();
        return QString();
    };
    // Polled and not read once, because the stored check may follow a moment after the cart has
    // changed.
    KAVRI_WAIT_TRUE(storedName() == QStringLiteral("T20"), 5000);
}

// Under Arabic the form's quick seat chips still read "12 pl.": the figure first, the closing
// point last.
TEST_F(FloorPlanEditorTest, UnderArabicTheSeatChipsReadAsWritten)
{
    startStation();
    // Made before the form, so that the form is laid out from right to left from the beginning.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    const Floor floor = restaurant->floors().first();
    // No table is given, so this is the form for a new one; the seat chips are the same in both
    // uses.
    TableFormDialog form(std::nullopt, floor, restaurant->tablesForFloor(floor.id), restaurant->floors(), *restaurant, view.get());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QList<QPushButton*> chips = form.findChildren<QPushButton*>(QStringLiteral("tableFormSeatChip"));
    // Guards the loop below, which would pass without checking anything if no chip were found.
    ASSERT_EQ(chips.size(), 6);
    for (QPushButton* chip : chips) {
        const QString figure = QString::number(chip->property("seats").toLongLong());
        // The text is compared as shown, with any marks that only steer the direction left out.
        EXPECT_EQ(TestSupport::shownText(chip->text()), figure + QStringLiteral(" pl."));
        // Compares where the two parts are drawn: the figure must be to the left of "pl." even in
        // a right-to-left line. The stored order of the characters alone would not show this.
        EXPECT_LT(ReadingOrder::drawnAt(chip->text(), chip->font(), Qt::RightToLeft, figure),
                  ReadingOrder::drawnAt(chip->text(), chip->font(), Qt::RightToLeft, QStringLiteral("pl.")))
            << chip->text().toStdString();
    }
    savePicture(&form, QStringLiteral("floor_editor_table_form_rtl.png"));
}
