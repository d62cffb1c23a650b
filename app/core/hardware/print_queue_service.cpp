/*
 * Keeps failed print payloads in a store and sends them again, one attempt per job at a time. A
 * job enters through enqueueFailedJob as "failed", turns "retrying" in retryJob, and ends as
 * "printed" or goes back to "failed"; sendToTarget picks the transport from the job's target text.
 * _jobs is only a cached copy of the store's waiting list, so a method that needs the new state
 * calls refresh first. _inFlight, _reroutedInFlight and _retryInProgress have no lock, so the
 * retry continuations take this service as context and run in its thread. Set the store before
 * initRuntime, which resets, subscribes and loads in that order.
 */
#include "core/hardware/print_queue_service.h"

#include <QRegularExpression>
#include <QUuid>

#include <memory>

#include "core/hardware/print_job_store.h"
#include "core/hardware/printer_service.h"
#include "utils/log.h"

namespace {

// The same three statuses the store lists as waiting, "retrying" included, so the count does not
// dip while a job is being sent.
bool isWaiting(const PrintJob& job)
{
    return job.status == QLatin1String("failed") || job.status == QLatin1String("pending")
           || job.status == QLatin1String("retrying");
}

QString trimmedOrEmpty(const QString& text)
{
    return text.trimmed();
}

} // namespace

PrintQueueService& PrintQueueService::instance()
{
    static PrintQueueService service(PrinterService::instance());
    return service;
}

PrintQueueService::PrintQueueService(PrinterService& printer, QObject* parent)
    : QObject(parent)
    , _store(new InMemoryPrintJobStore(this))
    , _printer(printer)
    , _clock([] { return QDateTime::currentDateTime(); })
{
}

void PrintQueueService::setStore(PrintJobStore* store)
{
    if (_queueSubscription)
        disconnect(_queueSubscription);
    const bool wasAttached = bool(_queueSubscription);
    _queueSubscription = {};
    _store = store;
    if (wasAttached)
        attachDatabaseListener();
}

void PrintQueueService::setClock(std::function<QDateTime()> clock)
{
    _clock = std::move(clock);
}

// Read by startAutoRetry only: a timer already running keeps its old interval.
void PrintQueueService::setAutoRetryInterval(int milliseconds)
{
    _autoRetryIntervalMs = milliseconds;
}

// Counted from the cached list, which the store limits to 100 jobs, so a longer queue still counts
// as 100.
int PrintQueueService::failedCount() const
{
    return int(std::count_if(_jobs.begin(), _jobs.end(), isWaiting));
}

void PrintQueueService::refresh()
{
    if (!_store)
        return;
    try {
        _jobs = _store->getPendingOrFailedPrintJobs();
    } catch (const std::exception& error) {
        // A failed read keeps the previous list and count and emits nothing.
        kWarning("PrintQueueService") << "refresh error:" << error.what();
        return;
    }
    const int count = failedCount();
    const bool countChanged = count != _failedCount;
    // Stored before either signal, so a slot calling failedCountNotifier gets the new value. An
    // unchanged count silences failedCountChanged but not changed.
    _failedCount = count;
    if (countChanged)
        emit failedCountChanged(count);
    emit changed();
}

void PrintQueueService::attachDatabaseListener()
{
    if (_queueSubscription || !_store)
        return;
    // Queued: the store announces a write from inside the writer's call.
    _queueSubscription = connect(_store, &PrintJobStore::printQueueUpdated, this, &PrintQueueService::refresh,
                                 Qt::QueuedConnection);
}

PrintJob PrintQueueService::enqueueFailedJob(const QByteArray& bytes, const QString& jobType, const QString& lastError,
                                             const QString& orderRef, const QString& targetPrinter)
{
    const QDateTime now = _clock();
    PrintJob job;
    job.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    job.created_at = now;
    job.updated_at = now;
    // Blank texts fall back to a default and others are trimmed: "  " becomes "receipt", " kitchen
    // " becomes "kitchen".
    job.job_type = trimmedOrEmpty(jobType).isEmpty() ? QStringLiteral("receipt") : jobType.trimmed();
    job.target_printer = trimmedOrEmpty(targetPrinter).isEmpty() ? QStringLiteral("Imprimante Principale") : targetPrinter.trimmed();
    if (!orderRef.trimmed().isEmpty())
        job.order_ref = orderRef.trimmed();
    job.payload_base64 = bytes.isEmpty() ? QString() : QString::fromLatin1(bytes.toBase64());
    if (!lastError.trimmed().isEmpty())
        job.last_error = lastError.trimmed();
    job.status = QStringLiteral("failed");
    job.retry_count = 0;
    if (!_store)
        throw std::runtime_error("File d'impression indisponible.");
    _store->upsertPrintJob(job);
    // The queued notification arrives later, so the list is reloaded here for callers that read
    // jobs() at once.
    refresh();
    return job;
}

