#include <gtest/gtest.h>

#include <QUuid>

#include "catalog_test_fixture.h"
#include "test_support.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "core/database/stock_store.h"
#include "models/sale_order.h"

// A write that names its products is applied to the loaded catalogue by re-reading just those
// products: the rest of the lists (and any row changed behind the holder's back) stays as it
// was, the order of the load holds, and the scan lookup follows without a rebuild.
namespace {

std::optional<Product> loadedProduct(const CatalogProvider& c, qint64 id)
{
    for (const Product& p : c.products())
        if (p.id == id)
            return p;
    return std::nullopt;
}

QList<qint64> idsOf(const QList<Product>& products)
{
    QList<qint64> ids;
    for (const Product& p : products)
        ids << p.id;
    return ids;
}

SaleOrder saleOf(const Product& product, double quantity)
{
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-C01-2026-%1").arg(sale.id.left(6));
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerName = QStringLiteral("Client Passager");
    sale.items = {CartItem(product, quantity)};
    sale.totalTtc = sale.items.first().totalTtc();
    sale.totalHt = sale.items.first().totalHt();
    sale.totalVat = sale.totalTtc - sale.totalHt;
    sale.cashAmount = sale.totalTtc;
    sale.amountPaid = sale.totalTtc;
    sale.cashierName = QStringLiteral("Sara");
    return sale;
}

std::optional<Product> scanned(CatalogProvider& c, const QString& code)
{
    QFuture<std::optional<Product>> found = c.findByBarcodeOrRef(code);
    return settle(found) ? found.result() : std::nullopt;
}

} // namespace

class CatalogRefresh : public CatalogFixture {
protected:
    std::unique_ptr<CatalogProvider> c;

    void SetUp() override
    {
        CatalogFixture::SetUp();
        store({catalogProduct(1, "CAF-01", "Café", "Boissons", std::nullopt, QStringLiteral("6110000000011")),
               catalogProduct(2, "THE-02", "Thé", "Boissons", std::nullopt, QStringLiteral("6110000000028")),
               catalogProduct(3, "PAIN-03", "Baguette", "Boulangerie", QStringLiteral("Pains"), QStringLiteral("6110000000035")),
               catalogProduct(4, "CROI-04", "Croissant", "Boulangerie", QStringLiteral("Viennoiserie"),
                              QStringLiteral("6110000000042"))});
        c = catalog(false);
        // The store's own announcements of these rows reach the holder a few turns of the event
        // loop later (queued emission, queued connection, the re-read's own turn) and start reads
        // of their own. Once they are all out, the load below is the newest: a read started
        // before it can no longer land after the test has changed the file.
        for (int turn = 0; turn < 4; ++turn)
            ASSERT_TRUE(TestSupport::flushPostedEvents());
        ASSERT_TRUE(settle(c->loadCatalog()));
        ASSERT_EQ(c->products().size(), 4);
        // The scan index is built, as after the first scan of the day.
        ASSERT_EQ(scanned(*c, QStringLiteral("6110000000042"))->id, 4);
    }

    // Whether the holder's list is in the order a fresh load gives.
    void expectLoadOrder()
    {
        EXPECT_EQ(idsOf(c->products()), idsOf(database->catalog().getProducts()));
    }
};

TEST_F(CatalogRefresh, SaleChangesTheShownStockWithoutReadingTheCatalogueAgain)
{
    const int loads = c->fullLoadCount();
    // Gone from the file behind the holder's back, with no announcement: only a whole read
    // would drop it.
    database->writer()->execute(QStringLiteral("DELETE FROM products WHERE id = 2"));

    ASSERT_TRUE(database->sales().insertSaleAtomic(saleOf(*loadedProduct(*c, 1), 3), false));
    KAVRI_WAIT_EQ(loadedProduct(*c, 1)->stockReel, 7.0, 5000);

    EXPECT_EQ(c->fullLoadCount(), loads);
    EXPECT_TRUE(loadedProduct(*c, 2).has_value());
    // The scan answers from memory with the new figure.
    EXPECT_EQ(scanned(*c, QStringLiteral("6110000000011"))->stockReel, 7.0);
}

