/*
 * Runs the hospitality store against a fresh TempDatabase in each test, saving tables through it
 * and reading them back to see what each write left behind. The tests follow a table from creation
 * through seating, clearing and section assignment, and check the side effects on open tabs and
 * kitchen orders. Change signals are queued, so a test that counts them has to drain the event
 * loop before and after the calls it measures.
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// The remaining fields keep their struct defaults. Only the first test saves a floor with the
// default id, so the others rely on saveTable accepting a table whose floor is not stored.
RestaurantTable table(const QString& id, const QString& name, const QString& floorId = QStringLiteral("f-test"))
{
    RestaurantTable t;
    t.id = id;
    t.floorId = floorId;
    t.name = name;
    return t;
}

QStringList names(const QList<RestaurantTable>& tables)
{
    QStringList out;
    for (const RestaurantTable& t : tables)
        out << t.name;
    return out;
}

} // namespace

TEST(HospitalityTables, FloorsAndTablesReadInTheirOrder)
{
    TempDatabase t;
    Floor floor;
    floor.id = QStringLiteral("f-test");
    floor.name = QStringLiteral("Terrasse");
    // The high index puts this floor last in getFloors(false), and being inactive keeps it out of
    // getFloors(true).
    floor.orderIndex = 99;
    floor.isActive = false;
    t.db->hospitality().saveFloor(floor);
    // Saved out of order on purpose. Names sort as text, so "T10" comes before "T2" because '1' is
    // lower than '2'.
    for (const QString& name : { QStringLiteral("T2"), QStringLiteral("T10"), QStringLiteral("T1") })
        t.db->hospitality().saveTable(table(QStringLiteral("id-") + name, name));
    EXPECT_EQ(names(t.db->hospitality().getTables(QStringLiteral("f-test"))), (QStringList { "T1", "T10", "T2" }));
    EXPECT_EQ(t.db->hospitality().getFloors(false).last().id, QStringLiteral("f-test"));
    for (const Floor& f : t.db->hospitality().getFloors(true))
        EXPECT_NE(f.id, QStringLiteral("f-test"));
    EXPECT_EQ(t.db->hospitality().getFloor(QStringLiteral("f-test"))->name, QStringLiteral("Terrasse"));
    EXPECT_FALSE(t.db->hospitality().getTable(QStringLiteral("nope")));

    // The tab hangs on a table of the floor that is about to go, to show that the delete takes the
    // tables with it but not their tabs.
    t.db->hospitality().saveOpenOrderTab({ { "id", "tab" }, { "table_id", "id-T1" } });
    t.db->hospitality().deleteFloor(QStringLiteral("f-test"));
    EXPECT_TRUE(t.db->hospitality().getTables(QStringLiteral("f-test")).isEmpty());
    EXPECT_FALSE(t.db->hospitality().getFloor(QStringLiteral("f-test")));
    EXPECT_TRUE(t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("id-T1"))); // checks stay for the staff to settle
}

TEST(HospitalityTables, StatusChangesStampSeatedTimeOnlyWhenGuestsSitDown)
{
    TempDatabase t;
    ManualClock clock;
    t.db->hospitality().setHospitalityClock(clock.function());
    t.db->hospitality().saveTable(table(QStringLiteral("t1"), QStringLiteral("T1")));
    TableStatusChange seat;
    seat.guestCount = 4;
    seat.waiter = QStringLiteral("Nadia");
    seat.waiterId = 7;
    seat.total = 120.5;
    // The table was not occupied before, so this change stamps seatedAt with the manual clock,
    // 12:00.
    t.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::occupied, seat);
    const QDateTime firstSeat = clock.now;
    // Ten minutes on, a wrong second stamp would read 12:10 and differ from firstSeat.
    clock.now = clock.now.addSecs(600);
    t.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::occupied);
    EXPECT_EQ(t.db->hospitality().getTable(QStringLiteral("t1"))->seatedAt, firstSeat);

    // A zero is not treated alike in both fields: guest count 0 is stored, while waiter id 0
    // leaves the stored 7. The name and total are not set here, so Nadia and 120.5 stay too.
    TableStatusChange zero;
    zero.guestCount = 0;
    zero.waiterId = 0;
    t.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::free, zero);
    auto freed = *t.db->hospitality().getTable(QStringLiteral("t1"));
    EXPECT_EQ(freed.guestCount, 0);
    EXPECT_EQ(freed.activeWaiterId.value_or(0), 7);
    EXPECT_EQ(freed.waiterName.value_or(QString()), QStringLiteral("Nadia"));
    EXPECT_DOUBLE_EQ(freed.totalAmount, 120.5);
    // Going to free by a status change keeps the old seated time; it is the next seating that
    // replaces it.
    EXPECT_EQ(freed.seatedAt, firstSeat);

    // Leaving occupied and coming back counts as new guests, so the stamp moves from 12:00 to
    // 12:10.
    t.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::paidCleaning);
    t.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::occupied);
    EXPECT_EQ(t.db->hospitality().getTable(QStringLiteral("t1"))->seatedAt, clock.now);
}

TEST(HospitalityTables, ClearingKeepsTheSectionAndCancelsLiveKitchenWork)
{
    TempDatabase t;
    t.db->hospitality().saveTable(table(QStringLiteral("t1"), QStringLiteral("T1")));
    t.db->hospitality().saveTable(table(QStringLiteral("t2"), QStringLiteral("T2")));
    // Four ids give 2 tables: " t1" is trimmed to a repeat of "t1" and the empty id is dropped.
    // The waiter name is trimmed as well.
    EXPECT_EQ(t.db->hospitality().assignWaiterToTables({ QStringLiteral("t1"), QStringLiteral(" t1"), QString(), QStringLiteral("t2") }, 5, QStringLiteral(" Nadia ")), 2);
    TableStatusChange seat;
    seat.orderId = QStringLiteral("tab-t1");
    seat.guestCount = 2;
    t.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::kitchenSent, seat);
    t.db->hospitality().saveOpenOrderTab({ { "id", "tab-t1" }, { "table_id", "t1" } });
    for (const QString& tableId : { QStringLiteral("t1"), QStringLiteral("t2") }) {
        KitchenOrder order;
        order.id = QStringLiteral("k-") + tableId;
        order.tableId = tableId;
        t.db->kitchen().saveKitchenOrder(order);
    }
    // Delivers the signals of the setup first, so the counters attached next see only those of the
    // two clearTable calls.
    drainEvents();
    SignalCounter restaurant(t.db.get(), &PosDatabase::onRestaurantUpdated);
    SignalCounter tabs(t.db.get(), &PosDatabase::onOpenTabsUpdated);

    t.db->hospitality().clearTable(QStringLiteral("t1"));
    // Passing false leaves the kitchen work of the table alone, which is why k-t2 is still pending
    // below while k-t1 is cancelled.
    t.db->hospitality().clearTable(QStringLiteral("t2"), false);
    drainEvents();
    // Each call emits both signals once, even for t2, which has no open tab.
    EXPECT_EQ(restaurant.count, 2);
    EXPECT_EQ(tabs.count, 2);
    const RestaurantTable cleared = *t.db->hospitality().getTable(QStringLiteral("t1"));
    EXPECT_EQ(cleared.status, TableStatus::free);
    EXPECT_FALSE(cleared.activeOrderId);
    EXPECT_EQ(cleared.guestCount, 0);
    // Clearing resets what belongs to the guests, but the section assignment belongs to the waiter
    // and must survive it.
    EXPECT_EQ(cleared.assignedWaiterId.value_or(0), 5);
    EXPECT_EQ(cleared.assignedWaiterName.value_or(QString()), QStringLiteral("Nadia"));
    EXPECT_FALSE(t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1")));
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("k-t1"))->status, KitchenStatus::cancelled);
    // The test passes no reason: clearTable supplies this text itself.
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("k-t1"))->voidReason.value_or(QString()), QStringLiteral("Table libérée"));
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("k-t2"))->status, KitchenStatus::pending);
}

TEST(HospitalityTables, SectionAssignmentForms)
{
    TempDatabase t;
    t.db->hospitality().saveTable(table(QStringLiteral("t1"), QStringLiteral("T1")));
    // Ids that are blank after trimming are dropped, which leaves nothing to assign.
    EXPECT_EQ(t.db->hospitality().assignWaiterToTables({ QStringLiteral("  "), QString() }, 5, QStringLiteral("X")), 0);
    // A name without an id is a valid assignment; the id stays unset rather than becoming 0.
    EXPECT_EQ(t.db->hospitality().assignWaiterToTables({ QStringLiteral("t1") }, std::nullopt, QStringLiteral("Omar")), 1);
    auto named = *t.db->hospitality().getTable(QStringLiteral("t1"));
    EXPECT_FALSE(named.assignedWaiterId);
    EXPECT_EQ(named.assignedWaiterName.value_or(QString()), QStringLiteral("Omar"));
    // With neither an id nor a usable name the call removes the assignment. The table still counts
    // as updated, so the result is 1.
    EXPECT_EQ(t.db->hospitality().assignWaiterToTables({ QStringLiteral("t1") }, std::nullopt, QStringLiteral("  ")), 1);
    EXPECT_FALSE(t.db->hospitality().getTable(QStringLiteral("t1"))->assignedWaiterName);
    // The result counts the tables found, not the ids given.
    EXPECT_EQ(t.db->hospitality().assignWaiterToTables({ QStringLiteral("ghost") }, 3, std::nullopt), 0);
}
