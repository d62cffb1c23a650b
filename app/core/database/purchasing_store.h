#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "app/models/product_return.h"
#include "app/models/purchase_order.h"

class PosDatabase;

// Purchase orders to suppliers and the products returned to them.
class PurchasingStore {
public:
    PurchasingStore(const PurchasingStore&) = delete;
    PurchasingStore& operator=(const PurchasingStore&) = delete;

    // ----- product returns --------------------------------------------------------------------
    // The 1000 newest returns.
    QList<ProductReturn> getProductReturns();
    // False, with nothing written, when the return is gone or already back in stock.
    bool reintegrateReturnToStock(const QString& cashierName, const QString& returnId);
    // Throws ReturnNotFoundException for an unknown return (nothing written, nothing queued).
    void updateSupplierReturnStatus(const QString& returnId, const QString& status, const QDateTime& refundDate,
        std::optional<double> refundAmount = std::nullopt, const std::optional<QString>& refundRef = std::nullopt,
        const std::optional<QString>& notes = std::nullopt);

    // ----- purchase orders ----------------------------------------------------------------------
    // The 200 newest orders.
    QList<PurchaseOrder> getPurchaseOrders();
    // Throws PurchaseOrderRefTakenException when another order holds its reference.
    void savePurchaseOrder(const PurchaseOrder& order);
    void deletePurchaseOrder(const QString& orderId);
    // Puts the ordered quantities into stock once; the status test is inside the transaction.
    void markPurchaseOrderReceived(const QString& orderId, const QString& receivedBy);

private:
    friend class PosDatabase; // only PosDatabase constructs it
    explicit PurchasingStore(PosDatabase& db);
    PosDatabase& _db;
};
