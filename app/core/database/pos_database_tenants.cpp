/*
 * Chooses which database file is open for a tenant, hands out temporary ids for records and resets
 * the station's data. A tenant slug is reduced to a file name, and a switch closes the old handle
 * and opens the new file under the state mutex while leases are stopped. Temporary ids come from
 * the clock and a counter shared by the whole process, then are checked against the target table.
 * The reset empties tables in one transaction and removes image folders only after it has
 * committed.
 */
#include "core/database/pos_database.h"

#include <QDateTime>
#include <QDir>
#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>

#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/map_values.h"

namespace {

// Tables emptied by the full reset where they exist; their absence on a station is not an
// error.
const char* const kResetOptionalTables[] = {
    "sync_queue", "suppliers", "warehouses", "product_returns", "kitchen_order_items", "kitchen_orders",
    "open_order_tabs", "billiard_sessions", "hospitality_void_logs", "restaurant_tables", "floors",
    "product_modifiers", "product_modifier_groups", "product_warehouse_stock", "idempotency_keys", "pin_lockouts",
    // fiscal_sequences survives the reset: a fiscal number already issued is never issued again.
    "product_serials", "recipe_ingredients", "product_recipes", "waste_logs", "product_variants",
    "product_lots", "repair_order_lines", "repair_orders", "consigne_deposits", "batch_productions", "cake_orders",
};

qint64 tempIdCandidate()
{
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // Keeps the id within a window of 80,000,000 values: 1,700,000,123,456,789 microseconds gives
    // 43,456,789, which is added to the first temporary id. A clock set before 1970 gives a
    // negative remainder, which is shifted back into the window below.
    qint64 remainder = micros % 80000000;
    if (remainder < 0)
        remainder += 80000000;
    return PosDatabase::kFirstTempEntityId + remainder;
}

} // namespace

QString PosDatabase::normalizeTenantSlug(const QString& tenantSlug)
{
    const QString lowered = tenantSlug.trimmed().toLower();
    QString slug;
    slug.reserve(lowered.size());
    for (const QChar c : lowered) {
        const ushort u = c.unicode();
        // Only ASCII letters, digits, underscore and hyphen survive, so no path separator or dot
        // reaches the file name. "Café-Lyon 2" becomes "caf-lyon2".
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-')
            slug.append(c);
    }
    return slug;
}

QString PosDatabase::dbFileNameForTenant(const QString& tenantSlug)
{
    const QString slug = normalizeTenantSlug(tenantSlug);
    // An empty slug and "default" share the default file.
    if (slug.isEmpty() || slug == QLatin1String("default"))
        return QString::fromLatin1(kDefaultDbFileName);
    return QStringLiteral("kavri_pos_") + slug + QStringLiteral(".db");
}

void PosDatabase::switchTenantDatabase(const QString& tenantSlug)
{
    QMutexLocker locker(&_stateMutex);
    const QString slug = normalizeTenantSlug(tenantSlug);
    const QString fileName = dbFileNameForTenant(tenantSlug);
    // The requested file is already open, so only the recorded slug changes and running work is
    // not interrupted.
    if (fileName == _dbFileName && _database) {
        _activeTenantSlug = slug.isEmpty() ? QStringLiteral("default") : slug;
        return;
    }
    // The old file closes only once no work holds one of its connections any more.
    stopLeasesLocked(locker);
    _activeTenantSlug = slug.isEmpty() ? QStringLiteral("default") : slug;
    resetHandle();
    _dbFileName = fileName;
    try {
        openWriterLocked();
    } catch (...) {
        // Leases must resume on failure too, or work waiting for a connection would stay blocked.
        // The new slug and file name are kept, and the caller receives the exception.
        resumeLeasesLocked();
        throw;
    }
    resumeLeasesLocked();
}

QString PosDatabase::activeTenantSlug() const
{
    QMutexLocker locker(&_stateMutex);
    return _activeTenantSlug;
}

QString PosDatabase::getActiveDatabasePath() const
{
    return getPlatformDbPath(_resolveEffectiveDbFileName(dbFileName()));
}

void PosDatabase::closeDatabaseForRestore()
{
    QMutexLocker locker(&_stateMutex);
    stopLeasesLocked(locker);
    // The slug and file name stay as they are; only the handle is dropped.
    resetHandle();
    resumeLeasesLocked();
}

bool PosDatabase::isDatabaseOpen() const
{
    QMutexLocker locker(&_stateMutex);
    return _database != nullptr;
}

void PosDatabase::refuseOpening(const QString& reason)
{
    QMutexLocker locker(&_stateMutex);
    // A database that is already open is left alone. Otherwise the reason is kept as an exception
    // object.
    if (!_database)
        _openError = std::make_exception_ptr(std::runtime_error(reason.toStdString()));
}

