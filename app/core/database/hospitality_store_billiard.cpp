#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include "core/database/row_sql.h"
#include "utils/log.h"

// Sessions of the leisure tables (billiard, snooker, consoles), rented by time or by game.

QList<BilliardSession> HospitalityStore::getOpenBilliardSessions()
{
    try {
        QList<BilliardSession> sessions;
        for (const QVariantMap& row : _db.reader()->query(QStringLiteral("SELECT * FROM billiard_sessions WHERE status IN ('active', 'paused') "
                                                                      "ORDER BY started_at ASC")))
            sessions.append(BilliardSession::fromMap(row));
        return sessions;
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Error reading open billiard sessions: " + QString::fromUtf8(error.what());
        return {};
    }
}

std::optional<BilliardSession> HospitalityStore::getOpenBilliardSessionForTable(const QString& tableId)
{
    try {
        const auto rows = _db.writer()->query(QStringLiteral("SELECT * FROM billiard_sessions WHERE table_id = ? AND status IN ('active', 'paused') "
                                                          "ORDER BY started_at DESC LIMIT 1"),
            { tableId });
        if (rows.isEmpty())
            return std::nullopt;
        return BilliardSession::fromMap(rows.first());
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Error reading the billiard session of a table: " + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

void HospitalityStore::saveBilliardSession(const BilliardSession& session, bool notify)
{
    insertRowMap(*_db.writer(), QStringLiteral("billiard_sessions"), session.toMap(), QStringLiteral("INSERT OR REPLACE"));
    if (notify)
        _db.notifyBilliardUpdated();
}
