// The switch panel's composed pictures: the status picture (96 x 96, drawn on
// every live frame of an RGB panel; target under 1 ms) and the dialog's large
// preview with the LED under the mouse highlighted (256 x 256, drawn on every
// mouse move over it; target under 8 ms), against a plain copy of the same
// pictures in the same run.
#include <QGuiApplication>
#include <cstdio>

#include "RatioReport.h"
#include "pages/SwitchPicture.h"
#include "shell/SwitchThemes.h"

namespace {

using pages::SwitchLayers;

model::switchblock::Block Block() {
    model::switchblock::Block block{};
    ApplyTheme(SwitchPanelThemes().at(1), block);
    return block;
}

void StatusPicture(benchmark::State& state) {
    const auto block = Block();
    int level = 0;
    for (auto _ : state) {
        QImage picture = pages::ComposeSwitchPicture(SwitchLayers::Small(), nullptr, &block, 1 + level++ % 5, 1);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(StatusPicture)->Unit(benchmark::kMillisecond);

void LargePreview(benchmark::State& state) {
    const auto block = Block();
    int led = 0;
    for (auto _ : state) {
        pages::SwitchHighlights highlights{};
        highlights[std::size_t(led++ % 5)] = pages::kLedUnderMouseHighlight;
        QImage picture = pages::ComposeSwitchPicture(SwitchLayers::Large(), &highlights, &block, 5, 1);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(LargePreview)->Unit(benchmark::kMillisecond);

void PlainCopy(benchmark::State& state) {
    for (auto _ : state) {
        QImage small = SwitchLayers::Small().layers[0].copy();
        QImage large = SwitchLayers::Large().layers[0].copy();
        benchmark::DoNotOptimize(small.constBits());
        benchmark::DoNotOptimize(large.constBits());
    }
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    const double status = reporter.byFunction["StatusPicture"].realTime;
    const double large = reporter.byFunction["LargePreview"].realTime;
    const double plain = reporter.byFunction["PlainCopy"].realTime;
    if (status > 0 && large > 0 && plain > 0)
        std::printf("Switch status picture %.3f ms (target under 1 ms), large preview %.3f ms (target under 8 ms); "
                    "plain copy of both %.3f ms\n",
                    status, large, plain);
    return 0;
}
