// Shift store: opening, saving with the fiscal seal, stale sessions, blind counts, remote copies.

#include "core/database/shifts_store.h"

#include "core/database/pos_database.h"
#include "core/database/fiscal_store.h"

#include <QMetaObject>
#include <QTime>

#include <algorithm>

#include "core/database/database_settings.h"
#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

const char* const kLocalShift = "COALESCE(is_remote, 0) = 0";

bool isClosedStatus(const QString& status)
{
    return status.trimmed().toLower() == QLatin1String("closed");
}

QList<Shift> shiftsOf(const QList<QVariantMap>& rows)
{
    QList<Shift> shifts;
    shifts.reserve(rows.size());
    for (const QVariantMap& row : rows)
        shifts.append(Shift::fromMap(row));
    return shifts;
}

std::optional<Shift> firstShift(const QList<QVariantMap>& rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return Shift::fromMap(rows.first());
}

void updateShiftRow(SqliteConnection& txn, const QVariantMap& row)
{
    QStringList assignments;
    QVariantList values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        assignments << SqliteConnection::quoteIdentifier(it.key()) + QStringLiteral(" = ?");
        values << it.value();
    }
    values << row.value(QStringLiteral("id"));
    txn.execute(QStringLiteral("UPDATE shifts SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))), values);
}

} // namespace

ShiftsStore::ShiftsStore(PosDatabase& db)
    : _db(db)
{
}

QDateTime ShiftsStore::businessDayStartFor(const QDateTime& time, int cutoffHour)
{
    const int h = std::clamp(cutoffHour, 0, 12);
    const QDateTime shifted = time.addSecs(-qint64(h) * 3600);
    return QDateTime(shifted.date(), QTime(h, 0, 0, 0));
}

// One write of a shift row from its map form, sealing it in the same transaction when it is
// written closed. A replacing insert keeps a seal already stored for that id: the map form
// carries no hash columns, and dropping them would break the chain.
void ShiftsStore::_writeShiftRow(const Shift& shift, bool insert)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Shift record = shift;
    QVariantMap row = record.toMap();
    Transaction transaction(handle);
    if (isClosedStatus(record.status))
        _db.fiscal()._sealClosedShiftInTxn(handle, record, row);
    if (insert) {
        if (!row.contains(QStringLiteral("fiscal_hash"))) {
            const QList<QVariantMap> seal = handle.query(
                QStringLiteral("SELECT prev_fiscal_hash, fiscal_hash, fiscal_seal_seq FROM shifts WHERE id = ? AND fiscal_hash IS NOT NULL "
                               "AND fiscal_hash <> '' LIMIT 1"),
                { record.id });
            if (!seal.isEmpty())
                row.insert(seal.first());
        }
        insertRowMap(handle, QStringLiteral("shifts"), row, QStringLiteral("INSERT OR REPLACE"));
    } else {
        updateShiftRow(handle, row);
    }
    transaction.commit();
}

void ShiftsStore::insertShift(const Shift& shift)
{
    reconcileStaleShifts(shift.id, false);
    _writeShiftRow(shift, true);
    _db.notifyShiftUpdated();
}

void ShiftsStore::updateShift(const Shift& shift)
{
    _writeShiftRow(shift, false);
    _db.notifyShiftUpdated();
}

void ShiftsStore::reconcileStaleShifts(const std::optional<QString>& activeShiftId, bool onlyPastDays)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QList<Shift> open = shiftsOf(handle.query(
        QStringLiteral("SELECT * FROM shifts WHERE status = 'open' AND %1 ORDER BY start_time ASC").arg(QString::fromLatin1(kLocalShift))));
    if (open.isEmpty())
        return;
    DatabaseSettings* config = _db.settings();
    const int cutoff = config ? config->businessDayCutoffHour() : 5;
    const QDateTime todayStart = businessDayStartFor(QDateTime::currentDateTime(), cutoff);

    for (Shift shift : open) {
        if (activeShiftId && shift.id == *activeShiftId)
            continue;
        if (onlyPastDays && !(businessDayStartFor(shift.start_time, cutoff) < todayStart))
            continue;
        QDateTime end;
        try {
            const QList<QVariantMap> lastSale = handle.query(
                QStringLiteral("SELECT * FROM sales WHERE created_at >= ? ORDER BY created_at DESC LIMIT 1"),
                { IsoDateTime::toText(shift.start_time) });
            if (!lastSale.isEmpty())
                end = IsoDateTime::fromVariant(lastSale.first().value(QStringLiteral("created_at")));
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "last sale of shift" << shift.id << "not read:" << error.what();
        }
        if (!end.isValid())
            end = shift.start_time;
        if (!(end > shift.start_time))
            end = shift.start_time.addSecs(60);
        shift.end_time = end;
        shift.actual_cash.reset();
        shift.difference.reset();
        shift.status = QStringLiteral("pending_blind_count");
        updateShift(shift);
    }
}

