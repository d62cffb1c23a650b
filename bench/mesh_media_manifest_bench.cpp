// The master's list of the pictures it publishes, built at every snapshot a till or a tablet
// asks for, over a catalogue of 30,000 articles whose pictures lie in the media folders, beside
// the floor of the same walk: each article's picture path read and checked against the media
// folders. The files are empty, and hashed once before the timings, as the master keeps their
// digests. Medians of several interleaved repetitions; the ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"

#include "core/network/lan_mesh_service.h"
#include "mesh_bench_master.h"
#include "utils/folder_rule.h"

namespace {

constexpr int kProducts = 30000;

struct Master : MeshBenchMaster {
    QVariantMap snapshot;
    QStringList folders;

    Master()
    {
        const QString images = QDir(documentsDir()).filePath(QStringLiteral("kavri_pos_images"));
        QDir().mkpath(images);
        folders << images;
        QVariantList products;
        for (int i = 0; i < kProducts; ++i) {
            const QString path = QDir(images).filePath(QStringLiteral("article_%1_photo_principale.png").arg(i + 1));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            products << QVariantMap {{QStringLiteral("id"), i + 1}, {QStringLiteral("image_path"), path}};
        }
        snapshot.insert(QStringLiteral("products"), products);
        mesh->buildMediaManifest(snapshot);
    }

    // The one of the run, owned by main so that its folder goes at the end.
    static Master*& current()
    {
        static Master* instance = nullptr;
        return instance;
    }
    static Master& shared() { return *current(); }
};

void BM_MediaManifest(benchmark::State& state)
{
    Master& m = Master::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.mesh->buildMediaManifest(m.snapshot));
}
BENCHMARK(BM_MediaManifest)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PicturePathsWalk(benchmark::State& state)
{
    Master& m = Master::shared();
    for (auto _ : state) {
        int within = 0;
        for (const QVariant& product : m.snapshot.value(QStringLiteral("products")).toList())
            within += FolderRule::isWithin(product.toMap().value(QStringLiteral("image_path")).toString(), m.folders) ? 1 : 0;
        benchmark::DoNotOptimize(within);
    }
}
BENCHMARK(BM_PicturePathsWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("KAVRI_TEST_RUN", "1");
    QCoreApplication app(argc, argv);
    Master master;
    Master::current() = &master;
    std::vector<char*> args(argv, argv + argc);
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=7";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.push_back(interleaving);
    args.push_back(repetitions);
    args.push_back(aggregates);
    return BenchRatio::run(int(args.size()), args.data(), {{"BM_MediaManifest", "BM_PicturePathsWalk"}});
}
