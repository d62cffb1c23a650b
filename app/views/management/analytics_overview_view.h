#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "views/management/analytics_figures.h"

class ManagementContext;
class QBoxLayout;
class QLabel;

// The reports tab's first view: which shop and cash account the figures belong to, eight
// headline figures in two strips, the tickets per hour, the profitability per category and the
// quick actions. It only reads the figures map it is given; it is rebuilt with the tab.
class AnalyticsOverviewView : public QWidget {
    Q_OBJECT

public:
    // Under this width the category card stands under the hourly card.
    static constexpr int kSideBySideWidth = 680;

    AnalyticsOverviewView(ManagementContext& context, const QVariantMap& stats, const AnalyticsFigures::Headline& headline,
                          const QString& periodLabel, QWidget* parent = nullptr);

    static QString shopName(const QString& selectedWarehouseName, const QString& companyName, qint64 erpWarehouseId,
                            qint64 defaultWarehouseId);
    static QString cashAccountName(const QString& selectedCashAccountName, qint64 erpCashAccountId);

    bool cardsSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBanner(const QString& periodLabel);
    void addStrips(const QVariantMap& stats, const AnalyticsFigures::Headline& headline);
    QWidget* buildCategories(const QVariantMap& categories);
    QWidget* buildActions();
    void openStockAudit();
    void openLabels();
    void openRefund();
    void unavailable();

    ManagementContext& _context;
    QBoxLayout* _cards = nullptr;
};
