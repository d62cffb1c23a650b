/*
 * Checks how a new VAT rate runs through the catalogue, first as arithmetic on one product, then
 * as a bulk run that writes products and their sync_queue rows. The bulk tests fill a temporary
 * database with plain SQL, call applyVatRateToAllProducts and read both tables back. A changed
 * product must end with one queue row, whether new or merged into one already waiting, and a
 * failed queue insert must undo the whole run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database_test_support.h"
#include "utils/json_text.h"
#include "core/database/catalog_store.h"

namespace {

struct Catalogue : TempDatabase {
    Catalogue() { conn().execute(QStringLiteral("DELETE FROM products")); }
    // Inserts with plain SQL rather than through the store, so adding a product leaves no row in
    // sync_queue to upset the counts.
    void add(qint64 id, double ht, double ttc, double rate, int service = 0)
    {
        // The bound values follow the column list, where price_ttc comes before price_ht, the
        // reverse of the parameter order.
        conn().execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                      "is_service, category) VALUES (?, ?, 'x', ?, ?, ?, 1, 1, ?, 'Divers')"),
            { id, QStringLiteral("R-%1").arg(id), ttc, ht, rate, service });
    }
    QVariantMap payload(const QString& where)
    {
        return JsonText::parse(conn().scalar(QStringLiteral("SELECT payload FROM sync_queue WHERE ") + where).toString().toUtf8()).toMap();
    }
};

} // namespace

TEST(CatalogVatRate, RecomputedPrices)
{
    struct Case {
        double ht, ttc, rate, newRate, expectedHt, expectedTtc, expectedRate;
    };
    // A non-zero priceHt is the base: 100 at 20 % gives 120. When it is 0, it is first derived
    // from priceTtc at the old rate: 120 / 1.20 = 100, then 100 * 1.10 = 110. The new rate is held
    // within 0 to 100, so -5 acts as 0 and 150 as 100.
    const Case cases[] = {
        { 100, 110, 10, 20, 100, 120, 20 },
        { 0, 120, 20, 10, 100, 110, 10 },
        { 0, 50, 0, 20, 50, 60, 20 },
        { 10.125, 0, 0, -5, 10.125, 10.13, 0 }, // cents rounded half away from zero
        { 10, 0, 0, 150, 10, 20, 100 },
        { 0, 0, 20, 20, 0, 0, 20 },
    };
    for (const Case& c : cases) {
        Product p;
        p.priceHt = c.ht;
        p.priceTtc = c.ttc;
        p.vatRate = c.rate;
        const Product r = CatalogStore::recalculateProductForVatRate(p, c.newRate);
        EXPECT_DOUBLE_EQ(r.priceHt, c.expectedHt);
        EXPECT_DOUBLE_EQ(r.priceTtc, c.expectedTtc);
        EXPECT_DOUBLE_EQ(r.vatRate, c.expectedRate);
    }
}

TEST(CatalogVatRate, ChangedProductsAreQueuedOnceWithTheirNewPrices)
{
    Catalogue t;
    int fired = 0;
    QObject::connect(t.db.get(), &PosDatabase::onStockUpdated, [&] { ++fired; });
    t.add(1, 100, 110, 10);
    t.add(2, 50, 60, 20);     // already at 20 %
    t.add(3, 10, 11, 10, 1);  // a service, recomputed all the same
    t.add(4, 20, 22, 10);
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("create"), QStringLiteral("3"), QStringLiteral(R"({"label":"Pose","vat_price_only":false})"));
    queue(t.conn(), QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("4"), QStringLiteral(R"({"label":"Câble"})"),
        QStringLiteral("failed"));
    t.conn().execute(QStringLiteral("UPDATE sync_queue SET retry_count = 4, last_error = 'x' WHERE local_id = '4'"));

    const QList<Product> changed = t.db->catalog().applyVatRateToAllProducts(20);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_DOUBLE_EQ(t.db->catalog().getProductById(1)->priceTtc, 120.0);
    // Two rows were queued beforehand for products 3 and 4 and are reused; product 1 adds the
    // third. Product 2 keeps its rate and gets none.
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 3);
    // Compared as text, so the key order and the decimal form of the numbers (100.0, not 100) are
    // checked too.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT payload FROM sync_queue WHERE local_id = '1'")).toString().toStdString(),
        R"({"id":1,"ref":"R-1","price_ht":100.0,"price_ttc":120.0,"vat_rate":20.0,"price_base_type":"HT","vat_price_only":true})");
    const QVariantMap create = t.payload(QStringLiteral("local_id = '3'"));
    EXPECT_EQ(create.value(QStringLiteral("label")).toString().toStdString(), "Pose");
    EXPECT_DOUBLE_EQ(create.value(QStringLiteral("price_ttc")).toDouble(), 12.0);
    EXPECT_FALSE(create.value(QStringLiteral("vat_price_only")).toBool()); // left as it was
    // The failed row held just a label; the merge adds the reference, the id and the new price, 20
    // * 1.20 = 24.
    const QVariantMap update = t.payload(QStringLiteral("local_id = '4'"));
    EXPECT_EQ(update.value(QStringLiteral("ref")).toString().toStdString(), "R-4");
    EXPECT_EQ(update.value(QStringLiteral("id")).toLongLong(), 4);
    EXPECT_DOUBLE_EQ(update.value(QStringLiteral("price_ttc")).toDouble(), 24.0);
    const QVariantMap revived = t.conn().query(QStringLiteral("SELECT status, retry_count, last_error FROM sync_queue WHERE local_id = '4'")).first();
    EXPECT_EQ(revived.value(QStringLiteral("status")).toString().toStdString(), "pending");
    EXPECT_EQ(revived.value(QStringLiteral("retry_count")).toLongLong(), 0);

    // A second run at the same rate finds nothing to change, and both runs together must give a
    // single notification.
    EXPECT_TRUE(t.db->catalog().applyVatRateToAllProducts(20).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

TEST(CatalogVatRate, FailureHalfWayChangesNoProductAndNoQueueItem)
{
    Catalogue t;
    for (qint64 id = 1; id <= 5; ++id)
        t.add(id, 10, 11, 10);
    // RAISE(ABORT) undoes just the failing statement, so writes made for other products disappear
    // only if the whole run sits in one transaction.
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_queue WHEN NEW.local_id = '4' BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->catalog().applyVatRateToAllProducts(20), SqliteError);
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 0);
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE vat_rate = 10")).toLongLong(), 5);
    Catalogue empty;
    EXPECT_TRUE(empty.db->catalog().applyVatRateToAllProducts(20).isEmpty());
}
