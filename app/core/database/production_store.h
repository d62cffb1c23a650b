#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "models/batch_production.h"
#include "models/cake_order.h"
#include "models/consigne_deposit.h"
#include "models/kitchen_order.h"
#include "models/product_recipe.h"
#include "models/repair_order.h"
#include "models/sale_order.h"
#include "models/waste_log.h"

class PosDatabase;
class SqliteConnection;

// Food production (recipes, batches, waste, cake orders), the garage workshop (repair orders,
// deposits) and the kiosk's orders, reached through PosDatabase::production().
class ProductionStore {
public:
    ProductionStore(const ProductionStore&) = delete;
    ProductionStore& operator=(const ProductionStore&) = delete;

    // ----- food production --------------------------------------------------------------------
    // Every multi-row write is one transaction: a failure keeps nothing and reaches the caller
    // (std::invalid_argument for a refused argument, SqliteError or std::runtime_error else).
    QList<ProductRecipe> getAllRecipes();
    std::optional<ProductRecipe> getRecipeForProduct(qint64 productId);
    // Replaces whatever recipe the product had (one recipe per product).
    void saveProductRecipe(const ProductRecipe& recipe);
    void deleteProductRecipe(qint64 productId);
    // warehouseId 0 or less: the station's stock warehouse.
    BatchProduction recordBatchProduction(qint64 productId, double quantity, qint64 warehouseId, const QString& operatorName,
        const std::optional<QString>& notes = std::nullopt);
    QList<BatchProduction> getBatchProductions();
    void recordWasteLog(const WasteLog& log);
    QList<WasteLog> getWasteLogs();
    CakeOrder createCakeOrder(const CakeOrder& order);
    QList<CakeOrder> getCakeOrders();
    void updateCakeOrderStatus(const QString& orderId, const QString& status,
        const std::optional<QString>& linkedSaleId = std::nullopt);

    // ----- garage workshop --------------------------------------------------------------------
    QList<RepairOrder> getRepairOrders();
    RepairOrder createRepairOrder(const RepairOrder& order);
    // Throws std::invalid_argument for a blank id; a row deleted meanwhile is inserted again.
    RepairOrder updateRepairOrder(const RepairOrder& order);
    void updateRepairOrderStatus(const QString& orderId, const QString& status,
        const std::optional<QString>& linkedSaleId = std::nullopt);
    QList<ConsigneDeposit> getConsigneDeposits();
    ConsigneDeposit createConsigneDeposit(const ConsigneDeposit& deposit);
    // Only a held deposit is refunded; a cash refund is paid out of the open shift.
    ConsigneDeposit refundConsigneDeposit(const QString& depositId, const std::optional<QString>& notes, const QString& cashierName,
        const QString& refundMethod);

    // ----- kiosk orders -----------------------------------------------------------------------
    // The kiosk's sale, its kitchen orders and the idempotency key with its answer, in one
    // transaction: any failure (std::invalid_argument for a blank order or line id, a stock
    // refusal, a statement error) keeps nothing and notifies nothing.
    void insertKioskOrderAtomic(const SaleOrder& sale, const QList<KitchenOrder>& kitchenOrders,
        const std::optional<QString>& idempotencyKey, const QString& responseJson, bool preventNegativeInventory);

private:
    friend class PosDatabase;
    explicit ProductionStore(PosDatabase& db);
    PosDatabase& _db;

    // The order's lines with their ids and order id, and its estimate, as they are stored.
    RepairOrder _prepareRepairOrder(const RepairOrder& order, const QString& id, const QString& ref, const QDateTime& now);
    void _insertRepairOrderLinesInTxn(SqliteConnection& handle, const RepairOrder& order);
    QList<RecipeIngredient> _loadHydratedRecipeIngredients(SqliteConnection& handle, const QString& recipeId);
    void _deleteRecipesOfProductInTxn(SqliteConnection& handle, qint64 productId);
    // Lowers (negative delta) or raises the product's stock and its existing warehouse row.
    void _moveProductionStockInTxn(SqliteConnection& handle, qint64 productId, qint64 warehouseId, double delta,
        const QString& nowIso);
    // Status change of a cake or repair order with its audit entry; blank id or status: nothing.
    struct TradeOrderStatusAudit {
        const char* table;
        const char* detailsPrefix;
        const char* action;
        const char* userName;
        const char* entityType;
    };
    void _updateTradeOrderStatus(const TradeOrderStatusAudit& audit, const QString& orderId, const QString& status,
        const std::optional<QString>& linkedSaleId);
};
