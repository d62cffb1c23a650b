// Stock effects of a sale: product and variant decrements under the stock guard, combo
// components, serial numbers, and the stock journal rows of each.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

#include "core/database/sale_exceptions.h"
#include "core/database/sale_stock_journal.h"
#include "models/product_variant.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

// Slack for the guards that compare stock with a quantity. Stock is a REAL, so sums carry tiny
// binary errors: with 0.3 in stock, a quantity built as 0.1 + 0.2 is 0.30000000000000004, and a
// bare comparison would refuse a sale that exactly empties the shelf.
constexpr double kStockTolerance = 1e-9;

} // namespace

// ---------------------------------------------------------------------------------------------
// Journal row

void SaleStockJournal::write(SqliteConnection& txn, const Entry& entry)
{
    // The sign flips here: callers give the quantity taken, the journal stores the change in
    // stock. A sale of 3 from 10 is stored as quantity -3, previous 10, new 7, and a negative
    // quantity taken is stored as an entry into stock. The sync status is a literal inside the
    // SQL, so the 14 columns are fed by 13 bound values, and a new column must keep both lists in
    // step.
    txn.execute(QStringLiteral("INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, "
                               "quantity, previous_stock, new_stock, unit_cost_ht, reason, cashier_name, sync_status, warehouse_id) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'local', ?)"),
        { entry.idPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces), entry.createdAtIso, entry.productId, entry.productRef,
            entry.productLabel, entry.movementType, -entry.quantityTaken, entry.previousStock, entry.newStock, entry.unitCostHt,
            entry.reason, entry.cashierName, entry.warehouseId });
}

// Tests and takes the stock in one UPDATE, so the decision rests on the stored value and not on a
// stock read earlier. True means a row changed; false means that the product is missing or its
// stock is short. With 2 in stock, a quantity of 2 passes and 3 changes nothing. Rows flagged as
// services pass whatever their stock.
bool SaleStockJournal::guardedProductDecrement(SqliteConnection& txn, qint64 productId, double quantity)
{
    return txn.update(QStringLiteral("UPDATE products SET stock_reel = stock_reel - ? WHERE id = ? AND (is_service = 1 OR stock_reel >= ?)"),
               { quantity, productId, quantity - kStockTolerance })
        > 0;
}

// The decrement without a floor, for returns and for shops that allow negative stock: 1 in stock
// less 3 gives -2, and a quantity of -3 puts 3 back. An unknown id changes no row and raises
// nothing here.
void SaleStockJournal::productDecrement(SqliteConnection& txn, qint64 productId, double quantity)
{
    txn.execute(QStringLiteral("UPDATE products SET stock_reel = stock_reel - ? WHERE id = ?"), { quantity, productId });
}

// Updates an existing product and warehouse pair and never creates one, so a product without a row
// for this warehouse keeps only its total in products. There is no floor here either: the guard
// looks at the product total, and one warehouse can go below zero while that total suffices.
void SaleStockJournal::warehouseDecrement(SqliteConnection& txn, qint64 productId, qint64 warehouseId, double quantity, const QString& nowIso)
{
    txn.execute(QStringLiteral("UPDATE product_warehouse_stock SET stock_reel = stock_reel - ?, updated_at = ? WHERE product_id = ? AND warehouse_id = ?"),
        { quantity, nowIso, productId, warehouseId });
}

// ---------------------------------------------------------------------------------------------
// Per line

