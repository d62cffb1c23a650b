// The discount dialog's requests of the ticket: one line's, shared by every opener of a line discount,
// and the whole ticket's.

#include "views/widgets/discount_dialog.h"

#include <stdexcept>

#include "providers/cart_provider.h"
#include "views/widgets/cart_panel_support.h"

DiscountDialogRequest DiscountDialog::globalRequest(const CartProvider& cart, const QString& title, const QString& subtitle)
{
    const OrderTab& tab = cart.activeTab();
    DiscountDialogRequest request;
    request.isGlobal = true;
    request.title = title;
    request.subtitle = subtitle;
    const double value = tab.globalDiscountType == DiscountType::amount ? tab.globalDiscountAmount : tab.globalDiscountPercent;
    request.currentValue = value;
    request.currentType = value > 0 ? std::optional<DiscountType>(tab.globalDiscountType) : std::nullopt;
    // The check before its discounts, its comped lines left at nothing: counted at their price,
    // a free main course would make 10 % of a 30,00 bill read 17,50, and an amount read as a
    // share of that larger base would pass under the supervisor's threshold.
    request.baseAmount = cart.totalTtc() + cart.totalDiscount() - cart.compDiscount();
    return request;
}

DiscountDialogRequest DiscountDialog::lineRequest(CartProvider& cart, int index)
{
    DiscountDialogRequest request;
    const QList<CartItem> lines = cart.items();
    if (index < 0 || index >= lines.size())
        return request;
    const CartItem& line = lines.at(index);
    const double quantity = line.quantity > 0 ? line.quantity : 1.0;
    request.isGlobal = false;
    request.title = QStringLiteral("Remise sur l'article");
    request.subtitle = line.product.label;
    const double value = line.discountType == DiscountType::amount ? line.discountAmount * quantity : line.discountPercent;
    request.currentValue = value;
    request.currentType = value > 0 ? std::optional<DiscountType>(line.discountType) : std::nullopt;
    request.baseAmount = line.unitPriceTtc * quantity;
    const QString lineId = line.lineId.value_or(QString());
    CartProvider* c = &cart;
    const auto currentIndex = [c, index, lineId]() {
        const QList<CartItem> now = c->items();
        if (!lineId.isEmpty()) {
            for (int i = 0; i < now.size(); ++i)
                if (now.at(i).lineId.value_or(QString()) == lineId)
                    return i;
            return -1;
        }
        return index < now.size() ? index : -1;
    };
    // An amount is shared over the units the dialog was opened on: a line whose quantity changed
    // meanwhile would take more or less than typed, so it takes nothing.
    const CartProvider::LineRef chosen = cart.lineRef(index);
    request.onApply = [c, currentIndex, chosen, quantity](double applied, DiscountType type) {
        const int at = currentIndex();
        if (at < 0)
            throw std::runtime_error("La ligne n'est plus dans le ticket.");
        if (type == DiscountType::amount && c->indexOfLine(chosen) != at)
            throw std::runtime_error(CartViews::lineChangedMeanwhileText().toStdString());
        c->setItemDiscount(at, type, type == DiscountType::amount ? applied / quantity : applied);
    };
    request.onRemove = [c, currentIndex] {
        const int at = currentIndex();
        if (at >= 0)
            c->removeItemDiscount(at);
    };
    return request;
}
