#pragma once

#include <QColor>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <atomic>
#include <memory>
#include <optional>
#include <span>

#include "models/cart_item.h"
#include "app/models/dolibarr_warehouse.h"
#include "models/pos_category.h"
#include "models/product.h"
#include "app/models/supplier.h"

class CatalogErpLink;
class PosDatabase;
class SettingsProvider;

// The catalogue as the screens see it: the loaded products, categories and warehouses, the
// category navigation, the search, the live stock and the editing operations. The database
// stays the source of truth: every change it announces reloads the lists silently.
//
// Lives on the UI thread. Getters return values (the lists are implicitly shared, so reading
// them is cheap). Database reads of the loads and the live-stock pulse and every ERP call run
// on worker threads; their results come back by value and are applied on the event loop. The
// continuations hang on the application object, not on the holder, so a holder destroyed while
// a worker runs only drops the late result.
class CatalogProvider : public QObject {
    Q_OBJECT

public:
    // The link may be none (no ERP synchronisation on this station); it must outlive the holder.
    CatalogProvider(PosDatabase& database, SettingsProvider& settings, CatalogErpLink* erp = nullptr,
                    QObject* parent = nullptr);
    ~CatalogProvider() override;


    // ----- state ---------------------------------------------------------------------------
    // A copy: cheap to take, but a copy kept across a change makes the holder's next in-place
    // change copy the whole catalogue. A screen that shows the catalogue reads productList().
    QList<Product> products() const { return _products; }
    // The loaded list itself, for a screen that shows it and must not keep a copy. Positions
    // taken in it hold while productLayout() is the same; products may change in place meanwhile.
    const QList<Product>& productList() const { return _products; }
    // Moves at every change that shifts positions in productList() (a load, an insertion, a
    // removal, a reorder), never for a product changed in place.
    quint64 productLayout() const { return _productLayout; }
    // Moves at every product changed in place; productIdsChangedSince() tells which ones.
    quint64 productRevision() const { return _productRevision; }
    // The ids changed in place after `revision` (each once), or none when that is too long ago
    // to be known: the caller then compares what it shows.
    std::optional<QList<qint64>> productIdsChangedSince(quint64 revision) const;
    // The same with the position of each in productList() (valid in the current layout).
    struct ChangedProduct {
        qint64 id = 0;
        qsizetype position = 0;
    };
    std::optional<QList<ChangedProduct>> productsChangedSince(quint64 revision) const;
    // The loaded product of this id, found through an index by id (built again by the first
    // lookup after positions moved, never a walk per call). Null when the holder does not hold
    // it: not loaded yet, gone, read from a file that is no longer the open one (a tenant
    // switch or a restore since; a closed file counts as another), or the holder disposed.
    // The pointer is good until the holder next changes: take a copy, never keep it.
    const Product* productById(qint64 id) const;
    // productById of each of `ids` into `found` (of the same size), the file checked once.
    void productsById(std::span<const qint64> ids, std::span<const Product*> found) const;
    QStringList categories() const { return _categories; }
    QList<PosCategory> allCategories() const { return _allCategories; }
    QList<DolibarrWarehouse> warehouses() const { return _warehouses; }
    QString selectedCategory() const { return _selectedCategory; }
    QString selectedSubcategory() const { return _selectedSubcategory; }
    QString selectedSubsubcategory() const { return _selectedSubsubcategory; }
    std::optional<QString> openedCategory() const { return _openedCategory; }
    std::optional<QString> openedSubcategory() const { return _openedSubcategory; }
    std::optional<QString> openedSubsubcategory() const { return _openedSubsubcategory; }
    QString searchQuery() const { return _searchQuery; }
    bool isLoading() const { return _isLoading; }
    bool isSyncing() const { return _isSyncing; }
    std::optional<QDateTime> lastSyncTime() const { return _lastSyncTime; }
    bool isDisposed() const { return _isDisposed; }
    // Reads of the whole catalogue started so far (loads, ERP refreshes, silent syncs): a sale
    // or a stock change re-reads only its products and leaves this count alone.
    int fullLoadCount() const { return _fullLoadCount; }

