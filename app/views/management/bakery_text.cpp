/*
 * Formats quantities and money through shared helpers and parses typed numbers.
 */
#include "views/management/bakery_text.h"

#include <cmath>

#include "config/app_theme.h"
#include "utils/quantity_text.h"

namespace BakeryText {

QString quantity(double value)
{
    return QuantityText::of(value);
}

double parseNumber(const QString& text)
{
    QString cleaned = text.trimmed();
    // "1 234,5" becomes "1234.5" in these steps; 0x00A0 is the no-break space, which removing
    // plain spaces leaves.
    cleaned.remove(u' ');
    cleaned.remove(QChar(0x00A0));
    cleaned.replace(u',', u'.');
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString money(double amount)
{
    return AppTheme::formatCurrency(amount);
}

} // namespace BakeryText
