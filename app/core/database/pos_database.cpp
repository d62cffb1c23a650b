/*
 * Opens the SQLite file, brings its schema up to date and lends its connections to the stores. A
 * lease request goes through lend, which opens the writer on first use and may add a pooled
 * read-only connection; giveBack returns it and wakes the waiting threads. One non-recursive mutex
 * guards the lease counts, the handles and the closing flag. To close the file, a caller runs
 * stopLeasesLocked, then resetHandle, then resumeLeasesLocked if the database is to be used again.
 * Change notices are posted to this object's event loop, so they reach listeners after the
 * notifying call has returned.
 */
#include "core/database/pos_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "core/database/database_settings.h"
#include "core/database/sync_queue_store.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "core/database/people_store.h"
#include "core/database/auto_parts_store.h"
#include "core/database/purchasing_store.h"
#include "core/database/standby_store.h"
#include "core/database/maintenance_store.h"
#include "core/database/audit_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/production_store.h"
#include "core/database/reports_store.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "utils/log.h"

namespace {

const char* const kTestRunVariable = "KAVRI_TEST_RUN";

// SQLite reports 0 for a file that was never stamped, and a missing value is read the same way;
// runVersionStep takes 0 as a file whose tables must be created.
int readUserVersion(SqliteConnection& handle)
{
    const QVariant value = handle.scalar(QStringLiteral("PRAGMA user_version;"));
    return value.isValid() ? value.toInt() : 0;
}

} // namespace

PosDatabase& PosDatabase::instance()
{
    static PosDatabase* database = new PosDatabase(); // lives as long as the process
    return *database;
}

// The stores receive this object while it is still being built: those in the initialiser list come
// first, while the catalogue-side pointers are still null. A store's constructor must therefore
// not ask for another store.
PosDatabase::PosDatabase(const QString& dbFileName, QObject* parent)
    : QObject(parent)
    , _dbFileName(dbFileName)
    , _production(new ProductionStore(*this))
    , _reports(new ReportsStore(*this))
    , _sales(new SalesStore(*this))
    , _fiscal(new FiscalStore(*this))
    , _shifts(new ShiftsStore(*this))
    , _hospitality(new HospitalityStore(*this))
    , _kitchen(new KitchenStore(*this))
{
    // Queued signals copy their arguments through Qt's meta-type system, so the type is registered
    // before any remap is sent; the static limits this to once per process.
    static const int remapType = qRegisterMetaType<ProductIdRemap>();
    Q_UNUSED(remapType)
    // catalogue side
    _syncQueue.reset(new SyncQueueStore(*this));
    _audit.reset(new AuditStore(*this));
    _maintenance.reset(new MaintenanceStore(*this));
    _standby.reset(new StandbyStore(*this));
    _purchasing.reset(new PurchasingStore(*this));
    _autoParts.reset(new AutoPartsStore(*this));
    _people.reset(new PeopleStore(*this));
    _stock.reset(new StockStore(*this));
    _catalog.reset(new CatalogStore(*this));
}

ProductionStore& PosDatabase::production()
{
    return *_production;
}

ReportsStore& PosDatabase::reports()
{
    return *_reports;
}

SalesStore& PosDatabase::sales()
{
    return *_sales;
}

FiscalStore& PosDatabase::fiscal()
{
    return *_fiscal;
}

ShiftsStore& PosDatabase::shifts()
{
    return *_shifts;
}

HospitalityStore& PosDatabase::hospitality()
{
    return *_hospitality;
}

KitchenStore& PosDatabase::kitchen()
{
    return *_kitchen;
}

PosDatabase::~PosDatabase()
{
    // After a successful stop the closing flag stays set, as no lease may follow. A timeout must
    // not leave the destructor as an exception, so it is logged and the handles are closed anyway.
    QMutexLocker locker(&_stateMutex);
    try {
        stopLeasesLocked(locker);
    } catch (const std::exception& error) {
        // Leases still out now point into a destroyed object: a fault of their owner.
        kWarning("PosDatabase") << "Closed with connections still lent:" << error.what();
    }
    resetHandle();
}

// catalogue side
SyncQueueStore& PosDatabase::syncQueue()
{
    return *_syncQueue;
}

AuditStore& PosDatabase::audit()
{
    return *_audit;
}

MaintenanceStore& PosDatabase::maintenance()
{
    return *_maintenance;
}

StandbyStore& PosDatabase::standby()
{
    return *_standby;
}

