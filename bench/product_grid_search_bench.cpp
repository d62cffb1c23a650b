/*
 * Times three kinds of catalogue search, each paired with a plain scan that serves as its floor.
 * All of them share one loaded catalogue, which keeps the current query as state: a round sets the
 * query first and only then hands the filtered positions to a card model. Both sides of a pair
 * draw their search texts in the same order, from an equal seed or the same alternation. The
 * environment must be set before the application is created, and the application before the first
 * benchmark, since the fixtures need an event loop and widgets.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include "bench_ratio.h"
#include "core/database/pos_database.h"
#include "core/platform/preference_store.h"
#include "large_catalogue.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/widgets/product_grid_model.h"

// One keystroke of the catalogue search as the product grid runs it after its debounce: the
// catalogue filters its 100,000 articles and the grid's card model takes the result. Measured
// against a plain loop over the same lower-cased labels, in the same run, for a narrow search
// (one article) and a broad one (every article matches). The one-letter search is timed up to
// the first screenful painted by a view over the model (a frame is 16 ms).
namespace {

constexpr int kProducts = 100000;

// Members stand in order of dependency: the database lies in the folder, and the providers refer
// to the database and settings above them.
struct Loaded {
    const QString folder = LargeCatalogue::folderRemovedAtExit();
    std::unique_ptr<PosDatabase> database;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<CatalogProvider> catalog;
    ProductGridModel model;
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
        QDeadlineTimer deadline(qint64(120000));
        // The load completes through the event loop, so it is pumped here, for two minutes at
        // most; the size check below stops the run if the catalogue is not whole.
        while (!load.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        const QList<Product> products = catalog->products();
        if (products.size() != kProducts)
            qFatal("catalogue not loaded: %lld articles", qlonglong(products.size()));
        // Lower-cased once, outside the timings, so that the plain loops pay for the scan alone.
        for (const Product& product : products)
            plainLabels.append(product.label.toLower());
        model.setColumns(6);
        model.setCatalogPositions(*catalog, catalog->filteredProductPositions());
    }
};

// Built on the first call, which each benchmark makes before its timed loop. The instance is never
// deleted, so no destructor of it runs after the application has gone.
Loaded& loaded()
{
    static Loaded* instance = new Loaded();
    return *instance;
}

// bounded() excludes its upper limit and gives 0 to 99,999, so the number runs from 1 to 100,000:
// a draw of 41 makes "numéro 42 ".
QString narrowNeedle(QRandomGenerator& random)
{
    return QStringLiteral("numéro %1 ").arg(1 + random.bounded(kProducts));
}

void BM_GridKeystrokeNarrow(benchmark::State& state)
{
    Loaded& l = loaded();
    // The plain loop uses the same seed, so both start on the same sequence of numbers; the one
    // that runs more rounds just goes further along it.
    QRandomGenerator random(11);
    for (auto _ : state) {
        l.catalog->setSearchQuery(narrowNeedle(random));
        l.model.setCatalogPositions(*l.catalog, l.catalog->filteredProductPositions());
        benchmark::DoNotOptimize(l.model.rowCount());
    }
}
BENCHMARK(BM_GridKeystrokeNarrow)->Unit(benchmark::kMillisecond);

void BM_PlainLoopNarrow(benchmark::State& state)
{
    Loaded& l = loaded();
    QRandomGenerator random(11);
    for (auto _ : state) {
        const QString needle = narrowNeedle(random).trimmed();
        // Positions are collected rather than counted, because the grid's side also ends with a
        // list of them.
        QList<qsizetype> hits;
        for (qsizetype i = 0; i < l.plainLabels.size(); ++i)
            if (l.plainLabels.at(i).contains(needle))
                hits.append(i);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainLoopNarrow)->Unit(benchmark::kMillisecond);

void BM_GridKeystrokeBroad(benchmark::State& state)
{
    Loaded& l = loaded();
    bool flip = false;
    for (auto _ : state) {
        // Alternating texts, so that every keystroke hands the model a new list.
        l.catalog->setSearchQuery(flip ? QStringLiteral("article") : QStringLiteral("catalogue"));
        flip = !flip;
        l.model.setCatalogPositions(*l.catalog, l.catalog->filteredProductPositions());
        benchmark::DoNotOptimize(l.model.rowCount());
    }
}
BENCHMARK(BM_GridKeystrokeBroad)->Unit(benchmark::kMillisecond);

void BM_PlainLoopBroad(benchmark::State& state)
{
    Loaded& l = loaded();
    bool flip = false;
    for (auto _ : state) {
        // Starts with "catalogue" and alternates as the grid's benchmark does.
        const QString needle = flip ? QStringLiteral("article") : QStringLiteral("catalogue");
        flip = !flip;
        QList<qsizetype> hits;
        for (qsizetype i = 0; i < l.plainLabels.size(); ++i)
            if (l.plainLabels.at(i).contains(needle))
                hits.append(i);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainLoopBroad)->Unit(benchmark::kMillisecond);

// A grid-shaped view over its own model: six columns of cards, five rows on the screen.
struct Screen {
    // Declared before the view, so it outlives it. Being separate from the shared model, it keeps
    // painting out of the keystroke timings.
    ProductGridModel model;
    QTableView view;
    Screen()
    {
        model.setColumns(6);
        view.setModel(&model);
        // Six columns of 160 take 960 of the 1000 pixels, and five rows of 140 take 700 of the
        // 720, headers aside.
        view.horizontalHeader()->setDefaultSectionSize(160);
        view.verticalHeader()->setDefaultSectionSize(140);
        view.resize(1000, 720);
        view.show();
    }
};

void BM_OneLetterFirstScreenful(benchmark::State& state)
{
    Loaded& l = loaded();
    // Widgets need a living QApplication, so the screen is created here, before the timed loop,
    // and never deleted.
    static Screen* screen = new Screen();
    bool flip = false;
    for (auto _ : state) {
        l.catalog->setSearchQuery(flip ? QStringLiteral("a") : QStringLiteral("e"));
        flip = !flip;
        screen->model.setCatalogPositions(*l.catalog, l.catalog->filteredProductPositions());
        // grab() renders the view at once into a pixmap, so the painting falls inside the timed
        // round without waiting for a paint event.
        benchmark::DoNotOptimize(screen->view.grab());
    }
    // Counts whole rows, so a partly filled last row counts as six: 3 rows give 18. Both counters
    // describe the last letter searched.
    state.counters["shown"] = screen->model.rowCount() * 6;
    state.counters["found"] = screen->model.productCount();
}
BENCHMARK(BM_OneLetterFirstScreenful)->Unit(benchmark::kMillisecond);

// The floor: the matches of the letter counted by a plain loop over the lower-cased labels.
void BM_PlainLoopOneLetter(benchmark::State& state)
{
    Loaded& l = loaded();
    bool flip = false;
    for (auto _ : state) {
        const QChar letter = flip ? QLatin1Char('a') : QLatin1Char('e');
        flip = !flip;
        QList<qsizetype> hits;
        for (qsizetype i = 0; i < l.plainLabels.size(); ++i)
            if (l.plainLabels.at(i).contains(letter))
                hits.append(i);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainLoopOneLetter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Qt reads the platform when the application is constructed and derives its standard folders
    // from these variables, so they are set first and point into the temporary folder.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("KAVRI_TEST_RUN", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // In each pair the measured benchmark comes first and its floor second; the texts must match
    // the registered function names.
    return BenchRatio::run(argc, argv,
                           {{"BM_GridKeystrokeNarrow", "BM_PlainLoopNarrow"},
                            {"BM_GridKeystrokeBroad", "BM_PlainLoopBroad"},
                            {"BM_OneLetterFirstScreenful", "BM_PlainLoopOneLetter"}});
}
