// Sale cancellation. The fiscal row stays (marked cancelled), so the hash chain still verifies;
// every effect of the ticket is reversed in the same transaction, and any failure rolls the
// whole cancellation back.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"
#include "core/database/product_row_recorder.h"

#include <QUuid>

#include <cmath>

#include "core/database/database_settings.h"
#include "core/database/row_sql.h"
#include "core/database/sale_stock_journal.h"
#include "core/database/sales_not_cancelled.h"
#include "app/models/store_voucher.h"
#include "models/product_variant.h"
#include "models/recipe_ingredient.h"
#include "models/sale_order.h"
#include "models/unit_converter.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// A key that is absent, null or not numeric reads as 0, so callers can test amounts and ids
// without checking first that the column or field is there.
double numberOf(const QVariantMap& map, const char* key)
{
    return map.value(QString::fromLatin1(key)).toDouble();
}

// Text that does not parse, or parses to something other than an array, gives an empty list. The
// cancellation then goes on with no line to put back, while the money, vouchers and points are
// still reversed from their own columns and tables.
QVariantList decodedItems(const QVariantMap& sale)
{
    bool ok = false;
    const QVariant value = JsonText::parse(sale.value(QStringLiteral("items_json")).toString().toUtf8(), &ok);
    return ok && value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

// Shared context for putting goods back during one cancellation. It holds a reference to the
// caller's connection and opens no transaction, so its writes belong to the caller's transaction
// and it must not outlive that connection. It is filled by position at both places that build it:
// keep the field order in step with them.
struct Restore {
    SqliteConnection& txn;
    QString cashier;
    QString nowIso;
    QString saleRef;
    qint64 warehouseId;

    // The defaults stand for a product that was not found; exists tells that case apart from a
    // real product whose stock is 0.
    struct ProductRow {
        bool exists = false;
        double stock = 0;
        QString ref;
        QString label;
        double cost = 0;
    };

    // Gives the product as it stands now. Call it before changing the stock when the result is to
    // serve as the journal's previous stock.
    ProductRow product(qint64 id)
    {
        ProductRow row;
        const QList<QVariantMap> rows = txn.query(QStringLiteral("SELECT stock_reel, ref, label, cost_price_ht FROM products WHERE id = ? LIMIT 1"), { id });
        if (rows.isEmpty())
            return row;
        row.exists = true;
        row.stock = numberOf(rows.first(), "stock_reel");
        row.ref = rows.first().value(QStringLiteral("ref")).toString();
        row.label = rows.first().value(QStringLiteral("label")).toString();
        row.cost = numberOf(rows.first(), "cost_price_ht");
        return row;
    }

    // Writes one journal row for goods coming back. It changes no stock and computes none: before
    // and after are recorded as the caller gives them, so the caller must take them from the
    // update it makes itself.
    void movement(const QString& prefix, const QString& type, qint64 productId, const QString& ref, const QString& label, double quantity,
        double before, double after, double cost, const QString& reason)
    {
        SaleStockJournal::Entry entry;
        entry.idPrefix = prefix;
        entry.createdAtIso = nowIso;
        entry.productId = productId;
        entry.productRef = ref;
        entry.productLabel = label;
        entry.movementType = type;
        // The journal counts what was taken, so a return has the opposite sign: 3 units put back
        // are written as -3.
        entry.quantityTaken = -quantity;
        entry.previousStock = before;
        entry.newStock = after;
        entry.unitCostHt = cost;
        entry.reason = reason;
        entry.cashierName = cashier;
        entry.warehouseId = warehouseId;
        SaleStockJournal::write(txn, entry);
    }

    // Puts a plain product back in three steps: its own stock, the warehouse's stock, then the
    // journal row. The decrement helpers used by sales are called with a negative quantity, which
    // turns the removal into an addition. With 5 in stock and 2 returned, the journal shows 5
    // before and 7 after.
    void productBack(qint64 productId, double quantity, const QString& lineRef, const QString& lineLabel, const QString& reason)
    {
        // Read ahead of the decrement: read after it, the previous stock would already include the
        // returned quantity and the journal would count it twice.
        const ProductRow row = product(productId);
        SaleStockJournal::productDecrement(txn, productId, -quantity);
        SaleStockJournal::warehouseDecrement(txn, productId, warehouseId, -quantity, nowIso);
        // The product's present reference and label win; those saved on the ticket line serve when
        // the product is gone or has them blank.
        movement(QStringLiteral("SM-DEL-"), QStringLiteral("annulation_vente"), productId, !row.ref.isEmpty() ? row.ref : lineRef,
            !row.label.isEmpty() ? row.label : lineLabel, quantity, row.stock, row.stock + quantity, row.cost, reason);
    }
};

} // namespace

