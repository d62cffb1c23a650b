/*
 * Checks how waiters are given sections of tables: first the waiter colours and the tile grid's
 * sizing on their own, then the assignment dialog driven by mouse and keys. The dialog tests share
 * a fixture that copies each table's assignment before the test and writes it back afterwards,
 * because the tables live in the process's database. A typical test writes assignments straight
 * into that database, reloads the floor plan, opens the dialog, picks a brush and taps tiles. It
 * then compares the stored rows with what the tiles and brush counts show. Assignments must be
 * written before the dialog opens if the dialog is to start from them.
 */
#include "order_panel_fixture.h"

#include <QScrollArea>
#include <QStackedWidget>

#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/table_access_gate.h"
#include "views/restaurant/waiter_section_assignment_dialog.h"
#include "views/restaurant/waiter_section_brush_chip.h"
#include "views/restaurant/waiter_section_colors.h"
#include "views/restaurant/waiter_section_table_model.h"

namespace {

QColor hex(const char* text)
{
    return QColor(QString::fromLatin1(text));
}

// Who a table is assigned to, as stored. The two parts are compared separately, so a right name
// with a wrong id is still a mismatch, and a default Assigned{} stands for a table that nobody
// holds.
struct Assigned {
    std::optional<qint64> id;
    std::optional<QString> name;
    bool operator==(const Assigned&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages, so it has to sit in
// the same namespace as Assigned. A free table prints as "null/null".
std::ostream& operator<<(std::ostream& out, const Assigned& a)
{
    return out << (a.id ? QString::number(*a.id).toStdString() : "null") << "/" << a.name.value_or(QStringLiteral("null")).toStdString();
}

// Reads the row from the database, not from the provider or the dialog's model, so it proves that
// a write really arrived. An unknown table gives the same empty value as a free one; the recorded
// failure is what tells them apart.
Assigned assignedOf(const QString& tableId)
{
    const std::optional<RestaurantTable> table = PosDatabase::instance().hospitality().getTable(tableId);
    EXPECT_TRUE(table.has_value()) << tableId.toStdString();
    return table ? Assigned{table->assignedWaiterId, table->assignedWaiterName} : Assigned{};
}

} // namespace

TEST(WaiterSectionColor, ByIdModuloEightElseByTheTrimmedLowerCasedName)
{
    struct Case {
        std::optional<qint64> id;
        std::optional<QString> name;
        const char* colour;
    };
    // Ids 9 and 1 share a colour because both leave 1 when divided by 8. Likewise 8 leaves 0, 12
    // leaves 4 and 15 leaves 7, so the last entry of the palette is reached too.
    const Case cases[] = {
        {9, std::nullopt, "#059669"},
        {12, std::nullopt, "#DB2777"},
        {8, QStringLiteral("Sara"), "#2563EB"}, // the id decides, not the name
        {15, QString(), "#4F46E5"},
        {1, QStringLiteral("Karim"), "#059669"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaiterSectionAssignmentDialog::colorForWaiter(c.id, c.name), hex(c.colour)) << (c.id ? *c.id : -1);

    // Without an id of at least 1, the name decides, however it is typed.
    const QColor sara = WaiterSectionAssignmentDialog::colorForWaiter(std::nullopt, QStringLiteral("sara"));
    for (const std::optional<qint64> id : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(-4)})
        EXPECT_EQ(WaiterSectionAssignmentDialog::colorForWaiter(id, QStringLiteral("  SARA ")), sara);
    // A missing name and a name of blanks only must end up the same, since trimming leaves nothing
    // of the second.
    EXPECT_EQ(WaiterSectionAssignmentDialog::colorForWaiter(std::nullopt, std::nullopt),
              WaiterSectionAssignmentDialog::colorForWaiter(std::nullopt, QStringLiteral("   ")));
    // Names are spread over the palette, and each colour is one of it.
    QSet<QRgb> seen;
    for (const char* name : {"Sara", "Karim", "Samira", "Youssef", "Amine", "Fatima", "Omar", "Nadia", "Hicham", "Imane"}) {
        const int index = WaiterSectionColors::paletteIndexFor(std::nullopt, QString::fromLatin1(name));
        // These two are ASSERTs because the index is used on the palette array just below; a value
        // out of range has to end the test before that read.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, WaiterSectionColors::kPaletteSize);
        seen.insert(WaiterSectionColors::kPalette[index]);
    }
    // Ten names cannot all differ over eight colours, so the bound asks only for a reasonable
    // spread and leaves room for collisions.
    EXPECT_GE(seen.size(), 4);
}

// The grid's cells hold tiles of at most 170, 12 apart, in as few columns as that allows.
TEST(WaiterSectionGrid, CellsFitTheRowWithTilesOfAtMost170)
{
    for (const int width : {888, 640, 396, 182, 120}) {
        const QSize cell = WaiterSectionTileDelegate::cellFor(width);
        // A row narrower than one cell would give 0 columns by integer division, yet one column is
        // still shown.
        const int columns = std::max(1, width / cell.width());
        const int tile = cell.width() - WaiterSectionTileDelegate::kSpacing;
        // The columns together must not overrun the row, except where a single cell is already
        // wider than the row.
        EXPECT_LE(columns * cell.width(), std::max(width, cell.width())) << width;
        EXPECT_LE(tile, WaiterSectionTileDelegate::kMaxTileWidth) << width;
        // One column fewer would need tiles wider than 170.
        if (columns > 1) {
            // At 888, five columns is the fewest allowed: four would need tiles of (888 + 12) / 4
            // - 12 = 213. Six would fail here, since five columns already manage with 900 / 5 - 12
            // = 168. The spacing is added to the width first because n tiles have only n - 1 gaps
            // between them.
            EXPECT_GT((width + WaiterSectionTileDelegate::kSpacing) / (columns - 1) - WaiterSectionTileDelegate::kSpacing,
                      WaiterSectionTileDelegate::kMaxTileWidth) << width;
        }
        // The proportion belongs to the tile, so the spacing comes off the cell's width and height
        // alike. The tolerance covers rounding to whole pixels: a tile of 165 by 129 gives 1.279.
        EXPECT_NEAR(double(tile) / (cell.height() - WaiterSectionTileDelegate::kSpacing), 1.28, 0.02) << width;
    }
}

// The dialog over the floor plan's own tables (the process's database); every table's section
// goes back to what it was.
class WaiterSectionTest : public OrderPanelFloorTest {
protected:
    // Table id and assignment of each table on every floor, as found before the test. TearDown()
    // writes them back, and the test of the empty floor also uses them as the expected unchanged
    // state.
    QList<std::pair<QString, Assigned>> saved;

