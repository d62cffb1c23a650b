/*
 * Stores a waiter tablet's fire or payment in one immediate transaction on the writer connection.
 * Both functions read the table's tab again first and throw OpenTabChangedError before writing
 * anything if it is not the one the caller worked from. A fire raises the tab's version, which
 * makes copies held elsewhere stale; a payment hands the closing of the tab to the sale insert.
 * Listeners and the other stations are told after the commit, from values kept outside the
 * transaction's block.
 */
#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include "core/database/row_sql.h"
#include "core/database/sale_write_options.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"
#include "utils/iso_date_time.h"
#include "utils/map_values.h"

// The writes of waiter tablets that must be whole: a fire (kitchen orders and the sent marks of
// the tab) and a payment (the sale and the settling of what it paid). Each checks, under the
// file's write lock, that the tab it was computed from is still the stored one, so two tablets
// acting on one table at once never send one dish twice nor take one table's money twice.

namespace {

// The whole row is kept beside its version so that a fire can change a few columns and still
// broadcast the complete tab.
struct StoredTab {
    QVariantMap row;
    qint64 version = 0;
};

// None means the table has no open tab. A null version counts as 0, so a caller expecting 0
// matches such a row. Call it inside the transaction that writes, or the version may be outdated
// by the time it is used.
std::optional<StoredTab> storedTabOfTable(SqliteConnection& handle, const QString& tableId)
{
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM open_order_tabs WHERE table_id = ? LIMIT 1"), { tableId });
    if (rows.isEmpty())
        return std::nullopt;
    const QVariant version = rows.first().value(QStringLiteral("tab_version"));
    return StoredTab { rows.first(), MapValues::isNull(version) ? 0 : version.toLongLong() };
}

} // namespace

// Returns the version the tablet must expect next time. With version 4 stored and expected, the
// tab is saved as 5; a second tablet still expecting 4 is then refused.
qint64 HospitalityStore::saveWaiterFireAtomic(const QList<KitchenOrder>& orders, const QString& tableId, qint64 expectedTabVersion,
    const QList<CartItem>& lines, const RestaurantTable& table)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QVariantMap tabRow;
    {
        // Immediate takes SQLite's write lock before the tab is read, so no other connection can
        // change the version between the check and the update.
        Transaction txn(handle, Transaction::Mode::Immediate);
        const std::optional<StoredTab> stored = storedTabOfTable(handle, tableId);
        // A missing tab is refused here, whereas a payment accepts one if the caller expected
        // none.
        if (!stored || stored->version != expectedTabVersion)
            throw OpenTabChangedError();
        for (const KitchenOrder& order : orders) {
            insertRowMap(handle, QStringLiteral("kitchen_orders"), order.toMap(), QStringLiteral("INSERT OR REPLACE"));
            // Old lines go first, so firing an order id again leaves exactly the lines given now.
            handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { order.id });
            for (const KitchenOrderItem& item : order.items)
                insertRowMap(handle, QStringLiteral("kitchen_order_items"), item.toMap());
        }
        // Starting from the stored row keeps the columns this fire does not touch in the
        // broadcast; the UPDATE itself writes three columns.
        tabRow = stored->row;
        tabRow.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
        tabRow.insert(QStringLiteral("tab_version"), expectedTabVersion + 1);
        tabRow.insert(QStringLiteral("updated_at"), IsoDateTime::toText(hospitalityNow()));
        handle.update(QStringLiteral("UPDATE open_order_tabs SET items_json = ?, tab_version = ?, updated_at = ? WHERE id = ?"),
            { tabRow.value(QStringLiteral("items_json")), expectedTabVersion + 1, tabRow.value(QStringLiteral("updated_at")),
                tabRow.value(QStringLiteral("id")) });
        // The table row is replaced whole by the caller's copy, so that copy must be current in
        // every column it carries.
        insertRowMap(handle, QStringLiteral("restaurant_tables"), table.toMap(), QStringLiteral("INSERT OR REPLACE"));
        txn.commit();
    }
    // A fire without orders still saves the tab and raises its version, but the kitchen has
    // nothing new to show.
    if (!orders.isEmpty())
        _db.notifyKdsUpdated();
    _db.notifyOpenTabsUpdated();
    _db.notifyRestaurantUpdated();
    _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), tabRow);
    for (const KitchenOrder& order : orders)
        _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_NEW"), order.toNetworkMap());
    _broadcastTablesToMesh({ tableId, table.id });
    return expectedTabVersion + 1;
}

