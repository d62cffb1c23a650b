/*
 * Exercises the provider's product, stock, category and supplier edits and checks each one in up
 * to three places: the provider's loaded lists, the database rows and the ERP queue. A write
 * normally updates the database, then the lists, and leaves queue items for a later pass over the
 * ERP link, which a fake stands in for by recording the calls it gets. Setup stores three
 * articles, empties the tables that storing them filled and loads the provider before a test
 * begins. Writes also start background reads, so tests settle futures or wait for workers before
 * they look at what those produce.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QThreadPool>

#include "catalog_test_fixture.h"
#include "log_capture.h"
#include "core/database/people_store.h"
#include "core/database/stock_store.h"
#include "core/database/catalog_store.h"

namespace {

// Looks in the provider's loaded list, not in the database, so a test can tell whether the two
// agree. An id that is not loaded gives an empty optional.
std::optional<Product> loadedProduct(const CatalogProvider& c, qint64 id)
{
    for (const Product& p : c.products())
        if (p.id == id)
            return p;
    return std::nullopt;
}

// A sync_queue row with its JSON payload already decoded. The local id stays text, as it is
// stored, so tests compare it with QString::number of an id.
struct QueueItem {
    QString action;
    QString entity;
    QString localId;
    QVariantMap payload;
};

// Without an ERP id the category counts as one the ERP has not received yet, which decides whether
// deleting it as a descendant queues anything.
PosCategory category(const QString& name, std::optional<qint64> parent = std::nullopt, std::optional<qint64> dolibarrId = std::nullopt)
{
    PosCategory c;
    c.name = name;
    c.parent_id = parent;
    c.dolibarr_id = dolibarrId;
    return c;
}

// An ERP link that creates suppliers itself.
class SupplierErp : public FakeErp {
public:
    std::optional<Supplier> createSupplier(const Supplier& draft) override
    {
        record(QStringLiteral("createSupplier:") + draft.name);
        Supplier created = draft;
        // A fixed id that no local insert would plausibly give, so a test can see that the result
        // came from the link.
        created.id = 812;
        return created;
    }
};

} // namespace

// Article 1 is a drink with a cost of 4, article 2 a drink, and article 3 a service. Each starts
// with a stock of 10, the base of the figures expected below; warehouse 1 is the active one.
class CatalogEditing : public CatalogFixture {
protected:
    std::unique_ptr<CatalogProvider> c;

    void SetUp() override
    {
        CatalogFixture::SetUp();
        Product service = catalogProduct(3, "SAV", "Réparation", "Services");
        service.isService = 1;
        Product coffee = catalogProduct(1, "CAF-01", "Café", "Boissons");
        coffee.costPriceHt = 4;
        store({coffee, catalogProduct(2, "THE-02", "Thé", "Boissons"), service});
        // Only what a test writes: no categories the upsert added, no queue items, no movements.
        database->writer()->execute(QStringLiteral("DELETE FROM categories"));
        database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
        database->writer()->execute(QStringLiteral("DELETE FROM stock_movements"));
        c = catalog();
        // The lists must hold the three articles before a test edits them, so the load is waited
        // for here.
        ASSERT_TRUE(settle(c->loadCatalog(true)));
    }

    // Every write announces a change that starts a read on a worker: the catalogue goes first,
    // and the reads still running finish before the database file is closed.
    void TearDown() override
    {
        CatalogFixture::TearDown();
        c.reset();
    }

    // Items in the order they were queued, oldest first. Nothing takes them out between writes,
    // because the fake link records a pass without consuming rows.
    QList<QueueItem> queue()
    {
        QList<QueueItem> items;
        for (const QVariantMap& row : database->writer()->query(QStringLiteral("SELECT * FROM sync_queue ORDER BY id"))) {
            items.append({row.value(QStringLiteral("action")).toString(), row.value(QStringLiteral("entity_type")).toString(),
                          row.value(QStringLiteral("local_id")).toString(),
                          QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toString().toUtf8()).toVariant().toMap()});
        }
        return items;
    }

    // The newest insert by rowid, or an empty map when no movement exists, so that a missing row
    // fails the comparisons rather than the access.
    QVariantMap lastMovementRow()
    {
        const QList<QVariantMap> rows = database->writer()->query(QStringLiteral("SELECT * FROM stock_movements ORDER BY rowid DESC LIMIT 1"));
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }

    int queuePasses()
    {
        // A pass runs on a worker; counting without this wait could miss one that has just been
        // started. The count covers the whole test, not the time since the last call.
        c->waitForWorkers(5000);
        return int(erp.seen().count(QStringLiteral("processSyncQueue")));
    }
};

TEST_F(CatalogEditing, ANewProductIsStoredQueuedAndShownWithItsNewCategory)
{
    // Id 0 marks a draft; the saved copy carries the id it was given, along with the active
    // warehouse and the supplier name.
    Product draft = catalogProduct(0, "SNK-01", "Chips", "Snacks");
    draft.stockReel = 5;
    const Product saved = c->createProduct(draft, QStringLiteral("Amina"), 7, QStringLiteral("Grossiste Atlas"));
    EXPECT_NE(saved.id, 0);
    EXPECT_EQ(saved.warehouseId, std::optional<qint64>(1));
    EXPECT_EQ(saved.supplierName, std::optional<QString>(QStringLiteral("Grossiste Atlas")));
    ASSERT_TRUE(loadedProduct(*c, saved.id));
    // A category name not seen before is appended to the list, hence last.
    EXPECT_EQ(c->categories().last(), QStringLiteral("Snacks"));

    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].action, QStringLiteral("create"));
    EXPECT_EQ(items[0].entity, QStringLiteral("product"));
    EXPECT_EQ(items[0].localId, QString::number(saved.id));
    EXPECT_EQ(items[0].payload.value(QStringLiteral("price_base_type")), QStringLiteral("TTC"));
    EXPECT_EQ(items[0].payload.value(QStringLiteral("supplier_id")).toLongLong(), 7);
    EXPECT_EQ(queuePasses(), 1);

    // The stored article outlives the reload the write announced.
    ASSERT_TRUE(settleAnnouncedReload(*c));
    EXPECT_TRUE(loadedProduct(*c, saved.id));
    EXPECT_EQ(database->catalog().getProductById(saved.id)->stockReel, 5);
}

// TTC needs both VAT switched on and prices that include tax; either one missing gives HT.
// Disabled VAT wins even when prices are set to include tax.
TEST_F(CatalogEditing, PriceBaseFollowsTheVatSettings)
{
    struct Case {
        bool vatDisabled;
        bool pricesIncludeTax;
        const char* expected;
    };
    for (const Case& k : {Case{false, true, "TTC"}, Case{true, true, "HT"}, Case{false, false, "HT"}}) {
        SettingsUpdate update;
        update.isVatDisabled = k.vatDisabled;
        update.pricesIncludeTax = k.pricesIncludeTax;
        save(*settings, update);
        EXPECT_EQ(c->defaultPriceBaseType(), QString::fromLatin1(k.expected));
    }
}

// Reference CAF-01 already belongs to article 1, so the store refuses the insert. The category
// named in the draft must not show up either, which means the lists change only after the database
// write has succeeded.
TEST_F(CatalogEditing, AFailedWriteLeavesTheListsAndTheQueueAlone)
{
    const QList<Product> before = c->products();
    EXPECT_THROW(c->createProduct(catalogProduct(0, "CAF-01", "Autre café", "Nouveautés"), QStringLiteral("Amina")),
                 ProductRefTakenException);
    EXPECT_EQ(c->products().size(), before.size());
    EXPECT_FALSE(c->categories().contains(QStringLiteral("Nouveautés")));
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(CatalogEditing, AWriteStandsWhenTheErpQueueRefusesItsItem)
{
    // Every write below goes through; only its ERP item is refused after it.
    database->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_queue BEFORE INSERT ON sync_queue BEGIN "
                                               "SELECT RAISE(ABORT, 'disk full'); END"));
    // Gives article 2 a figure of 4 in warehouse 5, the starting point of the second count below.
    database->stock().upsertWarehouseStock(2, 5, 4);
    LogCapture log;
    const auto movements = [this](qint64 productId) {
        return database->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE product_id = %1").arg(productId)).toInt();
    };

    EXPECT_NO_THROW(c->recordStockEntry(QStringLiteral("Amina"), 3, 4, QStringLiteral("Livraison"), 2.5));
    EXPECT_EQ(movements(3), 1);
    // Article 3 was a service; the receipt made it a stocked product and took it from 10 to 14,
    // all without its queue items.
    EXPECT_EQ(database->catalog().getProductById(3)->isService, 0);
    EXPECT_EQ(loadedProduct(*c, 3)->stockReel, 14);

    EXPECT_NO_THROW(c->recordStockExit(QStringLiteral("Amina"), 1, QStringLiteral("Casse"), std::nullopt, 2));
    EXPECT_EQ(movements(1), 1);
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 8);

    EXPECT_NO_THROW(c->recordStockInventory(QStringLiteral("Amina"), 2, std::nullopt, -3, 7));
    // This count is for warehouse 5, not the active one, so the loaded stock stays at the 7 set by
    // the count before it.
    EXPECT_NO_THROW(c->recordStockInventory(QStringLiteral("Amina"), 2, 5, 2, 6));
    EXPECT_EQ(movements(2), 2);
    EXPECT_EQ(loadedProduct(*c, 2)->stockReel, 7);

    Product saved;
    EXPECT_NO_THROW(saved = c->createProduct(catalogProduct(0, "SNK-01", "Chips", "Snacks"), QStringLiteral("Amina")));
    EXPECT_NE(saved.id, 0);
    EXPECT_TRUE(loadedProduct(*c, saved.id));
    qint64 frozen = 0;
    EXPECT_NO_THROW(frozen = c->addCategory(category(QStringLiteral("Surgelés"))));
    EXPECT_TRUE(database->catalog().getCategoryById(frozen));

    EXPECT_TRUE(queue().isEmpty());
    // The trigger's message is found in the log: a queue failure is reported there instead of
    // being thrown at the caller.
    EXPECT_TRUE(log.joined().contains(QStringLiteral("disk full")));

    // The refused items reach the ERP queue, in their order, ahead of the next write's.
    database->writer()->execute(QStringLiteral("DROP TRIGGER refuse_queue"));
    // This write is the first that can reach the queue again, and it brings the held items along.
    c->recordStockExit(QStringLiteral("Amina"), 1, QStringLiteral("Perte"), std::nullopt, 1);
    QStringList sent;
    for (const QueueItem& item : queue())
        sent << item.action + u' ' + item.entity + u' ' + item.localId;
    // Eight items: seven held back and one new. The receipt accounts for two, since turning the
    // service into a product sends an update ahead of its movement. A movement carries the
    // article's id as its local id, so both counts of article 2 look alike here.
    EXPECT_EQ(sent, (QStringList{"update product 3", "create stock_movement 3", "create stock_movement 1", "create stock_movement 2",
                                 "create stock_movement 2", "create product " + QString::number(saved.id),
                                 "create category " + QString::number(frozen), "create stock_movement 1"}));
    EXPECT_EQ(queue().last().payload.value(QStringLiteral("movementlabel")), QStringLiteral("Perte"));
}

// Two updates of the same article leave one waiting item with the content of the later call. The
// price of 12 survives because the second call passes the whole article again, and the base type
// becomes HT, as given last.
TEST_F(CatalogEditing, ProductUpdatesMergeIntoTheWaitingUpdate)
{
    Product coffee = *loadedProduct(*c, 1);
    coffee.priceTtc = 12;
    c->updateProduct(coffee, QStringLiteral("TTC"));
    coffee.label = QStringLiteral("Café noir");
    coffee.category = QStringLiteral("Chaud");
    c->updateProduct(coffee, QStringLiteral("HT"));

    EXPECT_EQ(loadedProduct(*c, 1)->label, QStringLiteral("Café noir"));
    EXPECT_EQ(c->categories().last(), QStringLiteral("Chaud"));
    EXPECT_EQ(database->catalog().getProductById(1)->priceTtc, 12);
    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].action, QStringLiteral("update"));
    EXPECT_EQ(items[0].payload.value(QStringLiteral("label")), QStringLiteral("Café noir"));
    EXPECT_EQ(items[0].payload.value(QStringLiteral("price_base_type")), QStringLiteral("HT"));
}

TEST_F(CatalogEditing, DeletingAProductQueuesItsDelete)
{
    c->deleteProduct(2);
    EXPECT_FALSE(loadedProduct(*c, 2));
    EXPECT_FALSE(database->catalog().getProductById(2));
    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].action, QStringLiteral("delete"));
    // The article's row is gone by now, so the item carries just the id.
    EXPECT_EQ(items[0].payload, (QVariantMap{{QStringLiteral("id"), 2}}));
    // The reload reads the database again; an article removed only from the list would come back
    // here.
    ASSERT_TRUE(settleAnnouncedReload(*c));
    EXPECT_FALSE(loadedProduct(*c, 2));
}

TEST_F(CatalogEditing, ADeletedProductLeavesNoWarehouseStockBehind)
{
    // Stock rows of an article that is gone would still count in the warehouses' figures, and
    // an article that comes back under the same id (an ERP that refused the delete) would find
    // them again.
    c->recordStockExit(QStringLiteral("Amina"), 2, QStringLiteral("Casse"), std::nullopt, 1);
    c->recordStockInventory(QStringLiteral("Amina"), 2, 5, 2, 6);
    c->recordStockExit(QStringLiteral("Amina"), 1, QStringLiteral("Casse"), std::nullopt, 1);
    c->deleteProduct(2);
    const auto rowsOf = [this](qint64 id) {
        return database->writer()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM product_warehouse_stock WHERE product_id = ?"), {id})
            .toLongLong();
    };
    EXPECT_EQ(rowsOf(2), 0);
    EXPECT_EQ(rowsOf(1), 1);
    // 10 less the single unit taken out.
    EXPECT_EQ(database->stock().getProductStockInWarehouse(1, 1), 9);
}

// A receipt of 4 at a cost of 2.5 raises the stock from 10 to 14, ends the service state and takes
// over the cost and supplier. The product update is queued before the movement, so the ERP hears
// of the stocked product before it is asked to move stock.
TEST_F(CatalogEditing, AReceiptTurnsAServiceIntoAStockedProduct)
{
    c->recordStockEntry(QStringLiteral("Amina"), 3, 4, QStringLiteral("Livraison"), 2.5, 7, QStringLiteral("Grossiste Atlas"));

    const Product stored = *database->catalog().getProductById(3);
    EXPECT_EQ(stored.isService, 0);
    EXPECT_EQ(stored.stockReel, 14);
    EXPECT_EQ(stored.costPriceHt, 2.5);
    EXPECT_EQ(stored.supplierName, std::optional<QString>(QStringLiteral("Grossiste Atlas")));
    EXPECT_EQ(lastMovementRow().value(QStringLiteral("movement_type")), QStringLiteral("reception"));

    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].action, QStringLiteral("update"));
    EXPECT_EQ(items[0].payload.value(QStringLiteral("is_service")).toInt(), 0);
    EXPECT_EQ(items[1].entity, QStringLiteral("stock_movement"));
    const QVariantMap movement = items[1].payload;
    EXPECT_EQ(movement.value(QStringLiteral("product_ref")), QStringLiteral("SAV"));
    EXPECT_EQ(movement.value(QStringLiteral("qty")).toDouble(), 4);
    // Movements that add stock, or change nothing, go out with type 0 and those that remove stock
    // with type 1.
    EXPECT_EQ(movement.value(QStringLiteral("type")).toInt(), 0);
    EXPECT_EQ(movement.value(QStringLiteral("price")).toDouble(), 2.5);
    EXPECT_EQ(movement.value(QStringLiteral("supplier_id")).toLongLong(), 7);
    EXPECT_EQ(movement.value(QStringLiteral("warehouse_id")).toLongLong(), 1);
    EXPECT_EQ(movement.value(QStringLiteral("movementlabel")), QStringLiteral("Livraison"));
}

// The stored cost is 4. A cost of 4.00005 is within the tolerance and no cost at all leaves the
// old one, so both queue the movement alone; 4.5 adds one update. The cases share the article, so
// the one that really changes the cost has to come last.
TEST_F(CatalogEditing, OnlyACostThatChangesQueuesAProductUpdate)
{
    struct Case {
        std::optional<double> cost;
        int updates;
    };
    for (const Case& k : {Case{4.00005, 0}, Case{std::nullopt, 0}, Case{4.5, 1}}) {
        database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
        c->recordStockEntry(QStringLiteral("Amina"), 1, 1, QStringLiteral("Réception"), k.cost);
        const QList<QueueItem> items = queue();
        // The movement is queued in each case, hence the 1 on top of the updates. A failure prints
        // -1 for the case without a cost.
        ASSERT_EQ(items.size(), k.updates + 1) << k.cost.value_or(-1);
        EXPECT_EQ(items.last().entity, QStringLiteral("stock_movement"));
        EXPECT_FALSE(items.last().payload.contains(QStringLiteral("supplier_id")));
        // With no cost given, a missing price reads as 0 too.
        EXPECT_EQ(items.last().payload.value(QStringLiteral("price")).toDouble(), k.cost.value_or(0));
    }
    // Three receipts of one unit each on top of 10.
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 13);
    EXPECT_EQ(loadedProduct(*c, 1)->costPriceHt, 4.5);
}

// The caller passes a positive 3 and the sign is turned on the way: -3 in the movement row and in
// the queued item, 7 left in stock. The wording of the reason does not change the movement type.
TEST_F(CatalogEditing, AnExitIsAlwaysBreakageWithANegativeQuantity)
{
    c->recordStockExit(QStringLiteral("Amina"), 2, QStringLiteral("Perte"), std::nullopt, 3);
    const QVariantMap row = lastMovementRow();
    EXPECT_EQ(row.value(QStringLiteral("movement_type")), QStringLiteral("sortie_casse"));
    EXPECT_EQ(row.value(QStringLiteral("reason")), QStringLiteral("Perte"));
    EXPECT_EQ(row.value(QStringLiteral("quantity")).toDouble(), -3);
    EXPECT_EQ(database->catalog().getProductById(2)->stockReel, 7);
    EXPECT_EQ(loadedProduct(*c, 2)->stockReel, 7);
    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].payload.value(QStringLiteral("qty")).toDouble(), -3);
    EXPECT_EQ(items[0].payload.value(QStringLiteral("type")).toInt(), 1);
    EXPECT_FALSE(items[0].payload.contains(QStringLiteral("price")));
}

TEST_F(CatalogEditing, AReceiptExitOrCountOfAnArticleDeletedElsewhereIsRefusedAndReachesNoErp)
{
    // Another station deleted article 2 while the dialog was open: this catalogue still holds it.
    database->writer()->execute(QStringLiteral("DELETE FROM products WHERE id = 2"));
    database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
    // Article 2 is still in the loaded list, so the refusal has to come from the database row
    // being absent and must happen before a movement or queue item is written.
    EXPECT_THROW(c->recordStockEntry(QStringLiteral("Amina"), 2, 4, QStringLiteral("Livraison"), 2.5), std::runtime_error);
    EXPECT_THROW(c->recordStockExit(QStringLiteral("Amina"), 2, QStringLiteral("Casse"), std::nullopt, 1), std::runtime_error);
    EXPECT_THROW(c->recordStockInventory(QStringLiteral("Amina"), 2, std::nullopt, 2, 12), std::runtime_error);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(database->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE product_id = 2")).toInt(), 0);
}

// Successive counts of one article: 10 to 6 (-4), 6 again (0), then 9 (+3). A count that finds no
// difference still writes a movement and queues an item. With no warehouse given, the active one
// is counted, and its row and the article's stock take the same figure.
TEST_F(CatalogEditing, ACountInTheActiveWarehouseSetsTheStock)
{
    struct Case {
        double counted;
        double difference;
        int type;
    };
    for (const Case& k : {Case{6, -4, 1}, Case{6, 0, 0}, Case{9, 3, 0}}) {
        database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
        c->recordStockInventory(QStringLiteral("Amina"), 2, std::nullopt, k.difference, k.counted);
        EXPECT_EQ(database->catalog().getProductById(2)->stockReel, k.counted);
        EXPECT_EQ(database->stock().getProductStockInWarehouse(2, 1), k.counted);
        EXPECT_EQ(loadedProduct(*c, 2)->stockReel, k.counted);
        const QVariantMap row = lastMovementRow();
        EXPECT_EQ(row.value(QStringLiteral("movement_type")), QStringLiteral("inventaire"));
        EXPECT_EQ(row.value(QStringLiteral("reason")), QStringLiteral("Régularisation inventaire audit physique"));
        const QList<QueueItem> items = queue();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].payload.value(QStringLiteral("qty")).toDouble(), k.difference);
        EXPECT_EQ(items[0].payload.value(QStringLiteral("type")).toInt(), k.type);
    }
}

// Article 2 goes from 4 to 6 in warehouse 5 while its own stock stays at 10, since that figure
// follows the active warehouse alone. The movement row records the counted warehouse's figures
// before and after, not the article's.
TEST_F(CatalogEditing, ACountInAnotherWarehouseLeavesTheProductStock)
{
    database->stock().upsertWarehouseStock(2, 5, 4);
    c->recordStockInventory(QStringLiteral("Amina"), 2, 5, 2, 6);
    EXPECT_EQ(database->catalog().getProductById(2)->stockReel, 10);
    EXPECT_EQ(database->stock().getProductStockInWarehouse(2, 5), 6);
    const QVariantMap row = lastMovementRow();
    EXPECT_EQ(row.value(QStringLiteral("movement_type")), QStringLiteral("inventaire"));
    EXPECT_EQ(row.value(QStringLiteral("previous_stock")).toDouble(), 4);
    EXPECT_EQ(row.value(QStringLiteral("new_stock")).toDouble(), 6);
    EXPECT_EQ(row.value(QStringLiteral("warehouse_id")).toLongLong(), 5);
    EXPECT_EQ(row.value(QStringLiteral("product_ref")), QStringLiteral("THE-02"));
    EXPECT_EQ(row.value(QStringLiteral("cashier_name")), QStringLiteral("Amina"));
    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].payload.value(QStringLiteral("warehouse_id")).toLongLong(), 5);

    // The figure shown for another warehouse came from the ERP (20 there, no local row): the
    // row becomes what was counted, not the stale local figure moved by the difference.
    c->recordStockInventory(QStringLiteral("Amina"), 2, 7, -2, 18);
    // Applying -2 to the absent row, which reads as 0, would have given -2 instead of 18.
    EXPECT_EQ(database->stock().getProductStockInWarehouse(2, 7), 18);
    EXPECT_EQ(queue().last().payload.value(QStringLiteral("qty")).toDouble(), -2);

    // A product that is no longer stored (deleted while the count was open): refused, with no
    // stock row, movement or ERP item for it.
    const qsizetype queuedBefore = queue().size();
    // Warehouse 5 is named explicitly, so this covers the path that leaves the article's stock
    // alone and could otherwise create a row without touching the product.
    EXPECT_THROW(c->recordStockInventory(QStringLiteral("Amina"), 404, 5, 1, 1), std::runtime_error);
    EXPECT_EQ(database->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE product_id = 404")).toInt(), 0);
    EXPECT_EQ(database->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM product_warehouse_stock WHERE product_id = 404")).toInt(), 0);
    EXPECT_EQ(queue().size(), queuedBefore);
}

// The tree is root with synced (11) and local below it, deepSynced (21) under synced, and one more
// category without an ERP id under local. They are inserted through the store, which queues
// nothing, so the queue shows the delete alone.
TEST_F(CatalogEditing, DeletingACategoryQueuesTheDeepestLevelsFirst)
{
    const qint64 root = database->catalog().insertCategory(category(QStringLiteral("Épicerie")));
    const qint64 synced = database->catalog().insertCategory(category(QStringLiteral("Conserves"), root, 11));
    const qint64 local = database->catalog().insertCategory(category(QStringLiteral("Vrac"), root));
    const qint64 deepSynced = database->catalog().insertCategory(category(QStringLiteral("Thon"), synced, 21));
    database->catalog().insertCategory(category(QStringLiteral("Lentilles"), local));
    const qint64 other = database->catalog().insertCategory(category(QStringLiteral("Boissons"), std::nullopt, 30));

    c->deleteCategory(root);

    const QList<QueueItem> items = queue();
    // Descendants without an ERP id are deleted here but send nothing, as the ERP has nothing to
    // remove. The chosen category itself is queued even without one, with a null id. Children come
    // before parents, so no parent is asked to go while a child of it still waits.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].payload, (QVariantMap{{QStringLiteral("id"), deepSynced}, {QStringLiteral("dolibarr_id"), 21}}));
    EXPECT_EQ(items[1].payload, (QVariantMap{{QStringLiteral("id"), synced}, {QStringLiteral("dolibarr_id"), 11}}));
    EXPECT_EQ(items[2].payload.value(QStringLiteral("id")).toLongLong(), root);
    EXPECT_TRUE(items[2].payload.value(QStringLiteral("dolibarr_id")).isNull());
    const QList<PosCategory> left = database->catalog().getAllCategoriesList();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().id, other);
    EXPECT_EQ(c->allCategories().size(), 1);
}

// Article 4 matches the new name despite its spaces and lower case, and article 5 matches through
// its last argument rather than its main category. Article 1 stays with the old name: a rename
// does not move the articles that carried it.
TEST_F(CatalogEditing, RenamingACategorySendsOnlyTheProductsCarryingTheNewName)
{
    Product snack = catalogProduct(4, "SNK-01", "Chips", " snacks ");
    Product nested = catalogProduct(5, "SNK-02", "Biscuits", "Épicerie", QStringLiteral("Snacks"));
    store({snack, nested});
    database->writer()->execute(QStringLiteral("DELETE FROM categories"));
    const qint64 id = database->catalog().insertCategory(category(QStringLiteral("Boissons")));
    database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));

    PosCategory renamed = *database->catalog().getCategoryById(id);
    renamed.name = QStringLiteral("Snacks");
    // No opened copy is passed here, so this edit is made without one to compare against.
    c->updateCategory(renamed);

    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].entity, QStringLiteral("category"));
    // The category's item comes first; the two articles are sorted because their order between
    // themselves is not part of the rule.
    QStringList sent{items[1].localId, items[2].localId};
    sent.sort();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(database->catalog().getProductById(1)->category, QStringLiteral("Boissons"));
    EXPECT_EQ(database->catalog().getCategoryById(id)->name, QStringLiteral("Snacks"));

    // The same name again sends no product.
    database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
    // One item, for the category: without a change of name the matching articles are not sent
    // again.
    c->updateCategory(renamed);
    EXPECT_EQ(queue().size(), 1);
}

// The payload holds the id the insert returned, so the queued create can be tied back to the local
// row.
TEST_F(CatalogEditing, ANewCategoryIsQueuedWithItsId)
{
    const qint64 id = c->addCategory(category(QStringLiteral("Surgelés")));
    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].action, QStringLiteral("create"));
    EXPECT_EQ(items[0].payload.value(QStringLiteral("id")).toLongLong(), id);
    EXPECT_TRUE(c->categories().contains(QStringLiteral("Surgelés")));
}

// The rate change returns the number of articles it touched, all three both times. Unlike creating
// an article, which starts a pass in these tests without the link being enabled first, it starts
// one only after enableErp.
TEST_F(CatalogEditing, TheGlobalVatRateStartsTheQueueOnlyWithTheErpLink)
{
    EXPECT_EQ(c->applyGlobalVatRate(10), 3);
    EXPECT_EQ(database->catalog().getProductById(1)->vatRate, 10);
    EXPECT_EQ(queuePasses(), 0);

    enableErp();
    EXPECT_EQ(c->applyGlobalVatRate(20), 3);
    EXPECT_EQ(queuePasses(), 1);
}

TEST_F(CatalogEditing, EmptyingAndFillingTheCatalogueShowLoading)
{
    QList<bool> loading;
    // Notes the loading state at each announced change. The first one after the clear must already
    // say loading, or a screen would show an empty catalogue as if it were final.
    const QMetaObject::Connection watch =
        QObject::connect(c.get(), &CatalogProvider::changed, [&] { loading.append(c->isLoading()); });
    ASSERT_TRUE(settle(c->clearAllProducts()));
    EXPECT_TRUE(c->products().isEmpty());
    // Emptying the local catalogue is not passed on as deletes to the ERP.
    EXPECT_TRUE(queue().isEmpty());
    ASSERT_FALSE(loading.isEmpty());
    EXPECT_TRUE(loading.first());
    EXPECT_FALSE(c->isLoading());

    ASSERT_TRUE(settle(c->seedShowcaseCatalog()));
    // The lambda refers to a local list, while the provider lives on until teardown and may still
    // announce changes, so the connection has to end within the test.
    QObject::disconnect(watch);
    EXPECT_FALSE(c->products().isEmpty());
    EXPECT_FALSE(c->isLoading());
}

TEST_F(CatalogEditing, WithoutAnErpLinkSuppliersAreKeptHereAndQueued)
{
    auto local = catalog(false);
    // A name of spaces counts as empty and is refused at the call itself, before a future is
    // handed out.
    EXPECT_THROW(local->createSupplier(QStringLiteral("  "), {}, {}, {}, {}, {}, {}), std::invalid_argument);
    QFuture<Supplier> created =
        local->createSupplier(QStringLiteral(" Grossiste Atlas "), QStringLiteral("0522000000"), {}, {}, QStringLiteral("Casablanca"), {}, {});
    ASSERT_TRUE(settle(created));
    const Supplier supplier = created.result();
    EXPECT_NE(supplier.id, 0);
    EXPECT_EQ(supplier.name, QStringLiteral("Grossiste Atlas"));
    // An argument left empty is stored as absent, not as an empty text.
    EXPECT_EQ(supplier.email, std::nullopt);
    const QList<Supplier> stored = database->people().getSuppliers();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().id, supplier.id);
    const QList<QueueItem> items = queue();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].entity, QStringLiteral("supplier"));
    // The supplier is stored first, so its item can carry the local id.
    EXPECT_EQ(items[0].localId, QString::number(supplier.id));

    // Every edit works without a link; nothing is sent anywhere.
    const Product saved = local->createProduct(catalogProduct(0, "LOC-1", "Local", "Divers"), QStringLiteral("Amina"));
    EXPECT_TRUE(loadedProduct(*local, saved.id));
}

TEST_F(CatalogEditing, AnErpLinkCreatesTheSupplierItself)
{
    // Declared before the provider, which holds a pointer to it and uses it from workers; the link
    // has to outlive it.
    SupplierErp supplierErp;
    auto linked = std::make_unique<CatalogProvider>(*database, *settings, &supplierErp);
    QFuture<Supplier> created = linked->createSupplier(QStringLiteral("Grossiste Atlas"), {}, {}, {}, {}, {}, QStringLiteral("F01"));
    ASSERT_TRUE(settle(created));
    EXPECT_EQ(created.result().id, 812);
    // The fake returns the draft it was given with a new id, so the code shows that the form's
    // fields reach the link.
    EXPECT_EQ(created.result().code_fournisseur, std::optional<QString>(QStringLiteral("F01")));
    // The pass over the queue runs on a worker, so its call may not have been recorded yet when
    // the supplier's future is done.
    linked->waitForWorkers(5000);
    EXPECT_TRUE(supplierErp.seen().contains(QStringLiteral("createSupplier:Grossiste Atlas")));
    EXPECT_TRUE(supplierErp.seen().contains(QStringLiteral("processSyncQueue")));
    // The ERP already has this supplier; a queued create would make it a second time.
    EXPECT_TRUE(queue().isEmpty());
    linked.reset();
}

TEST_F(CatalogEditing, ClearingTheCatalogueTakesTheWarehouseStockOfItsProductsAlong)
{
    // The showcase articles come back under the same ids: they must not inherit the stock
    // counted for the articles that were cleared.
    ASSERT_TRUE(settle(c->seedShowcaseCatalog()));
    std::optional<Product> article;
    // Needs a stocked article with more than 2 units so that the exit of 2 leaves some. The last
    // match is kept as a copy, whose stock stays at the figure before the exit.
    for (const Product& p : c->products())
        if (p.isService == 0 && p.stockReel > 2)
            article = p;
    ASSERT_TRUE(article);
    c->recordStockExit(QStringLiteral("Amina"), article->id, QStringLiteral("Casse"), std::nullopt, 2);
    // Puts a row in a second warehouse, which the seed is not expected to fill, so a leftover
    // there would show after the new seed.
    c->recordStockInventory(QStringLiteral("Amina"), article->id, 5, 1, 1);
    ASSERT_EQ(database->stock().getProductStockInWarehouse(article->id, 1), article->stockReel - 2);

    ASSERT_TRUE(settle(c->clearAllProducts()));
    EXPECT_EQ(database->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM product_warehouse_stock")).toLongLong(), 0);
    ASSERT_TRUE(settle(c->seedShowcaseCatalog()));
    const std::optional<Product> again = database->catalog().getProductById(article->id);
    ASSERT_TRUE(again);
    // The active warehouse shows the newly seeded stock, not that stock less 2, and warehouse 5
    // reads 0 because the counted unit is gone.
    EXPECT_EQ(database->stock().getProductStockInWarehouse(article->id, 1), again->stockReel);
    EXPECT_EQ(database->stock().getProductStockInWarehouse(article->id, 5), 0);
}
