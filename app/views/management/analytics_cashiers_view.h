#pragma once

#include <QVariantMap>
#include <QWidget>

// The cashiers of the period: their number of sales, totals with and without tax and margin,
// in the order of the figures map (largest turnover first). It only displays.
class AnalyticsCashiersView : public QWidget {
    Q_OBJECT

public:
    AnalyticsCashiersView(const QVariantMap& stats, QWidget* parent = nullptr);
};
