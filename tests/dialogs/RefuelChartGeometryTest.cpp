// The refuelling register chart's geometry: axes, threshold lines, grid and
// the sample line in paint-box pixels.
#include "dialogs/RefuelChartGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace refuelchart;

// Each test lays out a chart 451 pixels high with every sample 0 unless set. The zero line sits 40
// pixels above the bottom, at y 411, and each unit of a threshold or sample is one pixel above it.
struct Chart : ::testing::Test {
    static constexpr int kHeight = 451;
    static constexpr int kZero = kHeight - 40;
    std::vector<std::int32_t> samples = std::vector<std::int32_t>(kSamples, 0);
    TChart Draw(std::array<int, 4> thresholds = {50, 100, 150, 200}) {
        // "min" becomes the time unit, shown as the first time label "[min]".
        return Layout(kHeight, thresholds, samples.data(), "min");
    }
};

TEST_F(Chart, AxesFrameAndLabels) {
    const TChart c = Draw();
    EXPECT_EQ(c.unit, (TText{{552, 23}, "[V]"}));
    EXPECT_EQ(c.frameTopLeft, (TPoint{29, 30}));
    EXPECT_EQ(c.frameBottomRight, (TPoint{542, kHeight - 31}));
    EXPECT_EQ(c.zeroLine, (TLine{{31, kZero}, {541, kZero}}));
    ASSERT_EQ(c.voltageLabels.size(), 5u);
    EXPECT_EQ(c.voltageLabels[0], (TText{{552, kZero - 5}, "0"}));
    ASSERT_EQ(c.gridLines.size(), 17u);  // 30 s to 510 s
    EXPECT_EQ(c.gridLines.front(), (TLine{{60, 31}, {60, kHeight - 32}}));
    EXPECT_EQ(c.gridLines.back(), (TLine{{540, 31}, {540, kHeight - 32}}));
    // The unit label comes first, then 18 ticks from 0 to 8.5 minutes every 30 pixels from x 25,
    // each 5 pixels left of its grid line.
    ASSERT_EQ(c.timeLabels.size(), 19u);
    EXPECT_EQ(c.timeLabels[0], (TText{{5, kHeight - 37}, "[min]"}));
    EXPECT_EQ(c.timeLabels[1], (TText{{25, kHeight - 20}, "0"}));
    EXPECT_EQ(c.timeLabels[2], (TText{{55, kHeight - 20}, "0.5"}));
    EXPECT_EQ(c.timeLabels.back(), (TText{{535, kHeight - 20}, "8.5"}));
}

// A threshold t is drawn t pixels above the zero line and labelled t/50 volts with two decimals, 5
// pixels above its line: 200 gives 4.00.
TEST_F(Chart, ThresholdsFromTheFourthDownWithTheirVoltages) {
    const TChart c = Draw({50, 100, 150, 200});
    ASSERT_EQ(c.thresholdLines.size(), 4u);
    const int drawn[] = {200, 150, 100, 50};  // settings 19, 18, 17, 16
    const char* volts[] = {"4.00", "3.00", "2.00", "1.00"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.thresholdLines[k], (TLine{{31, kZero - drawn[k]}, {541, kZero - drawn[k]}}));
        EXPECT_EQ(c.voltageLabels[k + 1], (TText{{552, kZero - drawn[k] - 5}, volts[k]}));
    }
    // Label 2 belongs to the second line drawn, the third threshold, 255, giving 5.10.
    EXPECT_EQ(Draw({0, 1, 255, 3}).voltageLabels[2], (TText{{552, kZero - 255 - 5}, "5.10"}));
}

// Point 0 starts on the zero line at x 31, and sample i becomes point i+1 at x 31+i, so sample 511
// lands at x 542.
TEST_F(Chart, SamplesOnePixelEachFromTheZeroLine) {
    samples[0] = 0;
    samples[1] = 100;  // on the line of a threshold of 100
    samples[511] = 255;
    const TChart c = Draw();
    ASSERT_EQ(c.samples.size(), std::size_t(kSamples) + 1);
    EXPECT_EQ(c.samples[0], (TPoint{31, kZero}));
    EXPECT_EQ(c.samples[1], (TPoint{31, kZero}));  // a sample of 0 lies on the zero line
    EXPECT_EQ(c.samples[2], (TPoint{32, c.thresholdLines[2].from.y}));
    EXPECT_EQ(c.samples[512], (TPoint{542, kZero - 255}));
}

// An INT32_MAX sample is held at y -451, one chart height above the top, and INT32_MIN at 902,
// twice the height.
TEST_F(Chart, ValuesFarOutsideStayInRange) {
    samples[3] = std::numeric_limits<std::int32_t>::max();
    samples[4] = std::numeric_limits<std::int32_t>::min();
    const TChart c = Draw();
    EXPECT_EQ(c.samples[4].y, -kHeight);
    EXPECT_EQ(c.samples[5].y, 2 * kHeight);
}

}  // namespace
