#include "core/database/audit_store.h"

#include "core/database/pos_database.h"
#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"

AuditStore::AuditStore(PosDatabase& db)
    : _db(db)
{
}

void AuditStore::insertAuditLog(const AuditLogEntry& entry)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // The journal is append-only: an entry that reuses an id is refused (the database's
    // constraint error), so no entry can be overwritten.
    insertRowMap(handle, QStringLiteral("audit_logs"), entry.toMap());
}

QList<AuditLogEntry> AuditStore::getAuditLogs(const std::optional<QString>& action, const std::optional<QDateTime>& since,
    const std::optional<QString>& userName)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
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
