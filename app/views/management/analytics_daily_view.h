#pragma once

#include <QVariantMap>
#include <QWidget>

class AnalyticsTableView;
class ManagementContext;

// The figures of every day of the period that had sales or refunds, newest first, and the 25
// customers with the highest net turnover with their credit; a known customer's row opens
// their account statement.
class AnalyticsDailyView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTopCustomers = 25;

    AnalyticsDailyView(ManagementContext& context, const QVariantMap& stats, QWidget* parent = nullptr);

    AnalyticsTableView* daysTable() const { return _days; }
    // The statement of the customer of that id, when the window's list holds them.
    void openStatement(qint64 customerId);

private:
    QWidget* buildDays(const QVariantMap& stats);
    QWidget* buildCustomers(const QVariantMap& stats);

    ManagementContext& _context;
    AnalyticsTableView* _days = nullptr;
};
