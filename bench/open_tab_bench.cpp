// Cost of opening a stored table check of 20 lines on a till whose catalogue holds 100,000
// articles, against reading the check's row alone (the floor) in the same run: opening reads the
// row and resolves its lines to their articles. Two tills: the real one, whose cart takes the
// articles from the catalogue it has loaded, and a cart without a catalogue, which reads them by
// id from the file. Also the start-up restore of every stored check (ten checks of 20 lines)
// against reading those ten rows. Medians of several interleaved repetitions; the ratios are
// printed at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>

#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "large_catalogue.h"

#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/platform/preference_store.h"
#include "models/cart_item.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"

namespace {

constexpr int kProducts = 100000;
constexpr int kLines = 20;
constexpr int kChecks = 10;
// One check is opened in tens of microseconds: enough rounds that each repetition runs warm
// for a good fraction of a second. The floor and what it is compared with run as many.
constexpr int kOpenRounds = 2000;
constexpr int kRestoreRounds = 200;

QString tableIdOf(int check)
{
    return QStringLiteral("table-%1").arg(check);
}

qint64 articleOf(int check, int line)
{
    return 1 + (qint64(check) * 7919 + qint64(line) * 4973) % kProducts;
}

QList<qint64> articlesOf(int check)
{
    QList<qint64> ids;
    for (int line = 0; line < kLines; ++line)
        ids << articleOf(check, line);
    return ids;
}

// The catalogue, ten stored checks whose lines name articles spread over it, and the till's
// catalogue holder with the whole catalogue loaded (as after start-up).
struct CheckFile {
    LargeCatalogue::File& file = LargeCatalogue::File::shared(kProducts);
    PosDatabase db { file.path };
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<CatalogProvider> catalog;

