#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "core/hardware/printer_result.h"
#include "app/models/print_job.h"

class PosDatabase;
class PrinterService;
class PrintJobStore;

// Keeps failed prints so that no ticket is lost: each becomes a job of the store with its raw
// bytes, retried every 20 seconds up to 5 times, or by hand (retry, reroute, discard).
// Runs on the UI thread; sends go through the printer service's asynchronous transports.
class PrintQueueService : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxAttempts = 5;
    static constexpr int kAutoRetryIntervalMs = 20000;

    static PrintQueueService& instance();
    // The printer service sends the jobs again; it is not owned and must outlive the queue.
    explicit PrintQueueService(PrinterService& printer, QObject* parent = nullptr);

    // The store of the jobs; not owned.
    void setStore(PrintJobStore* store);
    // The call start-up makes once the tenant database is open, before initRuntime: the jobs
    // are kept from then on in its print_jobs table (a store owned by this service). Jobs
    // queued in memory before then are moved into it, so none is lost.
    void useDatabase(PosDatabase& database);
    void setClock(std::function<QDateTime()> clock);
    void setAutoRetryInterval(int milliseconds);

    QList<PrintJob> jobs() const { return _jobs; }
    int failedCount() const;
    int failedCountNotifier() const { return _failedCount; }

    void refresh();
    void attachDatabaseListener();
    // Store errors reach the caller.
    PrintJob enqueueFailedJob(const QByteArray& bytes, const QString& jobType, const QString& lastError,
                              const QString& orderRef, const QString& targetPrinter);
    // Keeps every document of a failed print that came back with its bytes; returns how many
    // were queued. Never throws: a job that cannot be stored is logged.
    int queueUnprinted(const PrinterResult& result, const QString& orderRef);

    // Puts jobs that a stopped process left "retrying" back to "failed", listens to the store,
    // loads the jobs and, when asked, starts the automatic retry.
    void initRuntime(bool autoRetry);
    void startAutoRetry();
    void stopAutoRetry();
    bool isAutoRetryRunning() const { return _autoRetryTimer && _autoRetryTimer->isActive(); }

    QFuture<int> retryEligibleJobs();
    // Answers false at once, printing nothing, for a job already being sent (isSending).
    QFuture<bool> retryJob(const QString& id);
    // The job is being sent now (by the automatic retry, a retry of all, or a tap).
    bool isSending(const QString& id) const { return _inFlight.contains(id); }
    QFuture<bool> rerouteJob(const QString& id, const QString& target);
    void discardJob(const QString& id);
    // Discards the waiting jobs of one document (its type and order reference) but `kept`,
    // leaving alone one being sent: a document printed, or queued again, waits only once.
    void discardOtherJobsOf(const QString& jobType, const QString& orderRef, const QString& kept = QString());

    // The printers a job can be sent to instead: the main network and system printers, the
    // stations' own printers, then what the spooler lists; "Imprimante Principale" when none.
    QFuture<QStringList> availableRerouteTargets() const;

    static QString labelForJobType(const QString& type);
    // The icon font's name of the job type's pictogram.
    static QString iconForJobType(const QString& type);

signals:
    // Emitted on every reload, and with the waiting count for the sales screen's badge.
    void changed();
    void failedCountChanged(int count);

private:
    std::optional<PrintJob> findJob(const QString& id);
    QFuture<PrinterResult> sendToTarget(const QByteArray& bytes, const QString& target);
    void retryNext(std::shared_ptr<QList<QString>> ids, std::shared_ptr<int> printed,
                   std::shared_ptr<QPromise<int>> promise);

    QList<PrintJob> _jobs;
    int _failedCount = 0;
    std::unique_ptr<QTimer> _autoRetryTimer;
    int _autoRetryIntervalMs = kAutoRetryIntervalMs;
    QMetaObject::Connection _queueSubscription;
    bool _retryInProgress = false;
    // The jobs being sent now: a second attempt at one of them (the cashier's retry or reroute
    // while the automatic run sends it) is refused, so that no ticket prints twice.
    QSet<QString> _inFlight;
    // Jobs given another printer while an attempt on the old one was running.
    QSet<QString> _reroutedInFlight;
    QPointer<PrintJobStore> _store;
    PrinterService& _printer;
    std::function<QDateTime()> _clock;
};
