/*
 * Takes the tax out of a refund by the first basis that can be divided by: line prices, line
 * rates, then ticket totals.
 */
#include "models/refund_tax.h"

#include <cmath>

#include "models/cart_item.h"
#include "utils/money.h"

double refundAmountWithoutTax(double refundAmount, const QList<CartItem>& lines, double ticketTotalTtc, double ticketTotalHt)
{
    double gross = 0;
    double net = 0;
    double units = 0;
    for (const CartItem& line : lines) {
        gross += line.totalTtc();
        net += line.totalHt();
        units += std::abs(line.quantity);
    }
    // Refunding 60 on lines worth 120 with tax and 100 without gives 50.
    if (!Money::isZero(gross))
        return refundAmount * net / gross;
    if (!lines.isEmpty()) {
        double withoutTax = 0;
        for (const CartItem& line : lines) {
            // With 24 refunded on two single units at 20 and 0 percent, 12 / 1.2 + 12 gives 22.
            const double share = units > 0 ? std::abs(line.quantity) / units : 1.0 / double(lines.size());
            const double rate = line.effectiveVatRate();
            withoutTax += refundAmount * share / (rate > 0 ? 1.0 + rate / 100.0 : 1.0);
        }
        return withoutTax;
    }
    if (!Money::isZero(ticketTotalTtc))
        return refundAmount * ticketTotalHt / ticketTotalTtc;
    return refundAmount;
}