int PrintQueueService::queueUnprinted(const PrinterResult& result, const QString& orderRef)
{
    int queued = 0;
    for (const UnprintedDocument& document : result.unprinted) {
        // Without bytes there is nothing to send again, so the document is neither queued nor
        // counted.
        if (document.bytes.isEmpty())
            continue;
        try {
            enqueueFailedJob(document.bytes, document.jobType, document.errorMessage, orderRef, document.target);
            ++queued;
        } catch (const std::exception& error) {
            kWarning("PrintQueueService") << "failed print of" << orderRef << "not queued:" << error.what();
        }
    }
    return queued;
}

void PrintQueueService::initRuntime(bool autoRetry)
{
    if (_store) {
        try {
            // Done before the first load, because retryEligibleJobs skips "retrying" jobs: left
            // so, they would not be sent automatically. A storage error here is logged and
            // start-up goes on.
            const int interrupted = _store->resetInterruptedPrintJobs();
            if (interrupted > 0)
                kDebug("PrintQueueService") << interrupted << "interrupted job(s) put back to failed";
        } catch (const std::exception& error) {
            kWarning("PrintQueueService") << "reset of interrupted jobs failed:" << error.what();
        }
    }
    attachDatabaseListener();
    refresh();
    if (autoRetry && !_autoRetryTimer)
        startAutoRetry();
}

void PrintQueueService::startAutoRetry()
{
    _autoRetryTimer = std::make_unique<QTimer>();
    _autoRetryTimer->setInterval(_autoRetryIntervalMs);
    connect(_autoRetryTimer.get(), &QTimer::timeout, this, [this] { retryEligibleJobs(); });
    _autoRetryTimer->start();
}

void PrintQueueService::stopAutoRetry()
{
    _autoRetryTimer.reset();
}

std::optional<PrintJob> PrintQueueService::findJob(const QString& id)
{
    // Looks in the cached list first, then once more after a reload, so an id just written by
    // someone else is found. Returns a copy, since any refresh replaces _jobs.
    for (int pass = 0; pass < 2; ++pass) {
        for (const PrintJob& job : _jobs)
            if (job.id == id)
                return job;
        if (pass == 0)
            refresh();
    }
    return std::nullopt;
}

// Sends the eligible jobs one after another and answers how many printed. While a run is going on,
// another call, such as the next timer tick, answers 0 at once.
QFuture<int> PrintQueueService::retryEligibleJobs()
{
    if (_retryInProgress)
        return QtFuture::makeReadyFuture(0);
    _retryInProgress = true;
    refresh();
    // Only the ids are kept: each attempt refreshes _jobs, and a job discarded meanwhile is not
    // found by retryJob and counts as not printed.
    auto ids = std::make_shared<QList<QString>>();
    // The limit applies here and not in retryJob: a job with retry_count 4 is sent and stored with
    // 5, after which 5 < 5 keeps it out of automatic runs while a retry by hand still works.
    for (const PrintJob& job : _jobs)
        if ((job.status == QLatin1String("pending") || job.status == QLatin1String("failed")) && job.retry_count < kMaxAttempts)
            ids->append(job.id);
    auto promise = std::make_shared<QPromise<int>>();
    QFuture<int> future = promise->future();
    promise->start();
    retryNext(ids, std::make_shared<int>(0), promise);
    return future;
}

void PrintQueueService::retryNext(std::shared_ptr<QList<QString>> ids, std::shared_ptr<int> printed,
                                  std::shared_ptr<QPromise<int>> promise)
{
    if (ids->isEmpty()) {
        _retryInProgress = false;
        promise->addResult(*printed);
        promise->finish();
        return;
    }
    const QString id = ids->takeFirst();
    retryJob(id).then(this, [this, ids, printed, promise](bool ok) {
        if (ok)
            ++*printed;
        retryNext(ids, printed, promise);
    });
}