TEST_F(CatalogRefresh, StockWritesAndSoldOutMarksAreAppliedByIdToo)
{
    const int loads = c->fullLoadCount();
    database->stock().applyStockDeltaFromMesh(std::nullopt, -2.0, 3, std::nullopt);
    KAVRI_WAIT_EQ(loadedProduct(*c, 3)->stockReel, 8.0, 5000);
    database->stock().recordStockMovement(QStringLiteral("Sara"), QStringLiteral("entree"), 4, QStringLiteral("Livraison"), 1, 5);
    KAVRI_WAIT_EQ(loadedProduct(*c, 4)->stockReel, 15.0, 5000);
    // By reference: the row the reference names.
    database->stock().updateProductStockAndPrice(1.0, std::nullopt, QStringLiteral("the-02"));
    KAVRI_WAIT_EQ(loadedProduct(*c, 2)->stockReel, 1.0, 5000);
    EXPECT_EQ(c->fullLoadCount(), loads);

    // A change that names no product still reads the whole catalogue.
    database->notifyStockUpdated();
    KAVRI_WAIT_EQ(c->fullLoadCount(), loads + 1, 5000);
}

TEST_F(CatalogRefresh, RenamedNewAndDeletedProductsKeepTheOrderAndTheLookups)
{
    const int loads = c->fullLoadCount();
    // A renamed product moves to its place; its old code no longer answers from memory.
    Product renamed = *loadedProduct(*c, 1);
    renamed.label = QStringLiteral("Zeste de citron");
    renamed.category = QStringLiteral("Épicerie");
    renamed.barcode = QStringLiteral("6110000000998");
    database->writer()->execute(QStringLiteral("UPDATE products SET label = ?, category = ?, barcode = ? WHERE id = 1"),
                                {renamed.label, renamed.category, *renamed.barcode});
    c->refreshProducts({1});
    KAVRI_WAIT_EQ(loadedProduct(*c, 1)->label, renamed.label, 5000);
    expectLoadOrder();
    EXPECT_TRUE(c->categories().contains(QStringLiteral("Épicerie")));

    // A new article, and one deleted through the catalogue.
    Product added = catalogProduct(7, "BRI-07", "Brioche", "Boulangerie", QStringLiteral("Viennoiserie"),
                                   QStringLiteral("6110000000073"));
    database->catalog().createProduct(added);
    database->catalog().deleteProduct(3);
    KAVRI_WAIT_TRUE(loadedProduct(*c, 7).has_value() && !loadedProduct(*c, 3).has_value(), 5000);
    expectLoadOrder();
    EXPECT_EQ(c->fullLoadCount(), loads);

    // Every code finds its own product after the moves, the removed ones find nothing here.
    const QList<std::pair<QString, qint64>> codes{{QStringLiteral("6110000000998"), 1}, {QStringLiteral("THE-02"), 2},
                                                  {QStringLiteral("6110000000042"), 4}, {QStringLiteral("6110000000073"), 7},
                                                  {QStringLiteral("bri-07"), 7}};
    for (const auto& [code, id] : codes) {
        const std::optional<Product> found = scanned(*c, code);
        ASSERT_TRUE(found.has_value()) << code.toStdString();
        EXPECT_EQ(found->id, id) << code.toStdString();
    }
    EXPECT_FALSE(scanned(*c, QStringLiteral("6110000000011")).has_value());
    EXPECT_FALSE(scanned(*c, QStringLiteral("6110000000035")).has_value());
    // The search over the index agrees with the lists.
    EXPECT_EQ(c->productPositionsMatching(QStringLiteral("zeste")).size(), 1);
    EXPECT_EQ(c->productPositionsMatching(QStringLiteral("baguette")).size(), 0);
}

TEST_F(CatalogRefresh, ReReadDuringAWholeReadSurvivesThatRead)
{
    // The whole read waits for the writer (its category read), which this thread holds; the
    // sale goes through meanwhile and is re-read by id while the whole read is running.
    QFuture<void> load;
    {
        const ConnectionLease held = database->writer();
        load = c->loadCatalog(true);
        ASSERT_TRUE(database->sales().insertSaleAtomic(saleOf(*loadedProduct(*c, 4), 4), false));
        KAVRI_WAIT_EQ(loadedProduct(*c, 4)->stockReel, 6.0, 5000);
    }
    ASSERT_TRUE(settle(load));
    EXPECT_EQ(loadedProduct(*c, 4)->stockReel, 6.0);
    expectLoadOrder();
}

