#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

#include "models/branch_performance_summary.h"

class ManagementContext;
class PosDatabase;
class QScrollArea;
class SettingsProvider;
class StandbyFailoverService;

// "Multi-Sites & BI": the figures of every site and the infrastructure behind them. It only
// reads: the branch figures come from the database on a worker, the infrastructure cards show
// the settings and the hot-standby service as they are at each redraw, and the panel redraws
// whenever either announces a change. UI thread only; answers that come back after the panel
// was closed are dropped.
class MultiSiteBiPanel : public QWidget {
    Q_OBJECT

public:
    enum class BiPeriod { today, week, month, all };

    MultiSiteBiPanel(ManagementContext& context, QWidget* parent);
    ~MultiSiteBiPanel() override;

    static QString periodLabel(BiPeriod period);
    // The bounds given to the database for `period` seen at `now`; none for `all`.
    static std::pair<std::optional<QDateTime>, std::optional<QDateTime>> resolvePeriodBounds(BiPeriod period, const QDateTime& now);
    // Where a hot-standby test pulls from: the master's address (bare: its store-network port
    // on http), else the standby host; empty when neither is set.
    static QString standbyBaseAddress(const QString& masterServerIp, const QString& standbySecondaryHostUrl);

    // A chip tap: a load of the new period; the current one does nothing.
    void choosePeriod(BiPeriod period);
    // "Actualiser".
    void refresh();
    // "Tester Sync Standby".
    void testStandbySync();

    BiPeriod period() const { return _period; }
    QList<BranchPerformanceSummary> summaries() const { return _summaries; }
    bool isLoading() const { return _loading; }
    QString errorText() const { return _error; }
    bool isTestRunning() const { return _testRunning; }
    QString testMessage() const { return _testMessage; }
    std::optional<bool> testOutcome() const { return _testOutcome; }

signals:
    // A load's answer was applied (or dropped because a later one was asked meanwhile).
    void loadFinished();
    void testFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        bool compact = false;
        bool wide = false;
        int margin = 20;
        int kpiPerLine = 1;
        bool figuresInPairs = false;
        bool operator==(const Layout&) const = default;
    };

    void loadSummaries();
    void redraw();
    Layout layoutFor(int width) const;
    SettingsProvider* settings() const;
    PosDatabase& database() const;
    StandbyFailoverService& standby() const;

    QWidget* buildHeader(QWidget* parent);
    QWidget* buildErrorBanner(QWidget* parent);
    QWidget* buildKpiGrid(QWidget* parent);
    QWidget* buildKpiCard(const QString& label, const QString& value, const QString& caption, const QColor& accent, const QString& name,
                          QWidget* parent);
    QWidget* buildEnterpriseInfrastructureSection(QWidget* parent);
    QWidget* buildDeliveryWebhooksCard(QWidget* parent);
    QWidget* buildHotStandbyCard(QWidget* parent);

    ManagementContext& _context;
    std::shared_ptr<bool> _alive;
    QScrollArea* _scroll = nullptr;
    Layout _layout;
    BiPeriod _period = BiPeriod::month;
    QList<BranchPerformanceSummary> _summaries;
    bool _loading = true;
    // Only the latest load may land: an earlier one answers for another period.
    quint64 _loadSerial = 0;
    QString _error;
    bool _testRunning = false;
    QString _testMessage;
    std::optional<bool> _testOutcome;
};