QFuture<PrinterResult> PrintQueueService::sendToTarget(const QByteArray& bytes, const QString& target)
{
    PrinterService& printer = _printer;
    const QString trimmed = target.trimmed();
    const QString lower = trimmed.toLower();
    // These texts all mean the main printer; "Imprimante Principale" is what enqueueFailedJob and
    // availableRerouteTargets write when they have no other name.
    if (lower.isEmpty() || lower == QLatin1String("default") || lower == QLatin1String("receipt")
        || lower == QLatin1String("imprimante principale"))
        return printer.sendBytesToPrinter(bytes);
    // A one-digit port is no printer's: such a text names a spooler queue.
    static const QRegularExpression ipv4(QStringLiteral("^(\\d{1,3}(?:\\.\\d{1,3}){3})(?::(\\d{2,5}))?$"));
    const QRegularExpressionMatch address = ipv4.match(trimmed);
    if (address.hasMatch()) {
        // Group 2 is empty when no port is given: an address alone goes to port 9100, one ending
        // in ":9101" to port 9101.
        const int port = address.captured(2).isEmpty() ? 9100 : address.captured(2).toInt();
        return printer.printOverNetwork(address.captured(1), port, bytes);
    }
    if (lower == QLatin1String("usb"))
        return printer.printOverUsb(bytes);
    if (trimmed.startsWith(QLatin1String("/dev/")))
        return printer.printOverUsb(bytes, 1, trimmed);
    PrintOverrides overrides;
    overrides.printerTypeOverride = QStringLiteral("system");
    overrides.systemPrinterOverride = trimmed;
    return printer.sendBytesToPrinter(bytes, overrides);
}

QFuture<bool> PrintQueueService::retryJob(const QString& id)
{
    if (_inFlight.contains(id))
        return QtFuture::makeReadyFuture(false);
    const std::optional<PrintJob> found = findJob(id);
    if (!found || !_store)
        return QtFuture::makeReadyFuture(false);
    const PrintJob job = *found;
    _inFlight.insert(id);
    const auto finish = [this, id](bool printed, const QString& error) {
        // The mark goes first: the retryJob call below would otherwise refuse the job as still
        // being sent.
        _inFlight.remove(id);
        const bool reroutedMeanwhile = _reroutedInFlight.remove(id);
        try {
            // The empty string clears the previous error, while nullopt leaves retry_count as it
            // was counted at the start of the attempt.
            if (printed)
                _store->updatePrintJobStatus(id, QStringLiteral("printed"), std::nullopt, QString());
            else
                _store->updatePrintJobStatus(id, QStringLiteral("failed"), std::nullopt, error);
        } catch (const std::exception& failure) {
            kWarning("PrintQueueService") << "status update failed:" << failure.what();
        }
        refresh();
        // The attempt that was running when the cashier picked another printer went to the old
        // one; the job goes to the new one as soon as that attempt has failed.
        if (!printed && reroutedMeanwhile)
            retryJob(id);
        return printed;
    };
    QByteArray bytes;
    try {
        // The attempt is counted before sending, so one cut short by a stopped process still
        // counts.
        _store->updatePrintJobStatus(id, QStringLiteral("retrying"), job.retry_count + 1);
        bytes = job.rawBytes();
    } catch (const std::exception& error) {
        return QtFuture::makeReadyFuture(finish(false, QStringLiteral("Échec impression : ") + QString::fromUtf8(error.what())));
    }
    // A job with an empty payload has nothing to send and is closed as printed, which takes it off
    // the waiting list.
    if (bytes.isEmpty())
        return QtFuture::makeReadyFuture(finish(true, QString()));
    const QString target = job.target_printer;
    return sendToTarget(bytes, target).then(this, [finish, target](const PrinterResult& result) {
        return finish(result.success, QStringLiteral("Imprimante indisponible (") + target + QStringLiteral(")."));
    });
}

QFuture<bool> PrintQueueService::rerouteJob(const QString& id, const QString& target)
{
    if (target.trimmed().isEmpty() || !findJob(id) || !_store)
        return QtFuture::makeReadyFuture(false);
    if (_inFlight.contains(id)) {
        // An attempt is on its way to the old printer: the new target is kept (a second send
        // now could print the ticket twice) and taken when that attempt ends.
        _store->updatePrintJobStatus(id, QStringLiteral("retrying"), std::nullopt, QString(), target.trimmed());
        // The false below means only that this call printed nothing: finish sends the job to the
        // new target if the running attempt fails, and drops the mark if it printed.
        _reroutedInFlight.insert(id);
        refresh();
        return QtFuture::makeReadyFuture(false);
    }
    // The nullopt keeps the attempt count: a reroute gives no fresh series of automatic retries.
    _store->updatePrintJobStatus(id, QStringLiteral("pending"), std::nullopt, QString(), target.trimmed());
    // Needed before retryJob: findJob takes the cached copy first, which would still carry the old
    // target.
    refresh();
    return retryJob(id);
}

