/*
 * Checks kitchen orders and their lines: reading, the two written forms, the station that an order
 * resolves to, its visibility on the screen and its urgency. Lines pass through
 * KitchenOrderItem::fromMap even when they arrive inside an order, so a refusal there also stops
 * the order. Urgency compares whole elapsed minutes with thresholds from two replaceable static
 * functions. These are shared by the whole process, so the test that replaces them runs in a
 * fixture that puts them back.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QDateTime>

#include "models/hospitality_reading.h"
#include "models/kitchen_order.h"

namespace {

// Restores the built-in thresholds after a test that replaces them.
class KitchenOrderUrgency : public ::testing::Test {
protected:
    // GoogleTest calls this after each test of the fixture, even one with a failed check, so
    // changed thresholds cannot leak into later tests. The values 8 and 15 must match the defaults
    // that the first urgency checks expect.
    void TearDown() override
    {
        KitchenOrder::defaultWarningMinutesProvider = [] { return 8; };
        KitchenOrder::defaultUrgentMinutesProvider = [] { return 15; };
    }
};

QVariantMap lineMap(const char* id, const char* station)
{
    // Product and quantity are fixed, as the callers only tell lines apart by id and station.
    return {{"id", id}, {"station", station}, {"product_id", 4}, {"quantity", 2.0}};
}

} // namespace

TEST(KitchenOrder, EmptyMapGivesDefaults)
{
    // A missing creation time becomes the current time, so the expected value can only be
    // bracketed by one reading before and one after.
    const QDateTime before = QDateTime::currentDateTime();
    const KitchenOrder order = KitchenOrder::fromMap({});
    EXPECT_EQ(order.id, "");
    EXPECT_EQ(order.orderNumber, "#01");
    EXPECT_EQ(order.orderType, "dineIn");
    EXPECT_EQ(order.serverName, "Serveur");
    EXPECT_GE(order.createdAt, before);
    EXPECT_LE(order.createdAt, QDateTime::currentDateTime());
    EXPECT_EQ(order.status, KitchenStatus::pending);
    EXPECT_TRUE(order.items.empty());
    EXPECT_FALSE(order.station.has_value());
    EXPECT_FALSE(order.isVoidNotice);
    EXPECT_FALSE(order.isPaid);
    // A new order is served at the table and has showOnTv off, which keeps it off the screen.
    EXPECT_FALSE(order.isVisibleOnTv());
    EXPECT_FALSE(order.dailyCallNumber.has_value());
    EXPECT_FALSE(order.tableId.has_value());
}

TEST(KitchenOrder, ItemsFromTheMapOrFromTheExplicitList)
{
    // The entry "text" is not a map and is skipped without an error, leaving two lines.
    const QVariantMap map{{"id", "K1"}, {"items", QVariantList{lineMap("a", "bar"), "text", lineMap("b", "grill")}}};
    const KitchenOrder fromMap = KitchenOrder::fromMap(map);
    ASSERT_EQ(fromMap.items.size(), 2u);
    EXPECT_EQ(fromMap.items[0].id, "a");
    EXPECT_EQ(fromMap.items[1].station, KitchenStation::grill);

    KitchenOrderItem explicitLine;
    explicitLine.id = "x";
    // A list passed in replaces the lines of the map; the two are not joined.
    const KitchenOrder withList = KitchenOrder::fromMap(map, {explicitLine});
    ASSERT_EQ(withList.items.size(), 1u);
    EXPECT_EQ(withList.items[0].id, "x");
}

TEST(KitchenOrder, NetworkFormRoundTripsAndRowFormDropsLines)
{
    KitchenOrder order;
    order.id = "K9";
    order.orderType = "takeaway";
    order.tableId = "t1";
    order.createdAt = QDateTime(QDate(2026, 3, 4), QTime(12, 30, 15, 250));
    order.status = KitchenStatus::ready;
    order.station = KitchenStation::pizza;
    order.isPaid = true;
    order.dailyCallNumber = 42;
    order.guestCount = 3;
    KitchenOrderItem line;
    line.id = "l1";
    line.productId = 12;
    line.quantity = 1.5;
    line.course = CourseType::dessert;
    line.modifiers = {"Sans oignon", "Sauce \"blanche\""};
    line.notes = "bien cuit";
    line.preparedAt = QDateTime(QDate(2026, 3, 4), QTime(12, 40));
    // The same line appears twice on purpose: lines with equal ids must not be merged.
    order.items = {line, line};

    // The row form holds the order alone, in 20 keys without its lines, so reading it back gives
    // none. Code that needs the lines has to use toNetworkMap or pass them to fromMap separately.
    const QVariantMap row = order.toMap();
    EXPECT_EQ(row.size(), 20);
    EXPECT_FALSE(row.contains("items"));
    EXPECT_EQ(row.value("created_at").toString(), "2026-03-04T12:30:15.250");
    EXPECT_EQ(row.value("is_paid"), QVariant(1));
    EXPECT_EQ(row.value("show_on_tv"), QVariant(0));
    EXPECT_EQ(row.value("station").toString(), "pizza");
    EXPECT_TRUE(row.value("sale_id").isNull());
    EXPECT_TRUE(KitchenOrder::fromMap(row).items.empty());

    const QVariantMap lineRow = line.toMap();
    EXPECT_EQ(lineRow.size(), 12);
    // The modifiers are stored as a JSON list inside a text, so quotes in a modifier are escaped
    // and survive the way back.
    EXPECT_EQ(lineRow.value("modifiers_json").toString(), R"(["Sans oignon","Sauce \"blanche\""])");
    EXPECT_EQ(KitchenOrderItem{}.toMap().value("modifiers_json").toString(), "[]");
    EXPECT_TRUE(KitchenOrderItem{}.toMap().value("prepared_at").isNull());

    const KitchenOrder back = KitchenOrder::fromMap(order.toNetworkMap());
    EXPECT_EQ(back.toNetworkMap(), order.toNetworkMap());
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].modifiers, line.modifiers);
    EXPECT_EQ(back.items[1].preparedAt, line.preparedAt);
    EXPECT_EQ(back.dailyCallNumber, 42);
}

TEST(KitchenOrder, ReadersOfFlagsNumbersAndModifiers)
{
    // The value must be a boolean true or a number equal to 1. Both 2 and the text "1" are false,
    // a stricter rule than the one for a floor, where any non-zero number is active.
    const struct { QVariant value; bool expected; } flags[] = {
        {1, true}, {true, true}, {1.0, true}, {QStringLiteral("1"), false}, {2, false}, {0, false}, {QVariant(), false},
    };
    for (const auto& c : flags)
        EXPECT_EQ(KitchenOrder::fromMap({{"is_paid", c.value}}).isPaid, c.expected) << c.value.toString().toStdString();

    EXPECT_EQ(KitchenOrder::fromMap({{"guest_count", 3.9}, {"daily_call_number", -2.7}}).guestCount, 3);
    // Fractions are cut towards zero, so -2.7 becomes -2 and not -3.
    EXPECT_EQ(KitchenOrder::fromMap({{"daily_call_number", -2.7}}).dailyCallNumber, -2);
    EXPECT_THROW(KitchenOrder::fromMap({{"guest_count", "3"}}), RecordFormatError);
    EXPECT_THROW(KitchenOrderItem::fromMap({{"quantity", "2"}}), RecordFormatError);
    // The fault sits in a line, but the exception passes out of the order reader, so no order with
    // a missing line is produced.
    EXPECT_THROW(KitchenOrder::fromMap({{"items", QVariantList{QVariantMap{{"product_id", true}}}}}), RecordFormatError);
    EXPECT_EQ(KitchenOrderItem::fromMap({}).quantity, 1.0);

    // Numbers in the list are turned into text, so 2.5 becomes "2.5".
    EXPECT_EQ(KitchenOrderItem::fromMap({{"modifiers_json", R"(["a", 2, 2.5])"}}).modifiers,
              QStringList({"a", "2", "2.5"}));
    // Unlike a bad quantity, unreadable modifiers do not throw; the line is kept with an empty
    // list.
    EXPECT_TRUE(KitchenOrderItem::fromMap({{"modifiers_json", "[broken"}}).modifiers.isEmpty());
    EXPECT_TRUE(KitchenOrderItem::fromMap({{"modifiers_json", R"({"a":1})"}}).modifiers.isEmpty());
    EXPECT_FALSE(KitchenOrderItem::fromMap({{"prepared_at", "hier"}}).preparedAt.isValid());
    // An unreadable creation time yields a recent one and not an invalid one. The margin of one
    // day keeps the check true if midnight passes between the two calls.
    EXPECT_GE(KitchenOrder::fromMap({{"created_at", "hier"}}).createdAt.date(), QDate::currentDate().addDays(-1));
}

TEST(KitchenOrder, ALineQuantityBeyondWhatATicketHoldsIsUnreadable)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The limit itself is accepted and the next half step is refused, on the negative side as
    // well. NaN needs its own row because comparing it with any bound gives false, so a plain "too
    // large" check would let it through.
    for (double refused : {1e20, 1'000'000.5, -1e7, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(KitchenOrderItem::fromMap({{"quantity", refused}}), RecordFormatError) << refused;
        // The network form of another station reads its lines through the same reader.
        EXPECT_THROW(KitchenOrder::fromMap({{"items", QVariantList{QVariantMap{{"quantity", refused}}}}}), RecordFormatError)
            << refused;
    }
    // Within the bounds a quantity is kept as sent, the negative one of a returned line included.
    for (double kept : {0.5, 1'000'000.0, -2.0, 0.0})
        EXPECT_EQ(KitchenOrderItem::fromMap({{"quantity", kept}}).quantity, kept);
}

TEST(KitchenEnums, ReadersFollowTheirAliasesAndFallbacks)
{
    // The station reader trims and ignores case but does not strip accents: "patisserie" means
    // dessert, while "pâtisserie" falls back to hotKitchen.
    EXPECT_EQ(kitchenStationFromString("  froid "), KitchenStation::coldKitchen);
    EXPECT_EQ(kitchenStationFromString("GARDE-MANGER"), KitchenStation::coldKitchen);
    EXPECT_EQ(kitchenStationFromString("Toutes Stations"), KitchenStation::all);
    EXPECT_EQ(kitchenStationFromString("rôtisserie"), KitchenStation::hotKitchen);
    EXPECT_EQ(kitchenStationFromString("pâtisserie"), KitchenStation::hotKitchen);
    EXPECT_EQ(kitchenStationFromString("patisserie"), KitchenStation::dessert);
    EXPECT_EQ(kitchenStationFromString(QString()), KitchenStation::hotKitchen);
    // An empty station on an order means none was set, whereas an unknown one becomes hotKitchen.
    // A line has no such empty state, so both cases give hotKitchen there.
    EXPECT_FALSE(KitchenOrder::fromMap({{"station", ""}}).station.has_value());
    EXPECT_EQ(KitchenOrder::fromMap({{"station", "all"}}).station, KitchenStation::all);
    EXPECT_EQ(KitchenOrder::fromMap({{"station", "zzz"}}).station, KitchenStation::hotKitchen);
    EXPECT_EQ(KitchenOrderItem::fromMap({{"station", ""}}).station, KitchenStation::hotKitchen);

    // For the default setting a blank text stands for all stations, but an unknown word still
    // falls back to hotKitchen.
    EXPECT_EQ(kitchenStationFromDefaultSetting("   "), KitchenStation::all);
    EXPECT_EQ(kitchenStationFromDefaultSetting("bar"), KitchenStation::bar);
    EXPECT_EQ(kitchenStationFromDefaultSetting("cave"), KitchenStation::hotKitchen);

    EXPECT_EQ(kitchenStatusFromString("AnNuLe"), KitchenStatus::cancelled);
    // Status and course are not trimmed, so one extra space is enough to reach the fallback,
    // pending or main.
    EXPECT_EQ(kitchenStatusFromString("ready "), KitchenStatus::pending);
    EXPECT_EQ(kitchenStatusFromString("SUITE"), KitchenStatus::held);
    EXPECT_EQ(kitchenStatusFromString("en_preparation"), KitchenStatus::preparing);
    EXPECT_EQ(courseTypeFromString("ENTREE"), CourseType::starter);
    EXPECT_EQ(courseTypeFromString("entrée"), CourseType::main);
    EXPECT_EQ(courseTypeFromString(" side"), CourseType::main);
    EXPECT_EQ(enumName(KitchenStation::hotKitchen), "hotKitchen");
    EXPECT_EQ(kitchenStationDisplayName(KitchenStation::grill), "Grill / Rôtisserie");
    EXPECT_EQ(courseTypeDisplayName(CourseType::main), "Plat Principal");
}

TEST(KitchenOrder, ResolvedStationAndServiceChannels)
{
    // A specific station is returned directly, even without lines. With all, the lines decide: two
    // grill lines give grill, and one added bar line makes it all again.
    KitchenOrder order;
    order.station = KitchenStation::bar;
    EXPECT_EQ(order.resolvedStation(), KitchenStation::bar);
    order.station = KitchenStation::all;
    EXPECT_EQ(order.resolvedStation(), KitchenStation::all);
    KitchenOrderItem grill;
    grill.station = KitchenStation::grill;
    order.items = {grill, grill};
    EXPECT_EQ(order.resolvedStation(), KitchenStation::grill);
    KitchenOrderItem bar;
    bar.station = KitchenStation::bar;
    order.items.push_back(bar);
    EXPECT_EQ(order.resolvedStation(), KitchenStation::all);

    KitchenOrder takeaway;
    takeaway.orderType = "takeaway";
    EXPECT_TRUE(takeaway.isVisibleOnTv());
    EXPECT_TRUE(takeaway.isTakeaway());
    KitchenOrder dineIn;
    EXPECT_TRUE(dineIn.isDineInCounter());
    // A blank table id counts as no table, so the order is still one for the counter.
    dineIn.tableId = "  ";
    EXPECT_TRUE(dineIn.isDineInCounter());
    dineIn.tableId = "t1";
    EXPECT_FALSE(dineIn.isDineInCounter());
    EXPECT_FALSE(dineIn.isVisibleOnTv());
    dineIn.showOnTv = true;
    EXPECT_TRUE(dineIn.isVisibleOnTv());
    // A void notice stays off the screen even though showOnTv is set.
    dineIn.isVoidNotice = true;
    EXPECT_FALSE(dineIn.isVisibleOnTv());
    KitchenOrder other;
    // This spelling is not recognised as eating in, so the order is treated like any other type
    // and shown on the screen. The accepted forms seen here are "dineIn" and "table".
    other.orderType = "dine_in";
    EXPECT_FALSE(other.isDineIn());
    EXPECT_TRUE(other.isVisibleOnTv());
    other.orderType = "table";
    EXPECT_TRUE(other.isDineIn());
}

TEST_F(KitchenOrderUrgency, TiersFollowTheClampedThresholds)
{
    // urgencyTier and elapsedMinutes take the current moment as an argument, so the test uses a
    // fixed start and no clock.
    const QDateTime start(QDate(2026, 1, 10), QTime(12, 0));
    KitchenOrder order;
    order.createdAt = start;
    // The lambda works on the same order each time. The threshold functions are called anew for
    // every result, so replacing them below takes effect at once.
    const auto tierAt = [&](int minutes, int seconds = 0) {
        return order.urgencyTier(start.addSecs(minutes * 60 + seconds));
    };
    // Whole minutes are compared: 7:59 counts as 7, below the warning threshold of 8, and 14:59
    // counts as 14, still below 15.
    EXPECT_EQ(tierAt(7, 59), 0);
    EXPECT_EQ(tierAt(8), 1);
    EXPECT_EQ(tierAt(14, 59), 1);
    EXPECT_EQ(tierAt(15), 2);
    // An order that seems to come from the future has waited 0 minutes, where RestaurantTable
    // would give a negative number for a full minute or more.
    EXPECT_EQ(order.elapsedMinutes(start.addSecs(-30)), 0);

    // A warning threshold of 0 is raised to 1, so a new order does not start out with a warning.
    KitchenOrder::defaultWarningMinutesProvider = [] { return 0; };
    EXPECT_EQ(tierAt(0, 59), 0);
    EXPECT_EQ(tierAt(1), 1);
    KitchenOrder::defaultWarningMinutesProvider = [] { return 8; };
    // The urgent threshold cannot lie below the warning one: 5 is raised to 8. The order then goes
    // from tier 0 at 7 minutes straight to tier 2 at 8.
    KitchenOrder::defaultUrgentMinutesProvider = [] { return 5; };
    EXPECT_EQ(tierAt(7), 0);
    EXPECT_EQ(tierAt(8), 2);
    // Both thresholds have an upper limit: 500 is lowered to 240 and 1000 to 480, so even extreme
    // settings leave every tier reachable.
    KitchenOrder::defaultWarningMinutesProvider = [] { return 500; };
    KitchenOrder::defaultUrgentMinutesProvider = [] { return 1000; };
    EXPECT_EQ(tierAt(239), 0);
    EXPECT_EQ(tierAt(240), 1);
    EXPECT_EQ(tierAt(480), 2);
}
