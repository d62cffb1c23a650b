// The direct exchange of the refund dialog: its mode, the replacement lines and the balance.

#include "views/refund/refund_dialog_state.h"

#include "utils/rounding.h"

// Each condition blocks on its own: a posting in progress, a refund total of 0, or exchange mode
// without a replacement line. With 19.90 to refund in exchange mode, the answer stays false until
// addReplacement() has put in a line.
bool RefundDialogState::canValidate() const
{
    return !_isProcessing && totalRefundAmount() > 0 && (!_isExchangeMode || !_replacementItems.isEmpty());
}

void RefundDialogState::setExchangeMode(bool exchange)
{
    // Setting the current mode again must change nothing, or it would overwrite a reason chosen
    // since then.
    if (exchange == _isExchangeMode)
        return;
    _isExchangeMode = exchange;
    if (exchange)
        _returnReason = QStringLiteral("Échange produit");
    emit changed();
}

void RefundDialogState::setExchangeComplementMethod(const QString& method)
{
    _exchangeComplementMethod = method;
    emit changed();
}

void RefundDialogState::addReplacement(const Product& product, const std::optional<ProductVariant>& variant)
{
    const std::optional<qint64> variantId = variant ? variant->id : std::nullopt;
    // Two empty variant ids compare equal, so a product without a variant joins its own plain
    // line. The price below is worked out for new lines only.
    for (CartItem& line : _replacementItems) {
        if (line.product.id == product.id && line.variantId == variantId) {
            line = line.copyWith({ .quantity = line.quantity + 1 });
            emit changed();
            return;
        }
    }
    CartItem::Init init;
    init.customUnitPriceTtc = variant && variant->price_ttc_override ? *variant->price_ttc_override : product.priceTtc;
    if (variant) {
        init.variantId = variant->id;
        init.variantLabel = variant->displayLabel();
    }
    _replacementItems << CartItem(product, 1, init);
    emit changed();
}

void RefundDialogState::stepReplacement(int index, int direction)
{
    if (index < 0 || index >= _replacementItems.size())
        return;
    // A direction of 0 steps down too. From 1 the next value is 0, so the line goes.
    const double next = _replacementItems[index].quantity + (direction > 0 ? 1 : -1);
    if (next < 1)
        _replacementItems.removeAt(index);
    else
        _replacementItems[index] = _replacementItems[index].copyWith({ .quantity = next });
    emit changed();
}

void RefundDialogState::removeReplacement(int index)
{
    if (index < 0 || index >= _replacementItems.size())
        return;
    _replacementItems.removeAt(index);
    emit changed();
}

double RefundDialogState::totalReplacementAmount() const
{
    double total = 0;
    for (const CartItem& line : _replacementItems)
        total += line.unitPriceDiscountedTtc() * line.quantity;
    return total;
}

double RefundDialogState::exchangeNetDifference() const
{
    // The line totals are summed unrounded and rounded once here: 25.00 of replacements against
    // 19.90 refunded gives 5.10.
    return Rounding::roundTo(totalReplacementAmount() - totalRefundAmount(), 2);
}

QList<int> RefundDialogState::variantExchangeEligibleLines() const
{
    QList<int> eligible;
    if (!_selectedOrder)
        return eligible;
    for (int i = 0; i < _selectedOrder->items.size(); ++i) {
        const CartItem& line = _selectedOrder->items.at(i);
        if (line.product.hasVariants || line.variantId)
            eligible << i;
    }
    QList<int> selected;
    for (int i : eligible)
        if (returnQty(i) > 0)
            selected << i;
    return selected.isEmpty() ? eligible : selected;
}
