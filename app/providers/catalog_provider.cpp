// Construction, loading, the database's change streams, the automatic picture fetch, disposal.

#include "providers/catalog_provider.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

#include "core/database/pos_database.h"
#include "core/services/product_image_online_service.h"
#include "core/sync/catalog_erp_link.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "core/database/people_store.h"
#include "core/database/sync_queue_store.h"
#include "core/sync/catalog_erp_link.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

namespace {

// Only the variable's presence counts: set to an empty value it still makes this true. The
// automatic picture search then does nothing.
bool isTestRun()
{
    return qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
}

} // namespace

// What one load read; a list that could not be read stays none and keeps its old value.
struct CatalogProvider::Snapshot {
    // Filled in the order declared here, so a read that fails on the categories still delivers the
    // products and leaves the three lists after them none.
    std::optional<QList<Product>> products;
    std::optional<QStringList> categories;
    std::optional<QList<PosCategory>> allCategories;
    std::optional<QList<DolibarrWarehouse>> warehouses;
    // The file the products were read from (0: not known for sure).
    quint64 fileGeneration = 0;
};

namespace {

// Runs on a worker thread; reads in the fixed order and stops at the first failure.
template <typename SnapshotT>
SnapshotT readSnapshot(PosDatabase& database, const QList<DolibarrWarehouse>& cachedWarehouses)
{
    // The type arrives as a template argument because Snapshot is private to the holder, and a
    // free function could not name it.
    SnapshotT snapshot;
    try {
        // A file opened again during the read (a tenant switch, a restore) leaves it unknown
        // which file the rows came from.
        const quint64 generation = database.generation();
        snapshot.products = database.catalog().getProducts();
        snapshot.fileGeneration = database.generation() == generation ? generation : 0;
        snapshot.categories = database.catalog().getCategories();
        snapshot.allCategories = database.catalog().getAllCategoriesList();
        QList<DolibarrWarehouse> warehouses = database.stock().getWarehouses();
        // An empty warehouse table falls back to the list the settings remember, so a load does
        // not blank the warehouses while the settings still know some.
        snapshot.warehouses = warehouses.isEmpty() ? cachedWarehouses : warehouses;
    } catch (const std::exception& error) {
        // The exception ends here, on the worker; the caller gets whatever was read before it and
        // applies that part.
        kDebug("CatalogProvider") << "Catalog load error:" << error.what();
    }
    return snapshot;
}

// Called before a worker starts, so that the worker receives the list by value and does not read
// the settings from its own thread.
QList<DolibarrWarehouse> cachedWarehousesOf(const SettingsProvider& settings)
{
    const std::vector<DolibarrWarehouse> cached = settings.availableWarehouses();
    return QList<DolibarrWarehouse>(cached.begin(), cached.end());
}

} // namespace

CatalogProvider::CatalogProvider(PosDatabase& database, SettingsProvider& settings, CatalogErpLink* erp, QObject* parent)
    : QObject(parent)
    , _database(database)
    , _settings(settings)
    , _erp(erp)
{
    _chosenSearchFilter = _normalizeSearchFilter(_settings.defaultSearch());
    // The default is kept next to the choice so that a later change of the setting can be told
    // from a choice the user made.
    _lastDefaultSearchFilter = _chosenSearchFilter;

    // A change that names its products is re-read by id; only one that does not (a restore, an
    // ERP pull, a bulk edit) reads the whole catalogue again.
    _subscriptions << connect(&_database, &PosDatabase::onCatalogChanged, this, [this] { loadCatalog(true); },
                              Qt::QueuedConnection);
    // Queued, like its neighbours: the slot runs in a later turn of the holder's event loop, so a
    // signal emitted by a worker, or in the middle of one of the holder's own writes, does not
    // change the lists there and then.
    _subscriptions << connect(
        &_database, &PosDatabase::onProductsChanged, this, [this](const QList<qint64>& ids) { refreshProducts(ids); },
        Qt::QueuedConnection);
    _subscriptions << connect(
        &_database, &PosDatabase::onProductIdRemapped, this,
        [this](ProductIdRemap remap) { onProductIdRemapped(remap.oldId, remap.newId); }, Qt::QueuedConnection);

    _livePulseTimer.setInterval(2000);
    connect(&_livePulseTimer, &QTimer::timeout, this, [this] { quickLiveStockPulse(); });
    startLiveStockSync();
}

