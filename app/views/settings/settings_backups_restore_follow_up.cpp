/*
 * Chains follow-up work onto a restore's future. A watcher parented to the owner waits for the
 * end; a successful result is journaled and the providers are asked to reload, and only then does
 * the returned future finish. A failed restore skips that step and its result is passed on as it
 * stands.
 */
#include "views/settings/settings_backups_restore_follow_up.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>

#include <memory>

#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/catalog_provider.h"
#include "providers/shift_provider.h"

namespace {

void journalAndReload(RootHolders& holders, AuthProvider* auth, const std::optional<PosUser>& user, const QString& displayName)
{
    AuditLogOptions options;
    options.userRole = user ? user->role : QStringLiteral("admin");
    options.entityType = QStringLiteral("database");
    options.entityId = displayName;
    // Written before the reloads, so a reload that fails cannot keep the entry from being
    // recorded.
    holders.database().recordAudit(QStringLiteral("db_restore"), QStringLiteral("Restauration base SQLite depuis ") + displayName,
                                   user ? user->name : QStringLiteral("Administrateur"), options);
    if (auth) {
        try {
            auth->refreshUsers();
        } catch (const std::exception& error) {
            qWarning() << "[BackupDiagnosticsPanel] Rechargement des utilisateurs impossible :" << error.what();
        }
    }
    if (holders.hasCatalog())
        holders.catalog().loadCatalog(false);
    if (holders.hasShift()) {
        try {
            holders.shift().loadActiveShift();
        } catch (const std::exception& error) {
            qWarning() << "[BackupDiagnosticsPanel] Rechargement de la session de caisse impossible :" << error.what();
        }
    }
}

} // namespace

namespace SettingsBackupsRestoreFollowUp {

QFuture<BackupOperationResult> follow(QObject* owner, RootHolders& holders, AuthProvider* auth, QFuture<BackupOperationResult> restore,
                                      const QString& displayName)
{
    // A QPromise can be moved but not copied, so the handler shares it through a pointer, which
    // also keeps it alive after this function returns.
    auto promise = std::make_shared<QPromise<BackupOperationResult>>();
    promise->start();
    const QPointer<AuthProvider> authGuard(auth);
    // Copied at call time, so a logout during the restore does not change the name in the journal.
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    auto* watcher = new QFutureWatcher<BackupOperationResult>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, promise, &holders, authGuard, user, displayName] {
        watcher->deleteLater();
        const BackupOperationResult result = watcher->future().result();
        if (result.ok)
            journalAndReload(holders, authGuard.data(), user, displayName);
        promise->addResult(result);
        promise->finish();
    });
    // Set after the connection, so a restore that has already ended still reaches the handler.
    watcher->setFuture(restore);
    return promise->future();
}

} // namespace SettingsBackupsRestoreFollowUp
