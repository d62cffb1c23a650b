// The sale write: one transaction that attaches the shift, links the fiscal chain, stores the
// row and applies every stock, credit, shift, voucher and loyalty effect, or nothing.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"
#include "core/database/product_row_recorder.h"

#include <QUuid>

#include <algorithm>

#include "core/database/database_settings.h"
#include "core/database/people_store.h"
#include "core/database/row_sql.h"
#include "app/models/loyalty_transaction.h"
#include "app/models/store_voucher.h"
#include "utils/iso_date_time.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// Upper bound of the range, starting at 0, that applyLoyaltyInTxn keeps a customer's points
// balance in, after a spending as well as after a gain.
constexpr double kMaxLoyaltyPoints = 9999999.0;

// Matches by substring and ignores case, so "Client Passager" and "COMPTOIR 2" both count.
// insertSaleInTxn raises no outstanding balance for such a name, even when the ticket carries a
// customer id.
bool isWalkInCustomer(const QString& name)
{
    const QString lower = name.toLower();
    return lower.contains(QLatin1String("passager")) || lower.contains(QLatin1String("comptoir"));
}

// The part of the ticket left owing. On a ticket of 120 paid by credit, a credit amount of 0 gives
// 120 and one of 50 gives 50; a cash ticket with a credit part of 20 gives 20. A total that is not
// positive owes nothing.
double effectiveCreditAmount(const SaleOrder& order)
{
    if (!Money::isPositive(order.totalTtc))
        return 0.0;
    if (order.paymentMethod == PaymentMethodType::credit)
        return Money::isPositive(order.creditAmount) ? order.creditAmount : order.totalTtc;
    // Returned as it stands, so it may be zero or negative: callers test it with Money::isPositive
    // before using it.
    return order.creditAmount;
}

// Journals one movement and leaves the customer's row alone; applyLoyaltyInTxn writes the balance
// itself. `delta` is signed, and `balance` is the figure after the movement.
void insertLoyaltyRow(SqliteConnection& txn, const SaleOrder& order, qint64 customerId, const QString& type, double delta, double balance,
    double amountEquivalent, const QString& notes)
{
    LoyaltyTransaction entry;
    // A fresh id per row, because one sale can write both a "redeem" and an "earn" movement.
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.customer_id = customerId;
    entry.sale_id = order.id;
    entry.sale_ref = order.localRef;
    entry.type = type;
    entry.points_delta = delta;
    entry.balance_after = balance;
    entry.amount_equivalent = amountEquivalent;
    entry.created_at = order.createdAt;
    entry.cashier_name = order.cashierName;
    entry.notes = notes;
    insertRowMap(txn, QStringLiteral("loyalty_transactions"), entry.toMap());
}

