#include "core/database/pos_database.h"
#include "core/database/sync_queue_store.h"

#include <QUuid>

#include "utils/iso_date_time.h"

Supplier PosDatabase::createLocalSupplier(const Supplier& draft)
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    Supplier supplier = draft;
    {
        // The row and its queue item together: a supplier the ERP never hears of, or a queued
        // create for a supplier that is not stored, would both be lost work.
        Transaction transaction(handle);
        _createSuppliersTableIfNotExists(handle);
        supplier.id = freeTempEntityId(handle, QStringLiteral("suppliers"));
        const auto orNull = [](const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); };
        handle.execute(QStringLiteral("INSERT INTO suppliers (id, name, phone, email, address, town, ice, code_fournisseur) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { supplier.id, supplier.name, orNull(supplier.phone), orNull(supplier.email), orNull(supplier.address),
                orNull(supplier.town), orNull(supplier.ice), orNull(supplier.code_fournisseur) });
        syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("supplier"), supplier.toMap(), supplier.id);
        transaction.commit();
    }
    return supplier;
}

void PosDatabase::recordWarehouseInventoryCount(const QString& cashierName, qint64 productId, qint64 warehouseId, double difference,
    double countedQuantity, const QString& productRef, const QString& productLabel, double unitCostHt)
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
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