// Puts back the ingredients of a product made from a recipe. True tells the caller that the
// product was handled through its recipe, so its own stock must be left alone; false, for no
// recipe or a recipe without ingredient rows, tells it to restore the product itself. It runs
// inside the caller's transaction and neither commits nor rolls back.
bool SalesStore::_restoreBomRecipeInTxn(SqliteConnection& txn, const QString& cashierName, const QString& nowIso, qint64 productId,
    const QString& productLabel, double quantity, const QString& saleRef, qint64 warehouseId)
{
    const QList<QVariantMap> recipes = txn.query(QStringLiteral("SELECT id, yield_qty FROM product_recipes WHERE product_id = ? LIMIT 1"), { productId });
    if (recipes.isEmpty())
        return false;
    double yield = numberOf(recipes.first(), "yield_qty");
    // The yield is a divisor below. Written as a negated test, this catches zero, negative and
    // not-a-number values alike, and the recipe then counts as making one unit.
    if (!(yield > 0))
        yield = 1.0;
    const QList<QVariantMap> rows = txn.query(QStringLiteral("SELECT * FROM recipe_ingredients WHERE recipe_id = ?"), { recipes.first().value(QStringLiteral("id")) });
    if (rows.isEmpty())
        return false;
    Restore restore { txn, cashierName, nowIso, saleRef, warehouseId };
    for (const QVariantMap& row : rows) {
        const RecipeIngredient ingredient = RecipeIngredient::fromMap(row);
        // An ingredient tied to no product, or with no positive quantity, has no stock to give
        // back. It is skipped alone; the others still go through.
        if (ingredient.ingredient_product_id < 1 || !(ingredient.qty_required > 0))
            continue;
        // The ingredient's own stock unit is used unless it is missing or blank; otherwise one is
        // derived from the unit the recipe is written in.
        const QString stockUnit = ingredient.stock_unit && !ingredient.stock_unit->trimmed().isEmpty() ? ingredient.stock_unit->trimmed()
                                                                                                      : UnitConverter::defaultStockUnitFor(ingredient.unit);
        const QString from = UnitConverter::normalizeUnit(ingredient.unit);
        const QString family = UnitConverter::unitFamily(from);
        double required = ingredient.qty_required;
        // The quantity is converted when both units are the same once normalized, or belong to the
        // same known family. Two unknown units share the family name "unknown", which proves
        // nothing about them, hence the extra test. In the remaining cases the recipe's figure is
        // used as it is.
        if (from == UnitConverter::normalizeUnit(stockUnit) || (family != QLatin1String("unknown") && family == UnitConverter::unitFamily(stockUnit)))
            required = UnitConverter::convert(ingredient.unit, stockUnit, required);
        // Share of the recipe for the quantity sold. A recipe that yields 4 and needs 2 of an
        // ingredient, sold 6 times, gives back 6 / 4 * 2 = 3, in the stock unit when a conversion
        // was made.
        const double back = quantity / yield * required;
        // Drops zero and rounding dust, which would otherwise leave journal rows that move
        // nothing.
        if (back <= 1e-12)
            continue;
        // Read on each pass, just before the update, so the previous stock in the journal is the
        // one this ingredient has at that moment.
        const QList<QVariantMap> products = txn.query(
            QStringLiteral("SELECT ref, label, stock_reel, is_service, cost_price_ht FROM products WHERE id = ? LIMIT 1"), { ingredient.ingredient_product_id });
        // A deleted product has no row to update and a service holds no stock, so neither gets a
        // movement.
        if (products.isEmpty() || products.first().value(QStringLiteral("is_service")).toLongLong() != 0)
            continue;
        const QVariantMap& product = products.first();
        const double before = numberOf(product, "stock_reel");
        SaleStockJournal::productDecrement(txn, ingredient.ingredient_product_id, -back);
        SaleStockJournal::warehouseDecrement(txn, ingredient.ingredient_product_id, warehouseId, -back, nowIso);
        const QString label = product.value(QStringLiteral("label")).toString();
        // The separate prefix and type keep ingredient returns apart from returns of whole
        // products in the journal. The reason names both the ticket and the dish, as the
        // ingredient alone would not tell what was cancelled. A cost set on the ingredient wins
        // over the product's cost price.
        restore.movement(QStringLiteral("SM-BOM-DEL-"), QStringLiteral("bom_restoration"), ingredient.ingredient_product_id,
            product.value(QStringLiteral("ref")).toString(), !label.isEmpty() ? label : ingredient.ingredient_label, back, before, before + back,
            ingredient.cost_override_ht.value_or(numberOf(product, "cost_price_ht")),
            QStringLiteral("Restauration BOM suppression ") + saleRef + QStringLiteral(" (") + productLabel + QLatin1Char(')'));
    }
    // True even when each ingredient was skipped: the recipe exists, so the caller must not add
    // stock to the finished product.
    return true;
}

