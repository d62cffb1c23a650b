// Tickets received from other stations, written once however often they arrive, and the
// remembered answers of idempotent store-network requests.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"
#include "core/database/product_row_recorder.h"

#include "core/database/database_settings.h"
#include "core/database/refund_tags.h"
#include "core/database/row_sql.h"
#include "core/database/sale_stock_journal.h"
#include "models/product_variant.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/money.h"

// A refund ticket of another till puts its restocked goods back; it takes no fiscal link.
void SalesStore::_insertRemoteRefundInTxn(SqliteConnection& txn, const SaleOrder& order)
{
    insertRowMap(txn, QStringLiteral("sales"), order.toMap());
    // The ticket's credit reached this station's balance with the ticket; the share the till
    // refunded to the account leaves it with the credit note (its cancellation here puts it back).
    if (order.customerId > 0 && Money::isNegative(order.creditAmount))
        txn.execute(QStringLiteral("UPDATE customers SET outstanding_balance = MAX(0.0, COALESCE(outstanding_balance, 0.0) - ?) WHERE id = ?"),
            { -order.creditAmount, order.customerId });
    const QString tag = order.tpeAuthNumber.value_or(QString());
    if (RefundTags::isNoRestock(tag))
        return;
    if (RefundTags::isPartialRestock(tag)) {
        // Which lines went back to the shelf is known only on the sending till.
        kWarning("PosDatabase") << "refund" << order.localRef << "from another station restocks part of its lines; stock left to the ERP";
        return;
    }
    const qint64 warehouseId = _saleStockWarehouseId();
    const QString nowIso = IsoDateTime::nowText();
    for (const CartItem& item : order.items) {
        if (item.product.isService != 0 || item.product.id < 1 || !(item.quantity > 0))
            continue;
        const QVariant stockValue = txn.scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ? LIMIT 1"), { item.product.id });
        const double stock = stockValue.isValid() ? stockValue.toDouble() : item.product.stockReel;
        SaleStockJournal::Entry movement;
        movement.createdAtIso = nowIso;
        movement.productId = item.product.id;
        movement.productRef = item.product.ref;
        movement.productLabel = item.product.label;
        movement.movementType = QStringLiteral("avoir");
        movement.quantityTaken = -item.quantity;
        movement.previousStock = stock;
        movement.unitCostHt = item.product.costPriceHt;
        // A size or colour goes back to its own shelf, as the sale took it from there.
        const std::optional<ProductVariant> variant = _restockRefundedLineInTxn(txn, item, item.product, stock, warehouseId, nowIso, movement);
        movement.reason = QStringLiteral("Avoir / Retour ") + order.localRef
            + (variant ? QStringLiteral(" [") + variant->displayLabel() + QLatin1Char(']') : QString()) + QStringLiteral(" (Remis en stock)");
        movement.cashierName = order.cashierName;
        movement.warehouseId = warehouseId;
        SaleStockJournal::write(txn, movement);
    }
}

RemoteSaleResult SalesStore::insertRemoteSaleFromLane(const SaleOrder& order, bool pushToErp)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    RemoteSaleResult result;
    ProductRowRecorder touched(handle);
    Transaction transaction(handle);
    // Tested inside the write transaction, under the writer: a ticket that arrives twice at
    // once (the till's own hand-over and its reconnect flush) is stored, and moves stock, once.
    if (handle.scalar(QStringLiteral("SELECT 1 FROM sales WHERE id = ? LIMIT 1"), { order.id }).isValid())
        return result;
    const QString ref = order.localRef.trimmed();
    if (!ref.isEmpty()
        && handle.scalar(QStringLiteral("SELECT 1 FROM sales WHERE local_ref = ? OR local_ref = ? LIMIT 1"), { ref, order.localRef }).isValid()) {
        // The same ticket sent again under a new id (or two tills sharing a station code).
        kWarning("PosDatabase") << "ticket" << order.id << "from another station has the reference" << ref
                                << "of a stored ticket; not stored again";
        return result;
    }

    const SaleOrder copy = order.copyWith(pushToErp ? QStringLiteral("pending") : QStringLiteral("remote_synced"));
    const bool refund = copy.isRefund() && (copy.totalTtc < 0 || copy.localRef.toUpper().startsWith(QLatin1String("AV-")));
    if (refund) {
        _insertRemoteRefundInTxn(handle, copy);
    } else {
        SaleWriteOptions elsewhere;
        elsewhere.madeElsewhere = true;
        insertSaleInTxn(handle, copy, true, false, false, elsewhere);
    }

    QList<qint64> seen;
    QHash<qint64, double> quantities;
    for (const CartItem& item : order.items) {
        if (item.product.id < 1)
            continue;
        if (!seen.contains(item.product.id))
            seen << item.product.id;
        quantities[item.product.id] += item.quantity;
    }
    DatabaseSettings* config = _db.settings();
    const qint64 deltaWarehouse = config ? config->warehouseId() : 0;
    const bool restocked = refund && !RefundTags::isNoRestock(copy.tpeAuthNumber.value_or(QString()))
        && !RefundTags::isPartialRestock(copy.tpeAuthNumber.value_or(QString()));
    for (const qint64 id : std::as_const(seen)) {
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT ref, stock_reel FROM products WHERE id = ? LIMIT 1"), { id });
        if (rows.isEmpty())
            continue;
        if (refund && !restocked)
            continue;
        result.stockDeltas << QVariantMap {
            { QStringLiteral("product_id"), id },
            { QStringLiteral("ref"), rows.first().value(QStringLiteral("ref")).toString() },
            { QStringLiteral("delta_qty"), refund ? quantities.value(id) : -quantities.value(id) },
            { QStringLiteral("stock_reel"), rows.first().value(QStringLiteral("stock_reel")).toDouble() },
            { QStringLiteral("warehouse_id"), deltaWarehouse },
        };
    }
    transaction.commit();
    result.inserted = true;
    _db.notifyProductsChanged(touched.productIds());
    return result;
}

void SalesStore::saveIdempotentResponse(const QString& key, const QString& responseJson, const QString& deviceId, const QString& route)
{
    if (key.trimmed().isEmpty())
        return;
    _db.writer()->execute(QStringLiteral("INSERT OR REPLACE INTO idempotency_keys (key, response_json, created_at) VALUES (?, ?, ?)"),
        { idempotencyStorageKey(key, deviceId, route), responseJson, IsoDateTime::nowText() });
}

std::optional<QString> SalesStore::getIdempotentResponse(const QString& key, const QString& deviceId, const QString& route)
{
    if (key.trimmed().isEmpty())
        return std::nullopt;
    const QVariant value = _db.writer()->scalar(QStringLiteral("SELECT response_json FROM idempotency_keys WHERE key = ? LIMIT 1"),
        { idempotencyStorageKey(key, deviceId, route) });
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}
