// What the map chart draws besides its data: scales and labels, the 3-D box
// seen from both sides and from above, the OBD values and their signs, the
// advice box and the PRO texts. Pictures for the whole views, pixel colours
// where one colour decides whether the installer reads the right thing.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include "controls/Suwak.h"
#include "controls/Wykres3D.h"
#include "gui_common/ReferenceImage.h"
#include "model/Sterownik.h"

namespace {

class ChartDrawing : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new chart on a Standard controller with nothing optional.
    void Fresh() {
        std::fill(std::begin(model.images().settingValues), std::end(model.images().settingValues), 0);
        chart = std::make_unique<TWykres3D>();
        chart->Model = &model;
        chart->Translate([](int key) { return "k" + std::to_string(key); });
        chart->SetColorA(ui::Rgb(220, 0, 0));
        chart->SetColorB(ui::Rgb(0, 0, 220));
        chart->SetColorC(ui::Rgb(0, 160, 0));
        chart->resize(800, 500);
        chart->show();
        Multiplier(0, 0, 100);
        Multiplier(1, 60, 110);
        Multiplier(2, 120, 95);
        Multiplier(15, 200, 100);
    }

    std::uint8_t& S(int id) { return model.images().settingValues[id]; }
    void Multiplier(int i, int x, int y) {
        S(64 + 2 * i) = static_cast<std::uint8_t>(x);
        S(65 + 2 * i) = static_cast<std::uint8_t>(y);
    }
    // Petrol a plane rising with load and RPM, gas 5 % shorter, the upper
    // right corner collected on petrol only.
    void FillMaps() {
        auto& im = model.images();
        for (int c = 0; c < 20; ++c)
            for (int r = 1; r < 25; ++r) {
                const int p = 20 + 6 * r + 2 * c;
                im.petrolMap[c * 32 + r] = static_cast<std::uint8_t>(std::min(p, 199));
                if (c < 17) im.gasMap[c * 32 + r] = static_cast<std::uint8_t>(std::min(p * 95 / 100, 199));
            }
    }
    // Both OBD banks: bank 1 petrol above gas, bank 2 the reverse.
    void FillObdMaps() {
        auto& im = model.images();
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 25; ++r) {
                const std::size_t k = static_cast<std::size_t>(c * 32 + r);
                im.obdMaps[0][k] = static_cast<std::uint8_t>(128 + c / 2);
                im.obdMaps[1][k] = static_cast<std::uint8_t>(128 - r / 3);
                im.obdMaps[2][k] = static_cast<std::uint8_t>(126);
                im.obdMaps[3][k] = static_cast<std::uint8_t>(130 + r / 4);
            }
    }
    void ShowBothObdBanks() {
        S(118) |= 0x40;
        chart->SetBankCount(2);
        chart->SetViewMode(mvObd);
        for (int i = 0; i < 4 && chart->ObdBankDisplay() != 3; ++i) chart->ClickButton(TWykres3D::bBank);
        ASSERT_EQ(chart->ObdBankDisplay(), 3);
    }
    // Pixels of exactly this colour inside the rectangle.
    int Count(const QRect& area, QColor colour) {
        chart->Render();
        const QImage& f = chart->Frame();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += f.pixelColor(x, y) == colour;
        return n;
    }
    QRect GridCell(int column, int row) const {
        const TWykres3D::Layout& L = chart->CurrentLayout();
        return QRect(L.gridLeft + L.cellWidth * (column + 1) + 1, L.gridBottom - L.cellHeight * (row + 1) + 1, L.cellWidth - 2,
                     L.cellHeight - 2);
    }

    TSterownik model;
    std::unique_ptr<TWykres3D> chart;
};

const QColor kRed(220, 0, 0), kBlue(0, 0, 220), kGrey(128, 128, 128);

