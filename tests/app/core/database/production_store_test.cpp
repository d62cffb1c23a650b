/*
 * Runs the production store against a real database: batches that consume a recipe's ingredients,
 * waste, recipes, and cake and repair orders. The fixture writes products, stock and shifts with
 * plain SQL, the tests call the store, and the results are read back from stock, movements, audit
 * log, shift totals and the sync queue. Batches and waste follow one pattern: stock, movement and
 * record are written together or not at all, and the change is queued for the ERP. Several tests
 * provoke a refusal or a failure to prove the second half of that rule.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <stdexcept>

#include "sales_test_support.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/production_store.h"

namespace {

// GoogleTest builds a new fixture, and with it a new database member, for each test, so fixed ids
// such as 1 or SH-1 can be reused.
struct Production : ::testing::Test {
    SalesDatabase t;

    SqliteConnection& c() { return t.conn(); }
    // Writes the product's overall stock and no row per warehouse; a test that looks at a
    // warehouse figure adds one with warehouseRow.
    void product(qint64 id, const QString& label, double stock, double cost, bool service = false)
    {
        c().execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service, "
                                   "category) VALUES (?, ?, ?, 1.0, 1.0, 20.0, ?, ?, ?, 'Divers')"),
            { id, QStringLiteral("R%1").arg(id), label, cost, stock, service ? 1 : 0 });
    }
    void warehouseRow(qint64 productId, qint64 warehouse, double stock)
    {
        c().execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) VALUES (?, ?, ?, '')"),
            { productId, warehouse, stock });
    }
    double warehouseStock(qint64 productId, qint64 warehouse)
    {
        return c().scalar(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock WHERE product_id = ? AND warehouse_id = ?"),
                      { productId, warehouse })
            .toDouble();
    }
    // Quantity and unit are those of the recipe; stock_unit is the unit the ingredient is stocked
    // in and may be left unset. The store converts from the first to the second when it consumes.
    static RecipeIngredient ingredient(qint64 productId, double qty, const QString& unit, const std::optional<QString>& stockUnit)
    {
        RecipeIngredient i;
        i.ingredient_product_id = productId;
        i.qty_required = qty;
        i.unit = unit;
        i.stock_unit = stockUnit;
        return i;
    }
    // Goes through the store rather than SQL, so saving also replaces an earlier recipe of the
    // product and fills in what is missing. An empty id leaves it to the store to choose one.
    void recipe(qint64 productId, double yield, const QList<RecipeIngredient>& ingredients, const QString& id = QString())
    {
        ProductRecipe r;
        r.id = id;
        r.product_id = productId;
        r.yield_qty = yield;
        r.updated_at = QDateTime::currentDateTime();
        r.ingredients = ingredients;
        t.db->production().saveProductRecipe(r);
    }
    QList<QVariantMap> movements(const QString& type)
    {
        // Ordering by rowid gives the movements in the order they were written, which the tests
        // rely on when they index the list.
        return c().query(QStringLiteral("SELECT * FROM stock_movements WHERE movement_type = ? ORDER BY rowid"), { type });
    }
    QString lastAuditAction()
    {
        return c().scalar(QStringLiteral("SELECT action FROM audit_logs ORDER BY rowid DESC LIMIT 1")).toString();
    }
    void openShift()
    {
        c().execute(QStringLiteral("INSERT INTO shifts (id, cashier_name, start_time, starting_cash, total_cash_sales, total_card_sales, "
                                   "cash_in, cash_out, status) VALUES ('SH-1', 'Amina', '2026-01-01T08:00:00.000', 0, 0, 0, 0, 0, 'open')"));
        // Another till's open shift as the master keeps it, opened later: nothing of this station's
        // drawer goes on it.
        c().execute(QStringLiteral("INSERT INTO shifts (id, cashier_name, start_time, starting_cash, total_cash_sales, total_card_sales, "
                                   "cash_in, cash_out, status, is_remote) VALUES ('SH-C02', 'Lane', '2026-01-01T09:00:00.000', 0, 0, 0, 0, 0, "
                                   "'open', 1)"));
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement; the
    // callers pass fixed names. The shift is named by id because openShift leaves a second open
    // one in the table.
    double shiftValue(const QString& column)
    {
        return c().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM shifts WHERE id = 'SH-1'")).toDouble();
    }
};

} // namespace

TEST_F(Production, BatchConsumesConvertedIngredientsAndCostsTheUnits)
{
    product(1, QStringLiteral("Croissant"), 4, 0.3);
    product(2, QStringLiteral("Farine"), 50, 1.2);
    product(3, QStringLiteral("Beurre"), 10, 8.0);
    product(4, QStringLiteral("Cuisson"), 0, 2.0, true);
    warehouseRow(2, 1, 50);
    // The recipe yields 10 and the batch makes 25, so each quantity is multiplied by 2.5: 5 kg of
    // flour, 1250 g or 1.25 kg of butter, and 0.25 of the service. Ingredient 99 has no product
    // row and must not stop the batch.
    recipe(1, 10,
        { ingredient(2, 2, QStringLiteral("kg"), QStringLiteral("kg")), ingredient(3, 500, QStringLiteral("g"), QStringLiteral("kg")),
            ingredient(4, 0.1, QStringLiteral("pcs"), std::nullopt), ingredient(99, 1, QStringLiteral("pcs"), std::nullopt) });
    QSignalSpy stock(t.db.get(), &PosDatabase::onStockUpdated);

    // Warehouse 0 and an empty operator ask for the defaults, which turn out to be warehouse 1 and
    // "Boulanger".
    const BatchProduction batch = t.db->production().recordBatchProduction(1, 25, 0, QString());

    EXPECT_NEAR(t.stockOf(2), 45, 1e-9);
    EXPECT_NEAR(warehouseStock(2, 1), 45, 1e-9);
    EXPECT_NEAR(t.stockOf(3), 8.75, 1e-9);
    EXPECT_NEAR(t.stockOf(4), 0, 1e-12); // a service is costed, not destocked
    EXPECT_NEAR(t.stockOf(1), 29, 1e-9);
    EXPECT_NEAR(batch.total_ingredient_cost_ht, 16.5, 1e-9); // 6.0 + 10.0 + 0.25 x 2.0
    EXPECT_EQ(batch.operator_name.value_or(QString()), QStringLiteral("Boulanger"));
    EXPECT_TRUE(batch.id.startsWith(QStringLiteral("BCH-")));

    const QList<QVariantMap> consumed = movements(QStringLiteral("batch_consumption"));
    // Flour and butter leave a movement; the service and the unknown ingredient leave none.
    ASSERT_EQ(consumed.size(), 2);
    EXPECT_NEAR(consumed[0].value(QStringLiteral("quantity")).toDouble(), -5, 1e-9);
    EXPECT_NEAR(consumed[0].value(QStringLiteral("previous_stock")).toDouble(), 50, 1e-9);
    EXPECT_EQ(consumed[0].value(QStringLiteral("reason")).toString(), QStringLiteral("Fournée ") + batch.id + QStringLiteral(" : Croissant (x25.0)"));
    EXPECT_TRUE(consumed[0].value(QStringLiteral("id")).toString().startsWith(QStringLiteral("SM-BATCH-CONS-")));
    const QList<QVariantMap> produced = movements(QStringLiteral("batch_production"));
    ASSERT_EQ(produced.size(), 1);
    // The unit cost of the finished product comes from the ingredients, 16.5 / 25 = 0.66, and not
    // from the 0.3 on its product row.
    EXPECT_NEAR(produced[0].value(QStringLiteral("unit_cost_ht")).toDouble(), 0.66, 1e-9);
    EXPECT_NEAR(produced[0].value(QStringLiteral("new_stock")).toDouble(), 29, 1e-9);
    EXPECT_EQ(t.db->production().getBatchProductions().size(), 1);
    EXPECT_EQ(lastAuditAction(), QStringLiteral("batch_production"));
    // wait() counts signals that arrive while it runs the event loop, not earlier ones, so this
    // passes because the stock notice is delivered after the call has returned.
    EXPECT_TRUE(stock.wait(1000));
}

TEST_F(Production, BatchWithoutRecipeAndWarehouseFallbacks)
{
    product(1, QStringLiteral("Pain"), 0, 0.4);
    // The warehouse is chosen in three steps: the one passed in if it is not 0, else the
    // configured one, else 1. The calls below go through 3 from the configuration, 1 as the last
    // resort and 7 as given.
    t.config.warehouse = 3;
    BatchProduction batch = t.db->production().recordBatchProduction(1, 5, 0, QStringLiteral(" Omar "));
    EXPECT_EQ(batch.warehouse_id, 3);
    EXPECT_EQ(batch.unit, QStringLiteral("pcs"));
    EXPECT_EQ(batch.total_ingredient_cost_ht, 0);
    EXPECT_EQ(batch.operator_name.value_or(QString()), QStringLiteral("Omar"));
    // With no ingredients to add up, the movement takes the product's own cost of 0.4, while the
    // batch keeps an ingredient cost of 0.
    EXPECT_NEAR(movements(QStringLiteral("batch_production")).first().value(QStringLiteral("unit_cost_ht")).toDouble(), 0.4, 1e-12);
    t.config.warehouse = 0;
    EXPECT_EQ(t.db->production().recordBatchProduction(1, 1, 0, QString()).warehouse_id, 1);
    EXPECT_EQ(t.db->production().recordBatchProduction(1, 1, 7, QString()).warehouse_id, 7);
    // The three batches add 5 + 1 + 1 to the overall stock, whatever their warehouse.
    EXPECT_NEAR(t.stockOf(1), 7, 1e-12);
}

TEST_F(Production, ZeroYieldCountsAsOneAndUnknownFamiliesStayUnconverted)
{
    product(1, QStringLiteral("Tarte"), 0, 0);
    product(2, QStringLiteral("Oeufs"), 1000, 0);
    // A yield of 0 would mean a division by zero, so it counts as 1 and the batch of 2 needs 400
    // g. Grams cannot be turned into pieces, so the number is taken as it stands: 1000 - 400 =
    // 600.
    recipe(1, 0, { ingredient(2, 200, QStringLiteral("g"), QStringLiteral("pcs")) });
    t.db->production().recordBatchProduction(1, 2, 1, QString());
    EXPECT_NEAR(t.stockOf(2), 600, 1e-9);
}

TEST_F(Production, BatchRefusalsWriteNothing)
{
    product(1, QStringLiteral("Pain"), 3, 0.4);
    // The quantity is refused as a bad argument, the unknown product as a runtime error. The two
    // types have no common base below std::exception's direct children, so a caller has to handle
    // both.
    EXPECT_THROW(t.db->production().recordBatchProduction(1, 0, 1, QString()), std::invalid_argument);
    try {
        t.db->production().recordBatchProduction(42, 2, 1, QString());
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Produit fini introuvable (#42).");
    }
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 0);
    EXPECT_EQ(t.count(QStringLiteral("batch_productions")), 0);
}

TEST_F(Production, BatchFailingPartWayKeepsNothing)
{
    product(1, QStringLiteral("Croissant"), 4, 0.3);
    product(2, QStringLiteral("Farine"), 50, 1.2);
    recipe(1, 10, { ingredient(2, 2, QStringLiteral("kg"), QStringLiteral("kg")) });
    // The trigger makes SQLite refuse the batch record itself, a failure that the checks on the
    // arguments cannot foresee. All that belongs to the batch has to share its transaction for the
    // stock to come back.
    c().execute(QStringLiteral("CREATE TRIGGER fail_batch BEFORE INSERT ON batch_productions BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    QSignalSpy stock(t.db.get(), &PosDatabase::onStockUpdated);
    EXPECT_THROW(t.db->production().recordBatchProduction(1, 10, 1, QString()), SqliteError);
    EXPECT_NEAR(t.stockOf(1), 4, 1e-12);
    EXPECT_NEAR(t.stockOf(2), 50, 1e-12);
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 0);
    // The count is limited to this action because other operations may write to the audit log too.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'batch_production'")).toLongLong(), 0);
    // Listeners must not hear of a stock change that was rolled back, so the wait is expected to
    // run out.
    EXPECT_FALSE(stock.wait(200));
}

TEST_F(Production, SavingARecipeReplacesTheProductsOldOne)
{
    product(1, QStringLiteral("Croissant"), 0, 0);
    product(2, QStringLiteral("Farine"), 0, 1.5);
    product(3, QStringLiteral("Beurre"), 0, 8);
    recipe(1, 10, { ingredient(2, 2, QStringLiteral("kg"), std::nullopt), ingredient(3, 1, QStringLiteral("kg"), std::nullopt) }, QStringLiteral("REC-A"));
    // A product has one recipe: saving under another id removes REC-A together with its two
    // ingredient lines, which would otherwise stay behind without an owner.
    recipe(1, 12, { ingredient(3, 0.5, QString(), std::nullopt) }, QStringLiteral("REC-B"));
    EXPECT_EQ(t.count(QStringLiteral("product_recipes")), 1);
    EXPECT_EQ(t.count(QStringLiteral("recipe_ingredients")), 1);
    const std::optional<ProductRecipe> read = t.db->production().getRecipeForProduct(1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->id, QStringLiteral("REC-B"));
    ASSERT_EQ(read->ingredients.size(), 1);
    // Label and cost were not set on the ingredient saved; they are read from the product. The
    // empty unit has become "pcs", and the line has been given an id.
    EXPECT_EQ(read->ingredients[0].ingredient_label, QStringLiteral("Beurre"));
    EXPECT_EQ(read->ingredients[0].unit, QStringLiteral("pcs"));
    EXPECT_EQ(read->ingredients[0].ingredient_unit_cost_ht, 8);
    EXPECT_TRUE(read->ingredients[0].id.startsWith(QStringLiteral("RI-")));
    EXPECT_EQ(t.db->production().getAllRecipes().size(), 1);
    // The argument is the product's id, not the recipe's, and the ingredient lines go with the
    // recipe.
    t.db->production().deleteProductRecipe(1);
    EXPECT_FALSE(t.db->production().getRecipeForProduct(1).has_value());
    EXPECT_EQ(t.count(QStringLiteral("recipe_ingredients")), 0);
}

TEST_F(Production, WasteConvertsToTheStockUnitAndValuesAtCost)
{
    product(1, QStringLiteral("Farine"), 10, 1.2);
    product(2, QStringLiteral("Pain"), 20, 0.4);
    warehouseRow(1, 1, 10);
    WasteLog grams;
    grams.product_id = 1;
    // 500 g is converted before it touches the stock: 0.5 comes off the 10, both overall and in
    // the warehouse row. The log keeps the quantity and unit as they were entered, while the
    // movement speaks in stock units.
    grams.qty = 500;
    grams.unit = QStringLiteral("g");
    grams.reason = QStringLiteral("casse");
    grams.notes = QStringLiteral(" sac percé ");
    t.db->production().recordWasteLog(grams);
    EXPECT_NEAR(t.stockOf(1), 9.5, 1e-9);
    EXPECT_NEAR(warehouseStock(1, 1), 9.5, 1e-9);
    const QVariantMap row = c().query(QStringLiteral("SELECT * FROM waste_logs")).first();
    EXPECT_EQ(row.value(QStringLiteral("qty")).toDouble(), 500);
    EXPECT_EQ(row.value(QStringLiteral("unit")).toString(), QStringLiteral("g"));
    EXPECT_EQ(row.value(QStringLiteral("product_label")).toString(), QStringLiteral("Farine"));
    const QVariantMap movement = movements(QStringLiteral("perte")).first();
    EXPECT_NEAR(movement.value(QStringLiteral("quantity")).toDouble(), -0.5, 1e-12);
    // The reason code is written out with a capital, and the trimmed note follows it.
    EXPECT_EQ(movement.value(QStringLiteral("reason")).toString(), QStringLiteral("Perte (Casse) — sac percé"));
    EXPECT_EQ(movement.value(QStringLiteral("cashier_name")).toString(), QStringLiteral("Admin"));

    WasteLog pieces;
    pieces.product_id = 2;
    pieces.qty = 3;
    t.db->production().recordWasteLog(pieces);
    // Waste is valued at cost, 3 x 0.4 = 1.2, not at the selling price of 1.0 that each product
    // here has.
    EXPECT_NEAR(c().scalar(QStringLiteral("SELECT cost_value_ht FROM waste_logs WHERE product_id = 2")).toDouble(), 1.2, 1e-12);
    EXPECT_EQ(lastAuditAction(), QStringLiteral("waste_log"));

    WasteLog missing;
    missing.product_id = 77;
    missing.qty = 1;
    // A loss on an unknown product is still logged, with a previous stock of 0, whereas a batch of
    // an unknown product is refused.
    t.db->production().recordWasteLog(missing);
    EXPECT_EQ(movements(QStringLiteral("perte")).last().value(QStringLiteral("previous_stock")).toDouble(), 0);
    EXPECT_EQ(t.db->production().getWasteLogs().size(), 3);

    pieces.qty = 0;
    EXPECT_THROW(t.db->production().recordWasteLog(pieces), std::invalid_argument);
}

TEST_F(Production, WasteFailingPartWayKeepsTheStock)
{
    product(1, QStringLiteral("Pain"), 20, 0.4);
    // Here the failure comes from the movement instead of the main record; the waste log and the
    // stock must be undone all the same.
    c().execute(QStringLiteral("CREATE TRIGGER fail_movement BEFORE INSERT ON stock_movements BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    WasteLog log;
    log.product_id = 1;
    log.qty = 2;
    EXPECT_THROW(t.db->production().recordWasteLog(log), SqliteError);
    EXPECT_NEAR(t.stockOf(1), 20, 1e-12);
    EXPECT_EQ(t.count(QStringLiteral("waste_logs")), 0);
}

// An article sold by size holds the sum of its sizes, set again at each size sold: a batch or a
// loss on the article itself would come undone there, so it is refused and nothing is written.
TEST_F(Production, BatchAndWasteOfAnArticleSoldBySizeAreRefused)
{
    // The stock of 5 equals the two active sizes added below, 3 + 2. The recipe gives the batch an
    // ingredient to consume, so untouched flour shows that the refusal leaves the ingredients
    // alone too.
    product(1, QStringLiteral("Tarte aux fraises"), 5, 2.0);
    product(2, QStringLiteral("Farine"), 50, 1.2);
    product(3, QStringLiteral("Fraisier"), 4, 3.0);
    recipe(1, 1, { ingredient(2, 200, QStringLiteral("g"), std::nullopt) });
    const auto size = [this](qint64 id, qint64 parent, const QString& label, double stock, int active) {
        c().execute(QStringLiteral("INSERT INTO product_variants (id, parent_product_id, sku, size_label, color_label, stock_reel, is_active) "
                                   "VALUES (?, ?, ?, ?, '', ?, ?)"),
            { id, parent, QStringLiteral("SKU-%1").arg(id), label, stock, active });
    };
    size(11, 1, QStringLiteral("6 parts"), 3, 1);
    size(12, 1, QStringLiteral("8 parts"), 2, 1);
    size(13, 3, QStringLiteral("Ancien format"), 0, 0); // an inactive size leaves the article its own stock

    try {
        t.db->production().recordBatchProduction(1, 10, 1, QStringLiteral("Nadia"));
        // ADD_FAILURE does not leave the test, so the checks on waste and stock below still run if
        // the batch is wrongly accepted.
        ADD_FAILURE() << "a batch of an article sold by size was recorded";
    } catch (const StockStateException& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("\"Tarte aux fraises\" a des variantes : son stock est celui de ses variantes, "
                                                                  "à modifier dans l'éditeur de variantes."));
    }
    WasteLog loss;
    loss.product_id = 1;
    loss.qty = 2;
    loss.reason = QStringLiteral("casse");
    EXPECT_THROW(t.db->production().recordWasteLog(loss), StockStateException);
    EXPECT_NEAR(t.stockOf(1), 5, 1e-12);
    EXPECT_NEAR(t.stockOf(2), 50, 1e-12);
    EXPECT_EQ(t.count(QStringLiteral("batch_productions")), 0);
    EXPECT_EQ(t.count(QStringLiteral("waste_logs")), 0);
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 0);

    // Article 3 has an inactive size only, so both operations go through on its own stock: 4 + 2 -
    // 2 = 4.
    t.db->production().recordBatchProduction(3, 2, 1, QStringLiteral("Nadia"));
    loss.product_id = 3;
    t.db->production().recordWasteLog(loss);
    EXPECT_NEAR(t.stockOf(3), 4, 1e-12);
}

// The ERP's next pull writes its own stock figures plus what it has not been told yet: a batch
// and a loss are queued for it, so the pull keeps them and the ERP learns them.
TEST_F(Production, BatchAndWasteOutliveTheErpsNextPullAndAreQueuedForIt)
{
    product(1, QStringLiteral("Croissant"), 4, 0.3);
    product(2, QStringLiteral("Farine"), 50, 1.2);
    product(3, QStringLiteral("Cuisson"), 0, 2.0, true);
    // No stock unit is given for the flour. The service is in the recipe to show that consuming it
    // queues nothing.
    recipe(1, 10, { ingredient(2, 2, QStringLiteral("kg"), std::nullopt), ingredient(3, 1, QStringLiteral("pcs"), std::nullopt) });
    t.db->production().recordBatchProduction(1, 25, 0, QStringLiteral("Nadia"));
    WasteLog loss;
    loss.product_id = 1;
    loss.qty = 3;
    loss.reason = QStringLiteral("invendu");
    loss.notes = QStringLiteral("Vitrine");
    t.db->production().recordWasteLog(loss);
    WasteLog gone; // a product no longer in the file moves no stock: nothing to tell the ERP
    gone.product_id = 77;
    gone.qty = 1;
    t.db->production().recordWasteLog(gone);
    gone.product_id = 3; // nor does a service, which the ERP would turn into a stocked article
    t.db->production().recordWasteLog(gone);
    // Croissants: 4 + 25 - 3 = 26. Flour: 50 - 2 x 2.5 = 45.
    ASSERT_NEAR(t.stockOf(1), 26, 1e-9);
    ASSERT_NEAR(t.stockOf(2), 45, 1e-9);

    const QList<QVariantMap> queued
        = c().query(QStringLiteral("SELECT local_id, action, payload FROM sync_queue WHERE entity_type = 'stock_movement' ORDER BY id"));
    // One entry each for the flour consumed, the croissants produced and the croissants lost, in
    // that order. The size is asserted because the payloads are indexed below.
    ASSERT_EQ(queued.size(), 3);
    QList<QVariantMap> payloads;
    for (const QVariantMap& row : queued) {
        EXPECT_EQ(row.value(QStringLiteral("action")).toString(), QStringLiteral("create"));
        payloads << QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toString().toUtf8()).object().toVariantMap();
        // The queue row carries the product's id as its local_id, and it must agree with the one
        // inside the payload.
        EXPECT_EQ(row.value(QStringLiteral("local_id")).toString(), payloads.last().value(QStringLiteral("product_id")).toString());
    }
    EXPECT_EQ(payloads[0].value(QStringLiteral("product_id")).toLongLong(), 2);
    EXPECT_NEAR(payloads[0].value(QStringLiteral("qty")).toDouble(), -5, 1e-9);
    // The quantity is signed and the type goes with it: 1 for the flour taken out, 0 for the
    // croissants put in.
    EXPECT_EQ(payloads[0].value(QStringLiteral("type")).toInt(), 1);
    EXPECT_NEAR(payloads[0].value(QStringLiteral("price")).toDouble(), 1.2, 1e-9);
    EXPECT_TRUE(payloads[0].value(QStringLiteral("movementlabel")).toString().startsWith(QStringLiteral("Fournée BCH-")));
    EXPECT_EQ(payloads[1].value(QStringLiteral("product_ref")).toString(), QStringLiteral("R1"));
    EXPECT_NEAR(payloads[1].value(QStringLiteral("qty")).toDouble(), 25, 1e-9);
    EXPECT_EQ(payloads[1].value(QStringLiteral("type")).toInt(), 0);
    EXPECT_EQ(payloads[1].value(QStringLiteral("warehouse_id")).toLongLong(), 1);
    EXPECT_NEAR(payloads[2].value(QStringLiteral("qty")).toDouble(), -3, 1e-9);
    EXPECT_EQ(payloads[2].value(QStringLiteral("movementlabel")).toString(), QStringLiteral("Perte (Invendu) — Vitrine"));

    // The ERP still holds the figures it had before the batch.
    Product croissant = t.db->catalog().getProductById(1).value();
    croissant.stockReel = 4;
    Product flour = t.db->catalog().getProductById(2).value();
    flour.stockReel = 50;
    // Writing these figures as they are would erase the batch and the loss. The queued quantities
    // are added on top: 4 + 25 - 3 = 26 and 50 - 5 = 45.
    t.db->catalog().upsertProducts({ croissant, flour }, {});
    EXPECT_NEAR(t.stockOf(1), 26, 1e-9);
    EXPECT_NEAR(t.stockOf(2), 45, 1e-9);
}

TEST_F(Production, CakeDepositsAreBookedByMethod)
{
    openShift();
    struct Case {
        QString method;
        double deposit;
        QString column;
    };
    // A cash deposit goes to cash_in, not to the cash sales total. The spaces and capitals in the
    // last method show that it is trimmed and lowercased before it is matched.
    const QList<Case> cases = {
        { QStringLiteral("card"), 100, QStringLiteral("total_card_sales") },
        { QStringLiteral("cash"), 100, QStringLiteral("cash_in") },
        { QStringLiteral(" Mobile_Pay "), 100, QStringLiteral("total_mobile_pay_sales") },
    };
    for (const Case& testCase : cases) {
        CakeOrder order;
        order.customer_name = QStringLiteral("Salma");
        order.cake_description = QStringLiteral("Fraisier");
        order.pickup_date_time = QDateTime::currentDateTime();
        order.total_ttc = 300;
        order.deposit_paid_ttc = testCase.deposit;
        order.deposit_payment_method = testCase.method;
        const CakeOrder stored = t.db->production().createCakeOrder(order);
        EXPECT_TRUE(stored.id.startsWith(QStringLiteral("GAT-"))) << testCase.method.toStdString();
        // Each method has its own column, so exactly 100 here means that the deposit was booked
        // once and on this station's shift.
        EXPECT_NEAR(shiftValue(testCase.column), 100, 1e-12) << testCase.method.toStdString();
        EXPECT_EQ(lastAuditAction(), QStringLiteral("cake_order_deposit"));
    }
    const QVariantMap cash = c().query(QStringLiteral("SELECT * FROM cash_movements")).first();
    EXPECT_EQ(cash.value(QStringLiteral("type")).toString(), QStringLiteral("in"));
    EXPECT_EQ(cash.value(QStringLiteral("cashier_name")).toString(), QStringLiteral("Pâtisserie"));
    EXPECT_TRUE(cash.value(QStringLiteral("reason")).toString().startsWith(QStringLiteral("Acompte commande gâteau GAT-")));

    CakeOrder small;
    small.customer_name = QStringLiteral("Nadia");
    small.cake_description = QStringLiteral("Opéra");
    small.pickup_date_time = QDateTime::currentDateTime().addDays(-1);
    // Less than half a cent rounds to nothing: the order is created, but no deposit is booked, the
    // card total stays at 100 and the audit log notes a plain creation.
    small.deposit_paid_ttc = 0.004;
    small.deposit_payment_method = QStringLiteral("card");
    t.db->production().createCakeOrder(small);
    EXPECT_NEAR(shiftValue(QStringLiteral("total_card_sales")), 100, 1e-12);
    EXPECT_EQ(lastAuditAction(), QStringLiteral("cake_order_create"));
    // This order was given the earliest pickup time, and it heads the list.
    EXPECT_EQ(t.db->production().getCakeOrders().first().customer_name, QStringLiteral("Nadia"));
}

TEST_F(Production, CakeReferencesFollowTheYearlySequenceAndStatusesChange)
{
    CakeOrder order;
    order.customer_name = QStringLiteral("Salma");
    order.cake_description = QStringLiteral("Fraisier");
    order.pickup_date_time = QDateTime::currentDateTime();
    const CakeOrder first = t.db->production().createCakeOrder(order);
    EXPECT_EQ(first.order_ref, QStringLiteral("GAT-%1-000001").arg(QDate::currentDate().year()));
    EXPECT_TRUE(first.order_ref.endsWith(QStringLiteral("000001"))) << first.order_ref.toStdString();
    // The order passed in still has no id, so the same object makes a second order and takes the
    // next number in the year's sequence.
    EXPECT_TRUE(t.db->production().createCakeOrder(order).order_ref.endsWith(QStringLiteral("000002")));

    // Status and ticket are both trimmed, in the row as well as in the text of the audit entry.
    t.db->production().updateCakeOrderStatus(first.id, QStringLiteral(" picked_up "), QStringLiteral(" TK-9 "));
    const QVariantMap row = c().query(QStringLiteral("SELECT status, linked_sale_id FROM cake_orders WHERE id = ?"), { first.id }).first();
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("picked_up"));
    EXPECT_EQ(row.value(QStringLiteral("linked_sale_id")).toString(), QStringLiteral("TK-9"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT details FROM audit_logs ORDER BY rowid DESC LIMIT 1")).toString(),
        QStringLiteral("Statut commande gâteau -> picked_up (Vente TK-9)"));
    const qint64 audits = t.count(QStringLiteral("audit_logs"));
    // A blank id is ignored without an error, and an unchanged number of audit entries shows that
    // nothing was recorded for it.
    t.db->production().updateCakeOrderStatus(QStringLiteral(" "), QStringLiteral("ready"));
    EXPECT_EQ(t.count(QStringLiteral("audit_logs")), audits);
}

// A customer created on the till before the ERP knew it is renumbered by the sync: the cake and
// repair orders booked for it follow, so that the ticket of the pickup is charged to the
// customer the shop knows (a balance put on account otherwise went on a number no row holds).
TEST_F(Production, OrdersOfACustomerRenumberedByTheErpFollowItsNewNumber)
{
    // An id in the range kept for entities that the ERP has not numbered yet.
    const qint64 temporary = PosDatabase::kFirstTempEntityId + 5;
    c().execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier) VALUES (?, 'Salma', 1)"), { temporary });
    CakeOrder cake;
    cake.customer_id = temporary;
    cake.customer_name = QStringLiteral("Salma");
    cake.cake_description = QStringLiteral("Fraisier");
    cake.pickup_date_time = QDateTime::currentDateTime();
    cake.total_ttc = 300;
    t.db->production().createCakeOrder(cake);
    RepairOrder repair;
    repair.customer_id = temporary;
    repair.customer_name = QStringLiteral("Salma");
    repair.vehicle_plate = QStringLiteral("12345-A-6");
    t.db->production().createRepairOrder(repair);

    // Despite its name, the call also moves cake and repair orders. It is asserted because the
    // checks below mean nothing if the renumbering itself failed.
    ASSERT_TRUE(t.db->people().updateCustomerIdInSales(temporary, 42));
    EXPECT_EQ(t.db->production().getCakeOrders().first().customer_id, std::optional<qint64>(42));
    EXPECT_EQ(t.db->production().getRepairOrders().first().customer_id, std::optional<qint64>(42));
}