    // ----- loading ---------------------------------------------------------------------------
    // The returned future finishes once the lists are applied; a failure is swallowed.
    QFuture<void> loadCatalog(bool silent = false);
    QFuture<void> refreshFromDolibarr(bool silent = false, bool includeSuppliersAndWarehouses = false);
    QFuture<void> triggerAutoFetchMissingImages(const std::optional<QList<Product>>& candidates = std::nullopt);
    void setProductPhoto(qint64 productId, const QString& imagePath);
    void loadSuppliers();
    void loadWarehouses();
    void reloadCategories();
    void dispose();
    // Re-reads these products by id and applies them in place (a product gone from the file
    // leaves the lists), with the search index updated for them only. Requests made in one
    // turn of the event loop are read together; a large set reads the whole catalogue instead.
    void refreshProducts(const QList<qint64>& productIds);
    // Waits until the background reads and ERP calls already started have ended.
    bool waitForWorkers(int msecs = -1) { return _workers.waitForDone(msecs); }

    // ----- navigation ------------------------------------------------------------------------
    void selectCategory(const QString& name);
    void openCategory(const QString& name);
    void selectSubcategory(const QString& name);
    void openSubcategory(const QString& name);
    void openSubsubcategory(const QString& name);
    void backToCategories();
    void backToCategory();
    void backToSubcategory();

    QStringList categoriesWithoutAll() const;
    int getProductCountForCategory(const QString& category) const;
    int getProductCountForSubcategory(const QString& category, const QString& subcategory) const;
    int getProductCountForSubsubcategory(const QString& category, const QString& subcategory,
                                         const QString& subsubcategory) const;
    QStringList getSubcategoriesForCategory(const QString& category) const;
    QStringList getSubsubcategoriesForSubcategory(const QString& category, const QString& subcategory) const;
    QColor getCategoryColor(const QString& name) const;
    std::optional<QString> getCategoryPhoto(const QString& name) const;
    std::optional<QString> getSubcategoryPhoto(const QString& category, const QString& subcategory) const;

    // ----- search and scan lookup ------------------------------------------------------------
    static QString _normalizeSearchFilter(const QString& text);
    // Not const: a change of the default search setting replaces the user's choice here.
    QString searchFilter();
    void setSearchFilter(const QString& text);
    void setSearchQuery(const QString& text);
    void clearSearch();
    bool matchesProductSearch(const Product& product, const QString& searchText,
                              const std::optional<QString>& filterOverride = std::nullopt);
    QList<Product> filteredProducts();
    // The same selection as positions in products(), in catalogue order: screens that show a
    // large catalogue keep the shared list and these positions instead of copying products.
    QList<qsizetype> filteredProductPositions();
    // Positions in products() of every loaded product matching `searchText` under the current
    // search field (matchesProductSearch), whatever the category filters; none for a blank text.
    QList<qsizetype> productPositionsMatching(const QString& searchText);
    QList<Product> getDirectProductsForCategory(const QString& category);
    QList<Product> getDirectProductsForSubcategory(const QString& category, const QString& subcategory);
    // Memory, then the database (a database failure reaches the caller through the future),
    // then the ERP when the link is enabled.
    QFuture<std::optional<Product>> findByBarcodeOrRef(const QString& code);
    // Whether `code`, whole, is an article's own code (its barcode or reference, a pack's or a
    // variant's), in memory or in the file: an in-store code of 20 to 29 the shop gave an article
    // reads like a scale label too, and is that article's. Asks no ERP.
    bool isArticlesOwnCode(const QString& code);

