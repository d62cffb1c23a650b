#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWaitCondition>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/database/audit_log_options.h"
#include "core/database/catalog_lookups.h"
#include "core/database/connection_lease.h"
#include "core/database/hot_standby_import_result.h"
#include "core/database/integrity_check_result.h"
#include "core/database/pending_stock_deltas.h"
#include "core/database/pos_database_hospitality_types.h"
#include "core/database/pin_lockout_status.h"
#include "core/database/product_id_remap.h"
#include "core/database/refund_request.h"
#include "core/database/sale_write_options.h"
#include "core/database/shift_sealed_exception.h"
#include "core/database/sqlite_connection.h"
#include "core/services/fiscal_hash_chain.h"
#include "core/database/table_status_change.h"
#include "models/billiard_session.h"
#include "core/database/stock_movement_row.h"
#include "models/audit_log_entry.h"
#include "models/billiard_session.h"
#include "models/branch_performance_summary.h"
#include "models/batch_production.h"
#include "models/cake_order.h"
#include "models/consigne_deposit.h"
#include "models/product_recipe.h"
#include "models/repair_order.h"
#include "models/waste_log.h"
#include "models/customer.h"
#include "models/dolibarr_warehouse.h"
#include "models/pos_category.h"
#include "models/pos_user.h"
#include "models/product.h"
#include "models/product_target.h"
#include "models/sale_order.h"
#include "models/shift.h"
#include "models/store_voucher.h"
#include "models/restaurant/modifier_group.h"
#include "models/restaurant_table.h"
#include "models/product_lot.h"
#include "models/product_return.h"
#include "models/purchase_order.h"
#include "models/supplier.h"

class DatabaseAuditSink;
class DatabaseBroadcaster;
class DatabaseSettings;
class ProductionStore;
class ReportsStore;
class SalesStore;
class FiscalStore;
class ShiftsStore;
class HospitalityStore;
class KitchenStore;

// An operator saved under a name that another operator already holds.
class UserNameTakenException : public std::runtime_error {
public:
    explicit UserNameTakenException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A stock operation on a record that is not there (a product gone, say).
class StockStateException : public std::runtime_error {
public:
    explicit StockStateException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A follow-up for a product return that does not exist.
class ReturnNotFoundException : public std::runtime_error {
public:
    explicit ReturnNotFoundException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A purchase order saved under a reference that another order already holds.
class PurchaseOrderRefTakenException : public std::runtime_error {
public:
    explicit PurchaseOrderRefTakenException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A hot-standby bundle refused before anything was imported (digest, signature or version).
class HotStandbyBundleException : public std::runtime_error {
public:
    explicit HotStandbyBundleException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A product written with a reference that another product already holds.
class ProductRefTakenException : public std::runtime_error {
public:
    explicit ProductRefTakenException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A database file written by a newer version of the program: it is left untouched.
class DatabaseVersionException : public std::runtime_error {
public:
    explicit DatabaseVersionException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The single owner of the station's SQLite database: one writer connection to the active
// tenant's file, opened on first use, and a small pool of read-only connections on the same
// WAL file for the long reads (reports, exports, catalogue loads).
//
// Threading: operations are synchronous and may be called from any thread. Work borrows a
// connection as a ConnectionLease: writes share the one writer, whose recursive mutex
// serialises every statement (a transaction holds it until it ends); a reader is lent to one
// borrower at a time and reads one snapshot without blocking the writer. The tenant switch,
// the restore and the close stop new leases, wait for the lent ones and only then close; a
// lease asked for meanwhile waits for the new file (or fails with DatabaseBusyException).
// Change streams are signals emitted after the write committed and delivered queued.
class PosDatabase : public QObject {
    Q_OBJECT

public:
    static constexpr int kSchemaVersion = 8;
    static constexpr const char* kDefaultDbFileName = "kavri_pos.db";

    // The process-wide object.
    static PosDatabase& instance();

    // An object of its own, for a file of the caller's choosing (an absolute path, a name in
    // the documents directory, or ":memory:"). Used by tests and tools; the application uses
    // instance().
    explicit PosDatabase(const QString& dbFileName = QString::fromLatin1(kDefaultDbFileName), QObject* parent = nullptr);
    ~PosDatabase() override;

