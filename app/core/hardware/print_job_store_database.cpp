/*
 * Passes queue operations to the hospitality store of a PosDatabase, and runs the reset of
 * interrupted jobs itself as one SQL update. Operations first go through database(), which turns a
 * destroyed database into an exception instead of a dangling access. Listeners hear of changes
 * through the relayed database signal, so nothing here emits printQueueUpdated directly.
 */
#include "core/hardware/print_job_store_database.h"

#include <stdexcept>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "core/database/sqlite_connection.h"
#include "utils/iso_date_time.h"

PrintJobStoreDatabase::PrintJobStoreDatabase(PosDatabase& database, QObject* parent)
    : PrintJobStore(parent)
    , _database(&database)
{
    connect(&database, &PosDatabase::onPrintQueueUpdated, this, &PrintJobStore::printQueueUpdated);
}

PosDatabase& PrintJobStoreDatabase::database()
{
    if (!_database)
        throw std::runtime_error("Base de données indisponible pour la file d'impression.");
    return *_database;
}

void PrintJobStoreDatabase::upsertPrintJob(const PrintJob& job)
{
    database().hospitality().upsertPrintJob(job);
}

void PrintJobStoreDatabase::updatePrintJobStatus(const QString& id, const QString& status, std::optional<qint64> retryCount,
                                                 std::optional<QString> lastError, std::optional<QString> targetPrinter)
{
    database().hospitality().updatePrintJobStatus(id, status, retryCount, lastError, targetPrinter);
}

void PrintJobStoreDatabase::deletePrintJob(const QString& id)
{
    database().hospitality().deletePrintJob(id);
}

QList<PrintJob> PrintJobStoreDatabase::getPendingOrFailedPrintJobs()
{
    return database().hospitality().getPendingOrFailedPrintJobs();
}

int PrintJobStoreDatabase::resetInterruptedPrintJobs()
{
    PosDatabase& db = database();
    const ConnectionLease lease = db.writer();
    SqliteConnection& handle = *lease;
    // The table has to exist before the update, which PrintQueueService::initRuntime asks for at
    // start-up.
    db._createProductionTablesIfNotExists(handle);
    // One statement: every job of a stopped process, not only the hundred oldest listed.
    const int count = handle.update(QStringLiteral("UPDATE print_jobs SET status = 'failed', updated_at = ? WHERE status = 'retrying'"),
                                    { IsoDateTime::toText(db.hospitality().hospitalityNow()) });
    // The update bypasses the hospitality store, so the notification is sent here, and only when a
    // row changed.
    if (count > 0)
        db.notifyPrintQueueUpdated();
    return count;
}
