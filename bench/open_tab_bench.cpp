// Cost of opening a stored table check of 20 lines on a till whose catalogue holds 100,000
// articles, against reading the check's row alone (the floor) in the same run: opening reads the
// row and resolves its lines to their articles. Also the start-up restore of every stored check
// (ten checks of 20 lines). Medians of five repetitions; the ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <map>
#include <string>

#include "large_catalogue.h"

#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "models/cart_item.h"
#include "providers/cart_provider.h"

namespace {

constexpr int kProducts = 100000;
constexpr int kLines = 20;
constexpr int kChecks = 10;

QString tableIdOf(int check)
{
    return QStringLiteral("table-%1").arg(check);
}

// The catalogue and ten stored checks whose lines name articles spread over the catalogue.
struct CheckFile {
    LargeCatalogue::File& file = LargeCatalogue::File::shared(kProducts);
    PosDatabase db { file.path };

    CheckFile()
    {
        QList<qint64> ids;
        for (int check = 0; check < kChecks; ++check) {
            for (int line = 0; line < kLines; ++line)
                ids << 1 + (qint64(check) * 7919 + qint64(line) * 4973) % kProducts;
        }
        QHash<qint64, Product> products;
        for (const Product& product : db.catalog().getProductsByIds(ids))
            products.insert(product.id, product);
        for (int check = 0; check < kChecks; ++check) {
            QList<CartItem> lines;
            for (int line = 0; line < kLines; ++line)
                lines << CartItem(products.value(ids.at(check * kLines + line)), 1 + line % 3);
            db.hospitality().saveOpenOrderTab({ { QStringLiteral("id"), QStringLiteral("check-%1").arg(check) },
                { QStringLiteral("table_id"), tableIdOf(check) }, { QStringLiteral("table_name"), QStringLiteral("T%1").arg(check) },
                { QStringLiteral("items_json"), CartItem::encodeLineList(lines) } });
        }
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
BENCHMARK(BM_ReadCheckRow)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// The parts of opening: the check's articles read by id, and its lines decoded from the row.
void BM_ReadCheckArticles(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    QList<qint64> ids;
    for (int line = 0; line < kLines; ++line)
        ids << 1 + (qint64(3) * 7919 + qint64(line) * 4973) % kProducts;
    for (auto _ : state) {
        if (f.db.catalog().getProductsByIds(ids).size() != kLines)
            state.SkipWithError("articles missing");
    }
}
BENCHMARK(BM_ReadCheckArticles)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DecodeCheckLines(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    const QString text = f.db.hospitality().getOpenOrderTabForTable(tableIdOf(3))->value(QStringLiteral("items_json")).toString();
    // The articles as opening resolves them (read once here: their read is timed above).
    QList<qint64> ids;
    for (int line = 0; line < kLines; ++line)
        ids << 1 + (qint64(3) * 7919 + qint64(line) * 4973) % kProducts;
    QHash<qint64, Product> products;
    for (const Product& product : f.db.catalog().getProductsByIds(ids))
        products.insert(product.id, product);
    for (auto _ : state) {
        if (HospitalityStore::parseCartItemsJsonWithFallback(text, products).size() != kLines)
            state.SkipWithError("lines missing");
    }
}
BENCHMARK(BM_DecodeCheckLines)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenStoredCheck(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    CartProvider cart(f.db, hospitality);
    for (auto _ : state) {
        const auto row = f.db.hospitality().getOpenOrderTabForTable(tableIdOf(3));
        if (!row || !cart.loadOpenTabRow(*row) || cart.items().size() != kLines)
            state.SkipWithError("the check did not open whole");
    }
}
BENCHMARK(BM_OpenStoredCheck)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RestoreStoredChecks(benchmark::State& state)
{
    CheckFile& f = CheckFile::shared();
    CartProvider cart(f.db, hospitality);
    for (auto _ : state)
        cart.loadPersistedOpenTabs();
    if (cart.tabs().size() < kChecks)
        state.SkipWithError("checks not restored");
}
BENCHMARK(BM_RestoreStoredChecks)->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                median[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CheckFile::shared(); // fill outside the timings
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double row = reporter.median["BM_ReadCheckRow/iterations:20/repeats:5"];
    const double open = reporter.median["BM_OpenStoredCheck/iterations:20/repeats:5"];
    if (row > 0)
        std::printf("stored check of %d lines, %d articles: row read %.0f us, opening %.0f us (%.2fx); aim: within 2x\n", kLines,
            kProducts, row, open, open / row);
    benchmark::Shutdown();
    return 0;
}
