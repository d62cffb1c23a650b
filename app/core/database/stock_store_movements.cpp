#include "core/database/stock_store.h"

#include "core/database/pos_database.h"

#include <QUuid>

#include "utils/iso_date_time.h"
#include "utils/map_values.h"

namespace {

QString movementId(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

StockMovementRow movementOf(const QVariantMap& row)
{
    const auto text = [&](const char* key) { return MapValues::text(row.value(QLatin1String(key))).value_or(QString()); };
    const auto number = [&](const char* key) { return MapValues::numberOrText(row.value(QLatin1String(key))).value_or(0.0); };
    StockMovementRow movement;
    movement.id = text("id");
    movement.createdAt = text("created_at");
    movement.productId = MapValues::integerOrText(row.value(QStringLiteral("product_id"))).value_or(0);
    movement.productRef = text("product_ref");
    movement.productLabel = text("product_label");
    movement.movementType = text("movement_type");
    movement.quantity = number("quantity");
    movement.previousStock = number("previous_stock");
    movement.newStock = number("new_stock");
    movement.unitCostHt = number("unit_cost_ht");
    movement.reason = text("reason");
    movement.cashierName = text("cashier_name");
    movement.warehouseId = MapValues::integerOrText(row.value(QStringLiteral("warehouse_id"))).value_or(1);
    return movement;
}

} // namespace

void StockStore::_insertStockMovement(SqliteConnection& handle, const StockMovementRow& m)
{
    handle.execute(QStringLiteral("INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, "
                                  "quantity, previous_stock, new_stock, unit_cost_ht, reason, cashier_name, sync_status, warehouse_id) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'local', ?)"),
        { m.id, m.createdAt, m.productId, m.productRef, m.productLabel, m.movementType, m.quantity, m.previousStock, m.newStock,
            m.unitCostHt, m.reason, m.cashierName, m.warehouseId });
}

bool StockStore::recordStockMovement(const QString& cashierName, const QString& movementType, qint64 productId, const QString& reason,
    qint64 warehouseId, double quantity, std::optional<double> unitCostHt)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM products WHERE id = ? LIMIT 1"), { productId });
        if (rows.isEmpty())
            return false;
        const Product product = Product::fromMap(rows.first());
        // An article with active variants holds the sum of theirs, recomputed at every variant
        // sale or save: a movement of its own would be undone there, so it is refused.
        if (handle.scalar(QStringLiteral("SELECT 1 FROM product_variants WHERE parent_product_id = ? AND is_active = 1 LIMIT 1"), { productId })
                .isValid())
            throw StockStateException(QStringLiteral("\"%1\" a des variantes : son stock est celui de ses variantes, à modifier dans "
                                                     "l'éditeur de variantes.")
                                          .arg(product.label));
        const double previous = product.stockReel;
        const QString now = IsoDateTime::nowText();
        const bool hasRow = handle.scalar(QStringLiteral("SELECT 1 FROM product_warehouse_stock WHERE product_id = ? AND warehouse_id = ?"),
                                      { productId, warehouseId })
                                .isValid();
        // A first row of this station's warehouse starts from the product row (the stock the
        // till sells from); another warehouse's from what it held, not from the shop's stock.
        // Read before the product row moves: for the depot an article is filed under, what it
        // held is that row, and read after it would count the movement twice.
        const double rowBefore = hasRow ? 0.0
            : warehouseId == activeStockWarehouseId() ? previous
                                                      : _readWarehouseStock(handle, productId, warehouseId);
        handle.execute(QStringLiteral("UPDATE products SET stock_reel = stock_reel + ? WHERE id = ?"), { quantity, productId });
        if (hasRow)
            handle.execute(QStringLiteral("UPDATE product_warehouse_stock SET stock_reel = stock_reel + ?, updated_at = ? "
                                          "WHERE product_id = ? AND warehouse_id = ?"),
                { quantity, now, productId, warehouseId });
        else
            handle.execute(QStringLiteral("INSERT OR REPLACE INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) "
                                          "VALUES (?, ?, ?, ?)"),
                { productId, warehouseId, rowBefore + quantity, now });
        if (unitCostHt && *unitCostHt > 0)
            handle.execute(QStringLiteral("UPDATE products SET cost_price_ht = ? WHERE id = ?"), { *unitCostHt, productId });
        _insertStockMovement(handle,
            { movementId(QStringLiteral("SM-")), now, productId, product.ref, product.label, movementType, quantity, previous,
                previous + quantity, unitCostHt.value_or(product.costPriceHt), reason, cashierName, warehouseId });
        transaction.commit();
    }
    _db.notifyProductsChanged({ productId });
    return true;
}

