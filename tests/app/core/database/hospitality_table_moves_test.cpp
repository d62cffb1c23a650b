/*
 * Covers moving a party between tables: a transfer to an unoccupied table, a merge with another
 * party, and a hand-over to another waiter. MoveFixture sets up two tables on one floor, and its
 * helpers give a table a status, an open check, kitchen orders or a billiard session. Each test
 * arranges these, calls the move on the store and reads both tables and their records back. For
 * refused moves the point is that both sides stay as they were.
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "utils/json_text.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// Owns its own database, so a test that loops over cases builds one per pass and carries nothing
// over from the last.
struct MoveFixture {
    TempDatabase t;
    ManualClock clock;

    MoveFixture()
    {
        t.db->hospitality().setHospitalityClock(clock.function());
        Floor floor;
        floor.id = QStringLiteral("f-moves");
        floor.name = QStringLiteral("Terrasse");
        t.db->hospitality().saveFloor(floor);
        for (const QString& id : { QStringLiteral("a"), QStringLiteral("b") }) {
            RestaurantTable table;
            table.id = id;
            table.floorId = floor.id;
            // Tables "a" and "b" are named "A" and "B". The tests tell by the upper case that a
            // title or order number was taken from the table's name and not from its id.
            table.name = id.toUpper();
            t.db->hospitality().saveTable(table);
        }
    }

    // Goes through the normal status update with a fixed waiter, Nadia with id 7, which later
    // checks rely on. The total is given by hand and is unrelated to the lines of any check.
    void seat(const QString& id, TableStatus status, double total, qint64 guests, const std::optional<QString>& notes = std::nullopt)
    {
        TableStatusChange change;
        change.total = total;
        change.guestCount = guests;
        change.notes = notes;
        change.waiter = QStringLiteral("Nadia");
        change.waiterId = 7;
        t.db->hospitality().updateTableStatus(id, status, change);
    }

    // Stores a check named after its table, such as "tab-a", with one line of quantity 1 per
    // label. An empty label list gives a check that exists but has no lines. The version and the
    // part already paid are set directly so that a test can follow them through a move.
    void check(const QString& tableId, const QStringList& labels, qint64 version = 1, double paid = 0)
    {
        QVariantList items;
        for (const QString& label : labels)
            items << QVariantMap { { "product_id", 1 }, { "product_label", label }, { "quantity", 1 }, { "unit_price_ttc", 10.0 } };
        t.db->hospitality().saveOpenOrderTab({ { "id", "tab-" + tableId }, { "table_id", tableId }, { "items_json", JsonText::writeString(items) },
            { "tab_version", version }, { "paid_partial_amount", paid } });
    }

    void kitchen(const QString& id, const QString& tableId, KitchenStatus status = KitchenStatus::pending)
    {
        KitchenOrder order;
        order.id = id;
        order.tableId = tableId;
        order.status = status;
        t.db->kitchen().saveKitchenOrder(order);
    }

    // Only the id and the table are set: with its default values a session already counts as open
    // for that table.
    void session(const QString& id, const QString& tableId)
    {
        BilliardSession s;
        s.id = id;
        s.tableId = tableId;
        t.db->hospitality().saveBilliardSession(s);
    }

    // Labels come back in stored order, so comparisons also cover the order of the lines after a
    // merge. A table without a check falls back to an empty map.
    QStringList labels(const QString& tableId)
    {
        QStringList out;
        const auto row = t.db->hospitality().getOpenOrderTabForTable(tableId);
        for (const QVariant& item : JsonText::parse(row.value_or(QVariantMap()).value("items_json").toByteArray()).toList())
            out << item.toMap().value("product_label").toString();
        return out;
    }
};

} // namespace

TEST(HospitalityTableMoves, TransferMovesEverythingLiveAndKeepsTheVersion)
{
    MoveFixture f;
    f.seat(QStringLiteral("a"), TableStatus::kitchenSent, 80, 3, QStringLiteral("Allergie"));
    // Starts at version 4 to show that a transfer keeps the number, whereas a merge raises it.
    f.check(QStringLiteral("a"), { QStringLiteral("Tajine") }, 4);
    f.kitchen(QStringLiteral("live"), QStringLiteral("a"));
    // A served order is finished and stays with table "a"; only the live one follows the party.
    f.kitchen(QStringLiteral("done"), QStringLiteral("a"), KitchenStatus::served);
    f.session(QStringLiteral("s"), QStringLiteral("a"));
    drainEvents();
    SignalCounter billiard(f.t.db.get(), &PosDatabase::onBilliardUpdated);

    ASSERT_TRUE(f.t.db->hospitality().transferTable(QStringLiteral("a"), QStringLiteral("b")));
    const RestaurantTable b = *f.t.db->hospitality().getTable(QStringLiteral("b"));
    EXPECT_EQ(b.status, TableStatus::kitchenSent);
    EXPECT_DOUBLE_EQ(b.totalAmount, 80);
    EXPECT_EQ(b.guestCount, 3);
    EXPECT_EQ(b.notes.value_or(QString()), QStringLiteral("Allergie"));
    EXPECT_EQ(f.t.db->hospitality().getTable(QStringLiteral("a"))->status, TableStatus::free);
    const QVariantMap tab = *f.t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b"));
    // The helper set neither title nor floor name, so the transfer has to fill both from the
    // target table and its floor.
    EXPECT_EQ(tab.value("title").toString(), QStringLiteral("Table B"));
    EXPECT_EQ(tab.value("floor_name").toString(), QStringLiteral("Terrasse"));
    EXPECT_EQ(tab.value("tab_version").toLongLong(), 4);
    EXPECT_EQ(f.t.db->kitchen().getKitchenOrder(QStringLiteral("live"))->tableId.value_or(QString()), QStringLiteral("b"));
    // The order number follows the party as well and becomes the name of the new table.
    EXPECT_EQ(f.t.db->kitchen().getKitchenOrder(QStringLiteral("live"))->orderNumber, QStringLiteral("B"));
    EXPECT_EQ(f.t.db->kitchen().getKitchenOrder(QStringLiteral("done"))->tableId.value_or(QString()), QStringLiteral("a"));
    // The running leisure session goes with the table.
    EXPECT_EQ(f.t.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b"))->id, QStringLiteral("s"));
    drainEvents();
    EXPECT_EQ(billiard.count, 1);
    // An unknown target is reported with false, unlike the forbidden moves of the next test, which
    // throw.
    EXPECT_FALSE(f.t.db->hospitality().transferTable(QStringLiteral("a"), QStringLiteral("ghost")));
}

TEST(HospitalityTableMoves, MovesThatWouldDeleteACheckAreRefusedWhole)
{
    MoveFixture f;
    f.seat(QStringLiteral("a"), TableStatus::occupied, 20, 2);
    f.check(QStringLiteral("a"), { QStringLiteral("Thé") });
    // Table "b" is never seated here: a check with a line on it is enough to refuse the transfer.
    f.check(QStringLiteral("b"), { QStringLiteral("Café") });
    // A table cannot be its own target, neither in a merge nor in a transfer.
    EXPECT_THROW(f.t.db->hospitality().mergeTables(QStringLiteral("a"), QStringLiteral("a")), TableMoveException);
    EXPECT_THROW(f.t.db->hospitality().transferTable(QStringLiteral("a"), QStringLiteral("a")), TableMoveException);
    EXPECT_THROW(f.t.db->hospitality().transferTable(QStringLiteral("a"), QStringLiteral("b")), TableMoveException);
    EXPECT_EQ(f.labels(QStringLiteral("a")), QStringList { QStringLiteral("Thé") });
    EXPECT_EQ(f.labels(QStringLiteral("b")), QStringList { QStringLiteral("Café") });
    EXPECT_EQ(f.t.db->hospitality().getTable(QStringLiteral("a"))->status, TableStatus::occupied);

    // Two checks can be merged but two running sessions cannot, so the sessions are now what
    // blocks the merge.
    f.session(QStringLiteral("s1"), QStringLiteral("a"));
    f.session(QStringLiteral("s2"), QStringLiteral("b"));
    try {
        f.t.db->hospitality().mergeTables(QStringLiteral("a"), QStringLiteral("b"));
        // Reached only if the merge did not throw; it records a failure and leaves the test. The
        // try block is there because the message itself is compared as well.
        FAIL();
    } catch (const TableMoveException& error) {
        EXPECT_STREQ(error.what(), "Impossible de fusionner deux tables ayant chacune une session billard active.");
    }
    EXPECT_EQ(f.labels(QStringLiteral("a")), QStringList { QStringLiteral("Thé") });
}

// A seated party whose check has no lines yet still holds its table: a transfer onto it would
// wipe its covers, notes and waiter from the floor plan.
TEST(HospitalityTableMoves, TransferOntoASeatedTableIsRefused)
{
    // All of these hold the table, even with nothing to pay. A free table is a valid target and is
    // therefore not in the list.
    for (const TableStatus status : { TableStatus::occupied, TableStatus::kitchenSent, TableStatus::billRequested, TableStatus::paidCleaning }) {
        SCOPED_TRACE(enumName(status).toStdString());
        MoveFixture f;
        f.seat(QStringLiteral("a"), TableStatus::occupied, 20, 2);
        f.check(QStringLiteral("a"), { QStringLiteral("Thé") });
        f.seat(QStringLiteral("b"), status, 0, 4, QStringLiteral("Anniversaire"));
        // Without lines on this check, the refusal has to come from the status of the table.
        f.check(QStringLiteral("b"), {});
        EXPECT_THROW(f.t.db->hospitality().transferTable(QStringLiteral("a"), QStringLiteral("b")), TableMoveException);
        const RestaurantTable b = f.t.db->hospitality().getTable(QStringLiteral("b")).value();
        EXPECT_EQ(b.status, status);
        EXPECT_EQ(b.guestCount, 4);
        EXPECT_EQ(b.notes.value_or(QString()), QStringLiteral("Anniversaire"));
        EXPECT_EQ(b.waiterName.value_or(QString()), QStringLiteral("Nadia"));
        EXPECT_EQ(f.labels(QStringLiteral("a")), QStringList { QStringLiteral("Thé") });
        EXPECT_EQ(f.t.db->hospitality().getTable(QStringLiteral("a"))->status, TableStatus::occupied);
    }
}

TEST(HospitalityTableMoves, MergeCombinesChecksStatusesAndNotes)
{
    MoveFixture f;
    f.seat(QStringLiteral("a"), TableStatus::billRequested, 30, 2, QStringLiteral("B"));
    f.seat(QStringLiteral("b"), TableStatus::occupied, 50, 4, QStringLiteral("A"));
    f.check(QStringLiteral("a"), { QStringLiteral("a1"), QStringLiteral("a2") }, 2, 5);
    f.check(QStringLiteral("b"), { QStringLiteral("b1"), QStringLiteral("b2") }, 6, 10);
    f.session(QStringLiteral("s"), QStringLiteral("a"));
    // Totals, guests and paid parts add up: 30 + 50 = 80, 2 + 4 = 6, 5 + 10 = 15. The bill request
    // outranks the occupied status. The new version, 7, is one above the higher of 2 and 6, and
    // the target's lines come before those of the source.
    ASSERT_TRUE(f.t.db->hospitality().mergeTables(QStringLiteral("a"), QStringLiteral("b")));
    const RestaurantTable b = *f.t.db->hospitality().getTable(QStringLiteral("b"));
    EXPECT_EQ(b.status, TableStatus::billRequested);
    EXPECT_DOUBLE_EQ(b.totalAmount, 80);
    EXPECT_EQ(b.guestCount, 6);
    EXPECT_EQ(b.notes.value_or(QString()), QStringLiteral("A | B"));
    EXPECT_EQ(f.labels(QStringLiteral("b")), (QStringList { "b1", "b2", "a1", "a2" }));
    const QVariantMap tab = *f.t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b"));
    EXPECT_EQ(tab.value("tab_version").toLongLong(), 7);
    EXPECT_DOUBLE_EQ(tab.value("paid_partial_amount").toDouble(), 15);
    // The source's check is removed, not left behind without lines.
    EXPECT_FALSE(f.t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("a")));
    const RestaurantTable a = *f.t.db->hospitality().getTable(QStringLiteral("a"));
    EXPECT_EQ(a.status, TableStatus::free);
    EXPECT_EQ(a.activeWaiterId.value_or(0), 7); // a merge leaves the source's waiter id
    EXPECT_EQ(f.t.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b"))->id, QStringLiteral("s"));
}

// Another station seats two more guests at the source once the move has begun (the clock is
// the move's first step): the move must carry that write, not an older copy of the source.
TEST(HospitalityTableMoves, AMoveKeepsWhatAnotherStationWroteToTheSourceMeanwhile)
{
    for (const bool merge : { true, false }) {
        SCOPED_TRACE(merge ? "merge" : "transfer");
        MoveFixture f;
        f.seat(QStringLiteral("a"), TableStatus::occupied, 30, 2);
        // A transfer needs an unoccupied target, so "b" is seated for the merge only.
        if (merge)
            f.seat(QStringLiteral("b"), TableStatus::occupied, 50, 4);
        // A second connection to the same database file plays the other station.
        PosDatabase otherStation(f.t.path);
        bool wrote = false;
        // The first time the move asks for the time, the other station writes to the source; later
        // calls just return the time. SQLite allows one writer at a time, so this write gets
        // through only if the move does not yet hold the write lock at that point. Reading the
        // clock inside the write transaction would break the test.
        f.t.db->hospitality().setHospitalityClock([&] {
            if (!wrote) {
                wrote = true;
                TableStatusChange change;
                change.total = 45;
                change.guestCount = 4;
                otherStation.hospitality().updateTableStatus(QStringLiteral("a"), TableStatus::kitchenSent, change);
            }
            return f.clock.now;
        });
        HospitalityStore& store = f.t.db->hospitality();
        ASSERT_TRUE(merge ? store.mergeTables(QStringLiteral("a"), QStringLiteral("b")) : store.transferTable(QStringLiteral("a"), QStringLiteral("b")));
        // Makes sure the clock was really asked; otherwise no write would have come in between.
        ASSERT_TRUE(wrote);
        const RestaurantTable b = *store.getTable(QStringLiteral("b"));
        // With the fresh source the merge gives 45 + 50 = 95 and 4 + 4 = 8 guests; an old copy
        // would give 80 and 6. The transfer must carry 45 and 4 instead of 30 and 2.
        EXPECT_DOUBLE_EQ(b.totalAmount, merge ? 95 : 45);
        EXPECT_EQ(b.guestCount, merge ? 8 : 4);
        EXPECT_EQ(b.status, TableStatus::kitchenSent);
        EXPECT_EQ(store.getTable(QStringLiteral("a"))->status, TableStatus::free);
    }
}

TEST(HospitalityTableMoves, MergeStatusRanks)
{
    struct Case {
        TableStatus source, target, expected;
    };
    // The source is "a" and the target "b". The further advanced status wins from either side, but
    // two free tables give an occupied one, because the result now holds a check.
    for (const Case& c : { Case { TableStatus::occupied, TableStatus::kitchenSent, TableStatus::kitchenSent },
             Case { TableStatus::free, TableStatus::free, TableStatus::occupied },
             Case { TableStatus::paidCleaning, TableStatus::free, TableStatus::paidCleaning } }) {
        MoveFixture f;
        f.t.db->hospitality().updateTableStatus(QStringLiteral("a"), c.source);
        f.t.db->hospitality().updateTableStatus(QStringLiteral("b"), c.target);
        f.check(QStringLiteral("a"), { QStringLiteral("x") }, 3);
        ASSERT_TRUE(f.t.db->hospitality().mergeTables(QStringLiteral("a"), QStringLiteral("b")));
        EXPECT_EQ(f.t.db->hospitality().getTable(QStringLiteral("b"))->status, c.expected) << enumName(c.source).toStdString();
        const QVariantMap tab = *f.t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b"));
        EXPECT_EQ(tab.value("title").toString(), QStringLiteral("Table B"));
        // Only the source had a check, at version 3; the merge still raises the number by one.
        EXPECT_EQ(tab.value("tab_version").toLongLong(), 4);
        // Without notes on either side the field stays unset, with no stray separator.
        EXPECT_FALSE(f.t.db->hospitality().getTable(QStringLiteral("b"))->notes);
    }
}

TEST(HospitalityTableMoves, HandOverChangesOnlyTheWaiter)
{
    MoveFixture f;
    f.seat(QStringLiteral("a"), TableStatus::occupied, 20, 2);
    // The assigned waiter is kept apart from the one serving: Omar is assigned while Nadia serves.
    f.t.db->hospitality().assignWaiterToTables({ QStringLiteral("a") }, 3, QStringLiteral("Omar"));
    f.kitchen(QStringLiteral("k"), QStringLiteral("a"));
    // A blank table id or a blank waiter name is refused with false.
    EXPECT_FALSE(f.t.db->hospitality().transferTableOwner(QStringLiteral(" "), false, 4, QStringLiteral("Sara")));
    EXPECT_FALSE(f.t.db->hospitality().transferTableOwner(QStringLiteral("a"), false, 4, QStringLiteral("  ")));
    // Spaces around the id and the name are trimmed. An id of 0 stands for no id, so the former 7
    // is cleared and not replaced. With false, the assignment stays with Omar, while the kitchen
    // order already takes the new name.
    ASSERT_TRUE(f.t.db->hospitality().transferTableOwner(QStringLiteral(" a "), false, 0, QStringLiteral(" Sara ")));
    RestaurantTable a = *f.t.db->hospitality().getTable(QStringLiteral("a"));
    EXPECT_EQ(a.waiterName.value_or(QString()), QStringLiteral("Sara"));
    EXPECT_FALSE(a.activeWaiterId);
    EXPECT_EQ(a.assignedWaiterName.value_or(QString()), QStringLiteral("Omar"));
    EXPECT_EQ(f.t.db->kitchen().getKitchenOrder(QStringLiteral("k"))->serverName, QStringLiteral("Sara"));
    // With true, the assignment moves to the new waiter too, both id and name.
    ASSERT_TRUE(f.t.db->hospitality().transferTableOwner(QStringLiteral("a"), true, 9, QStringLiteral("Sara")));
    a = *f.t.db->hospitality().getTable(QStringLiteral("a"));
    EXPECT_EQ(a.assignedWaiterId.value_or(0), 9);
    EXPECT_EQ(a.assignedWaiterName.value_or(QString()), QStringLiteral("Sara"));
}
