/*
 * Checks that the inspector never loses or misreports data when the stored table disagrees with
 * what the operator sees or asks for. One test sets a table's status against its open check and
 * then tries to delete it; the other makes the database refuse writes and then edits the table.
 * Both work through real clicks and compare the store, the providers and the widgets afterwards.
 */
#include "floor_edit_fixture.h"

#include <QApplication>

#include "core/database/sqlite_connection.h"
#include "views/restaurant/floor_edit_inspector.h"
#include "views/restaurant/floor_edit_table_properties.h"

class FloorEditMendTest : public FloorEditTest {
protected:
    FloorEditInspector* inspector = nullptr;

    void startInspector() { inspector = show(new FloorEditInspector(*workspace, window.get()), QSize(360, 1100)); }

    // The assertion leaves this helper alone, so after a missing button the test body still runs
    // on with a failure recorded.
    void click(const QString& name)
    {
        auto* target = inspector->findChild<QPushButton*>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
};

// A table still stored as free while its check already holds a line (the status not synced
// yet, or freed from another station) must not lose that order to a delete without a question.
TEST_F(FloorEditMendTest, DeletingAFreeTableWhoseCheckHoldsLinesAsksFirstAndKeepsItWhenGivenUp)
{
    startFloor();
    addTable(QStringLiteral("T1"), 80, 80);
    startInspector();
    cart().openOrSwitchToTableTab(stored(QStringLiteral("fe_T1")), floor.name);
    // The qualified name is needed because FloorEditTest::stored(id) hides the base class's
    // function of the same name.
    ASSERT_TRUE(cart().addProduct(CartViewTest::stored(501, QStringLiteral("Tajine"), 14.5, 10)));
    // Read again after the product was added, so the copy carries whatever the cart wrote to the
    // table before status and total are set back.
    RestaurantTable free = stored(QStringLiteral("fe_T1"));
    free.status = TableStatus::free;
    free.totalAmount = 0;
    restaurant->saveTable(free);
    select(QStringLiteral("fe_T1"));
    // Both halves of the mismatch are confirmed before the click: the table reads as free while
    // its check has one line. Otherwise a question could appear for the plain reason that the
    // table is occupied.
    ASSERT_EQ(restaurant->selectedTable()->status, TableStatus::free);
    ASSERT_EQ(cart().findTabForTable(QStringLiteral("fe_T1"))->items.size(), 1);

    bool asked = false;
    // Set up before the click, because a modal dialog would hold the click until somebody answers
    // it.
    whenModal<QDialog>([](QDialog* dialog) { dialog->reject(); }, &asked);
    click(QStringLiteral("floorEditDeleteTable"));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(db().hospitality().getTable(QStringLiteral("fe_T1")).has_value());
    const std::optional<OrderTab> tab = cart().findTabForTable(QStringLiteral("fe_T1"));
    ASSERT_TRUE(tab.has_value());
    EXPECT_EQ(tab->items.size(), 1);
}

// The store refusing a change must not leave the plan showing it as made.
TEST_F(FloorEditMendTest, AChangeTheStoreRefusesIsNotShownAsMade)
{
    startFloor();
    addTable(QStringLiteral("T1"), 80, 80, 100, 80, TableShape::square, 4);
    startInspector();
    select(QStringLiteral("fe_T1"));
    // Created after T1 is stored, so the table exists before inserts are refused. RAISE(ABORT)
    // makes each insert into restaurant_tables fail and undoes that statement.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_table BEFORE INSERT ON restaurant_tables BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));

    // An accepted click would give 5 seats, and Return below would rename the table to Patio. The
    // values 4 and T1 must survive in the database, in the provider's table and in the labels.
    click(QStringLiteral("floorEditSeatsPlus"));
    QLineEdit* field = inspector->properties()->nameField();
    field->setText(QStringLiteral("Patio"));
    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_EQ(stored(QStringLiteral("fe_T1")).seats, 4);
    ASSERT_TRUE(restaurant->findTableById(QStringLiteral("fe_T1")).has_value());
    EXPECT_EQ(restaurant->findTableById(QStringLiteral("fe_T1"))->seats, 4);
    EXPECT_EQ(restaurant->findTableById(QStringLiteral("fe_T1"))->name, QStringLiteral("T1"));
    ASSERT_TRUE(restaurant->selectedTable().has_value());
    EXPECT_EQ(restaurant->selectedTable()->seats, 4);
    EXPECT_EQ(inspector->findChild<QLabel*>(QStringLiteral("floorEditSeatsValue"))->text(), QStringLiteral("4 pl."));
    EXPECT_EQ(inspector->findChild<QLabel*>(QStringLiteral("floorEditTableTitle"))->text(), QStringLiteral("Table T1"));
}