    void SetUp() override
    {
        OrderPanelFloorTest::SetUp();
        for (const RestaurantTable& table : PosDatabase::instance().hospitality().getTables())
            saved.append({table.id, {table.assignedWaiterId, table.assignedWaiterName}});
    }

    void TearDown() override
    {
        // One call per table, because each goes back to its own earlier waiter. These writes
        // bypass the provider, which is why it is reloaded right after them.
        for (const auto& [id, assigned] : std::as_const(saved))
            PosDatabase::instance().hospitality().assignWaiterToTables({id}, assigned.id, assigned.name);
        // The provider is a process-wide instance and outlives the test. It must read the restored
        // rows and lose the floor and table selected here, or the next test would start from them.
        RestaurantProvider& restaurant = RestaurantProvider::instance();
        restaurant.loadRestaurantData(false, true);
        if (!restaurant.floors().isEmpty())
            restaurant.selectFloor(restaurant.floors().first().id);
        restaurant.selectTable(std::nullopt);
        OrderPanelFloorTest::TearDown();
    }

    // Looks up an operator by the exact name, case included. If there is none the failure is
    // recorded but the test runs on with a default PosUser.
    PosUser user(const QString& name)
    {
        for (const PosUser& u : people.auth->users())
            if (u.name == name)
                return u;
        ADD_FAILURE() << "no operator " << name.toStdString();
        return {};
    }

    // Written straight into the database, as another station would, then read by the floor plan.
    void preassign(const QStringList& tableIds, std::optional<qint64> id, const std::optional<QString>& name)
    {
        PosDatabase::instance().hospitality().assignWaiterToTables(tableIds, id, name);
        holders().restaurant().loadRestaurantData(true, true);
    }

    // Shows the dialog without running it modally, so the test keeps control. The returned pointer
    // owns the dialog although it also has a Qt parent: it must be reset before that parent is
    // destroyed, or both would delete it. Layouts are settled first because later clicks are aimed
    // at positions on screen.
    std::unique_ptr<WaiterSectionAssignmentDialog> openDialog(const std::optional<QString>& floorId = std::nullopt, QWidget* parent = nullptr)
    {
        auto dialog = std::make_unique<WaiterSectionAssignmentDialog>(holders().restaurant(), floorId, parent ? parent : view.get());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        TestSupport::settleLayouts();
        return dialog;
    }

    // Chips are found by object name, "section_brush_unassigned" or "section_brush_user_" followed
    // by the operator's id. A missing chip is recorded as a failure and comes back as null.
    WaiterSectionBrushChip* brushChip(QWidget* dialog, const QString& key)
    {
        auto* chip = dialog->findChild<WaiterSectionBrushChip*>(key);
        EXPECT_NE(chip, nullptr) << key.toStdString();
        return chip;
    }

