/*
 * Turns the lot form's raw texts into a lot to write or a refusal, and supplies the form's
 * starting values and date limits. The functions keep no state and take the current time as an
 * argument, so equal input gives equal output.
 */
#include "views/management/add_product_lot_rules.h"

#include <algorithm>

#include "utils/quantity_text.h"
#include "utils/rounding.h"
#include "views/management/product_form_rules.h"

namespace AddProductLotRules {

QString defaultLotNumber(const QDateTime& now)
{
    // The remainder runs from 0 to 89, so the suffix always has two digits: 1000 ms gives 10,
    // hence 20.
    const qint64 suffix = now.toMSecsSinceEpoch() % 90 + 10;
    return QStringLiteral("LOT-") + now.date().toString(QStringLiteral("yyyyMMdd")) + u'-' + QString::number(suffix);
}

// 5 days add 432000 seconds. The count is widened before multiplying so the product is computed in
// 64 bits.
QDateTime expiryInDays(const QDate& today, int days)
{
    // Days of 24 hours from midnight, as the store counts them.
    return QDateTime(today, QTime(0, 0)).addSecs(qint64(days) * 24 * 3600);
}

QString costText(double cost)
{
    return Rounding::fixedText(cost, 2);
}

QString productEntry(const Product& product)
{
    return product.label + QStringLiteral(" (") + product.ref + u')';
}

QDate earliestPick(const QDate& today)
{
    return QDate(today.year() - 2, 1, 1);
}

QDate latestPick(const QDate& today)
{
    return QDate(today.year() + 10, 1, 1);
}

// Checks run in order and the first failure gives the message.
std::variant<ProductLot, QString> lotToSave(const Entry& entry, const QDateTime& now)
{
    if (!entry.productId)
        return QStringLiteral("Veuillez sélectionner un produit.");
    const QString number = entry.lotNumber.trimmed();
    if (number.isEmpty())
        return QStringLiteral("Le numéro de lot est obligatoire.");
    // Unreadable text becomes -1 and is refused; zero passes.
    const double quantity = ProductFormRules::parseNumber(entry.quantity).value_or(-1.0);
    if (quantity < 0)
        return QStringLiteral("Veuillez saisir une quantité valide.");
    // Unlike the quantity, an unreadable or negative cost is not refused but becomes 0.
    const double cost = std::max(0.0, ProductFormRules::parseNumber(entry.cost).value_or(0.0));

    // A corrected lot stays in its warehouse, whatever the product or settings say; an id of zero
    // or less falls back to 1.
    qint64 warehouse = entry.settingsWarehouseId;
    if (entry.existing)
        warehouse = entry.existing->warehouse_id;
    else if (entry.product && entry.product->warehouseId)
        warehouse = *entry.product->warehouseId;
    if (warehouse <= 0)
        warehouse = 1;

    ProductLot lot;
    // A new lot carries no id.
    lot.id = entry.existing ? entry.existing->id : std::nullopt;
    lot.product_id = *entry.productId;
    lot.warehouse_id = warehouse;
    lot.lot_number = number;
    lot.expiry_date = entry.expiry;
    // An unreadable stored expiry left untouched stays unreadable (and expired).
    if (!entry.expiry.isValid() && entry.existing)
        lot.unreadable_expiry_text = entry.existing->unreadable_expiry_text;
    // The form shows two decimals: an entry left as shown keeps the stored value (3.456 kg is
    // not rewritten as 3.46 by a change of expiry alone).
    const bool quantityUntouched = entry.existing && entry.quantity.trimmed() == QuantityText::twoDecimals(entry.existing->qty_remaining);
    // A stored 2.345 keeps its value if the field still shows its two-decimal text.
    const bool costUntouched = entry.existing && entry.cost.trimmed() == costText(entry.existing->cost_ht);
    lot.qty_remaining = quantityUntouched ? entry.existing->qty_remaining : quantity;
    lot.cost_ht = costUntouched ? std::max(0.0, entry.existing->cost_ht) : cost;
    lot.created_at = entry.existing ? entry.existing->created_at : now;
    return lot;
}

} // namespace AddProductLotRules
