// Cost of adding one line to a ticket that already holds n lines: counter tickets (n up to 199,
// the stock guard on) and hospitality table checks (n up to 500), whose every add saves the
// check against its stored version. Reported per line at several lengths, so a cost that grows
// with the ticket's length shows as a rising time per line; the table check's line 500 against
// its line 10 is printed from the medians of the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "models/restaurant_table.h"
#include "providers/cart_provider.h"

namespace {

Product benchProduct(qint64 id)
{
    Product product;
    product.id = 50000 + id;
    product.ref = QStringLiteral("B%1").arg(id);
    product.label = QStringLiteral("Article %1").arg(id);
    product.priceTtc = 12.5;
    product.priceHt = 12.5 / 1.2;
    product.vatRate = 20;
    product.stockReel = 1e9;
    return product;
}

// The cues and the customer display are the station's (a sound may start a player process):
// the benchmarks time the cart's own work, with the station side doing nothing.
void quietStation(CartProvider& cart)
{
    CartServices quiet;
    quiet.playSound = [](CartSound) {};
    quiet.showIdleWelcome = [] {};
    quiet.showCartTotal = [](int, double) {};
    quiet.showItemAdded = [](const QString&, double, double, double) {};
    cart.setServices(quiet);
}

void BM_AddLineAtTicketLength(benchmark::State& state)
{
    QTemporaryDir dir;
    PosDatabase db(dir.filePath(QStringLiteral("bench.db")));
    CartProvider cart(db, [] {
        CartSettings s;
        s.preventNegativeInventory = true;
        return s;
    });
    quietStation(cart);
    const qint64 length = state.range(0);
    for (qint64 i = 0; i < length; ++i)
        cart.addProduct(benchProduct(i));
    qint64 next = length;
    for (auto _ : state) {
        cart.addProduct(benchProduct(next));
        state.PauseTiming();
        cart.clearCart();
        for (qint64 i = 0; i < length; ++i)
            cart.addProduct(benchProduct(i));
        ++next;
        state.ResumeTiming();
    }
    state.SetLabel("one line added to a ticket of " + std::to_string(length) + " lines");
}
BENCHMARK(BM_AddLineAtTicketLength)->Arg(0)->Arg(50)->Arg(100)->Arg(199)->Iterations(200);

void BM_TwoHundredLines(benchmark::State& state)
{
    QTemporaryDir dir;
    PosDatabase db(dir.filePath(QStringLiteral("bench.db")));
    CartProvider cart(db, [] { return CartSettings {}; });
    quietStation(cart);
    for (auto _ : state) {
        for (qint64 i = 0; i < 200; ++i)
            cart.addProduct(benchProduct(i));
        state.PauseTiming();
        cart.clearCart();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TwoHundredLines);

// Each iteration builds one ticket of 200 lines and times every add on its own; the counters give
// the mean cost of the first 20 and of the last 20 adds, and their ratio, from the same run.
void BM_FirstVersusLastLines(benchmark::State& state)
{
    QTemporaryDir dir;
    PosDatabase db(dir.filePath(QStringLiteral("bench.db")));
    CartProvider cart(db, [] {
        CartSettings s;
        s.preventNegativeInventory = true;
        return s;
    });
    quietStation(cart);
    constexpr int kLines = 200;
    constexpr int kEdge = 20;
    double first = 0;
    double last = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            const Product product = benchProduct(i);
            const auto start = std::chrono::steady_clock::now();
            cart.addProduct(product);
            const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (i < kEdge)
                first += micros;
            else if (i >= kLines - kEdge)
                last += micros;
        }
        state.PauseTiming();
        cart.clearCart();
        state.ResumeTiming();
    }
    const double rounds = double(state.iterations()) * kEdge;
    state.counters["first20_us"] = first / rounds;
    state.counters["last20_us"] = last / rounds;
    state.counters["last_over_first"] = first > 0 ? last / first : 0;
}
BENCHMARK(BM_FirstVersusLastLines)->Iterations(200);