    WaiterSectionBrushChip* brushOf(QWidget* dialog, const QString& name)
    {
        return brushChip(dialog, QStringLiteral("section_brush_user_") + QString::number(user(name).id));
    }

    // Makes an operator the brush by clicking the chip; an empty name means the unassigned brush.
    // Clicking a chip that is already chosen must leave it chosen, since tests pick the same brush
    // several times in a row. A failed ASSERT leaves only this helper, not the calling test.
    void pick(QWidget* dialog, const QString& name)
    {
        WaiterSectionBrushChip* chip = name.isEmpty() ? brushChip(dialog, QStringLiteral("section_brush_unassigned")) : brushOf(dialog, name);
        ASSERT_NE(chip, nullptr);
        QTest::mouseClick(chip, Qt::LeftButton);
        ASSERT_TRUE(chip->isChosen());
    }

    // Taps the tile of `tableId`, as a finger would.
    void tapTile(WaiterSectionAssignmentDialog* dialog, const QString& tableId)
    {
        const int row = dialog->model()->rowOfTable(tableId);
        ASSERT_GE(row, 0) << "no tile for " << tableId.toStdString();
        const QModelIndex index = dialog->model()->index(row);
        // The scroll has to come before the rectangle is read: visualRect() is in viewport
        // coordinates, and a tile scrolled out of sight would put the click outside the viewport.
        dialog->grid()->scrollTo(index);
        QTest::mouseClick(dialog->grid()->viewport(), Qt::LeftButton, {}, dialog->grid()->visualRect(index).center());
    }

    // A table of another floor has no row in the model, so asking for it records a failure and
    // yields a default tile.
    WaiterSectionTile tile(WaiterSectionAssignmentDialog* dialog, const QString& tableId)
    {
        const int row = dialog->model()->rowOfTable(tableId);
        EXPECT_GE(row, 0) << tableId.toStdString();
        return row >= 0 ? dialog->model()->tile(row) : WaiterSectionTile();
    }

    // The floor chips all carry the same object name; the "floorId" property tells them apart.
    QPushButton* floorChip(QWidget* dialog, const QString& floorId)
    {
        for (QPushButton* chip : dialog->findChildren<QPushButton*>(QStringLiteral("sectionFloorChip")))
            if (chip->property("floorId").toString() == floorId)
                return chip;
        ADD_FAILURE() << "no floor chip " << floorId.toStdString();
        return nullptr;
    }

    QStringList mainFloorIds()
    {
        QStringList ids;
        for (const RestaurantTable& table : holders().restaurant().tablesForFloor(QStringLiteral("floor_main")))
            ids << table.id;
        return ids;
    }

    // The tiles and the empty text are pages of one stack, so it is the current page that counts,
    // not whether the text widget exists.
    bool emptyTextShown(QWidget* dialog)
    {
        auto* pages = dialog->findChild<QStackedWidget*>(QStringLiteral("sectionTablePages"));
        return pages && pages->currentWidget()->objectName() == QStringLiteral("sectionEmptyText");
    }
};

// Floor staff first, then managers, then administrators, each by name; inactive operators are
// not offered. The counts cover every floor, whatever floor is shown.
TEST_F(WaiterSectionTest, BrushesOfferActiveOperatorsWithTheirSectionsOverAllFloors)
{
    // The lower-case name tests the sorting: compared by character code, "Sara" would come before
    // "adam", while the list below expects adam first.
    people.addUser(QStringLiteral("adam"), QStringLiteral("cashier"), QStringLiteral("3917"));
    // The last argument makes this operator inactive, so no chip may exist for her further down.
    people.addUser(QStringLiteral("Zineb"), QStringLiteral("cashier"), QStringLiteral("3928"), false);
    ASSERT_NE(startRestaurant(), nullptr);
    const PosUser sara = user(QStringLiteral("Sara"));
    preassign({QStringLiteral("tab_1"), QStringLiteral("tab_10")}, sara.id, sara.name); // tab_10 is on the terrace
    preassign({QStringLiteral("tab_2")}, std::nullopt, QStringLiteral("  SARA "));       // by name only
    preassign({QStringLiteral("tab_3")}, 999, QStringLiteral("Sara"));                   // another operator's id
    const int total = holders().restaurant().allTables().size();

    auto dialog = openDialog();
    EXPECT_EQ(dialog->effectiveFloorId(), QStringLiteral("floor_main"));
    QStringList names;
    for (const PosUser& u : dialog->operators())
        names << u.name;
    EXPECT_EQ(names, QStringList({QStringLiteral("adam"), QStringLiteral("Sara"), QStringLiteral("Karim"), QStringLiteral("Samira")}));
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("section_brush_user_") + QString::number(user(QStringLiteral("Zineb")).id)), nullptr);
    // The first operator is the brush.
    ASSERT_TRUE(dialog->brush().has_value());
    EXPECT_EQ(dialog->brush()->name, QStringLiteral("adam"));
    EXPECT_TRUE(brushOf(dialog.get(), QStringLiteral("adam"))->isChosen());

