/*
 * Keeps the local warehouses table and the stock of each product per warehouse. The ERP's list is
 * reconciled against local rows and against changes still in the sync queue, whereas single
 * creates, updates and deletes go straight to the table. Methods that touch the warehouses table
 * create it first if needed, under the same lease. Stock reads prefer a product's row for the
 * warehouse and may fall back on the product row itself.
 */
#include "core/database/stock_store.h"

#include "core/database/pos_database.h"

#include "core/database/database_settings.h"
#include "core/database/row_sql.h"
#include "core/database/sync_queue_ids.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

StockStore::StockStore(PosDatabase& db)
    : _db(db)
{
}

qint64 StockStore::activeStockWarehouseId()
{
    const DatabaseSettings* station = _db.settings();
    const qint64 id = station ? station->warehouseId() : 0;
    // A missing settings object or an id below 1 means warehouse 1, the same default
    // _readWarehouseStock uses for a product without a warehouse.
    return id < 1 ? 1 : id;
}

// Makes the table match the given list except where a local change is waiting. With local rows 1,
// 2, 3, a list of 1, 2, 4, a waiting delete of 2 and a waiting edit of 3: row 2 goes, row 3 stays,
// row 1 is replaced and row 4 is added.
void StockStore::upsertWarehouses(const QList<DolibarrWarehouse>& warehouses)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createWarehousesTableIfNotExists(handle);
    // An unread queue fails the reconciliation: without it, a warehouse created or edited here
    // and not yet sent would be deleted or overwritten by the ERP's list.
    PendingQueueIds pending;
    pending.collect(handle, QStringLiteral("warehouse"));
    Transaction transaction(handle);
    QSet<qint64> localIds;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT id FROM warehouses"))) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        if (id > 0)
            localIds.insert(id);
    }
    QSet<qint64> listed;
    for (const DolibarrWarehouse& warehouse : warehouses)
        listed.insert(warehouse.id);
    // A warehouse waiting to be deleted counts as unlisted, so the loop below removes any row it
    // still has, unless an edit of it waits too.
    listed.subtract(pending.deletes);
    for (qint64 id : std::as_const(localIds)) {
        if (!listed.contains(id) && !pending.edits.contains(id))
            handle.execute(QStringLiteral("DELETE FROM warehouses WHERE id = ?"), { id });
    }
    for (const DolibarrWarehouse& warehouse : warehouses) {
        // Without this check the ERP's list would bring back a warehouse already deleted here.
        if (pending.deletes.contains(warehouse.id))
            continue;
        // A local edit not yet pushed wins over the ERP's values while its row exists.
        if (pending.edits.contains(warehouse.id) && localIds.contains(warehouse.id))
            continue;
        insertRowMap(handle, QStringLiteral("warehouses"), warehouse.toMap(), QStringLiteral("INSERT OR REPLACE"));
    }
    // Removals and replacements take effect together, so the table is never left with only the
    // removals done.
    transaction.commit();
}

void StockStore::createOrUpdateWarehouse(const DolibarrWarehouse& warehouse)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createWarehousesTableIfNotExists(handle);
    insertRowMap(handle, QStringLiteral("warehouses"), warehouse.toMap(), QStringLiteral("INSERT OR REPLACE"));
}

// Returns the number of rows removed, 0 when the id is not in the table.
int StockStore::deleteWarehouse(qint64 warehouseId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createWarehousesTableIfNotExists(handle);
    return handle.update(QStringLiteral("DELETE FROM warehouses WHERE id = ?"), { warehouseId });
}

// Holds only products that have a row for this warehouse; unlike getProductStockInWarehouse, it
// does not fall back on the product row.
QHash<qint64, double> StockStore::getWarehouseStockMap(qint64 warehouseId)
{
    QHash<qint64, double> stock;
    for (const QVariantMap& row : _db.writer()->query(
             QStringLiteral("SELECT product_id, stock_reel FROM product_warehouse_stock WHERE warehouse_id = ?"), { warehouseId }))
        stock.insert(qint64(row.value(QStringLiteral("product_id")).toDouble()), row.value(QStringLiteral("stock_reel")).toDouble());
    return stock;
}

double StockStore::getProductStockInWarehouse(qint64 productId, qint64 warehouseId)
{
    return _readWarehouseStock(*_db.writer(), productId, warehouseId);
}

double StockStore::_readWarehouseStock(SqliteConnection& handle, qint64 productId, qint64 warehouseId)
{
    const QList<QVariantMap> rows = handle.query(
        QStringLiteral("SELECT stock_reel FROM product_warehouse_stock WHERE product_id = ? AND warehouse_id = ? LIMIT 1"),
        { productId, warehouseId });
    if (!rows.isEmpty())
        return rows.first().value(QStringLiteral("stock_reel")).toDouble();
    // Without a row of its own, the product row stands for the stock of its own warehouse.
    const QList<QVariantMap> product = handle.query(QStringLiteral("SELECT stock_reel, warehouse_id FROM products WHERE id = ? LIMIT 1"), { productId });
    if (product.isEmpty())
        return 0.0;
    const QVariant own = product.first().value(QStringLiteral("warehouse_id"));
    const qint64 ownWarehouse = own.isValid() && !own.isNull() ? own.toLongLong() : 1;
    // A product with stock 12 and no warehouse gives 12 for warehouse 1 and 0 for warehouse 2.
    return ownWarehouse == warehouseId ? product.first().value(QStringLiteral("stock_reel")).toDouble() : 0.0;
}

QList<DolibarrWarehouse> StockStore::getWarehouses()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createWarehousesTableIfNotExists(handle);
    QList<DolibarrWarehouse> warehouses;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM warehouses ORDER BY label ASC")))
        warehouses.append(DolibarrWarehouse::fromMap(row));
    return warehouses;
}

// The row is written whole with a fresh updated_at, and the notification names no product.
void StockStore::upsertWarehouseStock(qint64 productId, qint64 warehouseId, double stock)
{
    _db.writer()->execute(QStringLiteral("INSERT OR REPLACE INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) "
                                      "VALUES (?, ?, ?, ?)"),
        { productId, warehouseId, stock, IsoDateTime::nowText() });
    _db.notifyStockUpdated();
}