// Disposal comes first because it raises the stop flag, which shortens the wait for a picture
// search. The wait itself is required: workers hold bare pointers to the database and the ERP
// link.
CatalogProvider::~CatalogProvider()
{
    dispose();
    _workers.waitForDone();
}

// Silent once disposed; a late result may still update the lists, but no listener hears of it.
void CatalogProvider::notify()
{
    if (!_isDisposed)
        emit changed();
}

// May run twice, once from the owner and again from the destructor; each step can be repeated
// without further effect.
void CatalogProvider::dispose()
{
    _isDisposed = true;
    _imageFetchStop->store(true);
    for (const QMetaObject::Connection& subscription : std::as_const(_subscriptions))
        disconnect(subscription);
    _subscriptions.clear();
    _livePulseTimer.stop();
}

// Replaces the whole list. Positions move, so both indexes are marked stale. It does not notify;
// callers do that after their last change. _appliedGeneration must already hold the number of the
// read being applied, since the late appends are judged against it.
void CatalogProvider::setProducts(QList<Product> products)
{
    _products = std::move(products);
    ++_productLayout;
    _searchIndexValid = false;
    _idIndexValid = false;
    // Reads started after an append hold the product from the database: forget those entries.
    QList<QPair<quint64, Product>> stillLate;
    // A product appended while read 5 was the latest started is stored with 5. Applying read 5
    // keeps it (5 < 5 is false) because that read may have missed it; applying read 6, which
    // started after the append, drops the entry.
    for (const auto& [startedBefore, product] : std::as_const(_lateAppends)) {
        if (startedBefore < _appliedGeneration)
            continue;
        stillLate.append({startedBefore, product});
        // The read may have caught the product after all; adding it unchecked would list it twice.
        const bool present = std::any_of(_products.cbegin(), _products.cend(), [id = product.id](const Product& p) { return p.id == id; });
        if (!present)
            _products.append(product);
    }
    _lateAppends = stillLate;
}

// The index must be valid. The old product is copied before it is overwritten because the search
// index needs its former keys to take them out.
void CatalogProvider::replaceProductAt(qsizetype index, const Product& product)
{
    const Product before = _products.at(index);
    _products[index] = product;
    indexReplace(index, before, product);
    // Another product at this position: positions taken before no longer name the same one.
    if (before.id != product.id) {
        ++_productLayout;
        _idIndexValid = false;
    }
    _changedInPlace.append({++_productRevision, product.id, index});
    // Enough for the changes between two repaints of a screen; one that fell further behind
    // compares what it shows instead.
    constexpr qsizetype kChangesKept = 512;
    // Trimming waits for twice the window, so the costly removal at the front is rare. With
    // revisions 1 to 1025 held, the floor becomes 513 and 514 to 1025 remain: a caller at 513
    // still gets a full answer, one at 512 gets none.
    if (_changedInPlace.size() > 2 * kChangesKept) {
        _changedInPlaceFloor = _changedInPlace.at(_changedInPlace.size() - kChangesKept - 1).revision;
        _changedInPlace.remove(0, _changedInPlace.size() - kChangesKept);
    }
}

// An empty list means nothing changed in place; none means the window no longer reaches back to
// that revision.
std::optional<QList<CatalogProvider::ChangedProduct>> CatalogProvider::productsChangedSince(quint64 revision) const
{
    if (revision < _changedInPlaceFloor)
        return std::nullopt;
    QList<ChangedProduct> changed;
    // Revisions rise along the list, so the walk from the end can stop at the first one already
    // seen. The newest entry of an id wins, with its latest position. After revision 10, changes
    // 11 to A, 12 to B and 13 to A give A, then B.
    for (qsizetype i = _changedInPlace.size() - 1; i >= 0 && _changedInPlace.at(i).revision > revision; --i) {
        const InPlaceChange& change = _changedInPlace.at(i);
        const bool known = std::any_of(changed.cbegin(), changed.cend(), [&](const ChangedProduct& c) { return c.id == change.id; });
        if (!known)
            changed.append({change.id, change.position});
    }
    return changed;
}