void PrintQueueService::discardJob(const QString& id)
{
    if (_store)
        _store->deletePrintJob(id);
    refresh();
}

void PrintQueueService::discardOtherJobsOf(const QString& jobType, const QString& orderRef, const QString& kept)
{
    if (!_store)
        return;
    refresh();
    bool discarded = false;
    // Deleting inside the loop works because the listener is connected as queued: refresh cannot
    // replace _jobs until the loop is over.
    for (const PrintJob& job : _jobs) {
        // A job without order_ref compares as an empty text, so an empty orderRef matches it.
        if (job.id == kept || _inFlight.contains(job.id) || job.job_type != jobType || job.order_ref.value_or(QString()) != orderRef)
            continue;
        _store->deletePrintJob(job.id);
        discarded = true;
    }
    if (discarded)
        refresh();
}

QFuture<QStringList> PrintQueueService::availableRerouteTargets() const
{
    auto targets = std::make_shared<QStringList>();
    // Keeps the order of first appearance and drops blanks and repeats; the comparison is
    // case-sensitive.
    const auto add = [targets](const QString& target) {
        const QString trimmed = target.trimmed();
        if (!trimmed.isEmpty() && !targets->contains(trimmed))
            *targets << trimmed;
    };
    const auto finish = [targets] {
        if (targets->isEmpty())
            *targets << QStringLiteral("Imprimante Principale");
        return *targets;
    };
    PrinterService& printer = _printer;
    const PrinterSettings main = printer.settings();
    // Written as address:port, the form sendToTarget reads back.
    if (main.printerType.trimmed() == QLatin1String("network") && !main.printerIp.trimmed().isEmpty())
        add(main.printerIp.trimmed() + QLatin1Char(':') + QString::number(main.printerPort));
    add(main.selectedSystemPrinter);
    const KitchenTicketSettings kitchen = printer.kitchenSettings();
    for (const auto& [code, defaults] : StationPrinterConfig::defaultConfigs()) {
        const StationPrinterConfig config = kitchen.configForStation(kitchenStationFromString(code));
        const QString type = config.printerType.trimmed();
        if (type == QLatin1String("network") && !config.printerIp.trimmed().isEmpty())
            add(config.printerIp.trimmed() + QLatin1Char(':') + QString::number(config.printerPort));
        else if (type == QLatin1String("system"))
            add(config.systemPrinterName);
    }
    // The lambdas hold the list and not the service, so the answer does not depend on the service
    // still existing.
    return printer.getAvailableSystemPrinters().then([add, finish](const QStringList& listed) {
        for (const QString& name : listed)
            add(name);
        return finish();
    });
}

QString PrintQueueService::iconForJobType(const QString& type)
{
    const QString key = type.trimmed().toLower();
    if (key == QLatin1String("kitchen"))
        return QStringLiteral("soup_kitchen");
    if (key == QLatin1String("prebill"))
        return QStringLiteral("receipt_long");
    if (key == QLatin1String("zreport"))
        return QStringLiteral("summarize");
    if (key == QLatin1String("voucher"))
        return QStringLiteral("confirmation_number");
    if (key == QLatin1String("delivery"))
        return QStringLiteral("delivery_dining");
    return QStringLiteral("receipt");
}

QString PrintQueueService::labelForJobType(const QString& type)
{
    const QString key = type.trimmed().toLower();
    if (key == QLatin1String("receipt"))
        return QStringLiteral("Ticket Caisse");
    if (key == QLatin1String("kitchen"))
        return QStringLiteral("Bon Cuisine");
    if (key == QLatin1String("prebill"))
        return QStringLiteral("Pré-Addition");
    if (key == QLatin1String("zreport"))
        return QStringLiteral("Clôture Z");
    if (key == QLatin1String("voucher"))
        return QStringLiteral("Bon d'Avoir");
    if (key == QLatin1String("delivery"))
        return QStringLiteral("Bon Livraison");
    // An unknown type is shown as written, trimmed; a blank one as "Impression".
    return type.trimmed().isEmpty() ? QStringLiteral("Impression") : type.trimmed();
}