PurchasingStore& PosDatabase::purchasing()
{
    return *_purchasing;
}

AutoPartsStore& PosDatabase::autoParts()
{
    return *_autoParts;
}

PeopleStore& PosDatabase::people()
{
    return *_people;
}

StockStore& PosDatabase::stock()
{
    return *_stock;
}

CatalogStore& PosDatabase::catalog()
{
    return *_catalog;
}

// ---------------------------------------------------------------------------------------------
// Engine, paths and the test-run file

bool PosDatabase::isTestRun()
{
    // The variable only has to exist: an empty value also counts as a test run.
    return qEnvironmentVariableIsSet(kTestRunVariable);
}

void PosDatabase::initPlatformDb()
{
    static std::atomic_bool done { false };
    // The exchange lets exactly one caller through; a concurrent second one returns at once,
    // without waiting for the first to finish.
    if (done.exchange(true))
        return;
    if (!isTestRun())
        _migrateLegacyMacOsPreferences();
}

namespace {

QString& testDefaultDbPathStorage()
{
    static QString path;
    return path;
}

// The test run's default file is the process's own: it goes, with its journal, when the
// process ends, so runs leave nothing in the temporary folder.
void removeTestDefaultDb()
{
    const QString& path = testDefaultDbPathStorage();
    for (const char* suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

QString PosDatabase::testDefaultDbPath()
{
    static const QString path = [] {
        testDefaultDbPathStorage() = QDir::tempPath() + QStringLiteral("/kavri_pos_test_")
            + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_')
            + QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) + QStringLiteral(".db");
        // The path string was created by the call above, before this registration. Exit handlers
        // and static destructors run in reverse order, so the removal still finds the string
        // alive.
        std::atexit(removeTestDefaultDb);
        return testDefaultDbPathStorage();
    }();
    return path;
}

// Only the default name is redirected in a test run; an explicit file or tenant name is used as
// given.
QString PosDatabase::_resolveEffectiveDbFileName(const QString& fileName) const
{
    if (isTestRun() && fileName == QLatin1String(kDefaultDbFileName))
        return testDefaultDbPath();
    return fileName;
}

// Absolute paths and ":memory:" come back unchanged. Other names are placed in the documents
// directory, or in the temporary one when that is absent or cannot be made. The legacy steps run
// for the default file name alone.
QString PosDatabase::getPlatformDbPath(const QString& fileName)
{
    if (fileName == QLatin1String(":memory:"))
        return fileName;
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dataDirectory.isEmpty() || !QDir().mkpath(dataDirectory))
        dataDirectory = QDir::tempPath();
    const QString path = QDir(dataDirectory).filePath(fileName);
    if (fileName == QLatin1String(kDefaultDbFileName)) {
        _copyLegacyDatabaseIfMissing(path, dataDirectory);
        migrateLegacyImagesDirectory(dataDirectory);
    }
    return path;
}

QString PosDatabase::getPlatformDocumentsPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir().mkpath(documents))
        return QDir::tempPath();
    migrateLegacyImagesDirectory(documents);
    return documents;
}

// ---------------------------------------------------------------------------------------------
// The handle

SqliteConnection& PosDatabase::openWriterLocked()
{
    if (_database)
        return *_database;
    // A failed open is not retried for each statement: the same exception is thrown again until
    // resetHandle clears it.
    if (_openError)
        std::rethrow_exception(_openError);
    try {
        // The state mutex is held during the whole open, including migrations and seeds. Code run
        // from there must use the handle it is given: calling writer(), reader() or settings()
        // would lock the same mutex again and hang.
        _database = openPlatformDatabase(_resolveEffectiveDbFileName(_dbFileName));
    } catch (...) {
        _openError = std::current_exception();
        throw;
    }
    ++_generation;
    return *_database;
}

ConnectionLease PosDatabase::writer()
{
    return lend(false);
}

ConnectionLease PosDatabase::reader()
{
    return lend(true);
}

quint64 PosDatabase::generation() const
{
    QMutexLocker locker(&_stateMutex);
    return _generation;
}

// Negative values become 0, which means no waiting; passed on as they are, -1 would make
// QDeadlineTimer wait forever. A wait already under way keeps the deadline it started with.
void PosDatabase::setLeaseWaitTimeout(int milliseconds)
{
    QMutexLocker locker(&_stateMutex);
    _leaseWaitMs = std::max(0, milliseconds);
}

