#include "core/database/pos_database.h"

#include "core/database/audit_entry.h"
#include "core/database/database_audit_sink.h"
#include "core/database/database_settings.h"
#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"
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
    if (DatabaseAuditSink* sink = _auditSink.load()) {
        sink->record(action, details, userName, options);
        return;
    }
    // Best effort, as the journal's own writer: the action itself has been stored.
    try {
        const DatabaseSettings* station = settings();
        insertAuditLog(makeAuditEntry(action, details, userName, options,
            station ? station->stationName() : QStringLiteral("POS 1 - Comptoir")));
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "failed to record audit event (" + action + "):" << error.what();
    } catch (...) {
        kWarning("PosDatabase") << "failed to record audit event (" + action + "):" << "unknown error";
    }
}

void PosDatabase::insertAuditLog(const AuditLogEntry& entry)
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    _createProductionTablesIfNotExists(handle);
    // The journal is append-only: an entry that reuses an id is refused (the database's
    // constraint error), so no entry can be overwritten.
    insertRowMap(handle, QStringLiteral("audit_logs"), entry.toMap());
}

QList<AuditLogEntry> PosDatabase::getAuditLogs(const std::optional<QString>& action, const std::optional<QDateTime>& since,
    const std::optional<QString>& userName)
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    _createProductionTablesIfNotExists(handle);
    const auto given = [](const std::optional<QString>& filter) {
        return filter && !filter->isEmpty() && *filter != QLatin1String("all");
    };
    QStringList conditions;
    QVariantList args;
    if (given(action)) {
        conditions << QStringLiteral("action = ?");
        args << *action;
    }
    if (given(userName)) {
        conditions << QStringLiteral("LOWER(user_name) = LOWER(?)");
        args << *userName;
    }
    if (since) {
        conditions << QStringLiteral("created_at >= ?");
        args << IsoDateTime::toText(*since);
    }
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QList<AuditLogEntry> entries;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM audit_logs%1 ORDER BY created_at DESC LIMIT 500").arg(where), args))
        entries.append(AuditLogEntry::fromMap(row));
    return entries;
}
