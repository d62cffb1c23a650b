#pragma once

#include <QDateTime>
#include <QDir>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "core/services/backup_service_config.h"
#include "core/services/backup_service_operation_result.h"
#include "core/services/backup_service_snapshot_info.h"

class PosDatabase;

// Makes, checks, lists and restores copies of the tenant's SQLite database in
// <documents>/kavri_backups, optionally mirrored into a folder of the user's choosing.
//
// Copies are taken with VACUUM INTO on the database's one connection, so a copy never holds a
// half-written transaction, and each counts as made only after SQLite's integrity check of the
// copy passed. Each folder keeps the 14 newest copies of each tenant; files the service did
// not name are never deleted.
//
// Threading: the synchronous operations may run on any thread and never throw (the listing
// excepted); one operation runs at a time. The Async forms run on the service's own worker and
// report through their QFuture, so the UI thread never waits on a copy. The settings are read
// on the calling thread when an operation starts; the time of the last backup is handed back
// to the recorder on the service's thread.
class BackupService : public QObject {
    Q_OBJECT

public:
    static constexpr int kKeptBackups = 14;
    static constexpr const char* kBackupsFolder = "kavri_backups";

    // The process-wide service, over PosDatabase::instance().
    static BackupService& instance();

    explicit BackupService(PosDatabase& database, QObject* parent = nullptr);
    ~BackupService() override;

    // Where the settings come from: the settings store installs a function that builds the
    // config from its fields. Without one, the service's own config (setConfig) is used.
    void setConfigSource(std::function<BackupConfig()> source);
    void setConfig(const BackupConfig& config);
    BackupConfig config() const;
    // Receives the time of each successful backup (StationSettings::recordLastBackupAt). Without
    // one, the service's own config keeps it.
    void setLastBackupRecorder(std::function<void(const QDateTime&)> recorder);

    BackupOperationResult createBackup(const QString& kind);
    // (message, ok): whether `path` is a sound SQLite file of this system that this version can
    // open (none of a newer schema). Never touches the active database.
    static std::pair<QString, bool> verifyBackupFile(const QString& path);
    // Every ".db" file of the backups folder, newest first; throws when the folder cannot be read.
    QList<BackupSnapshotInfo> listBackups() const;
    BackupOperationResult restoreFromBackup(const QString& path);
    // The daily backup when due; none when automatic backups are off, in a test run, or when a
    // backup was already made today.
    std::optional<BackupOperationResult> runDailyBackupIfNeeded();
    // <documents>/kavri_backups, created when missing.
    static QDir getBackupsDirectory();

    QFuture<BackupOperationResult> createBackupAsync(const QString& kind);
    QFuture<BackupOperationResult> restoreFromBackupAsync(const QString& path);
    QFuture<std::optional<BackupOperationResult>> runDailyBackupIfNeededAsync();

    // The file name of a backup: "kavri_" + tenant + "_" + kind + "_" + yyyyMMdd_HHmmss + ".db".
    static QString backupFileName(const QString& tenant, const QString& kind, const QDateTime& time);
    // The kind as it stands in a file name: A–Z, a–z, 0–9, "_" and "-" only, "auto" when empty.
    static QString sanitizeKind(const QString& kind);
    // The tenant whose backup this file name is, or none when the service did not name it.
    static std::optional<QString> tenantOfBackupFileName(const QString& fileName);
    static QString kindLabelForFileName(const QString& fileName);
    // The name for the n-th backup of one second: the name itself for the first, then with
    // "_2", "_3", ... after its time.
    static QString numberedFileName(const QString& fileName, int attempt);
    // Where a backup is written before it bears its name; such a file left by a copy cut short
    // is removed at the next pruning.
    static QString partialCopyPath(const QString& path);

    // Keeps the kKeptBackups newest backups of `tenant` in `folder`, deleting older ones;
    // `sparedPath` (a file about to be restored) is never deleted nor counted.
    // sparedPath is neither counted nor deleted; madePath counts among those kept and is never deleted.
    static void _pruneOldBackups(const QDir& folder, const QString& tenant, const QString& sparedPath = QString(),
        const QString& madePath = QString());

signals:
    // After a successful restore, on the service's thread: the change streams of the other
    // areas (shifts, restaurant, kitchen display) re-announce themselves from here.
    void databaseRestored(const QString& path);

private:
    // A copy written under a name no listing reads, waiting for its check and its name.
    struct PendingCopy {
        QString path;
        QString part;
        QString tenant;
    };

    BackupOperationResult _createBackup(const QString& kind, const BackupConfig& config, const QString& sparedPath);
    // Reserves the first free name of a backup of `tenant` and `kind` and has `copyInto` fill its
    // partial copy; a failure comes back as its reason.
    std::variant<PendingCopy, QString> _takeCopy(const QString& kind, const QString& tenant,
        const std::function<void(const QString& part)>& copyInto);
    // Checks the copy, puts it on the disk under its name, mirrors it, prunes and records the time.
    BackupOperationResult _finishCopy(const PendingCopy& copy, const BackupConfig& config, const QString& sparedPath);
    BackupOperationResult _restore(const QString& path, const BackupConfig& config);
    std::optional<BackupOperationResult> _runDaily(const BackupConfig& config);
    std::optional<QString> _mirror(const QString& backupPath, const BackupConfig& config, const QString& tenant, const QString& sparedPath);
    void _recordLastBackupAt(const QDateTime& time);
    void _onMainThread(std::function<void()> work);

    PosDatabase& _database;
    mutable QMutex _configMutex;
    BackupConfig _config;
    std::function<BackupConfig()> _configSource;
    std::function<void(const QDateTime&)> _lastBackupRecorder;
    QRecursiveMutex _operationMutex; // one backup or restore at a time
    QThreadPool _worker;
};