std::optional<QList<qint64>> CatalogProvider::productIdsChangedSince(quint64 revision) const
{
    const std::optional<QList<ChangedProduct>> changed = productsChangedSince(revision);
    if (!changed)
        return std::nullopt;
    QList<qint64> ids;
    for (const ChangedProduct& product : *changed)
        ids.append(product.id);
    return ids;
}

// A product already loaded is left as it is, without a signal. Otherwise it goes at the end rather
// than at its sorted place, and is remembered for whole reads already under way.
void CatalogProvider::appendProductIfNew(const Product& product)
{
    for (const Product& loaded : std::as_const(_products))
        if (loaded.id == product.id)
            return;
    insertProductAt(_products.size(), product);
    _lateAppends.append({_loadGeneration, product});
    notify();
}

void CatalogProvider::applyWholeCatalogue(QList<Product> products, quint64 generation)
{
    setProducts(std::move(products));
    for (auto it = _refreshedDuringLoads.cbegin(); it != _refreshedDuringLoads.cend(); ++it) {
        // A re-read numbered below this read was made before it began, so the rows just set are at
        // least as recent. For read 7, a re-read marked 6 is skipped and one marked 7 is applied
        // on top.
        if (it->readNumber < generation)
            continue;
        if (it->product) {
            upsertProduct(*it->product);
        } else {
            // Walks backwards so that a removal does not shift the positions still to be visited.
            for (qsizetype i = _products.size() - 1; i >= 0; --i)
                if (_products.at(i).id == it.key())
                    removeProductAt(i);
        }
    }
    // While another whole read is running, its rows may be older than these re-reads, so they are
    // kept for it.
    if (_fullReadsRunning == 0)
        _refreshedDuringLoads.clear();
}

void CatalogProvider::applySnapshot(const Snapshot& snapshot, quint64 generation)
{
    if (snapshot.products) {
        applyWholeCatalogue(*snapshot.products, generation);
        // Changes only together with the products: it names the file those rows came from, not the
        // file of the last attempt.
        _productsFileGeneration = snapshot.fileGeneration;
    }
    if (snapshot.categories)
        _categories = *snapshot.categories;
    if (snapshot.allCategories)
        _allCategories = *snapshot.allCategories;
    if (snapshot.warehouses)
        _warehouses = *snapshot.warehouses;
}

// Numbers the read on the calling thread, reads on a worker and applies on the application's
// thread. The loading flag goes up only for a visible load with nothing to show yet; a silent load
// leaves it alone at both ends, as it may belong to another operation.
QFuture<void> CatalogProvider::loadCatalog(bool silent)
{
    if (!silent && _products.isEmpty()) {
        _isLoading = true;
        notify();
    }
    PosDatabase* database = &_database;
    const QList<DolibarrWarehouse> cached = cachedWarehousesOf(_settings);
    QPointer<CatalogProvider> self(this);
    const quint64 generation = ++_loadGeneration;
    ++_fullLoadCount;
    ++_fullReadsRunning;
    return QtConcurrent::run(&_workers, [database, cached] { return readSnapshot<Snapshot>(*database, cached); })
        .then(QCoreApplication::instance(), [self, silent, generation](const Snapshot& snapshot) {
            if (!self)
                return;
            // Counted down before the snapshot is applied, so that the last read to finish finds
            // zero and clears the kept re-reads.
            --self->_fullReadsRunning;
            // Reads can finish out of order: if read 4 was applied first, read 3 arrives with
            // older rows and is dropped.
            if (generation > self->_appliedGeneration) {
                self->_appliedGeneration = generation;
                self->applySnapshot(snapshot, generation);
            }
            if (!silent)
                self->_isLoading = false;
            self->notify();
            // After disposal no follow-up work is started.
            if (self->_isDisposed)
                return;
            // Only a visible load leads to an ERP refresh. Pulls can announce catalogue changes,
            // and those reload silently; if silent loads refreshed too, the two would feed each
            // other. With two products or fewer, suppliers and warehouses are fetched as well.
            if (!silent && self->_settings.isDolibarrEnabled() && !self->_settings.dolibarrUrl().isEmpty())
                self->refreshFromDolibarr(true, self->_products.size() <= 2);
            if (self->_settings.autoFetchOnlineImages())
                self->triggerAutoFetchMissingImages();
        });
}

