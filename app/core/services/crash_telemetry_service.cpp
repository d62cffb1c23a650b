/*
 * Appends time-stamped entries to a local diagnostics file and hooks Qt messages, std::terminate
 * and uncaught event errors so that they land there too. Ordinary writes and reads become tasks in
 * one mutex-guarded queue that a single worker thread drains in order, while fatal paths skip the
 * queue and append on the thread that is failing. The log path is the on/off switch: until init()
 * has found a writable folder it is empty and entries are dropped. The static hooks reach the
 * service through an atomic pointer, set on installation and cleared by the destructor, and then
 * pass the event on to the handler they displaced.
 */
#include "crash_telemetry_service.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPromise>
#include <QSaveFile>
#include <QSysInfo>

#include "core/platform/guarded_application.h"
#include "core/platform/platform_channels.h"
#include "core/utils/exception_text.h"
#include "update_service.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

// The hooks are process-wide C callbacks; they reach the one service that installed them.
struct CrashTelemetryHandlers {
    // Atomic because the hooks may run on any thread that logs or fails. Null means that no
    // service is installed, and the hooks then only forward.
    static std::atomic<CrashTelemetryService*> target;
    static QtMessageHandler previousMessageHandler;
    static std::terminate_handler previousTerminateHandler;
    static GuardedApplication::ErrorHandler previousUncaughtHandler;
    // Set while a hook is recording, so a message raised by the recording itself goes straight to
    // the previous handler instead of recursing. It is per thread: other threads can still record
    // meanwhile.
    static thread_local bool inHandler;

    static QString describe(const std::exception_ptr& error) { return exceptionText(error, QStringLiteral("exception inconnue")); }

    // An error thrown out of an event's handling: recorded, and the till goes on.
    static void onUncaught(std::exception_ptr error)
    {
        // Loaded once, so the test and the call use the same pointer.
        CrashTelemetryService* service = target.load();
        if (service && error)
            service->recordError(describe(error), {}, QString::fromLatin1(CrashTelemetryService::dispatcherErrorLabel));
        if (previousUncaughtHandler)
            previousUncaughtHandler(error);
    }

    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        CrashTelemetryService* service = target.load();
        // Debug and info messages are not recorded; they still reach the previous handler below.
        if (service && !inHandler && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)) {
            inHandler = true;
            QString where;
            if (context.function)
                where = QString::fromUtf8(context.function);
            else if (context.file)
                where = QStringLiteral("%1:%2").arg(QString::fromUtf8(context.file)).arg(context.line);
            // Qt leaves function and file null when message context is not compiled in, as is its
            // default in release builds.
            if (where.isEmpty())
                where = QString::fromLatin1(CrashTelemetryService::toolkitErrorLabel);
            const QString message = CrashTelemetryService::errorMessage(text, {}, where);
            // Qt ends the process once the handler returns from a fatal message, so a queued entry
            // might never be written.
            if (type == QtFatalMsg)
                service->writeSynchronously(QStringLiteral("ERROR"), message);
            else
                service->logEvent(QStringLiteral("ERROR"), message);
            inHandler = false;
        }
        if (previousMessageHandler) {
            previousMessageHandler(type, context, text);
        } else {
            const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit();
            std::fprintf(stderr, "%s\n", line.constData());
            std::fflush(stderr);
        }
    }

    static void onTerminate()
    {
        CrashTelemetryService* service = target.load();
        if (service && !inHandler) {
            inHandler = true;
            QString error = QStringLiteral("std::terminate");
            // Null when std::terminate was called with no exception in flight; the generic text
            // then stays.
            if (std::exception_ptr current = std::current_exception())
                error = describe(current);
            void* frames[64];
            const int count = backtrace(frames, 64);
            QStringList stack;
            if (char** symbols = backtrace_symbols(frames, count)) {
                for (int i = 0; i < count; ++i)
                    stack << QString::fromLocal8Bit(symbols[i]);
                // backtrace_symbols() allocates the array and its strings as one block, so only
                // the array itself is freed.
                std::free(symbols);
            }
            service->writeSynchronously(
                QStringLiteral("ERROR"),
                CrashTelemetryService::errorMessage(error, stack, QString::fromLatin1(CrashTelemetryService::dispatcherErrorLabel)));
            inHandler = false;
        }
        if (previousTerminateHandler)
            previousTerminateHandler();
        // A terminate handler must not return; this covers a previous handler that is absent or
        // comes back.
        std::abort();
    }
};

