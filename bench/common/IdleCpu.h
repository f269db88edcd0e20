#pragma once
// The idle-cost measurement of the benchmark programs: the process CPU time
// spent while the main thread waits for a span with nothing to do (every
// thread of the part under test asleep), as a percentage of one core, and the
// line that compares it with the same span without the part.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "CpuTime.h"
#include "RatioReport.h"

namespace bench {

inline constexpr auto kIdleSpan = std::chrono::seconds(10);
inline constexpr const char* kIdleCounter = "cpu_percent_of_one_core";

// Times `waitIdle(kIdleSpan)` (which pumps the main thread for that long) in
// CPU time, into the counter the report reads.
template <class WaitIdle>
void MeasureIdleCpu(benchmark::State& state, WaitIdle&& waitIdle) {
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSecondsNow();
        waitIdle(kIdleSpan);
        cpu = ProcessCpuSecondsNow() - before;
    }
    state.counters[kIdleCounter] = 100.0 * cpu / std::chrono::duration<double>(kIdleSpan).count();
}

// Runs the registered benchmarks and prints the idle share of `withPart`
// against `without` and whether it stays under the target.
inline int ReportIdleCpu(int argc, char** argv, const char* withPart, const char* without, const char* what,
                         const char* baseline, double targetPercent) {
    KeepingReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    const double loaded = reporter.byFunction[withPart].counters[kIdleCounter];
    const double idle = reporter.byFunction[without].counters[kIdleCounter];
    std::printf("\nidle %s: %.4f %% of one core over %lld s (%s: %.4f %%); target under %g %%: %s\n", what, loaded,
                static_cast<long long>(kIdleSpan.count()), baseline, idle, targetPercent,
                loaded < targetPercent ? "met" : "NOT met");
    return 0;
}

}  // namespace bench
