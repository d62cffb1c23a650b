/*
 * Turns quantities into text and typed text into counts, and matches products against filters and
 * codes, keeping no state between calls.
 */
#include "views/management/stock_audit_rules.h"

#include <algorithm>
#include <cmath>

#include "utils/rounding.h"

namespace StockAuditRules {

QString formatQty(double quantity)
{
    if (quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return Rounding::fixedText(quantity, 2);
}

std::optional<double> readCount(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return std::min(value, kMaxCount);
}

bool isShown(const Product& product, const QString& category, const QString& filter)
{
    if (category != u"Tous" && category != product.category)
        return false;
    const QString q = filter.trimmed().toLower();
    return q.isEmpty() || product.label.toLower().contains(q) || product.ref.toLower().contains(q)
        || product.barcode.value_or(QString()).toLower().contains(q);
}

qsizetype productForCode(const QList<Product>& products, const QString& code)
{
    for (qsizetype i = 0; i < products.size(); ++i) {
        const Product& p = products.at(i);
        // The whole code must match, not a part of it. Ref and barcode are tested product by
        // product, so an earlier product matching by ref wins over a later one matching by
        // barcode.
        if (p.ref.compare(code, Qt::CaseInsensitive) == 0 || (p.barcode && p.barcode->compare(code, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

} // namespace StockAuditRules
