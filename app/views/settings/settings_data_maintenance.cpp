/*
 * Does the file work of the database tools without touching a widget: copying the open database
 * out, recognising an SQLite file by its header and emptying the image folders. exportDatabase
 * reports failure by throwing, whereas checkHeader and clearImageCache put their outcome in the
 * returned struct. The export first lets SQLite write straight to the chosen path and falls back
 * on a temporary copy beside the open file.
 */
#include "views/settings/settings_data_maintenance.h"

#include <stdexcept>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/database/maintenance_store.h"
#include "core/database/pos_database.h"

namespace SettingsDataMaintenance {

namespace {

// The reason travels as UTF-8 inside the exception, so its accents survive only if what() is read
// back as UTF-8.
[[noreturn]] void fail(const QString& why)
{
    throw std::runtime_error(why.toStdString());
}

QString normalised(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath());
}

// Through symbolic links, also for a file not written yet.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so only the folder is resolved
    // and the name put back. With /link leading to /data, a new /link/a.db becomes /data/a.db. A
    // missing folder keeps its absolute path.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

// Replacing the open file or its journal with a copy of itself would destroy the data.
bool isLiveFile(const QString& path, const QString& active)
{
    // Both sides are resolved before comparing, so the open file is recognised through a link as
    // well. With /data/pos.db open, /data/pos.db-wal is refused too.
    const QString target = canonical(path);
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") })
        if (target == canonical(active + suffix))
            return true;
    return false;
}

} // namespace

QString defaultExportName()
{
    return QStringLiteral("kavri_pos_backup_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".db");
}

// Adds the extension only when there is none: "copie" becomes "copie.db", while "copie.bak" stays.
// The suffix is added before the path is made absolute.
QString exportPath(const QString& chosenPath)
{
    QString path = chosenPath.trimmed();
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".db");
    return QFileInfo(path).absoluteFilePath();
}

ExportResult exportDatabase(PosDatabase& database, const QString& chosenPath)
{
    const QString path = exportPath(chosenPath);
    // Must come before the removal below, which would otherwise delete the open database when the
    // operator picks it.
    if (isLiveFile(path, database.getActiveDatabasePath()))
        fail(QStringLiteral("le fichier choisi est la base de données active ; choisissez un autre emplacement"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QStringLiteral("dossier impossible à créer : ") + QFileInfo(path).absolutePath());
    // SQLite's VACUUM INTO refuses a target that already has content, so an earlier export has to
    // go first.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("le fichier existant ne peut pas être remplacé : ") + path);
    bool written = false;
    try {
        written = database.maintenance().vacuumInto(path);
    } catch (const std::exception&) {
        // Not reported yet: a failed first attempt leads to the staged copy, and only that one's
        // failure reaches the operator.
        written = false;
    }
    if (!written) {
        // Clears what a broken attempt left behind; QFile::copy further down does not overwrite
        // and would fail on it.
        QFile::remove(path);
        // Where SQLite cannot write (a path too long for it, a share it cannot lock), the copy is
        // made beside the open file and then copied over: the open file itself, copied while the
        // station sells, lacks what its journal holds and can be caught half-written.
        const QString source = database.getActiveDatabasePath();
        // QTemporaryFile deletes the staged copy when this block is left, also when fail throws.
        QTemporaryFile staged(QFileInfo(source).absolutePath() + QStringLiteral("/kavri_export_XXXXXX.db"));
        if (!staged.open())
            fail(QStringLiteral("copie impossible vers ") + path + QStringLiteral(" (") + staged.errorString() + QLatin1Char(')'));
        staged.close();
        // A vacuum that breaks off can leave this journal, which QTemporaryFile knows nothing of,
        // so it is removed by hand on both ways out.
        const QString stagedJournal = staged.fileName() + QStringLiteral("-journal");
        try {
            written = database.maintenance().vacuumInto(staged.fileName());
        } catch (const std::exception& error) {
            QFile::remove(stagedJournal);
            fail(QStringLiteral("copie impossible vers ") + path + QStringLiteral(" (") + QString::fromUtf8(error.what()) + QLatin1Char(')'));
        }
        QFile::remove(stagedJournal);
        if (!written || !QFile::copy(staged.fileName(), path)) {
            QFile::remove(path);
            fail(QStringLiteral("copie impossible vers ") + path);
        }
    }
    return { path, QFileInfo(path).size() };
}

QString exportedText(const ExportResult& r)
{
    return QStringLiteral("Sauvegarde SQLite exportée (") + QString::number(double(r.bytes) / 1024.0, 'f', 1) + QStringLiteral(" Ko) : ") + r.path;
}

// A file that cannot be opened or read is unreadable and carries the system's reason. One that
// reads well but is too short, even empty, is invalid: 10 bytes fail the size test before the
// comparison.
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

CleanupResult clearImageCache(const QString& documents, const QStringList& protectedPaths)
{
    CleanupResult result;
    // An empty folder path would make the names below relative to the working directory, so
    // nothing is touched.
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
            // Read before the removal, and added to the total only when the file really went, so a
            // file that could not be deleted is not counted.
            const qint64 size = entry.size();
            if (QFile::remove(entry.filePath())) {
                ++result.files;
                result.bytes += size;
            }
        }
    }
    return result;
}

// Bytes are divided by 1024 × 1024: 1572864 bytes are shown as 1.50 Mo.
QString cleanupText(const CleanupResult& r)
{
    return QStringLiteral("Cache d'images vidé (") + QString::number(r.files) + QStringLiteral(" fichier(s) supprimé(s), ")
        + QString::number(double(r.bytes) / 1048576.0, 'f', 2) + QStringLiteral(" Mo libérés).");
}

} // namespace SettingsDataMaintenance
