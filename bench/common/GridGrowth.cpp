/*
 * Measures a grid's growth step by step and prints the figures the growth benchmarks are judged
 * by. TimeGridGrowth wraps each grow(i) call in readings of this thread's processor time, the wall
 * clock, the thread's page faults and the allocation counter, and leaves worst, mean and count
 * figures in the benchmark state's counters. ReportGridGrowth registers two references beside the
 * caller's own benchmarks, GridRefill and MachineStalls (the latter built on TimeGridGrowth
 * itself), runs them all through a KeepingReporter and reads the counters back by function name.
 * The caller's growth benchmark must be registered before ReportGridGrowth runs and must call
 * TimeGridGrowth, or its line is not printed.
 */
#include "GridGrowth.h"

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "AllocationCounter.h"
#include "CpuTime.h"
#include "RatioReport.h"

namespace bench {
namespace {

// The event loop turns at i = 0, 100, 200, …, so 1,000 steps give 10 turns.
constexpr int kPaintEvery = 100;
constexpr int kRefillRows = 1'000;
// Every single step under it, in processor time of the growing thread: on a
// busy machine the wall clock also counts the time other processes ran.
constexpr double kTargetMs = 1.0;
using Clock = std::chrono::steady_clock;

}  // namespace

// `steps` must be positive, since the means divide by it.
void TimeGridGrowth(benchmark::State& state, int steps, const std::function<void(int)>& grow,
                    const std::function<int()>& rows) {
    double worstWall = 0, totalCpu = 0, worstCpu = 0;
    int over = 0, worstStep = 0, overFaulting = 0, faulting = 0;
    long mostFaults = 0, stepAllocations = 0;
    // It stays in force for the rest of the process: allocations on other threads go uncounted
    // from here on.
    CountOnlyThisThread();
    const long allocationsStart = Allocations();
    for (int i = 0; i < steps; ++i) {
        const long faultsStart = ThreadPageFaults();
        const long allocationsBefore = Allocations();
        const auto start = Clock::now();
        // The CPU clock is read innermost, right around grow(i), so the other readings' own cost
        // stays out of cpuMs.
        const double cpuStart = ThreadCpuMs();
        grow(i);
        const double cpuMs = ThreadCpuMs() - cpuStart;
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const long faults = ThreadPageFaults() - faultsStart;
        // Only the grow call's allocations; those of the event-loop turns appear in
        // allocations_per_step_all alone.
        stepAllocations += Allocations() - allocationsBefore;
        mostFaults = std::max(mostFaults, faults);
        if (faults > 0) ++faulting;
        // Strictly greater, so on a tie the earlier step stays the worst.
        if (cpuMs > worstCpu) {
            worstCpu = cpuMs;
            worstStep = i;
        }
        worstWall = std::max(worstWall, wallMs);
        totalCpu += cpuMs;
        // A step of exactly 1.000 ms counts as over.
        if (cpuMs >= kTargetMs) {
            ++over;
            if (faults > 0) ++overFaulting;
        }
        // After the step's readings, so repainting is charged to no step's time.
        if (i % kPaintEvery == 0) QApplication::processEvents();
    }
    // Counters are set after the loop, so if the caller runs this in several iterations the last
    // call's figures are the ones kept.
    state.counters["worst_wall_ms"] = worstWall;
    state.counters["mean_cpu_ms"] = totalCpu / steps;
    state.counters["over_1ms"] = over;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["worst_step"] = worstStep;
    state.counters["over_faulting"] = overFaulting;
    state.counters["most_faults"] = double(mostFaults);
    state.counters["faulting"] = faulting;
    state.counters["allocations_per_step"] = double(stepAllocations) / steps;
    // With the event-loop turns, where work a step left queued is done.
    state.counters["allocations_per_step_all"] = double(Allocations() - allocationsStart) / steps;
    state.counters["rows"] = rows();
}

namespace {

void GridRefill(benchmark::State& state, int columns) {
    // clearContents empties the cells but keeps the row count, so setRowCount then resizes to
    // 1,000 rows each iteration; the grid takes ownership of each new item. Cell texts run r *
    // columns + c, e.g. row 2, column 3 of a 4-column grid shows 11.
    QTableWidget grid(1, columns);
    for (auto _ : state) {
        grid.clearContents();
        grid.setRowCount(kRefillRows);
        for (int r = 0; r < kRefillRows; ++r)
            for (int c = 0; c < columns; ++c)
                grid.setItem(r, c, new QTableWidgetItem(QString::number(r * columns + c)));
    }
}

// About the processor time of a mean step (10 us), with no memory touched.
constexpr int kFixedWork = 3'000;

// The same timing around a fixed computation: the slow steps it shows are
// the machine's own stalls (a virtual processor held back by its host counts
// as running), which no grid can remove.
void MachineStalls(benchmark::State& state, int steps) {
    // volatile keeps the loop's writes, so the computation cannot be dropped.
    volatile double sink = 0;
    for (auto _ : state)
        TimeGridGrowth(
            state, steps,
            [&](int i) {
                // Adding i varies the input from step to step.
                for (int k = 0; k < kFixedWork; ++k) sink = sink + std::sqrt(double(k + i));
            },
            [steps] { return steps; });
}

}  // namespace

int ReportGridGrowth(int argc, char** argv, int columns, const char* growth, const char* what, const char* step,
                     int steps) {
    // Registered at run time, beside whatever the program registered statically; a command-line
    // filter can still leave either out.
    benchmark::RegisterBenchmark("GridRefill", [columns](benchmark::State& state) { GridRefill(state, columns); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MachineStalls", [steps](benchmark::State& state) { MachineStalls(state, steps); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    KeepingReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    // operator[] inserts an empty entry for a missing name, which is why the counter is checked
    // for before use.
    const auto& grown = reporter.byFunction[growth].counters;
    const double refillMs = reporter.byFunction["GridRefill"].realTime;
    if (!grown.count("worst_wall_ms") || refillMs <= 0) return 0;  // a filter left one of them out
    // Refill time is divided by the mean step, e.g. a 5 ms refill over a 0.01 ms mean prints 500.
    std::printf(
        "%s of %d %ss, in processor time: worst %s %.3f ms (%s %.0f; wall clock worst %.3f ms), mean %.4f ms, "
        "%.0f %ss of %g ms or more (target: every %s under %g ms); a refill of %d rows %.2f ms, %.0f times a "
        "mean %s; page faults: in %.0f %ss, at most %.0f in one, in %.0f of those of %g ms or more; heap "
        "allocations: %.2f per %s, %.2f with the event-loop turns\n",
        what, steps, step, step, grown.at("worst_cpu_ms"), step, grown.at("worst_step"), grown.at("worst_wall_ms"),
        grown.at("mean_cpu_ms"), grown.at("over_1ms"), step, kTargetMs, step, kTargetMs, kRefillRows, refillMs,
        refillMs / grown.at("mean_cpu_ms"), step, grown.at("faulting"), step, grown.at("most_faults"),
        grown.at("over_faulting"), kTargetMs, grown.at("allocations_per_step"), step,
        grown.at("allocations_per_step_all"));
    const auto& stalls = reporter.byFunction["MachineStalls"].counters;
    // Printed only when MachineStalls ran.
    if (stalls.count("worst_cpu_ms"))
        std::printf("The same timing around a fixed computation of %.4f ms, %d times: worst %.3f ms, %.0f of %g ms or "
                    "more (the machine's own stalls; page faults: at most %.0f in one)\n",
                    stalls.at("mean_cpu_ms"), steps, stalls.at("worst_cpu_ms"), stalls.at("over_1ms"), kTargetMs,
                    stalls.at("most_faults"));
    return 0;
}

}  // namespace bench
