/*
 * Checks the stock changes that the ERP does not know of yet, summed from unsent sales, returns,
 * queued movements and cancellations. The tests write rows straight into the tables, then call
 * getPendingStockDeltas, which works from what is stored at that moment. Its result holds two
 * maps: a line with a reference is found under byRef, one without under byId. Sales take units off
 * and refunds put them back, so a delta is the correction to add to an ERP stock figure. The
 * pending counters of the sync queue are checked alongside.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "core/database/sync_queue_store.h"
#include "core/database/stock_store.h"

// The settings supply the station's warehouse. The database holds a pointer to them, so a test can
// change the warehouse between two calls without setting them again.
class PendingDeltas : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.db->setSettings(&settings);
        // Leaves just the products a test inserts, so no other article can answer to the ids and
        // references used here.
        t.conn().execute(QStringLiteral("DELETE FROM products"));
    }
    TempDatabase t;
    FixedSettings settings;
};

TEST_F(PendingDeltas, NothingPendingGivesEmptyMapsAndZeroCounts)
{
    const PendingStockDeltas deltas = t.db->stock().getPendingStockDeltas();
    EXPECT_TRUE(deltas.byId.isEmpty());
    EXPECT_TRUE(deltas.byRef.isEmpty());
    EXPECT_EQ(t.db->syncQueue().getTotalPendingCount(), 0);
}

TEST_F(PendingDeltas, SalesRefundsAndRestocking)
{
    SqliteConnection& conn = t.conn();
    // The service line (9) and the zero quantity (10) leave no entry in the maps, not even one of
    // 0.
    insertSale(conn, QStringLiteral("s1"),
        QStringLiteral(R"([{"product_id":5,"product_ref":"ABC-1","quantity":2},{"product_id":8,"quantity":1},)"
                       R"({"product_id":9,"product_ref":"SRV","quantity":1,"is_service":1},{"product_id":10,"quantity":0}])"));
    // The reference is trimmed and lower-cased to make the key, so " abc-1 " and "ABC-1" meet in
    // one entry: -2 + 1 = -1.
    insertSale(conn, QStringLiteral("s2"), QStringLiteral(R"([{"product_id":5,"product_ref":" abc-1 ","quantity":-1}])"), 5.0,
        QStringLiteral("pending"), QStringLiteral("AV-7"));
    // The NORESTOCK marker keeps the 4 refunded units out of the sum.
    insertSale(conn, QStringLiteral("s3"), QStringLiteral(R"([{"product_id":8,"quantity":-4}])"), -20.0, QStringLiteral("pending"),
        QStringLiteral("T-3"), QStringLiteral("REFUND-NORESTOCK-T-2"));
    // With PARTIALRESTOCK the refund's own lines are passed over too, and the product_returns rows
    // linked to s4 count instead: r1 gives +3, and r2, not restocked, gives nothing. Article 77 is
    // on no sale line, so its 3 can come from nowhere else.
    insertSale(conn, QStringLiteral("s4"), QStringLiteral(R"([{"product_id":8,"quantity":-4}])"), -20.0, QStringLiteral("pending"),
        QStringLiteral("T-4"), QStringLiteral("REFUND-PARTIALRESTOCK-T-2"));
    insertSale(conn, QStringLiteral("s5"), QStringLiteral(R"([{"product_id":8,"quantity":50}])"), 10.0, QStringLiteral("synced"));
    // A secondary till's sale the master has not received yet is in no ERP figure either; one
    // the master took over reaches the ERP from there.
    insertSale(conn, QStringLiteral("s6"), QStringLiteral(R"([{"product_id":12,"quantity":3}])"), 15.0, QStringLiteral("pending_master"));
    insertSale(conn, QStringLiteral("s7"), QStringLiteral(R"([{"product_id":12,"quantity":40}])"), 15.0, QStringLiteral("delegated_master"));
    for (const auto& [id, restocked] : { std::pair { "r1", 1 }, std::pair { "r2", 0 } })
        conn.execute(QStringLiteral("INSERT INTO product_returns (id, sale_order_id, original_ticket_ref, created_at, product_id, "
                                    "product_ref, product_label, quantity, unit_price_ttc, total_refund_amount, cost_price_ht, reason, "
                                    "is_restocked, cashier_name) VALUES (?, 's4', 'T-2', 'x', 77, '', 'L', 3, 1, 1, 1, 'r', ?, 'Sara')"),
            { QString::fromLatin1(id), restocked });

    const PendingStockDeltas deltas = t.db->stock().getPendingStockDeltas();
    EXPECT_DOUBLE_EQ(deltas.byRef.value(QStringLiteral("abc-1")), -1.0); // -2 sold, +1 refunded
    // Just the unit sold in s1 is left for article 8; adding back the lines of s3 and s4 would
    // make it 7.
    EXPECT_DOUBLE_EQ(deltas.byId.value(8), -1.0);
    EXPECT_DOUBLE_EQ(deltas.byId.value(77), 3.0);
    EXPECT_FALSE(deltas.byRef.contains(QStringLiteral("srv")));
    EXPECT_FALSE(deltas.byId.contains(10));
    EXPECT_DOUBLE_EQ(deltas.byId.value(12), -3.0);
    // The three entries are 8, 12 and 77.
    EXPECT_EQ(deltas.byId.size(), 3);
    // Five sales here are unsent (s1 to s4 and s6) but four are counted, so this figure is not the
    // number of sales whose stock is still pending.
    EXPECT_EQ(t.db->syncQueue().getPendingSalesCount(), 4);
}

// A menu's line is a service, but its articles left the shelf with the sale: until the ERP
// knows of the sale they are counted, a service among them not.
TEST_F(PendingDeltas, AMenusArticlesAreCountedWithItsSale)
{
    SqliteConnection& conn = t.conn();
    insertProduct(conn, 5, QStringLiteral("COCA"));
    insertProduct(conn, 9, QStringLiteral("SAUCE"));
    // The menu's note lists bare ids, so whether an article is a service has to come from the
    // products table.
    conn.execute(QStringLiteral("UPDATE products SET is_service = 1 WHERE id = 9"));
    // Two menus take article 5 twice and one more is sold alone: -2 - 1 = -3. The menu names the
    // article by id alone and the plain line gives its reference too, so deltaFor is asked with
    // both.
    insertSale(conn, QStringLiteral("s1"),
        QStringLiteral(R"([{"product_id":-819765,"product_ref":"COMBO-M1","quantity":2,"is_service":1,"note":"Coca, Sauce [COMBO_IDS:5,9]"},)"
                       R"({"product_id":5,"product_ref":"COCA","quantity":1}])"));
    const PendingStockDeltas deltas = t.db->stock().getPendingStockDeltas();
    EXPECT_DOUBLE_EQ(deltas.deltaFor(5, QStringLiteral("COCA")), -3.0);
    EXPECT_DOUBLE_EQ(deltas.deltaFor(9, QStringLiteral("SAUCE")), 0.0);
    EXPECT_DOUBLE_EQ(deltas.deltaFor(-819765, QStringLiteral("COMBO-M1")), 0.0);
}

TEST_F(PendingDeltas, QueuedMovementsOfThisWarehouseAndCancellations)
{
    SqliteConnection& conn = t.conn();
    // Both "qty" and "quantity" are read. The first movement belongs to warehouse 2; the second
    // names none and counts whichever warehouse is set. The failed one of 100 is left out.
    queue(conn, QStringLiteral("stock_movement"), QStringLiteral("create"), QStringLiteral("1"),
        QStringLiteral(R"({"product_id":4,"qty":-3,"warehouse_id":2})"));
    queue(conn, QStringLiteral("stock_movement"), QStringLiteral("create"), QStringLiteral("2"),
        QStringLiteral(R"({"product_id":4,"quantity":5})"));
    queue(conn, QStringLiteral("stock_movement"), QStringLiteral("create"), QStringLiteral("3"),
        QStringLiteral(R"({"product_id":4,"qty":100})"), QStringLiteral("failed"));
    // Cancelling the line of -2 gives 2 units back, and the service line gives nothing. The second
    // cancellation, with 1 in place of true and no is_refund, adds nothing either: its 9 shows up
    // in no result.
    queue(conn, QStringLiteral("sale"), QStringLiteral("cancel"), QStringLiteral("s9"),
        QStringLiteral(R"({"restore_stock":true,"is_refund":false,"items":[{"product_id":6,"quantity":-2},{"product_id":6,"quantity":1,"is_service":1}]})"));
    queue(conn, QStringLiteral("sale"), QStringLiteral("cancel"), QStringLiteral("s10"),
        QStringLiteral(R"({"restore_stock":1,"items":[{"product_id":6,"quantity":9}]})"));

    // Warehouse 0 does not filter: -3 + 5 = 2. Warehouse 2 gives the same sum, and warehouse 1
    // sees just the movement that names no warehouse, 5.
    const QList<std::pair<qint64, double>> cases = { { 0, 2.0 }, { 2, 2.0 }, { 1, 5.0 } };
    for (const auto& [warehouse, expected] : cases) {
        settings.warehouse = warehouse;
        const PendingStockDeltas deltas = t.db->stock().getPendingStockDeltas();
        EXPECT_DOUBLE_EQ(deltas.byId.value(4), expected) << warehouse;
        EXPECT_DOUBLE_EQ(deltas.byId.value(6), 2.0);
    }
    // Two movements and two cancellations; the failed movement is not counted.
    EXPECT_EQ(t.db->syncQueue().getPendingSyncQueueCount(), 4);
    EXPECT_EQ(t.db->syncQueue().getTotalPendingCount(), 4);
}

TEST_F(PendingDeltas, UnreadableEntryIsSkippedAndTheRestCounted)
{
    SqliteConnection& conn = t.conn();
    insertSale(conn, QStringLiteral("a"), QStringLiteral("[{\"product_id\":3,\"quantity\":1}]"));
    insertSale(conn, QStringLiteral("b"), QStringLiteral("{not json"));
    // One unreadable quantity discards the whole sale, its good line of 7 included. Counting that
    // line would bring the sum to 0 instead of 7.
    insertSale(conn, QStringLiteral("c"), QStringLiteral("[{\"product_id\":3,\"quantity\":\"beaucoup\"},{\"product_id\":3,\"quantity\":7}]"));
    insertSale(conn, QStringLiteral("d"), QStringLiteral("[{\"product_id\":3,\"quantity\":2}]"));
    queue(conn, QStringLiteral("stock_movement"), QStringLiteral("create"), QStringLiteral("1"), QStringLiteral("[oops"));
    queue(conn, QStringLiteral("stock_movement"), QStringLiteral("create"), QStringLiteral("2"), QStringLiteral(R"({"product_id":3,"qty":10})"));
    const PendingStockDeltas deltas = t.db->stock().getPendingStockDeltas();
    EXPECT_DOUBLE_EQ(deltas.byId.value(3), -1.0 - 2.0 + 10.0);
}
