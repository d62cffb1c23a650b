/*
 * Computes a discounted unit price through early returns, where the first matching case wins.
 */
#include "models/line_price.h"

#include <algorithm>

double LinePrice::discountedUnitTtc(double unitPriceTtc, bool isComp, bool amountDiscount, double discountAmount,
    double discountPercent)
{
    if (isComp)
        return 0;
    if (unitPriceTtc < 0)
        return unitPriceTtc;
    // Negative prices have returned above; std::clamp needs 0 not to exceed its upper bound.
    if (amountDiscount)
        return std::clamp(unitPriceTtc - discountAmount, 0.0, unitPriceTtc);
    return unitPriceTtc * (1.0 - discountPercent / 100.0);
}
