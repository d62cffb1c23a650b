#pragma once

#include <QDateTime>
#include <QVariantMap>
#include <QWidget>

#include "views/management/analytics_products_state.h"
#include "views/management/reports_period.h"

class ManagementContext;
class PosDatabase;
class QScrollArea;
class QStackedWidget;
class ReportsPeriodBar;
class ReportsStatsLoad;
class ReportsSubTabBar;

// The "Rapports & marges" tab: the figures of a chosen period (turnover, VAT, cost, margin,
// tenders, hours, categories, products, cashiers, days, customers) in six views. It shows
// purchase costs, so it stays behind a locked card unless the user holds viewCostAndProfit
// or a supervisor authorised it in this window. The period, the figures and the view shown
// live as long as the tab, which the window keeps for its own life.
class ReportsTab : public QWidget {
    Q_OBJECT

public:
    explicit ReportsTab(ManagementContext& context, QWidget* parent = nullptr);
    ~ReportsTab() override;

    const ReportsPeriod& period() const { return _period; }
    QString periodLabel() const { return _period.label(); }
    QVariantMap stats() const { return _stats; }
    int selectedSubTab() const { return _subTab; }
    bool isOpen() const;
    bool isLoadingFigures() const;
    QWidget* currentView() const { return _view; }
    const AnalyticsProductsState& productsState() const { return _productsState; }

    // What the chips and buttons do (public so that tests reach them). `now` is the moment
    // of the choice; the bounds stay fixed from then on.
    void setPeriod(const QString& code, const QDateTime& now = QDateTime::currentDateTime());
    void pickCustomRange(const QDateTime& now = QDateTime::currentDateTime());
    void selectSubTab(int index);
    void unlockWithSupervisor();
    // The accounting export of `key` (the keys of the exports menu), over the period and the
    // figures held; and the printed report's preview.
    void exportAccountingCsv(const QString& key);
    void printAnalyticsReport();

signals:
    // The figures of the period held were applied (after a period choice or a window reload).
    void figuresChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLockedCard();
    QWidget* buildOpenPage();
    void refreshAccess();
    void loadFigures();
    void applyFigures(const QVariantMap& stats);
    void rebuildView();
    QWidget* dialogParent();
    PosDatabase& database() const;

    ManagementContext& _context;
    ReportsPeriod _period;
    QVariantMap _stats;
    QVariantMap _adoptedWindowStats;
    int _subTab = 0;
    AnalyticsProductsState _productsState;
    ReportsStatsLoad* _load = nullptr;
    QStackedWidget* _pages = nullptr;
    QWidget* _locked = nullptr;
    QWidget* _open = nullptr;
    ReportsPeriodBar* _periodBar = nullptr;
    ReportsSubTabBar* _subTabs = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _view = nullptr;
};