// Returns the sale's reference, or none when the sale was not stored. A changed tab or an already
// ended game throws instead, so callers must handle both outcomes.
std::optional<QString> HospitalityStore::settleWaiterPaymentAtomic(const WaiterTablePayment& payment)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    SaleInsertOutcome outcome;
    QString reference;
    {
        Transaction txn(handle, Transaction::Mode::Immediate);
        // The tab the sale was valued on must be the stored one: lines added by another tablet
        // since would be deleted unpaid, and a tab already paid elsewhere would be paid twice.
        const std::optional<StoredTab> stored = storedTabOfTable(handle, payment.tableId);
        // No tab stored and none expected passes, as for a table that has only a game to pay. A
        // tab on one side only is refused, and so is version 8 stored against 7 expected.
        if (stored.has_value() != payment.expectedTabVersion.has_value() || (stored && stored->version != *payment.expectedTabVersion))
            throw OpenTabChangedError();
        SaleWriteOptions options;
        options.enforcePositiveStock = payment.enforcePositiveStock;
        // This function does not delete the tab itself: it names the table to the sale insert, and
        // outcome.openTabsChanged later tells whether to announce the closing.
        if (stored)
            options.closeOpenTableId = payment.tableId;
        SaleOrder sale = payment.sale;
        // A blank reference is drawn within this transaction, so the number and the sale that uses
        // it are committed together.
        if (sale.localRef.trimmed().isEmpty())
            sale.localRef = _db.fiscal().nextMonotonicFiscalRefInTxn(handle, QStringLiteral("TK"));
        reference = sale.localRef;
        outcome = _db.sales().insertSaleInTxn(handle, sale, false, true, payment.enforcePositiveStock, options);
        // Leaving before the commit, with the game and the table not yet touched and nobody
        // notified.
        if (!outcome.stored)
            return std::nullopt;
        const QString now = IsoDateTime::toText(hospitalityNow());
        if (payment.billiardSessionId) {
            // A session paid during a pause ended at its pause.
            const int billed = handle.update(QStringLiteral("UPDATE billiard_sessions SET status = 'billed', ended_at = CASE WHEN status = 'paused' "
                                                            "AND paused_at IS NOT NULL AND paused_at <> '' AND paused_at < ? THEN paused_at ELSE ? END, "
                                                            "computed_amount = ?, sale_ref = ?, updated_at = ? WHERE id = ? AND status IN ('active', 'paused')"),
                { now, now, payment.billiardAmount, reference, now, *payment.billiardSessionId });
            // No row changed means the game is no longer active or paused, or does not exist.
            // Throwing here keeps the sale above from being committed for it.
            if (billed == 0)
                throw OpenTabChangedError();
        }
        // A table going to cleaning keeps its waiter, guests, notes and total; a freed one has
        // them cleared for the next party.
        if (payment.moveTableToCleaning)
            handle.update(QStringLiteral("UPDATE restaurant_tables SET status = 'paidCleaning', active_order_id = NULL, active_order_number = NULL "
                                         "WHERE id = ?"),
                { payment.tableId });
        else
            handle.update(QStringLiteral("UPDATE restaurant_tables SET status = 'free', active_order_id = NULL, active_order_number = NULL, "
                                         "waiter_name = NULL, active_waiter_id = NULL, seated_at = NULL, notes = NULL, total_amount = 0.0, "
                                         "guest_count = 0 WHERE id = ?"),
                { payment.tableId });
        txn.commit();
    }
    _db.notifyStockUpdated();
    if (outcome.shiftAttached)
        _db.notifyShiftUpdated();
    if (outcome.openTabsChanged) {
        _db.notifyOpenTabsUpdated();
        _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_DELETED"), QVariantMap { { QStringLiteral("table_id"), payment.tableId } });
    }
    if (payment.billiardSessionId)
        _db.notifyBilliardUpdated();
    _db.notifyRestaurantUpdated();
    _broadcastTablesToMesh({ payment.tableId });
    return reference;
}
