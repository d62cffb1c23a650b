#include "views/settings/settings_backups_tab.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>

#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/services/backup_service.h"
#include "providers/auth_provider.h"
#include "providers/catalog_provider.h"
#include "providers/shift_provider.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_backups_restore_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

void SettingsBackupsTab::importExternalDbFile()
{
    playClick(this);
    try {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importer une base de données SQLite"), QString(),
                                                          QStringLiteral("Tous les fichiers (*)"));
        if (path.trimmed().isEmpty())
            return;
        confirmAndRestoreFile(path, QFileInfo(path).fileName());
    } catch (const std::exception& error) {
        showSnack(QStringLiteral("Erreur d'import de sauvegarde : ") + QString::fromUtf8(error.what()), Tone::error);
    }
}

void SettingsBackupsTab::confirmAndRestoreFile(const QString& path, const QString& displayName)
{
    if (_busyRestore)
        return;
    playClick(this);
    SettingsBackupsAsync::runAsync<std::pair<QString, bool>>(
        this, [path] { return BackupService::verifyBackupFile(path); },
        [this, path, displayName](const QFuture<std::pair<QString, bool>>& future) {
            const auto [message, ok] = future.result();
            if (!ok) {
                playError(this);
                showSnack(QStringLiteral("Fichier rejeté (intégrité invalide) : ") + message, Tone::error);
                emit actionFinished();
                return;
            }
            const QPointer<SettingsBackupsTab> self(this);
            // The restore flag may have been taken by another row while this check ran.
            if (_busyRestore || !SettingsBackupsRestoreDialog::confirm(displayName, this) || !self || _busyRestore) {
                if (self)
                    emit actionFinished();
                return;
            }
            _busyRestore = true;
            refreshBackupsCard();
            SettingsBackupsAsync::whenDone(this, _holders.backups().restoreFromBackupAsync(path), [this, displayName](const QFuture<BackupOperationResult>& restored) {
                const BackupOperationResult result = restored.result();
                if (!result.ok) {
                    playError(this);
                    restoreFinished(result.message, false);
                    return;
                }
                restoreSucceeded(result, displayName);
            });
        });
}

void SettingsBackupsTab::restoreSucceeded(const BackupOperationResult& result, const QString& displayName)
{
    AuthProvider* auth = AuthProvider::of(this);
    std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    AuditLogOptions options;
    options.userRole = user ? user->role : QStringLiteral("admin");
    options.entityType = QStringLiteral("database");
    options.entityId = displayName;
    _holders.database().recordAudit(QStringLiteral("db_restore"), QStringLiteral("Restauration base SQLite depuis ") + displayName,
                                    user ? user->name : QStringLiteral("Administrateur"), options);
    if (auth) {
        try {
            auth->refreshUsers();
        } catch (const std::exception& error) {
            qWarning() << "[BackupDiagnosticsPanel] Rechargement des utilisateurs impossible :" << error.what();
        }
    }
    if (_holders.hasCatalog())
        _holders.catalog().loadCatalog(false);
    if (_holders.hasShift()) {
        try {
            _holders.shift().loadActiveShift();
        } catch (const std::exception& error) {
            qWarning() << "[BackupDiagnosticsPanel] Rechargement de la session de caisse impossible :" << error.what();
        }
    }
    const QString message = result.message;
    loadBackupsThen([this, message] {
        playSuccess(this);
        restoreFinished(message, true);
    });
}

void SettingsBackupsTab::restoreFinished(const QString& message, bool ok)
{
    showSnack(message, ok ? Tone::success : Tone::error);
    _busyRestore = false;
    refreshBackupsCard();
    emit actionFinished();
}