// A silent call gives way to a refresh already running; a visible one goes ahead regardless.
QFuture<void> CatalogProvider::refreshFromDolibarr(bool silent, bool includeSuppliersAndWarehouses)
{
    if (silent && _isSyncing)
        return QtFuture::makeReadyFuture();
    if (!silent) {
        _isLoading = true;
        notify();
    }
    _isSyncing = true;
    notify();

    struct Outcome {
        bool success = false;
        std::optional<QList<DolibarrWarehouse>> warehouses;
        Snapshot snapshot;
    };
    CatalogErpLink* erp = _erp;
    PosDatabase* database = &_database;
    const QList<DolibarrWarehouse> cached = cachedWarehousesOf(_settings);
    QPointer<CatalogProvider> self(this);
    const quint64 generation = ++_loadGeneration;
    ++_fullLoadCount;
    ++_fullReadsRunning;
    return QtConcurrent::run(&_workers, [erp, database, cached, includeSuppliersAndWarehouses] {
               Outcome outcome;
               try {
                   // Thrown into the catch below so that a station without a link ends like any
                   // failed refresh: flags lowered, lists unchanged.
                   if (!erp)
                       throw std::runtime_error("no ERP link");
                   // Local changes and sales are sent before anything is pulled, so that the
                   // pulled data can already reflect them.
                   erp->processSyncQueue();
                   erp->pushPendingSales();
                   erp->pullCategories();
                   erp->pullProducts();
                   if (includeSuppliersAndWarehouses) {
                       erp->pullSuppliers();
                       const QList<DolibarrWarehouse> fetched = erp->fetchWarehouses();
                       if (!fetched.isEmpty()) {
                           database->stock().upsertWarehouses(fetched);
                           outcome.warehouses = fetched;
                       }
                   }
                   // readSnapshot keeps its own exceptions, so success speaks for the ERP steps; a
                   // list it could not read is none and keeps its old value.
                   outcome.snapshot = readSnapshot<Snapshot>(*database, cached);
                   outcome.success = true;
               } catch (const std::exception& error) {
                   kDebug("CatalogProvider") << "ERP refresh error:" << error.what();
               }
               return outcome;
           })
        .then(QCoreApplication::instance(), [self, silent, generation](const Outcome& outcome) {
            if (!self)
                return;
            --self->_fullReadsRunning;
            if (outcome.success) {
                // Taken even when the snapshot below is outdated by a later read; when the
                // snapshot is applied, its own warehouses replace these.
                if (outcome.warehouses)
                    self->_warehouses = *outcome.warehouses;
                if (generation > self->_appliedGeneration) {
                    self->_appliedGeneration = generation;
                    self->applySnapshot(outcome.snapshot, generation);
                }
                self->_lastSyncTime = QDateTime::currentDateTime();
            }
            if (!silent)
                self->_isLoading = false;
            // Lowered after a failure too; left up, it would turn away every later silent refresh.
            self->_isSyncing = false;
            self->notify();
        });
}

