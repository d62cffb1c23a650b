/*
 * Stores a kiosk sale, its kitchen orders and the reply kept under its idempotency key in one
 * transaction, then notifies screens and the network. An exception before the commit also skips
 * the notifications, so none announces an order that was not stored.
 */
#include "core/database/pos_database.h"

#include <stdexcept>

#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"

void PosDatabase::insertKioskOrderAtomic(const SaleOrder& sale, const QList<KitchenOrder>& kitchenOrders,
    const std::optional<QString>& idempotencyKey, const QString& responseJson, bool preventNegativeInventory)
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    bool shiftChanged = false;
    {
        Transaction transaction(handle);
        const SaleInsertOutcome outcome = _insertSaleInTxn(handle, sale, false, true, preventNegativeInventory);
        // Kept outside the block because the shift notification waits for the commit.
        shiftChanged = outcome.shiftAttached;
        for (const KitchenOrder& order : kitchenOrders) {
            if (order.id.trimmed().isEmpty())
                throw std::invalid_argument("KitchenOrder.id ne peut pas être vide.");
            insertRowMap(handle, QStringLiteral("kitchen_orders"), order.toMap(), QStringLiteral("INSERT OR REPLACE"));
            // An order id sent again replaces its row, so its former items go first: resending
            // three items as two would otherwise leave the third behind.
            handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { order.id });
            for (const KitchenOrderItem& item : order.items) {
                if (item.id.trimmed().isEmpty())
                    throw std::invalid_argument("KitchenOrderItem.id ne peut pas être vide.");
                insertRowMap(handle, QStringLiteral("kitchen_order_items"), item.toMap());
            }
        }
        // A missing or blank key stores no reply; others are trimmed, so " k1 " is filed as "k1".
        if (idempotencyKey && !idempotencyKey->trimmed().isEmpty())
            handle.execute(QStringLiteral("INSERT OR REPLACE INTO idempotency_keys (key, response_json, created_at) VALUES (?, ?, ?)"),
                { idempotencyKey->trimmed(), responseJson, IsoDateTime::nowText() });
        transaction.commit();
    }
    notifyStockUpdated();
    if (!kitchenOrders.isEmpty())
        notifyKdsUpdated();
    for (const KitchenOrder& order : kitchenOrders)
        broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_NEW"), order.toNetworkMap());
    if (shiftChanged)
        notifyShiftUpdated();
}
