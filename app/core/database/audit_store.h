#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "app/models/audit_log_entry.h"
#include "core/database/audit_log_query.h"

class PosDatabase;

// The file's own audit journal: append-only entries and their reading.
class AuditStore {
public:
    AuditStore(const AuditStore&) = delete;
    AuditStore& operator=(const AuditStore&) = delete;

    // Append-only: an entry whose id already exists throws SqliteError and changes nothing.
    void insertAuditLog(const AuditLogEntry& entry);
    // Newest first, at most 500; an empty filter or "all" does not filter.
    QList<AuditLogEntry> getAuditLogs(const std::optional<QString>& action = std::nullopt,
        const std::optional<QDateTime>& since = std::nullopt, const std::optional<QString>& userName = std::nullopt);
    // One page of the journal on a reader (one snapshot), for the viewer's worker thread.
    QList<AuditLogEntry> getAuditLogPage(const AuditLogQuery& query);

private:
    friend class PosDatabase; // only PosDatabase constructs it
    explicit AuditStore(PosDatabase& db);
    PosDatabase& _db;
};
