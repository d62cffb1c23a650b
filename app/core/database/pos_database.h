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
#include <functional>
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
#include "app/models/audit_log_entry.h"
#include "models/billiard_session.h"
#include "models/branch_performance_summary.h"
#include "models/batch_production.h"
#include "models/cake_order.h"
#include "models/consigne_deposit.h"
#include "models/product_recipe.h"
#include "models/repair_order.h"
#include "models/waste_log.h"
#include "models/customer.h"
#include "app/models/dolibarr_warehouse.h"
#include "models/pos_category.h"
#include "app/models/pos_user.h"
#include "models/product.h"
#include "models/product_target.h"
#include "models/sale_order.h"
#include "app/models/shift.h"
#include "app/models/store_voucher.h"
#include "models/restaurant/modifier_group.h"
#include "models/restaurant_table.h"
#include "models/product_lot.h"
#include "app/models/product_return.h"
#include "app/models/purchase_order.h"
#include "app/models/supplier.h"

class DatabaseAuditSink;
class DatabaseBroadcaster;
class DatabaseSettings;
// catalogue side
class SyncQueueStore;
class AuditStore;
class MaintenanceStore;
class StandbyStore;
class PurchasingStore;
class AutoPartsStore;
class PeopleStore;
class StockStore;
class CatalogStore;
// sales side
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
    // Anything in the catalogue may have changed: emits onCatalogChanged and onStockUpdated.
    void notifyStockUpdated();
    // Only these products changed (rows written, or deleted when gone): emits
    // onProductsChanged (unless the list is empty) and onStockUpdated, so that listeners
    // re-read just these.
    void notifyProductsChanged(const QList<qint64>& productIds);
    void notifyProductIdRemapped(qint64 oldId, qint64 newId);
    // After a customer's temporary id was replaced by its ERP id.
    void notifyCustomerIdRemapped(qint64 oldId, qint64 newId);

    // ----- areas -----------------------------------------------------------------------------
    // Each area's operations live in its store, made with the database and living as long.
    SyncQueueStore& syncQueue();
    AuditStore& audit();
    MaintenanceStore& maintenance();
    StandbyStore& standby();
    PurchasingStore& purchasing();
    AutoPartsStore& autoParts();
    PeopleStore& people();
    StockStore& stock();
    CatalogStore& catalog();
    ProductionStore& production();
    ReportsStore& reports();
    SalesStore& sales();
    FiscalStore& fiscal();
    ShiftsStore& shifts();
    HospitalityStore& hospitality();
    KitchenStore& kitchen();

    // ----- the platform's file ------------------------------------------------------------------
    static bool isTestRun();
    static void initPlatformDb();
    static QString getPlatformDbPath(const QString& fileName);
    static QString testDefaultDbPath();
    static void migrateLegacyImagesDirectory(const QString& dataDirectory);

    // ----- tenants, paths, temporary ids, reset ---------------------------------------------
    static QString normalizeTenantSlug(const QString& tenantSlug);
    static QString dbFileNameForTenant(const QString& tenantSlug);
    void switchTenantDatabase(const QString& tenantSlug);
    QString activeTenantSlug() const;
    QString getActiveDatabasePath() const;
    void closeDatabaseForRestore();
    // Whether the file is open now (it opens again at the next statement).
    bool isDatabaseOpen() const;
    // Until the next tenant switch, every statement fails with `reason` instead of opening the file.
    void refuseOpening(const QString& reason);
    static QString getPlatformDocumentsPath();
    // Records created offline are numbered from here; the ERP's own ids stay below.
    static constexpr qint64 kFirstTempEntityId = 900000000;
    static qint64 nextTempEntityId();
    // A temporary id that no row of `table` holds yet (the table name is one of ours).
    static qint64 freeTempEntityId(SqliteConnection& handle, const QString& table);
    // The same on the open database, for the tables of records created offline: "products",
    // "customers", "suppliers" or "warehouses" (any other name throws std::invalid_argument).
    // Callers that store such a record under a temporary id take it from here, so that an
    // upsert never replaces a record created offline in an earlier run.
    qint64 nextFreeTempEntityId(const QString& table);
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

    // ----- backups and restore ----------------------------------------------------------------
    // Copies and checks of the file: vacuumInto and runIntegrityCheck (maintenance_store.h).
    // Replaces the active database file by a copy of `sourcePath` and opens it again, all under
    // the database's own locks: running statements finish first, and nobody opens the file
    // while it is being replaced. The old file stays in place when the copy fails. Throws
    // when the copy or the reopen fails; after a failed reopen the database is closed and the
    // next access opens the file again. `replaced`, when given, tells whether the active file
    // was replaced by the copy before any failure. `beforeClose`, when given, runs once running
    // work has ended and before the file is closed, with the writer of the file about to be
    // replaced (null when that file does not open): a copy taken there holds every write the
    // replaced file ever held, as nothing can be written between it and the replacement. It
    // must not use the database's leases (they wait for the replacement).
    void replaceDatabaseFileForRestore(const QString& sourcePath, bool* replaced = nullptr,
        const std::function<void(SqliteConnection* live)>& beforeClose = {});

    // ----- change streams ------------------------------------------------------------------
    // The stores call these after their writes committed; each emits its signal below.
    void notifyShiftUpdated();
    void notifyOpenTabsUpdated();
    void notifyRestaurantUpdated();
    void notifyKdsUpdated();
    void notifyPromotionsUpdated();
    void notifyProduct86Updated(qint64 productId, bool is86);
    void notifyPrintQueueUpdated();
    void notifyBilliardUpdated();