// A table's check in hospitality mode: every add stores the whole check against the version
// this station last saw, as the floor's tablets and tills share it. The timed add is taken back
// outside the timing, so each iteration adds line n + 1 to a check of n lines.
void BM_HospitalityAddAtTicketLength(benchmark::State& state)
{
    QTemporaryDir dir;
    PosDatabase db(dir.filePath(QStringLiteral("bench.db")));
    CartProvider cart(db, [] {
        CartSettings s;
        s.isHospitalityMode = true;
        return s;
    });
    quietStation(cart);
    RestaurantTable table;
    table.id = QStringLiteral("table-bench");
    table.name = QStringLiteral("T12");
    db.hospitality().saveTable(table);
    cart.openOrSwitchToTableTab(table, QStringLiteral("Salle"), 4);
    const qint64 length = state.range(0);
    for (qint64 i = 0; i < length; ++i)
        cart.addProduct(benchProduct(i));
    qint64 next = length;
    for (auto _ : state) {
        cart.addProduct(benchProduct(next));
        state.PauseTiming();
        cart.removeItem(int(length));
        ++next;
        state.ResumeTiming();
    }
    if (cart.items().size() != length)
        state.SkipWithError("the check lost or kept a line");
    state.SetLabel("one line added to a table check of " + std::to_string(length) + " lines");
}
BENCHMARK(BM_HospitalityAddAtTicketLength)->Arg(10)->Arg(100)->Arg(250)->Arg(500)->Iterations(40)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor of a table check's save: its row's lines written as text of the same length by one
// prepared UPDATE in one transaction on the same writer (same journal and synchronous settings).
// The stored format keeps a check's lines in one column, so this much grows with the check.
void BM_CheckRowWriteFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    PosDatabase db(dir.filePath(QStringLiteral("bench.db")));
    const qint64 length = state.range(0);
    QList<CartItem> lines;
    for (qint64 i = 0; i <= length; ++i)
        lines << CartItem(benchProduct(i), 1);
    const QString longer = CartItem::encodeLineList(lines);
    lines.removeLast();
    const QString shorter = CartItem::encodeLineList(lines);
    db.hospitality().saveOpenOrderTab({ { QStringLiteral("id"), QStringLiteral("check") }, { QStringLiteral("table_id"), QStringLiteral("t") },
        { QStringLiteral("items_json"), shorter } });
    bool grow = true;
    for (auto _ : state) {
        const ConnectionLease lease = db.writer();
        Transaction txn(*lease, Transaction::Mode::Immediate);
        lease->execute(QStringLiteral("UPDATE open_order_tabs SET items_json = ?, tab_version = tab_version + 1 WHERE id = 'check'"),
            { grow ? longer : shorter });
        txn.commit();
        grow = !grow;
    }
}
BENCHMARK(BM_CheckRowWriteFloor)->Arg(10)->Arg(100)->Arg(250)->Arg(500)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the medians of the repeated benchmarks for the ratio printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                median[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double at10 = reporter.median["BM_HospitalityAddAtTicketLength/10/iterations:40/repeats:5"];
    const double at500 = reporter.median["BM_HospitalityAddAtTicketLength/500/iterations:40/repeats:5"];
    const double floor10 = reporter.median["BM_CheckRowWriteFloor/10/iterations:40/repeats:5"];
    const double floor500 = reporter.median["BM_CheckRowWriteFloor/500/iterations:40/repeats:5"];
    if (at10 > 0)
        std::printf("table check, one add (medians of 5): at line 10 %.1f us, at line 500 %.1f us (%.2fx); aim: the same cost\n",
            at10 / 1000.0, at500 / 1000.0, at500 / at10);
    if (floor10 > 0 && floor500 > 0)
        std::printf("bare row write: at line 10 %.1f us, at line 500 %.1f us; add over the bare write: %.2fx at 10, %.2fx at 500\n",
            floor10 / 1000.0, floor500 / 1000.0, at10 / floor10, at500 / floor500);
    benchmark::Shutdown();
    return 0;
}
