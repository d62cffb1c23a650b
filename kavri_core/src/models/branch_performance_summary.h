#pragma once

#include <QString>
#include <QVariantMap>

// The figures of one branch (warehouse) over a period, for the multi-site view. Sales figures
// exist only for the local branch; other branches show 0.
struct BranchPerformanceSummary {
    qint64 warehouse_id = 0;
    QString warehouse_name;
    bool is_local_branch = false;
    double revenue_ttc = 0;
    qint64 ticket_count = 0;
    double avg_basket_ttc = 0;
    double stock_valuation_ht = 0;
    qint64 sku_count = 0;
    qint64 low_stock_count = 0;

    // is_local_branch is written as a truth value, not 0/1.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }

    // Revenue per ticket to the cent; 0 without tickets.
    static double averageBasket(double revenueTtc, qint64 ticketCount);
};
