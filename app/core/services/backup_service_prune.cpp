#include "core/services/backup_service.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <exception>

#include "utils/log.h"

namespace {

// Copies through a temporary file renamed into place once complete, so a copy cut short (a
// USB stick pulled out) never bears a backup's name.
void copyWhole(const QString& sourcePath, const QString& targetPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(source.errorString().toStdString());
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly))
        throw std::runtime_error(target.errorString().toStdString());
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner); // as the backup it copies
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            throw std::runtime_error(source.errorString().toStdString());
        if (target.write(chunk) != chunk.size())
            throw std::runtime_error(target.errorString().toStdString());
    }
    if (!target.commit())
        throw std::runtime_error(target.errorString().toStdString());
}

} // namespace

std::optional<QString> BackupService::_mirror(const QString& backupPath, const BackupConfig& config, const QString& tenant,
    const QString& sparedPath)
{
    const QString mirrorDir = config.autoBackupMirrorDir.trimmed();
    if (mirrorDir.isEmpty())
        return std::nullopt;
    try {
        if (!QDir().mkpath(mirrorDir))
            throw std::runtime_error("dossier impossible à créer");
        const QDir mirror(mirrorDir);
        // Numbered from the plain name, so that every copy keeps the pattern pruning knows.
        static const QRegularExpression numbered(QStringLiteral("(_[0-9]{8}_[0-9]{6})_[0-9]+(\\.db)$"));
        QString name = QFileInfo(backupPath).fileName();
        name.replace(numbered, QStringLiteral("\\1\\2"));
        QString target;
        for (int attempt = 1; attempt <= 100 && target.isEmpty(); ++attempt) {
            const QString candidate = mirror.filePath(numberedFileName(name, attempt));
            const QFileInfo info(candidate);
            if (!info.exists() && !info.isSymLink())
                target = candidate;
        }
        if (target.isEmpty())
            throw std::runtime_error("aucun nom de fichier libre");
        copyWhole(backupPath, target);
        _pruneOldBackups(mirror, tenant, sparedPath, target);
        return target;
    } catch (const std::exception& error) {
        kWarning("BackupService") << "Mirror copy failed:" << error.what();
        return std::nullopt;
    }
}

void BackupService::_pruneOldBackups(const QDir& folder, const QString& tenant, const QString& sparedPath, const QString& madePath)
{
    try {
        QString slug = PosDatabase::normalizeTenantSlug(tenant);
        if (slug.isEmpty())
            slug = QStringLiteral("default");
        const QString spared = sparedPath.isEmpty() ? QString() : QFileInfo(sparedPath).absoluteFilePath();
        const QString made = madePath.isEmpty() ? QString() : QFileInfo(madePath).absoluteFilePath();
        const QString partSuffix = partialCopyPath(QString());
        QFileInfoList own;
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (!entry.isFile() || entry.isSymLink())
                continue;
            const QString name = entry.fileName();
            // A copy cut short by a quit or a power cut; one running now is this tenant's, and
            // backups of a tenant run one at a time.
            if (name.endsWith(partSuffix)) {
                if (tenantOfBackupFileName(name.chopped(partSuffix.size())) == slug) {
                    QFile::remove(entry.absoluteFilePath());
                    QFile::remove(entry.absoluteFilePath() + QStringLiteral("-journal"));
                }
                continue;
            }
            if (tenantOfBackupFileName(name) != slug)
                continue;
            if (!spared.isEmpty() && entry.absoluteFilePath() == spared)
                continue;
            own.append(entry);
        }
        if (own.size() <= kKeptBackups)
            return;
        std::stable_sort(own.begin(), own.end(), [](const QFileInfo& a, const QFileInfo& b) {
            const QDateTime ta = a.lastModified();
            const QDateTime tb = b.lastModified();
            if (ta != tb)
                return ta > tb;
            return a.fileName() > b.fileName();
        });
        for (qsizetype i = kKeptBackups; i < own.size(); ++i) {
            // The copy just made counts among those kept but stays whatever the files' times
            // say (a clock that ran ahead left newer-looking ones).
            if (!made.isEmpty() && own.at(i).absoluteFilePath() == made)
                continue;
            if (!QFile::remove(own.at(i).absoluteFilePath()))
                kWarning("BackupService") << "Could not delete old backup:" << own.at(i).absoluteFilePath();
        }
    } catch (const std::exception& error) {
        kWarning("BackupService") << "Pruning stopped:" << error.what();
    }
}
