/*
 * Checks how a table is duplicated from the keyboard and through the workspace, and what the
 * notice then says. The tests start with beginEditing(), take the ids on the main floor, act, and
 * look for tables whose ids are new, so they do not depend on how copies are named or ordered. The
 * last test also covers entering a table, as it too must keep to the table it was given while
 * signals change the caller's data.
 */
#include "floor_work_fixture.h"

#include <QSet>

#include "views/widgets/cart_panel_support.h"

// Ctrl+D in edit mode, and the duplication of a table with its notice.
class FloorWorkDuplicateTest : public FloorWorkTest {
protected:
    // A copy taken before any change; its id and name serve as the reference after the provider
    // has reloaded.
    RestaurantTable source;

    // Selects the first table, then turns edit mode on and waits until the strip's button reads
    // "Terminer", the sign that the plan has been redrawn for editing.
    void beginEditing()
    {
        begin();
        source = plan->tableAt(0);
        holders().restaurant().selectTable(source);
        work().setEditMode(true);
        ASSERT_TRUE(waitFor([&] { return stripShows(QStringLiteral("Terminer")); }));
    }

    // Looks at the main floor only, whichever floor is on show. Take it again before each action,
    // since earlier copies stay until TearDown().
    QSet<QString> tableIds()
    {
        QSet<QString> ids;
        for (const RestaurantTable& table : holders().restaurant().tablesForFloor(QStringLiteral("floor_main")))
            ids.insert(table.id);
        return ids;
    }

    QList<RestaurantTable> copiesSince(const QSet<QString>& before)
    {
        QList<RestaurantTable> copies;
        for (const RestaurantTable& table : holders().restaurant().tablesForFloor(QStringLiteral("floor_main")))
            if (!before.contains(table.id))
                copies << table;
        return copies;
    }

    QString noticeText() { return CartViews::currentNoticeText(screen->window()); }
};

TEST_F(FloorWorkDuplicateTest, CtrlOrMetaDDuplicatesTheSelectedTableOnceAndNoOtherChordDoes)
{
    beginEditing();
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int copies;
    } cases[] = {
        {"Ctrl+D", Qt::ControlModifier, 1},
        {"Meta+D", Qt::MetaModifier, 1},
        {"Ctrl+Shift+D", Qt::ControlModifier | Qt::ShiftModifier, 0},
        {"Ctrl+Alt+D", Qt::ControlModifier | Qt::AltModifier, 0},
        {"D", Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selects the source afresh, so each case starts from the same table whatever the previous
        // one left selected.
        holders().restaurant().selectTable(stored(source.id));
        const QSet<QString> before = tableIds();
        QTest::keyClick(plan, Qt::Key_D, c.modifiers);
        EXPECT_EQ(copiesSince(before).size(), c.copies);
    }
}

