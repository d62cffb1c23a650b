#pragma once

#include <QPointer>

#include "core/hardware/print_job_store.h"

class PosDatabase;

// The failed-print queue kept in the print_jobs table of the tenant database, so that a job
// survives a restart. Writes go through PosDatabase; its print-queue stream is relayed as
// printQueueUpdated (queued, after the write has committed), whoever made the write.
// The database is not owned; once it is gone every operation throws.
class PrintJobStoreDatabase : public PrintJobStore {
    Q_OBJECT

public:
    explicit PrintJobStoreDatabase(PosDatabase& database, QObject* parent = nullptr);

    void upsertPrintJob(const PrintJob& job) override;
    void updatePrintJobStatus(const QString& id, const QString& status, std::optional<qint64> retryCount = {},
                              std::optional<QString> lastError = {}, std::optional<QString> targetPrinter = {}) override;
    void deletePrintJob(const QString& id) override;
    QList<PrintJob> getPendingOrFailedPrintJobs() override;
    int resetInterruptedPrintJobs() override;

private:
    PosDatabase& database();

    QPointer<PosDatabase> _database;
};
