// The status line's message history growing to 100,000 messages while its
// window shows it: each message goes through the history's model (one row
// inserted at the top of the shown grid), and the grid repaints every 100
// messages. Target: every single message under 1 ms. The reference in the
// same run is one refill of a plain grid with the first 1,000 rows' texts,
// the cost each message would have paid a thousand messages in if the grid
// were refilled.
#include <time.h>

#include <QApplication>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "RatioReport.h"
#include "shell/MessageHistoryModel.h"

namespace {

constexpr int kMessages = 100'000;
constexpr int kPaintEvery = 100;
constexpr int kRefillRows = 1'000;
constexpr double kSecondInDays = 1.0 / 86400;
using Clock = std::chrono::steady_clock;

// This thread's processor time, ms: what a message costs, without the time the
// machine gave other processes meanwhile.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void MessageAdd(benchmark::State& state) {
    for (auto _ : state) {
        TMessageHistoryModel::Entries entries;
        TMessageHistoryModel history(entries, nullptr);
        QTableView grid;
        grid.setModel(&history);
        grid.resize(640, 360);
        grid.show();
        double worst = 0, total = 0, worstCpu = 0;
        int over = 0;
        for (int i = 0; i < kMessages; ++i) {
            const auto start = Clock::now();
            const double cpuStart = ThreadMs();
            history.Add({46000.0 + i * kSecondInDays, "Connecting with controller in progress. Please wait...", 0.0});
            worstCpu = std::max(worstCpu, ThreadMs() - cpuStart);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
            if (ms >= 1.0) ++over;
            if (i % kPaintEvery == 0) QApplication::processEvents();
        }
        state.counters["worst_add_ms"] = worst;
        state.counters["mean_add_ms"] = total / kMessages;
        state.counters["adds_over_1ms"] = over;
        state.counters["worst_add_cpu_ms"] = worstCpu;
        state.counters["rows"] = history.rowCount();
    }
}
BENCHMARK(MessageAdd)->Unit(benchmark::kMillisecond)->Iterations(1);

void GridRefill(benchmark::State& state) {
    QTableWidget grid(1, 4);
    for (auto _ : state) {
        grid.clearContents();
        grid.setRowCount(kRefillRows);
        for (int r = 0; r < kRefillRows; ++r)
            for (int c = 0; c < 4; ++c) grid.setItem(r, c, new QTableWidgetItem(QString::number(r * 4 + c)));
    }
}
BENCHMARK(GridRefill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    const auto& adds = reporter.byFunction["MessageAdd"].counters;
    const double refill = reporter.byFunction["GridRefill"].realTime;
    if (adds.count("worst_add_ms") && refill > 0)
        std::printf("Message history of %d messages: worst message %.3f ms (processor time %.3f ms), mean %.4f ms, %.0f "
                    "messages of 1 ms or more (target: every message under 1 ms); a refill of %d rows %.2f ms, %.0f "
                    "times a mean message\n",
                    kMessages, adds.at("worst_add_ms"), adds.at("worst_add_cpu_ms"), adds.at("mean_add_ms"),
                    adds.at("adds_over_1ms"), kRefillRows, refill, refill / adds.at("mean_add_ms"));
    return 0;
}
