/*
 * Records stock movements and warehouse transfers against a temporary database, then reads the
 * tables back with SQL. A movement touches up to three places that must agree: the product's
 * stock, a row for the product in one warehouse, and a journal line with the stock before and
 * after. The configured station warehouse decides whether a warehouse without a row starts from
 * the product's stock, and whether a transfer changes that stock. The failure tests use SQLite
 * triggers to break the journal insert and check that the stock changes are undone with it. Update
 * notifications are counted after the event loop has run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"

namespace {

// Starts each test with no products and an empty journal, so counts and first or last movements
// belong to that test alone.
struct Stock : TempDatabase {
    FixedSettings station;
    int fired = 0;

    Stock()
    {
        // The database keeps the address of the settings, so a test can still set
        // station.warehouse after construction and have it apply to later calls.
        db->setSettings(&station);
        // Counts the notifications; tests run processEvents before reading the counter so that
        // pending deliveries are included.
        QObject::connect(db.get(), &PosDatabase::onStockUpdated, [this] { ++fired; });
        conn().execute(QStringLiteral("DELETE FROM products"));
        conn().execute(QStringLiteral("DELETE FROM stock_movements"));
    }
    // A missing product would read as 0 here, because an invalid QVariant converts to 0.0.
    double productStock(qint64 id) { return conn().scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), { id }).toDouble(); }
    // Returns the raw QVariant so that a test can tell a warehouse row that does not exist
    // (invalid) from one holding zero.
    QVariant rowStock(qint64 product, qint64 warehouse)
    {
        return conn().scalar(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock WHERE product_id = ? AND warehouse_id = ?"),
            { product, warehouse });
    }
    QList<QVariantMap> movements()
    {
        // Row order is insertion order here, which lets tests speak of the first and last movement
        // without relying on timestamps.
        return conn().query(QStringLiteral("SELECT * FROM stock_movements ORDER BY rowid"));
    }
};

} // namespace

TEST(StockMovements, ExitCreatesTheWarehouseRowAndItsMovement)
{
    Stock t;
    insertProduct(t.conn(), 1, QStringLiteral("P-1"), 10);
    // The quantity carries its sign: -3 takes the product from 10 to 7.
    t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("sortie_casse"), 1, QStringLiteral("Casse"), 2, -3);
    EXPECT_DOUBLE_EQ(t.productStock(1), 7.0);
    // Warehouse 2 is not this station's: its new row starts from what it held (nothing), not
    // from the shop's stock.
    EXPECT_DOUBLE_EQ(t.rowStock(1, 2).toDouble(), -3.0);
    ASSERT_EQ(t.movements().size(), 1);
    const QVariantMap m = t.movements().first();
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("quantity")).toDouble(), -3.0);
    // The journal's before and after figures follow the product's stock (10 to 7), not the row of
    // warehouse 2, which went from 0 to -3.
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("previous_stock")).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("new_stock")).toDouble(), 7.0);
    // No cost was passed, so the movement takes the product's own cost price, 6.0.
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("unit_cost_ht")).toDouble(), 6.0);
    EXPECT_EQ(m.value(QStringLiteral("warehouse_id")).toLongLong(), 2);
    EXPECT_EQ(m.value(QStringLiteral("sync_status")).toString().toStdString(), "local");
    EXPECT_TRUE(m.value(QStringLiteral("id")).toString().startsWith(QLatin1String("SM-")));

    // An explicit cost of 0.0 is journaled as given but does not overwrite the product's cost
    // price, which stays at 6.0. The row goes from -3 to 2.
    t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("reception"), 1, QStringLiteral("Livraison"), 2, 5, 0.0);
    EXPECT_DOUBLE_EQ(t.rowStock(1, 2).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(t.conn().scalar(QStringLiteral("SELECT cost_price_ht FROM products WHERE id = 1")).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(t.movements().last().value(QStringLiteral("unit_cost_ht")).toDouble(), 0.0);
    // A positive cost on a receipt does replace the product's cost price.
    t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("reception"), 1, QStringLiteral("Livraison"), 2, 1, 7.25);
    EXPECT_DOUBLE_EQ(t.conn().scalar(QStringLiteral("SELECT cost_price_ht FROM products WHERE id = 1")).toDouble(), 7.25);

    t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("inventaire"), 42, QString(), 1, 1); // no product: nothing
    EXPECT_EQ(t.movements().size(), 3);
    QCoreApplication::processEvents();
    // One notification for each of the three recorded movements, and none for the unknown product
    // 42.
    EXPECT_EQ(t.fired, 3);
}

// With 10 in stock and a receipt of 5, the new row is 15 when the warehouse starts from the
// product's stock and 5 when it starts from nothing.
TEST(StockMovements, AFirstMovementInAWarehouseStartsFromWhatItHeld)
{
    struct Case {
        const char* what;
        qint64 station;
        // The warehouse the product is filed under; nullopt writes NULL, meaning none.
        std::optional<qint64> own;
        qint64 warehouse;
        double row;
    };
    for (const Case& c : { Case { "this station's warehouse", 2, std::nullopt, 2, 15.0 }, Case { "a depot", 2, std::nullopt, 3, 5.0 },
             Case { "this station's warehouse, the article filed under another", 2, 3, 2, 15.0 },
             // The article row stands for the stock of the depot it is filed under: the depot's
             // first row is what it held and the receipt, the receipt counted once.
             Case { "the depot the article is filed under", 2, 3, 3, 15.0 } }) {
        SCOPED_TRACE(c.what);
        // A new database for each case, since the rule concerns the first movement, when no
        // warehouse row exists yet.
        Stock t;
        t.station.warehouse = c.station;
        insertProduct(t.conn(), 1, QStringLiteral("P-1"), 10);
        t.conn().execute(QStringLiteral("UPDATE products SET warehouse_id = ?"), { c.own ? QVariant(*c.own) : QVariant() });
        t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("reception"), 1, QStringLiteral("BL"), c.warehouse, 5);
        EXPECT_DOUBLE_EQ(t.rowStock(1, c.warehouse).toDouble(), c.row);
    }
}

TEST(StockMovements, AnArticleWithVariantsTakesNoMovementOfItsOwn)
{
    // Its stock is the sum of its variants': a movement on it would vanish at the next variant
    // sale or editor save (or come back, for an exit).
    Stock t;
    insertProduct(t.conn(), 1, QStringLiteral("TSHIRT"), 0);
    QList<ProductVariant> variants;
    // The active variants add up to 2 + 3 = 5. The inactive XL would make it 9, so the check below
    // also shows that it is left out.
    for (const auto& [size, stock, active] : { std::tuple { "M", 2.0, true }, std::tuple { "L", 3.0, true }, std::tuple { "XL", 4.0, false } }) {
        ProductVariant v;
        v.size_label = QString::fromLatin1(size);
        v.stock_reel = stock;
        v.is_active = active;
        variants << v;
    }
    t.db->catalog().saveProductVariantsBatch(1, variants);
    // An assertion that stops the test: the refusals below mean nothing unless the variants have
    // set the product's stock.
    ASSERT_DOUBLE_EQ(t.productStock(1), 5.0);
    QCoreApplication::processEvents();
    // Saving the variants may have notified too, so those events are delivered first and the
    // counter is then cleared.
    t.fired = 0;
    // An entry, an exit and an inventory correction, because the refusal must not depend on the
    // type or the sign.
    for (const auto& [type, quantity] : { std::pair { "reception", 4.0 }, std::pair { "sortie_casse", -1.0 }, std::pair { "inventaire", 2.5 } }) {
        SCOPED_TRACE(type);
        try {
            t.db->stock().recordStockMovement(QStringLiteral("Sara"), QString::fromLatin1(type), 1, QStringLiteral("BL"), 1, quantity);
            ADD_FAILURE() << "accepted";
        } catch (const StockStateException& error) {
            EXPECT_STREQ(error.what(), "\"Article TSHIRT\" a des variantes : son stock est celui de ses variantes, à modifier dans l'éditeur de variantes.");
        }
    }
    EXPECT_DOUBLE_EQ(t.productStock(1), 5.0);
    EXPECT_TRUE(t.movements().isEmpty());
    // The refusal comes before any row is left behind, even for a warehouse that had none.
    EXPECT_EQ(t.count(QStringLiteral("product_warehouse_stock")), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.fired, 0);

    // Only inactive variants left: the article is stocked on its own again.
    for (const ProductVariant& v : t.db->catalog().getVariantsForProduct(1))
        if (v.is_active)
            t.db->catalog().deleteProductVariant(*v.id);
    // With M and L gone the product restarts at 0, so 4 received gives 4. Counting the inactive XL
    // would have given 8.
    EXPECT_TRUE(t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("reception"), 1, QStringLiteral("BL"), 1, 4));
    EXPECT_DOUBLE_EQ(t.productStock(1), 4.0);
}

// The trigger lets the stock update through and fails the journal insert, so anything changed
// before it has to be rolled back.
TEST(StockMovements, StockChangeAndItsMovementStandOrFallTogether)
{
    Stock t;
    insertProduct(t.conn(), 1, QStringLiteral("P-1"), 10);
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON stock_movements BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("inventaire"), 1, QString(), 3, 4), SqliteError);
    EXPECT_DOUBLE_EQ(t.productStock(1), 10.0);
    // The row must be absent, not zero: a zero row left behind would become the starting point of
    // the next movement.
    EXPECT_FALSE(t.rowStock(1, 3).isValid());
    QCoreApplication::processEvents();
    EXPECT_EQ(t.fired, 0);
}

// Runs once with the source as the station's warehouse (1) and once with a station that takes no
// part in the transfer (4).
TEST(StockMovements, TransferMovesBothSidesAndTheActiveWarehouse)
{
    for (const qint64 active : { 1, 4 }) {
        Stock t;
        t.station.warehouse = active;
        insertProduct(t.conn(), 1, QStringLiteral("P-1"), 12);
        t.conn().execute(QStringLiteral("UPDATE products SET warehouse_id = NULL"));
        // A reason made of spaces counts as empty, so the journal gets a generated text naming
        // both warehouses and the direction.
        t.db->stock().recordLocalTransferMovement(QStringLiteral("POS 1"), 1, 1, QStringLiteral("  "), 3, 5);
        EXPECT_DOUBLE_EQ(t.rowStock(1, 1).toDouble(), 7.0);
        EXPECT_DOUBLE_EQ(t.rowStock(1, 3).toDouble(), 5.0);
        // The product's stock stands for the station's warehouse, so it drops from 12 to 7 when
        // that is the source and stays at 12 when the station is elsewhere.
        EXPECT_DOUBLE_EQ(t.productStock(1), active == 1 ? 7.0 : 12.0);
        const QList<QVariantMap> m = t.movements();
        ASSERT_EQ(m.size(), 2);
        EXPECT_DOUBLE_EQ(m[0].value(QStringLiteral("quantity")).toDouble(), -5.0);
        EXPECT_DOUBLE_EQ(m[0].value(QStringLiteral("previous_stock")).toDouble(), 12.0);
        EXPECT_EQ(m[0].value(QStringLiteral("reason")).toString().toStdString(), "Transfert dépôt #1 → #3 (Sortie)");
        EXPECT_DOUBLE_EQ(m[1].value(QStringLiteral("quantity")).toDouble(), 5.0);
        // Each side of a transfer journals its own warehouse's stock: 12 for the source and 0 for
        // a destination that held nothing.
        EXPECT_DOUBLE_EQ(m[1].value(QStringLiteral("previous_stock")).toDouble(), 0.0);
        EXPECT_EQ(m[1].value(QStringLiteral("reason")).toString().toStdString(), "Transfert dépôt #1 → #3 (Entrée)");
        EXPECT_EQ(m[1].value(QStringLiteral("movement_type")).toString().toStdString(), "transfert");
    }
}

// Runs the transfer in both directions, so the station's warehouse is once the source and once the
// destination.
TEST(StockMovements, TransferFromThisStationsWarehouseStartsFromTheStockItSells)
{
    // This warehouse's own row lags behind the product row when stock moved without it (a
    // restocking refund, another till's sale, an ERP figure without the sales not yet sent).
    for (const auto& [from, to] : { std::pair { 2, 3 }, std::pair { 3, 2 } }) {
        Stock t;
        t.station.warehouse = 2;
        insertProduct(t.conn(), 1, QStringLiteral("P-1"), 7);
        // Makes the two figures disagree on purpose: 10 in the warehouse row against 7 on the
        // product.
        t.db->stock().upsertWarehouseStock(1, 2, 10);
        t.db->stock().upsertWarehouseStock(1, 3, 4);
        t.db->stock().recordLocalTransferMovement(QStringLiteral("POS 1"), from, 1, QString(), to, 2);
        const QList<QVariantMap> m = t.movements();
        ASSERT_EQ(m.size(), 2);
        if (from == 2) {
            EXPECT_DOUBLE_EQ(t.productStock(1), 5.0);
            // 7 - 2 = 5, and the lagging row is brought to the same figure. Starting from the
            // row's 10 would have given 8.
            EXPECT_DOUBLE_EQ(t.rowStock(1, 2).toDouble(), 5.0);
            EXPECT_DOUBLE_EQ(t.rowStock(1, 3).toDouble(), 6.0);
            EXPECT_DOUBLE_EQ(m[0].value(QStringLiteral("previous_stock")).toDouble(), 7.0);
        } else {
            EXPECT_DOUBLE_EQ(t.productStock(1), 9.0);
            // The incoming side follows the same rule: 7 + 2 = 9, not 10 + 2 = 12.
            EXPECT_DOUBLE_EQ(t.rowStock(1, 2).toDouble(), 9.0);
            EXPECT_DOUBLE_EQ(t.rowStock(1, 3).toDouble(), 2.0);
            EXPECT_DOUBLE_EQ(m[1].value(QStringLiteral("previous_stock")).toDouble(), 7.0);
        }
    }
}

TEST(StockMovements, TransferIsAllOrNothing)
{
    Stock t;
    t.station.warehouse = 1;
    insertProduct(t.conn(), 1, QStringLiteral("P-1"), 12);
    // The second movement (the destination side) fails.
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON stock_movements WHEN NEW.quantity > 0 "
                                    "BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    // The outgoing movement of -5 passes the trigger and the incoming +5 fails, so the source side
    // has to be undone as well.
    EXPECT_THROW(t.db->stock().recordLocalTransferMovement(QStringLiteral("POS 1"), 1, 1, QStringLiteral("Transfert"), 3, 5), SqliteError);
    EXPECT_TRUE(t.movements().isEmpty());
    EXPECT_EQ(t.count(QStringLiteral("product_warehouse_stock")), 0);
    EXPECT_DOUBLE_EQ(t.productStock(1), 12.0);

    try {
        // An unknown product is an error for a transfer, whereas recordStockMovement ignores one.
        t.db->stock().recordLocalTransferMovement(QStringLiteral("POS 1"), 1, 77, QString(), 3, 5);
        ADD_FAILURE();
    } catch (const StockStateException& error) {
        EXPECT_STREQ(error.what(), "Produit introuvable (#77) pour transfert local.");
    }
    t.db->stock().recordLocalTransferMovement(QStringLiteral("POS 1"), 1, 1, QString(), 1, 5); // same warehouse: ignored
    // A zero quantity is ignored too: no row, no movement and no notification.
    t.db->stock().recordLocalTransferMovement(QStringLiteral("POS 1"), 1, 1, QString(), 3, 0);
    EXPECT_EQ(t.count(QStringLiteral("product_warehouse_stock")), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.fired, 0);
}

TEST(StockMovements, JournalReadsTheNewestThreeHundred)
{
    Stock t;
    const QDateTime base(QDate(2025, 1, 1), QTime(10, 0));
    // One transaction around the 500 inserts avoids a separate commit for each.
    Transaction batch(t.conn());
    for (int k = 0; k < 500; ++k) {
        // 7 and 500 share no factor, so k = 0 to 499 gives each i once in mixed order, for example
        // k = 72 gives 504 % 500 = 4. A journal read in insertion order would fail the checks
        // below.
        const int i = (k * 7) % 500; // inserted out of time order
        t.conn().execute(QStringLiteral("INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, "
                                        "quantity, previous_stock, new_stock, cashier_name) VALUES (?, ?, 1, 'R', 'L', 'vente', -1, 0, 0, 'x')"),
            { QStringLiteral("SM-%1").arg(i), IsoDateTime::toText(base.addSecs(i)) });
    }
    batch.commit();
    const QList<StockMovementRow> journal = t.db->stock().getStockMovements();
    ASSERT_EQ(journal.size(), 300);
    EXPECT_EQ(journal.first().id.toStdString(), "SM-499");
    // The newest 300 of 0 to 499 run from 499 down to 200.
    EXPECT_EQ(journal.last().id.toStdString(), "SM-200");
    EXPECT_EQ(journal.first().createdAt, IsoDateTime::toText(base.addSecs(499)));
    EXPECT_EQ(journal.first().movementType, QStringLiteral("vente"));
    EXPECT_DOUBLE_EQ(journal.first().quantity, -1.0);
    EXPECT_EQ(journal.first().warehouseId, 1); // a row without a warehouse is the main one
}
