#include "views/settings/settings_data_maintenance.h"

#include <stdexcept>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/database/integrity_check_result.h"
#include "core/database/maintenance_store.h"
#include "core/database/pos_database.h"
#include "core/services/backup_service.h"

namespace SettingsDataMaintenance {

namespace {

[[noreturn]] void fail(const QString& why)
{
    throw std::runtime_error(why.toStdString());
}

QString normalised(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath());
}

} // namespace

QString defaultExportName()
{
    return QStringLiteral("kavri_pos_backup_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".db");
}

ExportResult exportDatabase(PosDatabase& database, const QString& chosenPath)
{
    QString path = chosenPath.trimmed();
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".db");
    path = QFileInfo(path).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QStringLiteral("dossier impossible à créer : ") + QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("le fichier existant ne peut pas être remplacé : ") + path);
    bool written = false;
    try {
        written = database.maintenance().vacuumInto(path);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) {
        QFile::remove(path);
        const QString source = database.getActiveDatabasePath();
        if (!QFile::copy(source, path))
            fail(QStringLiteral("copie impossible vers ") + path);
    }
    return { path, QFileInfo(path).size() };
}

QString exportedText(const ExportResult& r)
{
    return QStringLiteral("Sauvegarde SQLite exportée (") + QString::number(double(r.bytes) / 1024.0, 'f', 1) + QStringLiteral(" Ko) : ") + r.path;
}

HeaderCheck checkHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { Header::unreadable, file.errorString() };
    const QByteArray head = file.read(16);
    if (file.error() != QFileDevice::NoError)
        return { Header::unreadable, file.errorString() };
    const bool sqlite = head.size() >= 15 && head.left(15) == QByteArrayLiteral("SQLite format 3");
    return { sqlite ? Header::sqlite : Header::invalid, QString() };
}

void restoreDatabase(PosDatabase& database, const QString& sourcePath)
{
    const auto [verifyMessage, verifyOk] = BackupService::verifyBackupFile(sourcePath);
    if (!verifyOk)
        fail(verifyMessage);
    QTemporaryDir keep;
    if (!keep.isValid())
        fail(QStringLiteral("dossier temporaire indisponible"));
    const QString before = keep.filePath(QStringLiteral("before_restore.db"));
    if (!database.maintenance().vacuumInto(before))
        fail(QStringLiteral("la base actuelle n'a pas pu être mise de côté avant la restauration"));
    bool replaced = false;
    QString failure;
    try {
        database.replaceDatabaseFileForRestore(sourcePath, &replaced);
        const IntegrityCheckResult check = database.maintenance().runIntegrityCheck();
        if (check.ok)
            return;
        failure = check.message;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (replaced)
        database.replaceDatabaseFileForRestore(before);
    fail(failure + QStringLiteral(" — la base actuelle a été conservée"));
}

CleanupResult clearImageCache(const QString& documents, const QStringList& protectedPaths)
{
    CleanupResult result;
    if (documents.isEmpty())
        return result;
    QStringList spared;
    for (const QString& p : protectedPaths)
        if (!p.trimmed().isEmpty())
            spared << normalised(p);
    for (const char* folder : { "product_images", "kavri_pos_images", "morvel_pos_images" }) {
        const QDir dir(QDir(documents).filePath(QString::fromLatin1(folder)));
        if (!dir.exists())
            continue;
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            const QString name = entry.fileName();
            if (name.startsWith(QStringLiteral("brand_")) || name.startsWith(QStringLiteral("receipt_logo_"))
                || spared.contains(normalised(entry.filePath())))
                continue;
            const qint64 size = entry.size();
            if (QFile::remove(entry.filePath())) {
                ++result.files;
                result.bytes += size;
            }
        }
    }
    return result;
}

QString cleanupText(const CleanupResult& r)
{
    return QStringLiteral("Cache d'images vidé (") + QString::number(r.files) + QStringLiteral(" fichier(s) supprimé(s), ")
        + QString::number(double(r.bytes) / 1048576.0, 'f', 2) + QStringLiteral(" Mo libérés).");
}

} // namespace SettingsDataMaintenance
