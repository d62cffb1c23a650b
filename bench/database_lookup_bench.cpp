#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "bench_ratio.h"
#include "large_catalogue.h"

// Code lookup and name search among 100,000 articles through the database object, each
// against a bare prepared query of the same rows on the same file, in the same run.
namespace {

constexpr int kProducts = 100000;

LargeCatalogue::File& catalogue()
{
    return LargeCatalogue::File::shared(kProducts);
}

QString codeOf(qint64 i)
{
    return LargeCatalogue::barcodeOf(i);
}

void BM_BarcodeLookup(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    db.writer();
    qint64 i = 100;
    for (auto _ : state) {
        std::optional<Product> product = db.catalog().getProductByBarcode(codeOf(i));
        if (!product)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(product);
        i = 100 + (i + 7919) % (kProducts - 100);
    }
}
BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond);

// The floor: a bare prepared SELECT on the indexed column of the same file (prepared once and
// kept by the connection, bound and stepped per lookup), every column of the row read.
void BM_BarePreparedBarcodeSelect(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    qint64 i = 100;
    for (auto _ : state) {
        Statement statement = conn.prepare(QStringLiteral("SELECT * FROM products WHERE barcode = ? LIMIT 1"));
        statement.bind(0, codeOf(i));
        if (!statement.step())
            state.SkipWithError("not found");
        for (int c = 0; c < statement.columnCount(); ++c)
            benchmark::DoNotOptimize(statement.value(c));
        i = 100 + (i + 7919) % (kProducts - 100);
    }
}
BENCHMARK(BM_BarePreparedBarcodeSelect)->Unit(benchmark::kMicrosecond);

void BM_NameSearch(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    db.writer();
    for (auto _ : state) {
        const QList<Product> products = db.catalog().getProducts(QStringLiteral("numéro 4242"));
        if (products.size() != 11)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(products);
    }
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

void BM_BareNameSearch(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    for (auto _ : state) {
        Statement statement = conn.prepare(QStringLiteral("SELECT * FROM products WHERE label LIKE ?1 OR ref LIKE ?1 OR barcode LIKE ?1 "
                                                          "OR pack_barcode LIKE ?1 ORDER BY category, subcategory, label"));
        statement.bind(0, QStringLiteral("%numéro 4242%"));
        int rows = 0;
        while (statement.step()) {
            for (int c = 0; c < statement.columnCount(); ++c)
                benchmark::DoNotOptimize(statement.value(c));
            ++rows;
        }
        if (rows != 11)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_BareNameSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("KAVRI_TEST_RUN", "1"); // no legacy preference copy from the real home folder
    QCoreApplication application(argc, argv);
    return BenchRatio::run(argc, argv,
                           {{"BM_BarcodeLookup", "BM_BarePreparedBarcodeSelect"}, {"BM_NameSearch", "BM_BareNameSearch"}});
}
