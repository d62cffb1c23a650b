/*
 * Books a physical count for one product in one warehouse: the counted quantity overwrites the
 * stock row, and a movement keeps the figures before and after. Both writes share one transaction,
 * and listeners hear of it after the commit.
 */
#include "core/database/pos_database.h"

#include <QUuid>

#include "utils/iso_date_time.h"

void PosDatabase::recordWarehouseInventoryCount(const QString& cashierName, qint64 productId, qint64 warehouseId, double difference,
    double countedQuantity, const QString& productRef, const QString& productLabel, double unitCostHt)
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // Must come before the replace, which would make it return the new figure: with 12 in
        // stock and 9 counted, the movement holds 12 and 9.
        const double previous = _readWarehouseStock(handle, productId, warehouseId);
        const QString now = IsoDateTime::nowText();
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) "
                                      "VALUES (?, ?, ?, ?)"),
            { productId, warehouseId, countedQuantity, now });
        _insertStockMovement(handle,
            { QStringLiteral("SM-") + QUuid::createUuid().toString(QUuid::WithoutBraces), now, productId, productRef, productLabel,
                QStringLiteral("inventaire"), difference, previous, countedQuantity, unitCostHt,
                QStringLiteral("Régularisation inventaire audit physique"), cashierName, warehouseId });
        transaction.commit();
    }
    notifyStockUpdated();
}

