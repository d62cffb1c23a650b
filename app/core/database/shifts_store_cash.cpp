// Cash movements of the drawer and the shift totals they move.

#include "core/database/shifts_store.h"

#include "core/database/pos_database.h"

#include <QUuid>

#include "utils/iso_date_time.h"
#include "utils/money.h"

namespace {

QString newUuid()
{
    // Ids are version 4 UUIDs without braces: 36 characters of hex digits and hyphens.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// Writes the journal row only: no shift total moves and no update is signalled, since
// recordShiftCashDelta moves the totals on its own. type is stored as passed, while
// addCashMovement reduces it to "in" or "out".
void ShiftsStore::recordCashMovement(const QString& cashierName, const QString& reason, const QString& shiftId, const QString& type,
    double amount)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createCashMovementsTableIfNotExists(handle);
    handle.execute(QStringLiteral("INSERT INTO cash_movements (id, shift_id, type, amount, reason, cashier_name, created_at) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { newUuid(), shiftId, type, amount, reason, cashierName, IsoDateTime::nowText() });
}

void ShiftsStore::recordShiftCashDelta(const QString& shiftId, double cashInDelta, double cashOutDelta)
{
    // The addition happens inside the UPDATE, so no earlier read can go stale: totals of 100 and
    // 20 with deltas 15 and 5 become 115 and 25.
    _db.writer()->execute(QStringLiteral("UPDATE shifts SET cash_in = cash_in + ?, cash_out = cash_out + ? WHERE id = ?"),
        { cashInDelta, cashOutDelta, shiftId });
    _db.notifyShiftUpdated();
}

void ShiftsStore::addCashMovement(const QString& shiftId, const QString& type, double amount, const QString& reason,
    const QString& cashierName)
{
    if (!Money::isPositive(amount))
        return;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createCashMovementsTableIfNotExists(handle);
    // Case does not matter, and whatever is not "in" counts as out: "IN" raises cash_in, "payout"
    // is journaled as "out" and raises cash_out.
    const bool in = type.toLower() == QLatin1String("in");
    Transaction transaction(handle);
    handle.execute(QStringLiteral("INSERT INTO cash_movements (id, shift_id, type, amount, reason, cashier_name, created_at) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { newUuid(), shiftId, in ? QStringLiteral("in") : QStringLiteral("out"), amount, reason, cashierName, IsoDateTime::nowText() });
    handle.execute(in ? QStringLiteral("UPDATE shifts SET cash_in = cash_in + ? WHERE id = ?")
                      : QStringLiteral("UPDATE shifts SET cash_out = cash_out + ? WHERE id = ?"),
        { amount, shiftId });
    transaction.commit();
    // Reached only after the commit; a failed write throws earlier and signals nothing.
    _db.notifyShiftUpdated();
}

void ShiftsStore::recordCardRefundInShift(double amount)
{
    if (!Money::isPositive(amount))
        return;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // The active shift is looked up and moved in one transaction: a shift closed in between
    // must not receive the refund.
    Transaction transaction(handle);
    // A NULL is_remote counts as local, and the newest start_time wins if several local shifts are
    // open.
    const QVariant shiftId = handle.scalar(QStringLiteral(
        "SELECT id FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1"));
    // Without an open shift the uncommitted transaction rolls back as it leaves scope, and no
    // update is signalled.
    if (!shiftId.isValid())
        return;
    // Card sales are kept net of refunds: sales of 500 and a refund of 20 leave 480, with 20 added
    // to the refunds.
    handle.execute(QStringLiteral("UPDATE shifts SET total_card_sales = total_card_sales - ?, "
                                  "total_card_refunds = COALESCE(total_card_refunds, 0.0) + ? WHERE id = ?"),
        { amount, amount, shiftId });
    transaction.commit();
    _db.notifyShiftUpdated();
}

QList<QVariantMap> ShiftsStore::getCashMovements(const QString& shiftId)
{
    // A read, yet it takes the writer because the table may have to be created first.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createCashMovementsTableIfNotExists(handle);
    return handle.query(QStringLiteral("SELECT * FROM cash_movements WHERE shift_id = ? ORDER BY created_at DESC"), { shiftId });
}
