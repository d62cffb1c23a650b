/*
 * Writes quantities as short text; both functions work alike and differ only in the decimals kept,
 * three or two.
 */
#include "utils/quantity_text.h"

#include <cmath>

#include "utils/rounding.h"

namespace QuantityText {

QString of(double quantity)
{
    if (std::abs(quantity - std::round(quantity)) <= 0.000001)
        return QString::number(static_cast<qint64>(std::round(quantity)));
    QString text = Rounding::fixedText(quantity, 3);
    // The point stops this loop, so zeros of the integer part stay: 10.0004 becomes "10.000", then
    // "10.", then "10".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace QuantityText

namespace QuantityText {

QString twoDecimals(double quantity)
{
    if (std::abs(quantity - std::round(quantity)) <= 0.000001)
        return QString::number(static_cast<qint64>(std::round(quantity)));
    QString text = Rounding::fixedText(quantity, 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace QuantityText
