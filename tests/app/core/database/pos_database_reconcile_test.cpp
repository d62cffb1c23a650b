/*
 * Checks how the ERP's catalogue is merged into the local products and categories, and which local
 * data outlives the merge. A test seeds local rows, unsent sales and queue entries, passes
 * upsertProducts a list of ERP articles (in one test a list of disabled ids), then reads the
 * tables. The merged stock is the ERP's figure corrected by the pending deltas, while queued edits
 * decide whether the label may be overwritten. Signals come through the event loop, so tests run
 * processEvents before counting them. The last test reconciles four kinds of record with a queue
 * that cannot be read.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QSignalSpy>

#include "database_test_support.h"
#include "core/database/stock_store.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"

namespace {

// The default label "ERP" differs from the "Article P1" style that insertProduct writes, which
// lets a test tell whose text won. With its warehouse cleared the article arrives without one, so
// the merge has to keep the local value or choose one.
Product erpProduct(qint64 id, const QString& ref, double stock, const QString& label = QStringLiteral("ERP"))
{
    Product p = productRow(id, ref, stock);
    p.label = label;
    p.warehouseId.reset();
    return p;
}

// Empty products and categories at the start make the row counts and display orders depend on the
// test's own rows.
class ProductReconcile : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.db->setSettings(&settings);
        t.conn().execute(QStringLiteral("DELETE FROM products"));
        t.conn().execute(QStringLiteral("DELETE FROM categories"));
    }
    // Gives an invalid QVariant when no row matches; tests use isValid() to check that a row is
    // absent.
    QVariant value(const QString& sql, const QVariantList& args = {}) { return t.conn().scalar(sql, args); }
    TempDatabase t;
    FixedSettings settings;
};

} // namespace

TEST_F(ProductReconcile, StockIsErpStockPlusUnsentChanges)
{
    // The local 99 plays no part in the result: 10 from the ERP - 3 sold + 5 queued = 12.
    insertProduct(t.conn(), 5, QStringLiteral("ABC-1"), 99);
    insertSale(t.conn(), QStringLiteral("s1"), QStringLiteral(R"([{"product_id":5,"product_ref":"ABC-1","quantity":3}])"));
    // The reference is in lower case here, yet the movement counts for the same article as the
    // sale.
    queue(t.conn(), QStringLiteral("stock_movement"), QStringLiteral("create"), QStringLiteral("m"),
        QStringLiteral(R"({"product_id":5,"product_ref":"abc-1","qty":5})"));
    t.db->catalog().upsertProducts({ erpProduct(5, QStringLiteral("ABC-1"), 10) });
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT stock_reel FROM products WHERE id = 5")).toDouble(), 12.0);
}

// Unsent sales that cannot be read are not "none": the ERP's figure would bring their units back.
TEST_F(ProductReconcile, UnreadableUnsentSalesLeaveTheStockAsItWas)
{
    insertProduct(t.conn(), 5, QStringLiteral("ABC-1"), 99);
    insertSale(t.conn(), QStringLiteral("s1"), QStringLiteral(R"([{"product_id":5,"product_ref":"ABC-1","quantity":3}])"));
    // Renaming the table makes the query itself fail. That differs from a sale with broken JSON,
    // which is skipped while the others are counted.
    t.conn().execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_unread"));
    // Both calls must let the error through: if it were turned into empty deltas, the merge would
    // write 10 and the 3 units sold would be back in stock.
    EXPECT_THROW(t.db->stock().getPendingStockDeltas(), SqliteError);
    EXPECT_THROW(t.db->catalog().upsertProducts({ erpProduct(5, QStringLiteral("ABC-1"), 10) }), SqliteError);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT stock_reel FROM products WHERE id = 5")).toDouble(), 99.0);
}

TEST_F(ProductReconcile, LocalEditsAndDeletesWaitingInTheQueueWin)
{
    // Articles 1 to 4 exist here with a stock of 1. Article 9 is known just to the queue and the
    // ERP's list.
    for (qint64 id : { 1, 2, 3, 4 })
        insertProduct(t.conn(), id, QStringLiteral("P%1").arg(id), 1);
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("1"), QStringLiteral("{}"));
    // The local id "x" names no article; the match comes from the id in the payload. The failed
    // status does not lift the protection.
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("x"), QStringLiteral(R"({"id":2})"), QStringLiteral("failed"));
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("delete"), QStringLiteral("3"), QStringLiteral("{}"));
    // A failed delete no longer shields the row: article 4 takes the ERP's label.
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("delete"), QStringLiteral("4"), QStringLiteral("{}"), QStringLiteral("failed"));
    // There is no local row to keep here; the pending delete stops the pull from inserting the
    // article again.
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("delete"), QStringLiteral("9"), QStringLiteral("{}"));
    t.db->catalog().upsertProducts({ erpProduct(1, QStringLiteral("P1"), 7), erpProduct(2, QStringLiteral("P2"), 8), erpProduct(3, QStringLiteral("P3"), 9),
        erpProduct(4, QStringLiteral("P4"), 6), erpProduct(9, QStringLiteral("P9"), 6) });
    // Label and stock are read as one string, "Article P1" then "7.0": the edited label stays, but
    // the ERP's stock is taken.
    EXPECT_EQ(value(QStringLiteral("SELECT label || stock_reel FROM products WHERE id = 1")).toString(), QStringLiteral("Article P17.0"));
    EXPECT_EQ(value(QStringLiteral("SELECT label || stock_reel FROM products WHERE id = 2")).toString(), QStringLiteral("Article P28.0"));
    // Under a pending delete not even the stock moves: "Article P3" keeps the 1.0 it started with.
    EXPECT_EQ(value(QStringLiteral("SELECT label || stock_reel FROM products WHERE id = 3")).toString(), QStringLiteral("Article P31.0"));
    EXPECT_EQ(value(QStringLiteral("SELECT label FROM products WHERE id = 4")).toString(), QStringLiteral("ERP"));
    EXPECT_FALSE(value(QStringLiteral("SELECT 1 FROM products WHERE id = 9")).isValid());
}

TEST_F(ProductReconcile, OfflineProductIsRekeyedByReference)
{
    // The second round adds a queued create, the one difference between the two. Products and
    // queue are emptied first because both rounds share the fixture's database.
    for (const bool waitingCreate : { false, true }) {
        t.conn().execute(QStringLiteral("DELETE FROM products"));
        t.conn().execute(QStringLiteral("DELETE FROM sync_queue"));
        constexpr qint64 temp = 900004321;
        // The local row has a temporary id and the reference in lower case, while the ERP sends
        // article 57 with it in upper case. The reference is what links the two.
        insertProduct(t.conn(), temp, QStringLiteral("abc-1"), 2);
        t.conn().execute(QStringLiteral("UPDATE products SET kitchen_station = 'bar', label = 'Local' WHERE id = ?"), { temp });
        if (waitingCreate)
            queue(t.conn(), QStringLiteral("product"), QStringLiteral("create"), QString::number(temp), QStringLiteral("{}"));
        QList<ProductIdRemap> events;
        const auto connection = QObject::connect(t.db.get(), &PosDatabase::onProductIdRemapped, [&](ProductIdRemap r) { events.append(r); });
        Product erp = erpProduct(57, QStringLiteral("ABC-1"), 10);
        erp.kitchenStation = QStringLiteral("none");
        t.db->catalog().upsertProducts({ erp });
        // The signal is delivered by the event loop; without this call the events list would still
        // be empty.
        QCoreApplication::processEvents();
        // The lambda writes to this round's events list, so it must not stay connected once the
        // round ends.
        QObject::disconnect(connection);
        EXPECT_EQ(t.count(QStringLiteral("products")), 1);
        const std::optional<Product> row = t.db->catalog().getProductById(57);
        ASSERT_TRUE(row.has_value());
        // The local station 'bar' survives the ERP's "none".
        EXPECT_EQ(row->kitchenStation.value_or(QString()), QStringLiteral("bar"));
        // A waiting create has yet to send the local label, so it is kept; with nothing queued the
        // ERP's label is taken.
        EXPECT_EQ(row->label, waitingCreate ? QStringLiteral("Local") : QStringLiteral("ERP"));
        // The ERP's 10 replaces the local 2 in both rounds; the queued create adds nothing to it.
        EXPECT_DOUBLE_EQ(row->stockReel, 10.0);
        ASSERT_EQ(events.size(), 1);
        // The pair holds the new id first, then the temporary one.
        EXPECT_EQ(events.first(), (ProductIdRemap { 57, temp }));
    }
}

TEST_F(ProductReconcile, DisabledIdsAreDeletedUnlessStillNeeded)
{
    for (qint64 id : { 1, 2, 3 })
        insertProduct(t.conn(), id, QStringLiteral("P%1").arg(id), 1);
    // An unsent sale still names article 2 and article 3 has a queued edit, so article 1 alone may
    // go.
    insertSale(t.conn(), QStringLiteral("s"), QStringLiteral(R"([{"product_id":2,"quantity":1}])"));
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("3"), QStringLiteral("{}"));
    QSignalSpy stock(t.db.get(), &PosDatabase::onStockUpdated);
    t.db->catalog().upsertProducts({}, { 1, 2, 3 });
    QCoreApplication::processEvents();
    EXPECT_EQ(t.count(QStringLiteral("products")), 2);
    EXPECT_FALSE(t.db->catalog().getProductById(1).has_value());
    // The whole call sends one stock signal, though three ids were passed.
    EXPECT_EQ(stock.count(), 1);
}

TEST_F(ProductReconcile, FieldRulesOnUpdateAndInsert)
{
    insertProduct(t.conn(), 1, QStringLiteral("P1"), 1);
    t.conn().execute(QStringLiteral("UPDATE products SET barcode = '611', warehouse_id = 4, kitchen_station = 'grill', is_86 = 1, "
                                    "image_path = '/img/p1.png', pack_qty = 6 WHERE id = 1"));
    // The padded reference is stored trimmed.
    Product update = erpProduct(1, QStringLiteral(" P1 "), 3);
    // The text NULL, even with spaces around it, is stored as SQL NULL and wipes the old '611'.
    // The barcode of spaces on the new article ends the same way.
    update.barcode = QStringLiteral(" NULL ");
    Product fresh = erpProduct(2, QStringLiteral("P2"), 3);
    fresh.barcode = QStringLiteral("   ");
    t.db->catalog().upsertProducts({ update, fresh });
    const QVariantMap row = t.conn().query(QStringLiteral("SELECT * FROM products WHERE id = 1")).first();
    EXPECT_TRUE(row.value(QStringLiteral("barcode")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("ref")).toString(), QStringLiteral("P1"));
    // The ERP's article carries no warehouse, so the local 4 stays. The new article has none to
    // keep and gets 1, as checked below.
    EXPECT_EQ(row.value(QStringLiteral("warehouse_id")).toInt(), 4);
    EXPECT_EQ(row.value(QStringLiteral("kitchen_station")).toString(), QStringLiteral("grill"));
    // The flag, the image path and the pack size set by the UPDATE above come through the merge
    // unchanged as well.
    EXPECT_EQ(row.value(QStringLiteral("is_86")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("image_path")).toString(), QStringLiteral("/img/p1.png"));
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("pack_qty")).toDouble(), 6.0);
    EXPECT_EQ(value(QStringLiteral("SELECT warehouse_id FROM products WHERE id = 2")).toInt(), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT barcode FROM products WHERE id = 2")).isNull());
}

TEST_F(ProductReconcile, MissingCategoriesAreCreated)
{
    t.conn().execute(QStringLiteral("INSERT INTO categories (id, name, display_order) VALUES (1, 'Boissons', 1)"));
    Product a = erpProduct(1, QStringLiteral("A"), 1);
    a.category = QStringLiteral("Snacks");
    a.subcategory = QStringLiteral("Chips");
    Product b = erpProduct(2, QStringLiteral("B"), 1);
    // Padding and lower case still match the existing 'Boissons', so no second one is made.
    b.category = QStringLiteral(" boissons ");
    b.subcategory = QStringLiteral("Chips");
    Product c = erpProduct(3, QStringLiteral("C"), 1);
    // "Tous" is not turned into a category.
    c.category = QStringLiteral("Tous");
    t.db->catalog().upsertProducts({ a, b, c });
    // The colour "#E67E22" followed by display order 2, the next one after Boissons at 1.
    EXPECT_EQ(value(QStringLiteral("SELECT color_hex || display_order FROM categories WHERE name = 'Snacks'")).toString(), QStringLiteral("#E67E222"));
    // The same subcategory name is created twice, once for Snacks and once for Boissons.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM categories WHERE name = 'Chips'")).toInt(), 2);
    EXPECT_FALSE(value(QStringLiteral("SELECT 1 FROM categories WHERE name = 'Tous'")).isValid());
    // Boissons, Snacks and the two Chips.
    EXPECT_EQ(t.count(QStringLiteral("categories")), 4);
}

TEST_F(ProductReconcile, OneDuplicateReferenceIsSkippedAndTheRestMerged)
{
    // "SAME " equals "SAME" once trimmed, so article 2 clashes with article 1 from the same list.
    // The clash costs that one article and not the batch, as article 3 shows.
    t.db->catalog().upsertProducts({ erpProduct(1, QStringLiteral("SAME"), 1), erpProduct(2, QStringLiteral("SAME "), 1), erpProduct(3, QStringLiteral("OK"), 4) });
    EXPECT_TRUE(t.db->catalog().getProductById(1).has_value());
    EXPECT_FALSE(t.db->catalog().getProductById(2).has_value());
    EXPECT_DOUBLE_EQ(t.db->catalog().getProductById(3)->stockReel, 4.0);
}

// Two ERP articles that share a reference: every pull leaves both rows where they are, the
// second one reported and skipped, and never re-keys one onto the other.
TEST_F(ProductReconcile, DuplicateErpReferenceNeverRekeysOneErpProductOntoAnother)
{
    QList<ProductIdRemap> events;
    const auto connection = QObject::connect(t.db.get(), &PosDatabase::onProductIdRemapped, [&](ProductIdRemap r) { events.append(r); });
    // Both ids come from the ERP, which sets this apart from the offline product above: sharing a
    // reference is not enough to move a row that already has an ERP id.
    const QList<Product> pull { erpProduct(10, QStringLiteral("DUP"), 5, QStringLiteral("Premier")),
        erpProduct(20, QStringLiteral(" DUP"), 7, QStringLiteral("Second")) };
    // The first round inserts article 10. From the second on it is already stored when article 20
    // arrives with its reference, which is when a re-key could happen.
    for (int round = 0; round < 3; ++round) {
        t.db->catalog().upsertProducts(pull);
        QCoreApplication::processEvents();
        ASSERT_TRUE(t.db->catalog().getProductById(10).has_value()) << "pull " << round;
        EXPECT_EQ(t.db->catalog().getProductById(10)->label, QStringLiteral("Premier"));
        EXPECT_FALSE(t.db->catalog().getProductById(20).has_value()) << "pull " << round;
        EXPECT_EQ(t.count(QStringLiteral("products")), 1);
    }
    // The pull reads the catalogue page by page: the second article may come pages later.
    for (int round = 0; round < 2; ++round) {
        // With separate calls the clash cannot be found by comparing the articles of one list; it
        // has to be found against the stored row.
        t.db->catalog().upsertProducts({ pull.first() });
        t.db->catalog().upsertProducts({ pull.last() });
        QCoreApplication::processEvents();
        ASSERT_TRUE(t.db->catalog().getProductById(10).has_value()) << "paged pull " << round;
        EXPECT_EQ(t.db->catalog().getProductById(10)->label, QStringLiteral("Premier")) << "paged pull " << round;
        EXPECT_FALSE(t.db->catalog().getProductById(20).has_value()) << "paged pull " << round;
    }
    QObject::disconnect(connection);
    // The listener stays connected through both loops, so this covers all five rounds.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ProductReconcile, WarehouseStockIsStoredAsGiven)
{
    // The second call replaces the first value on the same row: 3.0, not 10.5.
    t.db->stock().upsertWarehouseStock(5, 2, 7.5);
    t.db->stock().upsertWarehouseStock(5, 2, 3.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock WHERE product_id = 5 AND warehouse_id = 2")).toDouble(), 3.0);
    EXPECT_EQ(t.count(QStringLiteral("product_warehouse_stock")), 1);
}

// A local change still waiting in the queue is what keeps the ERP's list from deleting or
// overwriting it: with the queue unreadable, each reconciliation fails and the local row stays.
TEST(ReconcileWithAnUnreadableQueue, FailsAndKeepsTheLocalChange)
{
    // Describes one kind of record: how to seed it, how to reconcile it, and the query and text
    // that show it was left alone.
    struct Case {
        const char* name;
        const char* entity;
        // Null means the row is made by insertProduct instead, as for the article.
        const char* localRow;
        std::function<void(PosDatabase&)> reconcile;
        const char* read;
        // Holds accented French text, so it is read with fromUtf8, while the plain ASCII fields go
        // through fromLatin1.
        const char* kept;
    };
    const Case cases[] = {
        { "warehouse created offline", "warehouse", "INSERT INTO warehouses (id, label) VALUES (900000001, 'Créé ici')",
            [](PosDatabase& db) {
                // The list names another warehouse than the local one, so what threatens the row
                // here is deletion. The other three cases list the local row's own id and risk an
                // overwrite.
                DolibarrWarehouse listed;
                listed.id = 2;
                listed.label = QStringLiteral("ERP 2");
                db.stock().upsertWarehouses({ listed });
            },
            "SELECT label FROM warehouses WHERE id = 900000001", "Créé ici" },
        { "supplier edited offline", "supplier", "INSERT INTO suppliers (id, name) VALUES (1, 'Modifié ici')",
            [](PosDatabase& db) {
                Supplier listed;
                listed.id = 1;
                listed.name = QStringLiteral("ERP");
                db.people().upsertSuppliers({ listed });
            },
            "SELECT name FROM suppliers WHERE id = 1", "Modifié ici" },
        { "customer edited offline", "customer", "INSERT INTO customers (id, name, is_particulier) VALUES (1, 'Modifié ici', 1)",
            [](PosDatabase& db) {
                Customer listed;
                listed.id = 1;
                listed.name = QStringLiteral("ERP");
                db.people().upsertCustomers({ listed });
            },
            "SELECT name FROM customers WHERE id = 1", "Modifié ici" },
        { "article edited offline", "product", nullptr,
            [](PosDatabase& db) { db.catalog().upsertProducts({ erpProduct(1, QStringLiteral("P1"), 7) }); },
            "SELECT label FROM products WHERE id = 1", "Article P1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        SqliteConnection& conn = t.conn();
        conn.execute(QStringLiteral("DELETE FROM warehouses"));
        conn.execute(QStringLiteral("DELETE FROM products"));
        if (c.localRow)
            conn.execute(QString::fromUtf8(c.localRow));
        else
            insertProduct(conn, 1, QStringLiteral("P1"));
        // These two entries serve all four cases: the create matches the warehouse with id
        // 900000001, the update matches id 1 of the others.
        queue(conn, QString::fromLatin1(c.entity), QStringLiteral("create"), QStringLiteral("900000001"), QStringLiteral("{}"));
        queue(conn, QString::fromLatin1(c.entity), QStringLiteral("update"), QStringLiteral("1"), QStringLiteral("{}"));
        // Has to follow the queue calls, which write to this table. The waiting changes still
        // exist, but reading them under the usual name now fails.
        conn.execute(QStringLiteral("ALTER TABLE sync_queue RENAME TO sync_queue_unread"));
        EXPECT_THROW(c.reconcile(*t.db), SqliteError);
        EXPECT_EQ(conn.scalar(QString::fromLatin1(c.read)).toString(), QString::fromUtf8(c.kept));
    }
}
