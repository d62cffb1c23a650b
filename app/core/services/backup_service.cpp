/*
 * Makes a copy of the tenant's database, proves it sound and only then gives it a backup's name. A
 * backup passes through two steps: _takeCopy reserves a name and fills a ".part" file, then
 * _finishCopy checks, syncs, renames, mirrors, prunes and records the time. The direct calls and
 * the Async forms meet in the same private methods, which take their settings as a snapshot
 * argument. Two locks divide the shared state: _operationMutex is held for a whole backup,
 * _configMutex just long enough to read or replace settings and callbacks.
 */
#include "core/services/backup_service.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "core/database/pos_database.h"
#include "core/database/maintenance_store.h"
#include "core/database/sqlite_connection.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

constexpr qint64 kMinimumDatabaseSize = 4096;
// A second backup of the same tenant and kind within one second gets "_2", "_3", ... after
// its time; beyond that many the backup fails rather than overwrite anything.
constexpr int kMaxNameAttempts = 100;

// QFileInfo::exists follows links, so a link whose target is gone reports false. The isSymLink
// test makes such a dangling link count as a taken name too.
bool pathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A copy that is not kept, with the journal an interrupted copy leaves beside it.
void removeCopy(const QString& path)
{
    // Both results are ignored: the journal is usually absent, and the caller already has a
    // failure of its own to report.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Forces the copy onto the disk before it bears its name, so a power cut soon after a backup
// reported as made does not leave a torn file under that name. Empty when done.
QString syncAndRename(const QString& part, const QString& path)
{
    // The POSIX calls need the name in the file system's own encoding, which encodeName gives; a
    // tenant's folder path may hold accented letters.
    const QByteArray native = QFile::encodeName(part);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // A read-only descriptor is enough here, since fsync flushes the file's data whichever
    // descriptor wrote it.
    const bool synced = ::fsync(fd) == 0;
    // Kept before close, which may overwrite errno and so replace the real reason in the message.
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        return QString::fromLocal8Bit(std::strerror(syncError));
    // rename silently replaces an existing target, so the name is looked at again here: the
    // integrity check since the reservation may have taken long enough for another file to appear
    // under it.
    if (pathTaken(path))
        return QStringLiteral("le fichier %1 existe déjà.").arg(QFileInfo(path).fileName());
    if (::rename(native.constData(), QFile::encodeName(path).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

} // namespace

QString BackupService::partialCopyPath(const QString& path)
{
    return path + QStringLiteral(".part");
}

BackupService& BackupService::instance()
{
    // The thread making the first call becomes the service's thread. Work queued by _onMainThread
    // runs there, so that thread needs a running event loop for backup times to be recorded.
    static BackupService* service = new BackupService(PosDatabase::instance()); // lives as long as the process
    return *service;
}

BackupService::BackupService(PosDatabase& database, QObject* parent)
    : QObject(parent)
    , _database(database)
{
    // One thread makes the Async operations run one after another instead of occupying several
    // threads that would wait on _operationMutex.
    _worker.setMaxThreadCount(1);
}

BackupService::~BackupService()
{
    // Queued and running tasks hold a bare `this`, so they must end while the members they use
    // still exist.
    _worker.waitForDone();
}

// ---------------------------------------------------------------------------------------------
// Settings

void BackupService::setConfigSource(std::function<BackupConfig()> source)
{
    QMutexLocker locker(&_configMutex);
    _configSource = std::move(source);
}

void BackupService::setConfig(const BackupConfig& config)
{
    QMutexLocker locker(&_configMutex);
    _config = config;
}

// Returns a copy, so an operation keeps the same settings to its end even if they are changed
// meanwhile.
BackupConfig BackupService::config() const
{
    std::function<BackupConfig()> source;
    {
        QMutexLocker locker(&_configMutex);
        if (!_configSource)
            return _config;
        // The function is copied under the lock and called after its release. _configMutex is not
        // recursive, so a source that itself called setConfig or config on this service would
        // otherwise deadlock.
        source = _configSource;
    }
    return source();
}

void BackupService::setLastBackupRecorder(std::function<void(const QDateTime&)> recorder)
{
    QMutexLocker locker(&_configMutex);
    _lastBackupRecorder = std::move(recorder);
}

// "Main" here means the thread this object lives in. On that thread the work runs before the call
// returns; from another it is queued, and the caller goes on without waiting. Qt drops queued work
// if the object is destroyed first.
void BackupService::_onMainThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void BackupService::_recordLastBackupAt(const QDateTime& time)
{
    _onMainThread([this, time] {
        std::function<void(const QDateTime&)> recorder;
        {
            QMutexLocker locker(&_configMutex);
            // The recorder is looked up when the work runs, not when it was queued, so one
            // installed in between still gets the time. Without one, the fallback write to _config
            // happens under the same lock.
            if (!_lastBackupRecorder) {
                _config.lastBackupAt = IsoDateTime::toText(time);
                return;
            }
            recorder = _lastBackupRecorder;
        }
        // Called without the lock held, so the recorder may call back into the settings methods of
        // this service.
        recorder(time);
    });
}

// ---------------------------------------------------------------------------------------------
// Names

QString BackupService::sanitizeKind(const QString& kind)
{
    QString cleaned;
    for (const QChar c : kind) {
        // The ranges are plain ASCII, so accented letters are dropped rather than converted, as
        // are spaces, dots and slashes: "Clôture Z" becomes "CltureZ", and "../x" becomes "x". A
        // kind can therefore not lead out of the folder.
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-')
            cleaned.append(c);
    }
    return cleaned.isEmpty() ? QStringLiteral("auto") : cleaned;
}

QString BackupService::backupFileName(const QString& tenant, const QString& kind, const QDateTime& time)
{
    // _pruneOldBackups applies the same normalization and the same "default" fallback. The two
    // must stay alike, or pruning would no longer recognize the tenant's files.
    QString slug = PosDatabase::normalizeTenantSlug(tenant);
    if (slug.isEmpty())
        slug = QStringLiteral("default");
    return QStringLiteral("kavri_") + slug + QLatin1Char('_') + sanitizeKind(kind) + QLatin1Char('_')
        + time.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".db");
}

std::optional<QString> BackupService::tenantOfBackupFileName(const QString& fileName)
{
    // Tenant slugs and kinds may both hold "_", so the kind is taken as the last segment before
    // the time: the kinds the system uses have none. A name read another way belongs to another
    // tenant, and is left alone.
    static const QRegularExpression pattern(QStringLiteral(
        "^kavri_([a-z0-9_-]+)_([A-Za-z0-9-]+)_([0-9]{8})_([0-9]{6})(?:_([0-9]+))?\\.[dD][bB]$"));
    // The first group is greedy but must leave one underscore-free segment before the time.
    // "kavri_my_shop_daily_<day>_<time>.db" gives "my_shop"; a kind "a_b" for tenant "shop" would
    // read as tenant "shop_a". The optional last group accepts the "_2" that numberedFileName
    // adds.
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QString BackupService::numberedFileName(const QString& fileName, int attempt)
{
    if (attempt <= 1)
        return fileName;
    // Cuts the last three characters, so the name must end in ".db": "x.db" with attempt 2 becomes
    // "x_2.db". Pass the unnumbered name each time, since "x_2.db" with attempt 3 would give
    // "x_2_3.db".
    return fileName.left(fileName.size() - 3) + QStringLiteral("_%1.db").arg(attempt);
}

QString BackupService::kindLabelForFileName(const QString& fileName)
{
    // The first mark found decides. A name with none of the three, including "auto" or a file the
    // service did not name, falls through to "Manuel".
    if (fileName.contains(QLatin1String("_daily_")))
        return QStringLiteral("Quotidienne");
    if (fileName.contains(QLatin1String("_zclose_")))
        return QStringLiteral("Clôture Z");
    if (fileName.contains(QLatin1String("_prerestore_")))
        return QStringLiteral("Pré-restauration");
    return QStringLiteral("Manuel");
}

QDir BackupService::getBackupsDirectory()
{
    const QDir documents(PosDatabase::getPlatformDocumentsPath());
    const QString path = documents.filePath(QLatin1String(kBackupsFolder));
    // The result is not reported here; _takeCopy and listBackups test the returned folder with
    // exists().
    QDir().mkpath(path);
    return QDir(path);
}

// ---------------------------------------------------------------------------------------------
// Backup

BackupOperationResult BackupService::createBackup(const QString& kind)
{
    return _createBackup(kind, config(), QString());
}

BackupOperationResult BackupService::_createBackup(const QString& kind, const BackupConfig& config, const QString& sparedPath)
{
    // Held from the reservation to the pruning. Pruning deletes the tenant's ".part" files, so a
    // second operation running meanwhile could delete the copy this one is still writing.
    std::lock_guard<QRecursiveMutex> operation(_operationMutex);
    try {
        // Read once and carried in PendingCopy, so the file name, the mirror and the pruning all
        // refer to the same tenant.
        const QString tenant = _database.activeTenantSlug();
        const std::variant<PendingCopy, QString> copy
            = _takeCopy(kind, tenant, [this](const QString& part) { _database.maintenance().vacuumInto(part); });
        // _takeCopy returns bare reasons and the prefix is added here, whereas the results of
        // _finishCopy already carry theirs.
        if (const QString* failure = std::get_if<QString>(&copy))
            return BackupOperationResult::failure(QStringLiteral("Erreur de sauvegarde : ") + *failure);
        return _finishCopy(std::get<PendingCopy>(copy), config, sparedPath);
    } catch (const std::exception& error) {
        return BackupOperationResult::failure(QStringLiteral("Erreur de sauvegarde : ") + QString::fromUtf8(error.what()));
    }
}

std::variant<BackupService::PendingCopy, QString> BackupService::_takeCopy(const QString& kind, const QString& tenant,
    const std::function<void(const QString& part)>& copyInto)
{
    try {
        const QDir folder = getBackupsDirectory();
        if (!folder.exists())
            return QStringLiteral("dossier des sauvegardes impossible à créer (%1).").arg(folder.path());
        // The time is taken once, before the loop, so all attempts share one base name and differ
        // just in their number.
        const QString baseName = backupFileName(tenant, kind, QDateTime::currentDateTime());

        // The copy is written under a name no listing or pruning reads, checked, put on the disk,
        // and only then given the backup's name: a copy cut short by a quit or a power cut never
        // counts as a backup (pruning would keep it in place of a sound one).
        for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
            const QString candidate = folder.filePath(numberedFileName(baseName, attempt));
            const QString candidatePart = partialCopyPath(candidate);
            // Both names must be free: a finished backup holds the first, while a copy in progress
            // or one left behind holds the second.
            if (pathTaken(candidate) || pathTaken(candidatePart))
                continue;
            // The name is taken by creating the file empty (the copy fills an empty file): only a
            // name held before ours may send us to the next one.
            QFile reserved(candidatePart);
            // Owner-only: a backup holds the customers and the operators' PIN hashes.
            if (!reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                // Tells a lost race from a real error. If nothing bears the name, the folder
                // itself refuses the file (no rights, disk full), and trying further numbers would
                // only hide that reason.
                if (pathTaken(candidatePart))
                    continue; // someone took the name meanwhile: next one
                return reserved.errorString();
            }
            // Closed but left in place, still empty: VACUUM INTO accepts a target that is missing
            // or empty and refuses one with content.
            reserved.close();
            try {
                copyInto(candidatePart);
            } catch (const std::exception& error) {
                kWarning("BackupService") << "VACUUM INTO failed:" << error.what();
                // Caught here rather than by the outer handler, which does not know the name of
                // the partial copy to remove.
                removeCopy(candidatePart);
                return QString::fromUtf8(error.what());
            }
            return PendingCopy { candidate, candidatePart, tenant };
        }
        return QStringLiteral("aucun nom de fichier libre pour ") + baseName;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

BackupOperationResult BackupService::_finishCopy(const PendingCopy& copy, const BackupConfig& config, const QString& sparedPath)
{
    try {
        const QString& path = copy.path;
        const QString& part = copy.part;
        // QFileInfo reports size 0 for a missing file as well, so this also covers a copy that
        // left nothing behind.
        if (QFileInfo(part).size() <= 0) {
            removeCopy(part);
            return BackupOperationResult::failure(QStringLiteral("Erreur de sauvegarde : la copie de la base est vide."));
        }

        // The check runs on the ".part" file, so a copy that fails it has never been visible in
        // the listing.
        const auto [checkMessage, checkOk] = verifyBackupFile(part);
        if (!checkOk) {
            removeCopy(part);
            return BackupOperationResult::failure(QStringLiteral("La sauvegarde générée a échoué au contrôle d'intégrité : ") + checkMessage);
        }
        // SQLite writes such a copy without syncing it.
        if (const QString failure = syncAndRename(part, path); !failure.isEmpty()) {
            removeCopy(part);
            return BackupOperationResult::failure(QStringLiteral("Erreur de sauvegarde : ") + failure);
        }

        BackupOperationResult result;
        // A failed mirror copy leaves mirrorPath empty and is logged by _mirror; the backup itself
        // still succeeds.
        result.mirrorPath = _mirror(path, config, copy.tenant, sparedPath);
        // The new file is passed as the one just made, so it survives even when its modification
        // time sorts it behind older backups.
        _pruneOldBackups(getBackupsDirectory(), copy.tenant, sparedPath, path);
        // Reached only once the backup bears its name, so a failed attempt leaves the last time
        // unchanged and the daily backup still due. From the worker this is queued, and the result
        // may reach the caller before the time is recorded.
        _recordLastBackupAt(QDateTime::currentDateTime());
        result.ok = true;
        result.path = path;
        result.message = QStringLiteral("Sauvegarde créée avec succès (") + QFileInfo(path).fileName() + QLatin1Char(')');
        kDebug("BackupService") << "Backup created:" << path;
        return result;
    } catch (const std::exception& error) {
        return BackupOperationResult::failure(QStringLiteral("Erreur de sauvegarde : ") + QString::fromUtf8(error.what()));
    }
}

// ---------------------------------------------------------------------------------------------
// Verification

std::pair<QString, bool> BackupService::verifyBackupFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return { QStringLiteral("Fichier introuvable."), false };
    // Turns away stubs before SQLite opens them; a file of exactly kMinimumDatabaseSize bytes goes
    // on to the real checks.
    if (info.size() < kMinimumDatabaseSize)
        return { QStringLiteral("Fichier trop petit ou vide."), false };
    try {
        PosDatabase::initPlatformDb();
        // Read-only, so checking a file cannot alter it.
        std::unique_ptr<SqliteConnection> file = SqliteConnection::open(path, SqliteConnection::OpenMode::ReadOnly);
        const QVariant check = file->scalar(QStringLiteral("PRAGMA integrity_check"));
        const QString value = (!check.isValid() || check.isNull()) ? QString() : check.toString();
        // A missing or null answer becomes an empty string and fails here. On damage SQLite
        // answers with a description of the problem instead of "ok", which then ends the message.
        if (value.trimmed().compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return { QStringLiteral("Intégrité SQLite invalide : ") + value, false };
        const QList<QVariantMap> tables = file->query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name IN ('products','sales','shifts')"));
        // Table names are unique within a database, so fewer than three rows means at least one of
        // the three is absent.
        if (tables.size() < 3)
            return { QStringLiteral("Base non reconnue (tables Kavri manquantes : products/sales/shifts)."), false };
        // Opening such a file is refused later anyway, but only once it has replaced the station's.
        const int version = file->scalar(QStringLiteral("PRAGMA user_version")).toInt();
        // An equal or older schema passes; just a higher number is refused.
        if (version > PosDatabase::kSchemaVersion)
            return { QStringLiteral("Sauvegarde faite par une version plus récente du logiciel (version de schéma %1, "
                                    "version prise en charge %2) : mettez le logiciel à jour pour la restaurer.")
                         .arg(version)
                         .arg(PosDatabase::kSchemaVersion),
                false };
        return { QStringLiteral("Intégrité vérifiée (OK)"), true };
    } catch (const std::exception& error) {
        return { QStringLiteral("Fichier SQLite illisible : ") + QString::fromUtf8(error.what()), false };
    }
}

// ---------------------------------------------------------------------------------------------
// Listing

QList<BackupSnapshotInfo> BackupService::listBackups() const
{
    const QDir folder = getBackupsDirectory();
    if (!folder.exists() || !folder.isReadable())
        throw std::runtime_error("dossier des sauvegardes illisible");
    QList<BackupSnapshotInfo> snapshots;
    // Hidden and system entries are asked for so that an unusual attribute does not keep a file
    // out of the list.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // The test is on the ending alone, so a ".db" file copied in by hand is listed although
        // pruning ignores it. Partial copies end in ".part" and drop out here.
        if (!entry.isFile() || entry.isSymLink() || !entry.fileName().endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            continue;
        BackupSnapshotInfo info;
        info.file = entry;
        info.fileName = entry.fileName();
        info.modified = entry.lastModified();
        info.sizeBytes = entry.size();
        info.kindLabel = kindLabelForFileName(info.fileName);
        snapshots.append(info);
    }
    std::stable_sort(snapshots.begin(), snapshots.end(), [](const BackupSnapshotInfo& a, const BackupSnapshotInfo& b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        // Equal times fall back to the name, descending, which keeps the order fixed between
        // calls: "x_2.db" comes before "x.db", because "_" sorts after ".".
        return a.fileName > b.fileName;
    });
    return snapshots;
}

// ---------------------------------------------------------------------------------------------
// Daily backup

std::optional<BackupOperationResult> BackupService::runDailyBackupIfNeeded()
{
    return _runDaily(config());
}

std::optional<BackupOperationResult> BackupService::_runDaily(const BackupConfig& config)
{
    if (config.testRun || !config.autoBackupEnabled)
        return std::nullopt;
    const QString last = config.lastBackupAt.trimmed();
    if (!last.isEmpty()) {
        const QDateTime lastTime = IsoDateTime::parse(last);
        // Compares calendar days in local time, not elapsed hours: after a backup at 23:50, one is
        // due again at 00:10. A backup of another kind made today also counts, since each success
        // records its time. An unreadable time counts as no backup, so one is made.
        if (lastTime.isValid() && lastTime.toLocalTime().date() == QDate::currentDate())
            return std::nullopt;
    }
    return _createBackup(QStringLiteral("daily"), config, QString());
}

// ---------------------------------------------------------------------------------------------
// Asynchronous forms

QFuture<BackupOperationResult> BackupService::createBackupAsync(const QString& kind)
{
    // Read before the task is queued, so the config source runs on the caller's thread and not on
    // the worker. Later changes to the settings do not reach this task, however long it waits its
    // turn.
    const BackupConfig current = config();
    return QtConcurrent::run(&_worker, [this, kind, current] { return _createBackup(kind, current, QString()); });
}

QFuture<BackupOperationResult> BackupService::restoreFromBackupAsync(const QString& path)
{
    const BackupConfig current = config();
    return QtConcurrent::run(&_worker, [this, path, current] { return _restore(path, current); });
}

QFuture<std::optional<BackupOperationResult>> BackupService::runDailyBackupIfNeededAsync()
{
    const BackupConfig current = config();
    return QtConcurrent::run(&_worker, [this, current] { return _runDaily(current); });
}
