/*
 * Checks how a stock or price change finds its product and what it leaves in the catalogue.
 * Changes go in through the stock store, rows are read back through the catalog store, and a
 * counter on the database's signal shows how many changes were announced. The mesh cases also
 * depend on the station's own warehouse, which a test may alter between calls. The last test
 * compares the rows a target writes with the products it matches in the loaded list.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database_test_support.h"
#include "core/database/stock_store.h"
#include "core/database/catalog_store.h"

namespace {

// Two products with known ids and refs replace whatever the table held. The signal handler
// captures this, so an instance must stay where it was built.
struct Catalogue : TempDatabase {
    FixedSettings station;
    int fired = 0;

    Catalogue()
    {
        // The settings are passed by address, so a later change to station.warehouse takes effect
        // on the next call.
        db->setSettings(&station);
        QObject::connect(db.get(), &PosDatabase::onStockUpdated, [this] { ++fired; });
        conn().execute(QStringLiteral("DELETE FROM products"));
        insertProduct(conn(), 12, QStringLiteral("P-12"), 10);
        insertProduct(conn(), 13, QStringLiteral("ART-0003"), 10);
    }
    // Dereferences the lookup unchecked, so the id must exist.
    Product product(qint64 id) { return *db->catalog().getProductById(id); }
    // Runs the event loop first so that queued notifications are counted. The total runs from
    // construction, not from the previous call.
    int events()
    {
        QCoreApplication::processEvents();
        return fired;
    }
};

} // namespace

TEST(StockUpdates, IdDecidesAloneAndRefIsTheFallback)
{
    Catalogue t;
    // Id 12 comes with the ref of product 13: the id wins, and the blank label leaves the stored
    // one alone.
    t.db->stock().updateProductStockAndPrice(4, 12, QStringLiteral("ART-0003"), QStringLiteral("  "), 15.0);
    EXPECT_DOUBLE_EQ(t.product(12).stockReel, 4.0);
    EXPECT_DOUBLE_EQ(t.product(12).priceTtc, 15.0);
    EXPECT_DOUBLE_EQ(t.product(12).priceHt, 10.0); // absent prices unchanged
    EXPECT_EQ(t.product(12).label.toStdString(), "Article P-12");
    EXPECT_DOUBLE_EQ(t.product(13).stockReel, 10.0); // the holder of the ref is another product

    t.db->stock().updateProductStockAndPrice(2, std::nullopt, QStringLiteral(" ART-0003 "), QStringLiteral(" Câble "));
    EXPECT_DOUBLE_EQ(t.product(13).stockReel, 2.0);
    EXPECT_EQ(t.product(13).label.toStdString(), "Câble");
    // The reference is compared trimmed and ignoring case, as the catalogue's own list does.
    t.db->stock().updateProductStockAndPrice(1, std::nullopt, QStringLiteral("art-0003"));
    EXPECT_DOUBLE_EQ(t.product(13).stockReel, 1.0);

    // Id 0 counts as no id and the blank ref as no ref.
    t.db->stock().updateProductStockAndPrice(99, 0, QStringLiteral(" "));
    EXPECT_EQ(t.events(), 3); // the last names no product: nothing written, nothing announced
}

TEST(StockUpdates, MeshEventsOfAnotherWarehouseAreIgnored)
{
    Catalogue t;
    t.station.warehouse = 3;
    t.db->stock().applyStockDeltaFromMesh(std::nullopt, -1, 12, 2);
    EXPECT_DOUBLE_EQ(t.product(12).stockReel, 10.0);
    t.db->stock().applyStockDeltaFromMesh(std::nullopt, -1, 12, 3);
    // Without a warehouse the event applies: 10 - 1 - 2 = 7.
    t.db->stock().applyStockDeltaFromMesh(std::nullopt, -2, 12);
    EXPECT_DOUBLE_EQ(t.product(12).stockReel, 7.0);
    EXPECT_EQ(t.events(), 2);

    // The tiny delta is dropped, not subtracted; EXPECT_DOUBLE_EQ would reject 6.9999995.
    t.db->stock().applyStockDeltaFromMesh(std::nullopt, 0.0000005, 12);
    EXPECT_DOUBLE_EQ(t.product(12).stockReel, 7.0);
    t.db->stock().applyStockDeltaFromMesh(3.0, -100, 12); // the absolute figure wins
    EXPECT_DOUBLE_EQ(t.product(12).stockReel, 3.0);
    t.db->stock().applyStockDeltaFromMesh(std::nullopt, -5, 12);
    // Stock may go below zero: 3 - 5 = -2.
    EXPECT_DOUBLE_EQ(t.product(12).stockReel, -2.0);
    t.db->stock().applyStockDeltaFromMesh(std::nullopt, -5, 0);
    EXPECT_EQ(t.events(), 5);

    t.station.warehouse = 1;
    t.db->stock().applyStockDeltaFromMesh(std::nullopt, -1, 12, 2);
    EXPECT_DOUBLE_EQ(t.product(12).stockReel, -2.0);
}

TEST(StockUpdates, PendingChangeAddsTheRefAndIdEntries)
{
    Catalogue t;
    // One sale holds the same product twice, once with its ref and once with an empty ref.
    insertSale(t.conn(), QStringLiteral("S-1"),
        QStringLiteral(R"([{"product_id":12,"product_ref":"P-12","quantity":3,"unit_price_ttc":12,"is_service":0},)"
                       R"({"product_id":12,"product_ref":"","quantity":1,"unit_price_ttc":12,"is_service":0}])"));
    // The line with the ref gives -3 and the one found by id gives -1. With no ref passed, the
    // next check gets just the -1.
    EXPECT_DOUBLE_EQ(t.db->stock().getPendingStockDeltaForProduct(12, QStringLiteral(" p-12 ")), -4.0);
    EXPECT_DOUBLE_EQ(t.db->stock().getPendingStockDeltaForProduct(12, QString()), -1.0);
    EXPECT_DOUBLE_EQ(t.db->stock().getPendingStockDeltaForProduct(13, QStringLiteral("ART-0003")), 0.0);
}

// Which product a change hits is one decision: the file's write and the loaded list's match
// agree, for an id that another article's reference would also name, for a reference alone
// (trimmed, ignoring case), and for a change that names nothing.
TEST(ProductChangeTarget, TheWriteAndTheLoadedListHitTheSameProduct)
{
    TempDatabase t;
    t.conn().execute(QStringLiteral("DELETE FROM products"));
    insertProduct(t.conn(), 1, QStringLiteral("CAF-01"));
    insertProduct(t.conn(), 2, QStringLiteral(" the-02 "));
    insertProduct(t.conn(), 3, QStringLiteral("caf-01")); // another article, same reference but for case

    struct Case {
        std::optional<qint64> id;
        std::optional<QString> ref;
        QList<qint64> hit;
    };
    // In the third case id 0 falls back to the ref, which fits products 1 and 3; in the first, id
    // 1 keeps product 3 out.
    const QList<Case> cases {
        { 1, QStringLiteral("caf-01"), { 1 } },
        { std::nullopt, QStringLiteral("THE-02"), { 2 } },
        { 0, QStringLiteral("Caf-01 "), { 1, 3 } },
        { std::nullopt, std::nullopt, {} },
    };
    double price = 20;
    for (const Case& c : cases) {
        // A new price for each round (21, 22, 23, 24) tells this round's writes from earlier ones.
        price += 1;
        const ProductTarget target = ProductTarget::of(c.id, c.ref);
        QList<qint64> matched;
        for (const Product& p : t.db->catalog().getAllProducts()) {
            if (target.matches(p))
                matched << p.id;
        }
        // Lists compare in order, so { 1, 3 } also needs getAllProducts to return 1 before 3.
        EXPECT_EQ(matched, c.hit);
        EXPECT_EQ(t.db->stock().applyProductChange(target, std::nullopt, std::nullopt, price, std::nullopt, std::nullopt), c.hit.size());
        QList<qint64> written;
        for (const Product& p : t.db->catalog().getAllProducts()) {
            if (p.priceTtc == price)
                written << p.id;
        }
        EXPECT_EQ(written, c.hit);
    }
}
