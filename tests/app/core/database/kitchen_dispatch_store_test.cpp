/*
 * Covers saveKitchenDispatchAtomic, which stores the kitchen orders of a dispatch and marks the
 * sent quantities on the lines of the open tab in one write. Each test saves a two-line tab,
 * builds a KitchenDispatchWrite with orders, tab id and quantities by line id, then reads the
 * tab's JSON back from the table. The tab version returned by the call tells other tills that the
 * ticket has changed.
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "utils/json_text.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// The line id comes from the order id, "o-hot" giving "o-hot-1", so several orders can be stored
// together without their lines clashing.
KitchenOrder stationOrder(const QString& id, KitchenStation station)
{
    KitchenOrder order;
    order.id = id;
    order.tableId = QStringLiteral("t1");
    order.station = station;
    KitchenOrderItem item;
    item.id = id + QStringLiteral("-1");
    item.kitchenOrderId = id;
    item.productId = 7;
    item.productLabel = QStringLiteral("Tajine");
    item.station = station;
    order.items.push_back(item);
    return order;
}

// Both lines sell the same product and differ by line id, so a mark has to find its line by that
// id and not by product. An empty tableId is stored as null, which makes the tab a counter ticket.
QVariantMap tabRow(const QString& tableId)
{
    const Product product = Product::fromMap({ { "id", 7 }, { "ref", "P7" }, { "label", "Tajine" }, { "price_ttc", 50.0 } });
    CartItem first(product, 2);
    first.lineId = QStringLiteral("line-a");
    // Only line-a is held, so that a test can see the mark release it.
    first.isHeld = true;
    CartItem second(product, 1);
    second.lineId = QStringLiteral("line-b");
    return { { "id", "tab-1" }, { "table_id", tableId.isEmpty() ? QVariant() : QVariant(tableId) }, { "title", "Table 1" },
        { "items_json", CartItem::encodeLineList({ first, second }) } };
}

// Reads the column directly rather than through the store. The lines keep the order of tabRow:
// index 0 is line-a, index 1 is line-b.
QVariantList storedLines(TempDatabase& t)
{
    const QString json = t.conn().scalar(QStringLiteral("SELECT items_json FROM open_order_tabs WHERE id = 'tab-1'")).toString();
    return JsonText::parse(json.toUtf8()).toList();
}

} // namespace

TEST(KitchenDispatchStore, OrdersAndSentMarksInOneWriteWithANewVersionForATable)
{
    TempDatabase t;
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("t1")));
    // Taken from the row rather than assumed, since only the step from one version to the next
    // matters.
    const qint64 before = t.conn().scalar(QStringLiteral("SELECT tab_version FROM open_order_tabs")).toLongLong();

    KitchenStore::KitchenDispatchWrite write;
    write.orders = { stationOrder(QStringLiteral("o-hot"), KitchenStation::hotKitchen), stationOrder(QStringLiteral("o-bar"), KitchenStation::bar) };
    write.tabId = QStringLiteral("tab-1");
    // Only line-a is marked; line-b has to come through the rewrite of the JSON with a sent
    // quantity of 0.
    write.sentQtyByLineId.insert(QStringLiteral("line-a"), 2.0);
    const auto stored = t.db->kitchen().saveKitchenDispatchAtomic(write);

    EXPECT_EQ(t.count(QStringLiteral("kitchen_orders")), 2);
    EXPECT_EQ(t.count(QStringLiteral("kitchen_order_items")), 2);
    EXPECT_EQ(stored.previousTabVersion, before);
    // One dispatch moves the version by one, even with two orders in it.
    EXPECT_EQ(stored.tabVersion, before + 1);
    const QVariantList lines = storedLines(t);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines.at(0).toMap().value("sent_to_kitchen_qty").toDouble(), 2.0);
    // Sending a held line to the kitchen also ends its hold.
    EXPECT_EQ(lines.at(0).toMap().value("is_held").toInt(), 0);
    EXPECT_DOUBLE_EQ(lines.at(1).toMap().value("sent_to_kitchen_qty").toDouble(), 0.0);
}

TEST(KitchenDispatchStore, ABrokenSecondOrderKeepsNothingAndMarksNothing)
{
    TempDatabase t;
    t.db->hospitality().saveOpenOrderTab(tabRow(QString()));
    // The trigger refuses only the bar order. The hot kitchen order, listed ahead of it, is valid
    // by itself, so finding no orders below shows that the whole write was undone.
    t.conn().execute(QStringLiteral("CREATE TRIGGER break_bar BEFORE INSERT ON kitchen_orders WHEN NEW.station = 'bar' "
                                    "BEGIN SELECT RAISE(ABORT, 'bar printer table broken'); END"));
    KitchenStore::KitchenDispatchWrite write;
    write.orders = { stationOrder(QStringLiteral("o-hot"), KitchenStation::hotKitchen), stationOrder(QStringLiteral("o-bar"), KitchenStation::bar) };
    write.tabId = QStringLiteral("tab-1");
    write.sentQtyByLineId.insert(QStringLiteral("line-b"), 1.0);

    EXPECT_ANY_THROW(t.db->kitchen().saveKitchenDispatchAtomic(write));
    EXPECT_EQ(t.count(QStringLiteral("kitchen_orders")), 0);
    EXPECT_EQ(t.count(QStringLiteral("kitchen_order_items")), 0);
    // The mark for line-b belongs to the same write and must be gone with the orders.
    EXPECT_DOUBLE_EQ(storedLines(t).at(1).toMap().value("sent_to_kitchen_qty").toDouble(), 0.0);
}

// A counter ticket can be opened on another till too: its marks move its version on.
TEST(KitchenDispatchStore, ACounterTicketMovesItsVersionOnAndAnUnstoredTicketIsNoError)
{
    TempDatabase t;
    // The empty table id makes this a counter ticket.
    t.db->hospitality().saveOpenOrderTab(tabRow(QString()));
    KitchenStore::KitchenDispatchWrite write;
    write.orders = { stationOrder(QStringLiteral("o-hot"), KitchenStation::hotKitchen) };
    write.tabId = QStringLiteral("tab-1");
    write.sentQtyByLineId.insert(QStringLiteral("line-b"), 1.0);
    const auto stored = t.db->kitchen().saveKitchenDispatchAtomic(write);
    // Stops the test here if there is no version, because the next line dereferences it.
    ASSERT_TRUE(stored.previousTabVersion.has_value());
    EXPECT_EQ(stored.tabVersion, *stored.previousTabVersion + 1);
    EXPECT_DOUBLE_EQ(storedLines(t).at(1).toMap().value("sent_to_kitchen_qty").toDouble(), 1.0);

    // The write is used again with its line mark still in it, but now names a tab that is not
    // stored.
    write.orders = { stationOrder(QStringLiteral("o-2"), KitchenStation::grill) };
    write.tabId = QStringLiteral("never-stored");
    const auto none = t.db->kitchen().saveKitchenDispatchAtomic(write);
    // With no tab there is nothing to mark and no version to report, yet the order is kept: o-hot
    // and o-2 make 2.
    EXPECT_FALSE(none.tabVersion.has_value());
    EXPECT_EQ(t.count(QStringLiteral("kitchen_orders")), 2);
}

// A till that read the check before a tablet sent more of a line marks it with its own, lower
// count: the stored count stays, so the check's merge still bills every dish the kitchen made.
TEST(KitchenDispatchStore, AMarkNeverLowersTheCountAnotherStationStored)
{
    struct Case {
        double storedSent;
        double mark;
        double expected;
    };
    // The larger count wins. A mark is a total and not an addition: 1 stored and 2 marked gives 2,
    // not 3, and a late mark of 1 leaves a stored 2 alone.
    for (const Case& c : { Case { 0, 1, 1 }, Case { 1, 2, 2 }, Case { 2, 1, 2 } }) {
        SCOPED_TRACE(c.storedSent);
        // A new database for each case, since the tab and order ids repeat.
        TempDatabase t;
        QVariantMap row = tabRow(QStringLiteral("t1"));
        QVariantList lines = JsonText::parse(row.value("items_json").toString().toUtf8()).toList();
        // toMap() and toList() return copies, so the changed line has to be put back in the list
        // and the list back in the row before saving.
        QVariantMap first = lines.at(0).toMap();
        first.insert("sent_to_kitchen_qty", c.storedSent);
        lines[0] = first;
        row.insert("items_json", JsonText::writeString(lines));
        t.db->hospitality().saveOpenOrderTab(row);

        KitchenStore::KitchenDispatchWrite write;
        write.orders = { stationOrder(QStringLiteral("o-hot"), KitchenStation::hotKitchen) };
        write.tabId = QStringLiteral("tab-1");
        write.sentQtyByLineId.insert(QStringLiteral("line-a"), c.mark);
        t.db->kitchen().saveKitchenDispatchAtomic(write);
        EXPECT_DOUBLE_EQ(storedLines(t).at(0).toMap().value("sent_to_kitchen_qty").toDouble(), c.expected);
    }
}
