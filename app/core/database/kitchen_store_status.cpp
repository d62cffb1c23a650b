/*
 * Writes kitchen statuses into kitchen_orders and kitchen_order_items and spreads the news. The
 * two single-change methods wrap their arguments in a KitchenTicketStatusChange and hand it to
 * applyKitchenTicketStatusChange, which commits the rows, then notifies the local KDS, then
 * broadcasts mesh events. A change that came from the mesh stops after the local notice.
 */
#include "core/database/kitchen_store.h"

#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "utils/iso_date_time.h"

// The status writes of kitchen orders and their lines: the kitchen screens' taps, and the same
// changes applied when another station announces them.

void KitchenStore::updateKitchenOrderStatus(const QString& orderId, KitchenStatus status, bool fromMesh, bool derivedFromLines)
{
    applyKitchenTicketStatusChange({ orderId, {}, status, derivedFromLines }, fromMesh);
}

void KitchenStore::updateKitchenOrderItemStatus(const QString& itemId, KitchenStatus status, bool fromMesh)
{
    applyKitchenTicketStatusChange({ QString(), { { itemId, status } }, std::nullopt, false }, fromMesh);
}

void KitchenStore::applyKitchenTicketStatusChange(const KitchenTicketStatusChange& change, bool fromMesh)
{
    // Without a line or an order status, no transaction is opened and no listener is woken.
    if (change.lines.isEmpty() && !change.orderStatus)
        return;
    // A line made ready is stamped; any other status clears the stamp.
    const QVariant readyAt(IsoDateTime::toText(_db.hospitality().hospitalityNow()));
    {
        // This scope ends the transaction and gives the lease back before the notices below, so
        // whoever reacts to them reads committed rows.
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction txn(handle, Transaction::Mode::Immediate);
        // Lines made ready in one call share a single stamp, since readyAt was read once above.
        for (const auto& [itemId, status] : change.lines) {
            handle.update(QStringLiteral("UPDATE kitchen_order_items SET status = ?, prepared_at = ? WHERE id = ?"),
                { enumName(status), status == KitchenStatus::ready ? readyAt : QVariant(), itemId });
        }
        if (change.orderStatus)
            handle.update(QStringLiteral("UPDATE kitchen_orders SET status = ? WHERE id = ?"), { enumName(*change.orderStatus), change.orderId });
        txn.commit();
    }
    _db.notifyKdsUpdated();
    // Sending a received change out again would make stations echo it to one another.
    if (fromMesh)
        return;
    // A change of two lines plus an order status gives three events: two carrying item_id, then
    // one carrying order_id.
    for (const auto& [itemId, status] : change.lines)
        _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), QVariantMap { { QStringLiteral("item_id"), itemId }, { QStringLiteral("status"), enumName(status) } });
    if (change.orderStatus) {
        QVariantMap event { { QStringLiteral("order_id"), change.orderId }, { QStringLiteral("status"), enumName(*change.orderStatus) } };
        // The key is present only when the flag is set; a status set directly carries no "derived"
        // entry.
        if (change.derivedFromLines)
            event.insert(QStringLiteral("derived"), true);
        _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), event);
    }
}
