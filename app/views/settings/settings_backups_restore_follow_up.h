#pragma once

#include <QFuture>
#include <QString>

#include "core/services/backup_service.h"

class QObject;
class AuthProvider;
class RootHolders;

// What a confirmed restore does once it has ended, whether the backups tab is still shown or
// not: the "db_restore" journal entry and the reload of the operators, the catalogue and the
// till session, all run by something that outlives the tab.
namespace SettingsBackupsRestoreFollowUp {

// Watches `restore` under `owner` and, when it succeeded, journals it against the operator
// logged in now; the returned future ends after that, with the restore's own result.
QFuture<BackupOperationResult> follow(QObject* owner, RootHolders& holders, AuthProvider* auth, QFuture<BackupOperationResult> restore,
                                      const QString& displayName);

} // namespace SettingsBackupsRestoreFollowUp