    // Sara's three are tab_1, tab_10 on the other floor, and tab_2, whose stored name matches hers
    // once trimmed and compared without case. tab_3 bears her name but has id 999, and an id that
    // is present outweighs the name.
    EXPECT_EQ(brushOf(dialog.get(), QStringLiteral("Sara"))->count(), 3);
    EXPECT_EQ(brushOf(dialog.get(), QStringLiteral("Sara"))->colour(), WaiterSectionAssignmentDialog::colorForWaiter(sara.id, sara.name));
    // All four preassigned tables are taken off, tab_3 included: it belongs to none of the
    // operators offered, but it is not free either.
    EXPECT_EQ(brushChip(dialog.get(), QStringLiteral("section_brush_unassigned"))->count(), total - 4);
    EXPECT_EQ(brushChip(dialog.get(), QStringLiteral("section_brush_unassigned"))->label(), QStringLiteral("Non assigné / Partagé"));
    // The tile of a table assigned by name carries that name's colour.
    EXPECT_EQ(tile(dialog.get(), QStringLiteral("tab_2")).waiterName, QStringLiteral("SARA"));
    EXPECT_EQ(tile(dialog.get(), QStringLiteral("tab_2")).colour, WaiterSectionAssignmentDialog::colorForWaiter(std::nullopt, QStringLiteral("sara")));
    EXPECT_EQ(tile(dialog.get(), QStringLiteral("tab_4")).assigned, false);
    dialog.reset();

    // An administrator left alone is the brush; without an operator list only the unassigned
    // brush is there.
    for (const QString& name : {QStringLiteral("adam"), QStringLiteral("Sara"), QStringLiteral("Karim")}) {
        // user() returns a copy, so the change takes effect only through saveUser(), and the
        // dialog is opened anew afterwards to work from the shorter list.
        PosUser off = user(name);
        off.isActive = false;
        people.auth->saveUser(off);
    }
    dialog = openDialog();
    ASSERT_EQ(dialog->operators().size(), 1);
    EXPECT_EQ(dialog->brush()->name, QStringLiteral("Samira"));
    dialog.reset();
    // This window is not given an AuthProvider, unlike the phone-sized window of the picture test,
    // so the dialog has no source of operators and falls back to the unassigned brush.
    QWidget bare;
    bare.resize(1000, 700);
    dialog = openDialog(std::nullopt, &bare);
    EXPECT_TRUE(dialog->operators().isEmpty());
    EXPECT_FALSE(dialog->brush().has_value());
    EXPECT_TRUE(brushChip(dialog.get(), QStringLiteral("section_brush_unassigned"))->isChosen());
    EXPECT_EQ(dialog->findChildren<WaiterSectionBrushChip*>().size(), 1);
    dialog.reset(); // before the widget it sits on
}