ConnectionLease PosDatabase::lend(bool reader)
{
    const std::thread::id self = std::this_thread::get_id();
    QMutexLocker locker(&_stateMutex);
    const auto held = _leasesByThread.find(self);
    // A thread that already holds a lease passes even during a close. The close is waiting for
    // that lease, so making the thread wait here would block both until the timeout.
    if (_closing && held == _leasesByThread.end()) {
        // One deadline covers the whole loop, so repeated wake-ups do not extend the wait.
        QDeadlineTimer deadline(_leaseWaitMs);
        while (_closing) {
            if (!_leasesChanged.wait(&_stateMutex, deadline))
                throw DatabaseBusyException(QStringLiteral(
                    "La base de données est en cours de fermeture ou de restauration : réessayez dans un instant."));
        }
    }
    // This comes before the thread's entry is created, so a failed open leaves no entry behind
    // that would make the thread look like a lease holder.
    SqliteConnection& writerConnection = openWriterLocked();
    ThreadLeases& mine = _leasesByThread[self];
    SqliteConnection* lent = &writerConnection;
    bool isReader = false;
    // An in-memory database has no file that a second connection could open, so its reads stay on
    // the writer.
    const QString path = writerConnection.path();
    // Reads asked for inside write work stay on the writer (they see its uncommitted rows);
    // reads nested in a read share its reader (they see its snapshot).
    if (reader && mine.writers == 0 && path != QLatin1String(":memory:") && !path.isEmpty()) {
        if (!mine.reader) {
            if (!_idleReaders.empty()) {
                mine.reader = _idleReaders.back().release();
                _idleReaders.pop_back();
            } else {
                try {
                    std::unique_ptr<SqliteConnection> opened = SqliteConnection::open(path, SqliteConnection::OpenMode::ReadOnly);
                    opened->query(QStringLiteral("PRAGMA busy_timeout = 5000;"));
                    mine.reader = opened.release();
                } catch (...) {
                    // Without this, an entry with no lease would remain, and stopLeasesLocked
                    // would refuse this thread's next close as if it still held one.
                    if (mine.count == 0)
                        _leasesByThread.erase(self);
                    throw;
                }
            }
        }
        lent = mine.reader;
        ++mine.readers;
        isReader = true;
    } else {
        ++mine.writers;
    }
    // `count` covers both kinds of lease. A thread that takes a reader, then the writer, then asks
    // for a reader again is lent the writer the third time: readers 1, writers 2, count 3.
    ++mine.count;
    ++_lentLeases;
    // `isReader` tells what was lent, not what was asked for; the two differ when a read was sent
    // to the writer.
    return ConnectionLease(*this, lent, _generation, isReader);
}

// The entry is found by the `thread` passed in, not by the current thread, so the counts stay
// right when a lease is given back elsewhere.
void PosDatabase::giveBack(SqliteConnection* connection, quint64 generation, bool reader, std::thread::id thread) noexcept
{
    // Declared outside the locked block so that the connection is closed without holding the
    // mutex, and other threads can go on borrowing meanwhile.
    std::unique_ptr<SqliteConnection> closing;
    {
        QMutexLocker locker(&_stateMutex);
        --_lentLeases;
        const auto holder = _leasesByThread.find(thread);
        if (holder != _leasesByThread.end()) {
            ThreadLeases& leases = holder->second;
            --leases.count;
            if (!reader) {
                --leases.writers;
            } else if (--leases.readers == 0 && leases.reader == connection) {
                leases.reader = nullptr;
                // A reader of the open file goes back to the pool while it is small; the
                // others (of a closed file, or beyond the pool) are closed.
                constexpr std::size_t kIdleReaders = 4;
                if (generation == _generation && _database && !_closing && _idleReaders.size() < kIdleReaders) {
                    _idleReaders.emplace_back(connection);
                } else {
                    closing.reset(connection);
                    // The lease is already counted as returned, so this counter is what keeps
                    // stopLeasesLocked waiting until the connection is really closed.
                    ++_closingReaders;
                }
            }
            // An entry must vanish with its last lease, since lend and stopLeasesLocked take its
            // mere presence to mean that the thread holds one.
            if (leases.count <= 0)
                _leasesByThread.erase(holder);
        }
        _leasesChanged.wakeAll();
    }
    if (closing) {
        closing.reset();
        QMutexLocker locker(&_stateMutex);
        --_closingReaders;
        _leasesChanged.wakeAll();
    }
}