TEST_F(CatalogRefresh, SaleOfAProductRecodedBehindTheHolderFindsItByItsNewCodesOnly)
{
    const int loads = c->fullLoadCount();
    // Recoded and renamed in the file with no announcement (another till, an ERP write): the
    // holder still shows the old codes until the sale's re-read brings the new row.
    database->writer()->execute(
        QStringLiteral("UPDATE products SET label = 'Arabica moulu', ref = 'ARA-09', barcode = '6110000000998' WHERE id = 1"));
    ASSERT_TRUE(database->sales().insertSaleAtomic(saleOf(*loadedProduct(*c, 1), 1), false));
    KAVRI_WAIT_EQ(loadedProduct(*c, 1)->label, QStringLiteral("Arabica moulu"), 5000);
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 9.0);
    EXPECT_EQ(c->fullLoadCount(), loads);

    // The scan answers the new codes from memory and the old ones nowhere.
    for (const QString& code : {QStringLiteral("6110000000998"), QStringLiteral("ara-09")}) {
        const std::optional<Product> found = scanned(*c, code);
        ASSERT_TRUE(found.has_value()) << code.toStdString();
        EXPECT_EQ(found->id, 1) << code.toStdString();
        EXPECT_EQ(found->stockReel, 9.0) << code.toStdString();
    }
    EXPECT_FALSE(scanned(*c, QStringLiteral("6110000000011")).has_value());
    EXPECT_FALSE(scanned(*c, QStringLiteral("CAF-01")).has_value());

    // The search (by name, the default field) goes by the new label.
    c->setSearchQuery(QStringLiteral("arabica"));
    EXPECT_EQ(idsOf(c->filteredProducts()), QList<qint64>{1});
    c->setSearchQuery(QStringLiteral("café"));
    EXPECT_TRUE(c->filteredProducts().isEmpty());
    expectLoadOrder();
    EXPECT_EQ(c->fullLoadCount(), loads);
}

TEST_F(CatalogRefresh, ProductsThatSortAlikeKeepTheirOwnStock)
{
    // Same category and label: they sit side by side in the load's order, and a change of one
    // must land on that one.
    store({catalogProduct(5, "EAU-05", "Eau", "Boissons", std::nullopt, QStringLiteral("6110000000059")),
           catalogProduct(6, "EAU-06", "Eau", "Boissons", std::nullopt, QStringLiteral("6110000000066"))});
    // As in SetUp: the store's announcements are out before the load that the test starts from.
    for (int turn = 0; turn < 4; ++turn)
        ASSERT_TRUE(TestSupport::flushPostedEvents());
    ASSERT_TRUE(c->waitForWorkers(5000));
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    ASSERT_TRUE(settle(c->loadCatalog()));
    ASSERT_TRUE(loadedProduct(*c, 5).has_value() && loadedProduct(*c, 6).has_value());
    const int loads = c->fullLoadCount();

    ASSERT_TRUE(database->sales().insertSaleAtomic(saleOf(*loadedProduct(*c, 6), 2), false));
    KAVRI_WAIT_EQ(loadedProduct(*c, 6)->stockReel, 8.0, 5000);
    EXPECT_EQ(loadedProduct(*c, 5)->stockReel, 10.0);

    // The till's own lowering after a sale goes by id as well.
    c->decrementStockForItems({CartItem(*loadedProduct(*c, 5), 1)});
    EXPECT_EQ(loadedProduct(*c, 5)->stockReel, 9.0);
    EXPECT_EQ(loadedProduct(*c, 6)->stockReel, 8.0);
    EXPECT_EQ(scanned(*c, QStringLiteral("6110000000066"))->stockReel, 8.0);
    EXPECT_EQ(c->fullLoadCount(), loads);
}

// What a screen that reads the holder's list in place relies on: a by-id re-read changes the
// product where it stands, in the very same list, and names its id; a move of positions (a
// product renamed into another category, a new one) moves the layout; changes too far back to
// be named are reported as unknown.
TEST_F(CatalogRefresh, InPlaceReReadsNameTheirIdsAndMovesChangeTheLayout)
{
    const Product* list = c->productList().constData();
    const quint64 layout = c->productLayout();
    const quint64 revision = c->productRevision();
    ASSERT_EQ(c->productIdsChangedSince(revision), QList<qint64>{});

    ASSERT_TRUE(database->sales().insertSaleAtomic(saleOf(*loadedProduct(*c, 2), 1), false));
    KAVRI_WAIT_EQ(loadedProduct(*c, 2)->stockReel, 9.0, 5000);
    EXPECT_EQ(c->productList().constData(), list);
    EXPECT_TRUE(c->productList().isDetached());
    EXPECT_EQ(c->productLayout(), layout);
    EXPECT_EQ(c->productIdsChangedSince(revision), QList<qint64>{2});

    database->writer()->execute(QStringLiteral("UPDATE products SET category = 'Épicerie' WHERE id = 1"));
    c->refreshProducts({1});
    KAVRI_WAIT_EQ(loadedProduct(*c, 1)->category, QStringLiteral("Épicerie"), 5000);
    EXPECT_NE(c->productLayout(), layout);
    const quint64 moved = c->productLayout();
    database->catalog().createProduct(catalogProduct(7, "BRI-07", "Brioche", "Boulangerie", std::nullopt, QStringLiteral("6110000000073")));
    KAVRI_WAIT_TRUE(loadedProduct(*c, 7).has_value(), 5000);
    EXPECT_NE(c->productLayout(), moved);

    // Many re-reads later the first ones are no longer known, the last ones still are.
    const quint64 early = c->productRevision();
    for (int round = 0; round < 300; ++round) {
        const quint64 before = c->productRevision();
        c->refreshProducts({1, 2, 3, 4});
        KAVRI_WAIT_TRUE(c->productRevision() == before + 4, 5000);
    }
    EXPECT_EQ(c->productIdsChangedSince(early), std::nullopt);
    const std::optional<QList<qint64>> last = c->productIdsChangedSince(c->productRevision() - 2);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->size(), 2);
    const std::optional<QList<qint64>> round = c->productIdsChangedSince(c->productRevision() - 4);
    ASSERT_TRUE(round.has_value());
    EXPECT_EQ(QSet<qint64>(round->cbegin(), round->cend()), (QSet<qint64>{1, 2, 3, 4}));
}

