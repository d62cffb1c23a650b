/*
 * Takes a database file through to a finished restore: it is picked, verified on the thread pool,
 * confirmed by the user, restored, and the backup list is reloaded. Two flags keep runs apart:
 * `_checkingRestore` covers the check and the confirmation, `_busyRestore` the restore itself. The
 * restore is followed by an object that can outlive this tab; the tab only adds its sounds,
 * messages and card refresh.
 */
#include "views/settings/settings_backups_tab.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>

#include "config/root_holders.h"
#include "core/services/backup_service.h"
#include "providers/auth_provider.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_backups_restore_dialog.h"
#include "views/settings/settings_backups_restore_follow_up.h"
#include "views/settings/settings_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

void SettingsBackupsTab::importExternalDbFile()
{
    playClick(this);
    try {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importer une base de données SQLite"), QString(),
                                                          QStringLiteral("Tous les fichiers (*)"));
        // A cancelled picker returns an empty path.
        if (path.trimmed().isEmpty())
            return;
        confirmAndRestoreFile(path, QFileInfo(path).fileName());
    } catch (const std::exception& error) {
        showSnack(QStringLiteral("Erreur d'import de sauvegarde : ") + QString::fromUtf8(error.what()), Tone::error);
    }
}

// Returns at once; the rest happens in nested callbacks. The display name is only for the
// confirmation and the follow-up, while the path is what gets verified and restored.
void SettingsBackupsTab::confirmAndRestoreFile(const QString& path, const QString& displayName)
{
    // A second tap while the file is checked or its confirmation shows must not stack another.
    if (_busyRestore || _checkingRestore)
        return;
    playClick(this);
    _checkingRestore = true;
    SettingsBackupsAsync::runAsync<std::pair<QString, bool>>(
        this, [path] { return BackupService::verifyBackupFile(path); },
        [this, path, displayName](const QFuture<std::pair<QString, bool>>& future) {
            // The text comes first and the verdict second; the text is used as the reason when the
            // file is rejected.
            const auto [message, ok] = future.result();
            if (!ok) {
                _checkingRestore = false;
                playError(this);
                showSnack(QStringLiteral("Fichier rejeté (intégrité invalide) : ") + message, Tone::error);
                emit actionFinished();
                return;
            }
            // The confirmation runs its own event loop, in which the tab can be destroyed, so the
            // pointer is tested before the flags are written.
            const QPointer<SettingsBackupsTab> self(this);
            const bool confirmed = SettingsBackupsRestoreDialog::confirm(displayName, this);
            if (!self)
                return;
            // Cleared only now, so that the guard at the top also holds while the question is on
            // screen.
            _checkingRestore = false;
            if (!confirmed || _busyRestore) {
                emit actionFinished();
                return;
            }
            // Raised before the refresh, so the card is redrawn with the restore already marked as
            // running.
            _busyRestore = true;
            refreshBackupsCard();
            // The journal and the reloads belong to the window under the settings, which stays
            // when this tab is left before the restore ends.
            QObject* keeper = _dialog.parentWidget() ? static_cast<QObject*>(_dialog.parentWidget()) : static_cast<QObject*>(&_dialog);
            // The follow-up takes the restore's future and hands one back. This tab waits on the
            // returned one, so closing the tab drops only the reporting below.
            const QFuture<BackupOperationResult> restore = SettingsBackupsRestoreFollowUp::follow(
                keeper, _holders, AuthProvider::of(this), _holders.backups().restoreFromBackupAsync(path), displayName);
            SettingsBackupsAsync::whenDone(this, restore, [this](const QFuture<BackupOperationResult>& restored) {
                // A cancelled future can finish without a result, and reading it would then be
                // invalid. A default result stands in for it.
                const BackupOperationResult result = restored.isValid() && restored.resultCount() > 0 ? restored.result() : BackupOperationResult();
                if (!result.ok) {
                    playError(this);
                    restoreFinished(result.message, false);
                    return;
                }
                const QString message = result.message;
                // Success is announced after the list has been reloaded, and the message is copied
                // because `result` ends with this callback.
                loadBackupsThen([this, message] {
                    playSuccess(this);
                    restoreFinished(message, true);
                });
            });
        });
}

// Common end of a failed and a successful restore. The flag is cleared before the refresh, so the
// card is drawn as idle.
void SettingsBackupsTab::restoreFinished(const QString& message, bool ok)
{
    showSnack(message, ok ? Tone::success : Tone::error);
    _busyRestore = false;
    refreshBackupsCard();
    emit actionFinished();
}