// With `refuseShort`, a voucher that is missing, not redeemable or short throws, which undoes the
// sale. Without it, the sale stands and the voucher gives what it can. With 30 left and 50 asked,
// the first case throws; the second takes 30 and leaves the voucher "redeemed" at 0.
void redeemVoucherInTxn(SqliteConnection& txn, const SaleOrder& order, const QString& code, double amount, bool refuseShort)
{
    // The typed code is trimmed and upper-cased, while the stored one is only upper-cased, so case
    // and outer spaces in the input do not matter.
    const QList<QVariantMap> rows = txn.query(QStringLiteral("SELECT * FROM store_vouchers WHERE UPPER(code) = ? LIMIT 1"),
        { code.trimmed().toUpper() });
    const std::optional<StoreVoucher> found = rows.isEmpty() ? std::nullopt : std::optional<StoreVoucher>(StoreVoucher::fromMap(rows.first()));
    // The half cent absorbs floating-point residue: for an amount of 20, a remainder of 19.996
    // passes and one of 19.99 is refused.
    if (refuseShort && (!found || !found->isRedeemable() || found->remaining_amount < amount - 0.005))
        throw VoucherOrPointsGoneError(
            QStringLiteral("Bon d'avoir %1 déjà utilisé ou solde insuffisant (%2 restant) : encaissement annulé.")
                .arg(code.trimmed().toUpper(), QString::number(found && found->isRedeemable() ? found->remaining_amount : 0.0, 'f', 2).replace(u'.', u','))
                .toStdString());
    if (!found)
        return;
    const StoreVoucher& voucher = *found;
    if (!voucher.isRedeemable())
        return;
    // Caps the spending at what the voucher holds, so the remainder cannot go below zero.
    const double applied = std::clamp(amount, 0.0, voucher.remaining_amount);
    // Rounded before the test below, so that a residue smaller than a cent does not keep an
    // emptied voucher active.
    const double left = Rounding::cents(voucher.remaining_amount - applied);
    const bool stillActive = Money::isPositive(left);
    // A partly spent voucher stays "active" with its new remainder. redeemed_sale_id is
    // overwritten by each spending made here, so it names the latest sale and not the first.
    txn.execute(QStringLiteral("UPDATE store_vouchers SET remaining_amount = ?, status = ?, redeemed_sale_id = ? WHERE id = ?"),
        { stillActive ? left : 0.0, stillActive ? QStringLiteral("active") : QStringLiteral("redeemed"), order.id, voucher.id });
}

// Requires options.touchesLoyalty(), since the customer id is dereferenced untested. Spending
// comes before earning, so the points a ticket earns cannot pay for that same ticket. From 100
// points, spending 80 and earning 12 journals -80 with balance 20, then +12 with balance 32, and
// the customer ends at 32.
void applyLoyaltyInTxn(SqliteConnection& txn, const SaleOrder& order, const SaleWriteOptions& options)
{
    const qint64 customerId = *options.loyaltyCustomerId;
    const QList<QVariantMap> rows = txn.query(QStringLiteral("SELECT loyalty_points FROM customers WHERE id = ? LIMIT 1"), { customerId });
    // A customer deleted while the ticket still offered the points holds none: the discount
    // would be granted with nothing taken.
    const bool gone = rows.isEmpty();
    double balance = gone ? 0.0 : rows.first().value(QStringLiteral("loyalty_points")).toDouble();
    // Tested against the balance before any gain, and only where this station decides; elsewhere a
    // short balance goes on and stops at 0 in the clamp below.
    if (options.refuseShortVoucherOrPoints && Money::isPositive(options.loyaltyPointsToRedeem) && options.loyaltyPointsToRedeem > balance + 0.005)
        throw VoucherOrPointsGoneError(QStringLiteral("Points de fidélité insuffisants (%1 disponibles) : encaissement annulé.")
                                           .arg(QString::number(balance, 'f', 0))
                                           .toStdString());
    // Reached only when nothing was refused: the sale is still stored, with no movement journalled
    // for a customer who has no row.
    if (gone)
        return;
    if (Money::isPositive(options.loyaltyPointsToRedeem)) {
        balance = Rounding::cents(std::clamp(balance - options.loyaltyPointsToRedeem, 0.0, kMaxLoyaltyPoints));
        insertLoyaltyRow(txn, order, customerId, QStringLiteral("redeem"), -options.loyaltyPointsToRedeem, balance, options.loyaltyDiscountAmount,
            QStringLiteral("Utilisation points fidélité sur ") + order.localRef);
    }
    if (Money::isPositive(options.loyaltyPointsToEarn)) {
        balance = Rounding::cents(std::clamp(balance + options.loyaltyPointsToEarn, 0.0, kMaxLoyaltyPoints));
        insertLoyaltyRow(txn, order, customerId, QStringLiteral("earn"), options.loyaltyPointsToEarn, balance,
            options.loyaltyPointValue * options.loyaltyPointsToEarn, QStringLiteral("Points fidélité gagnés sur ") + order.localRef);
    }
    // One write for both movements, with the same figure as the balance_after of the last
    // journalled row.
    txn.execute(QStringLiteral("UPDATE customers SET loyalty_points = ? WHERE id = ?"), { balance, customerId });
}