namespace {

void refuseSealedShift(SqliteConnection& handle, const Shift& shift)
{
    const QString hash = handle.scalar(QStringLiteral("SELECT fiscal_hash FROM shifts WHERE id = ? LIMIT 1"), { shift.id }).toString();
    if (isClosedStatus(shift.status) || !hash.trimmed().isEmpty())
        throw ShiftSealedException();
}

} // namespace

std::optional<Shift> ShiftsStore::completePendingShiftReconciliation(const QString& shiftId, double countedCash)
{
    std::optional<Shift> shift = getShiftById(shiftId);
    if (!shift)
        return std::nullopt;
    refuseSealedShift(*_db.writer(), *shift);
    if (!shift->end_time.isValid())
        shift->end_time = QDateTime::currentDateTime();
    shift->actual_cash = countedCash;
    shift->difference = countedCash - shift->expectedCash();
    shift->status = QStringLiteral("closed");
    updateShift(*shift);
    return shift;
}

bool ShiftsStore::forceCloseShift(const QString& shiftId)
{
    bool closed = false;
    {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        // Read and written in one write transaction, and only the closing columns: the till may
        // close this shift with its count, or record a sale in it, at the same moment, and
        // neither the count nor the takings may be written over by an older copy of the row.
        Transaction transaction(handle);
        const std::optional<Shift> shift = firstShift(handle.query(
            QStringLiteral("SELECT * FROM shifts WHERE id = ? AND %1 LIMIT 1").arg(QString::fromLatin1(kLocalShift)), { shiftId }));
        // Another till's copy is that till's to close.
        if (!shift)
            return false;
        refuseSealedShift(handle, *shift);
        if (shift->status != QLatin1String("open"))
            return false;
        closed = handle.update(QStringLiteral("UPDATE shifts SET end_time = ?, actual_cash = NULL, difference = NULL, "
                                              "status = 'pending_blind_count', station_code = ?, station_name = ? WHERE id = ? AND status = 'open'"),
                     { IsoDateTime::toText(QDateTime::currentDateTime()), shift->station_code, shift->station_name, shiftId })
            > 0;
        transaction.commit();
    }
    if (closed)
        _db.notifyShiftUpdated();
    return closed;
}

void ShiftsStore::upsertRemoteShift(const Shift& shift)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const Shift remote = shift.copyWith();
    // A local shift is never overwritten by a copy that another station reports under its id.
    Transaction transaction(handle);
    const QVariant local = handle.scalar(
        QStringLiteral("SELECT 1 FROM shifts WHERE id = ? AND %1 LIMIT 1").arg(QString::fromLatin1(kLocalShift)), { remote.id });
    if (local.isValid()) {
        kWarning("PosDatabase") << "remote shift" << remote.id << "has the id of a local shift; not stored";
        return;
    }
    // A shift only goes forward (open, then waiting for its count, then closed). A till hands
    // its sales over with the shift as read when the hand-over began, so an older copy can come
    // after the close: it must not reopen the shift nor drop its count.
    const auto stage = [](const QString& status) {
        if (isClosedStatus(status))
            return 2;
        return status == QLatin1String("pending_blind_count") ? 1 : 0;
    };
    const QVariant stored = handle.scalar(QStringLiteral("SELECT status FROM shifts WHERE id = ? LIMIT 1"), { remote.id });
    if (stored.isValid() && stage(stored.toString()) > stage(remote.status)) {
        kDebug("PosDatabase") << "older copy of remote shift" << remote.id << "(" << remote.status << ") not stored over" << stored.toString();
        return;
    }
    insertRowMap(handle, QStringLiteral("shifts"), remote.toMap(), QStringLiteral("INSERT OR REPLACE"));
    transaction.commit();
    _db.notifyShiftUpdated();
}

std::optional<Shift> ShiftsStore::getActiveShift()
{
    return firstShift(_db.writer()->query(
        QStringLiteral("SELECT * FROM shifts WHERE status = 'open' AND %1 ORDER BY start_time DESC LIMIT 1").arg(QString::fromLatin1(kLocalShift))));
}

QList<Shift> ShiftsStore::getPendingReconciliationShifts()
{
    return shiftsOf(_db.writer()->query(QStringLiteral("SELECT * FROM shifts WHERE status = 'pending_blind_count' AND %1 ORDER BY start_time DESC")
                                         .arg(QString::fromLatin1(kLocalShift))));
}

QList<Shift> ShiftsStore::getAllShifts(int limit, bool includeRemote)
{
    const QString where = includeRemote ? QString() : QStringLiteral(" WHERE ") + QString::fromLatin1(kLocalShift);
    return shiftsOf(_db.writer()->query(QStringLiteral("SELECT * FROM shifts%1 ORDER BY start_time DESC LIMIT ?").arg(where), { limit }));
}

std::optional<Shift> ShiftsStore::getShiftById(const QString& shiftId)
{
    return firstShift(_db.writer()->query(QStringLiteral("SELECT * FROM shifts WHERE id = ? LIMIT 1"), { shiftId }));
}
