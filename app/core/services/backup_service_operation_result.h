#pragma once

#include <QString>

#include <optional>

// Outcome of a backup or a restore. The service never throws to its caller: a failure is a
// result with `ok` false and a French message.
struct BackupOperationResult {
    bool ok = false;
    QString message;
    // The backup file made (backup) or the active database file (restore).
    std::optional<QString> path;
    // The copy made in the mirror folder, when one was made.
    std::optional<QString> mirrorPath;

    static BackupOperationResult failure(const QString& message)
    {
        BackupOperationResult result;
        result.message = message;
        return result;
    }
};