    // ----- live stock ------------------------------------------------------------------------
    void decrementStockForItems(const QList<CartItem>& items);
    void updateProductStockInstantly(std::optional<qint64> productId, const std::optional<QString>& ref,
                                     std::optional<double> newStock, std::optional<double> priceTtc = std::nullopt,
                                     std::optional<double> priceHt = std::nullopt,
                                     std::optional<double> costPriceHt = std::nullopt,
                                     const std::optional<QString>& label = std::nullopt,
                                     std::optional<qint64> eventWarehouseId = std::nullopt);
    QFuture<void> syncStockSilently();
    void startLiveStockSync();
    // Returns at once when a pulse cannot run; the future finishes when the pulse is applied.
    QFuture<void> quickLiveStockPulse();
    void applyRealtimeStockEvent(const QVariantMap& event);
    bool isLivePulseRunning() const { return _livePulseRunning; }
    int livePulseCount() const { return _livePulseCount; }
    qint64 lastRealtimeTimestampMs() const { return _lastRealtimeTimestampMs; }
    const QTimer& livePulseTimer() const { return _livePulseTimer; }

    // Throws std::invalid_argument for a text that is not a number.
    static std::optional<double> _parseNullableDouble(const QVariant& value);
    static std::optional<qint64> _parseNullableInt(const QVariant& value);
    static qint64 _normalizeTimestampMs(const QVariant& value);

    // One change of a product's figures; none leaves the field as it is.
    struct StockChange {
        std::optional<qint64> productId;
        std::optional<QString> ref;
        std::optional<double> newStock;
        std::optional<double> priceTtc;
        std::optional<double> priceHt;
        std::optional<double> costPriceHt;
        std::optional<QString> label;
    };

    // Editing.
    // Each write goes to the database first, then to the ERP sync queue, then the queue pass is
    // started without waiting (nothing without an ERP link), then the loaded lists follow and
    // listeners are told. Database failures reach the caller; the steps done before stay done.
    //
    // "HT" when VAT is off or prices are entered without tax, else "TTC": the price base the ERP
    // is sent for a product made here (the product editor uses the same rule for its updates).
    QString defaultPriceBaseType() const;
    Product createProduct(const Product& product, const QString& operatorName, std::optional<qint64> supplierId = std::nullopt,
                          const std::optional<QString>& supplierName = std::nullopt,
                          std::optional<qint64> warehouseId = std::nullopt);
    void updateProduct(const Product& product, const QString& priceBaseType);
    void deleteProduct(qint64 productId);
    // A new category goes only under a parent that still exists.
    qint64 addCategory(const PosCategory& category);
    // With `openedAs` (the category as the editor read it), a write that would revive a
    // deleted category, overwrite a change made meanwhile or make a loop is refused with
    // CategoryWriteRefusedException, and nothing is written or queued.
    void updateCategory(const PosCategory& category, const std::optional<PosCategory>& openedAs = std::nullopt);
    void deleteCategory(qint64 categoryId);
    // Through the ERP link when there is one (it may wait on the network); without one the
    // supplier is kept here under a temporary id and queued for the ERP. Throws
    // std::invalid_argument for a blank name.
    QFuture<Supplier> createSupplier(const QString& name, const QString& phone, const QString& email, const QString& address,
                                     const QString& town, const QString& ice, const QString& supplierCode);
    void recordStockEntry(const QString& operatorName, qint64 productId, double quantity, const QString& reason,
                          std::optional<double> unitCostHt = std::nullopt, std::optional<qint64> supplierId = std::nullopt,
                          const std::optional<QString>& supplierName = std::nullopt,
                          std::optional<qint64> warehouseId = std::nullopt);
    void recordStockExit(const QString& operatorName, qint64 productId, const QString& reason,
                         std::optional<qint64> warehouseId, double quantity);
    // The difference is the counted quantity minus the stock the caller showed. In this
    // station's warehouse it is applied to the stock as it stands when written (the counted
    // quantity is what the stock becomes only when nothing moved since); another warehouse's
    // row, whose figure came from the ERP, becomes the counted quantity.
    void recordStockInventory(const QString& operatorName, qint64 productId, std::optional<qint64> warehouseId,
                              double difference, double countedQuantity);
    // Returns the number of products changed.
    int applyGlobalVatRate(double rate);
    // Both finish when the catalogue is read again; isLoading is set meanwhile.
    QFuture<void> clearAllProducts();
    QFuture<void> seedShowcaseCatalog();

private:
    void startSyncQueuePass();
    // Queues an ERP item of a write already stored; an item the queue refuses is kept, in
    // order, and offered again before the next one, so the write is never reported failed.
    void queueForErp(const QString& action, const QString& entityType, const QVariantMap& payload, qint64 entityId);
    void takeProductIntoLists(const Product& product);
    void fetchPictureIfMissing(const Product& product);
    void applyDirectProductRead(QList<Product> products);
    QFuture<void> reloadAround(const std::function<void()>& write);

signals:
    void changed();

private:
    struct Snapshot;
    struct SearchKeys {
        QString label;
        QString ref;
        QString barcode; // empty when the product has none
    };
    struct PulseOutcome;

