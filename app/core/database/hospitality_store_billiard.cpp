#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include "core/database/row_sql.h"

// Sessions of the leisure tables (billiard, snooker, consoles), rented by time or by game.

// A read failure throws, as every other read of the store: taken for "no game", it would let a
// payment or a clearing free a table whose game still runs, its time never charged.
QList<BilliardSession> HospitalityStore::getOpenBilliardSessions()
{
    QList<BilliardSession> sessions;
    for (const QVariantMap& row : _db.reader()->query(QStringLiteral("SELECT * FROM billiard_sessions WHERE status IN ('active', 'paused') "
                                                                  "ORDER BY started_at ASC")))
        sessions.append(BilliardSession::fromMap(row));
    return sessions;
}

std::optional<BilliardSession> HospitalityStore::getOpenBilliardSessionForTable(const QString& tableId)
{
    const auto rows = _db.writer()->query(QStringLiteral("SELECT * FROM billiard_sessions WHERE table_id = ? AND status IN ('active', 'paused') "
                                                      "ORDER BY started_at DESC LIMIT 1"),
        { tableId });
    if (rows.isEmpty())
        return std::nullopt;
    return BilliardSession::fromMap(rows.first());
}

void HospitalityStore::saveBilliardSession(const BilliardSession& session, bool notify)
{
    insertRowMap(*_db.writer(), QStringLiteral("billiard_sessions"), session.toMap(), QStringLiteral("INSERT OR REPLACE"));
    if (notify)
        _db.notifyBilliardUpdated();
}