TEST_F(WaiterSectionTest, TappingTablesPaintsThemIntoTheBrushSection)
{
    ASSERT_NE(startRestaurant(), nullptr);
    const PosUser sara = user(QStringLiteral("Sara"));
    const PosUser karim = user(QStringLiteral("Karim"));
    preassign({QStringLiteral("tab_2")}, karim.id, karim.name);
    auto dialog = openDialog();
    pick(dialog.get(), QStringLiteral("Sara"));
    const Assigned toSara{sara.id, sara.name};

    struct Step {
        const char* brush; // empty: the unassigned brush
        const char* table;
        Assigned after;
    };
    // The steps build on each other: each starts from the rows left by the one before. At the end
    // Sara holds tab_1 only and tab_2 is free, which gives the counts of 1 and 0 checked after the
    // loop.
    const Step steps[] = {
        {"Sara", "tab_1", toSara},
        {"Sara", "tab_1", {}},     // one's own table again: released
        {"Sara", "tab_1", toSara}, // and back
        {"Sara", "tab_2", toSara}, // another waiter's table moves in one tap
        {"", "tab_2", {}},
        {"", "tab_4", {}}, // the unassigned brush on a shared table changes nothing
    };
    for (const Step& step : steps) {
        pick(dialog.get(), QString::fromLatin1(step.brush));
        tapTile(dialog.get(), QString::fromLatin1(step.table));
        EXPECT_EQ(assignedOf(QString::fromLatin1(step.table)), step.after) << step.brush << " on " << step.table;
        // The write is complete when the click returns, so the row can be read at once without
        // waiting for events.
        EXPECT_FALSE(dialog->isBusy());
    }
    // The tiles and the counts follow the writes.
    pick(dialog.get(), QStringLiteral("Sara"));
    const WaiterSectionTile mine = tile(dialog.get(), QStringLiteral("tab_1"));
    EXPECT_TRUE(mine.assigned);
    EXPECT_TRUE(mine.ofBrush);
    EXPECT_EQ(mine.waiterName, QStringLiteral("Sara"));
    EXPECT_EQ(mine.colour, WaiterSectionAssignmentDialog::colorForWaiter(sara.id, sara.name));
    EXPECT_FALSE(tile(dialog.get(), QStringLiteral("tab_2")).assigned);
    EXPECT_EQ(brushOf(dialog.get(), QStringLiteral("Sara"))->count(), 1);
    EXPECT_EQ(brushOf(dialog.get(), QStringLiteral("Karim"))->count(), 0);
    pick(dialog.get(), QStringLiteral("Karim"));
    // ofBrush compares a table's waiter with the current brush. It goes off when Karim is picked,
    // although tab_1 is still Sara's.
    EXPECT_FALSE(tile(dialog.get(), QStringLiteral("tab_1")).ofBrush);

    // Space on the tile in focus paints it too.
    dialog->grid()->setFocus();
    // Karim is still the brush from the pick above, so the key press must give him the table.
    dialog->grid()->setCurrentIndex(dialog->model()->index(dialog->model()->rowOfTable(QStringLiteral("tab_3"))));
    QTest::keyClick(dialog->grid(), Qt::Key_Space);
    EXPECT_EQ(assignedOf(QStringLiteral("tab_3")), (Assigned{karim.id, karim.name}));
    savePicture(dialog.get(), QStringLiteral("waiter_sections_painted_wide.png"));
}

TEST_F(WaiterSectionTest, WholeFloorButtonsPaintOrClearEveryTableOfTheShownFloor)
{
    ASSERT_NE(startRestaurant(), nullptr);
    const PosUser sara = user(QStringLiteral("Sara"));
    const PosUser karim = user(QStringLiteral("Karim"));
    // One table on the shown floor and one on the terrace: the first must be taken over by the
    // whole-floor button, the second must be left alone.
    preassign({QStringLiteral("tab_3"), QStringLiteral("tab_10")}, sara.id, sara.name);
    auto dialog = openDialog();
    auto* whole = dialog->findChild<QPushButton*>(QStringLiteral("section_assign_whole_floor_btn"));
    auto* reset = dialog->findChild<QPushButton*>(QStringLiteral("section_reset_floor_btn"));
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(reset, nullptr);
    // The chip shows the floor's name and its number of tables in brackets.
    EXPECT_EQ(floorChip(dialog.get(), QStringLiteral("floor_main"))->text(),
              QStringLiteral("Salle Principale (") + QString::number(mainFloorIds().size()) + u')');
    EXPECT_TRUE(floorChip(dialog.get(), QStringLiteral("floor_main"))->isChecked());
    EXPECT_FALSE(floorChip(dialog.get(), QStringLiteral("floor_terrasse"))->isChecked());

    pick(dialog.get(), QStringLiteral("Karim"));
    EXPECT_EQ(whole->text(), QStringLiteral("Assigner toute la salle à Karim"));
    EXPECT_TRUE(reset->isVisible());
    QTest::mouseClick(whole, Qt::LeftButton);
    for (const QString& id : mainFloorIds())
        EXPECT_EQ(assignedOf(id), (Assigned{karim.id, karim.name})) << id.toStdString(); // tab_3 of Sara's too
    EXPECT_EQ(assignedOf(QStringLiteral("tab_10")), (Assigned{sara.id, sara.name}));   // another floor
    // The count covers all floors, yet it equals the main floor's size because Karim holds nothing
    // elsewhere.
    EXPECT_EQ(brushOf(dialog.get(), QStringLiteral("Karim"))->count(), mainFloorIds().size());

    // Karim is still the brush here, so this button frees the tables whoever is chosen.
    QTest::mouseClick(reset, Qt::LeftButton);
    for (const QString& id : mainFloorIds())
        EXPECT_EQ(assignedOf(id), Assigned{}) << id.toStdString();
    EXPECT_EQ(assignedOf(QStringLiteral("tab_10")), (Assigned{sara.id, sara.name}));

    // With the unassigned brush the button frees the floor shown, and there is nothing to reset.
    pick(dialog.get(), QString());
    EXPECT_EQ(whole->text(), QStringLiteral("Libérer toute cette salle"));
    EXPECT_FALSE(reset->isVisible());
    QTest::mouseClick(floorChip(dialog.get(), QStringLiteral("floor_terrasse")), Qt::LeftButton);
    EXPECT_EQ(dialog->selectedFloorId(), QStringLiteral("floor_terrasse"));
    // The model holds only the tables of the floor shown, so a main-floor table has no row once
    // the terrace is selected.
    EXPECT_EQ(dialog->model()->rowOfTable(QStringLiteral("tab_1")), -1);
    // Choosing the chip shown keeps it.
    QTest::mouseClick(floorChip(dialog.get(), QStringLiteral("floor_terrasse")), Qt::LeftButton);
    EXPECT_TRUE(floorChip(dialog.get(), QStringLiteral("floor_terrasse"))->isChecked());
    QTest::mouseClick(whole, Qt::LeftButton);
    // The same button that painted for Karim now clears, and it acts on the terrace because that
    // floor is the one shown.
    EXPECT_EQ(assignedOf(QStringLiteral("tab_10")), Assigned{});
}

