/*
 * Writes and reads the audit_logs table over connections leased from PosDatabase. Each method
 * first has the writer create the tables if needed, so no statement meets a missing journal. The
 * reads turn the filters given into a list of conditions and a parallel list of bound values, then
 * join the conditions with AND. getAuditLogs does all its work on the writer, while
 * getAuditLogPage moves to a reader for its select.
 */
#include "core/database/audit_store.h"

#include "core/database/pos_database.h"
#include "core/database/like_pattern.h"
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
    // The placeholders are positional: each value must be appended in the same order as its
    // condition.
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
        // The bound is inclusive: an entry made exactly at `since` is returned.
        args << IsoDateTime::toText(*since);
    }
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QList<AuditLogEntry> entries;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM audit_logs%1 ORDER BY created_at DESC LIMIT 500").arg(where), args))
        entries.append(AuditLogEntry::fromMap(row));
    return entries;
}

QList<AuditLogEntry> AuditStore::getAuditLogPage(const AuditLogQuery& query)
{
    {
        // The journal may not exist yet on a fresh file; the readers cannot create it.
        const ConnectionLease lease = _db.writer();
        // The braces end the writer's lease here, so the page is read below without holding the
        // writer.
        _db._createProductionTablesIfNotExists(*lease);
    }
    const auto given = [](const std::optional<QString>& filter) {
        return filter && !filter->isEmpty() && *filter != QLatin1String("all");
    };
    QStringList conditions;
    QVariantList args;
    if (given(query.action)) {
        conditions << QStringLiteral("action = ?");
        args << *query.action;
    }
    if (given(query.userName)) {
        conditions << QStringLiteral("LOWER(user_name) = LOWER(?)");
        args << *query.userName;
    }
    if (query.since) {
        conditions << QStringLiteral("created_at >= ?");
        args << IsoDateTime::toText(*query.since);
    }
    const QString needle = query.search.trimmed().toLower();
    if (!needle.isEmpty()) {
        QStringList anyOf;
        const QString pattern = literalContainsPattern(needle);
        // The same pattern is appended once per column, because each "?" takes a value of its own:
        // seven in all.
        for (const char* column : { "details", "user_name", "entity_id", "entity_type", "authorized_by", "station_name", "action" }) {
            anyOf << QStringLiteral("COALESCE(%1, '') LIKE ? ESCAPE '\\'").arg(QLatin1String(column));
            args << pattern;
        }
        if (!query.searchActions.isEmpty()) {
            // The codes' marks stand last in the group, so their values follow the seven patterns.
            // Two codes give "action IN (?, ?)" and bring the group to nine values.
            QStringList marks;
            for (const QString& code : query.searchActions) {
                marks << QStringLiteral("?");
                args << code;
            }
            anyOf << QStringLiteral("action IN (%1)").arg(marks.join(QStringLiteral(", ")));
        }
        // AND binds tighter than OR in SQL: without the parentheses, a row matching one search
        // column would get past the other filters.
        conditions << QLatin1Char('(') + anyOf.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (query.afterCreatedAt) {
        // If the page before ended at 10:00 with id "b", this one takes the entries before 10:00
        // and those of 10:00 whose id sorts below "b".
        conditions << QStringLiteral("(created_at < ? OR (created_at = ? AND id < ?))");
        args << *query.afterCreatedAt << *query.afterCreatedAt << query.afterId.value_or(QString());
    }
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // SQLite reads a negative LIMIT as no limit at all, so -1 becomes 0 and gives an empty page.
    // The value goes last because its mark ends the statement.
    args << qMax(0, query.limit);
    const ConnectionLease lease = _db.reader();
    SqliteConnection& handle = *lease;
    // Declared after the lease, so its destructor runs while the connection is still held.
    Transaction snapshot(handle, Transaction::Mode::Deferred);
    QList<AuditLogEntry> entries;
    // The order must stay the one the page condition compares by, created_at then id, both
    // descending; otherwise pages would skip or repeat entries.
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM audit_logs%1 ORDER BY created_at DESC, id DESC LIMIT ?").arg(where), args))
        entries.append(AuditLogEntry::fromMap(row));
    return entries;
}
