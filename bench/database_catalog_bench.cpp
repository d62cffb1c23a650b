#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "large_catalogue.h"

// Reading the whole catalogue of a large shop (100,000 articles) through the database object
// and its product reader, against a bare SELECT * of the same table.
namespace {

constexpr int kProducts = 100000;

LargeCatalogue::File& catalogue()
{
    return LargeCatalogue::File::shared(kProducts);
}

void BM_BareSelectAll(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    for (auto _ : state) {
        Statement statement = conn.prepare(QStringLiteral("SELECT * FROM products"));
        qint64 rows = 0;
        while (statement.step()) {
            for (int c = 0; c < statement.columnCount(); ++c)
                benchmark::DoNotOptimize(statement.value(c));
            ++rows;
        }
        if (rows != kProducts)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_BareSelectAll)->Unit(benchmark::kMillisecond);

void BM_GetAllProducts(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    db.writer();
    for (auto _ : state) {
        const QList<Product> products = db.catalog().getAllProducts();
        if (products.size() != kProducts)
            state.SkipWithError("wrong product count");
        benchmark::DoNotOptimize(products.constData());
    }
}
BENCHMARK(BM_GetAllProducts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("KAVRI_TEST_RUN", "1"); // no legacy preference copy from the real home folder
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
