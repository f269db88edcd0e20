// The oscilloscope view: a full redraw of a full 10 MiB store at 1920 pixels
// with 8 traces, against a plain picture fill and polyline of the same points
// in the same run (target under 16 ms); appending one live record (target: no
// heap allocation); a live sample drawn at the window's size, only what it
// changes against the whole picture, in the same run.
#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReport.h"
#include "controls/Scope.h"

namespace {

constexpr int kRecord = 512;
constexpr int kRecords = int(TScope::kStoreSize / kRecord);
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kTraces = 8;

std::vector<std::uint8_t> Recording() {
    std::vector<std::uint8_t> bytes(TScope::kStoreSize);
    for (int k = 0; k < kRecords; ++k)
        for (int t = 0; t < kTraces; ++t) {
            const int value = int(500 + 400 * std::sin(k / (30.0 + 7 * t)));
            bytes[std::size_t(k) * kRecord + 20 + 2 * t] = std::uint8_t(value);
            bytes[std::size_t(k) * kRecord + 21 + 2 * t] = std::uint8_t(value >> 8);
        }
    return bytes;
}

// The benchmark's eight traces, each reading its own byte of the record.
void AddTraces(TScope& scope) {
    for (int t = 0; t < kTraces; ++t) {
        wykres trace;
        trace.id = t + 1;
        trace.name = "Trace " + std::to_string(t + 1);
        trace.type = 11;
        trace.offset = 20 + 2 * t;
        trace.colour = ui::Rgb(30 * t, 255 - 30 * t, 100);
        scope.AddTrace(trace);
    }
}

std::unique_ptr<TScope> FullView() {
    auto scope = std::make_unique<TScope>();
    scope->resize(kWidth, kHeight);
    scope->StartRecording(TSamplePeriodMs{100}, TRecordSize{kRecord});
    AddTraces(*scope);
    static const std::vector<std::uint8_t> recording = Recording();
    scope->LoadData(recording);
    // Zoom until the whole store fits the plot: 16 records a column.
    while ((kWidth - 150) * scope->Zoom() < kRecords) scope->KeyCommand(Qt::Key_Up, Qt::NoModifier);
    return scope;
}

void FullRedraw(benchmark::State& state) {
    auto scope = FullView();
    for (auto _ : state) {
        scope->Redraw();
        benchmark::DoNotOptimize(scope->Picture().constBits());
    }
    state.counters["zoom"] = scope->Zoom();
}

// The same picture's work without decoding: a white fill and one polyline a
// trace through two points a column.
void PlainFillAndPolyline(benchmark::State& state) {
    std::vector<QPolygon> lines(kTraces);
    for (int t = 0; t < kTraces; ++t)
        for (int c = 0; c < kWidth - 150; ++c) {
            lines[t] << QPoint(c + 10, 100 + 100 * t + int(40 * std::sin(c / 20.0 + t)));
            lines[t] << QPoint(c + 10, 100 + 100 * t + int(40 * std::sin(c / 20.0 + t)) - 5);
        }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        for (const auto& line : lines) p.drawPolyline(line);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void AppendLiveRecord(benchmark::State& state) {
    auto scope = std::make_unique<TScope>();
    scope->resize(kWidth, kHeight);
    scope->StartRecording(TSamplePeriodMs{100}, TRecordSize{kRecord});
    std::vector<std::uint8_t> record(kRecord, 0x5A);
    const long before = bench::Allocations();
    for (auto _ : state) scope->AddSample(record.data(), false);
    state.counters["allocs_per_op"] = bench::AllocationsPerIteration(before, state);
}

// A live view the size the window gives it, with both state bands and eight
// traces, its screen already full of samples.
std::unique_ptr<TScope> LiveView(bool drawWhole) {
    auto scope = std::make_unique<TScope>();
    scope->DrawWhole = drawWhole;
    scope->resize(1000, 560);
    scope->StartRecording(TSamplePeriodMs{100}, TRecordSize{kRecord});
    for (int band = -1; band >= -2; --band) {
        wykres trace;
        trace.id = band;
        trace.type = band;
        trace.offset = 8;
        scope->AddTrace(trace);
    }
    AddTraces(*scope);
    return scope;
}

void LiveSample(benchmark::State& state) {
    static const std::vector<std::uint8_t> recording = Recording();
    auto scope = LiveView(state.range(0) != 0);
    int k = 0;
    const auto sample = [&] { scope->AddSample(&recording[std::size_t(k++ % kRecords) * kRecord], true); };
    for (int i = 0; i < 1000; ++i) sample();
    for (auto _ : state) sample();
}

BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(LiveSample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainFillAndPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendLiveRecord);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& k = reporter.byFunction;
    const double redraw = k["FullRedraw"].realTime, plain = k["PlainFillAndPolyline"].realTime;
    if (redraw > 0 && plain > 0)
        std::printf("\nFull redraw of a full store, 1920 px, 8 traces: %.2f ms (target under 16 ms); "
                    "plain fill and polyline %.2f ms; ratio %.2f\n",
                    redraw, plain, redraw / plain);
    const double part = reporter.byName["LiveSample/0"].cpuTime, whole = reporter.byName["LiveSample/1"].cpuTime;
    if (part > 0 && whole > 0)
        std::printf("A live sample at 1000 x 560, 2 bands and 8 traces: %.0f us drawing what it changes, "
                    "%.0f us drawing the whole picture; ratio %.2f\n",
                    part, whole, part / whole);
    if (k.count("AppendLiveRecord"))
        std::printf("Appending one live record: %.1f ns, %.3f allocations (target 0)\n", k["AppendLiveRecord"].cpuTime,
                    k["AppendLiveRecord"].counters["allocs_per_op"]);
    return 0;
}
