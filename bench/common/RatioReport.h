#pragma once
// Runs the registered benchmarks with the console output and keeps what each
// one measured, so that a program can afterwards print ratios between two of
// them measured in the same run (the figures the targets are stated in).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct KeptRun {
    double realTime = 0;  // per iteration, in the benchmark's time unit
    double cpuTime = 0;
    std::map<std::string, double> counters;
};

// Keeps every finished iteration run (aggregates and failed runs are left out).
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            for (KeptRun* k : {&byName[run.benchmark_name()], &byFunction[run.run_name.function_name]}) {
                k->realTime = run.GetAdjustedRealTime();
                k->cpuTime = run.GetAdjustedCPUTime();
                for (const auto& [name, counter] : run.counters) k->counters[name] = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, KeptRun> byName;      // the full name, e.g. "Pace/LivePoll/iterations:1/real_time"
    std::map<std::string, KeptRun> byFunction;  // the benchmark function's name alone
};

// Runs the benchmarks the command line selects, reporting to `reporter`.
inline void RunBenchmarks(int argc, char** argv, KeepingReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

struct Ratio {
    std::string label;
    std::string ours;       // benchmark name
    std::string reference;  // benchmark name
};

// Runs everything, prints "label: ours MB/s, reference MB/s, ratio"; returns 0.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    KeepingReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    std::printf("\n");
    auto bytesPerSecond = [&](const std::string& name) {
        auto run = reporter.byName.find(name);
        if (run == reporter.byName.end()) return -1.0;
        auto it = run->second.counters.find("bytes_per_second");
        return it == run->second.counters.end() ? -1.0 : it->second;
    };
    for (const auto& r : ratios) {
        const double a = bytesPerSecond(r.ours), b = bytesPerSecond(r.reference);
        if (a < 0 || b <= 0) continue;
        std::printf("%-48s %9.1f MB/s  reference %9.1f MB/s  ratio %.3f\n", r.label.c_str(), a / 1e6, b / 1e6, a / b);
    }
    return 0;
}

}  // namespace bench
