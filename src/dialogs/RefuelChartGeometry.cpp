#include "dialogs/RefuelChartGeometry.h"

#include <algorithm>

#include "util/DelphiFormat.h"

namespace refuelchart {

namespace {

// Volts per pixel of the voltage axis, the unit of the thresholds and the samples.
constexpr double kVoltsPerPixel = 0.02;
// The zero line lies this far above the bottom edge; labels sit 5 pixels higher than their line.
constexpr int kZeroAbove = 40;
constexpr int kLabelRaise = 5;
// The plot: lines from x = 31 to 541 (511 pixels, one per sample step), labels right of it.
constexpr int kLeft = 31;
constexpr int kLineEnd = 541;
constexpr int kLabelX = 552;
constexpr int kFrameLeft = 29, kFrameTop = 30, kFrameRight = 542, kFrameBelowBottom = 31;
// One sample a second: a grid line every 30 samples, labelled in minutes.
constexpr int kGridStep = 30;
constexpr int kGridLast = 510;
constexpr int kSamplesPerMinute = 60;
constexpr int kGridTop = 31, kGridBelowBottom = 31;
constexpr int kTimeLabelBelowBottom = 20;

int LabelY(int lineY) { return lineY - kLabelRaise; }

// A sample's row; values far outside the chart are kept a chart's height beyond its edges,
// which draws the same and keeps the arithmetic in range.
int SampleY(int zeroY, int height, std::int32_t sample) {
    const std::int64_t y = std::int64_t(zeroY) - sample;
    return int(std::clamp<std::int64_t>(y, -std::int64_t(height), 2 * std::int64_t(height)));
}

}  // namespace

TChart Layout(int height, const std::array<int, 4>& thresholds, const std::int32_t* samples,
              const std::string& minutes) {
    TChart c;
    const int zeroY = height - kZeroAbove;
    c.unit = {{kLabelX, 23}, "[V]"};
    c.frameTopLeft = {kFrameLeft, kFrameTop};
    c.frameBottomRight = {kFrameRight, height - kFrameBelowBottom};
    c.zeroLine = {{kLeft, zeroY}, {kLineEnd, zeroY}};
    c.voltageLabels.push_back({{kLabelX, LabelY(zeroY)}, "0"});
    for (int k = 3; k >= 0; --k) {
        const int a = thresholds[std::size_t(k)];
        c.thresholdLines.push_back({{kLeft, zeroY - a}, {kLineEnd, zeroY - a}});
        c.voltageLabels.push_back({{kLabelX, LabelY(zeroY - a)}, util::FormatFloat("0.00", a * kVoltsPerPixel)});
    }
    c.timeLabels.push_back({{5, height - 37}, "[" + minutes + "]"});
    c.timeLabels.push_back({{25, height - kTimeLabelBelowBottom}, "0"});
    for (int i = kGridStep; i <= kGridLast; i += kGridStep) {
        const int x = i + kGridStep;
        c.gridLines.push_back({{x, kGridTop}, {x, height - kGridBelowBottom - 1}});
        c.timeLabels.push_back(
            {{i + 25, height - kTimeLabelBelowBottom}, util::FormatFloat("0.0", double(i) / kSamplesPerMinute)});
    }
    c.samples.reserve(kSamples + 1);
    c.samples.push_back({kLeft, zeroY});
    for (int i = 0; i < kSamples; ++i) c.samples.push_back({kLeft + i, SampleY(zeroY, height, samples[i])});
    return c;
}

}  // namespace refuelchart
