// Cost of adding one line to a ticket that already holds n lines (n up to 199), in the counter
// flow with the stock guard on: 200 lines on one ticket, reported per line at several lengths,
// so a cost that grows with the ticket's length shows as a rising time per line.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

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

void BM_AddLineAtTicketLength(benchmark::State& state)
{
    QTemporaryDir dir;
    PosDatabase db(dir.filePath(QStringLiteral("bench.db")));
    CartProvider cart(db, [] {
        CartSettings s;
        s.preventNegativeInventory = true;
        return s;
    });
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
