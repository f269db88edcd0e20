// The map chart: one full render and paint of the 3-D map view at 1280 x 800
// and one live-feed update with repaint of the 2-D map view (targets under
// 16 ms each), each against a plain picture fill of the same size in the
// same run.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <memory>

#include "RatioReport.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;

struct Scene {
    TSterownik model;
    std::unique_ptr<TWykres3D> chart;
    std::array<std::uint8_t, 512> record{};

    explicit Scene(int view) {
        auto& im = model.images();
        // Zeroed first, so only the settings written next differ from zero.
        std::fill(std::begin(im.settingValues), std::end(im.settingValues), 0);
        im.settingValues[64 + 30] = 200;
        im.settingValues[65] = im.settingValues[95] = 100;
        // Cells c * 32 + r for columns c of 0..19 and r of 1..24, e.g. c = 2, r = 3 gives 42
        // petrol and 42 * 95 / 100 = 39 gas; the top, c = 19, r = 24, gives 202, capped to 199.
        for (int c = 0; c < 20; ++c)
            for (int r = 1; r < 25; ++r) {
                const int p = std::min(20 + 6 * r + 2 * c, 199);
                im.petrolMap[c * 32 + r] = static_cast<std::uint8_t>(p);
                im.gasMap[c * 32 + r] = static_cast<std::uint8_t>(p * 95 / 100);
            }
        chart = std::make_unique<TWykres3D>();
        chart->Model = &model;
        chart->resize(kWidth, kHeight);
        chart->show();
        chart->Refresh();
        chart->SetViewMode(view);
        // Only the 3-D view is rotated.
        if (view == mv3DMap) chart->SetRotation(80, 25);
    }
};

void Render3D(benchmark::State& state) {
    Scene scene(mv3DMap);
    int turn = 0;
    for (auto _ : state) {
        // turn % 10 cycles the second argument through 20..29, so consecutive iterations never
        // repeat a position.
        scene.chart->SetRotation(80, 20 + (turn++ % 10));  // a new position: the whole scene again
        // Taking the frame's bits makes each iteration produce the finished frame.
        benchmark::DoNotOptimize(scene.chart->Frame().constBits());
    }
}
BENCHMARK(Render3D)->Unit(benchmark::kMillisecond);

void LiveUpdate(benchmark::State& state) {
    Scene scene(mv2DMap);
    int i = 0;
    for (auto _ : state) {
        // Raw values run 100..499 and 0..99, wrapping after 400 and 100 iterations.
        scene.model.GetLiveParameter(1).rawValue = 100 + (i % 400);  // the cursor moves every frame
        scene.model.GetLiveParameter(2).rawValue = i % 100;
        // Byte 17 of the fed record changes too, through 0..199.
        scene.record[17] = static_cast<std::uint8_t>(i % 200);
        ++i;
        scene.chart->FeedLiveFrame(scene.record.data());
        benchmark::DoNotOptimize(scene.chart->Frame().constBits());
    }
}
BENCHMARK(LiveUpdate)->Unit(benchmark::kMillisecond);

void PlainFill(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    int k = 0;
    for (auto _ : state) {
        // The colour changes each iteration (k & 255 wraps at 256), so no fill repeats the
        // previous picture.
        image.fill(QColor(k & 255, 255, 255));
        ++k;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PlainFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so it runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    auto& k = reporter.byFunction;
    const double plain = k["PlainFill"].realTime;
    for (const char* name : {"Render3D", "LiveUpdate"}) {
        const double t = k[name].realTime;
        // Skipped when either benchmark is missing, since operator[] then gives zero; e.g. 8 ms
        // against a 0.5 ms fill prints a ratio of 16.0.
        if (t > 0 && plain > 0)
            std::printf("%s at %d x %d: %.2f ms (target under 16 ms); plain fill %.3f ms; ratio %.1f\n", name, kWidth,
                        kHeight, t, plain, t / plain);
    }
    return 0;
}
