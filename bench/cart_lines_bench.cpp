// Cost of adding one line to a ticket that already holds n lines (n up to 199), in the counter
// flow with the stock guard on: 200 lines on one ticket, reported per line at several lengths,
// so a cost that grows with the ticket's length shows as a rising time per line.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "core/database/pos_database.h"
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