    // ----- connections -----------------------------------------------------------------------
    // The writer of the active file, lent for one operation; opens the file on first use
    // (create, upgrade, seeds). Concurrent first callers share one open; a failed open is
    // remembered and rethrown until the tenant switch or the restore close. A thread that
    // already holds a lease gets another at once, even while a close waits, so nested work
    // never waits for itself.
    ConnectionLease writer();
    // A read-only connection of the pool, lent to this borrower alone. Read in one
    // Transaction of Mode::Deferred to see one snapshot; never write on it.
    ConnectionLease reader();
    // The generation of the open file: it changes at every open (tenant switch, restore).
    quint64 generation() const;
    // How long a lease waits for a close, and a close for the lent leases, before giving up
    // with DatabaseBusyException (30 s unless changed).
    void setLeaseWaitTimeout(int milliseconds);
    QString dbFileName() const;
    void notifyStockUpdated();
    void notifyProductIdRemapped(qint64 oldId, qint64 newId);

    static bool isTestRun();
    static void initPlatformDb();
    static QString getPlatformDbPath(const QString& fileName);
    QString _resolveEffectiveDbFileName(const QString& fileName) const;
    static QString testDefaultDbPath();

    // ----- areas -----------------------------------------------------------------------------
    // sales side
    ProductionStore& production();
    ReportsStore& reports();
    SalesStore& sales();
    FiscalStore& fiscal();
    ShiftsStore& shifts();
    HospitalityStore& hospitality();
    KitchenStore& kitchen();

    // ----- tenants, paths, temporary ids, reset ---------------------------------------------
    static QString normalizeTenantSlug(const QString& tenantSlug);
    static QString dbFileNameForTenant(const QString& tenantSlug);
    void switchTenantDatabase(const QString& tenantSlug);
    QString activeTenantSlug() const;
    QString getActiveDatabasePath() const;
    void closeDatabaseForRestore();
    // Whether the file is open now (it opens again at the next statement).
    bool isDatabaseOpen() const;
    static QString getPlatformDocumentsPath();
    static qint64 nextTempEntityId();
    // A temporary id that no row of `table` holds yet (the table name is one of ours).
    static qint64 freeTempEntityId(SqliteConnection& handle, const QString& table);
    // The same on the open database, for the tables of records created offline: "products",
    // "customers", "suppliers" or "warehouses" (any other name throws std::invalid_argument).
    // Callers that store such a record under a temporary id take it from here, so that an
    // upsert never replaces a record created offline in an earlier run.
    qint64 nextFreeTempEntityId(const QString& table);
    // Stores a product created here; returns its id.
    qint64 createProduct(const Product& product, const QString& cashierName = QStringLiteral("Admin"),
        std::optional<qint64> supplierId = std::nullopt, std::optional<QString> supplierName = std::nullopt,
        std::optional<qint64> warehouseId = std::nullopt);
    void seedShowcaseCatalog();
    void resetEverything();

    // ----- settings the database relies on, and where it reports to -------------------------
    void setSettings(DatabaseSettings* settings);
    DatabaseSettings* settings() const;
    // Null: the database writes its audit entries into its own journal, and drops its network
    // events. The objects handed in must outlive their use here (set null before they go).
    void setAuditSink(DatabaseAuditSink* sink);
    void setBroadcaster(DatabaseBroadcaster* broadcaster);
    // One sensitive action, through the sink or into this file's own journal; never throws.
    void recordAudit(const QString& action, const QString& details, const QString& userName,
        const AuditLogOptions& options = AuditLogOptions());