// A row with no version counts as version 1, so an expected version of 1 matches it and its next
// rewrite stores 2.
qint64 storedTabVersion(const QVariantMap& row)
{
    const QVariant value = row.value(QStringLiteral("tab_version"));
    return !value.isValid() || value.isNull() ? 1 : value.toLongLong();
}

// The order matters: the row is read and its version compared before anything is deleted or
// rewritten, because the deletes would remove the very row to compare. With no tab option set, it
// changes nothing.
void settleOpenTabInTxn(SqliteConnection& txn, const SaleWriteOptions& options, SaleInsertOutcome& outcome)
{
    // The check as it is stored now, found as the removal or the rewrite below will find it.
    std::optional<QVariantMap> stored;
    // The first hit wins: once a row is found, later lookups are skipped, as are empty keys. The
    // calls below therefore set the priority: the tab to rewrite, then the table, then the tab to
    // close.
    const auto firstRow = [&](const QString& sql, const QString& key) {
        if (!stored && !key.isEmpty()) {
            const QList<QVariantMap> rows = txn.query(sql, { key });
            if (!rows.isEmpty())
                stored = rows.first();
        }
    };
    const QString byId = QStringLiteral("SELECT tab_version, table_id FROM open_order_tabs WHERE id = ? LIMIT 1");
    if (options.openTabRowUpdate)
        firstRow(byId, options.openTabRowUpdate->tabId);
    firstRow(QStringLiteral("SELECT tab_version, table_id FROM open_order_tabs WHERE table_id = ? LIMIT 1"), options.closeOpenTableId.value_or(QString()));
    firstRow(byId, options.closeOpenTabId.value_or(QString()));
    // A check this station saw stored and that is gone now was paid (or moved) elsewhere: paying
    // it again would sell the same lines twice.
    if (options.expectedOpenTabVersion && (!stored || storedTabVersion(*stored) != *options.expectedOpenTabVersion))
        throw OpenTabChangedError();

    // The flag follows the request and not the number of rows deleted, so listeners are told even
    // when the tab was already gone.
    if (options.closeOpenTableId && !options.closeOpenTableId->isEmpty()) {
        txn.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ?"), { *options.closeOpenTableId });
        outcome.openTabsChanged = true;
    }
    if (options.closeOpenTabId && !options.closeOpenTabId->isEmpty()) {
        txn.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE id = ?"), { *options.closeOpenTabId });
        outcome.openTabsChanged = true;
    }
    if (options.openTabRowUpdate && !options.openTabRowUpdate->tabId.isEmpty()) {
        const SaleWriteOptions::OpenTabRowUpdate& update = *options.openTabRowUpdate;
        // The row takes a new version, so that a station still holding the old one merges its
        // lines into this row instead of writing the paid amount back over it.
        const QVariant version = stored ? QVariant(storedTabVersion(*stored) + 1) : QVariant();
        // A stored version 4 becomes 5. When no row was found the bound version is null, and
        // COALESCE then keeps the column's own value.
        txn.execute(QStringLiteral("UPDATE open_order_tabs SET paid_partial_amount = ?, items_json = ?, tab_version = COALESCE(?, tab_version), "
                                   "updated_at = ? WHERE id = ?"),
            { update.paidPartialAmount, update.itemsJson, version, IsoDateTime::nowText(), update.tabId });
        outcome.openTabsChanged = true;
    }
}

