#pragma once
// Runs the registered benchmarks with the console output, keeps each one's
// throughput, and afterwards prints named ratios between two of them measured
// in the same run (the figures the targets are stated in).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class ThroughputReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) bytesPerSecond[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> bytesPerSecond;
};

struct Ratio {
    std::string label;
    std::string ours;       // benchmark name
    std::string reference;  // benchmark name
};

// Runs everything, prints "label: ours MB/s, reference MB/s, ratio"; returns 0.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    ThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const auto& r : ratios) {
        auto a = reporter.bytesPerSecond.find(r.ours);
        auto b = reporter.bytesPerSecond.find(r.reference);
        if (a == reporter.bytesPerSecond.end() || b == reporter.bytesPerSecond.end() || b->second <= 0) continue;
        std::printf("%-48s %9.1f MB/s  reference %9.1f MB/s  ratio %.3f\n", r.label.c_str(), a->second / 1e6,
                    b->second / 1e6, a->second / b->second);
    }
    return 0;
}

}  // namespace bench