    void notify();
    void applySnapshot(const Snapshot& snapshot, quint64 generation);
    void flushProductRefresh();
    // Applies the fresh rows of `ids` (an id without a row is removed); returns whether a list
    // changed. Keeps the catalogue order and the search index.
    bool applyProductRows(const QList<qint64>& ids, const QList<Product>& fresh);
    void upsertProduct(const Product& product);
    // The position of the product with this id (-1: none), looked up first where `like` (its
    // fresh row or a copy of it) sorts.
    qsizetype positionOfId(qint64 id, const Product& like) const;
    void removeProductAt(qsizetype index);
    void insertProductAt(qsizetype index, const Product& product);
    qsizetype sortedPositionFor(const Product& product) const;
    bool isInOrderAt(qsizetype index, const Product& product) const;
    // Search index upkeep for one position; nothing when the index is not built.
    void indexReplace(qsizetype index, const Product& before, const Product& after);
    void indexRemove(qsizetype index);
    void indexInsert(qsizetype index, const Product& product);
    qsizetype firstPositionOfKey(const QString& key, bool barcode) const;
    void setProducts(QList<Product> products);
    // A whole-catalogue read that began at `generation`, with the re-reads made since on top.
    void applyWholeCatalogue(QList<Product> products, quint64 generation);
    void replaceProductAt(qsizetype index, const Product& product);
    void appendProductIfNew(const Product& product);
    void onProductIdRemapped(qint64 oldId, qint64 newId);
    qint64 activeWarehouseId() const;
    void ensureSearchIndex() const;
    bool matchesKeys(const SearchKeys& keys, const QString& t, const QString& d, const QString& field) const;
    // Writes a change to the database; runs on any thread, never touches the holder.
    static StockChange writeStockChange(PosDatabase& database, StockChange change);
    void applyStockChangeInMemory(const StockChange& change);
    void applyPulseOutcome(const PulseOutcome& outcome);

    PosDatabase& _database;
    SettingsProvider& _settings;
    CatalogErpLink* _erp = nullptr;