// A screen redrawn after a sale asks for the same selection again: it gets the very list it
// had (nothing walked), unless a product changed in place entered or left the selection.
TEST_F(CatalogRefresh, TheSameSelectionAfterASaleIsTheSameListUnlessAChangeMovedItsMembers)
{
    const QList<qsizetype> all = c->filteredProductPositions();
    ASSERT_EQ(all.size(), 4);
    ASSERT_TRUE(database->sales().insertSaleAtomic(saleOf(*loadedProduct(*c, 3), 1), false));
    KAVRI_WAIT_EQ(loadedProduct(*c, 3)->stockReel, 9.0, 5000);
    EXPECT_EQ(c->filteredProductPositions().constData(), all.constData());

    c->setSearchQuery(QStringLiteral("thé"));
    const QList<qsizetype> tea = c->filteredProductPositions();
    ASSERT_EQ(tea.size(), 1);
    EXPECT_EQ(c->productList().at(tea.first()).id, 2);
    // A new name that sorts at the same place leaves the product where it stands, but out of
    // this search.
    const quint64 layout = c->productLayout();
    database->writer()->execute(QStringLiteral("UPDATE products SET label = 'Tisane' WHERE id = 2"));
    c->refreshProducts({2});
    KAVRI_WAIT_EQ(loadedProduct(*c, 2)->label, QStringLiteral("Tisane"), 5000);
    ASSERT_EQ(c->productLayout(), layout);
    EXPECT_TRUE(c->filteredProductPositions().isEmpty());
    c->setSearchQuery(QStringLiteral("tisane"));
    EXPECT_EQ(c->filteredProductPositions(), tea);
}

// The lookup by id that opening a stored tab uses answers like a walk of the list after every
// kind of change: in place, moved, added, removed, renumbered and reloaded.
TEST_F(CatalogRefresh, LookupByIdFollowsEveryChangeOfTheList)
{
    const auto lookedUp = [&](qint64 id) -> std::optional<Product> {
        const Product* product = c->productById(id);
        return product ? std::optional<Product>(*product) : std::nullopt;
    };
    const auto expectLikeTheList = [&](const char* step) {
        for (const qint64 id : {1, 2, 3, 4, 7, 20, 99}) {
            const std::optional<Product> walked = loadedProduct(*c, id);
            const std::optional<Product> found = lookedUp(id);
            ASSERT_EQ(found.has_value(), walked.has_value()) << step << " id " << id;
            if (found) {
                EXPECT_EQ(found->toMap(), walked->toMap()) << step << " id " << id;
            }
        }
    };
    expectLikeTheList("loaded");
    ASSERT_TRUE(database->sales().insertSaleAtomic(saleOf(*loadedProduct(*c, 4), 2), false));
    KAVRI_WAIT_EQ(lookedUp(4)->stockReel, 8.0, 5000);
    expectLikeTheList("sold");

    database->writer()->execute(QStringLiteral("UPDATE products SET label = 'Zeste', category = 'Épicerie' WHERE id = 1"));
    c->refreshProducts({1});
    database->catalog().createProduct(catalogProduct(7, "BRI-07", "Brioche", "Boulangerie", QStringLiteral("Viennoiserie")));
    database->catalog().deleteProduct(3);
    KAVRI_WAIT_TRUE(lookedUp(7) && !lookedUp(3) && lookedUp(1)->label == u"Zeste", 5000);
    expectLikeTheList("moved, added, removed");

    database->notifyProductIdRemapped(2, 20);
    KAVRI_WAIT_TRUE(lookedUp(20) && !lookedUp(2), 5000);
    EXPECT_EQ(lookedUp(20)->label, QStringLiteral("Thé"));
    expectLikeTheList("renumbered");

    ASSERT_TRUE(settle(c->loadCatalog(true)));
    expectLikeTheList("reloaded");
}