// The caller must hold the state mutex, which the waits release and take again. On success
// `_closing` stays true, and lease requests from other threads wait until resumeLeasesLocked runs.
void PosDatabase::stopLeasesLocked(QMutexLocker<QMutex>& locker)
{
    Q_UNUSED(locker)
    const std::thread::id self = std::this_thread::get_id();
    const QString busy = QStringLiteral(
        "La base de données est encore utilisée par une autre opération : elle n'a pas été fermée. Réessayez dans un instant.");
    if (_leasesByThread.count(self))
        throw DatabaseBusyException(busy);
    // Both loops share this deadline: with 30 s allowed, 10 s spent waiting for another close
    // leave 20 s for the lent leases.
    QDeadlineTimer deadline(_leaseWaitMs);
    // Another thread is closing already. On a timeout the flag is left alone, because it belongs
    // to that thread; the loop below clears it, having set it itself.
    while (_closing) {
        if (!_leasesChanged.wait(&_stateMutex, deadline))
            throw DatabaseBusyException(busy);
    }
    _closing = true;
    while (_lentLeases > 0 || _closingReaders > 0) {
        if (!_leasesChanged.wait(&_stateMutex, deadline)) {
            resumeLeasesLocked();
            throw DatabaseBusyException(busy);
        }
    }
}

void PosDatabase::resumeLeasesLocked()
{
    _closing = false;
    _leasesChanged.wakeAll();
}

QString PosDatabase::dbFileName() const
{
    QMutexLocker locker(&_stateMutex);
    return _dbFileName;
}

void PosDatabase::applySqliteConnectionPragmas(SqliteConnection& handle, bool foreignKeysOnly)
{
    // Each setting by itself: one that does not apply must not keep the others from applying.
    const auto attempt = [&handle](const char* sql, bool asQuery) {
        try {
            if (asQuery)
                handle.query(QString::fromLatin1(sql));
            else
                handle.execute(QString::fromLatin1(sql));
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Connection setting not applied:" << sql << error.what();
        }
    };
    attempt("PRAGMA foreign_keys = ON;", false);
    if (foreignKeysOnly)
        return;
    attempt("PRAGMA busy_timeout = 5000;", true);
    attempt("PRAGMA journal_mode = WAL;", true);
    // Each commit reaches the disk before it returns: with the log synced only at checkpoints, a
    // power cut took back a sale already printed, and its fiscal number was issued again.
    attempt("PRAGMA synchronous = FULL;", false);
}

// Order matters here: the busy wait comes before the first read, the version check before any
// schema write, and the version step before the open step, which expects the tables to exist. An
// exception that leaves this function closes the new handle, and openWriterLocked remembers the
// error.
std::unique_ptr<SqliteConnection> PosDatabase::openPlatformDatabase(const QString& fileName)
{
    initPlatformDb();
    const QString path = getPlatformDbPath(fileName);
    const bool inMemory = path == QLatin1String(":memory:") || path.trimmed().toLower() == QLatin1String(":memory:");
    std::unique_ptr<SqliteConnection> handle = SqliteConnection::open(path);
    // The sales, the customers and the PIN hashes are this account's alone (the log files take
    // the mode of the file).
    if (!inMemory)
        for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            if (QFile::exists(file))
                QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Before the first read: a file another process holds for a moment is waited for, not
    // taken for one that cannot be opened.
    if (!inMemory) {
        try {
            handle->query(QStringLiteral("PRAGMA busy_timeout = 5000;"));
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Busy wait not set:" << error.what();
        }
    }

    // A file of a newer schema is refused before anything is written to it: stamping it down
    // would let this version write rows that the newer one does not expect.
    const int found = readUserVersion(*handle);
    if (found > kSchemaVersion) {
        handle.reset();
        throw DatabaseVersionException(QStringLiteral(
            "La base de données « %1 » a été créée par une version plus récente du logiciel "
            "(version de schéma %2, version prise en charge %3). Elle n'a été ni ouverte ni modifiée : "
            "mettez le logiciel à jour pour l'utiliser.")
                                           .arg(QFileInfo(path).fileName())
                                           .arg(found)
                                           .arg(kSchemaVersion));
    }

    applySqliteConnectionPragmas(*handle, inMemory);
    try {
        handle->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Foreign keys not switched on:" << error.what();
    }
    runVersionStep(*handle);
    runOpenStep(*handle);
    if (!inMemory)
        applySqliteConnectionPragmas(*handle, false);
    return handle;
}

