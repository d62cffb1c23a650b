// Store vouchers and loyalty points outside a sale. Each read-compute-write runs in one
// transaction, so two redemptions or two adjustments never start from the same stored value.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"

#include <QUuid>

#include <algorithm>

#include "core/database/row_sql.h"
#include "app/models/loyalty_transaction.h"
#include "utils/iso_date_time.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

constexpr qint64 kVoucherValiditySeconds = 15552000; // 180 days

// Ignores case and outer spaces, so a typed " avo-3f2a9c1e " finds AVO-3F2A9C1E. It returns the
// voucher whatever its status or expiry; whether it can be spent is left to the caller.
std::optional<StoreVoucher> voucherByCode(SqliteConnection& handle, const QString& code)
{
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty())
        return std::nullopt;
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM store_vouchers WHERE UPPER(code) = ? LIMIT 1"), { key });
    if (rows.isEmpty())
        return std::nullopt;
    return StoreVoucher::fromMap(rows.first());
}

} // namespace

// Issues a voucher with its whole amount still to spend. The search for a free code and the insert
// share one transaction, so the code found free is the code stored.
StoreVoucher SalesStore::createStoreVoucher(double amount, const QString& createdBy, qint64 customerId, const std::optional<QString>& customerName,
    const QString& notes, const std::optional<QString>& sourceSaleRef)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    Transaction transaction(handle);
    StoreVoucher voucher;
    // The code repeats the id's first hexadecimal digits; a code another voucher holds is
    // never reused (an insert over it would delete that voucher), another id is drawn.
    do {
        voucher.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // An id starting 3f2a9c1e-… gives AVO-3F2A9C1E. Eight digits can repeat between two ids,
        // which is why the loop tests the code as well as the id.
        voucher.code = QStringLiteral("AVO-") + QString(voucher.id).remove(QLatin1Char('-')).left(8).toUpper();
    } while (handle.scalar(QStringLiteral("SELECT 1 FROM store_vouchers WHERE UPPER(code) = ? OR id = ? LIMIT 1"), { voucher.code, voucher.id }).isValid());
    const QDateTime now = QDateTime::currentDateTime();
    voucher.customer_id = customerId;
    voucher.customer_name = customerName;
    voucher.original_amount = amount;
    voucher.remaining_amount = amount;
    voucher.created_at = now;
    // Counted in seconds, so the voucher expires after 180 periods of 24 hours; the local clock
    // time can differ by an hour when daylight saving changes in between.
    voucher.expires_at = now.addSecs(kVoucherValiditySeconds);
    voucher.source_sale_ref = sourceSaleRef;
    voucher.created_by = createdBy;
    voucher.status = QStringLiteral("active");
    voucher.notes = notes;
    insertRowMap(handle, QStringLiteral("store_vouchers"), voucher.toMap());
    transaction.commit();
    return voucher;
}

std::optional<StoreVoucher> SalesStore::getStoreVoucherByCode(const QString& code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    return voucherByCode(handle, code);
}

// The WHERE clause lets only a refund carry the link: the reference starts with AV- or the total
// is negative. The id of an ordinary sale changes nothing and raises no error. The code is stored
// in the upper-case form in which vouchers are created.
void SalesStore::linkRefundVoucher(const QString& refundId, const QString& voucherCode)
{
    _db.writer()->execute(QStringLiteral("UPDATE sales SET voucher_code = ? WHERE id = ? AND (local_ref LIKE 'AV-%' OR total_ttc < 0)"),
        { voucherCode.trimmed().toUpper(), refundId });
}

// Spends up to the given amount and returns the voucher as it stands afterwards; nullopt means
// nothing was taken. The amount can exceed what is left, so a caller must compare the remaining
// amounts to know what was really paid.
std::optional<StoreVoucher> SalesStore::redeemStoreVoucher(const QString& code, const QString& saleId, double amount)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    Transaction transaction(handle);
    const std::optional<StoreVoucher> voucher = voucherByCode(handle, code);
    // Checked inside the transaction, on the row just read. The negated comparison also turns away
    // NaN, which amount <= 0 would let through. No write has happened yet, so leaving without a
    // commit loses nothing.
    if (!voucher || !voucher->isRedeemable() || !(amount > 0))
        return std::nullopt;
    // With 30.00 left, a request for 12.50 leaves 17.50 and the voucher stays active; a request
    // for 50.00 takes 30.00 and marks it redeemed. Rounding to cents keeps a floating-point
    // residue from holding an empty voucher open.
    const double taken = std::clamp(amount, 0.0, voucher->remaining_amount);
    const double left = Rounding::cents(voucher->remaining_amount - taken);
    const bool active = Money::isPositive(left);
    const StoreVoucher updated = voucher->copyWith(active ? left : 0.0, active ? QStringLiteral("active") : QStringLiteral("redeemed"), saleId);
    // The sale id is overwritten at every redemption, so a voucher spent in parts names only the
    // latest sale.
    handle.execute(QStringLiteral("UPDATE store_vouchers SET remaining_amount = ?, status = ?, redeemed_sale_id = ? WHERE id = ?"),
        { updated.remaining_amount, updated.status, saleId, updated.id });
    transaction.commit();
    return updated;
}

double SalesStore::adjustCustomerLoyaltyPoints(qint64 customerId, double pointsDelta, const QString& type, const std::optional<QString>& saleId,
    const std::optional<QString>& saleRef, double amountEquivalent, const QString& cashierName, const std::optional<QString>& notes)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    Transaction transaction(handle);
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT loyalty_points FROM customers WHERE id = ? LIMIT 1"), { customerId });
    if (rows.isEmpty())
        return 0.0;
    // The balance stays between 0 and 9999999: 30 points less 50 gives 0, not -20. The history row
    // keeps the delta as requested, so there the balance before plus the delta need not equal the
    // balance after.
    const double balance = Rounding::cents(std::clamp(rows.first().value(QStringLiteral("loyalty_points")).toDouble() + pointsDelta, 0.0, 9999999.0));
    _writeLoyaltyMoveInTxn(handle, customerId, balance, pointsDelta, type, saleId, saleRef, amountEquivalent, cashierName, notes);
    transaction.commit();
    return balance;
}

// Writes the balance and its history row together, so the caller must hold a transaction and
// commit it. The balance arrives already computed and bounded; nothing is checked here.
void SalesStore::_writeLoyaltyMoveInTxn(SqliteConnection& txn, qint64 customerId, double balanceAfter, double pointsDelta, const QString& type,
    const std::optional<QString>& saleId, const std::optional<QString>& saleRef, double amountEquivalent, const QString& cashierName,
    const std::optional<QString>& notes)
{
    txn.execute(QStringLiteral("UPDATE customers SET loyalty_points = ? WHERE id = ?"), { balanceAfter, customerId });
    LoyaltyTransaction entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.customer_id = customerId;
    entry.sale_id = saleId;
    entry.sale_ref = saleRef;
    entry.type = type;
    entry.points_delta = pointsDelta;
    entry.balance_after = balanceAfter;
    entry.amount_equivalent = amountEquivalent;
    entry.created_at = QDateTime::currentDateTime();
    entry.cashier_name = cashierName;
    entry.notes = notes;
    insertRowMap(txn, QStringLiteral("loyalty_transactions"), entry.toMap());
}