TEST_F(FloorWorkDuplicateTest, CtrlDDoesNothingWhileTypingDuplicatingOutsideEditModeOrForAnotherFloor)
{
    beginEditing();
    // Typing in a field of the window.
    auto* field = new QLineEdit(plan);
    field->show();
    // A widget gets keyboard focus only in an active window, hence the activation and the wait
    // before the key is sent.
    plan->activateWindow();
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == field; }));
    QSet<QString> before = tableIds();
    QTest::keyClick(field, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(copiesSince(before).isEmpty());
    // Takes the focused field away so that it cannot hold back the shortcut in the steps that
    // follow.
    delete field;

    // While a duplication runs.
    before = tableIds();
    bool pressed = false;
    // The provider's signal arrives while the first duplication is still at work, so the key
    // pressed in the handler falls in the middle of it. The flag limits this to the first signal;
    // without it, each further change would press the key again.
    const QMetaObject::Connection during = QObject::connect(&holders().restaurant(), &RestaurantProvider::changed, [&] {
        if (!pressed) {
            pressed = true;
            QTest::keyClick(plan, Qt::Key_D, Qt::ControlModifier);
        }
    });
    QTest::keyClick(plan, Qt::Key_D, Qt::ControlModifier);
    // The handler refers to local variables and must not run during the later steps.
    QObject::disconnect(during);
    // Without this check, a signal that never came would also leave a single copy and prove
    // nothing.
    ASSERT_TRUE(pressed);
    EXPECT_EQ(copiesSince(before).size(), 1);

    // The selected table of another floor.
    holders().restaurant().selectTable(stored(source.id));
    // The order matters: the table is selected first, so the selection still belongs to the main
    // floor while the terrace is on show.
    holders().restaurant().selectFloor(QStringLiteral("floor_terrasse"));
    before = tableIds();
    QTest::keyClick(plan, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(copiesSince(before).isEmpty());
    holders().restaurant().selectFloor(QStringLiteral("floor_main"));

    // Out of edit mode.
    work().setEditMode(false);
    holders().restaurant().selectTable(stored(source.id));
    before = tableIds();
    QTest::keyClick(plan, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(copiesSince(before).isEmpty());
}

TEST_F(FloorWorkDuplicateTest, TheNoticeNamesTheCopyOrTheRangeOfCopies)
{
    beginEditing();
    QSet<QString> before = tableIds();
    work().duplicateTable(stored(source.id), 1);
    QList<RestaurantTable> copies = copiesSince(before);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(noticeText(), QStringLiteral("Table ") + copies.first().name + QStringLiteral(" créée (copie de ") + source.name + QStringLiteral(")"));
    // The selected table's name and covers are loaded for the edit inspector.
    const RestaurantTable selected = holders().restaurant().selectedTable().value_or(copies.first());
    EXPECT_EQ(work().nameFieldTableId(), selected.id);
    EXPECT_EQ(work().tableNameText(), selected.name);

    before = tableIds();
    work().duplicateTable(stored(source.id), 4);
    copies = copiesSince(before);
    ASSERT_EQ(copies.size(), 4);
    QStringList names;
    for (const RestaurantTable& copy : copies)
        names << copy.name;
    const QString text = noticeText();
    ASSERT_TRUE(text.startsWith(QStringLiteral("4 tables créées ("))) << text.toStdString();
    // The opening "4 tables créées (" is 17 characters long and the last one is the closing
    // bracket, so "4 tables créées (A à D)" leaves "A à D" and splits into A and D.
    const QStringList range = text.mid(17).chopped(1).split(QStringLiteral(" à "));
    ASSERT_EQ(range.size(), 2) << text.toStdString();
    EXPECT_TRUE(names.contains(range.at(0)));
    EXPECT_TRUE(names.contains(range.at(1)));
    EXPECT_NE(range.at(0), range.at(1));
}

// The table handed over may be replaced by the reload the operation sets off (an inspector
// card redrawn on the fresh data): the work goes on with the table that was asked for.
TEST_F(FloorWorkDuplicateTest, TheTableHandedOverIsTheOneWorkedOnWhenItsHolderIsRedrawnMidway)
{
    beginEditing();
    const RestaurantTable other = plan->tableAt(1);
    ASSERT_NE(other.id, source.id);
    RestaurantTable held = stored(source.id);
    // Stands in for a card that is redrawn: the variable handed to duplicateTable() turns into
    // another table at the first change. Work that read it again afterwards would copy or name the
    // wrong table.
    QMetaObject::Connection redraw = QObject::connect(&holders().restaurant(), &RestaurantProvider::changed, [&] { held = other; });
    const QSet<QString> before = tableIds();
    work().duplicateTable(held, 1);
    QObject::disconnect(redraw);
    const QList<RestaurantTable> copies = copiesSince(before);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(noticeText(), QStringLiteral("Table ") + copies.first().name + QStringLiteral(" créée (copie de ") + source.name + QStringLiteral(")"));

    // Entering a free table: the cart's change redraws the card that held it.
    work().setEditMode(false);
    ASSERT_TRUE(waitFor([&] { return stripShows(QStringLiteral("Éditer Plan")); }));
    // Both tables must start free, or the occupied status checked at the end would not show which
    // one was entered.
    ASSERT_EQ(stored(source.id).status, TableStatus::free);
    ASSERT_EQ(stored(other.id).status, TableStatus::free);
    held = stored(source.id);
    redraw = QObject::connect(&cart(), &CartProvider::changed, [&] { held = other; });
    work().enterTable(held, 2);
    QObject::disconnect(redraw);
    // The whole list is compared, so the order view must have been opened exactly once, and for
    // the source.
    EXPECT_EQ(opened, QStringList {source.id});
    EXPECT_EQ(stored(source.id).status, TableStatus::occupied);
    EXPECT_EQ(stored(other.id).status, TableStatus::free);
    EXPECT_FALSE(cart().findTabForTable(other.id).has_value());
}
