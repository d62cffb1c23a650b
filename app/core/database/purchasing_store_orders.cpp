/*
 * Lists, saves, deletes and receives purchase orders. Receiving is the one step that touches
 * stock: in a single transaction it raises the product and warehouse quantities, logs a movement
 * and queues a sync message for each line with a positive quantity, then marks the order received.
 * Each method makes sure the production tables exist before its first statement on them.
 */
#include "core/database/purchasing_store.h"

#include "core/database/pos_database.h"
#include "core/database/stock_store.h"

#include <QUuid>

#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"

PurchasingStore::PurchasingStore(PosDatabase& db)
    : _db(db)
{
}

QList<PurchaseOrder> PurchasingStore::getPurchaseOrders()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    QList<PurchaseOrder> orders;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM purchase_orders ORDER BY created_at DESC LIMIT 200")))
        orders.append(PurchaseOrder::fromMap(row));
    return orders;
}

void PurchasingStore::savePurchaseOrder(const PurchaseOrder& order)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // The reference test and the write share a transaction, so the reference cannot be taken
    // between them. The order's own row is left out of the test, which lets it be saved again
    // under its present reference.
    Transaction transaction(handle);
    // `po_ref` is unique: a replacing insert under a taken reference would delete the other order.
    if (handle.scalar(QStringLiteral("SELECT 1 FROM purchase_orders WHERE po_ref = ? AND id <> ? LIMIT 1"), { order.po_ref, order.id }).isValid())
        throw PurchaseOrderRefTakenException(QStringLiteral("La référence « %1 » est déjà utilisée par un autre bon de commande.").arg(order.po_ref));
    insertRowMap(handle, QStringLiteral("purchase_orders"), order.toMap(), QStringLiteral("INSERT OR REPLACE"));
    transaction.commit();
}

// An unknown id deletes nothing and raises no error. Stock already received from the order stays
// as it is.
void PurchasingStore::deletePurchaseOrder(const QString& orderId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    handle.execute(QStringLiteral("DELETE FROM purchase_orders WHERE id = ?"), { orderId });
}

// Takes each line at its full ordered quantity. An unknown order, or one already received, ends
// the call with no change and no stock notification.
void PurchasingStore::markPurchaseOrderReceived(const QString& orderId, const QString& receivedBy)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // Read once, so the warehouse row, the movement and the sync message of each line name the
    // same warehouse.
    const qint64 warehouse = _db.stock().activeStockWarehouseId();
    {
        // The status test belongs to the transaction: two receptions of one order can never
        // both put its goods into stock.
        Transaction transaction(handle);
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM purchase_orders WHERE id = ? LIMIT 1"), { orderId });
        if (rows.isEmpty())
            return;
        const PurchaseOrder order = PurchaseOrder::fromMap(rows.first());
        if (order.status == QLatin1String("received"))
            return;
        const QString now = IsoDateTime::nowText();
        _db._createStockMovementsTableIfNotExists(handle);
        _db._createSyncQueueTableIfNotExists(handle);
        QVariantList received;
        const QString reason = QStringLiteral("Réception BC %1 (%2)").arg(order.po_ref, order.supplier_name);
        const QString label = QStringLiteral("Réception BC %1").arg(order.po_ref);
        for (const PurchaseOrderItem& item : order.items_json) {
            const PurchaseOrderItem line = item.copyWith(item.ordered_qty);
            // Added before the quantity test because this list replaces items_json as a whole: a
            // line with quantity 0 moves no stock but must stay on the order.
            received << QVariant::fromValue(line.toOrderedMap());
            if (line.ordered_qty <= 0)
                continue;
            // Read anew for each line, as the movement needs the stock before and after. With 4 in
            // stock and 10 ordered it records 10, 4 and 14; a second line of 5 for the same
            // product then starts from 14 and ends at 19.
            const double previous = handle.scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), { line.product_id }).toDouble();
            handle.execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), { previous + line.ordered_qty, line.product_id });
            // The warehouse's own row moves with the product row, as a sale's does: a transfer or
            // a count of this warehouse starts from that row and would otherwise lose the goods.
            handle.execute(QStringLiteral("UPDATE product_warehouse_stock SET stock_reel = stock_reel + ?, updated_at = ? "
                                          "WHERE product_id = ? AND warehouse_id = ?"),
                { line.ordered_qty, now, line.product_id, warehouse });
            _db.stock()._insertStockMovement(handle,
                { QUuid::createUuid().toString(QUuid::WithoutBraces), now, line.product_id, line.product_ref, line.product_label,
                    QStringLiteral("entry"), line.ordered_qty, previous, previous + line.ordered_qty, line.unit_cost_ht, reason, receivedBy,
                    warehouse });
            // The unit cost and the label each go out under two keys with the same value, so a
            // change to one must be made to its twin.
            const JsonText::OrderedObject payload { { QStringLiteral("product_id"), line.product_id },
                { QStringLiteral("product_ref"), line.product_ref }, { QStringLiteral("warehouse_id"), warehouse },
                { QStringLiteral("qty"), line.ordered_qty }, { QStringLiteral("unit_cost_ht"), line.unit_cost_ht },
                { QStringLiteral("price"), line.unit_cost_ht }, { QStringLiteral("label"), label }, { QStringLiteral("movementlabel"), label },
                { QStringLiteral("reason"), QStringLiteral("purchase_order") }, { QStringLiteral("po_id"), order.id },
                { QStringLiteral("po_ref"), order.po_ref } };
            // Queued in the same transaction as the stock change, so neither is committed without
            // the other.
            handle.execute(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status) "
                                          "VALUES ('stock_movement', 'create', ?, ?, ?, 'pending')"),
                { QString::number(line.product_id), JsonText::writeString(QVariant::fromValue(payload)), now });
        }
        // The status is committed with the stock it accounts for. If a line fails, the order stays
        // unreceived and can be received again from the start.
        handle.execute(QStringLiteral("UPDATE purchase_orders SET status = 'received', received_at = ?, items_json = ? WHERE id = ?"),
            { now, JsonText::writeString(received), orderId });
        transaction.commit();
    }
    // Sent after the commit, so whoever reloads on it reads the new quantities.
    _db.notifyStockUpdated();
}
