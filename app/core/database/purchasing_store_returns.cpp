/*
 * Lists product returns, puts returned articles back into stock and records the supplier's answer
 * to a return. Going back into stock happens once per return: the is_restocked flag is tested and
 * set in the transaction that changes the quantities, logs the movement and queues the sync
 * message. A supplier follow-up updates the return and queues its message too, but there the
 * message may fail without undoing the update.
 */
#include "core/database/purchasing_store.h"

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/stock_store.h"

#include <chrono>
#include <cmath>

#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace {

// The size or colour a return was refunded on, read from its credit note's lines (the return
// record names only the article): the line of that article with the return's quantity and
// unit price, else its first line naming a size.
std::optional<qint64> returnedVariantInTxn(SqliteConnection& txn, const ProductReturn& productReturn)
{
    bool ok = false;
    const QVariant lines = JsonText::parse(
        txn.scalar(QStringLiteral("SELECT items_json FROM sales WHERE id = ? LIMIT 1"), { productReturn.sale_order_id }).toString().toUtf8(), &ok);
    // Text that cannot be parsed names no variant, and the caller then restocks the article
    // itself.
    if (!ok)
        return std::nullopt;
    std::optional<qint64> first;
    for (const QVariant& element : lines.toList()) {
        const QVariantMap line = element.toMap();
        // A line without a variant_id reads as 0 here, and the test for values below 1 skips it.
        const qint64 variantId = line.value(QStringLiteral("variant_id")).toLongLong();
        if (line.value(QStringLiteral("product_id")).toLongLong() != productReturn.product_id || variantId < 1)
            continue;
        // Both sides are doubles, so they are compared within a margin. For a return at 19.99, a
        // line at 19.991 matches and one at 20.00 does not, being 0.01 away.
        if (std::abs(line.value(QStringLiteral("quantity")).toDouble() - productReturn.quantity) < 1e-6
            && std::abs(line.value(QStringLiteral("unit_price_ttc")).toDouble() - productReturn.unit_price_ttc) < 0.005)
            return variantId;
        // Kept in case no line matches exactly. With variant 7 sold twice and variant 9 once at
        // the same price, a return of 1 gives 9, and a return of 3 matches neither and gives 7.
        if (!first)
            first = variantId;
    }
    return first;
}

} // namespace

QList<ProductReturn> PurchasingStore::getProductReturns()
{
    QList<ProductReturn> returns;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM product_returns ORDER BY created_at DESC LIMIT 1000")))
        returns.append(ProductReturn::fromMap(row));
    return returns;
}

