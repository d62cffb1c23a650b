#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "bench_ratio.h"
#include "core/database/pos_database.h"
#include "large_catalogue.h"

// Opening the file of a large shop (100,000 articles) as the application does at every start
// (schema check, upkeep, seeds), against the bare opening of the same file: the connection, its
// pragmas, the schema version and a read of the schema, in the same run.
namespace {

constexpr int kProducts = 100000;

LargeCatalogue::File& catalogue()
{
    static LargeCatalogue::File* file = [] {
        auto* made = new LargeCatalogue::File(kProducts);
        PosDatabase(made->path).writer(); // the first open of the filled file does the one-time work
        return made;
    }();
    return *file;
}

void BM_OpenLargeDatabase(benchmark::State& state)
{
    const QString path = catalogue().path;
    for (auto _ : state) {
        auto db = std::make_unique<PosDatabase>(path);
        benchmark::DoNotOptimize(db->writer()->scalar(QStringLiteral("PRAGMA user_version")));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLargeDatabase)->Unit(benchmark::kMillisecond);

void BM_BareOpen(benchmark::State& state)
{
    const QString path = catalogue().path;
    for (auto _ : state) {
        std::unique_ptr<SqliteConnection> handle = SqliteConnection::open(path);
        handle->execute(QStringLiteral("PRAGMA busy_timeout = 5000"));
        handle->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        handle->execute(QStringLiteral("PRAGMA synchronous = FULL"));
        benchmark::DoNotOptimize(handle->scalar(QStringLiteral("PRAGMA user_version")));
        benchmark::DoNotOptimize(handle->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")));
        state.PauseTiming();
        handle.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application's own start (not the test run's showcase seeding), in a home of its own
    // so that no preference of the real home folder is read.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qunsetenv("KAVRI_TEST_RUN");
    QCoreApplication application(argc, argv);
    return BenchRatio::run(argc, argv, {{"BM_OpenLargeDatabase", "BM_BareOpen"}});
}
