#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QMutex>
#include <QWaitCondition>

#include "core/database/pos_database.h"
#include "core/sync/catalog_erp_link.h"
#include "core/database/catalog_store.h"
#include "core/sync/catalog_erp_link.h"
#include "providers/catalog_provider.h"
#include "settings_fixture.h"
#include "test_support.h"

// Waits on the event loop (continuations run there) until the future is done.
template <typename T>
bool settle(const QFuture<T>& future, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return future.isFinished();
}

// Runs the event loop until `condition` holds or the deadline passes; true when it held.
template <typename Condition>
bool eventually(Condition condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Lets the reload that a database write announced run to its end, each step waited for in
// the order it is posted: the announcement, the catalogue's queued reaction to it, the read on
// a worker and the applying of what it read.
inline bool settleAnnouncedReload(CatalogProvider& catalog, int ms = 5000)
{
    using TestSupport::flushPostedEvents;
    return flushPostedEvents(ms) && flushPostedEvents(ms) && catalog.waitForWorkers(ms) && flushPostedEvents(ms);
}

inline void drainEvents(int ms = 50)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The ERP side of a test: answers from its tables and records what it was asked. Called from
// worker threads, hence the lock.
class FakeErp : public CatalogErpLink {
public:
    mutable QMutex lock;
    QStringList calls;
    QHash<QString, Product> byCode;
    QHash<qint64, Product> byId;
    QList<QVariantMap> events;
    QList<qint64> sinceMarks;
    QList<qint64> recentMoves;
    QList<DolibarrWarehouse> warehouseList;
    bool failPull = false;
    // While held, the relay answers only once the test releases it.
    bool relayHeld = false;
    QWaitCondition relayReleased;

    void holdRelay()
    {
        QMutexLocker guard(&lock);
        relayHeld = true;
    }
    void releaseRelay()
    {
        QMutexLocker guard(&lock);
        relayHeld = false;
        relayReleased.wakeAll();
    }

    void record(const QString& call)
    {
        QMutexLocker guard(&lock);
        calls << call;
    }
    QStringList seen() const
    {
        QMutexLocker guard(&lock);
        return calls;
    }

    void processSyncQueue() override { record(QStringLiteral("processSyncQueue")); }
    void pushPendingSales() override { record(QStringLiteral("pushPendingSales")); }
    void pullCategories() override { record(QStringLiteral("pullCategories")); }
    void pullProducts() override
    {
        record(QStringLiteral("pullProducts"));
        if (failPull)
            throw std::runtime_error("network down");
    }
    void pullSuppliers() override { record(QStringLiteral("pullSuppliers")); }
    QList<DolibarrWarehouse> fetchWarehouses() override
    {
        record(QStringLiteral("fetchWarehouses"));
        return warehouseList;
    }
    // While held, a lookup waits until the test releases it.
    bool lookupHeld = false;
    QWaitCondition lookupReleased;
    void releaseLookups()
    {
        QMutexLocker guard(&lock);
        lookupHeld = false;
        lookupReleased.wakeAll();
    }

    std::optional<Product> fetchProductByBarcodeOrRef(const QString& code) override
    {
        record(QStringLiteral("lookup:") + code);
        QMutexLocker guard(&lock);
        while (lookupHeld)
            lookupReleased.wait(&lock);
        if (byCode.contains(code))
            return byCode.value(code);
        return std::nullopt;
    }
    // While held, fetching a product waits until the test releases it.
    bool fetchHeld = false;
    QWaitCondition fetchReleased;

    std::optional<Product> fetchSingleProduct(qint64 productId) override
    {
        record(QStringLiteral("fetch:") + QString::number(productId));
        QMutexLocker guard(&lock);
        while (fetchHeld)
            fetchReleased.wait(&lock);
        if (byId.contains(productId))
            return byId.value(productId);
        return std::nullopt;
    }
    QList<QVariantMap> checkRealtimeStockEvents(qint64 sinceMs) override
    {
        record(QStringLiteral("relay"));
        QMutexLocker guard(&lock);
        while (relayHeld)
            relayReleased.wait(&lock);
        sinceMarks << sinceMs;
        return std::exchange(events, {});
    }
    QList<qint64> checkRecentStockMovements() override
    {
        record(QStringLiteral("recentMoves"));
        QMutexLocker guard(&lock);
        return std::exchange(recentMoves, {});
    }
    std::optional<QString> searchAndDownloadImage(const QString&, const QString& label) override
    {
        record(QStringLiteral("image:") + label);
        return std::nullopt;
    }
};

inline Product catalogProduct(qint64 id, const QString& ref, const QString& label, const QString& category,
                              std::optional<QString> subcategory = std::nullopt, std::optional<QString> barcode = std::nullopt)
{
    Product p;
    p.id = id;
    p.ref = ref;
    p.label = label;
    p.category = category;
    p.subcategory = std::move(subcategory);
    p.barcode = std::move(barcode);
    p.priceTtc = 10;
    p.priceHt = 10;
    p.stockReel = 10;
    return p;
}

// A loaded settings store, a database file of its own and a catalogue over both.
class CatalogFixture : public SettingsFixture {
protected:
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<PosDatabase> database;
    FakeErp erp;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        settings = loaded();
        database = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("catalog.db")));
        database->setSettings(&settings->databaseSettings());
        // Start from an empty catalogue, without the seeded articles of a new file.
        database->writer()->execute(QStringLiteral("DELETE FROM products"));
        database->writer()->execute(QStringLiteral("DELETE FROM categories"));
    }

    void TearDown() override
    {
        erp.releaseRelay();
        drainEvents(20);
        database->setSettings(nullptr);
    }

    std::unique_ptr<CatalogProvider> catalog(bool withErp = true)
    {
        return std::make_unique<CatalogProvider>(*database, *settings, withErp ? &erp : nullptr);
    }

    void enableErp()
    {
        SettingsUpdate update;
        update.dolibarrUrl = QStringLiteral("http://127.0.0.1:9");
        update.dolibarrApiKey = QStringLiteral("k");
        save(*settings, update);
        ASSERT_TRUE(settings->isDolibarrEnabled());
    }

    void store(const QList<Product>& products) { database->catalog().upsertProducts(products); }
};