    // ----- schema ---------------------------------------------------------------------------
    void _createDB(SqliteConnection& handle);
    void _createSecondaryTablesIfNotExists(SqliteConnection& handle);
    void _createCategoriesTableIfNotExists(SqliteConnection& handle);
    void _createUsersTableIfNotExists(SqliteConnection& handle);
    void _createStockMovementsTableIfNotExists(SqliteConnection& handle);
    void _createCashMovementsTableIfNotExists(SqliteConnection& handle);
    void _createSuppliersTableIfNotExists(SqliteConnection& handle);
    void _createSyncQueueTableIfNotExists(SqliteConnection& handle);
    void _createWarehousesTableIfNotExists(SqliteConnection& handle);
    void _createProductReturnsTableIfNotExists(SqliteConnection& handle);
    void _createRestaurantTablesIfNotExists(SqliteConnection& handle);
    void _createProductionTablesIfNotExists(SqliteConnection& handle);
    void _createWave2TablesIfNotExists(SqliteConnection& handle);
    void _createWave3TablesIfNotExists(SqliteConnection& handle);
    void _createWave5TablesIfNotExists(SqliteConnection& handle);
    void _createAutoPartsTablesIfNotExists(SqliteConnection& handle);
    void _createCoveringIndexes(SqliteConnection& handle);
    // The upgrade path. With `strict`, a column that cannot be added fails the upgrade (the
    // version step); without it, the failure is logged and the next table is reconciled.
    void _runSchemaMigrations(SqliteConnection& handle, int oldVersion, int newVersion, bool strict = true);
    // Adds the columns a table lacks; `columns` are (name, type text) pairs from our own
    // constant lists. Returns false (after logging) when an addition failed.
    bool _ensureTableColumns(SqliteConnection& handle, const QString& table, const QList<std::pair<QString, QString>>& columns);
    void _migratePlainPins(SqliteConnection& handle);

    // ----- legacy migration -----------------------------------------------------------------
    static void migrateLegacyImagesDirectory(const QString& dataDirectory);
    static void _migrateLegacyMacOsPreferences();
    static void _copyLegacyDatabaseIfMissing(const QString& targetPath, const QString& dataDirectory);
    void _migrateLegacyStoredPaths(SqliteConnection& handle);

    // ----- seeds and showcase ---------------------------------------------------------------
    void _seedCategoriesFromProductsIfEmpty(SqliteConnection& handle);
    void _seedDefaultModifierGroupsIfEmpty(SqliteConnection& handle);
    void _seedDefaultFloorsAndTablesIfEmpty(SqliteConnection& handle);
    void _seedAndMigrateRealEanAndSubcategories(SqliteConnection& handle);
    void _migrateExistingBarcodesAndSubcategoriesOnly(SqliteConnection& handle);

    // ----- catalog reads -----------------------------------------------------------------------
    QList<Customer> getCustomers(const QString& search = QString());
    std::optional<Product> getProductById(qint64 productId);
    QList<PosCategory> getAllCategoriesList();
    std::optional<PosCategory> getCategoryById(qint64 categoryId);
    QList<DolibarrWarehouse> getWarehouses();
    // The whole catalogue, in id order.
    QList<Product> getAllProducts();

    // ----- pending counts and unsent stock deltas -------------------------------------------
    int getPendingSalesCount();
    int getPendingSyncQueueCount();
    int getTotalPendingCount();
    PendingStockDeltas getPendingStockDeltas(SqliteConnection* handle = nullptr);

    // ----- temporary-id remapping -----------------------------------------------------------
    // Returns false when the re-keying failed and was rolled back (nothing published), so the
    // caller keeps whatever asked for it; true when done or when there was nothing to do.
    bool updateProductIdInDatabase(qint64 oldId, qint64 newId, const QString& reference);
    void _remapProductIdInTxn(SqliteConnection& txn, qint64 oldId, qint64 newId, const QString& referenceKey);
    void updateCategoryDolibarrId(qint64 categoryId, qint64 dolibarrId);
    bool updateWarehouseIdInDatabase(qint64 oldId, qint64 newId);

    // ----- ERP reconciliation -----------------------------------------------------------------
    void upsertProducts(const QList<Product>& products, const QList<qint64>& disabledRemoteIds = {});
    void upsertWarehouseStock(qint64 productId, qint64 warehouseId, double stock);
    void upsertCustomers(const QList<Customer>& customers);
    void upsertSuppliers(const QList<Supplier>& suppliers);


