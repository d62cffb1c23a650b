/*
 * Holds print jobs in a plain vector for the life of the object, so nothing outlasts the process.
 * Callers receive copies, and a change made to a copy reaches the store only through
 * upsertPrintJob. Writes announce themselves through printQueueUpdated from inside the call, so a
 * directly connected slot runs before the write returns.
 */
#include "core/hardware/print_job_store.h"

#include "core/hardware/print_queue_service.h"

#include <algorithm>

InMemoryPrintJobStore::InMemoryPrintJobStore(QObject* parent)
    : PrintJobStore(parent)
    , _clock([] { return QDateTime::currentDateTime(); })
{
}

void InMemoryPrintJobStore::setClock(std::function<QDateTime()> clock)
{
    _clock = std::move(clock);
}

void InMemoryPrintJobStore::upsertPrintJob(const PrintJob& job)
{
    // A known id is overwritten in place and keeps its position, so an id occurs once in _rows.
    auto found = std::find_if(_rows.begin(), _rows.end(), [&](const PrintJob& row) { return row.id == job.id; });
    if (found != _rows.end())
        *found = job;
    else
        _rows.push_back(job);
    emit printQueueUpdated();
}

void InMemoryPrintJobStore::updatePrintJobStatus(const QString& id, const QString& status, std::optional<qint64> retryCount,
                                                 std::optional<QString> lastError, std::optional<QString> targetPrinter)
{
    for (PrintJob& row : _rows) {
        if (row.id != id)
            continue;
        row.status = status;
        row.updated_at = _clock();
        // An empty optional leaves the field as it was, while one holding an empty string
        // overwrites it: that is how an old last_error is cleared.
        if (retryCount)
            row.retry_count = *retryCount;
        if (lastError)
            row.last_error = *lastError;
        if (targetPrinter)
            row.target_printer = *targetPrinter;
    }
    emit printQueueUpdated();
}

void InMemoryPrintJobStore::deletePrintJob(const QString& id)
{
    std::erase_if(_rows, [&](const PrintJob& row) { return row.id == id; });
    emit printQueueUpdated();
}

QList<PrintJob> InMemoryPrintJobStore::getPendingOrFailedPrintJobs()
{
    QList<PrintJob> waiting;
    for (const PrintJob& row : _rows)
        if (row.status == QLatin1String("pending") || row.status == QLatin1String("retrying")
            || row.status == QLatin1String("failed"))
            waiting << row;
    // Jobs with attempts left first, as the database reads them.
    const auto wornOut = [](const PrintJob& job) { return job.retry_count >= PrintQueueService::kMaxAttempts; };
    std::stable_sort(waiting.begin(), waiting.end(), [&](const PrintJob& a, const PrintJob& b) {
        return wornOut(a) != wornOut(b) ? !wornOut(a) : a.created_at < b.created_at;
    });
    // Cut after sorting: with 120 waiting jobs, 30 of them worn out, the 90 others and the 10
    // oldest worn-out ones are returned.
    return waiting.mid(0, 100);
}

int InMemoryPrintJobStore::resetInterruptedPrintJobs()
{
    int count = 0;
    for (PrintJob& row : _rows) {
        if (row.status == QLatin1String("retrying")) {
            row.status = QStringLiteral("failed");
            row.updated_at = _clock();
            ++count;
        }
    }
    if (count > 0)
        emit printQueueUpdated();
    return count;
}

QList<PrintJob> InMemoryPrintJobStore::allJobs() const
{
    return QList<PrintJob>(_rows.begin(), _rows.end());
}