std::atomic<CrashTelemetryService*> CrashTelemetryHandlers::target{nullptr};
QtMessageHandler CrashTelemetryHandlers::previousMessageHandler = nullptr;
std::terminate_handler CrashTelemetryHandlers::previousTerminateHandler = nullptr;
GuardedApplication::ErrorHandler CrashTelemetryHandlers::previousUncaughtHandler = nullptr;
thread_local bool CrashTelemetryHandlers::inHandler = false;

CrashTelemetryService& CrashTelemetryService::instance()
{
    static CrashTelemetryService service;
    return service;
}

// Wraps the work in a task that fulfils a future. The promise sits behind a shared_ptr because
// std::function needs a copyable callable and QPromise can only be moved. The void case has no
// result to add, so it just finishes.
template <typename T, typename Work>
QFuture<T> CrashTelemetryService::queued(Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    enqueue([promise, work = std::move(work)]() mutable {
        if constexpr (std::is_void_v<T>)
            work();
        else
            promise->addResult(work());
        promise->finish();
    });
    return future;
}

CrashTelemetryService::CrashTelemetryService(const QString& documentsDirectory)
    : _documentsDirectory(documentsDirectory), _worker([this]() { workerLoop(); })
{
}

void CrashTelemetryService::enqueue(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.push_back(std::move(work));
    }
    _queueReady.notify_one();
}

// Takes one task at a time until the service stops. The task is moved out and run after the lock
// is released, so callers can go on queueing while the disk is busy.
void CrashTelemetryService::workerLoop()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            // Stopping alone does not end the loop: the wait also returns while tasks remain, and
            // the worker leaves only once the queue is empty.
            _queueReady.wait(lock, [this]() { return _stopping || !_queue.empty(); });
            if (_queue.empty())
                return;  // stopping, and everything queued has been written
            work = std::move(_queue.front());
            _queue.pop_front();
        }
        work();
    }
}

// Puts the previous handlers back first, then lets the worker drain the queue and joins it. The
// join must come before the members go, since queued tasks use this object, and a std::thread
// destroyed while joinable terminates the process.
CrashTelemetryService::~CrashTelemetryService()
{
    if (_handlersInstalled && CrashTelemetryHandlers::target.load() == this) {
        qInstallMessageHandler(CrashTelemetryHandlers::previousMessageHandler);
        std::set_terminate(CrashTelemetryHandlers::previousTerminateHandler);
        GuardedApplication::setUncaughtErrorHandler(CrashTelemetryHandlers::previousUncaughtHandler);
        CrashTelemetryHandlers::target.store(nullptr);
    }
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Changed under the queue mutex, otherwise the worker could test the condition, miss the
        // change and sleep through the notification.
        _stopping = true;
    }
    _queueReady.notify_one();
    _worker.join();
}

QString CrashTelemetryService::resolveDocumentsDirectory() const
{
    if (!_documentsDirectory.isEmpty())
        return _documentsDirectory;
    const PlatformReply reply = PlatformChannels::instance().call(
        QString::fromLatin1(PlatformChannelNames::pathProvider), QStringLiteral("getApplicationDocumentsDirectory"));
    const QString path = reply.isSuccess() ? reply.value.toString() : QString();
    return path.isEmpty() ? QDir::tempPath() : path;
}