QList<StockMovementRow> StockStore::getStockMovements()
{
    QList<StockMovementRow> movements;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM stock_movements ORDER BY created_at DESC LIMIT 300")))
        movements.append(movementOf(row));
    return movements;
}

void StockStore::recordLocalTransferMovement(const QString& cashierName, qint64 fromWarehouseId, qint64 productId, const QString& reason,
    qint64 toWarehouseId, double quantity)
{
    if (quantity <= 0 || fromWarehouseId == toWarehouseId)
        return;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QString now = IsoDateTime::nowText();
    const qint64 active = activeStockWarehouseId();
    {
        // Both sides or neither: the two stock rows, the two movements and the product row
        // are one transaction.
        Transaction transaction(handle);
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM products WHERE id = ? LIMIT 1"), { productId });
        if (rows.isEmpty())
            throw StockStateException(QStringLiteral("Produit introuvable (#%1) pour transfert local.").arg(productId));
        const Product product = Product::fromMap(rows.first());
        // This station's warehouse holds what its product row says: the row the sales guard and
        // the till read. Its own per-warehouse row may lag behind it (a restocking refund, another
        // till's sale, an ERP figure without the sales not yet sent), and starting from it would
        // bring sold units back or drop received ones.
        const auto stockIn = [&](qint64 warehouse) {
            return warehouse == active ? product.stockReel : _readWarehouseStock(handle, productId, warehouse);
        };
        const double source = stockIn(fromWarehouseId);
        const double destination = stockIn(toWarehouseId);
        const QString write = QStringLiteral("INSERT OR REPLACE INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) "
                                             "VALUES (?, ?, ?, ?)");
        handle.execute(write, { productId, fromWarehouseId, source - quantity, now });
        handle.execute(write, { productId, toWarehouseId, destination + quantity, now });
        QString label = reason.trimmed();
        if (label.isEmpty())
            label = QStringLiteral("Transfert dépôt #%1 → #%2").arg(fromWarehouseId).arg(toWarehouseId);
        _insertStockMovement(handle,
            { movementId(QStringLiteral("SM-")), now, productId, product.ref, product.label, QStringLiteral("transfert"), -quantity, source,
                source - quantity, product.costPriceHt, label + QStringLiteral(" (Sortie)"), cashierName, fromWarehouseId });
        _insertStockMovement(handle,
            { movementId(QStringLiteral("SM-")), now, productId, product.ref, product.label, QStringLiteral("transfert"), quantity,
                destination, destination + quantity, product.costPriceHt, label + QStringLiteral(" (Entrée)"), cashierName, toWarehouseId });
        if (active == fromWarehouseId)
            handle.execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), { source - quantity, productId });
        else if (active == toWarehouseId)
            handle.execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), { destination + quantity, productId });
        transaction.commit();
    }
    _db.notifyProductsChanged({ productId });
}

void StockStore::recordWarehouseInventoryCount(const QString& cashierName, qint64 productId, qint64 warehouseId, double difference,
    double countedQuantity, const QString& productRef, const QString& productLabel, double unitCostHt)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // An article deleted since the count was read (an ERP pull, another back office) takes
        // no stock row nor movement: its rows went with it, and a count would bring one back.
        if (!handle.scalar(QStringLiteral("SELECT 1 FROM products WHERE id = ? LIMIT 1"), { productId }).isValid())
            throw StockStateException(
                QStringLiteral("article introuvable (#%1) : il a été supprimé entre-temps, son comptage n'est pas enregistré").arg(productId));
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
    _db.notifyProductsChanged({ productId });
}