signals:
    // Emitted after the write committed, delivered queued. onStockUpdated follows every
    // catalogue or stock change; onCatalogChanged only those whose products are not named
    // (a restore, an ERP pull, a bulk edit), onProductsChanged those that name them.
    void onStockUpdated();
    void onCatalogChanged();
    void onProductsChanged(QList<qint64> productIds);
    void onProductIdRemapped(ProductIdRemap remap);
    // Emitted after a customer's temporary id was replaced by its ERP id.
    void onCustomerIdRemapped(ProductIdRemap remap);
    void onShiftUpdated();
    void onOpenTabsUpdated();
    void onRestaurantUpdated();
    void onKdsUpdated();
    void onPromotionsUpdated();
    void onProduct86Updated(qint64 productId, bool is86);
    void onPrintQueueUpdated();
    void onBilliardUpdated();

private:
    // The stores work on the file through the schema steps and the internals below; the
    // print job store resets interrupted jobs; the tests check the schema steps one by one.
    friend class SyncQueueStore;
    friend class AuditStore;
    friend class MaintenanceStore;
    friend class StandbyStore;
    friend class PurchasingStore;
    friend class AutoPartsStore;
    friend class PeopleStore;
    friend class StockStore;
    friend class CatalogStore;
    friend class PrintJobStoreDatabase;
    friend struct PosDatabaseTestAccess;

    QString _resolveEffectiveDbFileName(const QString& fileName) const;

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
    static void _migrateLegacyMacOsPreferences();
    static void _copyLegacyDatabaseIfMissing(const QString& targetPath, const QString& dataDirectory);
    void _migrateLegacyStoredPaths(SqliteConnection& handle);

    // ----- seeds and showcase ---------------------------------------------------------------
    void _seedCategoriesFromProductsIfEmpty(SqliteConnection& handle);
    void _seedDefaultModifierGroupsIfEmpty(SqliteConnection& handle);
    void _seedDefaultFloorsAndTablesIfEmpty(SqliteConnection& handle);
    void _seedAndMigrateRealEanAndSubcategories(SqliteConnection& handle);
    void _migrateExistingBarcodesAndSubcategoriesOnly(SqliteConnection& handle);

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
    // Readers given back and being closed outside the lock: the file is closed for a restore
    // only once they are, so that the writer's close is the last one and empties the journal.
    int _closingReaders = 0;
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
    std::unique_ptr<SyncQueueStore> _syncQueue;
    std::unique_ptr<AuditStore> _audit;
    std::unique_ptr<MaintenanceStore> _maintenance;
    std::unique_ptr<StandbyStore> _standby;
    std::unique_ptr<PurchasingStore> _purchasing;
    std::unique_ptr<AutoPartsStore> _autoParts;
    std::unique_ptr<PeopleStore> _people;
    std::unique_ptr<StockStore> _stock;
    std::unique_ptr<CatalogStore> _catalog;
    // Part of the schema: the expression indexes the code lookups of the catalogue use.
    void _createCatalogLookupIndexes(SqliteConnection& handle);

    // The sales tables' later columns and their one unique index.
    void _ensureSalesSchema(SqliteConnection& handle);
};
