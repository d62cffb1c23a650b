/*
 * Splits the VAT of a ticket by rate. Each kept line is added to the group of its rate label, and
 * the groups come back sorted by rate; when no line is kept, the ticket totals make the single
 * entry. The overload for a stored order runs the same computation, then turns positive groups
 * negative for refunds whose lines are kept as sold. The label is also the grouping key, so
 * changing its format changes which lines are merged.
 */
#include "core/services/vat_breakdown.h"

#include <algorithm>
#include <cmath>

#include "models/cart_item.h"
#include "models/sale_order.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

struct Accumulator {
    QString label;
    double ht = 0;
    double rate = 0;
    double ttc = 0;
    double vat = 0;
};

} // namespace

std::vector<VatBreakdownLine> VatBreakdown::computeOrderVatBreakdown(const QList<CartItem>& items, double totalHt,
                                                                     double totalVat, double totalTtc)
{
    // A ticket whose total VAT is nil gives an empty list, whatever its lines hold.
    if (std::fabs(totalVat) <= Money::kTolerance)
        return {};

    std::vector<Accumulator> groups; // in the order labels are first met
    for (const CartItem& item : items) {
        if (item.isComp)
            continue;
        const double ttc = item.unitPriceDiscountedTtc() * item.quantity;
        if (std::fabs(ttc) < 0.0001)
            continue;
        // The argument order matters: std::max returns its first argument when the comparison
        // fails, so a NaN rate becomes 0.
        const double rate = std::max(0.0, item.effectiveVatRate());
        const QString label = formatVatRateLabel(rate);
        const double ht = item.totalHt();
        const double vat = ttc - ht;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Accumulator& a) { return a.label == label; });
        if (group == groups.end()) {
            // A group keeps the rate of its first line: 20 and then 20.004 both read "20%" and end
            // as one entry at 20.
            groups.push_back({label, ht, rate, ttc, vat});
        } else {
            group->ht += ht;
            group->ttc += ttc;
            group->vat += vat;
        }
    }

    if (groups.empty()) {
        // VAT of 20 on 100 before tax gives 20 %; a base of 0.01 or less gives 0 instead of a
        // division by almost nothing.
        const double rate = std::fabs(totalHt) > 0.01 ? std::fabs(totalVat) / std::fabs(totalHt) * 100.0 : 0.0;
        return {{rate, formatVatRateLabel(rate), totalHt, totalVat, totalTtc}};
    }

    std::vector<VatBreakdownLine> lines;
    lines.reserve(groups.size());
    for (const Accumulator& a : groups)
        lines.push_back({a.rate, a.label, a.ht, a.vat, a.ttc});
    std::stable_sort(lines.begin(), lines.end(), [](const VatBreakdownLine& a, const VatBreakdownLine& b) { return a.rate < b.rate; });
    return lines;
}

std::vector<VatBreakdownLine> VatBreakdown::computeOrderVatBreakdown(const SaleOrder& order)
{
    std::vector<VatBreakdownLine> groups = computeOrderVatBreakdown(order.items, order.totalHt, order.totalVat, order.totalTtc);
    // The groups of a refund are negative, as its totals are, whatever form its lines take.
    if (order.refundsLinesAsSold()) {
        for (VatBreakdownLine& group : groups) {
            // 0 - x, not -x: the VAT of a 0 % rate stays 0, not a "-0.00" on the receipt.
            if (group.ttc > 0) {
                group.ht = 0.0 - group.ht;
                group.vat = 0.0 - group.vat;
                group.ttc = 0.0 - group.ttc;
            }
        }
    }
    return groups;
}

QString VatBreakdown::formatVatRateLabel(double rate)
{
    if (!(rate > 0)) // negative and NaN count as 0
        rate = 0;
    const double whole = std::round(rate); // halves away from zero
    // 19.995 rounds to 20 and is 0.005 away, giving "20%"; 5.5 rounds to 6, is 0.5 away and keeps
    // its decimal.
    if (std::fabs(rate - whole) < 0.01)
        return QString::number(static_cast<qint64>(whole)) + QLatin1Char('%');
    return Rounding::fixedText(rate, 1) + QLatin1Char('%');
}
