/*
 * Decides the texts and the warehouse of the stock dialogs from the values passed in, keeping no
 * state. The warehouse passes through three stages: one at opening, one when a product is picked
 * and one when the list has been read. An id below 1 counts as no warehouse.
 */
#include "views/management/stock_dialog_rules.h"

#include <algorithm>
#include <cmath>

#include "utils/number_text.h"
#include "views/management/product_form_rules.h"

namespace StockDialogRules {

namespace {

bool holds(const QList<DolibarrWarehouse>& warehouses, qint64 id)
{
    return std::any_of(warehouses.cbegin(), warehouses.cend(), [id](const DolibarrWarehouse& w) { return w.id == id; });
}

} // namespace

QString selectionText(const Product& product)
{
    return product.label + QStringLiteral(" (") + product.ref + QStringLiteral(")");
}

QString stepQuantity(const QString& text, double step)
{
    return ProductFormRules::stepQuantity(text, step, 1.0);
}

QString wholeStock(double stock)
{
    // Infinity and NaN have no integer value, and converting them would be undefined.
    if (!std::isfinite(stock))
        return QStringLiteral("0");
    return QString::number(qint64(std::trunc(stock)));
}

QString noticeQuantity(double quantity)
{
    return NumberText::real(quantity);
}

std::optional<qint64> openingWarehouse(const std::optional<Product>& product, qint64 settingsWarehouse)
{
    if (product && product->warehouseId.value_or(0) >= 1)
        return product->warehouseId;
    if (settingsWarehouse >= 1)
        return settingsWarehouse;
    return std::nullopt;
}

// With 2 and 3 listed, a current 5 gives way to settings 3, or to 2 when the settings say 9.
qint64 settledWarehouse(std::optional<qint64> current, const QList<DolibarrWarehouse>& warehouses, qint64 settingsWarehouse)
{
    if (current && (warehouses.isEmpty() || holds(warehouses, *current)))
        return *current;
    if (holds(warehouses, settingsWarehouse))
        return settingsWarehouse;
    if (!warehouses.isEmpty())
        return warehouses.first().id;
    return settingsWarehouse >= 1 ? settingsWarehouse : 1;
}

std::optional<qint64> warehouseOnPick(std::optional<qint64> current, const Product& product, const QList<DolibarrWarehouse>& warehouses)
{
    const qint64 own = product.warehouseId.value_or(0);
    // A product kept in an unlisted warehouse leaves the current choice alone.
    if (own >= 1 && (warehouses.isEmpty() || holds(warehouses, own)))
        return own;
    return current;
}

} // namespace StockDialogRules