namespace {

std::mutex tempIdMutex;

// Callers must hold tempIdMutex while they use the returned reference. The counter starts from the
// clock on first use.
qint64& lastTempEntityId()
{
    static qint64 last = tempIdCandidate();
    return last;
}

} // namespace

qint64 PosDatabase::nextTempEntityId()
{
    std::lock_guard<std::mutex> guard(tempIdMutex);
    qint64& last = lastTempEntityId();
    const qint64 candidate = tempIdCandidate();
    // Ids strictly increase within a run, even when the clock steps back or its window wraps. With
    // last at 500, a candidate of 900 gives 900, while 480 gives 501.
    last = last < candidate ? candidate : last + 1;
    return last;
}

qint64 PosDatabase::freeTempEntityId(SqliteConnection& handle, const QString& table)
{
    // The temporary ids wrap every 80 seconds and are only unique within one run, so an id
    // handed out now may already belong to a record created offline in an earlier run. When
    // it does, the first free id above it is taken, and later ids continue from there.
    std::lock_guard<QRecursiveMutex> guard(handle.mutex());
    const QString quoted = SqliteConnection::quoteIdentifier(table);
    const qint64 id = nextTempEntityId();
    if (!handle.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ? LIMIT 1").arg(quoted), { id }).isValid())
        return id;
    // Finds the first id at or above the taken one whose successor is unused. If 100, 101 and 102
    // exist and 100 was drawn, the row 102 matches and 103 is returned.
    const qint64 free = handle
                            .scalar(QStringLiteral("SELECT t.id + 1 FROM %1 t WHERE t.id >= ? AND NOT EXISTS "
                                                   "(SELECT 1 FROM %1 u WHERE u.id = t.id + 1) ORDER BY t.id LIMIT 1")
                                        .arg(quoted),
                                { id })
                            .toLongLong();
    std::lock_guard<std::mutex> idGuard(tempIdMutex);
    qint64& last = lastTempEntityId();
    // Another thread may have advanced the counter during the query, so it is only ever moved
    // forward.
    last = std::max(last, free);
    return free;
}

qint64 PosDatabase::nextFreeTempEntityId(const QString& table)
{
    static const QStringList offlineTables = { QStringLiteral("products"), QStringLiteral("customers"), QStringLiteral("suppliers"),
        QStringLiteral("warehouses") };
    // Only the listed tables are accepted; any other name throws before a connection is taken.
    if (!offlineTables.contains(table))
        throw std::invalid_argument("table sans identifiant temporaire");
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    // The table may not exist yet, and the lookup that follows needs it.
    if (table == QLatin1String("warehouses"))
        _createWarehousesTableIfNotExists(handle);
    return freeTempEntityId(handle, table);
}

void PosDatabase::seedShowcaseCatalog()
{
    // The lease ends with this statement, so the connection is released before the notification.
    _seedAndMigrateRealEanAndSubcategories(*writer());
    notifyStockUpdated();
}

void PosDatabase::resetEverything()
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // No catch surrounds these deletes: an exception here leaves the block before the commit
        // and the image folders are not touched.
        for (const char* table : { "products", "categories", "customers", "sales", "shifts", "parked_orders", "stock_movements" })
            handle.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Created first so that the delete below finds a table.
        _createCashMovementsTableIfNotExists(handle);
        handle.execute(QStringLiteral("DELETE FROM cash_movements"));
        handle.execute(QStringLiteral("DELETE FROM users"));
        for (const char* table : kResetOptionalTables) {
            // A savepoint per table: a failed delete must not spoil the reset transaction.
            try {
                Transaction step(handle);
                handle.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
                step.commit();
            } catch (const std::exception& error) {
                kWarning("PosDatabase") << "Reset left a table as it was:" << table << error.what();
            }
        }
        try {
            // Runs after the floors and tables were emptied, since the seeding only fills empty
            // ones. Its own step lets the reset go on without a floor plan.
            Transaction step(handle);
            _createRestaurantTablesIfNotExists(handle);
            _seedDefaultFloorsAndTablesIfEmpty(handle);
            step.commit();
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Reset without the default floor plan:" << error.what();
        }
        transaction.commit();
    }
    // Files cannot be rolled back, so they are removed only once the commit has succeeded.
    const QString documents = getPlatformDocumentsPath();
    for (const char* folder : { "product_images", "kavri_pos_images", "morvel_pos_images" }) {
        QDir directory(QDir(documents).filePath(QLatin1String(folder)));
        if (directory.exists())
            directory.removeRecursively();
    }
    notifyStockUpdated();
}
