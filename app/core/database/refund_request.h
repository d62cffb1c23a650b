#pragma once

#include <QHash>
#include <QString>

#include <optional>

#include "models/sale_order.h"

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
