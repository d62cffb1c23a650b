#include "core/database/pos_database.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

#include <stdexcept>

#include "utils/log.h"

namespace {

// Copies `sourcePath` over `targetPath` through a temporary file beside the target that is
// renamed into place only once complete: the target is either the old file or the whole copy.
void copyFileAtomically(const QString& sourcePath, const QString& targetPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("lecture impossible de %1 (%2)").arg(sourcePath, source.errorString()).toStdString());
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("écriture impossible de %1 (%2)").arg(targetPath, target.errorString()).toStdString());
    constexpr qint64 chunkSize = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            throw std::runtime_error(QStringLiteral("lecture interrompue de %1 (%2)").arg(sourcePath, source.errorString()).toStdString());
        if (target.write(chunk) != chunk.size())
            throw std::runtime_error(QStringLiteral("écriture interrompue de %1 (%2)").arg(targetPath, target.errorString()).toStdString());
    }
    if (!target.commit())
        throw std::runtime_error(QStringLiteral("écriture impossible de %1 (%2)").arg(targetPath, target.errorString()).toStdString());
}

} // namespace

void PosDatabase::replaceDatabaseFileForRestore(const QString& sourcePath, bool* replaced,
    const std::function<void(SqliteConnection* live)>& beforeClose)
{
    if (replaced)
        *replaced = false;
    QMutexLocker locker(&_stateMutex);
    const QString path = getPlatformDbPath(_resolveEffectiveDbFileName(_dbFileName));
    if (path == QLatin1String(":memory:"))
        throw std::runtime_error("la base de données active n'est pas un fichier");

    // Running work ends first and no new work starts until the copy is open again.
    stopLeasesLocked(locker);
    struct Resume {
        PosDatabase* database;
        ~Resume() { database->resumeLeasesLocked(); }
    } resume { this };

    if (beforeClose) {
        // A file that does not open is still replaced: a broken database is what a restore is for.
        SqliteConnection* live = nullptr;
        try {
            live = &openWriterLocked();
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Database to be restored over does not open:" << error.what();
        }
        beforeClose(live);
    }
    resetHandle(); // closing checkpoints the journal into the file
    // Unless the checkpoint could not run (a full disk, to start with): the journal then still
    // holds the sales written since the last one, and the file without it is short of them or
    // torn. The station goes on with both as they are (the next lease opens them again).
    if (QFileInfo(path + QLatin1String("-wal")).size() > 0)
        throw std::runtime_error("le journal de la base n'a pas pu être intégré au fichier (disque plein ?)");
    for (const char* suffix : { "-wal", "-shm" }) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            QFile::remove(companion);
    }
    copyFileAtomically(sourcePath, path);
    if (replaced)
        *replaced = true;
    _database = openPlatformDatabase(path);
    ++_generation;
}
