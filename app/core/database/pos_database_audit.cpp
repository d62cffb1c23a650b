/*
 * Audit events go to the attached sink when there is one, and otherwise straight into the journal
 * table. The setters store bare pointers and delete nothing, so whoever installs a sink or
 * broadcaster keeps it alive until it is replaced.
 */
#include "core/database/pos_database.h"

#include "core/database/audit_entry.h"
#include "core/database/audit_store.h"
#include "core/database/database_audit_sink.h"
#include "core/database/database_settings.h"
#include "utils/log.h"

void PosDatabase::setAuditSink(DatabaseAuditSink* sink)
{
    _auditSink = sink;
}

void PosDatabase::setBroadcaster(DatabaseBroadcaster* broadcaster)
{
    _broadcaster = broadcaster;
}

void PosDatabase::recordAudit(const QString& action, const QString& details, const QString& userName, const AuditLogOptions& options)
{
    // Read once, so a concurrent setAuditSink cannot turn the tested pointer null before the call.
    if (DatabaseAuditSink* sink = _auditSink.load()) {
        sink->record(action, details, userName, options);
        return;
    }
    // Best effort, as the journal's own writer: the action itself has been stored.
    try {
        // Without settings the entry still gets a station name, the fixed label.
        const DatabaseSettings* station = settings();
        audit().insertAuditLog(makeAuditEntry(action, details, userName, options,
            station ? station->stationName() : QStringLiteral("POS 1 - Comptoir")));
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "failed to record audit event (" + action + "):" << error.what();
    } catch (...) {
        kWarning("PosDatabase") << "failed to record audit event (" + action + "):" << "unknown error";
    }
}