// Cancels one sale or credit note. It returns false when there is nothing to cancel, throws with a
// message for the cashier when another document must be cancelled first or a voucher has been
// used, and returns true once committed. The refusals come before the first reversal. Without
// restoreStock the goods stay out, but money, vouchers, points and shift totals are reversed all
// the same; for a credit note the flag moves no stock here.
bool SalesStore::deleteSale(const QString& saleId, bool restoreStock)
{
    // Declared before the transaction and so destroyed after it: an early return or an exception
    // ends the transaction while the connection is still held.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // Done before the transaction opens, so the tables made here are not undone when the
    // cancellation is refused.
    _db._createProductionTablesIfNotExists(handle);
    // Set up ahead of the stock updates, because it gathers the products they touch; the list is
    // read after the commit to tell the rest of the application.
    ProductRowRecorder touched(handle);
    Transaction transaction(handle);
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM sales WHERE id = ? LIMIT 1"), { saleId });
    if (rows.isEmpty() || !rows.first().value(QStringLiteral("cancelled_at")).toString().isEmpty())
        return false; // unknown, or cancelled already: nothing is reversed twice
    const QVariantMap sale = rows.first();
    const QString ref = sale.value(QStringLiteral("local_ref")).toString();
    const double totalTtc = numberOf(sale, "total_ttc");
    // Either sign is enough: the negative total, or the prefix, which still marks a credit note
    // whose total is 0.
    const bool refund = totalTtc < 0 || ref.startsWith(QLatin1String("AV-"));
    // A standing credit note already gave back its goods and money: cancelling the ticket under
    // it would give them a second time (stock put back again, takings taken out again).
    if (!refund) {
        // A ticket T-12 is matched by AV-T-12 and by numbered ones such as AV-T-12-R2, but not by
        // AV-T-120, which belongs to another ticket.
        const QString base = QStringLiteral("AV-") + ref;
        // The parentheses around the OR matter: the shared condition appended after them must
        // apply to both forms of the reference, not just to the second.
        const QVariant standing = handle.scalar(QStringLiteral("SELECT local_ref FROM sales WHERE (local_ref = ? OR local_ref LIKE ?)")
                                                    + QLatin1String(kNotCancelled) + QStringLiteral(" ORDER BY created_at LIMIT 1"),
            { base, base + QStringLiteral("-R%") });
        if (standing.isValid())
            throw std::runtime_error(QStringLiteral("Annulation refusée : le ticket %1 a déjà un avoir (%2). Annulez d'abord l'avoir, puis le ticket.")
                                         .arg(ref, standing.toString())
                                         .toStdString());
    }
    // The credit note of a direct exchange paid for its replacement articles: cancelled under a
    // standing exchange sale, the returned goods could be refunded again on top of them.
    if (refund) {
        // An exchange sale carries the credit note's reference as its voucher code. The sale being
        // cancelled is left out of the search, since its own row may have that column filled too.
        const QVariant exchange = handle.scalar(QStringLiteral("SELECT local_ref FROM sales WHERE voucher_code = ? AND id <> ?")
                                                    + QLatin1String(kNotCancelled) + QStringLiteral(" LIMIT 1"),
            { ref, saleId });
        if (exchange.isValid())
            throw std::runtime_error(QStringLiteral("Annulation refusée : l'avoir %1 a payé l'échange %2. Annulez d'abord la vente d'échange, puis l'avoir.")
                                         .arg(ref, exchange.toString())
                                         .toStdString());
    }
    // A credit note paid as a store voucher takes its voucher with it; once the voucher has paid
    // for something, the credit note stands (the ticket would be refunded again by cash or
    // voucher while the first voucher's money is spent).
    const QString refundVoucher = refund ? sale.value(QStringLiteral("voucher_code")).toString().trimmed().toUpper() : QString();
    // Set here while checking, used further down once the refusals are past. It stays empty when
    // the credit note names no voucher or the voucher's row is not found, and nothing is voided
    // then.
    std::optional<StoreVoucher> voucherToVoid;
    if (!refundVoucher.isEmpty()) {
        // Both sides are put in upper case, so a code saved in another case still finds its
        // voucher.
        const QList<QVariantMap> vouchers = handle.query(QStringLiteral("SELECT * FROM store_vouchers WHERE UPPER(code) = ? LIMIT 1"), { refundVoucher });
        if (!vouchers.isEmpty()) {
            const StoreVoucher voucher = StoreVoucher::fromMap(vouchers.first());
            // A gap within the tolerance is rounding, not use. A voucher of 50.00 with 30.00 left
            // is refused, and the message reads "reste 30,00 sur 50,00".
            if (voucher.remaining_amount < voucher.original_amount - Money::kTolerance)
                throw std::runtime_error(QStringLiteral("Annulation refusée : le bon d'avoir %1 de cet avoir a déjà servi (reste %2 sur %3).")
                                             .arg(voucher.code, QString::number(voucher.remaining_amount, 'f', 2).replace(u'.', u','),
                                                 QString::number(voucher.original_amount, 'f', 2).replace(u'.', u','))
                                             .toStdString());
            voucherToVoid = voucher;
        }
    }
    const QString method = sale.value(QStringLiteral("payment_method")).toString().toLower();
    const double creditAmount = numberOf(sale, "credit_amount");
    // Sum of what was really paid. The credit part is left out because it is passed on its own to
    // the calculation below, and the tip is left out because it does not pay for the ticket.
    double tendered = 0;
    for (const char* column : { "cash_amount", "card_amount", "meal_voucher_amount", "check_amount", "transfer_amount", "mobile_pay_amount",
             "voucher_amount" })
        tendered += numberOf(sale, column);
    // The part of a ticket left on the customer's account. A credit note gets 0 here, as its
    // effect on the balance goes the other way and is handled by its own update below.
    const double creditBack = refund ? 0.0 : SaleOrder::openCreditOf(totalTtc, method == QLatin1String("credit"), creditAmount, tendered);
    const qint64 customerId = sale.value(QStringLiteral("customer_id")).toLongLong();
    // A null name is replaced; a name saved as empty text is kept empty.
    const QString cashier = sale.value(QStringLiteral("cashier_name")).isNull() ? QStringLiteral("Admin") : sale.value(QStringLiteral("cashier_name")).toString();
    // Taken once, so the journal rows, the queue entry, the points movement and the cancellation
    // mark all bear the same time.
    const QString nowIso = IsoDateTime::nowText();
    const qint64 warehouseId = _saleStockWarehouseId();
    const QVariantList items = decodedItems(sale);

    if (restoreStock && !refund) {
        Restore restore { handle, cashier, nowIso, ref, warehouseId };
        // Serial numbers are found by the sale that holds them, not through the ticket's lines, so
        // they are freed even when the saved lines cannot be read.
        handle.execute(QStringLiteral("UPDATE product_serials SET status = 'in_stock', sale_id = NULL, customer_id = NULL, sold_at = NULL WHERE sale_id = ?"),
            { saleId });
        // Component and quantity pairs gathered while reading the lines and restored after them. A
        // component present in several menus appears several times, and each pair is put back
        // separately.
        QList<std::pair<qint64, double>> combos;
        for (const QVariant& element : items) {
            if (element.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap line = element.toMap();
            const qint64 productId = qint64(numberOf(line, "product_id"));
            const double quantity = numberOf(line, "quantity");
            // A line with no positive quantity took nothing from stock; adding a negative one back
            // would lower the stock instead.
            if (!(quantity > 0))
                continue;
            // The sale took a menu's components whatever the menu line's own id: one composed at
            // the till has none of the catalogue's.
            for (const qint64 component : extractComboComponentIds(line.value(QStringLiteral("note")).toString()))
                combos.append({ component, quantity });
            // Must come after the components are gathered: a menu composed at the till has no
            // product id, and skipping it earlier would lose its components.
            if (productId < 1)
                continue;
            const QString lineLabel = line.value(QStringLiteral("product_label")).toString();
            const QString lineRef = line.value(QStringLiteral("product_ref")).toString();
            // Tested before the service flag, so a product flagged as a service but made from a
            // recipe still gives its ingredients back.
            if (_restoreBomRecipeInTxn(handle, cashier, nowIso, productId, lineLabel, quantity, ref, warehouseId))
                continue;
            if (qint64(numberOf(line, "is_service")) != 0)
                continue;
            // A line without a variant, or whose variant has since been deleted, leaves this list
            // empty and is restored below as a plain product.
            const qint64 variantId = qint64(numberOf(line, "variant_id"));
            const QList<QVariantMap> variants = variantId >= 1
                ? handle.query(QStringLiteral("SELECT * FROM product_variants WHERE id = ? LIMIT 1"), { variantId })
                : QList<QVariantMap>();
            if (!variants.isEmpty()) {
                const ProductVariant variant = ProductVariant::fromMap(variants.first());
                // The product's stock is read before the variant changes, since the
                // synchronization below recalculates the parent's stock from its variants.
                const Restore::ProductRow row = restore.product(productId);
                handle.execute(QStringLiteral("UPDATE product_variants SET stock_reel = stock_reel + ? WHERE id = ?"), { quantity, variantId });
                // The parent's stock is recalculated, not increased directly: adding the quantity
                // here as well would count it twice. The result becomes the new stock in the
                // journal.
                const double after = _syncParentStockFromVariantsInTxn(handle, variant.parent_product_id, warehouseId, nowIso);
                restore.movement(QStringLiteral("SM-DEL-"), QStringLiteral("annulation_vente"), productId,
                    variant.sku.value_or(!row.ref.isEmpty() ? row.ref : lineRef), !row.label.isEmpty() ? row.label : lineLabel, quantity, row.stock,
                    after, variant.cost_ht_override.value_or(row.cost),
                    QStringLiteral("Suppression vente ") + ref + QStringLiteral(" [") + variant.displayLabel() + QLatin1Char(']'));
                // The variant path has already updated the stock and written its movement; going
                // on would add the quantity to the product a second time.
                continue;
            }
            restore.productBack(productId, quantity, lineRef, lineLabel, QStringLiteral("Suppression vente ") + ref);
            const qint64 lotId = qint64(numberOf(line, "lot_id"));
            // The lot's remaining quantity is kept apart from the product's stock, so it needs its
            // own update. Lines handled through a recipe or a variant do not get this far.
            if (lotId >= 1)
                handle.execute(QStringLiteral("UPDATE product_lots SET qty_remaining = qty_remaining + ? WHERE id = ?"), { quantity, lotId });
        }
        // Combo components went out with the sale; they come back with its cancellation.
        // A component made to order went out as its recipe's ingredients, as it does sold alone.
        for (const auto& [component, quantity] : combos) {
            const Restore::ProductRow row = restore.product(component);
            // The existence test comes first, so a component deleted from the catalogue is dropped
            // before its recipe is looked up.
            if (!row.exists || _restoreBomRecipeInTxn(handle, cashier, nowIso, component, row.label, quantity, ref, warehouseId))
                continue;
            // A null service flag counts as an ordinary product, so its stock is returned.
            if (handle.scalar(QStringLiteral("SELECT COALESCE(is_service, 0) FROM products WHERE id = ?"), { component }).toLongLong() == 0)
                restore.productBack(component, quantity, QString(), QString(), QStringLiteral("Suppression vente ") + ref + QStringLiteral(" (Formule)"));
        }
    }

    handle.execute(QStringLiteral("DELETE FROM sync_queue WHERE entity_type = 'credit_payment' AND local_id = ?"), { saleId });
    // Some credit payments name the sale inside their payload and not in local_id, so the pending
    // ones are opened one by one. An entry whose payload cannot be read is left in the queue. The
    // rows are already in a list, so deleting during the loop does not disturb it.
    for (const QVariantMap& item : handle.query(QStringLiteral("SELECT id, payload FROM sync_queue WHERE entity_type = 'credit_payment' AND status = 'pending'"))) {
        bool ok = false;
        const QVariant payload = JsonText::parse(item.value(QStringLiteral("payload")).toString().toUtf8(), &ok);
        if (ok && payload.typeId() == QMetaType::QVariantMap && payload.toMap().value(QStringLiteral("sale_id")).toString() == saleId)
            handle.execute(QStringLiteral("DELETE FROM sync_queue WHERE id = ?"), { item.value(QStringLiteral("id")) });
    }
    // The balance stops at zero: 50 taken off an outstanding 30 leaves 0, not a credit of 20.
    if (customerId > 0 && Money::isPositive(creditBack))
        handle.execute(QStringLiteral("UPDATE customers SET outstanding_balance = MAX(0.0, COALESCE(outstanding_balance, 0.0) - ?) WHERE id = ?"),
            { creditBack, customerId });
    // A credit note refunded to the account took its credit part off the balance; cancelled, it
    // gave nothing back, so the ticket it named is owed that part again.
    if (refund && customerId > 0 && Money::isNegative(creditAmount))
        handle.execute(QStringLiteral("UPDATE customers SET outstanding_balance = COALESCE(outstanding_balance, 0.0) + ? WHERE id = ?"),
            { -creditAmount, customerId });

    // A refund not yet sent still holds the refunded ticket's invoice id: cancelling the refund
    // must not cancel that invoice, so only an invoice of the ticket's own is named.
    const qint64 invoiceId = sale.value(QStringLiteral("dolibarr_invoice_id")).toLongLong();
    const bool ownInvoice = !refund || sale.value(QStringLiteral("sync_status")).toString() == QLatin1String("synced");
    if (invoiceId > 0 && ownInvoice) {
        DatabaseSettings* config = _db.settings();
        // Built as an ordered list of pairs, so the keys are written in the order they are
        // appended here.
        JsonText::OrderedObject payload;
        payload.append({ QStringLiteral("sale_id"), saleId });
        payload.append({ QStringLiteral("dolibarr_invoice_id"), invoiceId });
        payload.append({ QStringLiteral("dolibarr_invoice_ref"), sale.value(QStringLiteral("dolibarr_invoice_ref")) });
        payload.append({ QStringLiteral("local_ref"), ref });
        payload.append({ QStringLiteral("is_refund"), refund });
        payload.append({ QStringLiteral("restore_stock"), restoreStock });
        payload.append({ QStringLiteral("items"), items });
        payload.append({ QStringLiteral("customer_id"), customerId });
        payload.append({ QStringLiteral("customer_name"), sale.value(QStringLiteral("customer_name")).toString() });
        payload.append({ QStringLiteral("total_ht"), numberOf(sale, "total_ht") });
        payload.append({ QStringLiteral("total_vat"), numberOf(sale, "total_vat") });
        payload.append({ QStringLiteral("total_ttc"), totalTtc });
        // Without settings the warehouse is sent as 0.
        payload.append({ QStringLiteral("warehouse_id"), config ? config->warehouseId() : qint64(0) });
        // Queued in the same transaction as the reversal, so a cancellation that is rolled back
        // leaves no order to cancel the invoice.
        handle.execute(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status) VALUES ('sale', 'cancel', ?, ?, ?, 'pending')"),
            { saleId, QString::fromUtf8(JsonText::write(QVariant::fromValue(payload))), nowIso });
    }

    // Kitchen orders share the sale's id. Their items go first, so that no item is left pointing
    // to an order already deleted.
    handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { saleId });
    handle.execute(QStringLiteral("DELETE FROM kitchen_orders WHERE id = ?"), { saleId });

    if (voucherToVoid) {
        const QString note = QStringLiteral("Annulé avec l'avoir ") + ref;
        // The mark is added after existing notes, separated by a bar, so that what was written on
        // the voucher is not lost.
        const QString notes = voucherToVoid->notes && !voucherToVoid->notes->trimmed().isEmpty() ? *voucherToVoid->notes + QStringLiteral(" | ") + note : note;
        // The voucher's row is kept for its history, with nothing left to spend.
        handle.execute(QStringLiteral("UPDATE store_vouchers SET remaining_amount = 0, status = 'redeemed', notes = ? WHERE id = ?"),
            { notes, voucherToVoid->id });
    }
    // Vouchers spent on the ticket get back what it took from them.
    for (const QVariantMap& voucher : handle.query(QStringLiteral("SELECT id, original_amount, remaining_amount FROM store_vouchers WHERE redeemed_sale_id = ?"), { saleId })) {
        const double spent = numberOf(voucher, "original_amount") - numberOf(voucher, "remaining_amount");
        const double tender = std::abs(numberOf(sale, "voucher_amount"));
        // What comes back is capped by what this ticket paid by voucher. With 50 at the start, 10
        // left and 30 paid here, 40 were spent in all but 30 return, leaving 40. When the ticket
        // has no voucher amount recorded, the whole 40 return and the voucher is back at 50.
        const double back = Money::isPositive(tender) ? std::min(spent, tender) : spent;
        const double remaining = Rounding::cents(numberOf(voucher, "remaining_amount") + std::max(0.0, back));
        // The link to the sale is cleared along with the amount, so the voucher no longer shows as
        // spent on a cancelled ticket.
        handle.execute(QStringLiteral("UPDATE store_vouchers SET remaining_amount = ?, status = ?, redeemed_sale_id = NULL WHERE id = ?"),
            { remaining, Money::isPositive(remaining) ? QStringLiteral("active") : QStringLiteral("redeemed"), voucher.value(QStringLiteral("id")) });
    }
    // Points earned or spent on the ticket are taken back, journalled as their own movement.
    const QList<QVariantMap> points = handle.query(
        QStringLiteral("SELECT customer_id, SUM(points_delta) AS delta FROM loyalty_transactions WHERE sale_id = ? GROUP BY customer_id"), { saleId });
    // Points earned and spent are netted for each customer. 12 earned and 5 spent give a delta of
    // 7: a balance of 40 becomes 33 and the new movement is -7.
    for (const QVariantMap& entry : points) {
        const double delta = numberOf(entry, "delta");
        // When the earlier movements cancel each other out, the balance is already right and no
        // movement is written.
        if (std::abs(delta) <= Money::kTolerance)
            continue;
        const qint64 pointsCustomer = entry.value(QStringLiteral("customer_id")).toLongLong();
        // Points may have been spent since the sale, so the balance is held at zero: 3 points less
        // 7 gives 0. The upper limit bounds the opposite case, where spent points are handed back.
        const double balance = Rounding::cents(std::clamp(
            handle.scalar(QStringLiteral("SELECT COALESCE(loyalty_points, 0) FROM customers WHERE id = ?"), { pointsCustomer }).toDouble() - delta, 0.0,
            9999999.0));
        handle.execute(QStringLiteral("UPDATE customers SET loyalty_points = ? WHERE id = ?"), { balance, pointsCustomer });
        handle.execute(QStringLiteral("INSERT INTO loyalty_transactions (id, customer_id, sale_id, sale_ref, type, points_delta, balance_after, "
                                      "amount_equivalent, created_at, cashier_name, notes) VALUES (?, ?, ?, ?, 'cancel', ?, ?, 0, ?, ?, ?)"),
            { QUuid::createUuid().toString(QUuid::WithoutBraces), pointsCustomer, saleId, ref, -delta, balance, nowIso, cashier,
                QStringLiteral("Annulation vente ") + ref });
    }

    // Takings leave this station's own open shift when the ticket was made during it. A ticket
    // that names its shift (the other tills' ones, kept by the master, name theirs) was made in
    // that shift only; one that names none, at this station during the shift's time.
    const QList<QVariantMap> open = handle.query(
        QStringLiteral("SELECT id, start_time, station_code FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1"));
    const QDateTime createdAt = IsoDateTime::fromVariant(sale.value(QStringLiteral("created_at")));
    const QString saleShift = sale.value(QStringLiteral("shift_id")).toString().trimmed();
    const auto stationOf = [](const QVariant& code) { return code.toString().trimmed().toUpper(); };
    // With a shift named on the sale, the ids alone decide and the time is ignored. With none, the
    // sale must have a valid time at or after the shift's start, and its station must be blank or
    // equal to the shift's, ignoring case and outer spaces. A sale from an earlier shift leaves
    // today's totals untouched.
    const bool madeInOpenShift = !open.isEmpty()
        && (saleShift.isEmpty()
                ? createdAt.isValid() && !(createdAt < IsoDateTime::fromVariant(open.first().value(QStringLiteral("start_time"))))
                    && (stationOf(sale.value(QStringLiteral("station_code"))).isEmpty()
                        || stationOf(sale.value(QStringLiteral("station_code"))) == stationOf(open.first().value(QStringLiteral("station_code"))))
                : saleShift == open.first().value(QStringLiteral("id")).toString());
    if (madeInOpenShift) {
        // The order is that of the columns in the update below, tips last; changing one without
        // the other would take money from the wrong total. A credit note's negative amounts, once
        // subtracted, raise the totals again: -15 in cash turns 100 into 115.
        double amounts[9] = { numberOf(sale, "cash_amount"), numberOf(sale, "card_amount"), numberOf(sale, "credit_amount"),
            numberOf(sale, "meal_voucher_amount"), numberOf(sale, "check_amount"), numberOf(sale, "transfer_amount"),
            numberOf(sale, "mobile_pay_amount"), numberOf(sale, "voucher_amount"), numberOf(sale, "tip_amount") };
        // The tip, the ninth amount, is left out: a ticket with a tip but no payment split must
        // still be seen as having no split.
        double tenders = 0;
        for (int i = 0; i < 8; ++i)
            tenders += amounts[i];
        // A ticket saved without its payment split is charged whole to the total of its payment
        // method. A card ticket of 20 with all amounts at 0 gives 20 in slot 1. An unknown or
        // blank method falls to slot 0, cash.
        if (!refund && Money::isPositive(totalTtc) && Money::isZero(tenders)) {
            int slot = 0;
            if (method == QLatin1String("card"))
                slot = 1;
            else if (method == QLatin1String("credit"))
                slot = 2;
            else if (method == QLatin1String("mealvoucher") || method == QLatin1String("meal_voucher"))
                slot = 3;
            else if (method == QLatin1String("check"))
                slot = 4;
            else if (method == QLatin1String("transfer"))
                slot = 5;
            else if (method == QLatin1String("mobilepay") || method == QLatin1String("mobile_pay"))
                slot = 6;
            else if (method == QLatin1String("voucher"))
                slot = 7;
            amounts[slot] = totalTtc;
        }
        QVariantList args;
        for (const double amount : amounts)
            args << amount;
        // Must follow the nine amounts, as it fills the last placeholder, the shift's id.
        args << open.first().value(QStringLiteral("id"));
        handle.execute(QStringLiteral("UPDATE shifts SET total_cash_sales = MAX(0.0, total_cash_sales - ?), total_card_sales = MAX(0.0, total_card_sales - ?), "
                                      "total_credit_sales = MAX(0.0, COALESCE(total_credit_sales, 0) - ?), "
                                      "total_meal_voucher_sales = MAX(0.0, COALESCE(total_meal_voucher_sales, 0) - ?), "
                                      "total_check_sales = MAX(0.0, COALESCE(total_check_sales, 0) - ?), "
                                      "total_transfer_sales = MAX(0.0, COALESCE(total_transfer_sales, 0) - ?), "
                                      "total_mobile_pay_sales = MAX(0.0, COALESCE(total_mobile_pay_sales, 0) - ?), "
                                      "total_voucher_sales = MAX(0.0, COALESCE(total_voucher_sales, 0) - ?), "
                                      "total_tips = MAX(0.0, COALESCE(total_tips, 0) - ?) WHERE id = ?"),
            args);
    }

    // The fiscal row stays in the chain, marked cancelled; it is no longer pending for anyone.
    handle.execute(QStringLiteral("UPDATE sales SET cancelled_at = ?, sync_status = 'cancelled' WHERE id = ?"), { nowIso, saleId });
    // Up to this point nothing is final: an exception thrown by any step above leaves the sale and
    // all its effects as they were.
    transaction.commit();

    // Sent after the commit, so that whoever reads the data again on notice finds the cancelled
    // state, and a refused cancellation announces nothing.
    _db.notifyProductsChanged(touched.productIds());
    _db.notifyKdsUpdated();
    _db.notifyShiftUpdated();
    return true;
}
