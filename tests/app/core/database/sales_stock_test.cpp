/*
 * Checks what storing a sale does to stock: product and variant quantities, lots, serial numbers,
 * combo components, recipe ingredients and the stock_movements journal. The tests on the SaleStock
 * fixture write rows by SQL, build cart lines from the catalogue, store a sale through
 * insertSaleAtomic or insertRemoteSaleFromLane, then read the tables back. A sale refused by an
 * exception must leave the data as it was, so several tests compare stock or row counts after a
 * throw. Steps inside a test build on each other's stock, so changing one quantity shifts the
 * figures expected further down.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "core/database/sale_exceptions.h"
#include "sales_test_support.h"
#include "core/database/sales_store.h"

namespace {

// Googletest builds a new fixture for each test, so the tests share no rows.
struct SaleStock : ::testing::Test {
    SalesDatabase t;

    SqliteConnection& c() { return t.conn(); }
    Product product(qint64 id) { return catalogProduct(*t.db, id); }
    // Both options are off by default, so a plain call may drive stock below zero but may not draw
    // on expired lots. The reference is TK-1 on each call, which is why the expected movement
    // reasons can be fixed strings; makeSale still gives each sale its own id. Exceptions from the
    // store pass straight through to the test.
    void sell(const QList<CartItem>& lines, bool guard = false, bool allowExpired = false)
    {
        SaleWriteOptions options;
        options.enforcePositiveStock = guard;
        options.allowExpiredLots = allowExpired;
        t.db->sales().insertSaleAtomic(makeSale(QStringLiteral("TK-1"), lines), false, options);
    }
    // Ordered by rowid, so insertion order: the ids are text and would not sort by time.
    QList<QVariantMap> movements() { return c().query(QStringLiteral("SELECT * FROM stock_movements ORDER BY rowid")); }
    // The expiry is written as midnight of the given day in ISO text. Tests therefore reason in
    // whole days, and a lot dated today has to count as still sellable.
    void addLot(qint64 id, qint64 productId, const QString& number, const QDate& expiry, double qty, qint64 warehouse = 1)
    {
        c().execute(QStringLiteral("INSERT INTO product_lots (id, product_id, warehouse_id, lot_number, expiry_date, qty_remaining, cost_ht, created_at) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 1.0, '2026-01-01T00:00:00.000')"),
            { id, productId, warehouse, number, expiry.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000"), qty });
    }
    double lotQty(qint64 id) { return c().scalar(QStringLiteral("SELECT qty_remaining FROM product_lots WHERE id = ?"), { id }).toDouble(); }
    void trackLots(qint64 productId) { c().execute(QStringLiteral("UPDATE products SET track_lots = 1 WHERE id = ?"), { productId }); }
};

// Lot dates are set relative to the current day, so a lot meant to be fresh or expired stays so
// whatever day the tests run.
QDate today()
{
    return QDate::currentDate();
}

} // namespace

TEST_F(SaleStock, GuardAcceptsExactStockWithinToleranceAndRefusesWholeSale)
{
    insertProduct(c(), 1, QStringLiteral("A"), 2);
    // Short of 1 by 5e-10, which the guard must let through as rounding noise. The stock check
    // below is looser for this product, as a remainder of that size may be left.
    insertProduct(c(), 2, QStringLiteral("B"), 0.9999999995);
    sell({ line(product(1), 2), line(product(2), 1) }, true);
    EXPECT_NEAR(t.stockOf(1), 0, 1e-12);
    EXPECT_NEAR(t.stockOf(2), 0, 1e-8);

    // The comma in the label has to come out unchanged in the refusal text.
    c().execute(QStringLiteral("UPDATE products SET stock_reel = 1, label = 'Eau 1,5L' WHERE id = 2"));
    c().execute(QStringLiteral("UPDATE products SET stock_reel = 10 WHERE id = 1"));
    const qint64 salesBefore = t.count(QStringLiteral("sales"));
    const qint64 movementsBefore = t.count(QStringLiteral("stock_movements"));
    try {
        // The first line could be served (1 of 10) and only the second falls short (3 of 1). The
        // sale must fail as a whole, so product 1 is expected to keep its 10 below.
        sell({ line(product(1), 1), line(product(2), 3) }, true);
        FAIL() << "sale accepted";
    } catch (const InsufficientStockException& error) {
        EXPECT_STREQ(error.what(), "Stock insuffisant pour \"Eau 1,5L\" (demandé: 3.0, disponible: 1.0).");
        EXPECT_EQ(error.productId, 2);
    }
    // Neither the sale row nor a movement of the affordable first line may survive the refusal.
    EXPECT_EQ(t.count(QStringLiteral("sales")), salesBefore);
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), movementsBefore);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 10);
}

TEST_F(SaleStock, WithoutGuardStockGoesNegativeAndReturnsRaiseIt)
{
    insertProduct(c(), 1, QStringLiteral("A"), 1);
    // With a warehouse row present, the sale has to move both figures together: 1 - 3 = -2 in
    // products and in product_warehouse_stock.
    c().execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) VALUES (1, 1, 1, 'x')"));
    sell({ line(product(1), 3) });
    EXPECT_DOUBLE_EQ(t.stockOf(1), -2);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock")).toDouble(), -2);
    // A negative quantity is a return. It raises stock from -2 to -1 and passes even with the
    // guard on, although the stock is still below zero afterwards.
    sell({ line(product(1), -1) }, true);
    EXPECT_DOUBLE_EQ(t.stockOf(1), -1);
    const QList<QVariantMap> rows = movements();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("movement_type")).toString(), QStringLiteral("vente"));
    // The journal holds the change in stock, the opposite sign of the quantity sold: selling 3
    // gives -3, returning 1 gives +1.
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("quantity")).toDouble(), -3);
    EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("quantity")).toDouble(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("reason")).toString(), QStringLiteral("Vente Caisse TK-1"));
    EXPECT_TRUE(rows[0].value(QStringLiteral("id")).toString().startsWith(QStringLiteral("SM-")));
}

TEST_F(SaleStock, ServicesAndDeletedProducts)
{
    insertProduct(c(), 1, QStringLiteral("SRV"), 0);
    c().execute(QStringLiteral("UPDATE products SET is_service = 1 WHERE id = 1"));
    insertProduct(c(), 2, QStringLiteral("GONE"), 5);
    // Read before the row is deleted, because the cart line needs a product and catalogProduct
    // can't build one from a missing row.
    const Product gone = product(2);
    c().execute(QStringLiteral("DELETE FROM products WHERE id = 2"));
    sell({ line(product(1), 1), line(gone, 2) }, true);
    const QList<QVariantMap> rows = movements();
    // One movement for two lines: the service leaves none. The deleted product still gets one, and
    // its figures come from the copy in the cart, 5 before and 5 - 2 = 3 after. The guard is on
    // and refuses neither line.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("product_id")).toLongLong(), 2);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("previous_stock")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("new_stock")).toDouble(), 3);
}

TEST_F(SaleStock, VariantLineSetsParentToTheSumOfActiveVariants)
{
    insertProduct(c(), 1, QStringLiteral("TSHIRT"), 0);
    // Starts at 0 on purpose, out of step with the 12 units held in variants, so the check after
    // the sale can tell a recomputed figure from a decremented one.
    c().execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) VALUES (1, 1, 0, 'x')"));
    // The first tuple is spelled out to fix the element type for the brace lists after it. Active
    // variants hold 3 + 4 + 5 = 12; the 9 of the inactive XL must stay out of the parent's total.
    for (const auto& [id, size, stock, active] : { std::tuple { 10, "S", 3.0, 1 }, { 11, "M", 4.0, 1 }, { 12, "L", 5.0, 1 }, { 13, "XL", 9.0, 0 } })
        c().execute(QStringLiteral("INSERT INTO product_variants (id, parent_product_id, sku, size_label, color_label, stock_reel, is_active) "
                                   "VALUES (?, 1, ?, ?, 'Noir', ?, ?)"),
            { id, QStringLiteral("SKU-%1").arg(size), QString::fromLatin1(size), stock, active });
    c().execute(QStringLiteral("UPDATE products SET stock_reel = 12 WHERE id = 1"));
    CartItem::Init init;
    init.variantId = 11;
    sell({ line(product(1), 2, init) }, true);
    // After two M are sold the active variants hold 3 + 2 + 5 = 10.
    EXPECT_DOUBLE_EQ(t.stockOf(1), 10);
    // The warehouse row goes from 0 to 10, so it is set to the variants' sum; subtracting the 2
    // sold would have given -2.
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock")).toDouble(), 10);
    const QVariantMap movement = movements().first();
    // The movement names the variant by its SKU and its size and colour, while its before and
    // after figures are the parent's totals, 12 and 10, not the variant's own 4 and 2.
    EXPECT_EQ(movement.value(QStringLiteral("product_ref")).toString(), QStringLiteral("SKU-M"));
    EXPECT_EQ(movement.value(QStringLiteral("product_label")).toString(), QStringLiteral("Article TSHIRT (M / Noir)"));
    EXPECT_EQ(movement.value(QStringLiteral("reason")).toString(), QStringLiteral("Vente Caisse TK-1 [M / Noir]"));
    EXPECT_DOUBLE_EQ(movement.value(QStringLiteral("previous_stock")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(movement.value(QStringLiteral("new_stock")).toDouble(), 10);

    // Size S holds 3 and the parent 10. Asking for 4 must be refused, so the guard looks at the
    // variant's stock and not at the parent's total.
    init.variantId = 10;
    EXPECT_THROW(sell({ line(product(1), 4, init) }, true), InsufficientStockException);
    init.variantId = 99; // no such variant: an ordinary product line
    sell({ line(product(1), 1, init) });
    // 10 - 1 = 9, taken from the product's own figure. The active variants still add up to 10, so
    // the sum is not applied to such a line.
    EXPECT_DOUBLE_EQ(t.stockOf(1), 9);
}

TEST_F(SaleStock, ComboComponentsAreTakenOnceOverAllLines)
{
    insertProduct(c(), 1, QStringLiteral("MENU"), 100);
    insertProduct(c(), 12, QStringLiteral("FRITES"), 10);
    // Only the first tag is read, empty and zero entries are dropped, and a repeated id is kept
    // because it means two of that component.
    EXPECT_EQ(SalesStore::extractComboComponentIds(QStringLiteral("x [COMBO_IDS:12,,0,12] [COMBO_IDS:5]")), (QList<qint64> { 12, 12 }));
    EXPECT_TRUE(SalesStore::extractComboComponentIds(std::nullopt).isEmpty());
    CartItem::Init init;
    init.note = QStringLiteral("[COMBO_IDS:12,,0,12]");
    // Two menus with product 12 listed twice take 2 x 2 = 4, so 10 falls to 6. They are booked as
    // one movement of -4 and not one per mention.
    sell({ line(product(1), 2, init) });
    EXPECT_DOUBLE_EQ(t.stockOf(12), 6);
    const QList<QVariantMap> combo = c().query(QStringLiteral("SELECT * FROM stock_movements WHERE product_id = 12"));
    ASSERT_EQ(combo.size(), 1);
    EXPECT_EQ(combo[0].value(QStringLiteral("reason")).toString(), QStringLiteral("Formule TK-1"));
    EXPECT_DOUBLE_EQ(combo[0].value(QStringLiteral("quantity")).toDouble(), -4);

    // A component made from a recipe, with no stock of its own, sells under the guard by consuming its ingredients.
    insertProduct(c(), 13, QStringLiteral("BURGER"), 0);
    insertProduct(c(), 14, QStringLiteral("PAIN"), 1);
    // One burger uses 200 g of bread, which is stocked in kg, so each one takes 0.2 from product
    // 14.
    c().execute(QStringLiteral("INSERT INTO product_recipes (id, product_id, yield_qty, updated_at) VALUES ('r13', 13, 1, 'x')"));
    c().execute(QStringLiteral("INSERT INTO recipe_ingredients (id, recipe_id, ingredient_product_id, qty_required, unit, stock_unit) VALUES "
                               "('i13', 'r13', 14, 200, 'g', 'kg')"));
    init.note = QStringLiteral("[COMBO_IDS:13,12]");
    // Burger stock is 0, yet the guard lets the sale pass because the recipe stands in for it.
    // Bread goes from 1 to 1 - 2 x 0.2 = 0.6, fries from 6 to 4, and the burger's own stock stays
    // at 0 instead of falling to -2.
    sell({ line(product(1), 2, init) }, true);
    EXPECT_DOUBLE_EQ(t.stockOf(13), 0);
    EXPECT_NEAR(t.stockOf(14), 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(t.stockOf(12), 4);
    EXPECT_EQ(c().query(QStringLiteral("SELECT reason FROM stock_movements WHERE product_id = 14")).first().value(QStringLiteral("reason")).toString(),
        QStringLiteral("Consommation BOM TK-1 (Article BURGER)"));
    // The 4 fries needed are exactly the 4 left, so the bread alone causes the refusal.
    EXPECT_THROW(sell({ line(product(1), 4, init) }, true), InsufficientStockException); // 0.8 kg of bread, 0.6 left
    EXPECT_NEAR(t.stockOf(14), 0.6, 1e-12);
}

TEST_F(SaleStock, SerialNumbersAreSoldOnce)
{
    insertProduct(c(), 1, QStringLiteral("PHONE"), 10);
    insertProduct(c(), 2, QStringLiteral("OTHER"), 10);
    // s1 is in stock but filed under product 2, while the lines below sell product 1. s2 is
    // already sold and is looked up by its second number, imei2.
    c().execute(QStringLiteral("INSERT INTO product_serials (id, product_id, serial_number, imei2, status, created_at) VALUES "
                               "('s1', 2, '111', '222', 'in_stock', 'x'), ('s2', 2, '333', '444', 'sold', 'x')"));
    const auto withSerial = [&](const QString& serial) {
        CartItem::Init init;
        init.serialNumber = serial;
        return line(product(1), 1, init);
    };
    // Neither number is in the table. The refusal comes from comparing the lines of one sale with
    // each other, ignoring case.
    EXPECT_THROW(sell({ withSerial(QStringLiteral("ABC")), withSerial(QStringLiteral("abc")) }), SerialAlreadySoldError);
    try {
        // Matched against imei2 after trimming, and the message shows the trimmed number.
        sell({ withSerial(QStringLiteral(" 444 ")) });
        FAIL();
    } catch (const SerialAlreadySoldError& error) {
        EXPECT_STREQ(error.what(), "IMEI déjà vendu : 444");
    }
    EXPECT_EQ(t.count(QStringLiteral("sales")), 0);
    // A number known to be in stock and one never recorded are both accepted. The first row is
    // marked sold and moved to the product on the line, hence 1sold; the second gets a new row
    // with a 12 month warranty.
    sell({ withSerial(QStringLiteral("111")), withSerial(QStringLiteral("NEW-1")) });
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT product_id || status FROM product_serials WHERE id = 's1'")).toString(), QStringLiteral("1sold"));
    const QVariantMap created = c().query(QStringLiteral("SELECT * FROM product_serials WHERE serial_number = 'NEW-1'")).first();
    EXPECT_TRUE(created.value(QStringLiteral("id")).toString().startsWith(QStringLiteral("SER-")));
    EXPECT_EQ(created.value(QStringLiteral("warranty_months")).toInt(), 12);
    // The lookup trims and ignores case as the sale does. 222 counts as sold because it is the
    // second number of s1, which was sold as 111. A blank serial never counts as sold.
    EXPECT_TRUE(t.db->sales().isSerialAlreadySold(QStringLiteral(" new-1 ")));
    EXPECT_TRUE(t.db->sales().isSerialAlreadySold(QStringLiteral("222")));
    EXPECT_FALSE(t.db->sales().isSerialAlreadySold(QStringLiteral("   ")));
}

// Another station's sale of a phone this file holds as sold already happened: its copy is
// stored (refused, it would hold back every later sale of that till for good), the serial left
// on its earlier sale.
TEST_F(SaleStock, ACopyOfAnotherStationsSaleIsStoredWhateverItsSerialsSayHere)
{
    insertProduct(c(), 1, QStringLiteral("PHONE"), 10);
    c().execute(QStringLiteral("INSERT INTO product_serials (id, product_id, serial_number, imei2, status, sale_id, created_at) VALUES "
                               "('s2', 1, '333', '444', 'sold', 'earlier', 'x')"));
    CartItem::Init init;
    init.serialNumber = QStringLiteral("444");
    // The same sold serial stands on two lines, so a local sale would be refused twice over:
    // already sold, and repeated within the sale.
    SaleOrder copy = makeSale(QStringLiteral("TK-C9-1"), { line(product(1), 1, init), line(product(1), 1, init) });
    const RemoteSaleResult stored = t.db->sales().insertRemoteSaleFromLane(copy, true);
    EXPECT_TRUE(stored.inserted);
    EXPECT_EQ(t.count(QStringLiteral("sales")), 1);
    // Stock still moves for both lines of the copy, 10 - 2 = 8.
    EXPECT_DOUBLE_EQ(t.stockOf(1), 8);
    // The copy must not take over the serial, or the link to the sale that first recorded it would
    // be lost.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT sale_id FROM product_serials WHERE id = 's2'")).toString(), QStringLiteral("earlier"));
    // This station's own sale of it is still refused.
    EXPECT_THROW(sell({ line(product(1), 1, init) }), SerialAlreadySoldError);
}

TEST_F(SaleStock, LotsFirstExpiryFirst)
{
    insertProduct(c(), 1, QStringLiteral("YAOURT"), 100);
    // Without this flag the lots would not be tied to the product's sales; the chosen lot test
    // sets it too.
    trackLots(1);
    // Lots 1 and 2 expire on the same day, and their numbers sort the other way round from their
    // ids, so the test shows which of the two breaks the tie.
    addLot(1, 1, QStringLiteral("L-B"), today().addDays(5), 2);
    addLot(2, 1, QStringLiteral("L-A"), today().addDays(5), 2);
    addLot(3, 1, QStringLiteral("L-TODAY"), today(), 1);
    addLot(4, 1, QStringLiteral("L-OLD"), today().addDays(-1), 5);
    // The 2 units come from the lot expiring today (1) and then lot 1 (1). The expired lot has the
    // earliest date but is passed over.
    sell({ line(product(1), 2) });
    EXPECT_DOUBLE_EQ(lotQty(3), 0); // expires today: still sold, and first
    EXPECT_DOUBLE_EQ(lotQty(1), 1); // same expiry as lot 2: id order
    EXPECT_DOUBLE_EQ(lotQty(2), 2);
    EXPECT_DOUBLE_EQ(lotQty(4), 5);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 98);

    // 3 fresh units left and 5 expired: selling 5 needs an expired lot, whatever the guard.
    try {
        // Lots 1 and 2 have 1 + 2 = 3 left. The store names the expired lot it would have needed
        // instead of letting the lots run short, although the guard is off here.
        sell({ line(product(1), 5) });
        FAIL();
    } catch (const ExpiredLotException& error) {
        EXPECT_EQ(error.lotNumber, QStringLiteral("L-OLD"));
        EXPECT_EQ(QString::fromUtf8(error.what()),
            QStringLiteral("Vente bloquée : lot expiré pour \"Article YAOURT\" (Lot L-OLD, expiré le %1).").arg(today().addDays(-1).toString(Qt::ISODate)));
    }
    // Allowed: expired and fresh lots together in expiry order.
    sell({ line(product(1), 5) }, false, true);
    // The expired lot comes first by date and its 5 units cover the whole line, so lot 1 keeps the
    // 1 unit it had. That also shows the refused attempt took nothing.
    EXPECT_DOUBLE_EQ(lotQty(4), 0);
    EXPECT_DOUBLE_EQ(lotQty(1), 1);
}

TEST_F(SaleStock, ChosenLotAndOtherWarehouses)
{
    insertProduct(c(), 1, QStringLiteral("LAIT"), 100);
    trackLots(1);
    // Lot 1 is expired and lies in warehouse 1, the one the test settings give to sales. Lot 2 is
    // fresh but lies in warehouse 7.
    addLot(1, 1, QStringLiteral("EXP"), today().addDays(-3), 4);
    addLot(2, 1, QStringLiteral("FRESH"), today().addDays(9), 4, 7);
    CartItem::Init init;
    init.lotId = 1;
    // A lot picked by the cashier is held to the expiry rule too, and the sale does not quietly
    // switch to the fresh lot.
    EXPECT_THROW(sell({ line(product(1), 1, init) }), ExpiredLotException);
    init.lotId = 2; // in another warehouse, still used first
    sell({ line(product(1), 1, init) });
    EXPECT_DOUBLE_EQ(lotQty(2), 3);
    // No lot in the sale's warehouse: the other warehouse's lots serve; short without guard is allowed.
    c().execute(QStringLiteral("DELETE FROM product_lots WHERE id = 1"));
    // Only 3 units are left in lots for the 5 sold. The lot stops at 0 and does not go negative,
    // and the missing 2 do not block the sale.
    sell({ line(product(1), 5) });
    EXPECT_DOUBLE_EQ(lotQty(2), 0);
    addLot(3, 1, QStringLiteral("F2"), today().addDays(9), 1);
    // The product's own stock is still far above 2, but its lots hold 1. For a product tracked by
    // lot the guard goes by the lots.
    EXPECT_THROW(sell({ line(product(1), 2) }, true), InsufficientStockException);
}

TEST_F(SaleStock, RecipesConsumeIngredientsInTheirStockUnit)
{
    insertProduct(c(), 1, QStringLiteral("SANDWICH"), 50);
    insertProduct(c(), 2, QStringLiteral("FROMAGE"), 10);
    insertProduct(c(), 3, QStringLiteral("SACHET"), 500);
    insertProduct(c(), 4, QStringLiteral("SRV"), 0);
    c().execute(QStringLiteral("UPDATE products SET is_service = 1 WHERE id = 4"));
    // The quantities of a recipe are for yield_qty units: r1 makes 4 sandwiches, so one sandwich
    // takes a quarter of each ingredient row.
    c().execute(QStringLiteral("INSERT INTO product_recipes (id, product_id, yield_qty, updated_at) VALUES ('r1', 1, 4, 'x'), ('r2', 4, 1, 'x')"));
    c().execute(QStringLiteral("INSERT INTO recipe_ingredients (id, recipe_id, ingredient_product_id, qty_required, unit, stock_unit) VALUES "
                               "('i1', 'r1', 2, 200, 'g', 'kg'), ('i2', 'r1', 3, 200, 'sachet', 'kg'), ('i3', 'r2', 2, 1, 'kg', NULL)"));
    // Half a batch is made. Cheese: 200 g x 2 / 4 = 100 g, or 0.1 kg, so 10 becomes 9.9. Sachets:
    // 200 x 2 / 4 = 100, so 500 becomes 400.
    sell({ line(product(1), 2) });
    EXPECT_DOUBLE_EQ(t.stockOf(1), 50); // the recipe replaces the product's own stock
    EXPECT_NEAR(t.stockOf(2), 9.9, 1e-12);
    EXPECT_DOUBLE_EQ(t.stockOf(3), 400); // no common family: unconverted
    const QVariantMap movement = c().query(QStringLiteral("SELECT * FROM stock_movements WHERE product_id = 2")).first();
    EXPECT_EQ(movement.value(QStringLiteral("movement_type")).toString(), QStringLiteral("bom_consumption"));
    EXPECT_EQ(movement.value(QStringLiteral("reason")).toString(), QStringLiteral("Consommation BOM TK-1 (Article SANDWICH)"));
    EXPECT_TRUE(movement.value(QStringLiteral("id")).toString().startsWith(QStringLiteral("SM-BOM-")));

    // A service product with a recipe still consumes it.
    sell({ line(product(4), 1) });
    // Recipe r2 yields 1 and takes 1 kg of cheese: 9.9 - 1 = 8.9. Its stock unit is NULL and the
    // quantity is used as it stands.
    EXPECT_NEAR(t.stockOf(2), 8.9, 1e-12);
    // Under the guard an ingredient short refuses the sale.
    EXPECT_THROW(sell({ line(product(1), 400) }, true), InsufficientStockException);
    EXPECT_NEAR(t.stockOf(2), 8.9, 1e-12);

    // A recipe without ingredient rows: the product's own stock.
    c().execute(QStringLiteral("DELETE FROM recipe_ingredients WHERE recipe_id = 'r1'"));
    // Recipe r1 still exists but has no rows left, so the sale falls back to the sandwich's own
    // stock: 50 - 2 = 48.
    sell({ line(product(1), 2) });
    EXPECT_DOUBLE_EQ(t.stockOf(1), 48);
    // Every ingredient a service: true, nothing taken at all.
    c().execute(QStringLiteral("INSERT INTO recipe_ingredients (id, recipe_id, ingredient_product_id, qty_required, unit) VALUES ('i4', 'r1', 4, 1, 'pcs')"));
    // A recipe that has rows keeps replacing the product's own stock even when those rows take
    // nothing, so the sandwich stays at 48. This differs from the empty recipe just above.
    sell({ line(product(1), 2) });
    EXPECT_DOUBLE_EQ(t.stockOf(1), 48);
}

TEST(SaleRefusals, TextForms)
{
    // Quantities are shown with at least one decimal, so 2 reads as 2.0.
    EXPECT_STREQ(InsufficientStockException(1, QStringLiteral("Eau"), 0.5, 2).what(), "Stock insuffisant pour \"Eau\" (demandé: 0.5, disponible: 2.0).");
    // A blank lot number and a null date drop the whole bracket, not just its contents.
    EXPECT_STREQ(ExpiredLotException(1, QStringLiteral("Lait"), QStringLiteral("  "), QDateTime()).what(), "Vente bloquée : lot expiré pour \"Lait\".");
    // The lot number is trimmed and only the day of the expiry is shown.
    EXPECT_STREQ(ExpiredLotException(1, QStringLiteral("Lait"), QStringLiteral(" L12 "), QDateTime(QDate(2024, 3, 1), QTime(0, 0))).what(),
        "Vente bloquée : lot expiré pour \"Lait\" (Lot L12, expiré le 2024-03-01).");
}
