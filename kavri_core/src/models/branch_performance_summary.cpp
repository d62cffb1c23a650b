/*
 * Writes one branch's figures as a map keyed by the field names and works out its average basket.
 */
#include "branch_performance_summary.h"

#include "utils/rounding.h"

QVariantMap BranchPerformanceSummary::toMap() const
{
    return {
        {"warehouse_id", warehouse_id},
        {"warehouse_name", warehouse_name},
        {"is_local_branch", is_local_branch},
        {"revenue_ttc", revenue_ttc},
        {"ticket_count", ticket_count},
        {"avg_basket_ttc", avg_basket_ttc},
        {"stock_valuation_ht", stock_valuation_ht},
        {"sku_count", sku_count},
        {"low_stock_count", low_stock_count},
    };
}

double BranchPerformanceSummary::averageBasket(double revenueTtc, qint64 ticketCount)
{
    // Zero or negative counts leave before the division; 100.00 over 3 tickets gives 33.33.
    if (ticketCount <= 0)
        return 0;
    return Rounding::cents(revenueTtc / static_cast<double>(ticketCount));
}
