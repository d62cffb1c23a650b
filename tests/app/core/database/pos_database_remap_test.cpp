/*
 * Checks the replacement of a temporary local id by the ERP's own id. updateProductIdInDatabase
 * moves the product row, the rows of other tables that point to it, and the ids held inside JSON
 * in sales, parked orders and the sync queue. The change is one transaction: an error undoes it
 * and the method returns false. On success the signals are delivered later, from the event loop.
 * Warehouses get the same treatment, with the station's setting added, while a category keeps its
 * local id and just records the ERP's.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "database_test_support.h"
#include "utils/json_text.h"
#include "core/database/catalog_store.h"

namespace {

// Far from the new ids used here (3, 57, 5057, 5058), so a leftover old id cannot be taken for a
// new one.
constexpr qint64 kTemp = 900001234;

// Parses the JSON text in the single value the query returns. Tests then look at fields and not at
// raw text, so key order and spacing do not matter.
QVariant json(SqliteConnection& conn, const QString& sql)
{
    return JsonText::parse(conn.scalar(sql).toString().toUtf8());
}

} // namespace

TEST(TemporaryIdRemap, ProductFollowsEverywhereAndListenersAreToldAfterCommit)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DELETE FROM products"));
    insertProduct(conn, kTemp, QStringLiteral("ABC-1"));
    const QString old = QString::number(kTemp);
    // Both movements carry the old id, but m2 has another reference and must stay where it is: for
    // rows with a reference, the id alone is not enough.
    conn.execute(QStringLiteral("INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, "
                                "quantity, previous_stock, new_stock, cashier_name) VALUES ('m1', 'x', ?, 'ABC-1', 'L', 'in', 1, 0, 1, 'S'), "
                                "('m2', 'x', ?, 'OTHER', 'L', 'in', 1, 0, 1, 'S')"),
        { kTemp, kTemp });
    // The lots, serials, variants and ingredients seeded here give no reference, so they follow by
    // id alone.
    conn.execute(QStringLiteral("INSERT INTO product_lots (product_id, lot_number, expiry_date, created_at) VALUES (?, 'L1', '2030-01-01', 'x')"), { kTemp });
    conn.execute(QStringLiteral("INSERT INTO product_serials (id, product_id, serial_number, created_at) VALUES ('s', ?, 'IMEI1', 'x')"), { kTemp });
    conn.execute(QStringLiteral("INSERT INTO product_variants (parent_product_id, size_label, color_label) VALUES (?, 'M', 'Noir')"), { kTemp });
    conn.execute(QStringLiteral("INSERT INTO recipe_ingredients (id, recipe_id, ingredient_product_id, qty_required) VALUES ('i', 'r', ?, 1)"), { kTemp });
    // The lists hold ids as text, g1 split by a comma and g2 by a semicolon. g2 already contains
    // 57, so a plain replacement would list it twice.
    conn.execute(QStringLiteral("INSERT INTO product_modifier_groups (id, name, product_ids) VALUES ('g1', 'G', ?), ('g2', 'G2', ?)"),
        { QStringLiteral("12,") + old, QStringLiteral("57;") + old });
    // The id is a quoted string in this payload and has to come back as a number.
    queue(conn, QStringLiteral("product"), QStringLiteral("create"), old, QStringLiteral(R"({"id":"%1","ref":"ABC-1"})").arg(old));
    // One line gives the id as a string with a matching reference, the other as a number with a
    // different one; just the first may change.
    queue(conn, QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("s1"),
        QStringLiteral(R"({"items":[{"product_id":"%1","product_ref":"abc-1"},{"product_id":%1,"product_ref":"XYZ"}]})").arg(old));
    insertSale(conn, QStringLiteral("s1"), QStringLiteral(R"([{"product_id":%1,"product_ref":"ABC-1"},{"product_id":%1,"product_ref":"XYZ"}])").arg(old));
    // The parked line has no reference of its own and follows by id. The product object nested in
    // it follows too, though its ref is XYZ.
    conn.execute(QStringLiteral("INSERT INTO parked_orders (id, name, created_at, customer_id, customer_name, items_json) VALUES "
                                "('p1', 'P', 'x', 0, 'C', ?)"),
        { QStringLiteral(R"([{"product_id":"%1","product":{"id":%1,"ref":"XYZ"}}])").arg(old) });

    QList<ProductIdRemap> events;
    int stockEvents = 0;
    QObject::connect(t.db.get(), &PosDatabase::onProductIdRemapped, [&](ProductIdRemap remap) {
        // The event comes after the commit: the new id is already in place.
        EXPECT_TRUE(t.db->catalog().getProductById(57).has_value());
        events.append(remap);
    });
    QObject::connect(t.db.get(), &PosDatabase::onStockUpdated, [&] { ++stockEvents; });
    // Spaces and letter case in the reference are ignored when it is compared with ABC-1.
    EXPECT_TRUE(t.db->catalog().updateProductIdInDatabase(kTemp, 57, QStringLiteral(" abc-1 ")));
    // Nothing is delivered during the call itself; listeners run when processEvents turns the
    // event loop.
    EXPECT_TRUE(events.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first(), (ProductIdRemap { 57, kTemp }));
    EXPECT_EQ(stockEvents, 1);

    EXPECT_FALSE(t.db->catalog().getProductById(kTemp).has_value());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT product_id FROM stock_movements WHERE id = 'm1'")).toLongLong(), 57);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT product_id FROM stock_movements WHERE id = 'm2'")).toLongLong(), kTemp);
    for (const char* sql : { "SELECT product_id FROM product_lots", "SELECT product_id FROM product_serials",
             "SELECT parent_product_id FROM product_variants", "SELECT ingredient_product_id FROM recipe_ingredients" })
        EXPECT_EQ(conn.scalar(QString::fromLatin1(sql)).toLongLong(), 57) << sql;
    // In g1 the old id is swapped in place. In g2 the old id and the 57 already there shrink to a
    // single 57.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT product_ids FROM product_modifier_groups WHERE id = 'g1'")).toString(), QStringLiteral("12,57"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT product_ids FROM product_modifier_groups WHERE id = 'g2'")).toString(), QStringLiteral("57"));

    // The queue row's own key moves along with its payload, so the waiting create still points to
    // the product's row.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT local_id FROM sync_queue WHERE entity_type = 'product'")).toString(), QStringLiteral("57"));
    const QVariantMap productPayload = json(conn, QStringLiteral("SELECT payload FROM sync_queue WHERE entity_type = 'product'")).toMap();
    // Checks the stored type, since toLongLong on the next line would accept the string "57" as
    // well.
    EXPECT_EQ(productPayload.value(QStringLiteral("id")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(productPayload.value(QStringLiteral("id")).toLongLong(), 57);
    const QVariantList queuedItems = json(conn, QStringLiteral("SELECT payload FROM sync_queue WHERE entity_type = 'sale'")).toMap().value(QStringLiteral("items")).toList();
    EXPECT_EQ(queuedItems[0].toMap().value(QStringLiteral("product_id")).toLongLong(), 57);
    EXPECT_EQ(queuedItems[1].toMap().value(QStringLiteral("product_id")).toLongLong(), kTemp);

    const QVariantList saleLines = json(conn, QStringLiteral("SELECT items_json FROM sales")).toList();
    EXPECT_EQ(saleLines[0].toMap().value(QStringLiteral("product_id")).toLongLong(), 57);
    EXPECT_EQ(saleLines[1].toMap().value(QStringLiteral("product_id")).toLongLong(), kTemp);
    const QVariantMap parked = json(conn, QStringLiteral("SELECT items_json FROM parked_orders")).toList().first().toMap();
    EXPECT_EQ(parked.value(QStringLiteral("product_id")).toLongLong(), 57);
    EXPECT_EQ(parked.value(QStringLiteral("product")).toMap().value(QStringLiteral("id")).toLongLong(), 57);
}

TEST(TemporaryIdRemap, ExistingTargetRowAndEmptyReference)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DELETE FROM products"));
    // With a row already under 57, changing the temporary row's id would give two rows the same
    // one. The temporary row goes instead, and the ERP's row keeps its own reference.
    insertProduct(conn, kTemp, QStringLiteral("TMP"));
    insertProduct(conn, 57, QStringLiteral("ERP-57"));
    // Given a reference, a line marked XYZ would stay on the old id; the empty one passed below
    // lifts that check.
    insertSale(conn, QStringLiteral("s1"), QStringLiteral(R"([{"product_id":%1,"product_ref":"XYZ"}])").arg(kTemp));
    EXPECT_TRUE(t.db->catalog().updateProductIdInDatabase(kTemp, 57, QString()));
    EXPECT_EQ(t.count(QStringLiteral("products")), 1);
    EXPECT_EQ(t.db->catalog().getProductById(57)->ref, QStringLiteral("ERP-57"));
    // Without a reference every line naming the old id follows.
    EXPECT_EQ(json(conn, QStringLiteral("SELECT items_json FROM sales")).toList().first().toMap().value(QStringLiteral("product_id")).toLongLong(), 57);
}

TEST(TemporaryIdRemap, NothingHappensForEqualOrInvalidIds)
{
    TempDatabase t;
    QSignalSpy spy(t.db.get(), &PosDatabase::onProductIdRemapped);
    // Equal ids, an old id of 0 and a negative new id are reported as success with nothing to do,
    // not as failures.
    for (const auto& [from, to] : { std::pair<qint64, qint64> { 5, 5 }, { 0, 5 }, { 5, -1 } })
        EXPECT_TRUE(t.db->catalog().updateProductIdInDatabase(from, to, QString()));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

TEST(TemporaryIdRemap, FailureIsReportedAndNothingPublished)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    insertProduct(conn, kTemp, QStringLiteral("TMP"));
    // A guard in the file refuses the change of the product's id.
    conn.execute(QStringLiteral("CREATE TRIGGER keep_ids BEFORE UPDATE OF id ON products BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    QSignalSpy spy(t.db.get(), &PosDatabase::onProductIdRemapped);
    EXPECT_FALSE(t.db->catalog().updateProductIdInDatabase(kTemp, 5057, QStringLiteral("TMP")));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
    // The product is still there under its temporary id, so the remap can be tried again.
    EXPECT_TRUE(t.db->catalog().getProductById(kTemp).has_value());
}

// A failure in the middle of the remap (here the sale lines, after the product row, its
// movements and its lots) undoes all of it: no half-remapped file is committed. A table that
// an older file lacks is only skipped.
TEST(TemporaryIdRemap, AFailureHalfWayCommitsNothing)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    insertProduct(conn, kTemp, QStringLiteral("TMP"));
    conn.execute(QStringLiteral("INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, "
                                "quantity, previous_stock, new_stock, cashier_name) VALUES ('m1', 'x', ?, 'TMP', 'L', 'in', 1, 0, 1, 'S')"),
        { kTemp });
    conn.execute(QStringLiteral("INSERT INTO product_lots (product_id, lot_number, expiry_date, created_at) VALUES (?, 'L1', '2030-01-01', 'x')"), { kTemp });
    insertSale(conn, QStringLiteral("s1"), QStringLiteral(R"([{"product_id":%1,"product_ref":"TMP"}])").arg(kTemp));
    // The table stays absent for both calls below. The second one succeeds, so the first one's
    // false comes from the trigger.
    conn.execute(QStringLiteral("DROP TABLE vehicle_part_links"));
    // Fires on an update of items_json and not on the insert above, so the earlier steps of the
    // remap go through and there is something to undo.
    conn.execute(QStringLiteral("CREATE TRIGGER full_disk BEFORE UPDATE OF items_json ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));

    QSignalSpy spy(t.db.get(), &PosDatabase::onProductIdRemapped);
    EXPECT_FALSE(t.db->catalog().updateProductIdInDatabase(kTemp, 5058, QStringLiteral("TMP")));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(t.db->catalog().getProductById(kTemp).has_value());
    EXPECT_FALSE(t.db->catalog().getProductById(5058).has_value());
    // Had the earlier steps been kept, this movement and the lot below would read 5058.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT product_id FROM stock_movements WHERE id = 'm1'")).toLongLong(), kTemp);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT product_id FROM product_lots")).toLongLong(), kTemp);

    // Without the fault the same remap goes through, the missing table skipped.
    conn.execute(QStringLiteral("DROP TRIGGER full_disk"));
    // Same database and same arguments as the failed call: it left behind no open transaction or
    // half-moved row to get in the way.
    EXPECT_TRUE(t.db->catalog().updateProductIdInDatabase(kTemp, 5058, QStringLiteral("TMP")));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT product_id FROM product_lots")).toLongLong(), 5058);
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT items_json FROM sales WHERE id = 's1'")).toString().contains(QStringLiteral("5058")));
}

TEST(TemporaryIdRemap, WarehouseAndItsSetting)
{
    // In the first run the temporary warehouse is the station's own, in the second it is not.
    // Writing qint64(1) gives both elements one type, which the braced list needs.
    for (const qint64 stationWarehouse : { kTemp, qint64(1) }) {
        TempDatabase t;
        FixedSettings settings;
        settings.warehouse = stationWarehouse;
        t.db->setSettings(&settings);
        SqliteConnection& conn = t.conn();
        conn.execute(QStringLiteral("INSERT INTO warehouses (id, label) VALUES (?, 'Dépôt')"), { kTemp });
        conn.execute(QStringLiteral("DELETE FROM products"));
        insertProduct(conn, 1, QStringLiteral("A"));
        conn.execute(QStringLiteral("UPDATE products SET warehouse_id = ?"), { kTemp });
        // The payload gives the warehouse as a string and is rewritten too; otherwise the movement
        // would go out with an id the ERP does not know.
        queue(conn, QStringLiteral("stock_movement"), QStringLiteral("create"), QStringLiteral("m"),
            QStringLiteral(R"({"warehouse_id":"%1","qty":1})").arg(kTemp));
        EXPECT_TRUE(t.db->catalog().updateWarehouseIdInDatabase(kTemp, 3));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT id FROM warehouses")).toLongLong(), 3);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT warehouse_id FROM products")).toLongLong(), 3);
        EXPECT_EQ(json(conn, QStringLiteral("SELECT payload FROM sync_queue")).toMap().value(QStringLiteral("warehouse_id")).toLongLong(), 3);
        // The new id is saved to the settings once when the station used the old one; otherwise
        // nothing is saved.
        EXPECT_EQ(settings.saved, stationWarehouse == kTemp ? QList<qint64> { 3 } : QList<qint64> {});
    }
}

TEST(TemporaryIdRemap, CategoryGetsItsErpId)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // The category starts without an ERP id and is marked as pending.
    const qint64 id = conn.insert(QStringLiteral("INSERT INTO categories (name, sync_status) VALUES ('Locale', 'pending')"));
    t.db->catalog().updateCategoryDolibarrId(id, 44);
    // The id 44 and "synced" read as one string, so both columns must have changed. A NULL in
    // either would make the whole result NULL. The row is still found under its local id.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT dolibarr_id || sync_status FROM categories WHERE id = ?"), { id }).toString(), QStringLiteral("44synced"));
}
