// Idle cost of an open port: the process CPU time over 10 s of an open, idle
// COM port (its comm thread, the driver's I/O thread and the speed timer's
// wait thread all asleep), against the same 10 s with no port open.
#include <time.h>

#include <cstdio>

#include "BenchPort.h"
#include "RatioReport.h"

namespace {

constexpr auto kIdle = std::chrono::seconds(10);

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void Idle(benchmark::State& state, bool open) {
    bench_port::PortOnPty fixture;
    if (open && !fixture.port->Open()) {
        state.SkipWithError("the port did not open");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        fixture.pumpUntil([] { return false; }, kIdle);
        cpu = ProcessCpuSeconds() - before;
    }
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / std::chrono::duration<double>(kIdle).count();
}

void BM_IdleOpenPort(benchmark::State& state) { Idle(state, true); }
void BM_IdleNoPort(benchmark::State& state) { Idle(state, false); }

}  // namespace

BENCHMARK(BM_IdleOpenPort)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleNoPort)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    const double open = reporter.byFunction["BM_IdleOpenPort"].counters["cpu_percent_of_one_core"];
    const double none = reporter.byFunction["BM_IdleNoPort"].counters["cpu_percent_of_one_core"];
    std::printf("\nidle open port: %.4f %% of one core over 10 s (no port: %.4f %%); target under 1 %%: %s\n", open,
                none, open < 1.0 ? "met" : "NOT met");
    return 0;
}