// A floor that has no table, or that is gone, shows the empty text, and painting it writes nothing.
TEST_F(WaiterSectionTest, FloorWithoutTablesShowsTheEmptyTextAndWritesNothing)
{
    ASSERT_NE(startRestaurant(), nullptr);
    const PosUser sara = user(QStringLiteral("Sara"));
    // An id that matches no floor is kept as it is. The dialog does not fall back to the first
    // floor, which is why no chip may be checked and there is nothing to paint.
    auto dialog = openDialog(QStringLiteral("floor_gone"));
    EXPECT_TRUE(emptyTextShown(dialog.get()));
    for (QPushButton* chip : dialog->findChildren<QPushButton*>(QStringLiteral("sectionFloorChip")))
        EXPECT_FALSE(chip->isChecked()) << chip->text().toStdString();
    pick(dialog.get(), QStringLiteral("Sara"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("section_assign_whole_floor_btn")), Qt::LeftButton);
    // All floors are compared with the rows saved in SetUp(), so a write to the wrong floor would
    // show up as well.
    for (const auto& [id, before] : std::as_const(saved))
        EXPECT_EQ(assignedOf(id), before) << id.toStdString();
    dialog.reset();

    // A restaurant with a room of its own that has no table yet.
    Floor mezzanine;
    mezzanine.id = QStringLiteral("floor_mezzanine");
    mezzanine.name = QStringLiteral("Mezzanine");
    mezzanine.orderIndex = 9;
    // TearDown() puts back assignments but does not remove floors, so the new room goes into
    // people.db and is read by a provider built on that database. It is saved before the load, or
    // the provider would not know it.
    people.db->hospitality().saveFloor(mezzanine);
    RestaurantProvider own(*people.db);
    own.loadRestaurantData();
    // Declared after its provider, so it is destroyed first; the same order is kept below, where
    // the dialog is closed before the provider is disposed.
    WaiterSectionAssignmentDialog ownDialog(own, QStringLiteral("floor_mezzanine"), view.get());
    ownDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ownDialog));
    EXPECT_EQ(floorChip(&ownDialog, QStringLiteral("floor_mezzanine"))->text(), QStringLiteral("Mezzanine (0)"));
    EXPECT_TRUE(floorChip(&ownDialog, QStringLiteral("floor_mezzanine"))->isChecked());
    EXPECT_TRUE(emptyTextShown(&ownDialog));
    QTest::mouseClick(ownDialog.findChild<QPushButton*>(QStringLiteral("section_assign_whole_floor_btn")), Qt::LeftButton);
    for (const RestaurantTable& table : people.db->hospitality().getTables())
        EXPECT_FALSE(table.hasAssignedWaiter()) << table.id.toStdString();
    ownDialog.close();
    own.dispose();
}

