// The map chart's live feed: cursors from the model's decoded values, the
// lambda history and the gas pressure by RPM class, every index capped.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include "controls/Wykres3D.h"
#include "model/Sterownik.h"

namespace {

class LiveChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(std::begin(model.images().settingValues), std::end(model.images().settingValues), 0);
        chart = std::make_unique<TWykres3D>();
        chart->Model = &model;
        chart->resize(640, 400);
        chart->show();
    }
    // What the model decoded from the record, and the record itself.
    void Feed(int speedWord, int load, int timeByte, int gasPressure = 0, int manifold = 0, int reducer = 128) {
        model.GetLiveParameter(1).rawValue = speedWord;
        model.GetLiveParameter(2).rawValue = load;
        model.GetLiveParameter(3).rawValue = manifold;
        model.GetLiveParameter(4).rawValue = gasPressure;
        model.GetLiveParameter(5).rawValue = reducer;
        record[17] = static_cast<std::uint8_t>(timeByte);
        chart->FeedLiveFrame(record.data());
    }

    TSterownik model;
    std::unique_ptr<TWykres3D> chart;
    std::array<std::uint8_t, 512> record{};
};

TEST_F(LiveChartTest, OperatingPointIsCappedToItsAxes) {
    struct Case {
        int speedWord, load, timeByte;
        int rpmPosition, expectedLoad, time;
    };
    const Case cases[] = {
        {250, 40, 80, 100, 40, 80},    // 2500 RPM
        {640, 100, 200, 256, 100, 200},
        {65535, 255, 255, 256, 100, 200},  // beyond every axis
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Feed(c.speedWord, c.load, c.timeByte);
        const TWykres3D::OperatingPoint p = chart->CurrentPoint();
        EXPECT_EQ(p.rpmPosition, c.rpmPosition) << c.speedWord;
        EXPECT_EQ(p.load, c.expectedLoad) << c.load;
        EXPECT_EQ(p.time, c.time) << c.timeByte;
    }
}

TEST_F(LiveChartTest, LoadFromThePressureWordWhenTheControllerSaysSo) {
    model.images().settingValues[31] = 2;
    Feed(100, 10, 0, 0, 90);
    EXPECT_EQ(chart->CurrentPoint().load, 90);
    model.images().settingValues[0] = 1;  // the word counts half steps
    Feed(100, 10, 0, 0, 180);
    EXPECT_EQ(chart->CurrentPoint().load, 90);
}

TEST_F(LiveChartTest, GasPressureGoesToTheRpmClassWithTheTopClassShared) {
    struct Case {
        int speedWord;
        int rpmClass;
    };
    const Case cases[] = {{100, 40}, {627, 250}, {628, 250}, {65535, 250}, {0, 0}};
    int pressure = 100;
    for (const Case& c : cases) {
        Feed(c.speedWord, 0, 0, pressure, 30);
        EXPECT_EQ(model.images().rpmSamples[0][c.rpmClass], static_cast<std::uint32_t>(pressure + 30)) << c.speedWord;
        EXPECT_EQ(model.images().rpmSamples[1][c.rpmClass], static_cast<std::uint32_t>(pressure)) << c.speedWord;
        ++pressure;
    }
    EXPECT_EQ(model.images().rpmSamples[0][251], 0u);
}

TEST_F(LiveChartTest, ReducerTemperatureFeedsTheColdAdvice) {
    Feed(100, 10, 10, 0, 0, 128 + 30);
    EXPECT_EQ(chart->CurrentPoint().reducerTemperature, 30);
    chart->AnalyseMaps();
    EXPECT_TRUE(chart->Analysis().adviceFlags & mapchart::kAdviceColdReducer);
}

// Every frame shows what the model holds now: OBD map columns the model
// stored from live frames, cells the analysis collected, and a setting
// changed elsewhere (the control algorithm), with no input in between.
TEST_F(LiveChartTest, EveryFrameDrawsWhatTheModelHoldsNow) {
    chart->SetBankCount(1);
    chart->SetViewMode(mvObd);
    Feed(100, 10, 10);
    const TWykres3D::Layout& L = chart->CurrentLayout();
    const auto hatched = [&](int column, int row) {
        const QRect cell(L.gridLeft + L.cellWidth * (column + 1) + 1, L.gridBottom - L.cellHeight * (row + 1) + 1, L.cellWidth - 2,
                         L.cellHeight - 2);
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) n += chart->Frame().pixelColor(x, y) != QColor(Qt::white);
        return n;
    };
    ASSERT_EQ(hatched(6, 10), 0);
    for (int r = 0; r < 25; ++r) model.images().obdMaps[0][6 * 32 + r] = 140;  // a column the controller sent
    Feed(100, 10, 10);                                                           // the same operating point
    EXPECT_GT(hatched(6, 10), 0);

    chart->SetViewMode(mvTable);
    Feed(100, 10, 10);
    ASSERT_EQ(hatched(3, 12), 0);
    model.images().petrolMap[3 * 32 + 12] = 80;  // a cell the controller collected
    chart->AnalyseMaps();                        // the slow timer's analysis
    EXPECT_GT(hatched(3, 12), 0);

    chart->SetViewMode(mvBars);
    ASSERT_FALSE(chart->MultiplierSlider().shown);
    model.images().settingValues[63] = 1;  // PRO, written by the main window
    Feed(100, 10, 10);
    EXPECT_TRUE(chart->MultiplierSlider().shown);
    EXPECT_TRUE(chart->Series(TWykres3D::bPro).state);
}

TEST_F(LiveChartTest, ManyFramesWrapTheLambdaHistoryAndPaint) {
    chart->SetOverlayRows(2);
    for (int i = 0; i < 3000; ++i) {
        model.GetLiveParameter(7).rawValue = (i * 7) % 1024;
        model.GetLiveParameter(8).rawValue = 1023 - (i * 7) % 1024;
        Feed(i % 700, i % 120, i % 256);
    }
    EXPECT_FALSE(chart->Frame().isNull());
    chart->resize(0, 0);
    Feed(100, 10, 10);
    chart->Render();
    EXPECT_TRUE(chart->Frame().isNull());
}

}  // namespace
