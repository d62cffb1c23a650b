/*
 * Tests stock against cart plus request; NaN is refused first, since the negated comparison would
 * accept it.
 */
#include "utils/stock_rule.h"

#include <cmath>

namespace StockRule {

bool covers(double inCart, double requested, double stock)
{
    const double wanted = inCart + requested;
    if (std::isnan(wanted) || std::isnan(stock))
        return false;
    return !(wanted > stock + kTolerance);
}

} // namespace StockRule