// A refused write changes nothing and says nothing; the next tap writes again.
TEST_F(WaiterSectionTest, AFailedWriteKeepsTheTilesAndTheDialogUsable)
{
    ASSERT_NE(startRestaurant(), nullptr);
    RestaurantProvider own(*people.db);
    own.loadRestaurantData();
    WaiterSectionAssignmentDialog dialog(own, QStringLiteral("floor_main"), view.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    pick(&dialog, QStringLiteral("Karim"));
    // While this trigger exists, SQLite aborts each update that touches a row of the table, but
    // reading still works. It is created after the provider has loaded and the brush is picked, so
    // only the taps meet the refusal.
    people.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sections BEFORE UPDATE ON restaurant_tables "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = notice();
    tapTile(&dialog, QStringLiteral("tab_1"));
    EXPECT_FALSE(dialog.isBusy());
    // The tile must agree with the row: it may not show Karim when the write did not happen.
    EXPECT_FALSE(tile(&dialog, QStringLiteral("tab_1")).assigned);
    EXPECT_FALSE(people.db->hospitality().getTable(QStringLiteral("tab_1"))->hasAssignedWaiter());
    EXPECT_EQ(notice(), before);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("section_assign_whole_floor_btn")), Qt::LeftButton);
    // The whole-floor button must also recover from a refusal: left busy or disabled, the dialog
    // could not be used again without reopening it.
    EXPECT_FALSE(dialog.isBusy());
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("section_assign_whole_floor_btn"))->isEnabled());

    people.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_sections"));
    // No brush is picked again: Karim has stayed chosen through both refusals, and the same tap
    // now succeeds.
    tapTile(&dialog, QStringLiteral("tab_1"));
    EXPECT_EQ(people.db->hospitality().getTable(QStringLiteral("tab_1"))->assignedWaiterName, QStringLiteral("Karim"));
    EXPECT_TRUE(tile(&dialog, QStringLiteral("tab_1")).assigned);
    dialog.close();
    own.dispose();
}

// The section stays on the table through its service and freeing, and the table-access rule
// then keeps other waiters off it.
TEST_F(WaiterSectionTest, SectionSurvivesFreeingAndLocksTheTableForOtherWaiters)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked"));
    ASSERT_NE(startRestaurant(), nullptr);
    const PosUser karim = user(QStringLiteral("Karim"));
    auto dialog = openDialog();
    pick(dialog.get(), QStringLiteral("Karim"));
    // Sets up the three cases checked at the end: tab_2 is Karim's, tab_1 is Sara's, and tab_4
    // stays shared.
    tapTile(dialog.get(), QStringLiteral("tab_2"));
    pick(dialog.get(), QStringLiteral("Sara"));
    tapTile(dialog.get(), QStringLiteral("tab_1"));
    // Each tap has already written its table, so this button has nothing left to save and only
    // closes the dialog.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("section_done_btn")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();

    // Karim serves the table, it is paid and freed.
    RestaurantProvider& restaurant = holders().restaurant();
    restaurant.openTableOrder(*restaurant.findTableById(QStringLiteral("tab_2")), 2, karim.name, 90, std::nullopt, QStringLiteral("Table T2"), karim.id);
    // Makes sure the table was really in use; otherwise freeing it would prove nothing about the
    // section.
    ASSERT_EQ(statusOf(QStringLiteral("tab_2")), TableStatus::occupied);
    restaurant.clearTable(QStringLiteral("tab_2"));
    ASSERT_EQ(statusOf(QStringLiteral("tab_2")), TableStatus::free);
    EXPECT_EQ(assignedOf(QStringLiteral("tab_2")), (Assigned{karim.id, karim.name}));
    dialog = openDialog();
    EXPECT_EQ(tile(dialog.get(), QStringLiteral("tab_2")).waiterName, QStringLiteral("Karim"));
    dialog.reset();

    // Sara, a waiter, finds Karim's table locked, her own and a shared one open.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    // The table is looked up again on each call, so the decision rests on the provider's current
    // data and not on an earlier copy.
    const auto access = [&](const char* id) {
        return TableAccessGate::evaluate(view.get(), *settings, cart(), *restaurant.findTableById(QString::fromLatin1(id)));
    };
    const TableAccessDecision karims = access("tab_2");
    EXPECT_FALSE(karims.canOpen);
    EXPECT_TRUE(karims.restricted);
    EXPECT_EQ(karims.message, QStringLiteral("Table attribuée à Karim"));
    EXPECT_TRUE(access("tab_1").canOpen);
    EXPECT_TRUE(access("tab_4").canOpen);
}

