/*
 * Checks the reading, writing, derived getters and copying of restaurant tables and floors. A map
 * goes through fromMap into a typed object and back through toMap, with the text readers for the
 * enumerations tested on their own. Most round trips compare map forms, so a member that the
 * reader drops shows up as a differing key. Each test builds its own objects and needs nothing
 * from the others.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "models/floor.h"
#include "models/hospitality_reading.h"
#include "models/restaurant_table.h"

TEST(RestaurantTable, EmptyMapsGiveTheDefaults)
{
    // An empty map is a valid record: the reader fills in every value below itself. A change of
    // default therefore changes how stored records with missing keys are read.
    const RestaurantTable t = RestaurantTable::fromMap({});
    EXPECT_EQ(t.id, "");
    EXPECT_EQ(t.floorId, "");
    EXPECT_EQ(t.name, "T1");
    EXPECT_EQ(t.seats, 4);
    EXPECT_EQ(t.shape, TableShape::square);
    EXPECT_EQ(t.posX, 100);
    EXPECT_EQ(t.posY, 100);
    EXPECT_EQ(t.width, 110);
    EXPECT_EQ(t.height, 110);
    EXPECT_EQ(t.status, TableStatus::free);
    EXPECT_EQ(t.tableKind, TableKind::dining);
    EXPECT_EQ(t.billiardBillingMode, BilliardBillingMode::hourly);
    EXPECT_EQ(t.hourlyRate, 60);
    EXPECT_EQ(t.nightHourlyRate, 0);
    EXPECT_EQ(t.perGameRate, 10);
    EXPECT_EQ(t.relayType, BilliardRelayType::none);
    EXPECT_EQ(t.relayChannel, 1);
    EXPECT_EQ(t.relayTriggerMode, BilliardRelayTriggerMode::lampOnOff);
    EXPECT_FALSE(t.hasHardwareRelay());
    EXPECT_FALSE(t.isLeisureTable());

    const Floor f = Floor::fromMap({});
    EXPECT_EQ(f.name, "Salle");
    EXPECT_EQ(f.orderIndex, 0);
    EXPECT_EQ(f.gridWidth, 1200);
    EXPECT_EQ(f.gridHeight, 800);
    EXPECT_TRUE(f.isActive);
    EXPECT_FALSE(f.colorHex.has_value());
}

TEST(RestaurantTable, MapFormRoundTripsEveryMember)
{
    const TableShape shapes[] = {TableShape::round, TableShape::square, TableShape::rectangle, TableShape::booth};
    const TableStatus statuses[] = {TableStatus::free, TableStatus::occupied, TableStatus::kitchenSent,
                                    TableStatus::billRequested, TableStatus::paidCleaning};
    const TableKind kinds[] = {TableKind::dining, TableKind::billiardPool, TableKind::snooker, TableKind::consoleVip};
    const BilliardBillingMode modes[] = {BilliardBillingMode::hourly, BilliardBillingMode::perGame,
                                         BilliardBillingMode::prepaid};
    const BilliardRelayType relays[] = {BilliardRelayType::none, BilliardRelayType::shellyHttp,
                                        BilliardRelayType::modbusTcp, BilliardRelayType::customHttp};
    // Five passes cover the longest list, the statuses, while the shorter lists wrap around by
    // remainder. For i = 4 the shape is round again (4 % 4 = 0) and the billing mode is perGame (4
    // % 3 = 1). A new status needs a higher loop limit to be covered.
    for (int i = 0; i < 5; ++i) {
        RestaurantTable t;
        t.id = "tb" + QString::number(i);
        t.shape = shapes[i % 4];
        t.status = statuses[i];
        t.tableKind = kinds[i % 4];
        t.billiardBillingMode = modes[i % 3];
        t.relayType = relays[i % 4];
        t.relayTriggerMode = i % 2 ? BilliardRelayTriggerMode::coinPulse : BilliardRelayTriggerMode::lampOnOff;
        // The optional members hold values here, so the round trip proves they survive as values.
        // The bare table after the loop covers the same keys when they are null.
        t.activeOrderId = "o1";
        t.activeWaiterId = 7;
        t.assignedWaiterId = 3;
        t.assignedWaiterName = "Ali";
        t.seatedAt = QDateTime(QDate(2026, 5, 1), QTime(20, 15, 3, 7));
        t.totalAmount = 123.45;
        t.relayHost = "192.168.1.50";
        t.relayChannel = 2;
        t.nightHourlyRate = 80.5;
        const QVariantMap map = t.toMap();
        EXPECT_EQ(map.size(), 29);
        // Comparing the two maps checks all 29 keys at once, without needing an equality operator
        // on the table.
        EXPECT_EQ(RestaurantTable::fromMap(map).toMap(), map);
    }
    // Unset members must still appear as keys with a null value. Both checks are needed, because
    // QVariantMap::value also returns a null variant for a key that is absent.
    const QVariantMap bare = RestaurantTable().toMap();
    for (const char* key : {"active_order_id", "active_order_number", "waiter_name", "active_waiter_id",
                            "assigned_waiter_id", "assigned_waiter_name", "seated_at", "notes", "relay_host"}) {
        EXPECT_TRUE(bare.contains(key)) << key;
        EXPECT_TRUE(bare.value(key).isNull()) << key;
    }
    // A null must come back as "not set" and not as 0 or as some valid time.
    const RestaurantTable back = RestaurantTable::fromMap(bare);
    EXPECT_FALSE(back.activeWaiterId.has_value());
    EXPECT_FALSE(back.seatedAt.isValid());

    Floor floor;
    floor.id = "f1";
    floor.colorHex = "#AABBCC";
    floor.isActive = false;
    EXPECT_EQ(floor.toMap().size(), 7);
    // The flag is written as a number because the floor reader throws on a boolean true, so a
    // boolean here would break the round trip.
    EXPECT_EQ(floor.toMap().value("is_active"), QVariant(0));
    EXPECT_EQ(Floor::fromMap(floor.toMap()).toMap(), floor.toMap());
    EXPECT_EQ(floor.copyWith("Terrasse").name, "Terrasse");
    EXPECT_EQ(floor.copyWith("Terrasse").colorHex, "#AABBCC");
}

TEST(RestaurantTable, EnumerationReaders)
{
    // The status reader ignores case but does not trim: " occupied" with its leading space falls
    // back to free, just like an empty or unknown text.
    const struct { const char* text; TableStatus expected; } statuses[] = {
        {"occupee", TableStatus::occupied}, {"OCCUPEE", TableStatus::occupied}, {"kitchen_sent", TableStatus::kitchenSent},
        {"EnCuisine", TableStatus::kitchenSent}, {"Addition", TableStatus::billRequested},
        {"cleaning", TableStatus::paidCleaning}, {"PaidCleaning", TableStatus::paidCleaning},
        {" occupied", TableStatus::free}, {"", TableStatus::free}, {"libre", TableStatus::free},
    };
    for (const auto& c : statuses)
        EXPECT_EQ(tableStatusFromString(c.text), c.expected) << c.text;
    // The kind reader trims as well as ignoring case, so "  Billard " is recognised. The shape
    // reader below does not trim: " round" ends as the fallback, square.
    EXPECT_EQ(tableKindFromString("  Billard "), TableKind::billiardPool);
    EXPECT_EQ(tableKindFromString("PS5"), TableKind::consoleVip);
    EXPECT_EQ(tableKindFromString("vip"), TableKind::consoleVip);
    EXPECT_EQ(tableKindFromString("bar"), TableKind::dining);
    EXPECT_EQ(tableShapeFromString("Banquette"), TableShape::booth);
    EXPECT_EQ(tableShapeFromString("oval"), TableShape::square);
    EXPECT_EQ(tableShapeFromString(" round"), TableShape::square);
    EXPECT_EQ(billiardBillingModeFromString(" Partie "), BilliardBillingMode::perGame);
    EXPECT_EQ(billiardBillingModeFromString("forfait"), BilliardBillingMode::prepaid);
    EXPECT_EQ(billiardBillingModeFromString("hour"), BilliardBillingMode::hourly);
    EXPECT_EQ(billiardRelayTypeFromString(" Shelly"), BilliardRelayType::shellyHttp);
    EXPECT_EQ(billiardRelayTypeFromString("MODBUS"), BilliardRelayType::modbusTcp);
    EXPECT_EQ(billiardRelayTypeFromString("http"), BilliardRelayType::customHttp);
    // The whole text has to match. A known word with something appended gives none, which leaves
    // the table without a hardware relay.
    EXPECT_EQ(billiardRelayTypeFromString("shellyhttp2"), BilliardRelayType::none);
    EXPECT_EQ(billiardRelayTriggerModeFromString("PULSE"), BilliardRelayTriggerMode::coinPulse);
    // "coin" alone is not an accepted spelling, so the mode stays at the lampOnOff fallback.
    EXPECT_EQ(billiardRelayTriggerModeFromString("coin"), BilliardRelayTriggerMode::lampOnOff);
}

TEST(RestaurantTable, NumberAndFlagReaders)
{
    // Any non-zero number means active, as 7 shows, and a null value counts as a missing key and
    // gives the default, true.
    const struct { QVariant value; bool expected; } active[] = {{0, false}, {1, true}, {7, true}, {QVariant(), true}};
    for (const auto& c : active)
        EXPECT_EQ(Floor::fromMap({{"is_active", c.value}}).isActive, c.expected);
    // These readers are strict about type: a boolean or a numeric text where a number is expected
    // throws RecordFormatError instead of being converted or replaced by the default.
    EXPECT_THROW(Floor::fromMap({{"is_active", true}}), RecordFormatError);
    EXPECT_THROW(Floor::fromMap({{"grid_width", "1200"}}), RecordFormatError);
    EXPECT_THROW(RestaurantTable::fromMap({{"seats", "4"}}), RecordFormatError);
    EXPECT_THROW(RestaurantTable::fromMap({{"pos_x", true}}), RecordFormatError);
    // Fractions are cut off, not rounded: 6.9 seats become 6.
    EXPECT_EQ(RestaurantTable::fromMap({{"seats", 6.9}}).seats, 6);
    EXPECT_EQ(RestaurantTable::fromMap({{"hourly_rate", 70}}).hourlyRate, 70.0);
    EXPECT_EQ(RestaurantTable::fromMap({{"number_or_name", 12}}).name, "12");

    // The waiter id is read leniently, in contrast to seats. A numeric text is converted, 12.9 is
    // cut to 12, and an unreadable text gives no id instead of throwing.
    EXPECT_EQ(RestaurantTable::fromMap({{"active_waiter_id", "12"}}).activeWaiterId, 12);
    EXPECT_FALSE(RestaurantTable::fromMap({{"active_waiter_id", "abc"}}).activeWaiterId.has_value());
    EXPECT_EQ(RestaurantTable::fromMap({{"active_waiter_id", 12.9}}).activeWaiterId, 12);
    // An unreadable time does not throw either; it leaves an invalid QDateTime, which is how this
    // class expresses "not seated".
    EXPECT_FALSE(RestaurantTable::fromMap({{"seated_at", "plus tard"}}).seatedAt.isValid());
}

TEST(RestaurantTable, Getters)
{
    RestaurantTable t;
    // Either an id or a name is enough to count as assigned. Id 0 and a blank name both count as
    // nothing, so only the two together give false here.
    t.assignedWaiterId = 0;
    t.assignedWaiterName = "   ";
    EXPECT_FALSE(t.hasAssignedWaiter());
    t.assignedWaiterName = "Ali";
    EXPECT_TRUE(t.hasAssignedWaiter());
    t.assignedWaiterId = 3;
    t.assignedWaiterName.reset();
    EXPECT_TRUE(t.hasAssignedWaiter());

    const QDateTime seated(QDate(2026, 6, 1), QTime(19, 0));
    // Without a seating time the elapsed time is 0, so callers need not check seatedAt first.
    EXPECT_EQ(t.elapsedMinutes(seated), 0);
    t.seatedAt = seated;
    // Only whole minutes count: 59 * 60 + 59 = 3599 seconds give 59, one second short of 60.
    EXPECT_EQ(t.elapsedMinutes(seated.addSecs(59 * 60 + 59)), 59);
    // A moment before seating gives a negative result that is cut towards zero: -61 seconds become
    // -1, not -2. It is not raised to 0.
    EXPECT_EQ(t.elapsedMinutes(seated.addSecs(-61)), -1);

    t.relayType = BilliardRelayType::shellyHttp;
    // A relay type alone is not enough; the host must also hold something other than spaces.
    t.relayHost = "  ";
    EXPECT_FALSE(t.hasHardwareRelay());
    t.relayHost = "10.0.0.5";
    EXPECT_TRUE(t.hasHardwareRelay());
    t.tableKind = TableKind::snooker;
    EXPECT_TRUE(t.isLeisureTable());
}

TEST(RestaurantTable, CopyWithReleasesTheCurrentOrderOnly)
{
    // Every value that belongs to the current order is filled in, next to values that belong to
    // the table itself, so that the release below shows which group each member falls into.
    RestaurantTable t;
    t.id = "t1";
    t.status = TableStatus::occupied;
    t.activeOrderId = "o1";
    t.activeOrderNumber = "12";
    t.waiterName = "Sara";
    t.activeWaiterId = 7;
    t.seatedAt = QDateTime::currentDateTime();
    t.totalAmount = 88;
    t.guestCount = 2;
    t.notes = "anniversaire";
    t.assignedWaiterId = 3;
    t.assignedWaiterName = "Ali";
    t.nightHourlyRate = 90;
    t.relayHost = "10.0.0.9";

    // The clearing flag beats a value given in the same call: guestCount 4 is passed and 0 comes
    // out. Designated initialisers must follow the declaration order of the members, so reordering
    // that structure breaks calls like this one.
    const RestaurantTable released = t.copyWith({.status = TableStatus::free, .guestCount = 4, .clearActiveOrder = true});
    EXPECT_EQ(released.status, TableStatus::free);
    EXPECT_EQ(released.guestCount, 0);
    EXPECT_EQ(released.totalAmount, 0);
    // One check covers five optionals, since a single one still set makes the whole expression
    // true. The notes go too, as they belong to the guests who have left.
    EXPECT_FALSE(released.activeOrderId || released.activeOrderNumber || released.waiterName || released.activeWaiterId
                 || released.notes);
    EXPECT_FALSE(released.seatedAt.isValid());
    // The assigned waiter is tied to the table and not to the order, so it survives the release,
    // unlike waiterName and activeWaiterId.
    EXPECT_EQ(released.assignedWaiterId, 3);
    EXPECT_EQ(released.assignedWaiterName, "Ali");
    EXPECT_EQ(released.id, "t1");
    EXPECT_EQ(released.nightHourlyRate, 90);
    EXPECT_EQ(released.relayHost, "10.0.0.9");

    // Without the clearing flag only the named members change, and everything left out of the
    // argument keeps its value.
    const RestaurantTable moved = t.copyWith({.posX = 250.0, .totalAmount = 99.5});
    EXPECT_EQ(moved.posX, 250);
    EXPECT_EQ(moved.totalAmount, 99.5);
    EXPECT_EQ(moved.waiterName, "Sara");
    EXPECT_EQ(moved.guestCount, 2);
}
