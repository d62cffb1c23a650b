#pragma once

#include <QHash>
#include <QString>

#include <cmath>
#include <optional>

#include "models/cart_item.h"
#include "models/sale_order.h"

// The sold line a refunded line gives back: the same article, in the same size or colour, at the
// same unit price to the cent. Two lines of one article differ by it (two sizes, a discounted
// unit), so a refund of one is not taken for a refund of the other.
namespace RefundLines {

inline QString keyOf(const CartItem& line)
{
    return QString::number(line.product.id) + u'|' + QString::number(line.variantId.value_or(0)) + u'|'
        + QString::number(std::llround(line.unitPriceDiscountedTtc() * 100.0));
}

inline qint64 productOfKey(const QString& key)
{
    return key.section(u'|', 0, 0).toLongLong();
}

} // namespace RefundLines

// The per-line and per-product choices of the refund dialog: restock or not, and the supplier
// credited for a returned line. A line position (0-based) wins over its product id.
struct RefundChoices {
    QHash<int, bool> restockByLine;
    QHash<qint64, bool> restockByProduct;
    QHash<int, std::optional<qint64>> supplierIdByLine;
    QHash<qint64, std::optional<qint64>> supplierIdByProduct;
    QHash<int, std::optional<QString>> supplierNameByLine;
    QHash<qint64, std::optional<QString>> supplierNameByProduct;
    // Refuse, inside the write, a refund of more than the ticket sold minus its standing refunds
    // (also those another station posted meanwhile). The refund dialog always sets it.
    bool refuseBeyondSold = false;
    // A direct exchange: the sale of the replacement articles, written in the same transaction
    // (stock guard of the settings, expired lots refused), so that a refused replacement leaves
    // neither the credit note nor the sale, and the articles can be exchanged again. Its
    // voucher code becomes the credit note's reference.
    std::optional<SaleOrder> exchangeSale;
};