// The status filter in the WHERE clause makes this harmless for a game already ended: its end time
// and amount are not overwritten.
void endPaidGamesInTxn(SqliteConnection& txn, const SaleOrder& order, const SaleWriteOptions& options)
{
    // The sale's own time, or the present when the ticket has no valid one. It serves both as the
    // end time and as the limit for paused_at, and SQLite compares the two as text, so they must
    // share one format.
    const QString at = IsoDateTime::toText(order.createdAt.isValid() ? order.createdAt : QDateTime::currentDateTime());
    const QString now = IsoDateTime::nowText();
    // For a ticket of 21:30, a game paused at 21:10 ends at 21:10 and a running one at 21:30. A
    // pause time that is missing, or not earlier than the sale, also gives 21:30.
    for (const SaleWriteOptions::PaidGame& game : options.paidGames) {
        // A game paid during a pause ended at its pause.
        txn.execute(QStringLiteral("UPDATE billiard_sessions SET status = 'billed', ended_at = CASE WHEN status = 'paused' AND paused_at IS NOT NULL "
                                   "AND paused_at <> '' AND paused_at < ? THEN paused_at ELSE ? END, computed_amount = ?, sale_ref = ?, updated_at = ? "
                                   "WHERE id = ? AND status IN ('active', 'paused')"),
            { at, at, game.amount, order.localRef, now, game.sessionId });
    }
}

} // namespace

SalesStore::SalesStore(PosDatabase& db)
    : _db(db)
{
}

// Falls back to warehouse 1 when there are no settings or the configured id is below 1, so stock
// statements never receive an id of 0.
qint64 SalesStore::_saleStockWarehouseId() const
{
    DatabaseSettings* config = _db.settings();
    const qint64 id = config ? config->warehouseId() : 0;
    return id >= 1 ? id : 1;
}

// Without settings the stock guard is off.
bool SalesStore::_enforcePositiveStockSetting() const
{
    DatabaseSettings* config = _db.settings();
    return config && config->preventNegativeInventory();
}

// Everything that listeners or other stations hear about is sent after the commit, so a sale that
// throws and is rolled back is never announced.
bool SalesStore::insertSaleAtomic(const SaleOrder& order, bool attachToOpenShift, const SaleWriteOptions& options)
{
    // Declared first and so released last: the recorder and the transaction below both work on
    // this connection until they are destroyed.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // Done before the transaction opens, and only for a sale that spends a voucher or moves
    // points.
    if (options.usesVoucher() || options.touchesLoyalty())
        _db._createProductionTablesIfNotExists(handle);
    // An explicit option wins over the setting, even when it is false.
    const bool guard = options.enforcePositiveStock.value_or(_enforcePositiveStockSetting());

    // The stock effects reach products the lines do not name (variant parents, combo parts,
    // recipe ingredients): the recorder sees every row the sale changed.
    ProductRowRecorder touched(handle);
    Transaction transaction(handle);
    const SaleInsertOutcome outcome = insertSaleInTxn(handle, order, options.allowExpiredLots, attachToOpenShift, guard, options);
    transaction.commit();

    if (outcome.stored)
        _db.notifyProductsChanged(touched.productIds());
    if (outcome.shiftAttached)
        _db.notifyShiftUpdated();
    // A tab that is only rewritten gives the local notice but no mesh event here; OPEN_TAB_DELETED
    // is sent once per key given, by table and by tab id.
    if (outcome.openTabsChanged) {
        _db.notifyOpenTabsUpdated();
        if (options.closeOpenTableId && !options.closeOpenTableId->isEmpty())
            _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_DELETED"), QVariantMap { { QStringLiteral("table_id"), *options.closeOpenTableId } });
        if (options.closeOpenTabId && !options.closeOpenTabId->isEmpty())
            _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_DELETED"), QVariantMap { { QStringLiteral("id"), *options.closeOpenTabId } });
    }
    return outcome.stored;
}

bool SalesStore::insertSale(const SaleOrder& order)
{
    return insertSaleAtomic(order, false);
}