void SalesStore::_applySaleLineStockInTxn(SqliteConnection& txn, const SaleOrder& order, const CartItem& line, bool allowExpiredLots,
    bool enforcePositiveStock, bool recipesExist, qint64 warehouseId, const QString& nowIso, const QString& createdAtIso,
    QSet<QString>& serialsSeen, bool madeElsewhere)
{
    const double q = line.quantity;
    const Product& product = line.product;

    // Serials come before all the early returns below, so a line that ends as a recipe, a service
    // or a variant still has its serial numbers recorded.
    const QStringList serials = line.effectiveSerialNumbers();
    if (!serials.isEmpty()) {
        QStringList fresh;
        for (const QString& serial : serials) {
            // The set belongs to the caller and outlives this line, which is how a serial repeated
            // on two lines of one order is caught. Lower case makes "ab12" and "AB12" the same
            // serial.
            const QString key = serial.toLower();
            if (serialsSeen.contains(key)) {
                // A sale being made here can still be refused, so a repeated serial throws. A sale
                // already made at another station cannot be undone by refusing it, so the repeat
                // is logged and left out while the rest of the line goes on.
                if (!madeElsewhere)
                    throw SerialAlreadySoldError(serial);
                kWarning("PosDatabase") << "sale" << order.id << "from another station names the serial" << serial << "twice";
                continue;
            }
            serialsSeen.insert(key);
            fresh << serial;
        }
        // A customer id below 1 means no customer and reaches the serial row as NULL. When every
        // serial was a repeat the list is empty and the call writes nothing.
        markSerialsSoldInTxn(txn, order.customerId >= 1 ? std::optional<qint64>(order.customerId) : std::nullopt, product.id, order.id,
            fresh, createdAtIso, madeElsewhere);
    }

    // When the recipe deduction reports true the line is finished: the product's own stock stays
    // as it is and no journal row is written by this method. Returns have q below zero, skip this
    // test and go on to the product's own stock.
    if (q > 0 && recipesExist
        && _deductBomRecipeInTxn(txn, order.cashierName, nowIso, product.id, product.label, q, createdAtIso, order.localRef,
            enforcePositiveStock, warehouseId))
        return;
    if (product.isService != 0)
        return;

    bool rowExists = false;
    // The cart's copy of the product is the starting point; the stored row, when there is one,
    // replaces the stock and any non-empty label. This stock feeds the journal and the exception
    // text, while the guard compares against the database itself.
    double stock = product.stockReel;
    QString label = product.label;
    bool lotTracked = product.trackLots;
    {
        // The inner block ends the statement's life before the updates below touch the same table.
        Statement read = txn.prepare(QStringLiteral("SELECT stock_reel, label, is_service, track_lots FROM products WHERE id = ? LIMIT 1"));
        read.bind(0, product.id);
        if (read.step()) {
            rowExists = true;
            // The service flag is tested again because the cart may hold an older copy of the
            // product. Leaving here writes neither a decrement nor a journal row.
            if (!read.isNull(2) && read.integer(2) != 0)
                return;
            stock = read.real(0);
            if (!read.isNull(1) && !read.text(1).isEmpty())
                label = read.text(1);
            // Either source is enough to treat the product as lot tracked, so a cart filled before
            // tracking was switched on still draws from lots.
            lotTracked = lotTracked || read.integer(3) == 1;
        }
    }

    // The fields common to both paths are set once; the variant and product branches fill in the
    // reference, label, stocks, cost and reason before writing.
    SaleStockJournal::Entry movement;
    movement.createdAtIso = createdAtIso;
    movement.productId = product.id;
    movement.movementType = QStringLiteral("vente");
    movement.quantityTaken = q;
    movement.cashierName = order.cashierName;
    movement.warehouseId = warehouseId;

    // Variant line.
    if (line.variantId && *line.variantId >= 1) {
        const QList<QVariantMap> variants = txn.query(
            QStringLiteral("SELECT * FROM product_variants WHERE id = ? LIMIT 1"), { *line.variantId });
        // A variant id that finds no row does not stop the sale: control falls through and the
        // quantity is taken from the product itself.
        if (!variants.isEmpty()) {
            const ProductVariant variant = ProductVariant::fromMap(variants.first());
            const QString variantLabel = line.variantLabel && !line.variantLabel->trimmed().isEmpty() ? line.variantLabel->trimmed()
                                                                                                    : variant.displayLabel();
            const qint64 parentId = variant.parent_product_id;
            // The same one-statement guard as for products, on the variant's own stock. A variant
            // holding 1 refuses a quantity of 2, and the exception names both product and variant,
            // with the variant's stock as read just before.
            if (enforcePositiveStock && q > 0) {
                const int changed = txn.update(QStringLiteral("UPDATE product_variants SET stock_reel = stock_reel - ? WHERE id = ? AND stock_reel >= ?"),
                    { q, *line.variantId, q - kStockTolerance });
                if (changed == 0)
                    throw InsufficientStockException(product.id, label + QStringLiteral(" (") + variantLabel + QLatin1Char(')'), q, variant.stock_reel);
            } else {
                txn.execute(QStringLiteral("UPDATE product_variants SET stock_reel = stock_reel - ? WHERE id = ?"), { q, *line.variantId });
            }
            // Must be read before the sync below, which overwrites the parent's stock; read
            // afterwards, the journal would show the same figure before and after the sale.
            const QVariant parentStock = txn.scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ? LIMIT 1"), { parentId });
            const double previousParent = parentStock.isValid() ? parentStock.toDouble() : product.stockReel;
            // The parent is recomputed, not decremented. With active variants at 4 and 6, selling
            // 2 of the first leaves 2 + 6, so the journal goes from 10 to 8. The sync also sets
            // the warehouse row, which is why this branch makes no warehouse decrement and returns
            // before the product path could take the quantity a second time.
            const double newParent = _syncParentStockFromVariantsInTxn(txn, parentId, warehouseId, nowIso);
            movement.productRef = variant.sku.value_or(product.ref);
            movement.productLabel = label + QStringLiteral(" (") + variantLabel + QLatin1Char(')');
            movement.previousStock = previousParent;
            movement.newStock = newParent;
            // A cost set on the variant wins, even when it is 0; the product's cost serves only
            // when the variant has none.
            movement.unitCostHt = variant.cost_ht_override.value_or(product.costPriceHt);
            movement.reason = QStringLiteral("Vente Caisse ") + order.localRef + QStringLiteral(" [") + variantLabel + QLatin1Char(']');
            SaleStockJournal::write(txn, movement);
            return;
        }
    }

    // Product line.
    if ((lotTracked || (line.lotId && *line.lotId >= 1)) && q > 0)
        _deductLotsFefoInTxn(txn, allowExpiredLots, line.lotId, product.id, label, q, enforcePositiveStock, warehouseId);
    // A product missing from the table has nothing to decrement, but its sale is still journalled
    // below from the cart's values: a cart stock of 5 and a quantity of 2 give a row from 5 to 3.
    if (rowExists) {
        // The guard applies to outgoing quantities only. A return must be able to raise a stock
        // that is already negative, so it takes the plain decrement.
        if (enforcePositiveStock && q > 0) {
            if (!SaleStockJournal::guardedProductDecrement(txn, product.id, q))
                throw InsufficientStockException(product.id, label, q, stock);
        } else {
            SaleStockJournal::productDecrement(txn, product.id, q);
        }
        SaleStockJournal::warehouseDecrement(txn, product.id, warehouseId, q, nowIso);
    }
    movement.productRef = product.ref;
    movement.productLabel = label;
    movement.previousStock = stock;
    movement.newStock = stock - q;
    movement.unitCostHt = product.costPriceHt;
    movement.reason = QStringLiteral("Vente Caisse ") + order.localRef;
    SaleStockJournal::write(txn, movement);
}

