/*
 * Covers customer returns after the sale: putting the goods back into stock, recording the
 * supplier's answer and listing the returns. Reintegration changes the stock, the journal, the
 * return and the synchronisation queue as one unit, so a queue failure undoes it all. A supplier
 * answer is treated differently: it stays stored even when the queue refuses its item. Returns are
 * inserted directly with SQL so that each test controls their restocked flag and date.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "core/database/purchasing_store.h"
#include "core/database/catalog_store.h"

namespace {

// One product with 5 in stock and no returns; the station's warehouse is left at its default
// unless a test sets it.
struct Returns : TempDatabase {
    FixedSettings station;
    int fired = 0;

    Returns()
    {
        db->setSettings(&station);
        QObject::connect(db.get(), &PosDatabase::onStockUpdated, [this] { ++fired; });
        conn().execute(QStringLiteral("DELETE FROM products"));
        conn().execute(QStringLiteral("DELETE FROM product_returns"));
        insertProduct(conn(), 1, QStringLiteral("P-1"), 5);
    }
    // The fixed refund amount, refund reference and notes give the update tests existing values to
    // keep or replace. Pass 0 for a return still to be restocked and 1 for one already back in
    // stock.
    void addReturn(const QString& id, qint64 product, double qty, int restocked, const QString& createdAt = QStringLiteral("2025-01-01T10:00:00.000"))
    {
        conn().execute(QStringLiteral("INSERT INTO product_returns (id, sale_order_id, original_ticket_ref, created_at, product_id, product_ref, "
                                      "product_label, quantity, unit_price_ttc, total_refund_amount, cost_price_ht, reason, is_restocked, "
                                      "cashier_name, notes, supplier_refund_amount, supplier_refund_ref) "
                                      "VALUES (?, 'S-1', 'TK-1', ?, ?, 'P-1', 'Chargeur', ?, 12, 24, 6.5, 'Défectueux', ?, 'Sara', 'Boîte abîmée', 3, 'VIR-1')"),
            { id, createdAt, product, qty, restocked });
    }
    QVariantMap returnRow(const QString& id)
    {
        // The return must exist, since first() on an empty list is not allowed.
        return conn().query(QStringLiteral("SELECT * FROM product_returns WHERE id = ?"), { id }).first();
    }
    // Delivers pending events before reading the counter, which is never reset and so gives the
    // total since the fixture was built.
    int events()
    {
        QCoreApplication::processEvents();
        return fired;
    }
};

} // namespace

TEST(StockReturns, ReintegrationRestocksOnceWithItsMovementAndQueueItem)
{
    Returns t;
    t.addReturn(QStringLiteral("R-1"), 1, 2, 0);
    t.db->purchasing().reintegrateReturnToStock(QStringLiteral("Karim"), QStringLiteral("R-1"));
    // 5 in stock plus the 2 returned.
    EXPECT_DOUBLE_EQ(t.db->catalog().getProductById(1)->stockReel, 7.0);
    const QVariantMap m = t.conn().query(QStringLiteral("SELECT * FROM stock_movements")).first();
    EXPECT_EQ(m.value(QStringLiteral("movement_type")).toString().toStdString(), "reintegration_sav");
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("previous_stock")).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("new_stock")).toDouble(), 7.0);
    EXPECT_EQ(m.value(QStringLiteral("warehouse_id")).toLongLong(), 1); // no warehouse setting
    const QVariantMap r = t.returnRow(QStringLiteral("R-1"));
    EXPECT_EQ(r.value(QStringLiteral("is_restocked")).toLongLong(), 1);
    // Restocking also closes the supplier follow-up by marking it as replaced.
    EXPECT_EQ(r.value(QStringLiteral("supplier_tracking_status")).toString().toStdString(), "replaced");
    // The new note is added on its own line after the existing text. Only the start and the end
    // are compared, because the date between them depends on when the test runs.
    EXPECT_TRUE(r.value(QStringLiteral("notes")).toString().startsWith(QString::fromUtf8("Boîte abîmée\n[Réintégré en stock le ")));
    EXPECT_TRUE(r.value(QStringLiteral("notes")).toString().endsWith(QLatin1String(" par Karim]")));
    const QVariantMap q = t.conn().query(QStringLiteral("SELECT * FROM sync_queue")).first();
    EXPECT_EQ(q.value(QStringLiteral("entity_type")).toString().toStdString(), "stock_movement");
    // Compares the beginning of the payload, which fixes the order of the first keys and the
    // quantity written as 2.0.
    EXPECT_TRUE(q.value(QStringLiteral("payload")).toString().startsWith(QLatin1String(R"({"product_id":1,"product_ref":"P-1","product_label":"Chargeur","qty":2.0,)")));
    EXPECT_EQ(t.events(), 1);

    // The restocked flag makes the second call do nothing, and an unknown return is ignored as
    // well: no movement, no notification and no exception.
    t.db->purchasing().reintegrateReturnToStock(QStringLiteral("Karim"), QStringLiteral("R-1"));
    t.db->purchasing().reintegrateReturnToStock(QStringLiteral("Karim"), QStringLiteral("R-absent"));
    EXPECT_DOUBLE_EQ(t.db->catalog().getProductById(1)->stockReel, 7.0);
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 1);
    EXPECT_EQ(t.events(), 1);
}

TEST(StockReturns, ReturnOfADeletedProductAndAFailureHalfWay)
{
    Returns t;
    t.station.warehouse = 3;
    // Product 99 does not exist, as if it had been deleted after the sale.
    t.addReturn(QStringLiteral("R-2"), 99, 1, 0);
    t.addReturn(QStringLiteral("R-3"), 1, 4, 0);
    t.db->purchasing().reintegrateReturnToStock(QStringLiteral("Karim"), QStringLiteral("R-2"));
    const QVariantMap m = t.conn().query(QStringLiteral("SELECT * FROM stock_movements")).first();
    // With no product row the movement is still journaled, starting from a stock of 0.
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("previous_stock")).toDouble(), 0.0);
    EXPECT_EQ(m.value(QStringLiteral("warehouse_id")).toLongLong(), 3);

    // Breaks the queue insert, so the product, movement and return changes of the same call have
    // to be undone; the stock stays at 5 instead of 9.
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_queue BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->purchasing().reintegrateReturnToStock(QStringLiteral("Karim"), QStringLiteral("R-3")), SqliteError);
    EXPECT_DOUBLE_EQ(t.db->catalog().getProductById(1)->stockReel, 5.0);
    // The one movement left is the one from R-2.
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 1);
    EXPECT_EQ(t.returnRow(QStringLiteral("R-3")).value(QStringLiteral("is_restocked")).toLongLong(), 0);
}

TEST(StockReturns, SupplierAnswerIsStoredAndQueuedButNeverForAnUnknownReturn)
{
    Returns t;
    t.addReturn(QStringLiteral("R-1"), 1, 1, 0);
    const QDateTime when(QDate(2025, 2, 3), QTime(9, 30));
    // No amount, reference or notes are passed, so the stored ones must remain; the assertions
    // below check the amount of 3 and the note.
    t.db->purchasing().updateSupplierReturnStatus(QStringLiteral("R-1"), QStringLiteral("loss"), when);
    QVariantMap r = t.returnRow(QStringLiteral("R-1"));
    EXPECT_EQ(r.value(QStringLiteral("supplier_tracking_status")).toString().toStdString(), "loss");
    EXPECT_EQ(r.value(QStringLiteral("supplier_refund_date")).toString().toStdString(), "2025-02-03T09:30:00.000");
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("supplier_refund_amount")).toDouble(), 3.0); // kept
    EXPECT_EQ(r.value(QStringLiteral("notes")).toString().toStdString(), "Boîte abîmée");
    // The return is marked as pending so that its new state is seen as not yet sent.
    EXPECT_EQ(r.value(QStringLiteral("sync_status")).toString().toStdString(), "pending");
    // Values that are passed replace the stored ones, and the notes are overwritten here, not
    // added to as they are on reintegration.
    t.db->purchasing().updateSupplierReturnStatus(QStringLiteral("R-1"), QStringLiteral("refunded"), when, 20.0, QStringLiteral("VIR-2"), QStringLiteral("Remboursé"));
    r = t.returnRow(QStringLiteral("R-1"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("supplier_refund_amount")).toDouble(), 20.0);
    EXPECT_EQ(r.value(QStringLiteral("notes")).toString().toStdString(), "Remboursé");
    // Each update queues its own item, so the highest id belongs to the 'refunded' answer.
    const QString payload = t.conn().scalar(QStringLiteral("SELECT payload FROM sync_queue ORDER BY id DESC LIMIT 1")).toString();
    EXPECT_TRUE(payload.startsWith(QLatin1String(R"({"return_id":"R-1","sale_order_id":"S-1","original_ticket_ref":"TK-1","product_id":1,)")));
    EXPECT_TRUE(payload.contains(QLatin1String(R"("status":"refunded","refund_amount":20.0,"refund_date":"2025-02-03T09:30:00.000","refund_ref":"VIR-2")")));
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 2);

    // An unknown return is an error here, unlike in reintegration, and nothing is queued for it.
    EXPECT_THROW(t.db->purchasing().updateSupplierReturnStatus(QStringLiteral("R-absent"), QStringLiteral("loss"), when), ReturnNotFoundException);
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 2);

    // A queue that refuses the item leaves the follow-up in place.
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_queue BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    // The call returns without throwing although the queue insert is refused, so a caller is not
    // told of it by an exception.
    t.db->purchasing().updateSupplierReturnStatus(QStringLiteral("R-1"), QStringLiteral("credit_note"), when);
    EXPECT_EQ(t.returnRow(QStringLiteral("R-1")).value(QStringLiteral("supplier_tracking_status")).toString().toStdString(), "credit_note");
}

TEST(StockReturns, ListingKeepsTheNewestThousand)
{
    Returns t;
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    // Groups the 1001 inserts into one transaction to avoid a commit for each.
    Transaction batch(t.conn());
    for (int i = 0; i < 1001; ++i)
        t.addReturn(QStringLiteral("R-%1").arg(i), 1, 1, 1, IsoDateTime::toText(base.addSecs(i)));
    batch.commit();
    const QList<ProductReturn> returns = t.db->purchasing().getProductReturns();
    ASSERT_EQ(returns.size(), 1000);
    EXPECT_EQ(returns.first().id.toStdString(), "R-1000");
    // R-0, the oldest of the 1001 returns, is the one left out, which shows that the limit applies
    // after sorting from newest to oldest.
    EXPECT_EQ(returns.last().id.toStdString(), "R-1");
}
