#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "core/database/pos_database.h"

// Reading the whole catalogue of a large shop (100,000 articles) through the database object
// and its product reader, against a bare SELECT * of the same table.
namespace {

constexpr int kProducts = 100000;

struct Catalogue {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.db"));

    Catalogue()
    {
        PosDatabase db(path);
        SqliteConnection& conn = db.database();
        conn.execute(QStringLiteral("DELETE FROM products"));
        Transaction transaction(conn);
        conn.execute(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                         "INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                         "is_service, category, subcategory, image_path, kitchen_station) "
                         "SELECT i, 'REF-' || i, 'Article numéro ' || i || ' du catalogue', printf('611%010d', i), 12.0 + (i % 90), "
                         "10.0 + (i % 90), 20.0, 6.5, i % 50, 0, 'Catégorie ' || (i % 12), 'Sous-catégorie ' || (i % 34), "
                         "NULL, 'none' FROM n"),
            { kProducts });
        transaction.commit();
    }
};

Catalogue& catalogue()
{
    static Catalogue* instance = new Catalogue();
    return *instance;
}

void BM_BareSelectAll(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    SqliteConnection& conn = db.database();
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
    db.database();
    for (auto _ : state) {
        const QList<Product> products = db.getAllProducts();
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