// Takes each component's total for the whole order, as comboComponentTotals builds it, so a
// component shared by several menus is checked once against its full quantity and gets one journal
// row. The caller owns the transaction; an exception on a later component comes after earlier ones
// were already decremented in it.
void SalesStore::_deductComboComponentsInTxn(SqliteConnection& txn, const SaleOrder& order,
    const QList<std::pair<qint64, double>>& comboTotals, bool enforcePositiveStock, bool recipesExist, qint64 warehouseId,
    const QString& nowIso, const QString& createdAtIso)
{
    for (const auto& [componentId, total] : comboTotals) {
        const QList<QVariantMap> rows = txn.query(
            QStringLiteral("SELECT id, ref, label, stock_reel, is_service, cost_price_ht FROM products WHERE id = ? LIMIT 1"), { componentId });
        // Unlike a sold line, a component with no product row leaves no journal entry: the note
        // gives only an id, with no label or reference to write.
        if (rows.isEmpty())
            continue;
        const QVariantMap& row = rows.first();
        const QString label = row.value(QStringLiteral("label")).toString();
        // A burger made to order has no shelf stock of its own: in a menu it uses its recipe as it does sold alone,
        // or the guard would refuse every menu holding it.
        if (total > 0 && recipesExist
            && _deductBomRecipeInTxn(txn, order.cashierName, nowIso, componentId, label, total, createdAtIso, order.localRef,
                enforcePositiveStock, warehouseId))
            continue;
        // Tested after the recipe, so a component flagged as a service still uses up its
        // ingredients when it has a recipe.
        if (row.value(QStringLiteral("is_service")).toLongLong() != 0)
            continue;
        const double stock = row.value(QStringLiteral("stock_reel")).toDouble();
        if (enforcePositiveStock && total > 0) {
            if (!SaleStockJournal::guardedProductDecrement(txn, componentId, total))
                throw InsufficientStockException(componentId, label, total, stock);
        } else {
            SaleStockJournal::productDecrement(txn, componentId, total);
        }
        SaleStockJournal::warehouseDecrement(txn, componentId, warehouseId, total, nowIso);

        SaleStockJournal::Entry movement;
        movement.createdAtIso = createdAtIso;
        movement.productId = componentId;
        movement.productRef = row.value(QStringLiteral("ref")).toString();
        movement.productLabel = label;
        movement.movementType = QStringLiteral("vente");
        movement.quantityTaken = total;
        movement.previousStock = stock;
        movement.newStock = stock - total;
        movement.unitCostHt = row.value(QStringLiteral("cost_price_ht")).toDouble();
        // The reason starts differently from that of a product sold alone, so the journal tells
        // the two kinds of outflow apart under the same movement type.
        movement.reason = QStringLiteral("Formule ") + order.localRef;
        movement.cashierName = order.cashierName;
        movement.warehouseId = warehouseId;
        SaleStockJournal::write(txn, movement);
    }
}

