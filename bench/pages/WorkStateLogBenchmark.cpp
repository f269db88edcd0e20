// The work-state log growing to 100,000 entries on the shown errors page:
// each append goes through the page (the log's model, the model's register,
// the last row selected) and the grid repaints every 100 entries. Target:
// every single append under 1 ms. The reference in the same run is one
// refill of a plain grid with the first 1,000 rows' texts, the cost each
// append would have paid a thousand entries in if the grid were refilled.
#include <time.h>

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "RatioReport.h"
#include "model/Sterownik.h"
#include "pages/ErrorsPage.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kEntries = 100'000;
constexpr int kPaintEvery = 100;
constexpr int kRefillRows = 1'000;
using Clock = std::chrono::steady_clock;

// This thread's processor time, ms: what an append costs, without the time the
// machine gave other processes meanwhile.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void LogAppend(benchmark::State& state) {
    for (auto _ : state) {
        TSterownik model;
        TModulJezyka language;
        QWidget window;
        QWidget sheet(&window);
        TErrorsPage page(window, model, language);
        page.Build(sheet);
        window.resize(800, 700);
        sheet.resize(800, 700);
        window.show();
        model.GetTransmission().liveData = 1;
        int lastType = 0;
        double worst = 0, total = 0, worstCpu = 0;
        int over = 0;
        for (int i = 0; i < kEntries; ++i) {
            const auto start = Clock::now();
            const double cpuStart = ThreadMs();
            page.AddWorkStateEvent(1 + i % 2, lastType);  // ignition on and off in turn: every one is logged
            worstCpu = std::max(worstCpu, ThreadMs() - cpuStart);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
            if (ms >= 1.0) ++over;
            if (i % kPaintEvery == 0) QApplication::processEvents();
        }
        state.counters["worst_append_ms"] = worst;
        state.counters["mean_append_ms"] = total / kEntries;
        state.counters["appends_over_1ms"] = over;
        state.counters["worst_append_cpu_ms"] = worstCpu;
        state.counters["rows"] = page.WorkStateLog().rowCount();
    }
}
BENCHMARK(LogAppend)->Unit(benchmark::kMillisecond)->Iterations(1);

void GridRefill(benchmark::State& state) {
    QTableWidget grid(1, 3);
    for (auto _ : state) {
        grid.clearContents();
        grid.setRowCount(kRefillRows);
        for (int r = 0; r < kRefillRows; ++r)
            for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
    }
}
BENCHMARK(GridRefill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    const auto& log = reporter.byFunction["LogAppend"].counters;
    const double refill = reporter.byFunction["GridRefill"].realTime;
    if (log.count("worst_append_ms") && refill > 0)
        std::printf("Work-state log of %d entries: worst append %.3f ms (processor time %.3f ms), mean %.4f ms, %.0f appends of 1 ms or more "
                    "(target: every append under 1 ms); a refill of %d rows %.2f ms, %.0f times a mean append\n",
                    kEntries, log.at("worst_append_ms"), log.at("worst_append_cpu_ms"), log.at("mean_append_ms"), log.at("appends_over_1ms"),
                    kRefillRows, refill,
                    refill / log.at("mean_append_ms"));
    return 0;
}