// Commits nothing and announces nothing: the caller does both from the returned outcome. Refusals
// can be thrown late, after the row and stock are written (voucher, points, changed tab), so a
// caller must let any exception roll its transaction back.
SaleInsertOutcome SalesStore::insertSaleInTxn(SqliteConnection& txn, const SaleOrder& order, bool allowExpiredLots, bool attachToOpenShift,
    bool enforcePositiveStock, const SaleWriteOptions& options)
{
    SaleInsertOutcome outcome;
    // A sale is written once. A second write of the same id (a retried checkout, a ticket
    // received twice) would apply its stock, credit and totals again and re-link the chain.
    if (txn.scalar(QStringLiteral("SELECT 1 FROM sales WHERE id = ? LIMIT 1"), { order.id }).isValid())
        return outcome;
    // Both conditions are needed: an id known as renamed but which still has a customer row is
    // accepted.
    if (options.refuseRenamedTemporaryCustomer && _db.people().wasRenamedFromTemporaryId(order.customerId)
        && !txn.scalar(QStringLiteral("SELECT 1 FROM customers WHERE id = ? LIMIT 1"), { order.customerId }).isValid())
        throw CustomerIdChangedError();

    QVariantMap row = order.toMap();
    // The newest open shift of this station; a null is_remote counts as local. When none is open,
    // the sale is stored without a shift and no totals move.
    if (attachToOpenShift) {
        const QVariant shiftId = txn.scalar(QStringLiteral(
            "SELECT id FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1"));
        if (shiftId.isValid()) {
            row.insert(QStringLiteral("shift_id"), shiftId.toString());
            outcome.shiftAttached = true;
        }
    }

    // The same three values go into the row and into the hash, so the hash can be recomputed from
    // the stored columns. Hashing the raw order amounts instead could break that match.
    const double totalHt = FiscalHashChain::storedAmount(order.totalHt);
    const double totalVat = FiscalHashChain::storedAmount(order.totalVat);
    const double totalTtc = FiscalHashChain::storedAmount(order.totalTtc);
    row.insert(QStringLiteral("total_ht"), totalHt);
    row.insert(QStringLiteral("total_vat"), totalVat);
    row.insert(QStringLiteral("total_ttc"), totalTtc);
    const QString createdAtIso = row.value(QStringLiteral("created_at")).toString();
    // The predecessor is the last hashed row by rowid, not by date: the chain follows the order of
    // storing, so a ticket dated earlier but stored later links after the ones already here. Rows
    // without a hash are skipped. This must be read in the same transaction as the insert, or two
    // sales could take the same predecessor.
    QString previousHash = txn.scalar(QStringLiteral("SELECT fiscal_hash FROM sales WHERE fiscal_hash IS NOT NULL AND fiscal_hash <> '' "
                                                     "AND id <> ? ORDER BY rowid DESC LIMIT 1"),
                                  { order.id })
                               .toString()
                               .trimmed();
    // The first hashed sale of the file links to a fixed marker instead of an empty text.
    if (previousHash.isEmpty())
        previousHash = FiscalHashChain::kGenesisMarker;
    row.insert(QStringLiteral("prev_fiscal_hash"), previousHash);
    // The date and payment method are taken from the row map, as they are stored, and not
    // formatted again from the order.
    row.insert(QStringLiteral("fiscal_hash"),
        FiscalHashChain::computeSaleFiscalHash(previousHash, order.localRef.trimmed(), createdAtIso, totalHt, totalVat, totalTtc,
            row.value(QStringLiteral("payment_method")).toString()));
    insertRowMap(txn, QStringLiteral("sales"), row);
    outcome.stored = true;

    const qint64 warehouseId = _saleStockWarehouseId();
    const QString nowIso = IsoDateTime::nowText();
    // Most stations have no recipe at all: one look saves a lookup per line.
    const bool recipesExist = txn.scalar(QStringLiteral("SELECT 1 FROM product_recipes LIMIT 1")).isValid();
    // Shared by all the lines, so that a serial entered on two lines of one ticket can be
    // recognised.
    QSet<QString> serialsSeen;
    for (const CartItem& line : order.items)
        _applySaleLineStockInTxn(txn, order, line, allowExpiredLots, enforcePositiveStock, recipesExist, warehouseId, nowIso, createdAtIso, serialsSeen,
            options.madeElsewhere);
    // Combo components are taken after all the lines, from totals over the whole ticket and not
    // line by line.
    _deductComboComponentsInTxn(txn, order, comboComponentTotals(order.items), enforcePositiveStock, recipesExist, warehouseId, nowIso,
        createdAtIso);

    // Computed once for the customer's balance and the shift total, so both count a credit ticket
    // alike. A walk-in ticket or one without a customer id raises no balance, yet its credit still
    // enters the shift.
    const double credit = effectiveCreditAmount(order);
    if (Money::isPositive(credit) && order.customerId > 0 && !isWalkInCustomer(order.customerName))
        txn.execute(QStringLiteral("UPDATE customers SET outstanding_balance = COALESCE(outstanding_balance, 0) + ? WHERE id = ?"),
            { credit, order.customerId });

    // Uses the shift id put in the row above, so the sale and its totals land on the same shift.
    if (outcome.shiftAttached)
        txn.execute(QStringLiteral("UPDATE shifts SET total_cash_sales = total_cash_sales + ?, total_card_sales = total_card_sales + ?, "
                                   "total_credit_sales = total_credit_sales + ?, total_meal_voucher_sales = total_meal_voucher_sales + ?, "
                                   "total_check_sales = total_check_sales + ?, total_transfer_sales = total_transfer_sales + ?, "
                                   "total_mobile_pay_sales = total_mobile_pay_sales + ?, total_voucher_sales = total_voucher_sales + ?, "
                                   "total_tips = total_tips + ? WHERE id = ?"),
            { order.cashAmount, order.cardAmount, Money::isPositive(credit) ? credit : order.creditAmount, order.mealVoucherAmount, order.checkAmount,
                order.transferAmount, order.mobilePayAmount, order.voucherAmount, order.tipAmount, row.value(QStringLiteral("shift_id")) });

    if (options.usesVoucher())
        redeemVoucherInTxn(txn, order, *options.redeemVoucherCode, options.redeemVoucherAmount, options.refuseShortVoucherOrPoints);
    if (options.touchesLoyalty())
        applyLoyaltyInTxn(txn, order, options);
    // Runs after the stock and tender effects, so a tab changed elsewhere undoes them all through
    // the exception.
    settleOpenTabInTxn(txn, options, outcome);
    endPaidGamesInTxn(txn, order, options);
    return outcome;
}