TEST_F(WaiterSectionTest, OnlyManagersOpenItWithoutASupervisorPin)
{
    ASSERT_NE(startRestaurant(), nullptr);
    RestaurantProvider& restaurant = holders().restaurant();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    int gates = 0;
    int dialogs = 0;
    // The handler is set before openFor(), which returns only when its modal windows are closed;
    // each handler therefore has to close the window it gets. The counter records how often a gate
    // appeared.
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { gate->reject(); }, &gates);
    WaiterSectionAssignmentDialog::openFor(view.get(), restaurant, std::nullopt);
    EXPECT_EQ(gates, 1);
    EXPECT_TRUE(view->findChildren<WaiterSectionAssignmentDialog*>().isEmpty());

    // A manager's PIN opens it, on the floor asked for.
    std::optional<QString> shownFloor;
    // Typing the digits is enough, no button is pressed. The counter goes on from the refusal
    // above, hence 2 below.
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { QTest::keyClicks(gate, QStringLiteral("4815")); }, &gates);
    onModal<WaiterSectionAssignmentDialog>([&](WaiterSectionAssignmentDialog* d) {
        // The floor is noted while the dialog is open, as the checks run only after openFor() has
        // returned.
        shownFloor = d->effectiveFloorId();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("section_done_btn")), Qt::LeftButton);
    }, &dialogs);
    WaiterSectionAssignmentDialog::openFor(view.get(), restaurant, QStringLiteral("floor_terrasse"));
    EXPECT_EQ(gates, 2);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shownFloor, QStringLiteral("floor_terrasse"));

    // A manager logged in opens it straight away; Escape closes it.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4815")));
    onModal<WaiterSectionAssignmentDialog>([](WaiterSectionAssignmentDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, &dialogs);
    WaiterSectionAssignmentDialog::openFor(view.get(), restaurant, std::nullopt);
    EXPECT_EQ(dialogs, 2);
    // Still 2 from before: no further gate was shown to the manager.
    EXPECT_EQ(gates, 2);
}

TEST_F(WaiterSectionTest, PicturesOnWideAndNarrowWindows)
{
    ASSERT_NE(startRestaurant(), nullptr);
    const QStringList names = {QStringLiteral("Sara"), QStringLiteral("Karim"), QStringLiteral("Samira")};
    people.addUser(QStringLiteral("Mohammed Amine El Idrissi"), QStringLiteral("cashier"), QStringLiteral("3917"));
    const QStringList ids = mainFloorIds();
    for (int i = 0; i < ids.size() && i < 6; ++i) {
        // The first five tables go round the three names (Sara, Karim, Samira, Sara, Karim) and
        // the sixth gets the long name, so one picture shows each colour and a name that is hard
        // to fit.
        const PosUser u = user(i == 5 ? QStringLiteral("Mohammed Amine El Idrissi") : names.at(i % 3));
        preassign({ids.at(i)}, u.id, u.name);
    }
    auto dialog = openDialog();
    // The long name sorts before Sara among the floor staff, so its chip is the brush on opening.
    // Picking Karim makes it the chip that was chosen and then left, as compared below.
    pick(dialog.get(), QStringLiteral("Karim"));
    EXPECT_EQ(dialog->width(), 920);
    EXPECT_EQ(dialog->height(), 720);
    // A chip chosen and then left takes the theme's surface again, like the others.
    EXPECT_EQ(brushOf(dialog.get(), QStringLiteral("Mohammed Amine El Idrissi"))->styleSheet(),
              brushOf(dialog.get(), QStringLiteral("Sara"))->styleSheet());
    savePicture(dialog.get(), QStringLiteral("waiter_sections_wide.png"));
    dialog.reset();

    // A phone-sized window (the till's own window keeps a larger minimum).
    QWidget phone;
    phone.resize(420, 760);
    // Without this the dialog would offer no operators and the long name could not be picked.
    AuthProvider::provide(&phone, people.auth.get());
    dialog = openDialog(std::nullopt, &phone);
    pick(dialog.get(), QStringLiteral("Mohammed Amine El Idrissi"));
    // On a small window the dialog leaves 24 of the width and at least 48 of the height free: 396
    // wide and at most 712 high here, instead of 920 by 720.
    EXPECT_EQ(dialog->width(), 420 - 24);
    EXPECT_LE(dialog->height(), 760 - 48);
    // Nothing is clipped: the title wraps, the whole-floor button fits its row (its full text
    // in its tooltip) and the reset button goes under it.
    EXPECT_TRUE(named<QLabel>(dialog.get(), QStringLiteral("sectionWrappedTitle"))->isVisible());
    auto* whole = named<QPushButton>(dialog.get(), QStringLiteral("section_assign_whole_floor_btn"));
    auto* reset = named<QPushButton>(dialog.get(), QStringLiteral("section_reset_floor_btn"));
    EXPECT_LE(whole->sizeHint().width(), whole->parentWidget()->width());
    // The accessible name keeps the whole sentence even where the visible text had to be
    // shortened.
    EXPECT_EQ(whole->accessibleName(), QStringLiteral("Assigner toute la salle à Mohammed Amine El Idrissi"));
    EXPECT_GE(reset->geometry().top(), whole->geometry().bottom());
    savePicture(dialog.get(), QStringLiteral("waiter_sections_narrow.png"));
    dialog.reset();

    // Arabic: the rows and the tiles read from the right.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    dialog = openDialog();
    savePicture(dialog.get(), QStringLiteral("waiter_sections_right_to_left.png"));
    dialog.reset();
}
