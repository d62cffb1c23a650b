#include "core/services/backup_service.h"

#include <QFileInfo>

#include <exception>
#include <mutex>

#include "core/database/pos_database.h"
#include "core/database/maintenance_store.h"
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
        // The safety snapshot spares the chosen file from its pruning: it may be the oldest of
        // the folder.
        const BackupOperationResult snapshot = _createBackup(QStringLiteral("prerestore"), config, source);
        if (!snapshot.ok)
            kWarning("BackupService") << "Pre-restore snapshot failed:" << snapshot.message;

        QString failure;
        bool replaced = false;
        try {
            _database.replaceDatabaseFileForRestore(source, &replaced);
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
        } catch (const std::exception& error) {
            failure = QStringLiteral("Échec de la restauration : ") + QString::fromUtf8(error.what());
        }

        // A restore that failed before its copy replaced the active file leaves that file as it
        // is: the snapshot is older than the sales written since it was taken.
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
