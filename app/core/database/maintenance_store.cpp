/*
 * Runs SQLite's integrity check and writes a vacuumed copy of the database, on connections leased
 * from PosDatabase. Both public checks share check(), which turns exceptions into a failed result,
 * while vacuumInto lets them reach its caller.
 */
#include "core/database/maintenance_store.h"

#include "core/database/pos_database.h"

#include <QFileInfo>

MaintenanceStore::MaintenanceStore(PosDatabase& db)
    : _db(db)
{
}

IntegrityCheckResult MaintenanceStore::runIntegrityCheck()
{
    return check(false);
}

IntegrityCheckResult MaintenanceStore::runIntegrityCheckOnReader()
{
    return check(true);
}

IntegrityCheckResult MaintenanceStore::check(bool onReader)
{
    // The lease is taken inside the try, so a connection that cannot be had is reported like a
    // failed check.
    try {
        // Only the first problem is reported.
        const ConnectionLease lease = onReader ? _db.reader() : _db.writer();
        const QVariant first = lease->scalar(QStringLiteral("PRAGMA integrity_check"));
        const QString message = first.isValid() && !first.isNull() ? first.toString() : QStringLiteral("ok");
        return { message, message.trimmed().toLower() == QLatin1String("ok") };
    } catch (const std::exception& error) {
        return { QString::fromUtf8(error.what()), false };
    }
}

bool MaintenanceStore::vacuumInto(const QString& path)
{
    // The target is a bound value, never text spliced into the statement.
    _db.writer()->execute(QStringLiteral("VACUUM INTO ?"), { path });
    // Looked up on disk once the statement has finished: a missing or 0-byte file gives false.
    const QFileInfo copy(path);
    return copy.exists() && copy.size() > 0;
}
