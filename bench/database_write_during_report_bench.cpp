// The till's ticket write while a long report runs, against the same write alone, in one run.
// The report is the margin statistics over 1,000,000 sale lines (200,000 five-line tickets),
// run in a loop on a reader of the pool; the write goes through the writer. Each side is
// repeated and its median printed: the write should not wait for the report.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "core/database/reports_store.h"
#include "models/cart_item.h"
#include "models/sale_order.h"

namespace {

// Fills one temporary SQLite database with a large sales history, then times ticket inserts into
// it, first with nothing else running and then while a second thread keeps computing margin
// statistics. Both benchmarks reach the database through file(), which main() calls first so that
// the fill costs neither of them. The time is taken by hand around the insert and handed to the
// library as manual time. MedianReporter picks the two medians out of the library's reports and
// main() prints them with their ratio.
constexpr int kTickets = 200000;
constexpr int kLinesPerTicket = 5;
constexpr qint64 kFirstProduct = 9001;

// Members are destroyed in reverse order, so the database closes before the folder holding its
// file is removed. dir must stay ahead of db, which is built from its path.
struct ReportFile {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;
    QList<CartItem> lines;

    ReportFile()
        : db(std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("write_during_report.db"))))
    {
        {
            // The inner block ends this lease before the catalogue is read and the writer is
            // leased again below.
            const ConnectionLease lease = db->writer();
            SqliteConnection& conn = *lease;
            Transaction txn(conn);
            for (int i = 0; i < kLinesPerTicket; ++i) {
                const qint64 id = kFirstProduct + i;
                conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, "
                                            "stock_reel, is_service, category) VALUES (?, ?, ?, 12.0, 10.0, 20.0, 6.0, 1e9, 0, 'Divers')"),
                    { id, QStringLiteral("W-%1").arg(id), QStringLiteral("Article %1").arg(id) });
            }
            txn.commit();
        }
        // Quantities run 1, 2, 3, 1, 2, so a ticket holds nine units.
        for (int i = 0; i < kLinesPerTicket; ++i)
            lines << CartItem(db->catalog().getProductById(kFirstProduct + i).value(), 1 + i % 3);
        double ttc = 0;
        double ht = 0;
        for (const CartItem& line : lines) {
            ttc += line.totalTtc();
            ht += line.totalHt();
        }
        // Every ticket carries the same five lines: the whole history is one statement.
        const ConnectionLease lease = db->writer();
        Transaction txn(*lease);
        // The recursion yields i from 0 to 199,999. Tickets are three seconds apart, so the last
        // falls 599,997 seconds after the first, on 8 January at 06:39:57. Values bind in text
        // order: count, items, net, tax, gross, then gross again for the amount paid and the cash
        // amount.
        lease->execute(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                           "INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, "
                           "total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, "
                           "credit_amount, sync_status, cashier_name) "
                           "SELECT 'h' || i, 'TK-H-' || i, strftime('%Y-%m-%dT%H:%M:%f', '2025-01-01 08:00:00', '+' || (i * 3) || ' seconds'), "
                           "0, 'Client', ?, ?, ?, ?, 0, 'cash', ?, 0, ?, 0, 0, 'synced', 'Sara' FROM n"),
            { kTickets, CartItem::encodeLineList(lines), ht, ttc - ht, ttc, ttc, ttc });
        txn.commit();
    }

    SaleOrder sale() const
    {
        SaleOrder order;
        // A new id per call lets the same five lines be inserted again and again without meeting
        // an earlier ticket or the 'h' ids of the history.
        order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        order.localRef = QStringLiteral("TK-W-") + order.id.left(8);
        order.createdAt = QDateTime::currentDateTime();
        order.customerName = QStringLiteral("Client Passager");
        order.items = lines;
        for (const CartItem& line : lines) {
            order.totalTtc += line.totalTtc();
            order.totalHt += line.totalHt();
        }
        order.totalVat = order.totalTtc - order.totalHt;
        order.cashAmount = order.totalTtc;
        order.amountPaid = order.totalTtc;
        order.cashierName = QStringLiteral("Sara");
        return order;
    }
};

ReportFile& file()
{
    static ReportFile f; // its folder goes at exit
    return f;
}

double timeOneWrite(ReportFile& f)
{
    const SaleOrder order = f.sale();
    // The order is complete before the clock starts, so building it is not counted.
    const auto start = std::chrono::steady_clock::now();
    f.db->sales().insertSaleAtomic(order, false);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TicketWriteAlone(benchmark::State& state)
{
    ReportFile& f = file();
    for (auto _ : state)
        state.SetIterationTime(timeOneWrite(f));
}

void BM_TicketWriteDuringReport(benchmark::State& state)
{
    ReportFile& f = file();
    std::atomic_bool stop { false };
    std::atomic_int started { 0 };
    std::atomic_int finished { 0 };
    std::thread report([&] {
        // stop is tested between reports, so join() below waits for the one in progress. started
        // rises before the query and finished after it: with this single thread they differ by 1
        // during a report and are equal between two.
        while (!stop) {
            ++started;
            const QVariantMap stats = f.db->reports().getProfitMarginStats();
            benchmark::DoNotOptimize(stats);
            ++finished;
        }
    });
    for (auto _ : state) {
        // Only a write made while a report is under way counts.
        while (started.load() == finished.load())
            std::this_thread::yield();
        state.SetIterationTime(timeOneWrite(f));
    }
    stop = true;
    // The thread uses this function's locals by reference, so it must end before they go. The
    // counter read next then includes the last report.
    report.join();
    state.counters["reports_finished"] = finished.load();
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianMs;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // function_name is the bare name, without the iteration and repetition suffixes, so
            // main() can look it up. The adjusted time is per iteration in the benchmark's own
            // unit, milliseconds for both.
            if (run.aggregate_name == "median")
                medianMs[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_TicketWriteAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TicketWriteDuringReport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto fillStart = std::chrono::steady_clock::now();
    file(); // fill outside the timings
    std::printf("fixture of %d lines written in %.1f s\n", kTickets * kLinesPerTicket,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - fillStart).count());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double alone = reporter.medianMs["BM_TicketWriteAlone"];
    const double during = reporter.medianMs["BM_TicketWriteDuringReport"];
    // A name missing from the map reads as 0, so if a filter leaves out the first benchmark this
    // is skipped instead of dividing by zero.
    if (alone > 0)
        std::printf("ticket write (median of 7 x 20): alone %.2f ms, during a 1,000,000-line report %.2f ms (%.2fx)\n", alone, during,
            during / alone);
    benchmark::Shutdown();
    return 0;
}
