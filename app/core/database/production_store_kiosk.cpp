/*
 * Commits a kiosk sale, its kitchen orders and the reply kept for its idempotency key in one
 * transaction, so a throw on the way leaves none of them stored. The sale goes first and reports
 * whether a shift was touched. Notifications and mesh events wait for the commit, so no listener
 * hears of an order that was rolled back.
 */
#include "core/database/production_store.h"

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"

#include <stdexcept>

#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"

void ProductionStore::insertKioskOrderAtomic(const SaleOrder& sale, const QList<KitchenOrder>& kitchenOrders,
    const std::optional<QString>& idempotencyKey, const QString& responseJson, bool preventNegativeInventory)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // Declared outside the block because it is read after the transaction has closed.
    bool shiftChanged = false;
    {
        Transaction transaction(handle);
        const SaleInsertOutcome outcome = _db.sales().insertSaleInTxn(handle, sale, false, true, preventNegativeInventory);
        shiftChanged = outcome.shiftAttached;
        for (const KitchenOrder& order : kitchenOrders) {
            if (order.id.trimmed().isEmpty())
                throw std::invalid_argument("KitchenOrder.id ne peut pas être vide.");
            insertRowMap(handle, QStringLiteral("kitchen_orders"), order.toMap(), QStringLiteral("INSERT OR REPLACE"));
            // An order sent again under the same id replaces its row; its old items must go first,
            // or they would mix with the new list.
            handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { order.id });
            for (const KitchenOrderItem& item : order.items) {
                if (item.id.trimmed().isEmpty())
                    throw std::invalid_argument("KitchenOrderItem.id ne peut pas être vide.");
                insertRowMap(handle, QStringLiteral("kitchen_order_items"), item.toMap());
            }
        }
        // A key made only of spaces counts as no key, and the key is stored trimmed.
        if (idempotencyKey && !idempotencyKey->trimmed().isEmpty())
            handle.execute(QStringLiteral("INSERT OR REPLACE INTO idempotency_keys (key, response_json, created_at) VALUES (?, ?, ?)"),
                { idempotencyKey->trimmed(), responseJson, IsoDateTime::nowText() });
        transaction.commit();
    }
    _db.notifyStockUpdated();
    if (!kitchenOrders.isEmpty())
        _db.notifyKdsUpdated();
    for (const KitchenOrder& order : kitchenOrders)
        _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_NEW"), order.toNetworkMap());
    if (shiftChanged)
        _db.notifyShiftUpdated();
}
