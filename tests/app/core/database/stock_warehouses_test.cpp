/*
 * Exercises the warehouse side of the stock store: taking over the ERP's warehouse list, single
 * writes and deletes, and stock read per warehouse. Reconciliation has three inputs, namely the
 * local rows, the incoming list and the sync queue, so the first test sets up one warehouse id for
 * each combination that matters. A trigger forces a failure part way to show that the list is
 * taken over whole or not at all. Results are mostly read with plain SQL rather than through the
 * store.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "core/database/stock_store.h"

namespace {

DolibarrWarehouse warehouse(qint64 id, const QString& label)
{
    DolibarrWarehouse w;
    w.id = id;
    w.label = label;
    return w;
}

// A missing row reads as an empty string, so matching a non-empty label also proves that the row
// exists.
QString labelOf(SqliteConnection& c, qint64 id)
{
    return c.scalar(QStringLiteral("SELECT label FROM warehouses WHERE id = ?"), { id }).toString();
}

} // namespace

TEST(StockWarehouses, ReconciliationKeepsWhatTheQueueStillHolds)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    c.execute(QStringLiteral("DELETE FROM warehouses"));
    // The two high-level groups here are rows with a queue entry (900000001, 2 and 12) and rows
    // without one (3, 0 and -1). None but 2 appears in the incoming list.
    c.execute(QStringLiteral("INSERT INTO warehouses (id, label) VALUES (900000001, 'Créé hors ligne'), (2, 'Modifié ici'), "
                             "(3, 'Retiré par l''ERP'), (0, 'Zéro'), (-1, 'Négatif'), (12, 'Par payload')"));
    queue(c, QStringLiteral("warehouse"), QStringLiteral("create"), QStringLiteral("900000001"), QStringLiteral("{}"));
    // A failed update still protects the local row, unlike the failed delete of 5 below.
    queue(c, QStringLiteral("warehouse"), QStringLiteral("update"), QStringLiteral("2"), QStringLiteral("{}"), QStringLiteral("failed"));
    // The local id is not a number, so the warehouse is identified by the id in the payload, 12.
    queue(c, QStringLiteral("warehouse"), QStringLiteral("update"), QStringLiteral("x"), QStringLiteral(R"({"id":12})"));
    // Neither the local id nor the payload yields an id; the entry must be passed over without
    // stopping the reconciliation.
    queue(c, QStringLiteral("warehouse"), QStringLiteral("update"), QStringLiteral("y"), QStringLiteral("pas du JSON"));
    queue(c, QStringLiteral("warehouse"), QStringLiteral("delete"), QStringLiteral("4"), QStringLiteral("{}"));
    queue(c, QStringLiteral("warehouse"), QStringLiteral("delete"), QStringLiteral("5"), QStringLiteral("{}"), QStringLiteral("failed"));
    // No local row 6 exists, so this pending update has nothing to protect and the ERP row is
    // inserted.
    queue(c, QStringLiteral("warehouse"), QStringLiteral("update"), QStringLiteral("6"), QStringLiteral("{}"));

    t.db->stock().upsertWarehouses({ warehouse(2, QStringLiteral("ERP 2")), warehouse(4, QStringLiteral("ERP 4")), warehouse(5, QStringLiteral("ERP 5")),
        warehouse(6, QStringLiteral("ERP 6")), warehouse(7, QStringLiteral("ERP 7")) });

    EXPECT_EQ(labelOf(c, 900000001).toStdString(), "Créé hors ligne");
    EXPECT_EQ(labelOf(c, 2).toStdString(), "Modifié ici");      // local edit wins
    // Absent from the ERP list and from the queue, so it is removed.
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT 1 FROM warehouses WHERE id = 3")).isValid());
    EXPECT_EQ(labelOf(c, 12).toStdString(), "Par payload");
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT 1 FROM warehouses WHERE id = 4")).isValid()); // pending delete
    EXPECT_EQ(labelOf(c, 5).toStdString(), "ERP 5");             // failed delete protects nothing
    EXPECT_EQ(labelOf(c, 6).toStdString(), "ERP 6");             // local row lost: ERP values
    EXPECT_EQ(labelOf(c, 7).toStdString(), "ERP 7");
    // Ids 0 and -1 are also missing from both, yet they stay: removal spares ids that are not
    // positive.
    EXPECT_EQ(labelOf(c, 0).toStdString(), "Zéro");
    EXPECT_EQ(labelOf(c, -1).toStdString(), "Négatif");
}

TEST(StockWarehouses, ReconciliationFailingHalfWayChangesNothing)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    c.execute(QStringLiteral("DELETE FROM warehouses"));
    c.execute(QStringLiteral("INSERT INTO warehouses (id, label) VALUES (1, 'Ancien'), (9, 'Disparu')"));
    // Rows 1 and 2 are accepted and row 3 aborts, so the failure can come after earlier writes.
    c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON warehouses WHEN NEW.id = 3 BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->stock().upsertWarehouses({ warehouse(1, QStringLiteral("Nouveau")), warehouse(2, QStringLiteral("B")), warehouse(3, QStringLiteral("C")) }),
        SqliteError);
    EXPECT_EQ(labelOf(c, 1).toStdString(), "Ancien");
    EXPECT_EQ(labelOf(c, 9).toStdString(), "Disparu");
    // The count also rules out a leftover row 2.
    EXPECT_EQ(t.count(QStringLiteral("warehouses")), 2);
}

TEST(StockWarehouses, SingleWritesAndStockReads)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    t.db->stock().createOrUpdateWarehouse(warehouse(8, QStringLiteral("Dépôt")));
    t.db->stock().createOrUpdateWarehouse(warehouse(8, QStringLiteral("Dépôt Sud")));
    EXPECT_EQ(labelOf(c, 8).toStdString(), "Dépôt Sud");
    EXPECT_EQ(t.db->stock().deleteWarehouse(8), 1);
    // The return value is the number of rows deleted, so a repeat gives 0 and no error.
    EXPECT_EQ(t.db->stock().deleteWarehouse(8), 0);

    c.execute(QStringLiteral("DELETE FROM products"));
    insertProduct(c, 1, QStringLiteral("P-1"), 12);
    // Must run before product 2 is inserted, so that product 1 alone loses its warehouse.
    c.execute(QStringLiteral("UPDATE products SET warehouse_id = NULL"));
    insertProduct(c, 2, QStringLiteral("P-2"), 4);
    t.db->stock().upsertWarehouseStock(2, 3, 9.5);
    EXPECT_DOUBLE_EQ(t.db->stock().getProductStockInWarehouse(1, 1), 12.0); // no row, no warehouse: warehouse 1
    EXPECT_DOUBLE_EQ(t.db->stock().getProductStockInWarehouse(1, 2), 0.0);
    // The per-warehouse row (9.5) is used, not the product's own stock of 4.
    EXPECT_DOUBLE_EQ(t.db->stock().getProductStockInWarehouse(2, 3), 9.5);
    // An unknown product reads as 0 rather than failing.
    EXPECT_DOUBLE_EQ(t.db->stock().getProductStockInWarehouse(99, 1), 0.0);
    EXPECT_EQ(t.db->stock().getWarehouseStockMap(3), (QHash<qint64, double> { { 2, 9.5 } }));
    EXPECT_TRUE(t.db->stock().getWarehouseStockMap(4).isEmpty());
}
