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
#include "views/widgets/product_grid_model.h"

// Scan lookup and search of the loaded catalogue of a large shop (100,000 articles), against
// the same lookup in a plain hash map and the same search as a bare loop over lower-cased labels.
// The cold runs time the first scan and the first search after a sale (the holder has taken the
// sale's change), against the warm ones of the same run and against the same calls after the
// same sale write of a free line, which leaves the catalogue nothing to re-read.
namespace {

constexpr int kProducts = 100000;

QString barcodeOf(int i)
{
    return LargeCatalogue::barcodeOf(i);
}

struct Loaded {
    const QString folder = LargeCatalogue::folderRemovedAtExit();
    std::unique_ptr<PosDatabase> database;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<CatalogProvider> catalog;
    QHash<QString, qsizetype> plainIndex;
    QList<QString> plainLabels;

    Loaded()
    {
        database = std::make_unique<PosDatabase>(folder + QStringLiteral("/bench.db"));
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

// Positions of the articles in the loaded list, taken once: a sale never moves an article,
// so the bench finds the one it sells without walking (and copying) the whole catalogue.
qsizetype positionOf(Loaded& l, qint64 id)
{
    static QHash<qint64, qsizetype> positions;
    if (positions.isEmpty()) {
        const QList<Product> products = l.catalog->products();
        for (qsizetype i = 0; i < products.size(); ++i)
            positions.insert(products.at(i).id, i);
    }
    return positions.value(id, -1);
}

SaleOrder saleOf(const Product& product)
{
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-BENCH-") + sale.id.left(8);
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerName = QStringLiteral("Client Passager");
    sale.items = {CartItem(product, 1)};
    sale.totalTtc = sale.items.first().totalTtc();
    sale.totalHt = sale.items.first().totalHt();
    sale.totalVat = sale.totalTtc - sale.totalHt;
    sale.cashAmount = sale.amountPaid = sale.totalTtc;
    sale.cashierName = QStringLiteral("Bench");
    return sale;
}

// Sells one article and waits, off the clock, until the holder shows the sale: the write, its
// announcement and the by-id re-read are all done before the timed call.
void sellOne(benchmark::State& state, Loaded& l, QRandomGenerator& random)
{
    state.PauseTiming();
    const qint64 id = 1 + random.bounded(kProducts);
    const qsizetype position = positionOf(l, id);
    const Product product = l.catalog->productList().at(position);
    if (!l.database->sales().insertSaleAtomic(saleOf(product), false))
        state.SkipWithError("the sale was not stored");
    const double expected = product.stockReel - 1;
    QDeadlineTimer deadline(qint64(30000));
    const auto shown = [&] {
        const Product now = l.catalog->productList().at(position);
        return now.id == id && now.stockReel == expected;
    };
    while (!shown() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!shown())
        state.SkipWithError("the sale never reached the catalogue");
    state.ResumeTiming();
}

// The same sale write of a free line (an article the catalogue does not hold): the same
// durable write and announcement on the same file, with no product to re-read. Waits, off the
// clock, until the announcement has gone round the event loop and a turn more (the one where a
// re-read would run).
void sellFreeLine(benchmark::State& state, Loaded& l)
{
    state.PauseTiming();
    Product freeLine = l.catalog->productList().at(0);
    freeLine.id = -1;
    freeLine.ref = QStringLiteral("DIVERS");
    freeLine.barcode = std::nullopt;
    freeLine.label = QStringLiteral("Article divers");
    bool announced = false;
    const QMetaObject::Connection connection =
        QObject::connect(l.database.get(), &PosDatabase::onStockUpdated, [&announced] { announced = true; });
    if (!l.database->sales().insertSaleAtomic(saleOf(freeLine), false))
        state.SkipWithError("the sale was not stored");
    QDeadlineTimer deadline(qint64(30000));
    while (!announced && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(connection);
    QCoreApplication::processEvents();
    if (!announced)
        state.SkipWithError("the sale was never announced");
    state.ResumeTiming();
}

void scanOnce(Loaded& l, QRandomGenerator& random)
{
    const QString code = barcodeOf(1 + int(random.bounded(kProducts)));
    QFuture<std::optional<Product>> found = l.catalog->findByBarcodeOrRef(code);
    benchmark::DoNotOptimize(found.result());
}

void searchOnce(Loaded& l, QRandomGenerator& random)
{
    l.catalog->setSearchQuery(QStringLiteral("numéro %1 ").arg(1 + random.bounded(kProducts)));
    benchmark::DoNotOptimize(l.catalog->filteredProducts());
}

void BM_CatalogScanAfterSale(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(7);
    for (auto _ : state) {
        sellOne(state, l, random);
        scanOnce(l, random);
    }
}
BENCHMARK(BM_CatalogScanAfterSale)->Unit(benchmark::kMicrosecond)->Iterations(30);

// The product grid's model showing the whole catalogue, updated as the grid does when the
// holder signals a change (its positions given again): what a sale's re-read meets on a till.
struct GridShown {
    ProductGridModel model;
    QMetaObject::Connection connection;

    explicit GridShown(Loaded& l)
    {
        model.setColumns(6);
        model.setCatalogPositions(*l.catalog, l.catalog->filteredProductPositions());
        connection = QObject::connect(l.catalog.get(), &CatalogProvider::changed, &model, [this, &l] {
            model.setCatalogPositions(*l.catalog, l.catalog->filteredProductPositions());
        });
    }
    ~GridShown() { QObject::disconnect(connection); }
};

// The same, while the product grid shows the catalogue: the re-read then changes the list
// that the grid reads.
void BM_CatalogScanAfterSaleWhileListShown(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(7);
    const GridShown grid(l);
    for (auto _ : state) {
        sellOne(state, l, random);
        scanOnce(l, random);
    }
}
BENCHMARK(BM_CatalogScanAfterSaleWhileListShown)->Unit(benchmark::kMicrosecond)->Iterations(30);

// What any first call costs after the till has written a sale and waited for it (the caches
// the write, the wait and the other programs of the machine leave), with nothing for the
// catalogue to re-read: the floor that shows what the re-read itself leaves behind.
void BM_CatalogScanAfterFreeLineSale(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(7);
    for (auto _ : state) {
        sellFreeLine(state, l);
        scanOnce(l, random);
    }
}
BENCHMARK(BM_CatalogScanAfterFreeLineSale)->Unit(benchmark::kMicrosecond)->Iterations(30);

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
        searchOnce(l, random);
    }
}
BENCHMARK(BM_CatalogSearchAfterSale)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_CatalogSearchAfterFreeLineSale(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(11);
    for (auto _ : state) {
        sellFreeLine(state, l);
        searchOnce(l, random);
    }
}
BENCHMARK(BM_CatalogSearchAfterFreeLineSale)->Unit(benchmark::kMillisecond)->Iterations(30);

// The by-id re-read of one changed article as the holder applies it after a sale (the row
// changed off the clock, then the re-read and its turn of the event loop timed), alone and
// while the product grid shows the catalogue (its update on the holder's signal timed too).
void reReadOne(benchmark::State& state, Loaded& l, QRandomGenerator& random)
{
    state.PauseTiming();
    const qint64 id = 1 + random.bounded(kProducts);
    const qsizetype position = positionOf(l, id);
    const double expected = l.catalog->productList().at(position).stockReel - 1;
    l.database->writer()->execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), {expected, id});
    state.ResumeTiming();
    l.catalog->refreshProducts({id});
    QDeadlineTimer deadline(qint64(30000));
    while (l.catalog->productList().at(position).stockReel != expected && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void BM_SaleReRead(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(5);
    for (auto _ : state)
        reReadOne(state, l, random);
}
BENCHMARK(BM_SaleReRead)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SaleReReadWhileListShown(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(5);
    const GridShown grid(l);
    for (auto _ : state)
        reReadOne(state, l, random);
}
BENCHMARK(BM_SaleReReadWhileListShown)->Unit(benchmark::kMillisecond)->Iterations(30);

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
                            {"BM_CatalogScanAfterSale", "BM_CatalogScanAfterFreeLineSale"},
                            {"BM_CatalogScanAfterSaleWhileListShown", "BM_CatalogScanLookup"},
                            {"BM_CatalogScanAfterSaleWhileListShown", "BM_CatalogScanAfterFreeLineSale"},
                            {"BM_CatalogScanAfterFreeLineSale", "BM_CatalogScanLookup"},
                            {"BM_PlainHashMapLookupAfterSale", "BM_PlainHashMapLookup"},
                            {"BM_CatalogSearchAfterSale", "BM_CatalogSearch"},
                            {"BM_CatalogSearchAfterSale", "BM_CatalogSearchAfterFreeLineSale"},
                            {"BM_SaleReReadWhileListShown", "BM_SaleReRead"}});
}
