#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "app/models/print_job.h"

// Where the failed-print queue keeps its jobs: the print_jobs table. Operations are
// synchronous and throw on storage errors; every write emits printQueueUpdated afterwards.
class PrintJobStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Inserts the job, replacing a row with the same id.
    virtual void upsertPrintJob(const PrintJob& job) = 0;
    // Sets status and updated_at, and the three others when given.
    virtual void updatePrintJobStatus(const QString& id, const QString& status, std::optional<qint64> retryCount = {},
                                      std::optional<QString> lastError = {}, std::optional<QString> targetPrinter = {}) = 0;
    virtual void deletePrintJob(const QString& id) = 0;
    // At most 100 jobs in "pending", "retrying" or "failed", oldest created_at first.
    virtual QList<PrintJob> getPendingOrFailedPrintJobs() = 0;
    // Puts jobs left "retrying" (the process stopped during their retry) back to "failed";
    // returns how many.
    virtual int resetInterruptedPrintJobs() = 0;

signals:
    void printQueueUpdated();
};

// The store kept in memory, until the queue is given the database's print_jobs table.
class InMemoryPrintJobStore : public PrintJobStore {
    Q_OBJECT

public:
    explicit InMemoryPrintJobStore(QObject* parent = nullptr);

    void setClock(std::function<QDateTime()> clock);

    void upsertPrintJob(const PrintJob& job) override;
    void updatePrintJobStatus(const QString& id, const QString& status, std::optional<qint64> retryCount = {},
                              std::optional<QString> lastError = {}, std::optional<QString> targetPrinter = {}) override;
    void deletePrintJob(const QString& id) override;
    QList<PrintJob> getPendingOrFailedPrintJobs() override;
    int resetInterruptedPrintJobs() override;

    // Every row, whatever its status.
    QList<PrintJob> allJobs() const;

private:
    std::vector<PrintJob> _rows;
    std::function<QDateTime()> _clock;
};