    // ===== sales side change streams (the stores: sales(), fiscal(), shifts()) ===============
    void notifyShiftUpdated();

signals:
    void onShiftUpdated();

public:
    // ===== hospitality change streams (the stores: hospitality() and kitchen()) ==============
    void notifyOpenTabsUpdated();
    void notifyRestaurantUpdated();
    void notifyKdsUpdated();
    void notifyPromotionsUpdated();
    void notifyProduct86Updated(qint64 productId, bool is86);
    void notifyPrintQueueUpdated();
    void notifyBilliardUpdated();

signals:
    // Hospitality change streams, emitted after the write committed, delivered queued.
    void onOpenTabsUpdated();
    void onRestaurantUpdated();
    void onKdsUpdated();
    void onPromotionsUpdated();
    void onProduct86Updated(qint64 productId, bool is86);
    void onPrintQueueUpdated();
    void onBilliardUpdated();

public:
    // ===== end of hospitality =============================================================
    // ===== Catalog, stock, people, sync queue and maintenance ================================
    // ----- catalog queries and code lookup --------------------------------------------------
    // Search text is literal: "%", "_" and quotes typed by a cashier match themselves.
    QList<Product> getProducts(const QString& search = QString());
    std::optional<Product> getProductByBarcode(const QString& code);
    std::optional<ProductPackLookup> getProductByBarcodeOrPack(const QString& code);
    std::optional<VariantLookup> getVariantByBarcode(const QString& code);
    QList<ProductVariant> getVariantsForProduct(qint64 productId, bool onlyActive = false);
    QList<Product> getLowStockProducts(std::optional<qint64> supplierId = std::nullopt);
    QStringList getCategories();

    // ----- product and category writes ------------------------------------------------------
    void updateProduct(const Product& product);
    // The product row and its per-warehouse stock rows, both or neither, so that the warehouses'
    // figures no longer count it and an article that takes the id later inherits nothing.
    void deleteProduct(qint64 productId);
    void updateProductImage(qint64 productId, const QString& imagePath);
    QString generateNextProductRef();
    // Every product row and the per-warehouse stock rows with them, both or neither (the
    // showcase articles come back under fixed ids). Nothing is queued for the ERP.
    void clearAllProducts();
    qint64 insertCategory(const PosCategory& category);
    int updateCategory(const PosCategory& category);
    // The category, its children and their children; returns the count of the last delete.
    int deleteCategory(qint64 categoryId);

    // ----- users and PIN lockouts -----------------------------------------------------------
    QList<PosUser> getUsers();
    // The first active, unlocked user (in id order) whose PIN is the typed one.
    std::optional<PosUser> getUserByPin(const QString& pin);
    std::optional<PosUser> findUserByPinConflict(const QString& pin, std::optional<qint64> excludedUserId = std::nullopt);
    // Replaces the row of the same id; throws UserNameTakenException when another user holds the name.
    qint64 insertUser(const PosUser& user);
    int updateUser(const PosUser& user);
    // Stores a new hash of the same PIN (same salt) only while the row still holds `expectedHash`:
    // a PIN changed meanwhile elsewhere is never overwritten. Returns the rows changed.
    int updateUserPinHash(qint64 userId, const QString& expectedHash, const QString& newHash);
    int deleteUser(qint64 userId);
    PinLockoutStatus getPinLockoutStatus(const QString& scopeKey);
    PinLockoutStatus recordPinFailure(const QString& scopeKey);
    void clearPinFailures(const QString& scopeKey);

    // ----- audit journal ----------------------------------------------------------------------
    // Append-only: an entry whose id already exists throws SqliteError and changes nothing.
    void insertAuditLog(const AuditLogEntry& entry);
    // Newest first, at most 500; an empty filter or "all" does not filter.
    QList<AuditLogEntry> getAuditLogs(const std::optional<QString>& action = std::nullopt,
        const std::optional<QDateTime>& since = std::nullopt, const std::optional<QString>& userName = std::nullopt);

    // ----- ERP sync queue ---------------------------------------------------------------------
    // `local_id` is `localId` when given, else `entityId` as text.
    qint64 enqueueSyncItem(const QString& action, const QString& entityType, const QVariantMap& payload,
        std::optional<qint64> entityId = std::nullopt, const std::optional<QString>& localId = std::nullopt);
    QList<QVariantMap> getPendingSyncItems(bool ignoreBackoff = false);
    // Every waiting row of one kind, pending or failed (quarantined), in id order.
    QList<QVariantMap> getWaitingSyncItemsOfKind(const QString& entityType);
    void recordSyncItemError(qint64 itemId, const QString& message, bool quarantine = false,
        std::optional<qint64> retryDelaySeconds = std::nullopt);
    void removeSyncItem(qint64 itemId);
    int getFailedSyncQueueCount();
    // Folds a product update into the newest waiting update of that product (one transaction).
    qint64 upsertPendingProductUpdateSyncItem(const QVariantMap& payload, qint64 productId);