// Returns true only after the commit. The cashier's name goes into both the stock movement and the
// note added to the return.
bool PurchasingStore::reintegrateReturnToStock(const QString& cashierName, const QString& returnId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // This first read supplies the record and ends the simple cases early; the test that counts is
    // made again inside the transaction.
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM product_returns WHERE id = ? LIMIT 1"), { returnId });
    if (rows.isEmpty())
        return false;
    const ProductReturn productReturn = ProductReturn::fromMap(rows.first());
    if (productReturn.is_restocked)
        return false;
    const auto clock = std::chrono::system_clock::now();
    // Microseconds go into the movement's id, and the same instant cut to milliseconds gives the
    // date: 1700000000123456 becomes 1700000000123.
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(clock.time_since_epoch()).count();
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    const QString now = IsoDateTime::toText(time);
    const qint64 warehouse = _db.stock().activeStockWarehouseId();
    const qint64 productId = productReturn.product_id;
    const double quantity = productReturn.quantity;
    {
        Transaction transaction(handle);
        // The row is read again inside the transaction: a concurrent reintegration of the same
        // return must not put the article back twice.
        if (handle.scalar(QStringLiteral("SELECT is_restocked FROM product_returns WHERE id = ?"), { returnId }).toLongLong() == 1)
            return false;
        // Must come before the updates below, since the movement records the stock as it was.
        const double previous = handle.scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), { productId }).toDouble();
        // A size or colour goes back onto that size: the article's stock is the sum of its
        // sizes, and a unit added to the article alone would vanish at the next sum.
        const std::optional<qint64> variantId = returnedVariantInTxn(handle, productReturn);
        // A variant that has since been deleted gives an empty list too, and the quantity then
        // goes to the article.
        const QList<QVariantMap> variants = variantId
            ? handle.query(QStringLiteral("SELECT sku, parent_product_id FROM product_variants WHERE id = ? LIMIT 1"), { *variantId })
            : QList<QVariantMap>();
        // Right for an article without sizes; for a variant the resynchronised total replaces it.
        double after = previous + quantity;
        QString movedRef = productReturn.product_ref;
        if (!variants.isEmpty()) {
            // The size is raised before the article is recomputed from its sizes. With sizes at 4
            // and 6, one unit back on the first makes 5 and 6, and the article goes from 10 to 11.
            handle.execute(QStringLiteral("UPDATE product_variants SET stock_reel = stock_reel + ? WHERE id = ?"), { quantity, *variantId });
            after = _db.sales()._syncParentStockFromVariantsInTxn(handle, variants.first().value(QStringLiteral("parent_product_id")).toLongLong(),
                warehouse, now);
            // The movement names the size by its own sku when it has one; the sync message below
            // keeps the article's reference.
            if (const QString sku = variants.first().value(QStringLiteral("sku")).toString(); !sku.isEmpty())
                movedRef = sku;
        } else {
            handle.execute(QStringLiteral("UPDATE products SET stock_reel = stock_reel + ? WHERE id = ?"), { quantity, productId });
        }
        // The id joins the microseconds and the product: product 42 at the instant above gives
        // "SM-1700000000123456-42".
        _db.stock()._insertStockMovement(handle,
            { QStringLiteral("SM-%1-%2").arg(micros).arg(productId), now, productId, movedRef, productReturn.product_label,
                QStringLiteral("reintegration_sav"), quantity, previous, after, productReturn.cost_price_ht,
                QStringLiteral("Réintégration en stock après retour/remplacement fournisseur (%1)").arg(returnId), cashierName, warehouse });
        // The new line goes below the existing notes. Without earlier notes the text would begin
        // with the line break, which trimming removes.
        const QString notes = (productReturn.notes.value_or(QString()) + QLatin1Char('\n')
            + QStringLiteral("[Réintégré en stock le %1 par %2]").arg(time.toString(QStringLiteral("yyyy-MM-dd HH:mm")), cashierName))
                                  .trimmed();
        // Setting is_restocked here, with the stock change, is what makes a later call for this
        // return stop and answer false.
        handle.execute(QStringLiteral("UPDATE product_returns SET is_restocked = 1, supplier_tracking_status = 'replaced', notes = ?, "
                                      "updated_at = ? WHERE id = ?"),
            { notes, now, returnId });
        const QString label = QStringLiteral("Réintégration SAV en stock (%1)").arg(returnId);
        // The quantity is sent under both "qty" and "quantity", and one text serves as label and
        // reason.
        const JsonText::OrderedObject payload { { QStringLiteral("product_id"), productId },
            { QStringLiteral("product_ref"), productReturn.product_ref }, { QStringLiteral("product_label"), productReturn.product_label },
            { QStringLiteral("qty"), quantity }, { QStringLiteral("quantity"), quantity }, { QStringLiteral("warehouse_id"), warehouse },
            { QStringLiteral("unit_cost_ht"), productReturn.cost_price_ht }, { QStringLiteral("movement_type"), QStringLiteral("reintegration_sav") },
            { QStringLiteral("label"), label }, { QStringLiteral("reason"), label } };
        handle.execute(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status) "
                                      "VALUES ('stock_movement', 'create', ?, ?, ?, 'pending')"),
            { QString::number(productId), JsonText::writeString(QVariant::fromValue(payload)), now });
        transaction.commit();
    }
    // Reached only when stock has changed; the early exits above skip it.
    _db.notifyStockUpdated();
    return true;
}

