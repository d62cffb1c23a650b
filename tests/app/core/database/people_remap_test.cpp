/*
 * Exercises the replacement of a customer or supplier id by another one in every place that refers
 * to it. A fixture plants one temporary customer in the sales, parked orders, vehicles, open tabs
 * and sync queue; the customer tests then call the people store and read those tables back. A
 * remap has to move all of these rows or none, and a successful one is announced by a signal,
 * collected in a list that the tests read after running the event loop. The supplier remap is
 * checked against a product and its queued payload, and the last test covers ordinary updates and
 * deletes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database_test_support.h"
#include "utils/json_text.h"
#include "core/database/people_store.h"
#include "core/database/catalog_store.h"

namespace {

constexpr qint64 kTemp = 900000123;

// Reads only the queue item with the lowest id for this entity. The fixture queues two customer
// items, so callers get the create item and not the finished update behind it.
QVariantMap payloadOf(SqliteConnection& conn, const QString& entity)
{
    return JsonText::parse(conn.scalar(QStringLiteral("SELECT payload FROM sync_queue WHERE entity_type = ? ORDER BY id LIMIT 1"), { entity })
                               .toString()
                               .toUtf8())
        .toMap();
}

struct Offline : TempDatabase {
    QList<ProductIdRemap> events;

    // The signal is connected before any row goes in. The lambda keeps a pointer to this fixture,
    // so the object must stay where it was built for as long as the database can emit.
    Offline()
    {
        QObject::connect(db.get(), &PosDatabase::onCustomerIdRemapped, [this](ProductIdRemap r) { events << r; });
        SqliteConnection& c = conn();
        c.execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance, loyalty_points) VALUES (?, 'Hind', 1, 40, 12)"),
            { kTemp });
        insertSale(c, QStringLiteral("S-1"), QStringLiteral("[]"), 10, QStringLiteral("pending"), QStringLiteral("T-1"), QVariant(),
            QStringLiteral("cash"), 0, kTemp);
        c.execute(QStringLiteral("INSERT INTO parked_orders (id, name, created_at, customer_id, customer_name, items_json) "
                                 "VALUES ('P-1', 'x', 'x', ?, 'Hind', '[]')"),
            { kTemp });
        c.execute(QStringLiteral("INSERT INTO customer_vehicles (customer_id, make, model, created_at) VALUES (?, 'Dacia', 'Logan', 'x')"), { kTemp });
        c.execute(QStringLiteral("INSERT INTO open_order_tabs (id, title, table_id, customer_id, customer_name, items_json, updated_at) VALUES ('tab-t3', 'Table 3', 't3', ?, 'Hind', '[]', 'x')"),
            { kTemp });
        // The queued payloads hold the id in two forms: a JSON number in the sale and the finished
        // customer item, and a string, "900000123", in the customer create item. A remap that
        // compared only numbers would pass over the string.
        queue(c, QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("S-1"),
            QStringLiteral(R"({"customer_id":%1,"total":10})").arg(kTemp));
        queue(c, QStringLiteral("customer"), QStringLiteral("create"), QString::number(kTemp), QStringLiteral(R"({"id":"%1"})").arg(kTemp));
        queue(c, QStringLiteral("customer"), QStringLiteral("update"), QString::number(kTemp), QStringLiteral(R"({"id":%1})").arg(kTemp),
            QStringLiteral("done"));
    }
    // A null or invalid result converts to 0, so a lookup that expects 57 also fails when the
    // column was emptied.
    qint64 countWhere(const QString& sql, const QVariantList& args = {}) { return conn().scalar(sql, args).toLongLong(); }
};

} // namespace

TEST(PeopleRemap, CustomerMovesEverywhereAndIsAnnounced)
{
    Offline t;
    SqliteConnection& c = t.conn();
    ASSERT_TRUE(t.db->people().updateCustomerIdInSales(kTemp, 57));
    EXPECT_EQ(t.db->people().getCustomerById(57)->name.toStdString(), "Hind");
    EXPECT_FALSE(t.db->people().getCustomerById(kTemp));
    EXPECT_EQ(t.countWhere(QStringLiteral("SELECT customer_id FROM sales WHERE id = 'S-1'")), 57);
    EXPECT_EQ(t.countWhere(QStringLiteral("SELECT customer_id FROM parked_orders")), 57);
    EXPECT_EQ(t.countWhere(QStringLiteral("SELECT customer_id FROM customer_vehicles")), 57);
    EXPECT_EQ(t.countWhere(QStringLiteral("SELECT customer_id FROM open_order_tabs")), 57);
    // The type is checked apart from the value because toLongLong() would also turn the string
    // "57" into 57, and a number in the payload has to stay a number.
    EXPECT_EQ(payloadOf(c, QStringLiteral("sale")).value(QStringLiteral("customer_id")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(payloadOf(c, QStringLiteral("sale")).value(QStringLiteral("customer_id")).toLongLong(), 57);
    EXPECT_EQ(payloadOf(c, QStringLiteral("customer")).value(QStringLiteral("id")).toLongLong(), 57);
    // A finished item keeps its payload, its local id follows.
    const QVariantMap done = c.query(QStringLiteral("SELECT local_id, payload FROM sync_queue WHERE status = 'done'")).first();
    EXPECT_EQ(done.value(QStringLiteral("local_id")).toString().toStdString(), "57");
    EXPECT_TRUE(done.value(QStringLiteral("payload")).toString().contains(QString::number(kTemp)));
    QCoreApplication::processEvents();
    ASSERT_EQ(t.events.size(), 1);
    // The new id comes first in the remap record and the old one second. The outer parentheses
    // keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(t.events.first(), (ProductIdRemap { 57, kTemp }));
}

TEST(PeopleRemap, MergeIntoAnExistingErpCustomerKeepsTheLoyaltyPoints)
{
    Offline t;
    SqliteConnection& c = t.conn();
    // Id 57 is taken before the remap, so the temporary row cannot simply be renumbered. The row
    // already there keeps its name, the points add up (12 + 30 = 42), and the temporary balance of
    // 40 is not added to the 100.
    c.execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance, loyalty_points) VALUES (57, 'Hind ERP', 1, 100, 30)"));
    ASSERT_TRUE(t.db->people().updateCustomerIdInSales(kTemp, 57));
    const Customer merged = *t.db->people().getCustomerById(57);
    EXPECT_EQ(merged.name.toStdString(), "Hind ERP");
    EXPECT_DOUBLE_EQ(merged.loyaltyPoints, 42.0);
    EXPECT_DOUBLE_EQ(merged.outstandingBalance, 100.0); // the balance is the ERP's, recomputed at its next pull
    EXPECT_FALSE(t.db->people().getCustomerById(kTemp));
    EXPECT_EQ(t.countWhere(QStringLiteral("SELECT customer_id FROM sales WHERE id = 'S-1'")), 57);
}

TEST(PeopleRemap, FailedRemapReachesTheCallerAndLeavesNothing)
{
    Offline t;
    SqliteConnection& c = t.conn();
    // The trigger aborts only updates that touch customer_id in sales. The other tables would
    // accept the change, so finding the old id in them shows that a failure in one step leaves no
    // partial remap behind.
    c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF customer_id ON sales BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    // The failure comes back as false and not as an exception. No event may follow it, since a
    // listener would switch to an id the database does not hold.
    EXPECT_FALSE(t.db->people().updateCustomerIdInSales(kTemp, 57));
    EXPECT_TRUE(t.db->people().getCustomerById(kTemp));
    EXPECT_EQ(t.countWhere(QStringLiteral("SELECT customer_id FROM parked_orders")), kTemp);
    EXPECT_EQ(t.countWhere(QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE local_id = '57'")), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.events.isEmpty());
}

TEST(PeopleRemap, GuardsAndMissingOptionalTables)
{
    Offline t;
    // A zero or negative old id, two equal ids or a zero new id count as nothing to do, which is
    // reported as success. The first pair spells out its type, and the braced ones after it take
    // theirs from it.
    for (const auto& [oldId, newId] : { std::pair<qint64, qint64> { 0, 57 }, { -4, 57 }, { kTemp, kTemp }, { kTemp, 0 } })
        EXPECT_TRUE(t.db->people().updateCustomerIdInSales(oldId, newId));
    EXPECT_TRUE(t.db->people().getCustomerById(kTemp));
    t.conn().execute(QStringLiteral("DROP TABLE customer_vehicles"));
    EXPECT_TRUE(t.db->people().updateCustomerIdInSales(kTemp, 58));
    EXPECT_TRUE(t.db->people().getCustomerById(58));
    QCoreApplication::processEvents();
    // One event in all: it belongs to the remap to 58, so the four calls in the loop announced
    // nothing.
    EXPECT_EQ(t.events.size(), 1);
}

TEST(PeopleRemap, SupplierRemapRewritesOnlyItsOwnKeys)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    // With the table emptied, the UPDATE without a WHERE below reaches product 1 alone.
    c.execute(QStringLiteral("DELETE FROM products"));
    c.execute(QStringLiteral("INSERT INTO suppliers (id, name) VALUES (?, 'Atlas Distribution')"), { kTemp });
    insertProduct(c, 1, QStringLiteral("P-1"));
    c.execute(QStringLiteral("UPDATE products SET supplier_id = ?"), { kTemp });
    // The product item shares its number with the supplier on purpose, and supplier_id is written
    // as 900000123.0. The remap must match that decimal form, yet leave the equal id and local_id
    // alone because they name a product.
    queue(c, QStringLiteral("product"), QStringLiteral("update"), QString::number(kTemp),
        QStringLiteral(R"({"id":%1,"supplier_id":%1.0})").arg(kTemp));
    ASSERT_TRUE(t.db->people().updateSupplierIdInDatabase(kTemp, 12));
    EXPECT_EQ(t.db->people().getSuppliers().first().id, 12);
    EXPECT_EQ(*t.db->catalog().getProductById(1)->supplierId, 12);
    const QVariantMap payload = payloadOf(c, QStringLiteral("product"));
    EXPECT_EQ(payload.value(QStringLiteral("id")).toLongLong(), kTemp); // a product id, not the supplier's
    EXPECT_EQ(payload.value(QStringLiteral("supplier_id")).toLongLong(), 12);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT local_id FROM sync_queue")).toString().toLongLong(), kTemp); // not a supplier row
}

TEST(PeopleRemap, SupplierAndCustomerWrites)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    c.execute(QStringLiteral("INSERT INTO suppliers (id, name) VALUES (1, 'Zed'), (2, 'Alpha')"));
    // Supplier 2 comes first because the list is ordered by name, not by id.
    EXPECT_EQ(t.db->people().getSuppliers().first().name.toStdString(), "Alpha");
    Supplier s = t.db->people().getSuppliers().first();
    s.phone = QStringLiteral("0522");
    EXPECT_EQ(t.db->people().updateSupplier(s), 1);
    EXPECT_EQ(t.db->people().getSuppliers().first().phone.value_or(QString()).toStdString(), "0522");
    EXPECT_EQ(t.db->people().deleteSupplier(2), 1);
    // The write methods return the number of rows they changed, so a second delete of the same id
    // gives 0.
    EXPECT_EQ(t.db->people().deleteSupplier(2), 0);

    c.execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier) VALUES (5, 'Yassine', 1)"));
    Customer y = *t.db->people().getCustomerById(5);
    y.loyaltyPoints = 8;
    y.outstandingBalance = 55.5;
    EXPECT_EQ(t.db->people().updateCustomer(y), 1);
    EXPECT_DOUBLE_EQ(t.db->people().getCustomerById(5)->outstandingBalance, 55.5);
    // No row has id 6: the update reports 0 changed rows instead of failing.
    y.id = 6;
    EXPECT_EQ(t.db->people().updateCustomer(y), 0);
    EXPECT_EQ(t.db->people().deleteCustomer(5), 1);
    EXPECT_FALSE(t.db->people().getCustomerById(5));
}
