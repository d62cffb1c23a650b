/*
 * Saves purchase orders, receives them and checks the effect on stock, the movement journal and
 * the synchronisation queue. Receiving an order handles its lines together: each line with a
 * quantity adds stock, a movement and a queue item, and the order then becomes received. If one
 * line fails, nothing of the reception remains. The last test ties reception to warehouse stock,
 * because later transfers start from the figure it leaves.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/purchasing_store.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"

namespace {

// The reference and label are derived from the product id, and the cost of 4.5 is the one expected
// again in the queued payload.
PurchaseOrderItem line(qint64 product, double qty, double cost = 4.5)
{
    PurchaseOrderItem item;
    item.product_id = product;
    item.product_ref = QStringLiteral("P-%1").arg(product);
    item.product_label = QStringLiteral("Article %1").arg(product);
    item.ordered_qty = qty;
    item.unit_cost_ht = cost;
    return item;
}

// The creation date is now, which makes such an order newer than the ones the listing test dates
// in 2024.
PurchaseOrder order(const QString& id, const QString& ref, const QList<PurchaseOrderItem>& items, const QString& status = QStringLiteral("sent"))
{
    PurchaseOrder o;
    o.id = id;
    o.po_ref = ref;
    o.created_at = QDateTime::currentDateTime();
    o.supplier_name = QStringLiteral("Atlas");
    o.status = status;
    o.items_json = items;
    return o;
}

struct Orders : TempDatabase {
    FixedSettings station;
    Orders()
    {
        // The station is set to warehouse 2, so receptions are expected there and not in warehouse
        // 1.
        station.warehouse = 2;
        db->setSettings(&station);
        conn().execute(QStringLiteral("DELETE FROM products"));
        insertProduct(conn(), 1, QStringLiteral("P-1"), 10);
        insertProduct(conn(), 2, QStringLiteral("P-2"), 1);
        insertProduct(conn(), 3, QStringLiteral("P-3"), 0);
    }
    // The product must exist, because the lookup result is dereferenced without a test.
    double stock(qint64 id) { return db->catalog().getProductById(id)->stockReel; }
};

} // namespace

TEST(StockPurchaseOrders, ReceptionPutsEachLineIntoStockOnce)
{
    Orders t;
    // Four kinds of line in one order: a whole quantity, a zero, a fraction and a product that is
    // not in the database. The draft status does not prevent reception.
    t.db->purchasing().savePurchaseOrder(order(QStringLiteral("PO-1"), QStringLiteral("BC-0001"), { line(1, 4), line(2, 0), line(3, 2.5), line(77, 1) }, QStringLiteral("draft")));
    t.db->purchasing().markPurchaseOrderReceived(QStringLiteral("PO-1"), QStringLiteral("Sara"));
    EXPECT_DOUBLE_EQ(t.stock(1), 14.0);
    EXPECT_DOUBLE_EQ(t.stock(2), 1.0);
    EXPECT_DOUBLE_EQ(t.stock(3), 2.5);
    const QList<QVariantMap> movements = t.conn().query(QStringLiteral("SELECT * FROM stock_movements ORDER BY rowid"));
    // The zero line is skipped, so four lines give three movements, and the third belongs to
    // unknown product 77.
    ASSERT_EQ(movements.size(), 3);
    EXPECT_EQ(movements[0].value(QStringLiteral("reason")).toString().toStdString(), "Réception BC BC-0001 (Atlas)");
    EXPECT_EQ(movements[0].value(QStringLiteral("warehouse_id")).toLongLong(), 2);
    EXPECT_DOUBLE_EQ(movements[2].value(QStringLiteral("previous_stock")).toDouble(), 0.0); // no product row: still journaled
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 3);
    // Compares the whole payload as text, which fixes the key order and the number format (4.0,
    // not 4) as well as the values.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT payload FROM sync_queue ORDER BY id LIMIT 1")).toString().toStdString(),
        R"({"product_id":1,"product_ref":"P-1","warehouse_id":2,"qty":4.0,"unit_cost_ht":4.5,"price":4.5,"label":"Réception BC BC-0001",)"
        R"("movementlabel":"Réception BC BC-0001","reason":"purchase_order","po_id":"PO-1","po_ref":"BC-0001"})");
    const PurchaseOrder received = t.db->purchasing().getPurchaseOrders().first();
    EXPECT_EQ(received.status.toStdString(), "received");
    EXPECT_TRUE(received.received_at.isValid());
    ASSERT_EQ(received.items_json.size(), 4);
    // Every line is marked as fully received, including the zero one and the unknown product.
    for (const PurchaseOrderItem& item : received.items_json)
        EXPECT_DOUBLE_EQ(item.received_qty, item.ordered_qty);

    // A second reception and an unknown order are both ignored without an exception, so repeating
    // the call cannot add the goods twice.
    t.db->purchasing().markPurchaseOrderReceived(QStringLiteral("PO-1"), QStringLiteral("Sara"));
    t.db->purchasing().markPurchaseOrderReceived(QStringLiteral("PO-absent"), QStringLiteral("Sara"));
    EXPECT_DOUBLE_EQ(t.stock(1), 14.0);
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 3);
}

TEST(StockPurchaseOrders, ReceptionFailingOnItsThirdLineLeavesNothing)
{
    Orders t;
    t.db->purchasing().savePurchaseOrder(order(QStringLiteral("PO-1"), QStringLiteral("BC-0001"), { line(1, 1), line(2, 1), line(3, 1) }));
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON stock_movements WHEN NEW.product_id = 3 "
                                    "BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->purchasing().markPurchaseOrderReceived(QStringLiteral("PO-1"), QStringLiteral("Sara")), SqliteError);
    EXPECT_DOUBLE_EQ(t.stock(1), 10.0);
    EXPECT_DOUBLE_EQ(t.stock(2), 1.0);
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 0);
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 0);
    // The order is still 'sent', so it can be received again once the cause is gone.
    EXPECT_EQ(t.db->purchasing().getPurchaseOrders().first().status.toStdString(), "sent");
}

TEST(StockPurchaseOrders, SaveListAndDelete)
{
    Orders t;
    t.db->purchasing().savePurchaseOrder(order(QStringLiteral("PO-1"), QStringLiteral("BC-0001"), { line(1, 1) }));
    // The id decides what is overwritten: the same id with the same reference is an edit, and its
    // items replace the earlier ones.
    PurchaseOrder edited = order(QStringLiteral("PO-1"), QStringLiteral("BC-0001"), { line(1, 3) });
    t.db->purchasing().savePurchaseOrder(edited); // the same order overwritten
    EXPECT_EQ(t.count(QStringLiteral("purchase_orders")), 1);
    // The same reference under another id is refused, since two orders may not share one.
    EXPECT_THROW(t.db->purchasing().savePurchaseOrder(order(QStringLiteral("PO-2"), QStringLiteral("BC-0001"), {})), PurchaseOrderRefTakenException);
    EXPECT_EQ(t.db->purchasing().getPurchaseOrders().first().items_json.first().ordered_qty, 3.0);
    {
        Transaction batch(t.conn());
        // With PO-1 this makes 211 orders, more than the listing returns.
        for (int i = 0; i < 210; ++i) {
            PurchaseOrder o = order(QStringLiteral("X-%1").arg(i), QStringLiteral("BC-X%1").arg(i), {});
            o.created_at = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(i);
            t.db->purchasing().savePurchaseOrder(o);
        }
        batch.commit();
    }
    const QList<PurchaseOrder> listed = t.db->purchasing().getPurchaseOrders();
    ASSERT_EQ(listed.size(), 200);
    // PO-1 was saved first but carries the newest date, so the listing is ordered by creation date
    // and not by insertion.
    EXPECT_EQ(listed.first().id.toStdString(), "PO-1");
    t.db->purchasing().deletePurchaseOrder(QStringLiteral("PO-1"));
    // 211 orders less the deleted one; the 200 limit applies to reading and removes nothing.
    EXPECT_EQ(t.count(QStringLiteral("purchase_orders")), 210);
}

TEST(StockPurchaseOrders, ReceivedGoodsCountInTheWarehouseStockThatTransfersAndCountsStartFrom)
{
    Orders t;
    // A stock entry has given product 1 its own row in this station's warehouse 2.
    ASSERT_TRUE(t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("reception"), 1, QStringLiteral("BL"), 2, 2));
    t.db->purchasing().savePurchaseOrder(order(QStringLiteral("PO-1"), QStringLiteral("BC-0001"), { line(1, 5), line(2, 1.25) }));
    t.db->purchasing().markPurchaseOrderReceived(QStringLiteral("PO-1"), QStringLiteral("Sara"));
    EXPECT_DOUBLE_EQ(t.stock(1), 17.0);
    // Both figures end at 12 + 5 = 17. If only the product had moved, its warehouse row would have
    // stayed at 12.
    EXPECT_DOUBLE_EQ(t.db->stock().getProductStockInWarehouse(1, 2), 17.0);
    // Product 2 has no row of its own: its product row stands for warehouse 1 and keeps doing so.
    EXPECT_FALSE(t.db->stock().getWarehouseStockMap(2).contains(2));
    EXPECT_DOUBLE_EQ(t.stock(2), 2.25);

    // Starts from 17 and leaves 14 in the station's warehouse, while warehouse 3, which had
    // nothing, gets 3.
    t.db->stock().recordLocalTransferMovement(QStringLiteral("POS"), 2, 1, QString(), 3, 3);
    EXPECT_DOUBLE_EQ(t.stock(1), 14.0);
    EXPECT_DOUBLE_EQ(t.db->stock().getProductStockInWarehouse(1, 3), 3.0);
}
