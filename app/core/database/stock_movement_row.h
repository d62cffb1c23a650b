#pragma once

#include <QString>

// One row of the stock journal as the stock writers insert it (`sync_status` is always "local").
struct StockMovementRow {
    QString id;
    QString createdAt;
    qint64 productId = 0;
    QString productRef;
    QString productLabel;
    QString movementType;
    double quantity = 0;
    double previousStock = 0;
    double newStock = 0;
    double unitCostHt = 0;
    QString reason;
    QString cashierName;
    qint64 warehouseId = 1;
};