TEST_F(ChartDrawing, ScalesLabelsAndOverlaysMatchTheirPictures) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        // PRO: the deviation scale in percent, rich/lean names, both sliders
        // with their scales, the idle time mark, the adaptation line and the
        // green advice box (no idle calibration yet).
        {"mapchart-bars-pro",
         [&] {
             S(63) = 1, S(95) = 100, S(56) = 140, S(118) = 8;
             S(52) = 6000 & 0xff, S(53) = 6000 >> 8;
             S(119) = 0x20, S(184) = 2, S(185) = 140, S(186) = 120;
             chart->SetViewMode(mvBars);
         }},
        // The red advice alone, even with the green steps still open.
        {"mapchart-advice-multiplier", [&] { S(63) = 1, S(95) = 140, chart->SetViewMode(mvTimes); }},
        // Seen from the side (turn 46 and above): axes on the far edges, the
        // multiplier curve along the time axis.
        {"mapchart-3d-side",
         [&] {
             chart->SetViewMode(mv3DMap);
             chart->SetRotation(60, 75);
         }},
        // From above: no surface, the dotted guide grid and the envelopes.
        {"mapchart-3d-flat",
         [&] {
             chart->SetViewMode(mv3DMap);
             chart->SetRotation(0, 90);
         }},
        // Both OBD banks per block: bank 1 upper left, bank 2 lower right.
        {"mapchart-obd-blocks", [&] { ShowBothObdBanks(); }},
        {"mapchart-obd-values",
         [&] {
             ShowBothObdBanks();
             chart->ToggleOverlay();
         }},
        // Two banks: the RPM grid's corner names the bank shown.
        {"mapchart-rpm-grid-banks",
         [&] {
             S(118) = 0x40;
             for (int c = 0; c < 20; ++c)
                 for (int r = 0; r < 25; ++r) model.images().correctionMap1[c * 32 + r] = static_cast<std::uint8_t>(100 + (r - c) / 3);
             chart->SetBankCount(2);
             chart->SetViewMode(mvCorrection);
         }},
        // The gas-pressure curve with its reference pressure and scale.
        {"mapchart-pressure-curve",
         [&] {
             S(119) = 8, S(117) = 20, S(41) = 120;
             chart->SetViewMode(mvCorrection);
             chart->ClickButton(TWykres3D::bGasPressure);
             S(128) = 0, S(129) = 128, S(130) = 100, S(131) = 140, S(142) = 255, S(143) = 110;
             chart->CommitCorrectionCurve(0, 8);
         }},
        // The reducer-temperature curve: a temperature scale in degrees.
        {"mapchart-temperature-curve",
         [&] {
             S(119) = 8, S(117) = 20, S(32) = 168;
             chart->SetViewMode(mvCorrection);
             chart->ClickButton(TWykres3D::bReducerTemp);
             S(144) = 98, S(145) = 150, S(146) = 168, S(147) = 128, S(158) = 228, S(159) = 118;
             chart->CommitCorrectionCurve(0, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        FillMaps();
        FillObdMaps();
        c.arrange();
        chart->Refresh();
        EXPECT_MATCHES_REFERENCE(gui_test::Render(chart.get()), c.name);
    }
}

// The envelopes are cubic fits over pixel coordinates; they must reach the
// picture in the 2-D map and in the 3-D box seen from above.
TEST_F(ChartDrawing, EnvelopesOfTheCollectedMapsAreDrawn) {
    FillMaps();
    const struct {
        int view;
        QColor colour;
    } cases[] = {{mv2DMap, kRed}, {mv2DMap, kBlue}, {mv3DMap, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view * 1000 + c.colour.blue());
        chart->SetViewMode(c.view);
        chart->SetRotation(0, 90);
        chart->Refresh();
        const TWykres3D::Layout& L = chart->CurrentLayout();
        // The upper half of the plot, right of the legend: only the lines.
        const QRect upper(L.plotLeft + L.plotWidth / 5, 30, L.plotWidth * 3 / 5, chart->height() / 3);
        EXPECT_GT(Count(upper, c.colour), 150);
    }
}

// The OBD view's sign rules: setting 190 bit 0 reads the gas map against
// neutral, bit 1 turns every sign; the colour follows the value shown.
TEST_F(ChartDrawing, ObdCellValueSignAndColourFollowTheSettings) {
    const struct {
        int setting190;
        int petrol, gas;
        QColor colour;
    } cases[] = {
        {0, 133, 128, kRed},   // petrol 5 steps richer: +3.9
        {2, 133, 128, kBlue},  // inverted: -3.9
        {0, 130, 128, kGrey},  // 2 steps: within +-3, grey
        {1, 133, 122, kRed},   // gas against neutral: 128 - 122 = +6
        {1, 0, 122, kRed},     // ... which needs no petrol reading
        {3, 133, 122, kBlue},
    };
    chart->SetBankCount(1);
    chart->SetViewMode(mvObd);
    chart->ToggleOverlay();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting190 * 1000 + c.petrol);
        S(190) = static_cast<std::uint8_t>(c.setting190);
        model.images().obdMaps[0][5 * 32 + 10] = static_cast<std::uint8_t>(c.petrol);
        model.images().obdMaps[1][5 * 32 + 10] = static_cast<std::uint8_t>(c.gas);
        const QRect cell = GridCell(5, 10);
        EXPECT_GT(Count(cell, c.colour), 0);
        for (const QColor& other : {kRed, kBlue, kGrey}) {
            if (other != c.colour) {
                EXPECT_EQ(Count(cell, other), 0);
            }
        }
    }
    // Without any bank the values stay hidden.
    chart->SetBankCount(0);
    EXPECT_EQ(Count(GridCell(5, 10), kBlue), 0);
}

// The advice box: the multiplier warning replaces every other advice; a
// Standard controller gets none; the grids of views 5 and 6 have no room.
TEST_F(ChartDrawing, AdviceBoxShowsTheMostUrgentAdviceOnly) {
    const QColor redPanel(255, 208, 208), greenPanel(224, 255, 224);
    const QRect column(4, 100, 110, 300);
    const struct {
        int pro, multiplier, view;
        bool red, green;
    } cases[] = {
        {1, 140, mvBars, true, false},  // flags 16 with 1, 2, 4: red only
        {1, 60, mvTable, true, false},  // 32
        {1, 100, mvBars, false, true},  // the steps to do
        {0, 140, mvBars, false, false},
        {1, 140, mvObd, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier * 10 + c.view);
        S(63) = static_cast<std::uint8_t>(c.pro);
        S(95) = static_cast<std::uint8_t>(c.multiplier);
        chart->SetViewMode(c.view);
        chart->Refresh();
        EXPECT_EQ(Count(column, redPanel) > 100, c.red);
        EXPECT_EQ(Count(column, greenPanel) > 100, c.green);
    }
}

}  // namespace
