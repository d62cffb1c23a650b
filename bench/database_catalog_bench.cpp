#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <memory>

#include "bench_ratio.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/platform/preference_store.h"
#include "large_catalogue.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"

// The catalogue of a large shop (100,000 articles) as the application reads it at start-up: the
// holder's load (sorted by category, subcategory and label, on a worker) and the first scan,
// which builds the lookup index. The floor is a bare prepared SELECT of the same rows in the
// same order, every column read, in the same run.
namespace {

constexpr int kProducts = 100000;

LargeCatalogue::File& catalogue()
{
    return LargeCatalogue::File::shared(kProducts);
}

void BM_BareSortedSelectAll(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    for (auto _ : state) {
        Statement statement =
            conn.prepare(QStringLiteral("SELECT * FROM products ORDER BY category ASC, subcategory ASC, label ASC"));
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
BENCHMARK(BM_BareSortedSelectAll)->Unit(benchmark::kMillisecond);

void BM_StartUpCatalogueLoad(benchmark::State& state)
{
    PosDatabase db(catalogue().path);
    db.writer();
    SettingsProvider::Services services;
    services.preferences = &PreferenceStore::instance();
    services.database = &db;
    SettingsProvider settings(services);
    for (auto _ : state) {
        auto catalog = std::make_unique<CatalogProvider>(db, settings);
        QFuture<void> load = catalog->loadCatalog();
        QDeadlineTimer deadline(qint64(120000));
        while (!load.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::processEvents();
        if (catalog->products().size() != kProducts)
            state.SkipWithError("wrong product count");
        QFuture<std::optional<Product>> found = catalog->findByBarcodeOrRef(LargeCatalogue::barcodeOf(4242));
        if (!found.result())
            state.SkipWithError("first scan found nothing");
        state.PauseTiming(); // the holder's destruction is not part of the start-up
        catalog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpCatalogueLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("KAVRI_TEST_RUN", "1"); // no legacy preference copy from the real home folder
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return BenchRatio::run(argc, argv, {{"BM_StartUpCatalogueLoad", "BM_BareSortedSelectAll"}});
}