QFuture<void> CrashTelemetryService::init()
{
    if (_initialized)
        return QtFuture::makeReadyFuture();
    // Set before the folder is tried, so a failure is not retried. isInitialized() therefore says
    // that init() has run; a non-empty logFilePath() says that the log is on.
    _initialized = true;
    const QString folder = resolveDocumentsDirectory() + QLatin1Char('/') + QLatin1String(logFolderName);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
        kWarning("CrashTelemetryService").nospace() << "init error: cannot use " << folder;
        return QtFuture::makeReadyFuture();
    }
    {
        // The worker and the hooks read the path from other threads, hence the mutex.
        QMutexLocker lock(&_pathMutex);
        _logPath = folder + QLatin1Char('/') + QLatin1String(logFileName);
    }
    // Must follow the assignment of the path, as logEvent() drops entries while it is empty.
    return logEvent(QStringLiteral("INFO"),
                    QStringLiteral("Kavri POS diagnostic log initialized (v%1+%2)")
                        .arg(UpdateService::currentVersion)
                        .arg(UpdateService::currentBuildNumber));
}

bool CrashTelemetryService::isInitialized() const
{
    return _initialized;
}

QString CrashTelemetryService::logFilePath() const
{
    QMutexLocker lock(&_pathMutex);
    return _logPath;
}

QByteArray CrashTelemetryService::entryText(const QString& level, const QString& message)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return (QLatin1Char('[') + stamp + QStringLiteral("] [") + level + QStringLiteral("] ") + message + QLatin1Char('\n')).toUtf8();
}

QString CrashTelemetryService::errorMessage(const QString& error, const QStringList& stackTrace, const QString& context)
{
    QString message = QLatin1Char('[') + context + QStringLiteral("] ") + error;
    QStringList lines;
    // Blank lines are left out and do not count towards the limit: of 20 lines with 2 blank, the
    // first 16 of the 18 others are kept.
    for (const QString& line : stackTrace) {
        if (line.trimmed().isEmpty())
            continue;
        lines << line;
        if (lines.size() == stackTraceLines)
            break;
    }
    if (!lines.isEmpty())
        message += QStringLiteral("\n  ") + lines.join(QStringLiteral("\n  "));
    return message;
}

QFuture<void> CrashTelemetryService::logEvent(const QString& level, const QString& message)
{
    if (logFilePath().isEmpty())
        return QtFuture::makeReadyFuture();
    // Stamped here rather than in the task, so the entry carries the time of the event even if the
    // worker is behind.
    const QByteArray entry = entryText(level, message);
    return queued<void>([this, entry]() { appendNow(entry); });
}

QFuture<void> CrashTelemetryService::recordError(const QString& error, const QStringList& stackTrace, const QString& context)
{
    return logEvent(QStringLiteral("ERROR"), errorMessage(error, stackTrace, context));
}

// Writes on the calling thread, past the queue, so the entry can land in the file ahead of older
// ones still waiting there.
void CrashTelemetryService::writeSynchronously(const QString& level, const QString& message)
{
    if (logFilePath().isEmpty())
        return;
    appendNow(entryText(level, message));
}