// ---------------------------------------------------------------------------------------------
// Variants, serials, combo marker

double SalesStore::_syncParentStockFromVariantsInTxn(SqliteConnection& txn, qint64 parentProductId, std::optional<qint64> warehouseId,
    const QString& nowIso)
{
    // Inactive variants do not count towards the parent. COALESCE matters because SUM over no rows
    // is NULL: a parent without active variants gets 0.0.
    const QList<QVariantMap> rows = txn.query(QStringLiteral(
        "SELECT COUNT(*) AS n, COALESCE(SUM(stock_reel), 0.0) AS total FROM product_variants WHERE parent_product_id = ? AND is_active = 1"),
        { parentProductId });
    const qint64 count = rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("n")).toLongLong();
    const double sum = rows.isEmpty() ? 0.0 : rows.first().value(QStringLiteral("total")).toDouble();
    // Replaces the parent's stock with the sum, whatever it held before, and lets has_variants
    // follow the count of active variants. The same full sum then goes to the given warehouse's
    // row, if that row exists.
    txn.execute(QStringLiteral("UPDATE products SET stock_reel = ?, has_variants = ? WHERE id = ?"), { sum, count > 0 ? 1 : 0, parentProductId });
    if (warehouseId && *warehouseId >= 1)
        txn.execute(QStringLiteral("UPDATE product_warehouse_stock SET stock_reel = ?, updated_at = ? WHERE product_id = ? AND warehouse_id = ?"),
            { sum, nowIso, parentProductId, *warehouseId });
    return sum;
}

// Records each serial as sold to this sale, updating its row or creating one, inside the caller's
// transaction. The madeElsewhere flag decides every conflict: a local sale throws, a sale from
// another station skips the serial and continues.
void SalesStore::markSerialsSoldInTxn(SqliteConnection& txn, std::optional<qint64> customerId, qint64 productId, const QString& saleId,
    const QStringList& serialNumbers, const QString& soldAtIso, bool madeElsewhere)
{
    QSet<QString> seen;
    const QVariant customer = customerId ? QVariant(*customerId) : QVariant();
    for (const QString& raw : serialNumbers) {
        // Serials are compared without outer spaces or case, but a new row stores the trimmed text
        // in its original case. Blank entries are passed over.
        const QString serial = raw.trimmed();
        if (serial.isEmpty())
            continue;
        const QString key = serial.toLower();
        if (seen.contains(key)) {
            if (madeElsewhere)
                continue;
            throw SerialAlreadySoldError(serial);
        }
        seen.insert(key);
        // A device can carry two numbers, so either one finds its row; a phone stocked under its
        // first number is recognised when the second is scanned.
        const QList<QVariantMap> found = txn.query(QStringLiteral(
            "SELECT id, status, warranty_months FROM product_serials WHERE LOWER(TRIM(serial_number)) = ? "
            "OR LOWER(TRIM(COALESCE(imei2, ''))) = ? LIMIT 1"),
            { key, key });
        if (!found.isEmpty()) {
            const QVariantMap& row = found.first();
            if (row.value(QStringLiteral("status")).toString() == QLatin1String("sold")) {
                if (!madeElsewhere)
                    throw SerialAlreadySoldError(serial);
                kWarning("PosDatabase") << "sale" << saleId << "from another station sells the serial" << serial
                                        << "this file holds as sold; left on its earlier sale";
                continue;
            }
            // A missing or zero warranty becomes 12 months, while a stored 24 stays 24.
            const qint64 warranty = row.value(QStringLiteral("warranty_months")).toLongLong();
            txn.execute(QStringLiteral("UPDATE product_serials SET product_id = ?, status = 'sold', sale_id = ?, customer_id = ?, sold_at = ?, "
                                       "warranty_months = ? WHERE id = ?"),
                { productId, saleId, customer, soldAtIso, warranty >= 1 ? warranty : 12, row.value(QStringLiteral("id")) });
        } else {
            // A serial that was never received into stock gets a row already marked sold, so
            // selling it again is caught by the status test above. Its sold_at is the time of the
            // sale, its created_at the time of this write.
            txn.execute(QStringLiteral("INSERT INTO product_serials (id, product_id, serial_number, imei2, status, purchase_order_id, sale_id, "
                                       "customer_id, sold_at, warranty_months, notes, created_at) VALUES (?, ?, ?, NULL, 'sold', NULL, ?, ?, ?, 12, NULL, ?)"),
                { QStringLiteral("SER-") + QUuid::createUuid().toString(QUuid::WithoutBraces), productId, serial, saleId, customer, soldAtIso,
                    IsoDateTime::nowText() });
        }
    }
}

