/*
 * Collects medians while Google Benchmark reports, then divides them pair by pair. run adds its
 * default flags before the library parses the command line, and passes a MedianReporter that fills
 * its map during the runs. The ratios are read from that map once all runs are over.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the benchmarks of one program with several repetitions (7 unless the command line says
// otherwise), prints their medians, and then the ratio of each measured benchmark to its floor,
// both from the same run.
namespace BenchRatio {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::pair<double, double>> medians; // name -> (real, cpu), in ns

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = {run.GetAdjustedRealTime() * multiplier(run.time_unit),
                                                       run.GetAdjustedCPUTime() * multiplier(run.time_unit)};
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    // The adjusted times come in each benchmark's own unit; bringing them to nanoseconds lets a
    // pair mix units, as 2 ms over 500 us gives 2e6 / 5e5 = 4.
    static double multiplier(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
};

using Pairs = std::vector<std::pair<std::string, std::string>>; // measured, floor

inline int run(int argc, char** argv, const Pairs& pairs)
{
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    // A match at position 0 is a prefix test. When the caller sets the repetitions, the
    // aggregates-only flag is left out too.
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    static char repetitions[] = "--benchmark_repetitions=7";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(aggregates);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians (wall clock; CPU in brackets):\n");
    for (const auto& [measured, floor] : pairs) {
        const auto m = reporter.medians.find(measured);
        const auto f = reporter.medians.find(floor);
        // A pair is skipped when either median is missing, for instance when a filter left that
        // benchmark out, or when the floor would divide by zero.
        if (m == reporter.medians.end() || f == reporter.medians.end() || f->second.first <= 0)
            continue;
        std::printf("  %-36s / %-32s = %.2fx  (%.2fx)\n", measured.c_str(), floor.c_str(), m->second.first / f->second.first,
                    f->second.second > 0 ? m->second.second / f->second.second : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchRatio
