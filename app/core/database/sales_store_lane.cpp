// Vouchers and loyalty points spent for the sales of other tills: each spending is tested,
// written and recorded under its sale in one transaction, so that a request sent again (a lost
// answer, the reconnect flush) never spends twice.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"

#include <algorithm>
#include <cmath>

#include "utils/iso_date_time.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// Goes into the kind column of each ledger row. The lookup and the insert must use the same text,
// or a repeated request would no longer find its first spending.
const QString kVoucherKind = QStringLiteral("voucher");

// The primary key allows one row per sale, kind and subject, so one sale can draw on several
// vouchers but only once on each. remaining_after keeps the balance as it stood after that
// spending, for answering a repeat.
void createSpendLedger(SqliteConnection& handle)
{
    handle.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS lane_spend_ledger (sale_id TEXT NOT NULL, kind TEXT NOT NULL, subject TEXT NOT NULL, "
                                  "amount REAL NOT NULL, remaining_after REAL NOT NULL, created_at TEXT NOT NULL, "
                                  "PRIMARY KEY (sale_id, kind, subject))"));
}

} // namespace

// The sale id makes the request repeatable: a second call for the same sale and voucher takes
// nothing, even if it asks for another amount. Every return before the commit leaves the balance
// as it was.
SalesStore::LaneVoucherSpend SalesStore::redeemStoreVoucherForLaneSale(const QString& code, const QString& saleId, double amount)
{
    LaneVoucherSpend result;
    // The code is upper-cased here and in the query, so a code typed in lower case still matches.
    // A blank code or sale id ends the call before the database is touched.
    const QString key = code.trimmed().toUpper();
    const QString sale = saleId.trimmed();
    if (key.isEmpty() || sale.isEmpty())
        return result;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    createSpendLedger(handle);
    Transaction transaction(handle);
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM store_vouchers WHERE UPPER(code) = ? LIMIT 1"), { key });
    if (rows.isEmpty())
        return result;
    const StoreVoucher voucher = StoreVoucher::fromMap(rows.first());
    result.voucher = voucher;
    const QList<QVariantMap> spent = handle.query(
        QStringLiteral("SELECT remaining_after FROM lane_spend_ledger WHERE sale_id = ? AND kind = ? AND subject = ? LIMIT 1"),
        { sale, kVoucherKind, voucher.id });
    // redeemed_sale_id holds just the latest sale that drew on the voucher, while the ledger
    // remembers earlier ones too. With a 50.00 voucher, sale A takes 30.00 and sale B then 5.00: a
    // repeat of A is still recognised and answers 20.00, its own recorded remainder, although the
    // voucher now holds 15.00. This test must precede the redeemable test, since a voucher emptied
    // by this very sale would otherwise be refused on the repeat.
    if (!spent.isEmpty() || voucher.redeemed_sale_id.value_or(QString()) == sale) {
        result.outcome = LaneVoucherSpend::Outcome::alreadySpentForSale;
        result.remainingAfter = spent.isEmpty() ? voucher.remaining_amount : spent.first().value(QStringLiteral("remaining_after")).toDouble();
        return result;
    }
    if (!voucher.isRedeemable() || !std::isfinite(amount) || !Money::isPositive(amount)
        || amount > voucher.remaining_amount + Money::kTolerance) {
        result.outcome = LaneVoucherSpend::Outcome::notRedeemable;
        return result;
    }
    // The check above lets the amount exceed the balance by the tolerance, so the clamp keeps the
    // remainder from going below zero. Taking 30.00 from 50.00 leaves 20.00 and the voucher
    // active; a remainder that does not count as positive is stored as 0.0 with status redeemed.
    const double taken = std::clamp(amount, 0.0, voucher.remaining_amount);
    const double left = Rounding::cents(voucher.remaining_amount - taken);
    const bool active = Money::isPositive(left);
    const StoreVoucher updated = voucher.copyWith(active ? left : 0.0, active ? QStringLiteral("active") : QStringLiteral("redeemed"), sale);
    // Conditional on the balance just read: nothing else can have spent it meanwhile (the
    // writer is held), and if it ever had, nothing is taken.
    const int changed = handle.update(
        QStringLiteral("UPDATE store_vouchers SET remaining_amount = ?, status = ?, redeemed_sale_id = ? "
                       "WHERE id = ? AND status = 'active' AND remaining_amount = ?"),
        { updated.remaining_amount, updated.status, sale, voucher.id, voucher.remaining_amount });
    if (changed != 1) {
        result.outcome = LaneVoucherSpend::Outcome::notRedeemable;
        return result;
    }
    // Written in the same transaction as the new balance, so neither can be stored without the
    // other.
    handle.execute(QStringLiteral("INSERT INTO lane_spend_ledger (sale_id, kind, subject, amount, remaining_after, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
        { sale, kVoucherKind, voucher.id, Rounding::cents(taken), updated.remaining_amount, IsoDateTime::nowText() });
    transaction.commit();
    result.outcome = LaneVoucherSpend::Outcome::spent;
    result.voucher = updated;
    result.remainingAfter = updated.remaining_amount;
    return result;
}

// Applies a signed change of points, negative for a spending. A move that names a sale is done
// once per customer, sale and type, so an earning and a spending of different types can both
// belong to one sale. Without a sale id nothing identifies a repeat, and each call moves the
// points again.
SalesStore::LaneLoyaltyMove SalesStore::applyLaneLoyaltyMove(qint64 customerId, double pointsDelta, const QString& type,
    const std::optional<QString>& saleId, const std::optional<QString>& saleRef, double amountEquivalent, const QString& cashierName,
    const std::optional<QString>& notes)
{
    LaneLoyaltyMove result;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    Transaction transaction(handle);
    const QString sale = saleId.value_or(QString()).trimmed();
    if (!sale.isEmpty()) {
        const QList<QVariantMap> done = handle.query(
            QStringLiteral("SELECT balance_after FROM loyalty_transactions WHERE customer_id = ? AND sale_id = ? AND type = ? LIMIT 1"),
            { customerId, sale, type });
        if (!done.isEmpty()) {
            result.outcome = LaneLoyaltyMove::Outcome::alreadyApplied;
            result.balance = done.first().value(QStringLiteral("balance_after")).toDouble();
            return result;
        }
    }
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT loyalty_points FROM customers WHERE id = ? LIMIT 1"), { customerId });
    if (rows.isEmpty()) {
        // With no customer row nothing is written: a spending is refused, while a zero or positive
        // move is acknowledged as applied.
        result.outcome = pointsDelta < 0 ? LaneLoyaltyMove::Outcome::customerNotFound : LaneLoyaltyMove::Outcome::applied;
        return result;
    }
    const QVariant stored = rows.first().value(QStringLiteral("loyalty_points"));
    const double balance = stored.isNull() ? 0.0 : stored.toDouble();
    // Only spendings are held to the balance, with the tolerance absorbing rounding residue. With
    // 40 points, a move of -50 is refused and the answer carries the 40.
    if (pointsDelta < 0 && balance + Money::kTolerance < std::abs(pointsDelta)) {
        result.outcome = LaneLoyaltyMove::Outcome::insufficientPoints;
        result.balance = balance;
        return result;
    }
    // The clamp brings a spending let through by the tolerance back to zero and caps the balance
    // at 9999999. The delta itself is handed on as requested, not as clamped.
    const double after = Rounding::cents(std::clamp(balance + pointsDelta, 0.0, 9999999.0));
    _writeLoyaltyMoveInTxn(handle, customerId, after, pointsDelta, type, sale.isEmpty() ? std::nullopt : std::optional<QString>(sale), saleRef,
        amountEquivalent, cashierName, notes);
    transaction.commit();
    result.balance = after;
    return result;
}

QString SalesStore::idempotencyStorageKey(const QString& key, const QString& deviceId, const QString& route)
{
    // The unit separator keeps the parts apart: without it, device "a1" with key "2" and device
    // "a" with key "12" would give the same text. The same key sent by another device or to
    // another route stays distinct.
    return route.trimmed() + QLatin1Char('\x1f') + deviceId.trimmed() + QLatin1Char('\x1f') + key.trimmed();
}