// Moves the totals only: no sale is stored and nothing is tied to a ticket, so calling it twice
// for the same takings counts them twice.
void SalesStore::recordSaleInShift(double cashAmount, double cardAmount)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    // Picked by the same rule as in insertSaleInTxn, inside the transaction that updates it.
    const QVariant shiftId = handle.scalar(QStringLiteral(
        "SELECT id FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1"));
    // Leaves without a commit or a notice, as nothing has been written.
    if (!shiftId.isValid())
        return;
    // The "+ 0" terms leave the other totals as they are; only cash and card move.
    handle.execute(QStringLiteral("UPDATE shifts SET total_cash_sales = total_cash_sales + ?, total_card_sales = total_card_sales + ?, "
                                  "total_credit_sales = total_credit_sales + 0, total_meal_voucher_sales = total_meal_voucher_sales + 0, "
                                  "total_check_sales = total_check_sales + 0, total_transfer_sales = total_transfer_sales + 0, "
                                  "total_mobile_pay_sales = total_mobile_pay_sales + 0, total_voucher_sales = total_voucher_sales + 0, "
                                  "total_tips = total_tips + 0 WHERE id = ?"),
        { cashAmount, cardAmount, shiftId });
    transaction.commit();
    _db.notifyShiftUpdated();
}
