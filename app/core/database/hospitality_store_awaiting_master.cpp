#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include <QSet>

#include "core/database/row_sql.h"

// A till's checks on their way to the master. The master's snapshot replaces the open checks
// of a till: a check the till wrote that the master has not read yet (a frame crossing the
// snapshot, sent into a connection that had died, or queued in memory by a till restarted
// since) would be taken away from the only station that holds it, and the dishes on it never
// billed. Until the master says it holds the version sent, the till keeps its row.

void HospitalityStore::noteOpenTabAwaitingMaster(const QString& id, qint64 version)
{
    if (id.trimmed().isEmpty() || version < 1)
        return;
    const ConnectionLease lease = _db.writer();
    (*lease).execute(QStringLiteral("INSERT INTO open_tabs_awaiting_master (id, tab_version) VALUES (?, ?) "
                                    "ON CONFLICT(id) DO UPDATE SET tab_version = MAX(tab_version, excluded.tab_version)"),
        { id, version });
}

void HospitalityStore::acknowledgeOpenTabReceived(const QString& id, qint64 version)
{
    if (id.trimmed().isEmpty())
        return;
    const ConnectionLease lease = _db.writer();
    (*lease).execute(QStringLiteral("DELETE FROM open_tabs_awaiting_master WHERE id = ? AND tab_version <= ?"), { id, version });
}

std::optional<qint64> HospitalityStore::openTabVersion(const QString& id)
{
    const ConnectionLease lease = _db.writer();
    const QList<QVariantMap> rows = (*lease).query(QStringLiteral("SELECT tab_version FROM open_order_tabs WHERE id = ? LIMIT 1"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(QStringLiteral("tab_version")).toLongLong();
}

QList<QVariantMap> HospitalityStore::_replaceOpenTabsFromSnapshot(SqliteConnection& handle, const QVariantList& rows)
{
    // The keys become column names: only the columns of the table are accepted, so a received
    // map can never name anything else.
    const QSet<QString> columns = handle.columnNames(QStringLiteral("open_order_tabs"));
    QHash<QString, qint64> received;
    QList<QVariantMap> accepted;
    for (const QVariant& element : rows) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap row = element.toMap();
        const QString id = row.value(QStringLiteral("id")).toString();
        if (id.isEmpty())
            continue;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            if (!columns.contains(it.key()))
                throw std::runtime_error(("open_order_tabs has no column " + it.key()).toStdString());
        }
        received.insert(id, row.value(QStringLiteral("tab_version")).toLongLong());
        accepted << row;
    }

    // A check this till no longer holds (paid, freed, deleted by the master) waits for nothing.
    handle.execute(QStringLiteral("DELETE FROM open_tabs_awaiting_master WHERE id NOT IN (SELECT id FROM open_order_tabs)"));
    QList<QVariantMap> kept;
    for (const QVariantMap& waiting : handle.query(QStringLiteral("SELECT id, tab_version FROM open_tabs_awaiting_master"))) {
        const QString id = waiting.value(QStringLiteral("id")).toString();
        const auto found = received.constFind(id);
        if (found != received.constEnd() && *found >= waiting.value(QStringLiteral("tab_version")).toLongLong()) {
            handle.execute(QStringLiteral("DELETE FROM open_tabs_awaiting_master WHERE id = ?"), { id });
            continue;
        }
        const QList<QVariantMap> stored = handle.query(QStringLiteral("SELECT * FROM open_order_tabs WHERE id = ?"), { id });
        if (!stored.isEmpty())
            kept << stored.first();
    }

    handle.execute(QStringLiteral("DELETE FROM open_order_tabs"));
    for (const QVariantMap& row : std::as_const(accepted))
        insertRowMap(handle, QStringLiteral("open_order_tabs"), row, QStringLiteral("INSERT OR REPLACE"));
    for (const QVariantMap& row : std::as_const(kept)) {
        // One check per table, as any save of a check leaves it.
        const QString tableId = row.value(QStringLiteral("table_id")).toString();
        if (!tableId.isEmpty())
            handle.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ? AND id != ?"), { tableId, row.value(QStringLiteral("id")) });
        insertRowMap(handle, QStringLiteral("open_order_tabs"), row, QStringLiteral("INSERT OR REPLACE"));
    }
    return kept;
}
