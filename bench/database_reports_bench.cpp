// Cost of the shift report and the margin statistics over 1,000,000 sale lines (200,000
// five-line tickets), and of the shift report over a shift of 2,000 of those tickets, against a
// bare aggregate over the same lines in the same run, with 100,000 articles in the catalogue.
// The bare aggregate parses each ticket's line list once (json_each over the same column) and
// each line once (one json_extract of the fields the statistics read), and sums quantity x
// unit price and the discounts from what that gives. The statistics read each list in place
// themselves, once, so they can come in under that floor. Medians of five repetitions; the peak
// resident memory that each report adds is printed next to its time.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "large_catalogue.h"

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/reports_store.h"
#include "models/cart_item.h"
#include "app/models/shift.h"
#include "utils/iso_date_time.h"

namespace {

constexpr int kTickets = 200000;
constexpr int kLinesPerTicket = 5;
constexpr int kProducts = 100000;
constexpr int kShiftTickets = 2000;
constexpr int kShiftFirstTicket = 120000;

const QDateTime kStart(QDate(2026, 1, 1), QTime(8, 0));

struct ReportFile {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;

    ReportFile()
        : db(std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("reports.db"))))
    {
        LargeCatalogue::fill(*db, kProducts);
        const ConnectionLease connLease = db->writer();
        SqliteConnection& conn = *connLease;
        // A third of the articles at each rate, so the VAT breakdown has rows to keep apart.
        conn.execute(QStringLiteral("UPDATE products SET vat_rate = CASE id % 3 WHEN 0 THEN 20.0 WHEN 1 THEN 10.0 ELSE 0.0 END"));
        Transaction txn(conn);
        const QList<Product> products = db->catalog().getAllProducts();
        const QString insert(QStringLiteral(
            "INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, total_ttc, "
            "discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, credit_amount, sync_status, "
            "cashier_name, waiter_name, guest_count, order_type, station_code) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, ?, ?, ?, 'synced', ?, ?, ?, ?, 'C01')"));
        for (int t = 0; t < kTickets; ++t) {
            QList<CartItem> lines;
            double ttc = 0, ht = 0;
            for (int l = 0; l < kLinesPerTicket; ++l) {
                CartItem item(products[(qint64(t) * 7919 + l * 4973) % products.size()], 1 + (t + l) % 3);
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
    // A shift of kShiftTickets tickets in the middle of the history.
    QDateTime shiftStart() const { return kStart.addSecs(qint64(kShiftFirstTicket) * 3); }
    QDateTime shiftEnd() const { return kStart.addSecs(qint64(kShiftFirstTicket + kShiftTickets - 1) * 3); }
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

// The floor: each line list parsed once by json_each, each line once by one json_extract of the
// fields the statistics read, and quantity x unit price and the discounts summed from its array.
struct BareTotals {
    qint64 lines = 0;
    double sales = 0;
    double discounts = 0;
};

BareTotals bareAggregate(SqliteConnection& conn, const QDateTime& from, const QDateTime& to)
{
    Statement st = conn.prepare(QStringLiteral(
        "SELECT json_extract(j.value, '$.quantity', '$.unit_price_ttc', '$.discount_percent', '$.discount_amount', '$.vat_rate', "
        "'$.product_id', '$.product_ref', '$.product_label', '$.discount_type', '$.vat_rate_override', '$.is_comp') "
        "FROM sales s, json_each(s.items_json) j WHERE s.created_at >= ? AND s.created_at <= ?"));
    st.bindAll({ IsoDateTime::toText(from), IsoDateTime::toText(to) });
    BareTotals totals;
    while (st.step()) {
        const QByteArrayView text = st.utf8(0);
        const char* at = text.data() + 1; // past '['
        const char* end = text.data() + text.size();
        double figures[4] = { 0, 0, 0, 0 };
        for (double& figure : figures) {
            at = std::from_chars(at, end, figure).ptr + 1; // past ','
            if (at >= end)
                break;
        }
        ++totals.lines;
        totals.sales += figures[0] * figures[1];
        totals.discounts += figures[2] + figures[3];
    }
    return totals;
}

void BM_BareAggregate(benchmark::State& state)
{
    ReportFile& f = file();
    BareTotals totals;
    qint64 growth = 0;
    for (auto _ : state) {
        growth = peakGrowthKb([&] {
            const ConnectionLease lease = f.db->reader();
            Transaction snapshot(*lease, Transaction::Mode::Deferred);
            totals = bareAggregate(*lease, kStart, f.end());
            snapshot.commit();
        });
        if (totals.lines != qint64(kTickets) * kLinesPerTicket)
            state.SkipWithError("unexpected line count");
    }
    benchmark::DoNotOptimize(totals);
    state.counters["peak_growth_kB"] = double(growth);
}

void BM_ShiftBareAggregate(benchmark::State& state)
{
    ReportFile& f = file();
    BareTotals totals;
    for (auto _ : state) {
        const ConnectionLease lease = f.db->reader();
        Transaction snapshot(*lease, Transaction::Mode::Deferred);
        totals = bareAggregate(*lease, f.shiftStart(), f.shiftEnd());
        snapshot.commit();
        if (totals.lines != qint64(kShiftTickets) * kLinesPerTicket)
            state.SkipWithError("unexpected line count");
    }
    benchmark::DoNotOptimize(totals);
}

// The statistics' own statement stepped to the end with each line list's bytes touched and
// nothing parsed: what SQLite alone costs (the statistics read the lists themselves).
void BM_StatisticsStatementOnly(benchmark::State& state)
{
    ReportFile& f = file();
    const QVariantList bounds { IsoDateTime::toText(kStart), IsoDateTime::toText(f.end()) };
    for (auto _ : state) {
        const ConnectionLease lease = f.db->reader();
        Transaction snapshot(*lease, Transaction::Mode::Deferred);
        Statement st = lease->prepare(QStringLiteral(
            "SELECT s.rowid, s.local_ref, s.created_at, s.customer_id, s.customer_name, s.total_ht, s.total_vat, s.total_ttc, "
            "s.discount_total, s.payment_method, s.cash_amount, s.card_amount, s.meal_voucher_amount, s.check_amount, "
            "s.transfer_amount, s.mobile_pay_amount, s.voucher_amount, s.credit_amount, s.cashier_name, s.order_type, s.table_id, "
            "s.waiter_name, s.guest_count, s.tip_amount, s.service_charge_amount, s.is_comp, s.items_json FROM sales s "
            "WHERE COALESCE(s.cancelled_at, '') = '' AND s.created_at >= ? AND s.created_at <= ? ORDER BY s.created_at DESC"));
        st.bindAll(bounds);
        qint64 bytes = 0;
        while (st.step())
            bytes += st.utf8(26).size();
        snapshot.commit();
        benchmark::DoNotOptimize(bytes);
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

void BM_ShiftReportOf2000(benchmark::State& state)
{
    ReportFile& f = file();
    Shift shift;
    shift.id = QStringLiteral("bench-2000");
    shift.start_time = f.shiftStart();
    shift.end_time = f.shiftEnd();
    for (auto _ : state) {
        const QVariantMap report = f.db->reports().getShiftDetailedReport(shift);
        if (report.value(QStringLiteral("totalTransactionsCount")).toLongLong() != kShiftTickets)
            state.SkipWithError("unexpected ticket count");
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime; // medians, by function name
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                realTime[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_BareAggregate)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StatisticsStatementOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MarginStats)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShiftReport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShiftBareAggregate)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShiftReportOf2000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    file(); // fill outside the timings
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.realTime["BM_BareAggregate"];
    const double stats = reporter.realTime["BM_MarginStats"];
    const double shift = reporter.realTime["BM_ShiftReport"];
    const double shiftBare = reporter.realTime["BM_ShiftBareAggregate"];
    const double shift2000 = reporter.realTime["BM_ShiftReportOf2000"];
    if (bare > 0)
        std::printf("1,000,000 lines, %d articles: bare aggregate %.0f ms, margin statistics %.0f ms (%.2fx), shift report %.0f ms "
                    "(%.2fx); aim: within 1.5x\n",
            kProducts, bare, stats, stats / bare, shift, shift / bare);
    if (shiftBare > 0)
        std::printf("shift of %d tickets, %d articles: bare aggregate %.2f ms, shift report %.2f ms (%.2fx); aim: within 3x\n",
            kShiftTickets, kProducts, shiftBare, shift2000, shift2000 / shiftBare);
    benchmark::Shutdown();
    return 0;
}