// Adds up what each component must supply over all lines, in order of first appearance. A line of
// 2 with components 5 and 7 and a line of 1 with component 5 give 5 → 3 and 7 → 2. An id listed
// twice in one note counts twice.
QList<std::pair<qint64, double>> SalesStore::comboComponentTotals(const QList<CartItem>& lines)
{
    QList<std::pair<qint64, double>> totals;
    for (const CartItem& line : lines) {
        for (const qint64 componentId : extractComboComponentIds(line.note)) {
            auto it = std::find_if(totals.begin(), totals.end(), [componentId](const auto& entry) { return entry.first == componentId; });
            if (it == totals.end())
                totals.append({ componentId, line.quantity });
            else
                it->second += line.quantity;
        }
    }
    return totals;
}

QList<qint64> SalesStore::extractComboComponentIds(const std::optional<QString>& note)
{
    // Compiled once and shared by later calls. The match gives the first marker in the note; a
    // second one is not read.
    static const QRegularExpression comboIdsPattern(QStringLiteral("\\[COMBO_IDS:([0-9,]+)\\]"));
    QList<qint64> ids;
    if (!note || note->isEmpty())
        return ids;
    const QRegularExpressionMatch match = comboIdsPattern.match(*note);
    if (!match.hasMatch())
        return ids;
    for (const QString& piece : match.captured(1).split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        // Empty pieces and numbers too large for 64 bits fail the conversion, and zero is refused,
        // so "12,,0,7" yields 12 and 7.
        if (ok && id > 0)
            ids.append(id);
    }
    return ids;
}

QString SalesStore::withoutComboComponentMarker(const QString& text)
{
    // Looser than the pattern that reads the ids: any content is accepted and the closing bracket
    // is optional, so a marker cut short is removed too, along with the text after it. "Menu A
    // [COMBO_IDS:3,4]" becomes "Menu A", spaces before the marker included.
    static const QRegularExpression marker(QStringLiteral("\\s*\\[COMBO_IDS:[^\\]]*\\]?"));
    QString clean = text;
    // Each pass shortens the text, and one removal can join two halves into a new marker.
    while (clean.contains(QLatin1String("[COMBO_IDS:")))
        clean.remove(marker);
    return clean;
}

// Uses the same trimmed, lower-case comparison on both numbers as markSerialsSoldInTxn, so an
// early check at the till agrees with the one made at the sale. It runs outside the sale's
// transaction, so the answer can change before then and the later check decides. A blank serial
// counts as not sold.
bool SalesStore::isSerialAlreadySold(const QString& serialNumber)
{
    const QString key = serialNumber.trimmed().toLower();
    if (key.isEmpty())
        return false;
    return _db.writer()
        ->scalar(QStringLiteral("SELECT 1 FROM product_serials WHERE status = 'sold' AND (LOWER(TRIM(serial_number)) = ? "
                               "OR LOWER(TRIM(COALESCE(imei2, ''))) = ?) LIMIT 1"),
            { key, key })
        .isValid();
}