    // ----- suppliers and customers ------------------------------------------------------------
    QList<Supplier> getSuppliers();
    int updateSupplier(const Supplier& supplier);
    int deleteSupplier(qint64 supplierId);
    std::optional<Customer> getCustomerById(qint64 customerId);
    int updateCustomer(const Customer& customer);
    int deleteCustomer(qint64 customerId);
    // The remaps return false when the re-keying failed and was rolled back, so that the
    // caller keeps its queue item; true when done or when there was nothing to do.
    bool updateSupplierIdInDatabase(qint64 oldId, qint64 newId);
    // A customer merged into an ERP customer already pulled hands its loyalty points over.
    bool updateCustomerIdInSales(qint64 oldId, qint64 newId);
    void notifyCustomerIdRemapped(qint64 oldId, qint64 newId);

    // ----- warehouses and per-warehouse stock -------------------------------------------------
    // The settings' warehouse, or 1 when it is unset.
    qint64 activeStockWarehouseId();
    void upsertWarehouses(const QList<DolibarrWarehouse>& warehouses);
    void createOrUpdateWarehouse(const DolibarrWarehouse& warehouse);
    int deleteWarehouse(qint64 warehouseId);
    QHash<qint64, double> getWarehouseStockMap(qint64 warehouseId);
    double getProductStockInWarehouse(qint64 productId, qint64 warehouseId);

    // ----- stock movements and transfers ------------------------------------------------------
    void recordStockMovement(const QString& cashierName, const QString& movementType, qint64 productId, const QString& reason,
        qint64 warehouseId, double quantity, std::optional<double> unitCostHt = std::nullopt);
    // The 300 newest movements.
    QList<QVariantMap> getStockMovements();
    // Throws StockStateException when the product does not exist.
    void recordLocalTransferMovement(const QString& cashierName, qint64 fromWarehouseId, qint64 productId, const QString& reason,
        qint64 toWarehouseId, double quantity);

    // ----- stock and prices from the ERP and the store network -------------------------------
    // Writes the product that ProductTarget names (the id when one is given, else the ref).
    void updateProductStockAndPrice(double stock, std::optional<qint64> productId = std::nullopt,
        const std::optional<QString>& ref = std::nullopt, const std::optional<QString>& label = std::nullopt,
        std::optional<double> priceTtc = std::nullopt, std::optional<double> priceHt = std::nullopt,
        std::optional<double> costPriceHt = std::nullopt);
    // The one write of a stock, price or label change of the product `target` names; only the
    // figures given are written (a blank label is not). Returns the rows changed; announces
    // the stock stream when one did.
    int applyProductChange(const ProductTarget& target, std::optional<double> stock, const std::optional<QString>& label,
        std::optional<double> priceTtc, std::optional<double> priceHt, std::optional<double> costPriceHt);
    void applyStockDeltaFromMesh(std::optional<double> absoluteStock, std::optional<double> delta, qint64 productId,
        std::optional<qint64> warehouseId = std::nullopt);
    double getPendingStockDeltaForProduct(qint64 productId, const QString& ref);

    // ----- variants and lots -----------------------------------------------------------------
    // One transaction; the parent's stock becomes the sum of its active variants.
    QList<ProductVariant> saveProductVariantsBatch(qint64 productId, const QList<ProductVariant>& variants);
    void deleteProductVariant(qint64 variantId);
    // Throws std::invalid_argument for a blank lot number.
    qint64 upsertProductLot(const ProductLot& lot);
    // Lots with stock left expiring within `days` days, the expired ones included.
    QList<ProductLot> getExpiringLots(int days);

    // ----- catalogue-wide VAT rate --------------------------------------------------------------
    // The price without tax stays; the price with tax follows the new rate (0 to 100).
    static Product recalculateProductForVatRate(const Product& product, double newRate);
    // One transaction over the catalogue and its queue items; returns the products changed.
    QList<Product> applyVatRateToAllProducts(double newRate);

    // ----- product returns --------------------------------------------------------------------
    // The 1000 newest returns.
    QList<ProductReturn> getProductReturns();
    void reintegrateReturnToStock(const QString& cashierName, const QString& returnId);
    // Throws ReturnNotFoundException for an unknown return (nothing written, nothing queued).
    void updateSupplierReturnStatus(const QString& returnId, const QString& status, const QDateTime& refundDate,
        std::optional<double> refundAmount = std::nullopt, const std::optional<QString>& refundRef = std::nullopt,
        const std::optional<QString>& notes = std::nullopt);

