// The readings' share of one live frame: every reading item, the bottom
// panel's grids and an open gauge take the frame's values and are painted
// (side column 260 x 700, bottom panel 1280 x 260, gauge 300 x 300; target
// under 16 ms), against a plain picture fill of the same area in the same run.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "RatioReport.h"
#include "controls/Afr.h"
#include "model/Sterownik.h"
#include "pages/GaugeWindow.h"
#include "pages/GaugeWindows.h"
#include "pages/ReadingsPanel.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kSideWidth = 260, kSideHeight = 700;
constexpr int kBottomWidth = 1280, kBottomHeight = 260;
constexpr int kGaugeSide = 300;
// Live parameters with ids 1 through this value are marked shown in the constructor and get new
// values on every frame.
constexpr int kLastTimeReading = 28;

// Member order matters: readings is built from model, language and afr, and gauges from owner and
// readings.Names(), so each has to be declared after what it takes.
struct Scene {
    TSterownik model;
    TModulJezyka language;
    TAfr afr;
    TReadingsPanel readings{model, language, afr};
    QWidget owner;
    TGaugeWindows gauges{&owner, model, readings.Names()};
    QImage side{kSideWidth, kSideHeight, QImage::Format_ARGB32_Premultiplied};
    QImage bottom{kBottomWidth, kBottomHeight, QImage::Format_ARGB32_Premultiplied};
    QImage dial{kGaugeSide, kGaugeSide, QImage::Format_ARGB32_Premultiplied};

    // The widgets are resized before CreateFixedItems and LayoutReadingsPanel, so the layout is
    // done at the benchmark's sizes, and the shown flags are set before the items are created from
    // them.
    Scene() {
        model.ControllerInfo().channels = 4;
        for (int id = 1; id <= kLastTimeReading; ++id) model.GetLiveParameter(id).shown = 1;
        readings.SideColumn()->resize(kSideWidth, kSideHeight);
        readings.BottomPanel()->resize(kBottomWidth, kBottomHeight);
        readings.CreateFixedItems();
        readings.ShowReadingsPanel(true);
        readings.LayoutReadingsPanel(false);
        model.GetTransmission().liveData = 1;
        // Frame renders gauges.At(1), the gauge toggled here.
        gauges.Toggle(1);
    }
    void Frame(int i) {
        // Values run from 0.0 to 99.9 and differ from one frame to the next; for example, frame i
        // = 2 gives id 1 the value (14 + 13) % 1000 / 10.0 = 2.7.
        for (int id = 1; id <= kLastTimeReading; ++id) model.GetLiveParameter(id).value = (i * 7 + id * 13) % 1000 / 10.0;
        readings.RefreshReadings();
        gauges.RefreshValues();
        readings.SideColumn()->render(&side);
        readings.BottomPanel()->render(&bottom);
        gauges.At(1)->render(&dial);
    }
};

// The scene is built once, outside the timed loop, so only refreshing and painting are measured; i
// grows so that each iteration paints new values.
void LiveFrame(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        scene.Frame(i++);
        benchmark::DoNotOptimize(scene.bottom.constBits());
    }
}
BENCHMARK(LiveFrame)->Unit(benchmark::kMillisecond);

// The reference fills three images of the same sizes as the scene's; the red channel follows k &
// 255 (0 to 255), so every pass writes a different colour.
void PlainFill(benchmark::State& state) {
    QImage side(kSideWidth, kSideHeight, QImage::Format_ARGB32_Premultiplied);
    QImage bottom(kBottomWidth, kBottomHeight, QImage::Format_ARGB32_Premultiplied);
    QImage dial(kGaugeSide, kGaugeSide, QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : state) {
        for (QImage* image : {&side, &bottom, &dial}) image->fill(QColor(k & 255, 255, 255));
        ++k;
        benchmark::DoNotOptimize(bottom.constBits());
    }
}
BENCHMARK(PlainFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the application is created, so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    const double frame = reporter.byFunction["LiveFrame"].realTime;
    const double plain = reporter.byFunction["PlainFill"].realTime;
    // The line is printed only when both times are positive, which also keeps the ratio's divisor
    // above zero.
    if (frame > 0 && plain > 0)
        std::printf("LiveFrame (readings, bottom panel, one gauge): %.2f ms (target under 16 ms); plain fill %.3f ms; ratio %.1f\n",
                    frame, plain, frame / plain);
    return 0;
}
