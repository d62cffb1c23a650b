/*
 * Reads and writes two tables through connections borrowed from _db. The print job methods share
 * one pattern: lease the writer, make sure the tables exist, run a single statement, and send a
 * queue notification after a write. Void log entries take no part in that queue: they are inserted
 * under a fresh id and later read back by period.
 */
#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include <QUuid>

#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"

// The retry queue of prints that could not be delivered, and the journal of hospitality
// cancellations that the shift report reads.

QList<PrintJob> HospitalityStore::getPendingOrFailedPrintJobs()
{
    // The writer is leased even for this read, because the tables may first have to be created on
    // the same connection.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // The first sort term is 0 or 1 in SQLite, and a null retry_count counts as 0. A job from
    // 10:00 with 4 retries therefore precedes one from 09:00 with 5.
    QList<PrintJob> jobs;
    // Jobs with attempts left come first: read oldest first whatever their attempts, a hundred
    // worn-out jobs of a long outage hid every newer ticket from the retries and the list.
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM print_jobs WHERE status IN ('pending', 'retrying', 'failed') "
                                                             "ORDER BY (COALESCE(retry_count, 0) >= 5) ASC, created_at ASC LIMIT 100")))
        jobs.append(PrintJob::fromMap(row));
    return jobs;
}

void HospitalityStore::upsertPrintJob(const PrintJob& job)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // A row with the same key is replaced whole, not merged, so the job has to carry every value
    // worth keeping.
    insertRowMap(handle, QStringLiteral("print_jobs"), job.toMap(), QStringLiteral("INSERT OR REPLACE"));
    _db.notifyPrintQueueUpdated();
}

// An empty optional leaves its column as it was; status and updated_at are written on each call.
void HospitalityStore::updatePrintJobStatus(const QString& jobId, const QString& status, std::optional<qint64> retryCount,
    const std::optional<QString>& lastError, const std::optional<QString>& targetPrinter)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // Placeholders bind by position, so each branch has to extend sets and values together, and
    // jobId goes last to match the WHERE.
    QString sets = QStringLiteral("status = ?, updated_at = ?");
    QVariantList values { status, IsoDateTime::toText(hospitalityNow()) };
    if (retryCount) {
        sets += QStringLiteral(", retry_count = ?");
        values << *retryCount;
    }
    if (lastError) {
        sets += QStringLiteral(", last_error = ?");
        values << *lastError;
    }
    if (targetPrinter) {
        sets += QStringLiteral(", target_printer = ?");
        values << *targetPrinter;
    }
    values << jobId;
    handle.update(QStringLiteral("UPDATE print_jobs SET ") + sets + QStringLiteral(" WHERE id = ?"), values);
    _db.notifyPrintQueueUpdated();
}

void HospitalityStore::deletePrintJob(const QString& jobId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    handle.execute(QStringLiteral("DELETE FROM print_jobs WHERE id = ?"), { jobId });
    _db.notifyPrintQueueUpdated();
}

void HospitalityStore::logHospitalityVoid(const HospitalityVoid& entry)
{
    // An empty optional becomes an invalid QVariant, which keeps an absent value distinct from an
    // empty string.
    const auto optionalText = [](const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); };
    _db.writer()->execute(QStringLiteral("INSERT INTO hospitality_void_logs (id, created_at, void_type, table_id, table_name, order_ref, "
                                      "product_id, product_label, quantity, amount_ttc, reason, operator_name, supervisor_name, "
                                      "was_sent_to_kitchen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { QUuid::createUuid().toString(QUuid::WithoutBraces), IsoDateTime::toText(hospitalityNow()), entry.voidType, optionalText(entry.tableId),
            optionalText(entry.tableName), optionalText(entry.orderRef), entry.productId ? QVariant(*entry.productId) : QVariant(),
            optionalText(entry.productLabel), entry.quantity, entry.amountTtc, entry.reason, entry.operatorName,
            optionalText(entry.supervisorName), entry.wasSentToKitchen ? 1 : 0 });
}

// Both bounds are inclusive and use the same text form as the stored created_at. Beyond 500
// matches, the oldest entries are the ones left out.
QList<QVariantMap> HospitalityStore::getHospitalityVoidLogs(const QDateTime& periodStart, const QDateTime& periodEnd)
{
    return _db.reader()->query(QStringLiteral("SELECT * FROM hospitality_void_logs WHERE created_at >= ? AND created_at <= ? "
                                           "ORDER BY created_at DESC LIMIT 500"),
        { IsoDateTime::toText(periodStart), IsoDateTime::toText(periodEnd) });
}
