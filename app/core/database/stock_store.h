#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

#include "core/database/pending_stock_deltas.h"
#include "core/database/stock_movement_row.h"
#include "app/models/dolibarr_warehouse.h"
#include "models/product_target.h"

class PosDatabase;
class SqliteConnection;

// Warehouses, the stock of each product in them, the stock journal, and the stock and price
// changes that come from the ERP and the store network.
class StockStore {
public:
    StockStore(const StockStore&) = delete;
    StockStore& operator=(const StockStore&) = delete;

    // ----- warehouses and per-warehouse stock -------------------------------------------------
    // By label.
    QList<DolibarrWarehouse> getWarehouses();
    // The settings' warehouse, or 1 when it is unset.
    qint64 activeStockWarehouseId();
    void upsertWarehouses(const QList<DolibarrWarehouse>& warehouses);
    void createOrUpdateWarehouse(const DolibarrWarehouse& warehouse);
    int deleteWarehouse(qint64 warehouseId);
    QHash<qint64, double> getWarehouseStockMap(qint64 warehouseId);
    double getProductStockInWarehouse(qint64 productId, qint64 warehouseId);
    // ERP reconciliation of one product's stock in one warehouse.
    void upsertWarehouseStock(qint64 productId, qint64 warehouseId, double stock);

    // ----- stock movements and transfers ------------------------------------------------------
    // False, with nothing written, when the product is not (or no longer) stored.
    bool recordStockMovement(const QString& cashierName, const QString& movementType, qint64 productId, const QString& reason,
        qint64 warehouseId, double quantity, std::optional<double> unitCostHt = std::nullopt);
    // The 300 newest movements.
    QList<StockMovementRow> getStockMovements();
    // Throws StockStateException when the product does not exist.
    void recordLocalTransferMovement(const QString& cashierName, qint64 fromWarehouseId, qint64 productId, const QString& reason,
        qint64 toWarehouseId, double quantity);
    // A count in a warehouse other than the active one: the warehouse row moves by the counted
    // difference from what it holds when written (so that a movement recorded since the count
    // was read is kept) and the "inventaire" movement records the stock before and after, both
    // or neither. The product's own stock does not change.
    // The row of a warehouse other than this station's becomes the counted quantity: its
    // theoretical figure came from the ERP, not from the local row.
    // Throws StockStateException, with nothing written, when the product is no longer stored.
    void recordWarehouseInventoryCount(const QString& cashierName, qint64 productId, qint64 warehouseId, double difference,
        double countedQuantity, const QString& productRef, const QString& productLabel, double unitCostHt);

    // ----- stock and prices from the ERP and the store network -------------------------------
    // Writes the product that ProductTarget names (the id when one is given, else the ref).
    void updateProductStockAndPrice(double stock, std::optional<qint64> productId = std::nullopt,
        const std::optional<QString>& ref = std::nullopt, const std::optional<QString>& label = std::nullopt,
        std::optional<double> priceTtc = std::nullopt, std::optional<double> priceHt = std::nullopt,
        std::optional<double> costPriceHt = std::nullopt);
    // The one write of a stock, price or label change of the product `target` names; only the
    // figures given are written (a blank label is not). Returns the rows changed; announces
    // the stock stream when one did.
    int applyProductChange(const ProductTarget& target, std::optional<double> stock, const std::optional<QString>& label,
        std::optional<double> priceTtc, std::optional<double> priceHt, std::optional<double> costPriceHt);
    void applyStockDeltaFromMesh(std::optional<double> absoluteStock, std::optional<double> delta, qint64 productId,
        std::optional<qint64> warehouseId = std::nullopt);

    // ----- unsent stock deltas ------------------------------------------------------------------
    double getPendingStockDeltaForProduct(qint64 productId, const QString& ref);
    PendingStockDeltas getPendingStockDeltas(SqliteConnection* handle = nullptr);

private:
    friend class PosDatabase; // only PosDatabase constructs it
    // The stores whose writes move stock inside their own transactions.
    friend class PurchasingStore;
    friend class SalesStore;
    friend class ProductionStore;
    explicit StockStore(PosDatabase& db);
    PosDatabase& _db;

    double _readWarehouseStock(SqliteConnection& handle, qint64 productId, qint64 warehouseId);
    void _insertStockMovement(SqliteConnection& handle, const StockMovementRow& movement);
};
