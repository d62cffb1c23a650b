// Cost of the shift report and the margin statistics over 1,000,000 sale lines (200,000
// five-line tickets) against a bare aggregate SELECT over the same lines in the same run: one
// json_each over every ticket's items_json with two values extracted per line and summed.
// The peak resident memory that each report adds is printed next to its time.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/reports_store.h"
#include "models/cart_item.h"
#include "app/models/shift.h"
#include "utils/iso_date_time.h"

namespace {

constexpr int kTickets = 200000;
constexpr int kLinesPerTicket = 5;
constexpr int kProducts = 2000;
constexpr qint64 kFirstProduct = 10001;

const QDateTime kStart(QDate(2026, 1, 1), QTime(8, 0));

struct ReportFile {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;

    ReportFile()
        : db(std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("reports.db"))))
    {
        const ConnectionLease connLease = db->writer();
        SqliteConnection& conn = *connLease;
        Transaction txn(conn);
        QList<Product> products;
        for (int i = 0; i < kProducts; ++i) {
            const qint64 id = kFirstProduct + i;
            const double vat = i % 3 == 0 ? 20.0 : (i % 3 == 1 ? 10.0 : 0.0);
            conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                        "is_service, category) VALUES (?, ?, ?, 12.0, 10.0, ?, 6.0, 1e9, 0, ?)"),
                { id, QStringLiteral("R-%1").arg(id), QStringLiteral("Article %1").arg(id), vat, QStringLiteral("Cat %1").arg(i % 25) });
        }
        for (const Product& p : db->catalog().getAllProducts()) {
            if (p.id >= kFirstProduct)
                products << p;
        }
        const QString insert(QStringLiteral(
            "INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, total_ttc, "
            "discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, credit_amount, sync_status, "
            "cashier_name, waiter_name, guest_count, order_type, station_code) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, ?, ?, ?, 'synced', ?, ?, ?, ?, 'C01')"));
        for (int t = 0; t < kTickets; ++t) {
            QList<CartItem> lines;
            double ttc = 0, ht = 0;
            for (int l = 0; l < kLinesPerTicket; ++l) {
                CartItem item(products[(t * 7 + l * 13) % products.size()], 1 + (t + l) % 3);
                ttc += item.totalTtc();
                ht += item.totalHt();
                lines << item;
            }
            const bool refund = t % 50 == 0;
            const double sign = refund ? -1.0 : 1.0;
            const bool split = t % 7 == 0;
            conn.execute(insert, { QStringLiteral("s%1").arg(t), (refund ? QStringLiteral("AV-TK-%1") : QStringLiteral("TK-%1")).arg(t),
                IsoDateTime::toText(kStart.addSecs(t * 3)), t % 40, QStringLiteral("Client %1").arg(t % 40),
                CartItem::encodeLineList(lines), sign * ht, sign * (ttc - ht), sign * ttc,
                split ? QStringLiteral("split") : (t % 2 ? QStringLiteral("card") : QStringLiteral("cash")), ttc,
                split ? ttc / 2 : 0.0, split ? ttc / 2 : 0.0, 0.0, QStringLiteral("Caissier %1").arg(t % 4),
                QStringLiteral("Serveur %1").arg(t % 6), t % 4, t % 3 ? QStringLiteral("dineIn") : QStringLiteral("takeaway") });
        }
        txn.commit();
    }

    QDateTime end() const { return kStart.addSecs(qint64(kTickets) * 3); }
};

ReportFile& file()
{
    static ReportFile f;
    return f;
}

qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Peak resident memory added while `work` runs, in kB (the peak is reset first).
template <typename Work>
qint64 peakGrowthKb(Work work)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    work();
    return statusKb("VmHWM:") - before;
}

void BM_BareAggregate(benchmark::State& state)
{
    ReportFile& f = file();
    const QVariantList bounds { IsoDateTime::toText(kStart), IsoDateTime::toText(f.end()) };
    double sum = 0;
    qint64 growth = 0;
    for (auto _ : state) {
        growth = peakGrowthKb([&] {
            Statement st = f.db->writer()->prepare(QStringLiteral(
                "SELECT COUNT(*), SUM((j.value ->> '$.quantity') * (j.value ->> '$.unit_price_ttc')) "
                "FROM sales s, json_each(s.items_json) j WHERE s.created_at >= ? AND s.created_at <= ?"));
            st.bindAll(bounds);
            st.step();
            if (st.integer(0) != qint64(kTickets) * kLinesPerTicket)
                state.SkipWithError("unexpected line count");
            sum = st.real(1);
        });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["peak_growth_kB"] = double(growth);
}

// The statistics' own statement stepped to the end with nothing read: what SQLite alone costs.
void BM_StatisticsStatementOnly(benchmark::State& state)
{
    ReportFile& f = file();
    const QVariantList bounds { IsoDateTime::toText(kStart), IsoDateTime::toText(f.end()) };
    for (auto _ : state) {
        Statement st = f.db->writer()->prepare(QStringLiteral(
            "SELECT s.rowid, s.local_ref, s.created_at, s.customer_id, s.customer_name, s.total_ht, s.total_vat, s.total_ttc, "
            "s.discount_total, s.payment_method, j.id, typeof(j.key) = 'integer', j.type = 'object', "
            "json_extract(j.value, '$.product_id', '$.product_ref', '$.product_label', '$.quantity', '$.unit_price_ttc', "
            "'$.discount_type', '$.discount_percent', '$.discount_amount', '$.vat_rate', '$.vat_rate_override', '$.is_comp') "
            "FROM sales s LEFT JOIN json_each(COALESCE(s.items_json, '[]')) j WHERE s.created_at >= ? AND s.created_at <= ? "
            "ORDER BY s.created_at DESC"));
        st.bindAll(bounds);
        qint64 rows = 0;
        while (st.step())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

void BM_MarginStats(benchmark::State& state)
{
    ReportFile& f = file();
    qint64 growth = 0;
    for (auto _ : state) {
        growth = peakGrowthKb([&] {
            const QVariantMap stats = f.db->reports().getProfitMarginStats(kStart, f.end());
            if (stats.value(QStringLiteral("totalTransactionsCount")).toLongLong() != kTickets)
                state.SkipWithError("unexpected ticket count");
        });
    }
    state.counters["peak_growth_kB"] = double(growth);
}

void BM_ShiftReport(benchmark::State& state)
{
    ReportFile& f = file();
    Shift shift;
    shift.id = QStringLiteral("bench");
    shift.start_time = kStart;
    shift.end_time = f.end();
    qint64 growth = 0;
    for (auto _ : state) {
        growth = peakGrowthKb([&] {
            const QVariantMap report = f.db->reports().getShiftDetailedReport(shift);
            if (report.value(QStringLiteral("totalTransactionsCount")).toLongLong() != kTickets)
                state.SkipWithError("unexpected ticket count");
        });
    }
    state.counters["peak_growth_kB"] = double(growth);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_BareAggregate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsStatementOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarginStats)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShiftReport)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    file(); // fill outside the timings
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.realTime["BM_BareAggregate/iterations:3"];
    const double stats = reporter.realTime["BM_MarginStats/iterations:3"];
    const double shift = reporter.realTime["BM_ShiftReport/iterations:3"];
    if (bare > 0)
        std::printf("1,000,000 lines: bare aggregate %.0f ms, margin statistics %.0f ms (%.2fx), shift report %.0f ms (%.2fx); aim: within 2x\n",
            bare, stats, stats / bare, shift, bare > 0 ? shift / bare : 0.0);
    benchmark::Shutdown();
    return 0;
}
