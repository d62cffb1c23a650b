#pragma once

#include <QFuture>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The local diagnostics log: kavri_logs/kavri_diagnostics.log below the documents folder, with
// one older generation kept as "kavri_diagnostics.log.prev". Nothing is sent anywhere.
//
// Threading: the public operations are called on the UI thread. Every file access runs on one
// private worker thread, in the order the calls were made, so the UI thread never waits on the
// disk; the returned futures complete once the work is done. Only the last-chance handlers for
// fatal messages and std::terminate write synchronously, because the process ends right after.
//
// The log writes exactly the texts it is given; callers never pass secrets to it.
class CrashTelemetryService {
public:
    static constexpr qint64 maxLogBytes = 2097152;
    static constexpr int stackTraceLines = 16;
    static constexpr char logFolderName[] = "kavri_logs";
    static constexpr char logFileName[] = "kavri_diagnostics.log";
    static constexpr char toolkitErrorLabel[] = "QtMessage";
    static constexpr char dispatcherErrorLabel[] = "PlatformDispatcher";

    static CrashTelemetryService& instance();

    // documentsDirectory: the folder that receives kavri_logs; empty asks the platform's path
    // provider (the temporary folder when it has none).
    explicit CrashTelemetryService(const QString& documentsDirectory = QString());
    ~CrashTelemetryService();
    CrashTelemetryService(const CrashTelemetryService&) = delete;
    CrashTelemetryService& operator=(const CrashTelemetryService&) = delete;

    // Idempotent; a failed first init leaves the log off for the life of the object.
    QFuture<void> init();
    // Chains a Qt message handler (warnings, critical and fatal messages become ERROR entries),
    // a std::terminate handler and the application's handler of errors thrown out of an event's
    // handling (recorded, and the till goes on) in front of those in place. Undone by the
    // destructor.
    void installGlobalHandlers();

    QFuture<void> logEvent(const QString& level, const QString& message);
    QFuture<void> recordError(const QString& error, const QStringList& stackTrace, const QString& context);
    QFuture<QString> readRecentLogs(int maxLines);
    // The written path, or none when the report could not be written.
    QFuture<std::optional<QString>> exportDiagnosticsReport(const QString& path);

    bool isInitialized() const;
    // Empty while the log is off.
    QString logFilePath() const;

    // "[context] error", then the first 16 stack lines, each on its own line indented by two spaces.
    static QString errorMessage(const QString& error, const QStringList& stackTrace, const QString& context);
    // "[yyyy-MM-dd HH:mm:ss.zzz] [LEVEL] message\n" in UTF-8.
    static QByteArray entryText(const QString& level, const QString& message);

private:
    void appendNow(const QByteArray& entry);
    QString readRecentNow(int maxLines);
    void writeSynchronously(const QString& level, const QString& message);
    QString resolveDocumentsDirectory() const;
    // Runs the work on the writer thread after every task queued before it.
    void enqueue(std::function<void()> work);
    template <typename T, typename Work>
    QFuture<T> queued(Work work);
    void workerLoop();

    friend struct CrashTelemetryHandlers;

    QString _documentsDirectory;
    bool _initialized = false;
    mutable QMutex _pathMutex;
    QString _logPath;
    QMutex _fileMutex;
    std::mutex _queueMutex;
    std::condition_variable _queueReady;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    bool _handlersInstalled = false;
    std::thread _worker;  // last: it starts once everything it uses exists
};
