#include "core/services/backup_service.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <mutex>
#include <variant>

#include "core/database/pos_database.h"
#include "core/database/maintenance_store.h"
#include "core/database/sqlite_connection.h"
#include "utils/log.h"

BackupOperationResult BackupService::restoreFromBackup(const QString& path)
{
    return _restore(path, config());
}

BackupOperationResult BackupService::_restore(const QString& path, const BackupConfig& config)
{
    std::lock_guard<QRecursiveMutex> operation(_operationMutex);
    const auto [verifyMessage, verifyOk] = verifyBackupFile(path);
    if (!verifyOk)
        return BackupOperationResult::failure(QStringLiteral("Restauration refusée — ") + verifyMessage);

    const QString source = QFileInfo(path).absoluteFilePath();
    try {
        // A backup named for another shop is restored all the same: after the shop is renamed it
        // opens a file of the new name, and the old name's backups are how its data comes back.
        const QString tenant = _database.activeTenantSlug();

        // What is restored is the chosen file as SQLite reads it, journal included, written into a
        // file of its own and checked again: a "-wal" beside the chosen file holds its latest
        // writes, which a copy of the file alone would leave behind.
        const std::variant<PendingCopy, QString> staging = _takeCopy(QStringLiteral("restore"), tenant, [&source](const QString& part) {
            const std::unique_ptr<SqliteConnection> file = SqliteConnection::open(source, SqliteConnection::OpenMode::ReadOnly);
            file->execute(QStringLiteral("VACUUM INTO ?"), { part });
        });
        if (const QString* failure = std::get_if<QString>(&staging))
            return BackupOperationResult::failure(
                QStringLiteral("Échec de la restauration : ") + *failure + QStringLiteral(" La base active n'a pas été modifiée."));
        const QString staged = std::get<PendingCopy>(staging).part;
        struct RemoveStaged {
            QString path;
            ~RemoveStaged()
            {
                QFile::remove(path);
                QFile::remove(path + QStringLiteral("-journal"));
            }
        } removeStaged { staged };
        if (const auto [stagedMessage, stagedOk] = verifyBackupFile(staged); !stagedOk)
            return BackupOperationResult::failure(QStringLiteral("Restauration refusée — ") + stagedMessage);

        // The safety snapshot is copied once running work has ended and before the file is
        // replaced, so a rollback brings back every sale of the replaced file. It spares the
        // chosen file from its pruning: it may be the oldest of the folder.
        std::optional<std::variant<PendingCopy, QString>> snapshotCopy;
        QString failure;
        bool replaced = false;
        try {
            _database.replaceDatabaseFileForRestore(staged, &replaced, [this, &snapshotCopy, &tenant](SqliteConnection* live) {
                if (!live) {
                    snapshotCopy = QStringLiteral("la base active ne s'ouvre pas.");
                    return;
                }
                snapshotCopy = _takeCopy(QStringLiteral("prerestore"), tenant,
                    [live](const QString& part) { live->execute(QStringLiteral("VACUUM INTO ?"), { part }); });
            });
        } catch (const std::exception& error) {
            failure = QStringLiteral("Échec de la restauration : ") + QString::fromUtf8(error.what());
        }
        BackupOperationResult snapshot = BackupOperationResult::failure(QStringLiteral("Erreur de sauvegarde : base non copiée."));
        if (snapshotCopy) {
            if (const QString* snapshotFailure = std::get_if<QString>(&*snapshotCopy))
                snapshot = BackupOperationResult::failure(QStringLiteral("Erreur de sauvegarde : ") + *snapshotFailure);
            else
                snapshot = _finishCopy(std::get<PendingCopy>(*snapshotCopy), config, source);
        }
        if (!snapshot.ok)
            kWarning("BackupService") << "Pre-restore snapshot failed:" << snapshot.message;

        if (failure.isEmpty()) {
            const auto [checkMessage, checkOk] = _database.maintenance().runIntegrityCheck();
            if (checkOk) {
                const QString active = _database.getActiveDatabasePath();
                // The screens that keep a picture of the file (the shift, the floor, the kitchen)
                // read the restored one; left as they were, a shift closed from the old picture
                // would be written into it.
                _database.notifyStockUpdated();
                _database.notifyShiftUpdated();
                _database.notifyRestaurantUpdated();
                _database.notifyKdsUpdated();
                _onMainThread([this, active] { emit databaseRestored(active); });
                BackupOperationResult result;
                result.ok = true;
                result.message = QStringLiteral("Base de données restaurée et vérifiée avec succès.");
                result.path = active;
                return result;
            }
            failure = QStringLiteral("La base restaurée a signalé une anomalie : ") + checkMessage;
        }

        // A restore that failed before its copy replaced the active file leaves that file as it
        // is.
        if (!replaced) {
            kWarning("BackupService") << "Restore failed before the active file was replaced:" << failure;
            return BackupOperationResult::failure(failure + QStringLiteral(" La base active n'a pas été modifiée."));
        }
        // The restored file did not open sound: the database as it was before the restore comes
        // back from the safety snapshot, so a bad restore never leaves the station without data.
        if (!snapshot.ok || !snapshot.path) {
            kWarning("BackupService") << "Restore failed without a snapshot to roll back to:" << failure;
            return BackupOperationResult::failure(failure + QStringLiteral(" (aucune sauvegarde de sécurité pour revenir en arrière)"));
        }
        try {
            _database.replaceDatabaseFileForRestore(*snapshot.path);
            const auto [rollbackMessage, rollbackOk] = _database.maintenance().runIntegrityCheck();
            if (!rollbackOk)
                throw std::runtime_error(rollbackMessage.toStdString());
        } catch (const std::exception& error) {
            kWarning("BackupService") << "Rollback to the pre-restore snapshot failed:" << error.what();
            return BackupOperationResult::failure(failure + QStringLiteral(" Le retour à la base précédente a échoué : ")
                + QString::fromUtf8(error.what()));
        }
        kWarning("BackupService") << "Restore rolled back:" << failure;
        return BackupOperationResult::failure(failure + QStringLiteral(" La base précédente a été remise en place (")
            + QFileInfo(*snapshot.path).fileName() + QStringLiteral(")."));
    } catch (const std::exception& error) {
        return BackupOperationResult::failure(QStringLiteral("Échec de la restauration : ") + QString::fromUtf8(error.what()));
    }
}