// Opens, appends, syncs and closes for each entry: nothing stays buffered in the process, and the
// file is found afresh after a rotation.
void CrashTelemetryService::appendNow(const QByteArray& entry)
{
    const QString path = logFilePath();
    if (path.isEmpty())
        return;
    // Keeps the rotation and the append together when the worker and a synchronous writer meet.
    QMutexLocker lock(&_fileMutex);
    const QByteArray nativePath = QFile::encodeName(path);
    const QFileInfo info(path);
    // The size is tested before the write, so the file may pass the limit by one entry: at exactly
    // 2097152 bytes it is still appended to, and the next entry causes the rotation.
    if (info.exists() && info.size() > maxLogBytes) {
        // rename() replaces an older generation atomically; when it fails, the current file
        // keeps growing rather than being lost.
        const QByteArray previous = QFile::encodeName(path + QStringLiteral(".prev"));
        ::rename(nativePath.constData(), previous.constData());
    }
    // After a rotation O_CREAT starts the new file; mode 0600 lets only its owner read it.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // O_APPEND with one write keeps each entry whole even when another process appends too.
    qsizetype written = 0;
    // write() may take only part of the entry, so the rest is offered again. An interrupted call
    // is retried; another error gives up on what remains.
    while (written < entry.size()) {
        const ssize_t n = ::write(fd, entry.constData() + written, size_t(entry.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    ::fdatasync(fd);
    ::close(fd);
}

// Problems come back as text in place of the log, so a report can still be built around them. A
// negative maxLines returns the whole file and 0 an empty text.
QString CrashTelemetryService::readRecentNow(int maxLines)
{
    const QString path = logFilePath();
    if (path.isEmpty())
        return QStringLiteral("Aucun journal local disponible.");
    QMutexLocker lock(&_fileMutex);
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("Journal vide.");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Erreur de lecture du journal : ") + file.errorString();
    const QString text = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Erreur de lecture du journal : ") + file.errorString();
    QStringList lines = text.split(QLatin1Char('\n'));
    // The newline that ends the last entry yields an empty piece: "a\nb\n" splits into "a", "b"
    // and "". Left in, it would use up one of the maxLines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (maxLines >= 0 && lines.size() > maxLines)
        lines = lines.mid(lines.size() - maxLines);
    return lines.join(QLatin1Char('\n'));
}

QFuture<QString> CrashTelemetryService::readRecentLogs(int maxLines)
{
    // Queued behind earlier entries, so the text includes what was logged before this call.
    return queued<QString>([this, maxLines]() { return readRecentNow(maxLines); });
}

QFuture<std::optional<QString>> CrashTelemetryService::exportDiagnosticsReport(const QString& path)
{
    const QString generated = IsoDateTime::toText(QDateTime::currentDateTime());
    const QString version = UpdateService::currentVersion;
    const QString build = QString::number(UpdateService::currentBuildNumber);
    return queued<std::optional<QString>>([this, path, generated, version, build]() -> std::optional<QString> {
        // Calls the reader directly because this already runs on the worker: waiting here for a
        // queued read would block the only thread able to run it.
        const QString recent = readRecentNow(400);
        QString report;
        report += QStringLiteral("=== KAVRI POS DIAGNOSTIC REPORT ===\n");
        report += QStringLiteral("Generated: ") + generated + QLatin1Char('\n');
        report += QStringLiteral("Version: ") + version + QStringLiteral(" (Build ") + build + QStringLiteral(")\n");
        report += QStringLiteral("OS: ") + QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion() + QLatin1Char('\n');
        report += QStringLiteral("=== RECENT LOGS ===\n");
        report += recent + QLatin1Char('\n');
        // QSaveFile writes to a temporary file and renames it on commit, so a failed export leaves
        // an existing file at this path as it was. A failed write also makes commit() fail, which
        // is why write() is not tested.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
        file.write(report.toUtf8());
        if (!file.commit())
            return std::nullopt;
        return path;
    });
}

void CrashTelemetryService::installGlobalHandlers()
{
    if (_handlersInstalled)
        return;
    _handlersInstalled = true;
    // Stored before the hooks go in, so that they find the service from their first call.
    CrashTelemetryHandlers::target.store(this);
    CrashTelemetryHandlers::previousMessageHandler = qInstallMessageHandler(&CrashTelemetryHandlers::onMessage);
    CrashTelemetryHandlers::previousTerminateHandler = std::set_terminate(&CrashTelemetryHandlers::onTerminate);
    CrashTelemetryHandlers::previousUncaughtHandler = GuardedApplication::setUncaughtErrorHandler(&CrashTelemetryHandlers::onUncaught);
}