    // ----- purchase orders ----------------------------------------------------------------------
    // The 200 newest orders.
    QList<PurchaseOrder> getPurchaseOrders();
    // Throws PurchaseOrderRefTakenException when another order holds its reference.
    void savePurchaseOrder(const PurchaseOrder& order);
    void deletePurchaseOrder(const QString& orderId);
    // Puts the ordered quantities into stock once; the status test is inside the transaction.
    void markPurchaseOrderReceived(const QString& orderId, const QString& receivedBy);

    // ----- maintenance ----------------------------------------------------------------------------
    // Never throws: an error of the open or of the check is its message with ok false.
    IntegrityCheckResult runIntegrityCheck();
    // A consistent copy of the open file at `path` (which must not exist yet); true when the
    // copy exists and is not empty. Throws SqliteError when SQLite refuses.
    bool vacuumInto(const QString& path);

    // ----- hot-standby bundle -------------------------------------------------------------------
    // Fourteen tables with their SHA-256 digest and an HMAC-SHA256 signature under the store
    // network's secret, both over the canonical JSON of the bundle without those two keys.
    QVariantMap exportHotStandbyBundle(const QByteArray& networkSecret);
    // Verifies digest, signature and schema version before anything is written (throws
    // HotStandbyBundleException), then replaces the tables in one transaction.
    HotStandbyImportResult importHotStandbyBundle(const QVariantMap& bundle, const QByteArray& networkSecret);
    static QString _computeHotStandbySha256(const QVariantMap& object);
    static QVariant _canonicalizeHotStandbyJson(const QVariant& value);

    // ----- auto-parts cache and customer vehicles ------------------------------------------------
    std::optional<QString> getAutoPartsCache(const QString& cacheKey);
    void saveAutoPartsCache(const QString& cacheKey, const QString& responseJson);
    qint64 saveVehiclePartLink(const QString& category, const QString& oemRef, const QString& partName, qint64 productId,
        const QString& productRef, const QString& vehicleKey);
    // Newest first; every link when the key is blank.
    QList<QVariantMap> getVehiclePartLinks(const QString& vehicleKey);
    // Updates the vehicle with the same VIN, else adds one; returns its id.
    qint64 saveCustomerVehicle(const QVariantMap& vehicle);
    void deleteCustomerVehicle(qint64 vehicleId);
    // The 50 newest vehicles, matching the literal search text when one is given.
    QList<QVariantMap> getCustomerVehicles(const std::optional<QString>& search = std::nullopt);
    // ===== end of catalog, stock, people, sync queue and maintenance ========================


signals:
    void onStockUpdated();
    void onProductIdRemapped(ProductIdRemap remap);
    // Emitted after a customer's temporary id was replaced by its ERP id.
    void onCustomerIdRemapped(ProductIdRemap remap);

private:
    std::unique_ptr<SqliteConnection> openPlatformDatabase(const QString& fileName);
    void applySqliteConnectionPragmas(SqliteConnection& handle, bool foreignKeysOnly);
    void runVersionStep(SqliteConnection& handle);
    void runOpenStep(SqliteConnection& handle);
    friend class ConnectionLease;
    // Lends a connection once no close is under way (or this thread already holds a lease).
    ConnectionLease lend(bool reader);
    void giveBack(SqliteConnection* connection, quint64 generation, bool reader, std::thread::id thread) noexcept;
    // Opens the writer when it is closed; the state mutex is held.
    SqliteConnection& openWriterLocked();
    // Stops new leases and waits until only the calling thread's own are out (none allowed:
    // a thread that holds a lease cannot close the file under itself). Throws
    // DatabaseBusyException, with leases lent again, when the wait runs out.
    void stopLeasesLocked(QMutexLocker<QMutex>& locker);
    void resumeLeasesLocked();
    // Closes every connection of the current file; the state mutex is held, no lease is out.
    void resetHandle();

