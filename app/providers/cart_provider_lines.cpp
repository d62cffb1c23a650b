#include "cart_provider.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "utils/rounding.h"

namespace {

constexpr double kStockTolerance = 0.000000001;

QString quantityText(double value)
{
    if (std::abs(value - std::round(value)) < 0.000001)
        return QString::number(static_cast<qint64>(std::round(value)));
    QString text = Rounding::fixedText(value, 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

void CartProvider::editTail()
{
    _persistTabAsync(active().id);
    notify();
}

std::optional<CartItem> CartProvider::selectedItem() const
{
    const OrderTab& tab = activeTab();
    if (tab.selectedItemIndex >= 0 && tab.selectedItemIndex < tab.items.size())
        return tab.items.at(tab.selectedItemIndex);
    return std::nullopt;
}

double CartProvider::totalTtc() const
{
    return activeTab().totalTtc(settings());
}

bool CartProvider::isVatExempt() const
{
    const Customer& customer = activeTab().selectedCustomer;
    return settings().isVatDisabledForCustomer(customer.id, customer.name);
}

double CartProvider::totalHt() const
{
    return isVatExempt() ? totalTtc() : activeTab().totalHt(settings());
}

double CartProvider::totalVat() const
{
    if (isVatExempt())
        return 0;
    const double ttc = totalTtc();
    // A negative ticket (a deposit returned alone) has no room between 0 and its total.
    if (ttc <= 0)
        return 0;
    return std::clamp(ttc - totalHt(), 0.0, ttc);
}

double CartProvider::totalDiscount() const
{
    double total = 0;
    for (const CartItem& line : activeTab().items)
        total += line.unitPriceTtc * line.quantity - line.unitPriceDiscountedTtc() * line.quantity;
    return total;
}

double CartProvider::amountDueTtc() const
{
    return activeTab().remainingBalanceTtc(settings());
}

double CartProvider::serviceChargeAmount() const
{
    return activeTab().serviceChargeAmount(settings());
}

bool CartProvider::setItemQuantity(int index, double quantity)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return false;
    if (quantity <= 0) {
        removeItem(index);
        return true;
    }
    CartItem& line = tab.items[index];
    if (quantity > line.quantity && settings().preventNegativeInventory && !line.product.isService) {
        const double requested = getProductQuantityInCart(line.product.id, index) + quantity;
        if (requested > line.product.stockReel + kStockTolerance) {
            _lastErrorMessage = QStringLiteral("Stock insuffisant pour \"%1\" (Demandé : %2, disponible : %3).")
                                    .arg(line.product.label, quantityText(requested), quantityText(line.product.stockReel));
            notify();
            return false;
        }
    }
    _lastErrorMessage.reset();
    line.quantity = quantity;
    line.sentToKitchenQty = std::min(line.sentToKitchenQty, quantity);
    editTail();
    return true;
}

bool CartProvider::incrementQuantity(int index)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return false;
    CartItem& line = tab.items[index];
    if (settings().preventNegativeInventory && !line.product.isService
        && getProductQuantityInCart(line.product.id) + 1 > line.product.stockReel + kStockTolerance) {
        _lastErrorMessage = QStringLiteral("Stock insuffisant pour \"%1\" (Maximum disponible : %2).")
                                .arg(line.product.label, quantityText(line.product.stockReel));
        notify();
        return false;
    }
    _lastErrorMessage.reset();
    line.quantity += 1;
    editTail();
    return true;
}

void CartProvider::decrementQuantity(int index)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    CartItem& line = tab.items[index];
    if (line.quantity <= 1) {
        removeItem(index);
        return;
    }
    line.quantity -= 1;
    line.sentToKitchenQty = std::min(line.sentToKitchenQty, line.quantity);
    editTail();
}

void CartProvider::removeItem(int index)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    tab.items.removeAt(index);
    if (tab.items.isEmpty())
        tab.selectedItemIndex = -1;
    else if (tab.selectedItemIndex >= tab.items.size())
        tab.selectedItemIndex = int(tab.items.size()) - 1;
    editTail();
}

void CartProvider::selectItem(int index)
{
    OrderTab& tab = active();
    tab.selectedItemIndex = index >= 0 && index < tab.items.size() ? index : -1;
    notify();
}

void CartProvider::setItemPrice(int index, double price)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size() || std::isnan(price) || price < 0)
        return;
    CartItem& line = tab.items[index];
    line.unitPriceTtc = price;
    // An amount discount never exceeds the unit price.
    if (line.discountType == DiscountType::amount)
        line.setDiscount(DiscountType::amount, line.discountAmount);
    else
        line.setDiscount(DiscountType::percentage, line.discountPercent);
    editTail();
}

void CartProvider::setItemDiscount(int index, DiscountType type, double value)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    tab.items[index].setDiscount(type, value);
    editTail();
}

void CartProvider::removeItemDiscount(int index)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    tab.items[index].clearDiscount();
    editTail();
}

void CartProvider::setGlobalDiscount(DiscountType type, double value)
{
    OrderTab& tab = active();
    tab.globalDiscountType = type;
    if (type == DiscountType::percentage) {
        tab.globalDiscountPercent = std::clamp(value, 0.0, 100.0);
        tab.globalDiscountAmount = 0;
        for (CartItem& line : tab.items)
            line.setDiscount(DiscountType::percentage, tab.globalDiscountPercent);
    } else {
        tab.globalDiscountAmount = std::max(0.0, value);
        tab.globalDiscountPercent = 0;
        double base = 0;
        for (const CartItem& line : tab.items)
            base += line.unitPriceTtc * line.quantity;
        if (base > 0) {
            const double ratio = std::clamp(tab.globalDiscountAmount / base, 0.0, 1.0);
            for (CartItem& line : tab.items)
                line.setDiscount(DiscountType::amount, line.unitPriceTtc * ratio);
        }
    }
    editTail();
}

void CartProvider::removeGlobalDiscount()
{
    OrderTab& tab = active();
    tab.globalDiscountPercent = 0;
    tab.globalDiscountAmount = 0;
    tab.globalDiscountType = DiscountType::percentage;
    for (CartItem& line : tab.items)
        line.clearDiscount();
    editTail();
}

void CartProvider::setItemSerialNumbers(int index, const QStringList& serials)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    QStringList kept;
    QSet<QString> seen;
    for (const QString& serial : serials) {
        const QString trimmed = serial.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed.toLower()))
            continue;
        seen.insert(trimmed.toLower());
        kept.append(trimmed);
    }
    CartItem& line = tab.items[index];
    line.serialNumbers = kept;
    if (kept.isEmpty())
        line.setSerialNumber(QString());
    else
        line.setSerialNumber(kept.first());
    line.serialNumbers = kept;
    _persistTabAsync(tab.id);
    notify();
}

void CartProvider::selectCustomer(const Customer& customer)
{
    active().selectedCustomer = customer;
    _applyServiceChannelVatToTab(active());
    editTail();
}

void CartProvider::refreshCartState()
{
    editTail();
}
