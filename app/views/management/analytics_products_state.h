#pragma once

#include <QString>

// How the products view filters and sorts: kept by the reports tab, so that leaving the view
// and coming back, or another period, finds them as they were.
struct AnalyticsProductsState {
    QString query;
    QString sortBy = QStringLiteral("revenue"); // revenue, quantity or margin
    bool ascending = false;
};