    CheckFile()
    {
        QList<qint64> ids;
        for (int check = 0; check < kChecks; ++check)
            ids += articlesOf(check);
        QHash<qint64, Product> products;
        for (const Product& product : db.catalog().getProductsByIds(ids))
            products.insert(product.id, product);
        for (int check = 0; check < kChecks; ++check) {
            QList<CartItem> lines;
            for (int line = 0; line < kLines; ++line)
                lines << CartItem(products.value(articleOf(check, line)), 1 + line % 3);
            db.hospitality().saveOpenOrderTab({ { QStringLiteral("id"), QStringLiteral("check-%1").arg(check) },
                { QStringLiteral("table_id"), tableIdOf(check) }, { QStringLiteral("table_name"), QStringLiteral("T%1").arg(check) },
                { QStringLiteral("items_json"), CartItem::encodeLineList(lines) } });
        }

        SettingsProvider::Services services;
        services.preferences = &PreferenceStore::instance();
        services.database = &db;
        settings = std::make_unique<SettingsProvider>(services);
        catalog = std::make_unique<CatalogProvider>(db, *settings);
        const QFuture<void> load = catalog->loadCatalog();
        QDeadlineTimer deadline(qint64(120000));
        while (!load.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        if (catalog->productList().size() != kProducts || !catalog->productById(articleOf(3, 0)))
            qFatal("catalogue not loaded: %lld articles", qlonglong(catalog->productList().size()));
    }

    static CheckFile& shared()
    {
        static CheckFile* instance = new CheckFile;
        return *instance;
    }
};

CartSettings hospitality()
{
    CartSettings s;
    s.isHospitalityMode = true;
    s.soundItemAdded = false;
    return s;
}

void BM_ReadCheckRow(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    for (auto _ : state) {
        const auto row = f.db.hospitality().getOpenOrderTabForTable(tableIdOf(3));
        if (!row)
            state.SkipWithError("no stored check");
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_ReadCheckRow)->Unit(benchmark::kMicrosecond)->Iterations(kOpenRounds);

// The parts of opening without a catalogue: the check's articles read by id, and its lines
// decoded from the row.
void BM_ReadCheckArticles(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    const QList<qint64> ids = articlesOf(3);
    for (auto _ : state) {
        if (f.db.catalog().getProductsByIds(ids).size() != kLines)
            state.SkipWithError("articles missing");
    }
}
BENCHMARK(BM_ReadCheckArticles)->Unit(benchmark::kMicrosecond)->Iterations(kOpenRounds);

void BM_DecodeCheckLines(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    const QString text = f.db.hospitality().getOpenOrderTabForTable(tableIdOf(3))->value(QStringLiteral("items_json")).toString();
    // The articles as opening resolves them (read once here: their read is timed above).
    QHash<qint64, Product> products;
    for (const Product& product : f.db.catalog().getProductsByIds(articlesOf(3)))
        products.insert(product.id, product);
    for (auto _ : state) {
        if (HospitalityStore::parseCartItemsJsonWithFallback(text, products).size() != kLines)
            state.SkipWithError("lines missing");
    }
}
BENCHMARK(BM_DecodeCheckLines)->Unit(benchmark::kMicrosecond)->Iterations(kOpenRounds);

void openCheck(benchmark::State& state, const CatalogProvider* catalog)
{
    CheckFile& f = CheckFile::shared();
    CartProvider cart(f.db, hospitality);
    cart.setCatalog(catalog);
    for (auto _ : state) {
        const auto row = f.db.hospitality().getOpenOrderTabForTable(tableIdOf(3));
        if (!row || !cart.loadOpenTabRow(*row) || cart.items().size() != kLines)
            state.SkipWithError("the check did not open whole");
    }
}

// A cart without a catalogue: the articles are read by id from the file.
void BM_OpenStoredCheck(benchmark::State& state)
{
    openCheck(state, nullptr);
}
BENCHMARK(BM_OpenStoredCheck)->Unit(benchmark::kMicrosecond)->Iterations(kOpenRounds);

// The real till: the articles come from the loaded catalogue.
void BM_OpenStoredCheckWithCatalogue(benchmark::State& state)
{
    openCheck(state, CheckFile::shared().catalog.get());
}
BENCHMARK(BM_OpenStoredCheckWithCatalogue)->Unit(benchmark::kMicrosecond)->Iterations(kOpenRounds);

void BM_ReadAllCheckRows(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    for (auto _ : state) {
        if (f.db.hospitality().getOpenOrderTabs().size() < kChecks)
            state.SkipWithError("checks missing");
    }
}
BENCHMARK(BM_ReadAllCheckRows)->Unit(benchmark::kMicrosecond)->Iterations(kRestoreRounds);

void restoreChecks(benchmark::State& state, const CatalogProvider* catalog)
{
    CheckFile& f = CheckFile::shared();
    CartProvider cart(f.db, hospitality);
    cart.setCatalog(catalog);
    for (auto _ : state)
        cart.loadPersistedOpenTabs();
    if (cart.tabs().size() < kChecks)
        state.SkipWithError("checks not restored");
}

void BM_RestoreStoredChecks(benchmark::State& state)
{
    restoreChecks(state, nullptr);
}
BENCHMARK(BM_RestoreStoredChecks)->Unit(benchmark::kMicrosecond)->Iterations(kRestoreRounds);

void BM_RestoreStoredChecksWithCatalogue(benchmark::State& state)
{
    restoreChecks(state, CheckFile::shared().catalog.get());
}
BENCHMARK(BM_RestoreStoredChecksWithCatalogue)->Unit(benchmark::kMicrosecond)->Iterations(kRestoreRounds);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CheckFile::shared(); // filled and loaded outside the timings
    // Unless the command line says otherwise, the repetitions of all benchmarks run interleaved:
    // on a shared machine a floor and what it is compared with then see the same load, instead
    // of one running in a quiet minute and the other in a busy one.
    // Fifteen repetitions each, so that a median is not one busy moment.
    std::vector<char*> args(argv, argv + argc);
    const auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]).rfind(flag, 0) == 0)
                return true;
        return false;
    };
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=15";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!given("--benchmark_enable_random_interleaving"))
        args.push_back(interleaving);
    if (!given("--benchmark_repetitions")) {
        args.push_back(repetitions);
        args.push_back(aggregates);
    }
    // Aim: opening a stored check of 20 lines within 2x of reading its row.
    return BenchRatio::run(int(args.size()), args.data(),
        { { "BM_OpenStoredCheckWithCatalogue", "BM_ReadCheckRow" }, { "BM_OpenStoredCheck", "BM_ReadCheckRow" },
            { "BM_RestoreStoredChecksWithCatalogue", "BM_ReadAllCheckRows" }, { "BM_RestoreStoredChecks", "BM_ReadAllCheckRows" } });
}
