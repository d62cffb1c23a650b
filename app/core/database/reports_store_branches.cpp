/*
 * Builds one performance summary per warehouse from four reads made on a single connection inside
 * one deferred transaction. The warehouse labels come first, then the takings of the period, the
 * stock figures of the product catalogue, and the stock figures grouped by warehouse. Once the
 * snapshot is committed, two local lambdas turn these values into summaries without touching the
 * database again. Takings are credited to the local branch alone, and the catalogue figures stand
 * in when that branch has no stock row of its own.
 */
#include "core/database/reports_store.h"

#include "core/database/pos_database.h"

#include <QHash>

#include <algorithm>

#include "core/database/database_settings.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/rounding.h"

namespace {

// Filled by position from the query columns below, so the order of the fields must follow the
// order used there: article count, value, low-stock count.
struct StockFigures {
    qint64 skuCount = 0;
    double valuation = 0;
    qint64 lowStock = 0;
};

} // namespace

QList<BranchPerformanceSummary> ReportsStore::getBranchPerformanceSummaries(const std::optional<QDateTime>& from,
    const std::optional<QDateTime>& to)
{
    // An id below 1, or no settings at all, falls back to warehouse 1, so a local branch can be
    // named whatever the configuration holds: 0 gives 1, 4 stays 4.
    const qint64 configured = _db._settings ? _db._settings->warehouseId() : 0;
    const qint64 localBranch = configured >= 1 ? configured : 1;
    const int threshold = _db._settings ? _db._settings->lowStockThreshold() : 5;

    const ConnectionLease lease = _db.reader();

    SqliteConnection& handle = *lease;
    Transaction snapshot(handle, Transaction::Mode::Deferred);

    QHash<qint64, QString> labels;
    // Unreadable labels cost only the names: the error is logged and labelFor falls back on other
    // texts. The later queries have no such catch, so their failure leaves this method.
    try {
        for (const QVariantMap& row : handle.query(QStringLiteral("SELECT id, label FROM warehouses"))) {
            const qint64 id = row.value(QStringLiteral("id")).toLongLong();
            const QString label = row.value(QStringLiteral("label")).toString().trimmed();
            if (id >= 1 && !label.isEmpty())
                labels.insert(id, label);
        }
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "libellés des dépôts illisibles:" << error.what();
    }

    QString takingsSql = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(total_ttc), 0.0) FROM sales WHERE COALESCE(is_comp, 0) = 0 "
                                        "AND COALESCE(cancelled_at, '') = ''");
    // Values are appended in the same order as their placeholders, so either bound can be left out
    // without shifting the other.
    QVariantList takingsArgs;
    if (from) {
        takingsSql += QStringLiteral(" AND created_at >= ?");
        takingsArgs << IsoDateTime::toText(*from);
    }
    if (to) {
        takingsSql += QStringLiteral(" AND created_at <= ?");
        takingsArgs << IsoDateTime::toText(*to);
    }
    qint64 tickets = 0;
    double revenue = 0;
    {
        Statement st = handle.prepare(takingsSql);
        st.bindAll(takingsArgs);
        // An aggregate without GROUP BY yields one row even when no ticket matches, and COALESCE
        // turns the NULL sum into 0.
        st.step();
        tickets = st.integer(0);
        revenue = Rounding::cents(st.real(1));
    }

    // Stock value and low-stock count of rows that are not services; the own alert level wins
    // over the threshold when it is above 0.
    StockFigures catalogue;
    {
        Statement st = handle.prepare(QStringLiteral(
            "SELECT COUNT(*), "
            "COALESCE(SUM(CASE WHEN COALESCE(is_service, 0) = 0 AND stock_reel > 0 THEN stock_reel * COALESCE(cost_price_ht, 0.0) "
            "ELSE 0.0 END), 0.0), "
            "COALESCE(SUM(CASE WHEN COALESCE(is_service, 0) = 0 AND stock_reel <= "
            "(CASE WHEN COALESCE(min_stock_alert, 0) > 0 THEN min_stock_alert ELSE ? END) THEN 1 ELSE 0 END), 0) FROM products"));
        // With a threshold of 5, a stock of 3 counts as low when the article has no alert level,
        // but not when its own level is 2.
        st.bind(0, threshold);
        st.step();
        catalogue = { st.integer(0), Rounding::cents(st.real(1)), st.integer(2) };
    }

    QList<std::pair<qint64, StockFigures>> groups;
    {
        // The LEFT JOIN keeps stock rows whose product no longer exists; they count as articles,
        // at zero cost and against the general threshold.
        Statement st = handle.prepare(QStringLiteral(
            "SELECT w.warehouse_id, COUNT(DISTINCT w.product_id), "
            "COALESCE(SUM(CASE WHEN COALESCE(p.is_service, 0) = 0 AND w.stock_reel > 0 "
            "THEN w.stock_reel * COALESCE(p.cost_price_ht, 0.0) ELSE 0.0 END), 0.0), "
            "COALESCE(SUM(CASE WHEN COALESCE(p.is_service, 0) = 0 AND w.stock_reel <= "
            "(CASE WHEN COALESCE(p.min_stock_alert, 0) > 0 THEN p.min_stock_alert ELSE ? END) THEN 1 ELSE 0 END), 0) "
            "FROM product_warehouse_stock w LEFT JOIN products p ON p.id = w.product_id "
            "GROUP BY w.warehouse_id ORDER BY w.warehouse_id"));
        st.bind(0, threshold);
        while (st.step())
            groups.append({ st.integer(0), { st.integer(1), Rounding::cents(st.real(2)), st.integer(3) } });
    }
    snapshot.commit();

    // Name of a branch, from the best source to the last: the stored label, then for the local
    // branch the selected warehouse name or the company name, and finally its number.
    const auto labelFor = [&](qint64 id) {
        if (labels.contains(id))
            return labels.value(id);
        if (id == localBranch && _db._settings) {
            const QString selected = _db._settings->selectedWarehouseName().trimmed();
            if (!selected.isEmpty())
                return selected;
            const QString company = _db._settings->companyName().trimmed();
            if (!company.isEmpty())
                return company + QStringLiteral(" (Local)");
        }
        return QStringLiteral("Dépôt #") + QString::number(id);
    };
    const auto summary = [&](qint64 id, const StockFigures& stock) {
        BranchPerformanceSummary s;
        s.warehouse_id = id;
        s.warehouse_name = labelFor(id);
        s.is_local_branch = id == localBranch;
        if (s.is_local_branch) {
            s.revenue_ttc = revenue;
            s.ticket_count = tickets;
            s.avg_basket_ttc = BranchPerformanceSummary::averageBasket(revenue, tickets);
        }
        s.stock_valuation_ht = stock.valuation;
        s.sku_count = stock.skuCount;
        s.low_stock_count = stock.lowStock;
        return s;
    };

    QList<BranchPerformanceSummary> result;
    bool localSeen = false;
    for (const auto& [id, stock] : groups) {
        if (id < 1)
            continue;
        localSeen = localSeen || id == localBranch;
        result.append(summary(id, stock));
    }
    // The local branch is listed even without stock rows, so its takings are not lost from the
    // result.
    if (!localSeen)
        result.append(summary(localBranch, catalogue));
    // The local branch leads whatever its id: with local branch 3, the order is 3, 1, 2.
    std::stable_sort(result.begin(), result.end(), [](const BranchPerformanceSummary& a, const BranchPerformanceSummary& b) {
        if (a.is_local_branch != b.is_local_branch)
            return a.is_local_branch;
        return a.warehouse_id < b.warehouse_id;
    });
    return result;
}