void PosDatabase::runVersionStep(SqliteConnection& handle)
{
    // Reading first without a lock spares an up-to-date file the exclusive transaction at each
    // open.
    if (readUserVersion(handle) == kSchemaVersion)
        return;
    Transaction transaction(handle, Transaction::Mode::Exclusive);
    // The version is read again under the lock, as another process may have upgraded the file in
    // between. If it did, neither branch below runs and the same number is stamped again.
    const int version = readUserVersion(handle);
    if (version > kSchemaVersion)
        throw DatabaseVersionException(QStringLiteral("Version de schéma %1 non prise en charge.").arg(version));
    if (version == 0)
        _createDB(handle);
    else if (version < kSchemaVersion)
        _runSchemaMigrations(handle, version, kSchemaVersion, true);
    handle.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    transaction.commit();
}

// Runs at each open, so its steps must bear being repeated. The steps inside a try block are
// logged and passed over; an exception leaving one of the others makes the open fail.
void PosDatabase::runOpenStep(SqliteConnection& handle)
{
    try {
        const int version = readUserVersion(handle);
        if (version < kSchemaVersion)
            _runSchemaMigrations(handle, version, kSchemaVersion, false);
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Schema reconciliation at open incomplete:" << error.what();
    }
    _ensureSalesSchema(handle);
    try {
        _migrateLegacyStoredPaths(handle);
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Stored picture paths not migrated:" << error.what();
    }
    _seedDefaultFloorsAndTablesIfEmpty(handle);
    _seedDefaultModifierGroupsIfEmpty(handle);
    _seedCategoriesFromProductsIfEmpty(handle);
    if (isTestRun())
        _seedAndMigrateRealEanAndSubcategories(handle);
    else
        _migrateExistingBarcodesAndSubcategoriesOnly(handle);
    try {
        // Applied anew at each open: a customer named "Client passager" gets the flag back even if
        // it was cleared since.
        handle.execute(QStringLiteral(
            "UPDATE customers SET is_particulier = 1 WHERE LOWER(name) LIKE '%passager%' OR LOWER(name) LIKE '%comptoir%';"));
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Walk-in customers not marked:" << error.what();
    }
}

// Readers go before the writer, so that the writer's close is the last one and can empty the WAL
// file. The generation is left alone here; it rises with the next successful open.
void PosDatabase::resetHandle()
{
    // This pointer serves as a mark for one connection. If it were kept, a new connection
    // allocated at the same address would pass for the old one.
    _productionTablesReadyFor = nullptr;
    _idleReaders.clear();
    _database.reset(); // closing errors are not reported by the wrapper
    _openError = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Change streams

void PosDatabase::notifyStockUpdated()
{
    QMetaObject::invokeMethod(this, [this] {
        emit onCatalogChanged();
        emit onStockUpdated();
    }, Qt::QueuedConnection);
}

// The list is copied into the queued call, as the caller's own may be gone by the time it runs. An
// empty list still announces a stock change.
void PosDatabase::notifyProductsChanged(const QList<qint64>& productIds)
{
    QMetaObject::invokeMethod(this, [this, productIds] {
        if (!productIds.isEmpty())
            emit onProductsChanged(productIds);
        emit onStockUpdated();
    }, Qt::QueuedConnection);
}

void PosDatabase::notifyProductIdRemapped(qint64 oldId, qint64 newId)
{
    if (oldId == newId)
        return;
    // The new id comes first in the struct: a change from 900000001 to 42 is sent as { 42,
    // 900000001 }.
    const ProductIdRemap remap { newId, oldId };
    QMetaObject::invokeMethod(this, [this, remap] { emit onProductIdRemapped(remap); }, Qt::QueuedConnection);
}

void PosDatabase::notifyCustomerIdRemapped(qint64 oldId, qint64 newId)
{
    if (oldId == newId)
        return;
    // Customers reuse the product struct, with the same order of ids; the signal tells the two
    // apart.
    const ProductIdRemap remap { newId, oldId };
    QMetaObject::invokeMethod(this, [this, remap] { emit onCustomerIdRemapped(remap); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Settings

void PosDatabase::setSettings(DatabaseSettings* settings)
{
    QMutexLocker locker(&_stateMutex);
    _settings = settings;
}

// The lock covers reading the pointer, not the use of the object, which must stay alive for as
// long as the caller works with it.
DatabaseSettings* PosDatabase::settings() const
{
    QMutexLocker locker(&_stateMutex);
    return _settings;
}
