// Live stock: local sales, announced stock changes, the 2-second ERP pulse and its parsers.

#include "providers/catalog_provider.h"

#include <QDateTime>
#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

#include <stdexcept>

#include "core/utils/exception_text.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "core/database/sync_queue_store.h"
#include "models/product_target.h"
#include "core/sync/catalog_erp_link.h"
#include "providers/settings_provider.h"
#include "utils/checked_number.h"
#include "utils/log.h"

namespace {

// Blank text counts as absent, because later code tests only whether the optional is set. A label
// of three spaces therefore cannot replace a stored label, while " Café " comes out as "Café".
std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Reads an event field that may come under two spellings. The alternative is used only when the
// first key is missing or null, so a zero under the first key still wins: stockReel 0 with
// newStock 4 gives 0. With neither key present the result is an invalid QVariant, which the
// parsers below read as no value.
QVariant firstOf(const QVariantMap& event, const char* key, const char* alternative = nullptr)
{
    const QVariant value = event.value(QString::fromLatin1(key));
    if ((!value.isValid() || value.isNull()) && alternative)
        return event.value(QString::fromLatin1(alternative));
    return value;
}

} // namespace

// What one pulse produced on its worker: the changes already written, in event order, the new
// since mark and whether the periodic full sync is due.
struct CatalogProvider::PulseOutcome {
    QList<StockChange> changes;
    qint64 sinceMs = 0;
    bool startSilentSync = false;
};

