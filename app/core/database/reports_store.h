#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

#include "models/billiard_session.h"
#include "models/branch_performance_summary.h"
#include "models/sale_order.h"
#include "app/models/shift.h"

class PosDatabase;
class SqliteConnection;

// The reports, reached through PosDatabase::reports(). Every report reads one snapshot (one
// read transaction), writes nothing and fires no stream; a sale committed while it runs is
// wholly in it or wholly out.
class ReportsStore {
public:
    ReportsStore(const ReportsStore&) = delete;
    ReportsStore& operator=(const ReportsStore&) = delete;

    // The tickets with created_at in [startDate, endDate] (each bound optional, inclusive,
    // compared as stored text), newest first, every one of them.
    QList<SaleOrder> getSalesByDateRange(const std::optional<QDateTime>& startDate = std::nullopt,
        const std::optional<QDateTime>& endDate = std::nullopt);
    // Margin statistics over tickets with created_at in [startDate, endDate] (each bound
    // optional, inclusive, compared as stored text). Aggregated while the rows stream by, over
    // every ticket of the period.
    QVariantMap getProfitMarginStats(const std::optional<QDateTime>& startDate = std::nullopt,
        const std::optional<QDateTime>& endDate = std::nullopt);
    // The X (running shift) or Z (closed shift) report map. Its ticket figures are the shift's
    // own tickets of the period, not those that other tills sent to this one.
    QVariantMap getShiftDetailedReport(const Shift& shift);
    // The SQL condition, with its values, that keeps the tickets of `shift` among the period's
    // (columns of `table`, or unqualified when empty): those written in it, and those written
    // in no shift at its station (refunds, exchanges, older rows).
    static std::pair<QString, QVariantList> shiftTicketsCondition(const Shift& shift, const QString& table = QString());
    // Sessions whose updated_at lies in [start, end]; empty on any read failure.
    QList<BilliardSession> getBilliardSessionsInRange(const QDateTime& start, const QDateTime& end);
    // Tickets, refunds, tenders and cash position per lane and for the whole shop.
    QVariantMap getConsolidatedZReport(const QDateTime& from, const QDateTime& to,
        const std::optional<QString>& stationCodeFilter = std::nullopt);
    // One summary per warehouse, the local branch first.
    QList<BranchPerformanceSummary> getBranchPerformanceSummaries(const std::optional<QDateTime>& from,
        const std::optional<QDateTime>& to);
    // Customer id -> financial summary map, for every customer in name order.
    QList<std::pair<qint64, QVariantMap>> getCustomersFinancialSummary();

private:
    friend class PosDatabase;
    explicit ReportsStore(PosDatabase& db);
    PosDatabase& _db;

    // `ticketCondition` further narrows the tickets read (a condition on the alias `s`, with its values).
    QVariantMap _profitMarginStatsInTxn(SqliteConnection& txn, const std::optional<QDateTime>& startDate,
        const std::optional<QDateTime>& endDate, const std::pair<QString, QVariantList>& ticketCondition = {});
};