    mutable QMutex _stateMutex; // guards the fields below and serialises opens
    QWaitCondition _leasesChanged;
    std::unique_ptr<SqliteConnection> _database;
    std::vector<std::unique_ptr<SqliteConnection>> _idleReaders;
    struct ThreadLeases {
        int count = 0;
        int writers = 0;
        int readers = 0;
        SqliteConnection* reader = nullptr; // owned by the lease while readers > 0
    };
    std::unordered_map<std::thread::id, ThreadLeases> _leasesByThread;
    int _lentLeases = 0;
    bool _closing = false;
    quint64 _generation = 0;
    int _leaseWaitMs = 30000;
    std::exception_ptr _openError;
    QString _dbFileName;
    QString _activeTenantSlug = QStringLiteral("default");
    const SqliteConnection* _productionTablesReadyFor = nullptr;
    DatabaseSettings* _settings = nullptr;
    std::atomic<DatabaseAuditSink*> _auditSink { nullptr };
    std::atomic<DatabaseBroadcaster*> _broadcaster { nullptr };
    // Hands a change that other stations must see to the broadcaster, when one is set.
    void broadcastMeshEvent(const QString& eventName, const QVariant& payload);
    // sales side
    friend class ProductionStore;
    friend class ReportsStore;
    friend class SalesStore;
    friend class FiscalStore;
    friend class ShiftsStore;
    friend class HospitalityStore;
    friend class KitchenStore;
    std::unique_ptr<ProductionStore> _production;
    std::unique_ptr<ReportsStore> _reports;
    std::unique_ptr<SalesStore> _sales;
    std::unique_ptr<FiscalStore> _fiscal;
    std::unique_ptr<ShiftsStore> _shifts;
    std::unique_ptr<HospitalityStore> _hospitality;
    std::unique_ptr<KitchenStore> _kitchen;

public:
    // ----- backups and restore (pos_database_backup.cpp) -------------------------------------
    // Copies and checks of the file: vacuumInto and runIntegrityCheck (maintenance, above).
    // Replaces the active database file by a copy of `sourcePath` and opens it again, all under
    // the database's own locks: running statements finish first, and nobody opens the file
    // while it is being replaced. The old file stays in place when the copy fails. Throws
    // when the copy or the reopen fails; after a failed reopen the database is closed and the
    // next access opens the file again.
    void replaceDatabaseFileForRestore(const QString& sourcePath);
    // -------------------------------------------------------------------------------------------
    // ----- catalog, stock, people, sync queue and maintenance (private) ---------------------
    void _createCatalogLookupIndexes(SqliteConnection& handle);
    // Throws ProductRefTakenException when another product than `productId` holds `ref`.
    double _readWarehouseStock(SqliteConnection& handle, qint64 productId, qint64 warehouseId);
    void _insertStockMovement(SqliteConnection& handle, const StockMovementRow& movement);
    qint64 _upsertVariantRowInTxn(SqliteConnection& handle, const ProductVariant& variant);
    void _recomputeVariantParentInTxn(SqliteConnection& handle, qint64 productId);
    QList<QVariantMap> _queryTableRowsSafe(SqliteConnection& handle, const QString& table, const QString& where = QString(),
        const QVariantList& whereArgs = {});
    QSet<QString> _getTableColumnsInTxn(SqliteConnection& handle, const QString& table);
    int _replaceTableRowsInTxn(SqliteConnection& handle, const QString& table, const QVariantList& rows);
    bool _insertKnownColumns(SqliteConnection& handle, const QString& table, const QSet<QString>& columns, const QVariantMap& row);
    void _verifyHotStandbyBundle(const QVariantMap& bundle, const QByteArray& networkSecret);
    void _refuseRefHeldByAnotherProduct(SqliteConnection& handle, qint64 productId, const QString& ref);

    // ===== sales schema (pos_database_schema.cpp) ===============================================
private:
    void _ensureSalesSchema(SqliteConnection& handle);

    // =========================================================================================
    // Catalogue editing (pos_database_catalog_editing.cpp)
    // =========================================================================================
public:
    // ----- catalog editing (pos_database_catalog_editing.cpp) ---------------------------------
    // A supplier created without an ERP answer: stored under a free temporary id together with
    // its queued ERP create, in one transaction. Returns it with that id.
    Supplier createLocalSupplier(const Supplier& draft);
    // A counted stock in a warehouse other than the active one: the warehouse row takes the
    // counted quantity and the "inventaire" movement records the stock before and after, both
    // or neither. The product's own stock does not change.
    void recordWarehouseInventoryCount(const QString& cashierName, qint64 productId, qint64 warehouseId, double difference,
        double countedQuantity, const QString& productRef, const QString& productLabel, double unitCostHt);

private:
    // ===== end of production, workshop and kiosk orders ========================================
};