    QList<Product> _products;
    quint64 _productLayout = 0;
    quint64 _productRevision = 0;
    // The products changed in place, with the revision of each change, newest last; a bounded
    // window (older revisions are unknown below _changedInPlaceFloor). The position holds
    // while the layout is the same.
    struct InPlaceChange {
        quint64 revision = 0;
        qint64 id = 0;
        qsizetype position = 0;
    };
    QList<InPlaceChange> _changedInPlace;
    quint64 _changedInPlaceFloor = 0;
    // The last filtered positions and what they were taken for: a screen that asks again after
    // a sale gets the same list back (shared, nothing walked) when no product changed in place
    // moved in or out of the selection.
    struct FilteredPositions {
        bool valid = false;
        quint64 layout = 0;
        quint64 revision = 0;
        QString query;
        QString field;
        QString category;
        QString subcategory;
        QString subsubcategory;
        QList<qsizetype> positions;
    };
    FilteredPositions _filtered;
    QStringList _categories{QStringLiteral("Tous")};
    QList<PosCategory> _allCategories;
    QList<DolibarrWarehouse> _warehouses;
    QString _selectedCategory = QStringLiteral("Tous");
    QString _selectedSubcategory = QStringLiteral("Tous");
    QString _selectedSubsubcategory = QStringLiteral("Tous");
    std::optional<QString> _openedCategory;
    std::optional<QString> _openedSubcategory;
    std::optional<QString> _openedSubsubcategory;
    QString _searchQuery;
    QString _chosenSearchFilter;
    QString _lastDefaultSearchFilter;
    bool _isLoading = false;
    bool _isSyncing = false;
    std::optional<QDateTime> _lastSyncTime;
    bool _imageFetchRunning = false;
    // Set when the holder goes: a photo fill under way stops after the article it is on, so that
    // closing the till does not wait for the rest of its searches.
    std::shared_ptr<std::atomic_bool> _imageFetchStop = std::make_shared<std::atomic_bool>(false);
    QSet<qint64> _imageFetchAttemptedIds;
    bool _livePulseRunning = false;
    int _livePulseCount = 0;
    qint64 _lastRealtimeTimestampMs = 0;
    bool _isDisposed = false;
    QTimer _livePulseTimer;
    QList<QMetaObject::Connection> _subscriptions;
    // Numbers the reads of the whole catalogue in the order they start; a read is applied only
    // when no later one was applied before it, so a read that began before a write never
    // replaces what a later read saw.
    quint64 _loadGeneration = 0;
    quint64 _appliedGeneration = 0;
    // Products appended after a scan found them, with the read number current at that moment:
    // a whole-catalogue read that had already started when one was appended does not hold it,
    // so applying that read keeps it instead of dropping it until the next reload.
    QList<QPair<quint64, Product>> _lateAppends;
    // ERP items of stored writes that the queue refused, with the database file they belong to.
    struct HeldErpItem {
        QString action;
        QString entityType;
        QVariantMap payload;
        qint64 entityId = 0;
        quint64 fileGeneration = 0;
    };
    QList<HeldErpItem> _heldErpItems;
    // Products re-read by id while a whole-catalogue read was running, with the read number
    // of each re-read (none: the product was gone). A whole read that began before a re-read
    // holds older rows for it, so they are applied again on top of it.
    struct RefreshedRow {
        quint64 readNumber = 0;
        std::optional<Product> product;
    };
    QHash<qint64, RefreshedRow> _refreshedDuringLoads;
    int _fullReadsRunning = 0;
    int _fullLoadCount = 0;
    QList<qint64> _pendingRefreshIds;
    bool _refreshScheduled = false;

    // Lower-cased search fields in the order of _products, and the first catalogue position of
    // each lower-cased barcode and reference; rebuilt when the list changes.
    mutable bool _searchIndexValid = false;
    mutable QList<SearchKeys> _searchKeys;
    mutable QHash<QString, qsizetype> _firstByBarcode;
    mutable QHash<QString, qsizetype> _firstByRef;
    // The first catalogue position of each id, built at the first lookup after the layout
    // moved (a load, an insertion, a removal) and kept while products change in place.
    void ensureIdIndex() const;
    // Whether the loaded list can answer for the open file (see productById).
    bool holdsTheOpenFile() const;
    const Product* loadedById(qint64 id) const;
    mutable bool _idIndexValid = false;
    mutable QHash<qint64, qsizetype> _positionById;
    // The database file generation that the loaded list was read from; 0 while unknown (not
    // loaded, or the file was opened again during the read).
    quint64 _productsFileGeneration = 0;

    // The holder's own workers: they read the database and the ERP link through pointers, so
    // the holder waits for them before it goes away.
    QThreadPool _workers;
};
