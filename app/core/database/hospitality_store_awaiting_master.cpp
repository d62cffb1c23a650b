#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include <QSet>

#include "core/database/row_sql.h"
#include "models/restaurant_table.h"
#include "utils/log.h"

// A till's checks on their way to the master. The master's snapshot replaces the open checks
// of a till: a change the till made that the master has not read yet (a frame crossing the
// snapshot, sent into a connection that had died, or queued in memory by a till restarted
// since) would be taken back, its dishes never billed, and the till's next save would write
// the older check over the master's. Until the master says it holds the version sent, the till
// keeps its row where the master still holds that check for the same party.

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

QHash<QString, QDateTime> HospitalityStore::_awaitingPartiesInTxn(SqliteConnection& handle)
{
    QHash<QString, QDateTime> parties;
    const QList<QVariantMap> rows = handle.query(QStringLiteral(
        "SELECT t.* FROM restaurant_tables t JOIN open_order_tabs o ON o.table_id = t.id JOIN open_tabs_awaiting_master a ON a.id = o.id"));
    for (const QVariantMap& row : rows) {
        try {
            const RestaurantTable table = RestaurantTable::fromMap(row);
            if (table.seatedAt.isValid())
                parties.insert(table.id, table.seatedAt);
        } catch (const std::exception& error) {
            // A table that cannot be read keeps no check against the master.
            kWarning("PosDatabase") << "Table of a check awaiting the master unreadable:" << error.what();
        }
    }
    return parties;
}

QList<QVariantMap> HospitalityStore::_replaceOpenTabsFromSnapshot(SqliteConnection& handle, const QVariantList& rows,
    const QVariantList& tables, const QHash<QString, QDateTime>& partiesBefore)
{
    // The keys become column names: only the columns of the table are accepted, so a received
    // map can never name anything else.
    const QSet<QString> columns = handle.columnNames(QStringLiteral("open_order_tabs"));
    struct Received {
        qint64 version = 0;
        QString tableId;
    };
    QHash<QString, Received> received;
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
        received.insert(id, {row.value(QStringLiteral("tab_version")).toLongLong(), row.value(QStringLiteral("table_id")).toString()});
        accepted << row;
    }
    QHash<QString, RestaurantTable> masterTables;
    for (const QVariant& element : tables) {
        try {
            const RestaurantTable table = RestaurantTable::fromMap(element.toMap());
            masterTables.insert(table.id, table);
        } catch (const std::exception& error) {
            // Its checks are then the master's to say, as for a table the snapshot lacks.
            kWarning("PosDatabase") << "Snapshot table unreadable:" << error.what();
        }
    }
    // The master holds the check, at an older version, for the party the till wrote it for:
    // the till's version is the newer. Anything else (the check gone from the master, moved,
    // or its table given to the next party, the check's id with it) is the master's to say.
    const auto stillOurs = [&](const QVariantMap& stored, const Received& master) {
        const QString tableId = stored.value(QStringLiteral("table_id")).toString();
        if (master.tableId != tableId)
            return false;
        if (tableId.isEmpty())
            return true;
        const auto table = masterTables.constFind(tableId);
        return table != masterTables.constEnd() && table->status != TableStatus::free && table->status != TableStatus::paidCleaning
            && table->seatedAt.isValid() && partiesBefore.value(tableId) == table->seatedAt;
    };

    // A check this till no longer holds (paid, freed, deleted by the master) waits for nothing.
    handle.execute(QStringLiteral("DELETE FROM open_tabs_awaiting_master WHERE id NOT IN (SELECT id FROM open_order_tabs)"));
    QList<QVariantMap> kept;
    for (const QVariantMap& waiting : handle.query(QStringLiteral("SELECT id, tab_version FROM open_tabs_awaiting_master"))) {
        const QString id = waiting.value(QStringLiteral("id")).toString();
        const auto found = received.constFind(id);
        const QList<QVariantMap> stored = handle.query(QStringLiteral("SELECT * FROM open_order_tabs WHERE id = ?"), { id });
        if (found != received.constEnd() && found->version < waiting.value(QStringLiteral("tab_version")).toLongLong() && !stored.isEmpty()
            && stillOurs(stored.first(), *found)) {
            kept << stored.first();
            continue;
        }
        handle.execute(QStringLiteral("DELETE FROM open_tabs_awaiting_master WHERE id = ?"), { id });
    }

    handle.execute(QStringLiteral("DELETE FROM open_order_tabs"));
    for (const QVariantMap& row : std::as_const(accepted))
        insertRowMap(handle, QStringLiteral("open_order_tabs"), row, QStringLiteral("INSERT OR REPLACE"));
    for (const QVariantMap& row : std::as_const(kept))
        insertRowMap(handle, QStringLiteral("open_order_tabs"), row, QStringLiteral("INSERT OR REPLACE"));
    return kept;
}
