#pragma once

#include <QString>

#include "core/database/sqlite_connection.h"

// The stock statements shared by the sale, lot and recipe writers, inside the caller's
// transaction. The guarded decrement is one conditional UPDATE, so the test and the change
// cannot be separated.
namespace SaleStockJournal {

// One stock_movements row; `quantityTaken` is stored negated.
struct Entry {
    QString idPrefix = QStringLiteral("SM-");
    QString createdAtIso;
    qint64 productId = 0;
    QString productRef;
    QString productLabel;
    QString movementType;
    double quantityTaken = 0;
    double previousStock = 0;
    double newStock = 0;
    double unitCostHt = 0;
    QString reason;
    QString cashierName;
    qint64 warehouseId = 1;
};

void write(SqliteConnection& txn, const Entry& entry);
// False when the product holds less than `quantity` (within 1e-9) and is not a service.
bool guardedProductDecrement(SqliteConnection& txn, qint64 productId, double quantity);
void productDecrement(SqliteConnection& txn, qint64 productId, double quantity);
// The per-warehouse row is never created here: a missing row changes nothing.
void warehouseDecrement(SqliteConnection& txn, qint64 productId, qint64 warehouseId, double quantity, const QString& nowIso);

} // namespace SaleStockJournal