// Status and refund date are written on every call, while amount, reference and notes are written
// only when given. The return is marked pending for sync in the same update.
void PurchasingStore::updateSupplierReturnStatus(const QString& returnId, const QString& status, const QDateTime& refundDate,
    std::optional<double> refundAmount, const std::optional<QString>& refundRef, const std::optional<QString>& notes)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM product_returns WHERE id = ? LIMIT 1"), { returnId });
    // A follow-up of a return that is not there would send the ERP a change of nothing.
    if (rows.isEmpty())
        throw ReturnNotFoundException(QStringLiteral("Retour introuvable (%1).").arg(returnId));
    const QVariantMap& row = rows.first();
    // Marks and values must stay in step: these four assignments hold three marks, as the sync
    // status is a literal, and so three values follow. A new assignment with a mark needs its
    // value at the same position.
    QStringList assignments { QStringLiteral("supplier_tracking_status = ?"), QStringLiteral("updated_at = ?"),
        QStringLiteral("sync_status = 'pending'"), QStringLiteral("supplier_refund_date = ?") };
    QVariantList values { status, IsoDateTime::nowText(), IsoDateTime::toText(refundDate) };
    // An absent option leaves its column as it was. One that is present is written even if it
    // holds 0 or an empty text, which is how a stored value can be cleared.
    if (refundAmount) {
        assignments << QStringLiteral("supplier_refund_amount = ?");
        values << *refundAmount;
    }
    if (refundRef) {
        assignments << QStringLiteral("supplier_refund_ref = ?");
        values << *refundRef;
    }
    if (notes) {
        assignments << QStringLiteral("notes = ?");
        values << *notes;
    }
    // Bound last, for the mark in the WHERE clause.
    values << returnId;
    handle.execute(QStringLiteral("UPDATE product_returns SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))), values);

    // An absent option becomes an empty QVariant, so its key stays in the message, whereas the
    // update above leaves its column out.
    const auto optional = [](const auto& value) { return value ? QVariant(*value) : QVariant(); };
    // The article, ticket and supplier come from the row read before the update; the status and
    // refund details come from the arguments.
    const JsonText::OrderedObject payload { { QStringLiteral("return_id"), returnId },
        { QStringLiteral("sale_order_id"), row.value(QStringLiteral("sale_order_id")) },
        { QStringLiteral("original_ticket_ref"), row.value(QStringLiteral("original_ticket_ref")) },
        { QStringLiteral("product_id"), row.value(QStringLiteral("product_id")) }, { QStringLiteral("product_ref"), row.value(QStringLiteral("product_ref")) },
        { QStringLiteral("product_label"), row.value(QStringLiteral("product_label")) },
        { QStringLiteral("supplier_id"), row.value(QStringLiteral("supplier_id")) },
        { QStringLiteral("supplier_name"), row.value(QStringLiteral("supplier_name")) }, { QStringLiteral("status"), status },
        { QStringLiteral("refund_amount"), optional(refundAmount) }, { QStringLiteral("refund_date"), IsoDateTime::toText(refundDate) },
        { QStringLiteral("refund_ref"), optional(refundRef) }, { QStringLiteral("notes"), optional(notes) } };
    try {
        // The inner transaction confines a failed queue insert: that step alone is given up, the
        // error is logged, and the outer commit still saves the follow-up.
        Transaction step(handle);
        handle.execute(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status, retry_count, "
                                      "last_error, next_retry_at) VALUES ('product_return', 'update_return_status', ?, ?, ?, 'pending', 0, NULL, NULL)"),
            { returnId, JsonText::writeString(QVariant::fromValue(payload)), IsoDateTime::nowText() });
        step.commit();
    } catch (const std::exception& error) {
        // The follow-up stands; the ERP learns it at the next full push.
        kWarning("PosDatabase") << "Return follow-up not queued for the ERP:" << error.what();
    }
    transaction.commit();
}
