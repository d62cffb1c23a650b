#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "bench_ratio.h"
#include "large_catalogue.h"
#include "core/platform/preference_store.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"

// Scan lookup and search of the loaded catalogue of a large shop (100,000 articles), against
// the same lookup in a plain hash map and the same search as a bare loop over lower-cased labels.
// The cold runs time the first scan and the first search after a sale (the holder has taken the
// sale's change), against the warm ones of the same run.
namespace {

constexpr int kProducts = 100000;

QString barcodeOf(int i)
{
    return LargeCatalogue::barcodeOf(i);
}

struct Loaded {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> database;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<CatalogProvider> catalog;
    QHash<QString, qsizetype> plainIndex;
    QList<QString> plainLabels;

    Loaded()
    {
        database = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("bench.db")));
        LargeCatalogue::fill(*database, kProducts);

        SettingsProvider::Services services;
        services.preferences = &PreferenceStore::instance();
        services.database = database.get();
        settings = std::make_unique<SettingsProvider>(services);
        catalog = std::make_unique<CatalogProvider>(*database, *settings);
        QFuture<void> load = catalog->loadCatalog();
        QElapsedTimer clock;
        clock.start();
        QDeadlineTimer deadline(qint64(120000));
        while (!load.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();

        const QList<Product> products = catalog->products();
        if (products.size() != kProducts)
            qFatal("catalogue not loaded: %lld articles (%lld in the file, finished %d after %lld ms)", qlonglong(products.size()),
                   qlonglong(database->catalog().getProducts().size()), int(load.isFinished()), qlonglong(clock.elapsed()));
        for (qsizetype i = 0; i < products.size(); ++i) {
            plainIndex.insert(products.at(i).barcode.value_or(QString()).toLower(), i);
            plainLabels.append(products.at(i).label.toLower());
        }
        (void)catalog->findByBarcodeOrRef(barcodeOf(1)); // builds the lookup index once
        (void)catalog->filteredProducts();
    }
};

Loaded& loaded()
{
    static Loaded* instance = new Loaded();
    return *instance;
}

void BM_CatalogScanLookup(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(7);
    for (auto _ : state) {
        const QString code = barcodeOf(1 + int(random.bounded(kProducts)));
        QFuture<std::optional<Product>> found = l.catalog->findByBarcodeOrRef(code);
        benchmark::DoNotOptimize(found.result());
    }
}
BENCHMARK(BM_CatalogScanLookup)->Unit(benchmark::kMicrosecond);

void BM_PlainHashMapLookup(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(7);
    for (auto _ : state) {
        const QString code = barcodeOf(1 + int(random.bounded(kProducts)));
        benchmark::DoNotOptimize(l.plainIndex.value(code.trimmed().toLower(), -1));
    }
}
BENCHMARK(BM_PlainHashMapLookup)->Unit(benchmark::kMicrosecond);

void BM_CatalogSearch(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(11);
    for (auto _ : state) {
        l.catalog->setSearchQuery(QStringLiteral("numéro %1 ").arg(1 + random.bounded(kProducts)));
        benchmark::DoNotOptimize(l.catalog->filteredProducts());
    }
}
BENCHMARK(BM_CatalogSearch)->Unit(benchmark::kMillisecond);

void BM_PlainLabelScan(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(11);
    for (auto _ : state) {
        const QString needle = QStringLiteral("numéro %1").arg(1 + random.bounded(kProducts));
        QList<qsizetype> hits;
        for (qsizetype i = 0; i < l.plainLabels.size(); ++i)
            if (l.plainLabels.at(i).contains(needle))
                hits.append(i);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainLabelScan)->Unit(benchmark::kMillisecond);

// Sells one article and waits, off the clock, until the holder shows the sale.
void sellOne(benchmark::State& state, Loaded& l, QRandomGenerator& random)
{
    state.PauseTiming();
    const qint64 id = 1 + random.bounded(kProducts);
    std::optional<Product> product;
    for (const Product& candidate : l.catalog->products())
        if (candidate.id == id)
            product = candidate;
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-BENCH-") + sale.id.left(8);
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerName = QStringLiteral("Client Passager");
    sale.items = {CartItem(*product, 1)};
    sale.totalTtc = sale.items.first().totalTtc();
    sale.totalHt = sale.items.first().totalHt();
    sale.totalVat = sale.totalTtc - sale.totalHt;
    sale.cashAmount = sale.amountPaid = sale.totalTtc;
    sale.cashierName = QStringLiteral("Bench");
    l.database->sales().insertSaleAtomic(sale, false);
    const double expected = product->stockReel - 1;
    QDeadlineTimer deadline(qint64(30000));
    const auto shown = [&] {
        for (const Product& candidate : l.catalog->products())
            if (candidate.id == id)
                return candidate.stockReel == expected;
        return false;
    };
    while (!shown() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!shown())
        state.SkipWithError("the sale never reached the catalogue");
    state.ResumeTiming();
}

void BM_CatalogScanAfterSale(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(7);
    for (auto _ : state) {
        sellOne(state, l, random);
        const QString code = barcodeOf(1 + int(random.bounded(kProducts)));
        QFuture<std::optional<Product>> found = l.catalog->findByBarcodeOrRef(code);
        benchmark::DoNotOptimize(found.result());
    }
}
BENCHMARK(BM_CatalogScanAfterSale)->Unit(benchmark::kMicrosecond)->Iterations(30);

// The same wait for a sale, then the plain hash map's lookup: what coming back from the event
// loop costs any first lookup (cold caches), whatever the catalogue does.
void BM_PlainHashMapLookupAfterSale(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(7);
    for (auto _ : state) {
        sellOne(state, l, random);
        const QString code = barcodeOf(1 + int(random.bounded(kProducts)));
        benchmark::DoNotOptimize(l.plainIndex.value(code.trimmed().toLower(), -1));
    }
}
BENCHMARK(BM_PlainHashMapLookupAfterSale)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_CatalogSearchAfterSale(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(11);
    for (auto _ : state) {
        sellOne(state, l, random);
        l.catalog->setSearchQuery(QStringLiteral("numéro %1 ").arg(1 + random.bounded(kProducts)));
        benchmark::DoNotOptimize(l.catalog->filteredProducts());
    }
}
BENCHMARK(BM_CatalogSearchAfterSale)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("KAVRI_TEST_RUN", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return BenchRatio::run(argc, argv,
                           {{"BM_CatalogScanLookup", "BM_PlainHashMapLookup"},
                            {"BM_CatalogSearch", "BM_PlainLabelScan"},
                            {"BM_CatalogScanAfterSale", "BM_CatalogScanLookup"},
                            {"BM_CatalogScanAfterSale", "BM_PlainHashMapLookupAfterSale"},
                            {"BM_CatalogSearchAfterSale", "BM_CatalogSearch"}});
}
