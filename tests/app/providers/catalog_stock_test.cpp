#include <gtest/gtest.h>

#include "catalog_test_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "models/product_target.h"

namespace {

std::optional<Product> loadedProduct(const CatalogProvider& c, qint64 id)
{
    for (const Product& p : c.products())
        if (p.id == id)
            return p;
    return std::nullopt;
}

} // namespace

TEST(CatalogParsers, NullableNumbersAndTimestamps)
{
    EXPECT_EQ(CatalogProvider::_parseNullableDouble(QVariant()), std::nullopt);
    EXPECT_EQ(CatalogProvider::_parseNullableDouble(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(CatalogProvider::_parseNullableDouble(QStringLiteral(" 12,5 ")), 12.5);
    EXPECT_EQ(CatalogProvider::_parseNullableDouble(7), 7.0);
    EXPECT_THROW(CatalogProvider::_parseNullableDouble(QStringLiteral("abc")), std::invalid_argument);
    EXPECT_EQ(CatalogProvider::_parseNullableInt(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(CatalogProvider::_parseNullableInt(QStringLiteral(" ")), std::nullopt);
    EXPECT_EQ(CatalogProvider::_parseNullableInt(9.8), 9);
    EXPECT_EQ(CatalogProvider::_parseNullableInt(QStringLiteral("42")), 42);
    EXPECT_EQ(CatalogProvider::_normalizeTimestampMs(1'700'000'000LL), 1'700'000'000'000LL);
    EXPECT_EQ(CatalogProvider::_normalizeTimestampMs(1'700'000'000'000LL), 1'700'000'000'000LL);
    EXPECT_EQ(CatalogProvider::_normalizeTimestampMs(QVariant()), 0);
    // A relayed event cannot set a price to NaN nor a time beyond the integer range.
    for (const char* text : {"nan", "inf", "-inf", "1e400"})
        EXPECT_THROW(CatalogProvider::_parseNullableDouble(QString::fromLatin1(text)), std::invalid_argument) << text;
    EXPECT_EQ(CatalogProvider::_parseNullableInt(1e300), std::nullopt);
    EXPECT_EQ(CatalogProvider::_normalizeTimestampMs(1e300), 0);
}

class CatalogStock : public CatalogFixture {
protected:
    std::unique_ptr<CatalogProvider> c;

    void SetUp() override
    {
        CatalogFixture::SetUp();
        Product service = catalogProduct(3, "SAV", "Réparation", "Services");
        service.isService = 1;
        store({catalogProduct(1, "CAF-01", "Café", "Boissons"), catalogProduct(2, " the-02 ", "Thé", "Boissons"), service});
        c = catalog();
        ASSERT_TRUE(settle(c->loadCatalog()));
    }
};

TEST_F(CatalogStock, LocalSaleLowersLoadedStockOnceAndLeavesServicesAlone)
{
    QSignalSpy changed(c.get(), &CatalogProvider::changed);
    const QList<CartItem> ticket{CartItem(*loadedProduct(*c, 1), 2), CartItem(*loadedProduct(*c, 3), 1),
                                 CartItem(catalogProduct(99, "X", "Absent", "X"), 1), CartItem(*loadedProduct(*c, 1), 1)};
    c->decrementStockForItems(ticket);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 7);
    EXPECT_EQ(loadedProduct(*c, 3)->stockReel, 10);
}

// A dish made to order keeps its own row (the sale takes its ingredients): the figure lowered
// at once gives way to the stored one.
TEST_F(CatalogStock, ALoweredFigureTheSaleDidNotWriteGoesBackToTheStoredOne)
{
    c->decrementStockForItems({CartItem(*loadedProduct(*c, 1), 2)});
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 8);
    EXPECT_TRUE(eventually([&] { return loadedProduct(*c, 1)->stockReel == 10; }));
}

// A pulse writes what the ERP says and goes on with its other calls: a sale or another
// station's figure written meanwhile is what the till shows after it, not the pulse's copy.
TEST_F(CatalogStock, APulseNeverPutsBackAFigureWrittenAfterItsOwn)
{
    const_cast<QTimer&>(c->livePulseTimer()).stop();
    enableErp();
    erp.events = {QVariantMap{{"ts", 1'900'000'000LL}, {"productId", 1}, {"stockReel", 4}}, QVariantMap{{"productId", 2}}};
    {
        QMutexLocker guard(&erp.lock);
        erp.fetchHeld = true;
    }
    QFuture<void> pulse = c->quickLiveStockPulse();
    ASSERT_TRUE(eventually([&] { return database->catalog().getProductById(1)->stockReel == 4; }));
    database->stock().applyProductChange(ProductTarget::of(qint64 {1}, std::nullopt), 3.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(eventually([&] { return loadedProduct(*c, 1)->stockReel == 3; }));
    {
        QMutexLocker guard(&erp.lock);
        erp.fetchHeld = false;
        erp.fetchReleased.wakeAll();
    }
    ASSERT_TRUE(settle(pulse));
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 3);
    EXPECT_EQ(database->catalog().getProductById(1)->stockReel, 3);
}

TEST_F(CatalogStock, AnnouncedChangesFollowTheWarehouseAndTouchOnlyWhatTheyCarry)
{
    // Another warehouse than the active one (the default, 1): nothing.
    c->updateProductStockInstantly(1, std::nullopt, 3.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5);
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 10);
    EXPECT_EQ(database->catalog().getProductById(1)->stockReel, 10);
    // No warehouse, or 0: applied in memory and in the database.
    c->updateProductStockInstantly(1, std::nullopt, 4.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0);
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 4);
    EXPECT_EQ(database->catalog().getProductById(1)->stockReel, 4);

    // A price without a stock leaves the stock as it was.
    c->updateProductStockInstantly(1, std::nullopt, std::nullopt, 15.5);
    EXPECT_EQ(loadedProduct(*c, 1)->priceTtc, 15.5);
    EXPECT_EQ(database->catalog().getProductById(1)->priceTtc, 15.5);
    EXPECT_EQ(database->catalog().getProductById(1)->stockReel, 4);

    // A reference alone, trimmed and ignoring case, with a stock.
    c->updateProductStockInstantly(std::nullopt, QStringLiteral("THE-02"), 6.0);
    EXPECT_EQ(loadedProduct(*c, 2)->stockReel, 6);
}

// The units sold here and not yet sent are added to an announced figure: when they cannot be
// read, the stock stays as it is (the figure alone would bring them back) and the price goes on.
TEST_F(CatalogStock, AnAnnouncedFigureWhoseUnsentSalesCannotBeReadLeavesTheStock)
{
    database->writer()->execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_unread"));
    c->updateProductStockInstantly(1, std::nullopt, 3.0, 15.5);
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 10);
    EXPECT_EQ(loadedProduct(*c, 1)->priceTtc, 15.5);
    EXPECT_EQ(database->catalog().getProductById(1)->stockReel, 10);
    EXPECT_EQ(database->catalog().getProductById(1)->priceTtc, 15.5);
    database->writer()->execute(QStringLiteral("ALTER TABLE sales_unread RENAME TO sales"));
}

TEST_F(CatalogStock, RelayEventsMoveTheMarkAndFetchBareProducts)
{
    c->applyRealtimeStockEvent(QVariantMap{{"timestamp", 1'700'000'000LL}, {"productId", 1}, {"stockReel", 3}, {"warehouseId", 9}});
    EXPECT_EQ(c->lastRealtimeTimestampMs() >= 1'700'000'000'000LL, true); // moved although ignored
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 10);

    const QVariantMap byRef{{"ref", "CAF-01"}, {"newStock", "2,5"}};
    c->applyRealtimeStockEvent(byRef);
    EXPECT_EQ(loadedProduct(*c, 1)->stockReel, 2.5);

    // Only an id: the product comes from the ERP with all its figures.
    Product fresh = *loadedProduct(*c, 2);
    fresh.stockReel = 1;
    fresh.priceTtc = 8;
    erp.byId.insert(2, fresh);
    c->applyRealtimeStockEvent(QVariantMap{{"productId", 2}});
    // Silent reloads started by the earlier writes may finish in between; the lists settle on
    // the database's figures, which the fetch has written.
    ASSERT_TRUE(eventually([&] { return loadedProduct(*c, 2)->stockReel == 1 && loadedProduct(*c, 2)->priceTtc == 8; }, 15000));
    EXPECT_EQ(database->catalog().getProductById(2)->priceTtc, 8);
    // Only a reference: nothing at all.
    const QStringList asked = erp.seen();
    c->applyRealtimeStockEvent(QVariantMap{{"ref", "CAF-01"}});
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    ASSERT_TRUE(c->waitForWorkers(5000));
    EXPECT_EQ(erp.seen(), asked);
}

TEST_F(CatalogStock, PulseRunsOffTheEventLoopOnlyWithTheLinkAndNeverTwiceAtOnce)
{
    EXPECT_TRUE(c->livePulseTimer().isActive());
    EXPECT_EQ(c->livePulseTimer().interval(), 2000);
    // The test starts every pulse itself: a timer pulse in between would change the counts.
    const_cast<QTimer&>(c->livePulseTimer()).stop();
    ASSERT_TRUE(settle(c->quickLiveStockPulse()));
    EXPECT_EQ(c->livePulseCount(), 0); // link disabled: nothing ran
    EXPECT_TRUE(erp.seen().isEmpty());

    enableErp();
    erp.events = {QVariantMap{{"ts", 1'900'000'000LL}, {"productId", 1}, {"stockReel", 4}}};
    // The relay answers only once the second pulse has been refused, so the first is surely
    // still running then.
    erp.holdRelay();
    QFuture<void> pulse = c->quickLiveStockPulse();
    EXPECT_TRUE(c->isLivePulseRunning());
    EXPECT_TRUE(c->quickLiveStockPulse().isFinished()); // held back while one runs
    EXPECT_EQ(c->livePulseCount(), 1);
    erp.releaseRelay();
    ASSERT_TRUE(settle(pulse));
    EXPECT_FALSE(c->isLivePulseRunning());
    EXPECT_EQ(c->livePulseCount(), 1);
    EXPECT_EQ(database->catalog().getProductById(1)->stockReel, 4);
    EXPECT_EQ(c->lastRealtimeTimestampMs(), 1'900'000'000'000LL);
    // A silent reload read before the pulse's write may land after it; the list settles on
    // the written figure.
    EXPECT_TRUE(eventually([&] { return loadedProduct(*c, 1)->stockReel == 4; }));

    // Every third pulse pushes pending work and follows the ERP's stock movements.
    Product moved = *loadedProduct(*c, 2);
    moved.stockReel = 0;
    erp.byId.insert(2, moved);
    erp.recentMoves = {2};
    ASSERT_TRUE(settle(c->quickLiveStockPulse()));
    EXPECT_FALSE(erp.seen().contains("recentMoves"));
    ASSERT_TRUE(settle(c->quickLiveStockPulse()));
    EXPECT_TRUE(erp.seen().contains("recentMoves"));
    EXPECT_EQ(database->catalog().getProductById(2)->stockReel, 0);
    EXPECT_TRUE(eventually([&] { return loadedProduct(*c, 2)->stockReel == 0; }));
}