// Keeps absent apart from unreadable: a missing, null or blank value gives none, while text that
// does not parse or a number that is not finite throws std::invalid_argument. None means "leave
// this figure alone" further on, so it must not be confused with 0.
std::optional<double> CatalogProvider::_parseNullableDouble(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (CheckedNumber::isNumericType(value)) {
        if (const std::optional<double> finite = CheckedNumber::finiteReal(value))
            return finite;
        throw std::invalid_argument("Nombre invalide : " + value.toString().toStdString());
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<double> parsed = CheckedNumber::realFromText(text, true);
    if (!parsed)
        throw std::invalid_argument("Nombre invalide : " + text.toStdString());
    return parsed;
}

std::optional<qint64> CatalogProvider::_parseNullableInt(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (CheckedNumber::isNumericType(value))
        return CheckedNumber::truncatedInteger(value);
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

// Brings event times to milliseconds so that they can be compared with the since mark. Values from
// 1 to 9,999,999,999 are taken as seconds: 1700000000 becomes 1700000000000. Larger ones pass
// unchanged, and an event without a readable time gives 0, which cannot move a positive mark
// forward.
qint64 CatalogProvider::_normalizeTimestampMs(const QVariant& value)
{
    const qint64 parsed = _parseNullableInt(value).value_or(0);
    return parsed >= 1 && parsed <= 9'999'999'999LL ? parsed * 1000 : parsed;
}

// An id below 1 in the ERP setting means none is chosen there, and the default takes over. The
// result may itself be below 1; the warehouse filters then let every event through.
qint64 CatalogProvider::activeWarehouseId() const
{
    return _settings.dolibarrWarehouseId() >= 1 ? _settings.dolibarrWarehouseId() : _settings.defaultWarehouseId();
}

void CatalogProvider::decrementStockForItems(const QList<CartItem>& items)
{
    bool anyChange = false;
    QList<qint64> lowered;
    for (const CartItem& item : items) {
        // Services hold no stock. Menu lines fall here too, since buildCompositeProduct marks them
        // as services.
        if (item.product.isService)
            continue;
        const qsizetype i = positionOfId(item.product.id, item.product);
        if (i < 0)
            continue;
        // The row is read afresh for each line, so a product sold on two lines is lowered twice:
        // 10 in stock with lines of 2 and 3 ends at 5.
        Product product = _products.at(i);
        product.stockReel -= item.quantity;
        replaceProductAt(i, product);
        lowered << product.id;
        anyChange = true;
    }
    if (anyChange)
        notify();
    // The figures shown at once are a guess: the sale did not lower every row it names (a dish
    // made to order takes its ingredients), and its own re-read may have come first. The
    // stored figures follow at the next turn.
    refreshProducts(lowered);
}

// Stores one change and returns it with the stock figure actually meant for the row. The incoming
// newStock must be the raw ERP figure, because the pending delta is added here: 10 reported with a
// delta of -2 is written as 8, and passing that 8 in again would give 6. It works only through the
// database it is given, which lets the pulse call it from a worker.
CatalogProvider::StockChange CatalogProvider::writeStockChange(PosDatabase& database, StockChange change)
{
    const qint64 id = change.productId.value_or(0);
    if (change.newStock) {
        // Written without the units sold here and not yet sent, the figure would bring them back
        // into stock: when those cannot be read, the stock stays as it is and the rest goes on.
        try {
            change.newStock = *change.newStock + database.stock().getPendingStockDeltaForProduct(id, change.ref.value_or(QString()));
        } catch (const std::exception& error) {
            kWarning("CatalogProvider") << "Pending stock read error, stock left as it is:" << error.what();
            change.newStock.reset();
        }
    }
    // A failed write is logged and does not stop the caller. The change is still returned, so a
    // pulse goes on with its next event and the row is read again afterwards.
    try {
        database.stock().applyProductChange(ProductTarget::of(change.productId, change.ref), change.newStock, change.label, change.priceTtc,
                                    change.priceHt, change.costPriceHt);
    } catch (const std::exception& error) {
        kWarning("CatalogProvider") << "Stock write error:" << error.what();
    }
    return change;
}

// Sets the figures as they come, so newStock must already include the pending delta. Every row
// matching the target is updated, not just the first, and fields without a value keep what the row
// had. Presence is what counts: a newStock of 0 does set the stock to 0.
void CatalogProvider::applyStockChangeInMemory(const StockChange& change)
{
    const ProductTarget target = ProductTarget::of(change.productId, change.ref);
    bool anyChange = false;
    for (qsizetype i = 0; i < _products.size(); ++i) {
        const Product& product = _products.at(i);
        if (!target.matches(product))
            continue;
        Product updated = product;
        if (change.newStock)
            updated.stockReel = *change.newStock;
        if (change.priceTtc)
            updated.priceTtc = *change.priceTtc;
        if (change.priceHt)
            updated.priceHt = *change.priceHt;
        if (change.costPriceHt)
            updated.costPriceHt = *change.costPriceHt;
        if (change.label)
            updated.label = *change.label;
        replaceProductAt(i, updated);
        anyChange = true;
    }
    if (anyChange)
        notify();
}

// Updates the list on screen first and the database second, and must run on the thread that owns
// the product list. Here newStock is the raw ERP figure. Two copies are kept: effective, with the
// pending delta added, for memory, and change, still raw, for writeStockChange. With 10 reported
// and a delta of -2, both end at 8.
void CatalogProvider::updateProductStockInstantly(std::optional<qint64> productId, const std::optional<QString>& ref,
                                                  std::optional<double> newStock, std::optional<double> priceTtc,
                                                  std::optional<double> priceHt, std::optional<double> costPriceHt,
                                                  const std::optional<QString>& label,
                                                  std::optional<qint64> eventWarehouseId)
{
    const qint64 active = activeWarehouseId();
    // An event is dropped only when both warehouses are known and differ. Without an event
    // warehouse, as after a single product fetch, the figures are applied.
    if (eventWarehouseId && *eventWarehouseId >= 1 && active >= 1 && *eventWarehouseId != active)
        return;
    StockChange change{productId, ref, newStock, priceTtc, priceHt, costPriceHt, trimmedOrNone(label)};
    // Only the pending-delta read runs before the memory change, so the grid follows at once;
    // both statements are short indexed queries.
    StockChange effective = change;
    if (newStock) {
        try {
            effective.newStock = *newStock + _database.stock().getPendingStockDeltaForProduct(productId.value_or(0), ref.value_or(QString()));
        } catch (const std::exception& error) {
            // As in writeStockChange: the stock is left as it is, the other figures applied.
            kWarning("CatalogProvider") << "Pending stock read error, stock left as it is:" << error.what();
            effective.newStock.reset();
            // The raw copy is cleared as well. Otherwise writeStockChange would try the read again
            // and, if it succeeded, store a stock that memory does not show.
            change.newStock.reset();
        }
    }
    applyStockChangeInMemory(effective);
    writeStockChange(_database, change); // adds the pending delta itself
}

// Runs the full exchange with the ERP on a worker, then applies the stored catalogue on the
// application's thread. While _isSyncing is set, a second call returns a finished future at once
// and quickLiveStockPulse does not start.
QFuture<void> CatalogProvider::syncStockSilently()
{
    if (_isSyncing)
        return QtFuture::makeReadyFuture();
    _isSyncing = true;
    notify();
    // The worker gets plain copies of these pointers and never touches the provider, which may be
    // destroyed meanwhile. The ERP link and the database must therefore outlive the task. The
    // QPointer is looked at only in the continuation.
    CatalogErpLink* erp = _erp;
    PosDatabase* database = &_database;
    QPointer<CatalogProvider> self(this);
    struct Outcome {
        bool success = false;
        QList<Product> products;
        QStringList categories;
        QList<PosCategory> allCategories;
        QList<DolibarrWarehouse> warehouses;
    };
    // Read before the worker starts, so that the settings are not used from another thread. The
    // list serves when the database holds no warehouses.
    const std::vector<DolibarrWarehouse> cachedList = _settings.availableWarehouses();
    const QList<DolibarrWarehouse> cached(cachedList.begin(), cachedList.end());
    // Numbers the load by its start. If load 5 finishes after load 6 has been applied, its older
    // rows are discarded.
    const quint64 generation = ++_loadGeneration;
    ++_fullLoadCount;
    ++_fullReadsRunning;
    return QtConcurrent::run(&_workers, [erp, database, cached] {
               Outcome outcome;
               try {
                   if (!erp)
                       throw std::runtime_error("no ERP link");
                   // Local work goes out before the pull, and the catalogue is read from the
                   // database only after it; reading sooner would return the rows from before the
                   // pull.
                   erp->processSyncQueue();
                   erp->pushPendingSales();
                   erp->pullProducts();
                   outcome.products = database->catalog().getProducts();
                   outcome.categories = database->catalog().getCategories();
                   outcome.allCategories = database->catalog().getAllCategoriesList();
                   outcome.warehouses = database->stock().getWarehouses();
                   if (outcome.warehouses.isEmpty())
                       outcome.warehouses = cached;
                   // Set last, so a failure in any step above leaves it false and a half-filled
                   // outcome is never applied.
                   outcome.success = true;
               } catch (const std::exception& error) {
                   kDebug("CatalogProvider") << QStringLiteral("Silent stock sync error: ") + QString::fromUtf8(error.what());
               }
               return outcome;
           })
        .then(QCoreApplication::instance(), [self, generation](const Outcome& outcome) {
            if (!self)
                return;
            // Balances the increment made at the start, after a success or a failure alike.
            --self->_fullReadsRunning;
            if (outcome.success) {
                if (generation > self->_appliedGeneration) {
                    self->_appliedGeneration = generation;
                    self->applyWholeCatalogue(outcome.products, generation);
                    self->_categories = outcome.categories;
                    self->_allCategories = outcome.allCategories;
                    self->_warehouses = outcome.warehouses;
                }
                // Updated even when a newer load made these rows obsolete, since the exchange
                // itself did succeed.
                self->_lastSyncTime = QDateTime::currentDateTime();
            }
            // Cleared on the failure path too; left set, it would block every later silent sync
            // and pulse.
            self->_isSyncing = false;
            self->notify();
        });
}

void CatalogProvider::startLiveStockSync()
{
    _livePulseTimer.stop();
    // Starting ten seconds back lets the first pulse ask for changes announced just before the
    // start. The mark is set before the timer runs, as the pulse reads it.
    _lastRealtimeTimestampMs = QDateTime::currentMSecsSinceEpoch() - 10'000;
    _livePulseTimer.start();
}

namespace {

// The event's figures, or none when it names another warehouse than the active one.
std::optional<CatalogProvider::StockChange> eventChange(const QVariantMap& event, qint64 activeWarehouse,
                                                        std::optional<qint64>* eventWarehouse)
{
    CatalogProvider::StockChange change;
    change.productId = CatalogProvider::_parseNullableInt(event.value(QStringLiteral("productId")));
    change.ref = trimmedOrNone(event.value(QStringLiteral("ref")).isNull()
                                   ? std::nullopt
                                   : std::optional<QString>(event.value(QStringLiteral("ref")).toString()));
    change.newStock = CatalogProvider::_parseNullableDouble(firstOf(event, "stockReel", "newStock"));
    change.priceTtc = CatalogProvider::_parseNullableDouble(firstOf(event, "priceTtc", "priceTTC"));
    change.priceHt = CatalogProvider::_parseNullableDouble(firstOf(event, "priceHt", "priceHT"));
    change.costPriceHt = CatalogProvider::_parseNullableDouble(firstOf(event, "costPriceHt", "costPriceHT"));
    change.label = trimmedOrNone(event.value(QStringLiteral("label")).isNull()
                                     ? std::nullopt
                                     : std::optional<QString>(event.value(QStringLiteral("label")).toString()));
    *eventWarehouse = CatalogProvider::_parseNullableInt(firstOf(event, "warehouseId", "warehouse_id"));
    // With warehouse 2 active, an event for warehouse 3 is dropped, while one naming no warehouse
    // passes. The out parameter is already filled at this point, whichever way the check goes.
    if (*eventWarehouse && **eventWarehouse > 0 && activeWarehouse > 0 && **eventWarehouse != activeWarehouse)
        return std::nullopt;
    return change;
}

// Gives a fetched product the same form as an event. The stock is the fetched figure without the
// pending delta, which the writing methods add. The values are positional and must follow the
// field order of StockChange: swapping two prices would still compile.
CatalogProvider::StockChange productChange(const Product& product)
{
    return {product.id, product.ref, product.stockReel, product.priceTtc, product.priceHt, product.costPriceHt, product.label};
}

// An id or a reference only names the product. An event with nothing more is a bare notice of
// change, and the callers then fetch the product. A stock of 0 counts as a figure, since only
// presence is tested.
bool carriesFigures(const CatalogProvider::StockChange& change)
{
    return change.newStock || change.priceTtc || change.priceHt || change.costPriceHt || change.label;
}

} // namespace

// Handles one event pushed to the provider: figures it carries are applied directly, and a bare
// notice leads to a product fetch on a worker. Both ways end in updateProductStockInstantly, which
// adds the pending delta.
void CatalogProvider::applyRealtimeStockEvent(const QVariantMap& event)
{
    const qint64 time = _normalizeTimestampMs(firstOf(event, "timestamp", "ts"));
    // The mark only moves forward, so a late, older event does not rewind it. It moves before the
    // warehouse filter, so events for another warehouse advance it too.
    if (time > _lastRealtimeTimestampMs)
        _lastRealtimeTimestampMs = time;
    std::optional<qint64> eventWarehouse;
    const std::optional<StockChange> change = eventChange(event, activeWarehouseId(), &eventWarehouse);
    if (!change)
        return;
    if (!carriesFigures(*change)) {
        // A fetch needs a positive id; a notice with only a reference ends here.
        if (change->productId.value_or(0) < 1 || !_erp)
            return;
        // A product fetch waits on the network: off the event loop, applied when it answers.
        CatalogErpLink* erp = _erp;
        const qint64 id = *change->productId;
        QPointer<CatalogProvider> self(this);
        QtConcurrent::run(&_workers, [erp, id] { return erp->fetchSingleProduct(id); })
            .then(QCoreApplication::instance(), [self](const std::optional<Product>& product) {
                // The provider may be gone, or the fetch may have found no product, by the time
                // this runs.
                if (self && product) {
                    const StockChange figures = productChange(*product);
                    self->updateProductStockInstantly(figures.productId, figures.ref, figures.newStock, figures.priceTtc,
                                                      figures.priceHt, figures.costPriceHt, figures.label);
                }
            })
            .onFailed([](const std::exception& error) { kDebug("CatalogProvider") << "Product fetch error:" << exceptionText(error); });
        return;
    }
    updateProductStockInstantly(change->productId, change->ref, change->newStock, change->priceTtc, change->priceHt,
                                change->costPriceHt, change->label, eventWarehouse);
}

// One beat of the live timer. The worker fetches events and writes their figures, then
// applyPulseOutcome refreshes the rows in memory. Beats that come while a pulse or a silent sync
// runs are skipped, not queued, so a slow network cannot pile up work.
QFuture<void> CatalogProvider::quickLiveStockPulse()
{
    if (_isDisposed || !_erp || !_settings.isDolibarrEnabled() || _isSyncing || _livePulseRunning)
        return QtFuture::makeReadyFuture();
    _livePulseRunning = true;
    _livePulseCount += 1;
    if (_lastRealtimeTimestampMs >= 1 && _lastRealtimeTimestampMs <= 9'999'999'999LL)
        _lastRealtimeTimestampMs *= 1000;

    CatalogErpLink* erp = _erp;
    PosDatabase* database = &_database;
    // These values are copied now because the worker must not read the provider's fields while the
    // event loop may change them.
    const qint64 since = _lastRealtimeTimestampMs;
    const int count = _livePulseCount;
    const qint64 activeWarehouse = activeWarehouseId();
    QPointer<CatalogProvider> self(this);
    // Everything that waits (relay, ERP, database) runs here; the holder is not touched.
    return QtConcurrent::run(&_workers, [erp, database, since, count, activeWarehouse] {
               PulseOutcome outcome;
               outcome.sinceMs = since;
               try {
                   const QList<QVariantMap> events = erp->checkRealtimeStockEvents(since);
                   for (const QVariantMap& event : events) {
                       const qint64 time = _normalizeTimestampMs(firstOf(event, "timestamp", "ts"));
                       if (time > outcome.sinceMs)
                           outcome.sinceMs = time;
                       std::optional<qint64> eventWarehouse;
                       const std::optional<StockChange> change = eventChange(event, activeWarehouse, &eventWarehouse);
                       if (!change)
                           continue;
                       if (carriesFigures(*change)) {
                           // Each change is written at once and in event order, so with two events
                           // for one product the later figure stays.
                           outcome.changes.append(writeStockChange(*database, *change));
                       } else if (change->productId.value_or(0) >= 1) {
                           if (const std::optional<Product> product = erp->fetchSingleProduct(*change->productId))
                               outcome.changes.append(writeStockChange(*database, productChange(*product)));
                       }
                   }
                   // On counts 3, 6, 9 and so on, about every six seconds, the pulse also sends
                   // waiting local work and looks for recent movements. Sending comes first, so
                   // the products are fetched after the local sales have gone out.
                   if (count % 3 == 0) {
                       const bool pending = database->syncQueue().getPendingSalesCount() > 0 || !database->syncQueue().getPendingSyncItems().isEmpty();
                       if (pending) {
                           erp->processSyncQueue();
                           erp->pushPendingSales();
                       }
                       for (const qint64 id : erp->checkRecentStockMovements())
                           if (const std::optional<Product> product = erp->fetchSingleProduct(id))
                               outcome.changes.append(writeStockChange(*database, productChange(*product)));
                   }
                   outcome.startSilentSync = count >= 30;
               } catch (const std::exception& error) {
                   kDebug("CatalogProvider") << "Live stock pulse error:" << error.what();
               }
               return outcome;
           })
        .then(QCoreApplication::instance(), [self](const PulseOutcome& outcome) {
            // If the provider is gone nothing is lost: the changes are already in the database.
            if (self)
                self->applyPulseOutcome(outcome);
        });
}

void CatalogProvider::applyPulseOutcome(const PulseOutcome& outcome)
{
    // An event applied directly may have moved the mark past the pulse's own while it ran, so the
    // larger value is kept.
    if (outcome.sinceMs > _lastRealtimeTimestampMs)
        _lastRealtimeTimestampMs = outcome.sinceMs;
    // The pulse's figures were written while it ran, and a sale or another station may have
    // written newer ones since: the rows are read again, never set from the pulse's copy.
    QList<qint64> written;
    for (const StockChange& change : outcome.changes) {
        if (change.productId.value_or(0) >= 1) {
            written << *change.productId;
            continue;
        }
        const ProductTarget target = ProductTarget::of(change.productId, change.ref);
        // A change known only by reference is turned into the ids of the matching rows in memory,
        // as refreshProducts works by id. No match means no row to refresh.
        for (const Product& product : std::as_const(_products))
            if (target.matches(product))
                written << product.id;
    }
    refreshProducts(written);
    if (_livePulseCount >= 30) {
        // Reset before the sync so that counting starts over: thirty pulses of two seconds make
        // roughly one full sync a minute.
        _livePulseCount = 0;
        syncStockSilently();
    }
    // Cleared last; until then quickLiveStockPulse refuses to start another pulse.
    _livePulseRunning = false;
}