QFuture<void> CatalogProvider::triggerAutoFetchMissingImages(const std::optional<QList<Product>>& given)
{
    if (_isDisposed || !_settings.autoFetchOnlineImages() || isTestRun())
        return QtFuture::makeReadyFuture();
    QList<Product> candidates;
    for (const Product& product : given ? *given : _products) {
        // Services, products without a positive id, those that have a picture and those already
        // tried are passed over.
        if (product.id > 0 && !product.isService && !product.effectiveImagePath()
            && !_imageFetchAttemptedIds.contains(product.id))
            candidates.append(product);
    }
    // A run in progress blocks a general call, but not one that names its products.
    if (candidates.isEmpty() || (_imageFetchRunning && !given))
        return QtFuture::makeReadyFuture();
    // Of 30 candidates 12 are searched now; the other 18 stay unmarked and remain eligible for a
    // later call.
    if (candidates.size() > 12)
        candidates.resize(12);

    // Marked before the search so a product is tried once per instance, found or not.
    for (const Product& product : std::as_const(candidates))
        _imageFetchAttemptedIds.insert(product.id);
    _imageFetchRunning = true;
    // Created here, on the UI thread, which reads its addresses from the preferences.
    ProductImageOnlineService* images = &ProductImageOnlineService::instance();
    QPointer<CatalogProvider> self(this);
    // The worker shares ownership of the stop flag and looks at it before each product, so a
    // search already begun is finished first.
    return QtConcurrent::run(&_workers, [images, candidates, stop = _imageFetchStop] {
               QList<std::pair<qint64, QString>> found;
               for (const Product& product : candidates) {
                   if (stop->load())
                       break;
                   try {
                       const std::optional<QString> path =
                           images->searchAndDownloadImageNow(product.barcode, product.label);
                       if (path && !path->trimmed().isEmpty())
                           found.append({product.id, *path});
                   } catch (const std::exception& error) {
                       kDebug("CatalogProvider") << "Image search error:" << error.what();
                   }
               }
               return found;
           })
        .then(QCoreApplication::instance(), [self](const QList<std::pair<qint64, QString>>& found) {
            if (!self)
                return;
            self->_imageFetchRunning = false;
            for (const auto& [id, path] : found) {
                // Asked again for each picture, so switching the setting off during the run also
                // stops the remaining saves.
                if (self->_isDisposed || !self->_settings.autoFetchOnlineImages())
                    break;
                try {
                    self->setProductPhoto(id, path);
                } catch (const std::exception& error) {
                    kDebug("CatalogProvider") << "Image save error:" << error.what();
                }
            }
        });
}

// The database is written first: if that throws, the loaded list is unchanged. A blank path clears
// the picture here without queuing anything for the ERP, and a product that is not loaded is
// changed in the database only.
void CatalogProvider::setProductPhoto(qint64 productId, const QString& imagePath)
{
    _database.catalog().updateProductImage(productId, imagePath);
    for (qsizetype i = 0; i < _products.size(); ++i) {
        if (_products.at(i).id != productId)
            continue;
        Product updated = _products.at(i);
        updated.imagePath = imagePath;
        replaceProductAt(i, updated);
        if (!imagePath.trimmed().isEmpty()) {
            _database.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), updated.toMap(), productId);
            if (CatalogErpLink* erp = _erp)
                (void)QtConcurrent::run(&_workers, [erp] {
                    try {
                        erp->processSyncQueue();
                    } catch (const std::exception& error) {
                        kDebug("CatalogProvider") << "Sync queue error:" << error.what();
                    }
                });
        }
        break;
    }
    notify();
}

// Renames the loaded product in its place. When the new id is already loaded, the old entry is
// dropped instead: with 5 becoming 900 and both present, only 900 stays.
void CatalogProvider::onProductIdRemapped(qint64 oldId, qint64 newId)
{
    bool newIdLoaded = false;
    for (const Product& product : std::as_const(_products))
        newIdLoaded = newIdLoaded || product.id == newId;
    bool listChanged = false;
    QList<Product> next;
    next.reserve(_products.size());
    for (const Product& product : std::as_const(_products)) {
        if (product.id != oldId) {
            next.append(product);
            continue;
        }
        listChanged = true;
        if (!newIdLoaded) {
            Product renamed = product;
            renamed.id = newId;
            next.append(renamed);
        }
    }
    // The mark moves with the product, so the new id does not earn it a second picture search.
    if (_imageFetchAttemptedIds.remove(oldId))
        _imageFetchAttemptedIds.insert(newId);
    if (listChanged) {
        setProducts(std::move(next));
        notify();
    }
}

void CatalogProvider::loadSuppliers()
{
    (void)_database.people().getSuppliers();
    notify();
}

// Reads on the calling thread, with the same fallback to the settings as a full load; a database
// failure reaches the caller.
void CatalogProvider::loadWarehouses()
{
    const QList<DolibarrWarehouse> stored = _database.stock().getWarehouses();
    _warehouses = stored.isEmpty() ? cachedWarehousesOf(_settings) : stored;
    notify();
}

// Listeners are told once both lists are in place, so they do not see a new one beside an old one.
void CatalogProvider::reloadCategories()
{
    _allCategories = _database.catalog().getAllCategoriesList();
    _categories = _database.catalog().getCategories();
    notify();
}
