// What the map chart draws besides its data: scales and labels, the 3-D box
// seen from both sides and from above, the OBD values and their signs, the
// advice box and the PRO texts. Pictures for the whole views, pixel colours
// where one colour decides whether the installer reads the right thing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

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
    using Step = std::function<void()>;
    struct Case {
        const char* name;
        Step arrange;
        std::vector<Step> leaveOut;  // each leaves one element of the picture out
    };
    const auto label = [&](int key) -> Step {
        return [&, key] { chart->Translate([key](int k) { return k == key ? std::string() : "k" + std::to_string(k); }); };
    };
    const Step cursor = [&] { chart->SetGridColor(ui::clWhite); };
    const Step tableDots = [&] { chart->SetTablesHidden(true); };
    const Step obdMark = [&] { model.images().obdMaps[0][7 * 32 + 9] = 0; };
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
         }, {label(9), label(53), cursor, [&] { S(118) = 0; }}},
        // The red advice alone, even with the green steps still open.
        {"mapchart-advice-multiplier", [&] { S(63) = 1, S(95) = 140, chart->SetViewMode(mvTimes); }, {label(35), cursor}},
        // Seen from the side (turn 46 and above): axes on the far edges, the
        // multiplier curve along the time axis.
        {"mapchart-3d-side",
         [&] {
             chart->SetViewMode(mv3DMap);
             chart->SetRotation(60, 75);
         }, {label(2), cursor, tableDots}},
        // From above: no surface, the dotted guide grid and the envelopes.
        {"mapchart-3d-flat",
         [&] {
             chart->SetViewMode(mv3DMap);
             chart->SetRotation(0, 90);
         }, {label(3), cursor}},
        // Both OBD banks per block: bank 1 upper left, bank 2 lower right.
        {"mapchart-obd-blocks", [&] { ShowBothObdBanks(); }, {label(31), cursor, obdMark}},
        {"mapchart-obd-values",
         [&] {
             ShowBothObdBanks();
             chart->ToggleOverlay();
         }, {label(31), cursor, obdMark}},
        // Two banks: the RPM grid's corner names the bank shown.
        {"mapchart-rpm-grid-banks",
         [&] {
             S(118) = 0x40;
             for (int c = 0; c < 20; ++c)
                 for (int r = 0; r < 25; ++r) model.images().correctionMap1[c * 32 + r] = static_cast<std::uint8_t>(100 + (r - c) / 3);
             chart->SetBankCount(2);
             chart->SetViewMode(mvCorrection);
         }, {label(31), cursor}},
        // The gas-pressure curve with its reference pressure and scale.
        {"mapchart-pressure-curve",
         [&] {
             S(119) = 8, S(117) = 20, S(41) = 120;
             chart->SetViewMode(mvCorrection);
             chart->ClickButton(TWykres3D::bGasPressure);
             S(128) = 0, S(129) = 128, S(130) = 100, S(131) = 140, S(142) = 255, S(143) = 110;
             chart->CommitCorrectionCurve(0, 8);
         }, {label(33), cursor, tableDots, [&] { S(130) = S(131) = 0; }}},
        // The reducer-temperature curve: a temperature scale in degrees.
        {"mapchart-temperature-curve",
         [&] {
             S(119) = 8, S(117) = 20, S(32) = 168;
             chart->SetViewMode(mvCorrection);
             chart->ClickButton(TWykres3D::bReducerTemp);
             S(144) = 98, S(145) = 150, S(146) = 168, S(147) = 128, S(158) = 228, S(159) = 118;
             chart->CommitCorrectionCurve(0, 8);
         }, {label(33), cursor, tableDots, [&] { S(146) = S(147) = 0; }}},
    };
    const auto arrange = [&](const Case& c) {
        Fresh();
        FillMaps();
        FillObdMaps();
        c.arrange();
        chart->Refresh();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arrange(c);
        EXPECT_MATCHES_REFERENCE(gui_test::Render(chart.get()), c.name);
        for (std::size_t i = 0; i < c.leaveOut.size(); ++i) {
            SCOPED_TRACE(i);
            arrange(c);
            c.leaveOut[i]();
            chart->Render();
            EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(chart.get()), c.name);
        }
    }
}

// A status cell is hatched over the white cell in the map's +80 shade (both
// maps: colour C's +160 shade) and outlined in the +160 shade; the OBD
// status always comes from bank 1, whichever bank the values show.
TEST_F(ChartDrawing, StatusCellsAreHatchedOverWhiteWithTheirOutline) {
    auto& im = model.images();
    im.petrolMap[5 * 32 + 6] = 60;                            // petrol only
    im.gasMap[9 * 32 + 6] = 60;                               // gas only
    im.petrolMap[13 * 32 + 6] = im.gasMap[13 * 32 + 6] = 60;  // both
    chart->SetViewMode(mvTable);
    chart->Refresh();
    const struct {
        int column;
        QColor hatch, outline;
    } cases[] = {{5, {255, 80, 80}, {255, 160, 160}}, {9, {80, 80, 255}, {160, 160, 255}}, {13, {160, 255, 160}, {160, 255, 160}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QRect inner = GridCell(c.column, 6);
        EXPECT_GT(Count(inner, c.hatch), 5);
        EXPECT_GT(Count(inner, Qt::white), 5);  // the background shows between the lines
        const TWykres3D::Layout& L = chart->CurrentLayout();
        const int left = L.gridLeft + L.cellWidth * (c.column + 1);
        EXPECT_EQ(Count(QRect(left, inner.top(), 1, inner.height()), c.outline), inner.height());
    }
    // OBD: bank 2 shown, bank 1 empty at (5, 10): no status there.
    FillObdMaps();
    im.obdMaps[0][5 * 32 + 10] = im.obdMaps[1][5 * 32 + 10] = 0;
    S(118) = 0x40;
    chart->SetBankCount(2);
    chart->SetViewMode(mvObd);
    chart->ClickButton(TWykres3D::bBank);
    ASSERT_EQ(chart->ObdBankDisplay(), 1);
    chart->Refresh();
    EXPECT_EQ(Count(GridCell(5, 10), QColor(160, 255, 160)), 0);
    EXPECT_GT(Count(GridCell(6, 10), QColor(160, 255, 160)), 5);
}

// A deviation bar stands for the difference of the two averages, truncated
// once: 15.33 - 13.67 draws like 14 - 13 (both 0.1 ms), not like 15 - 13.
TEST_F(ChartDrawing, DeviationBarIsTheDifferenceOfTheAverages) {
    const auto frameWith = [&](std::array<int, 3> petrol, std::array<int, 3> gas) {
        Fresh();
        // Cells far apart: the analysis neither smooths nor fills them.
        for (int i = 0; i < 3; ++i) {
            model.images().petrolMap[(4 + 3 * i) * 32 + 4] = static_cast<std::uint8_t>(petrol[static_cast<std::size_t>(i)]);
            model.images().gasMap[(4 + 3 * i) * 32 + 10] = static_cast<std::uint8_t>(gas[static_cast<std::size_t>(i)]);
        }
        chart->SetViewMode(mvBars);
        chart->Refresh();
        return chart->Frame().copy();
    };
    const QImage real = frameWith({15, 15, 16}, {13, 14, 14});
    EXPECT_EQ(real, frameWith({14, 14, 14}, {13, 13, 13}));
    EXPECT_NE(real, frameWith({15, 15, 15}, {13, 13, 13}));  // a bar of 0.2 ms differs
}

// Percent mode of the correction view's table colours a cell by the
// percentage it shows: 6 tenths of 5 ms are 12 % (colour A), 15 tenths of
// 20 ms only 7 % (grey).
TEST_F(ChartDrawing, PercentModeColoursByThePercentage) {
    auto& im = model.images();
    im.petrolMap[4 * 32 + 6] = 50, im.gasMap[4 * 32 + 6] = 44;
    im.petrolMap[10 * 32 + 6] = 200, im.gasMap[10 * 32 + 6] = 185;
    chart->SetViewMode(mvCorrection);
    chart->ClickButton(TWykres3D::bTable);  // [ms] -> [%]
    ASSERT_EQ(chart->TableMode(), 2);
    chart->ToggleOverlay();
    chart->Refresh();
    EXPECT_GT(Count(GridCell(4, 6), kRed), 0);
    EXPECT_EQ(Count(GridCell(4, 6), kGrey), 0);
    EXPECT_GT(Count(GridCell(10, 6), kGrey), 0);
    EXPECT_EQ(Count(GridCell(10, 6), kRed), 0);
}

// The table view with the bar chart below: half the table's cell height,
// from the height less 25 pixels for the bar plot's texts when a lambda
// strip is shown.
TEST_F(ChartDrawing, TableCellsAboveTheBarChartTakeHalfTheHeight) {
    const struct {
        int rows, height, cellHeight;
    } cases[] = {{2, 500, (500 - 4 - 25) / 26 / 2}, {0, 500, (500 - 4 - 4) / 26 / 2}, {2, 620, (620 - 4 - 25) / 26 / 2}};
    for (const auto& c : cases) {
        chart->SetOverlayRows(c.rows);
        chart->resize(800, c.height);
        chart->SetViewMode(mvTable);
        ASSERT_TRUE(chart->Series(TWykres3D::bBarChart).state);
        EXPECT_EQ(chart->CurrentLayout().cellHeight, c.cellHeight) << c.rows << " " << c.height;
    }
}

// The button column: bevels in the base colour's shades, Set-up's caption
// grey while there is nothing to set up, the table switch's lamp by its
// mode, and no lamp on the bank cycler.
TEST_F(ChartDrawing, ButtonsHaveTheirBevelsCaptionsAndLamps) {
    S(63) = 1;
    chart->SetViewMode(mvBars);
    chart->Refresh();
    const QImage& f = chart->Frame();
    const QColor face = chart->palette().color(QPalette::Button);
    const auto shade = [&](int d) { return QColor(std::clamp(face.red() + d, 0, 255), std::clamp(face.green() + d, 0, 255), std::clamp(face.blue() + d, 0, 255)); };
    const TWykres3D::TSeries& calibration = chart->Series(TWykres3D::bCalibration);
    for (const int y : {calibration.top + 2, calibration.top + 3}) EXPECT_EQ(f.pixelColor(calibration.left + 30, y), shade(10)) << y;
    for (const int y : {calibration.bottom - 4, calibration.bottom - 3}) EXPECT_EQ(f.pixelColor(calibration.left + 30, y), shade(-10)) << y;
    // Set-up (no verdict yet): every caption pixel in the grey text colour or the face's.
    const TWykres3D::TSeries& setup = chart->Series(TWykres3D::bSetup);
    ASSERT_GT(setup.right, 0);
    const QColor grey = chart->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_GT(Count(QRect(setup.left + 20, setup.top + 6, 70, 9), grey), 0);
    EXPECT_EQ(Count(QRect(setup.left + 20, setup.top + 6, 70, 9), chart->palette().color(QPalette::WindowText)), 0);

    S(63) = 0;
    S(118) = 0x50;  // OBD maps and a second bank
    model.SetObdSource(1);
    chart->SetBankCount(2);
    chart->SetViewMode(mvCorrection);
    chart->ClickButton(TWykres3D::bObd);
    chart->Refresh();
    const TWykres3D::TSeries& bank = chart->Series(TWykres3D::bBank);
    const TWykres3D::TSeries& table = chart->Series(TWykres3D::bTable);
    ASSERT_GT(bank.right, 0);
    ASSERT_EQ(chart->TableMode(), 3);
    EXPECT_EQ(chart->Frame().pixelColor(bank.left + 10, bank.top + 10), face);
    EXPECT_EQ(chart->Frame().pixelColor(table.left + 10, table.top + 10), QColor(128, 128, 128));
    chart->ClickButton(TWykres3D::bTable);
    chart->Refresh();
    EXPECT_EQ(chart->Frame().pixelColor(table.left + 10, table.top + 10), QColor(0, 255, 0));
}

// The idle slider shows with the controller's option or with the
// administration window's override.
TEST_F(ChartDrawing, IdleSliderComesWithEitherOption) {
    S(63) = 1;
    chart->SetViewMode(mvBars);
    EXPECT_FALSE(chart->IdleSlider().shown);
    model.SetChartOptionOverride(8);
    chart->Render();
    EXPECT_TRUE(chart->IdleSlider().shown);
    model.SetChartOptionOverride(0);
    S(118) = 8;
    chart->Render();
    EXPECT_TRUE(chart->IdleSlider().shown);
}

// Correction-curve points are placed in integer arithmetic: the square of a
// point at y 128 on a plot 437 pixels high sits 218 (not 218.5) above it.
TEST_F(ChartDrawing, CorrectionCurvePointsSitOnIntegerPixels) {
    S(119) = 8, S(117) = 20;
    chart->SetOverlayRows(0);
    chart->SetViewMode(mvCorrection);
    chart->ClickButton(TWykres3D::bGasPressure);
    S(128) = 0, S(129) = 128, S(130) = 128, S(131) = 128, S(142) = 255, S(143) = 128;
    chart->CommitCorrectionCurve(0, 8);
    chart->Refresh();
    const TWykres3D::Layout& L = chart->CurrentLayout();
    ASSERT_EQ(L.plotHeight, 437);
    const int px = 128 * L.plotWidth / 256 + L.plotLeft + 1, py = L.baseline - L.plotHeight * 64 / 128 + 1;
    const QColor black(Qt::black);
    EXPECT_EQ(chart->Frame().pixelColor(px, py - 3), black);
    EXPECT_EQ(chart->Frame().pixelColor(px, py + 3), black);
}

// The advice box starts at the bottom of the column's next free button slot.
TEST_F(ChartDrawing, AdviceBoxStartsBelowTheNextFreeButtonSlot) {
    S(63) = 1, S(95) = 140;
    chart->SetViewMode(mvBars);
    chart->Refresh();
    int lastTop = -1;
    for (int i = 0; i < TWykres3D::bErase; ++i)
        if (chart->Series(i).right > 0) lastTop = chart->Series(i).top;
    ASSERT_GT(lastTop, 0);
    int panelTop = -1;
    for (int y = 0; y < 500 && panelTop < 0; ++y)
        if (chart->Frame().pixelColor(50, y) == QColor(255, 208, 208)) panelTop = y;
    // The box's top is the slot's bottom; its rounded frame stands 5 pixels out.
    EXPECT_EQ(panelTop, lastTop + 22 + 20 - 4);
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

// The advice box is part of the picture; resting the mouse on it shows its
// text as the hint, the text of the advice drawn at that moment. Off the
// box, or where no box is drawn, no hint shows.
TEST_F(ChartDrawing, AdviceBoxShowsItsTextAsHint) {
    const auto hover = [&](QPoint at) {
        // A shown hint fades out on a timer; take it down at once so that each
        // hover starts with none.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel")) w->hide();
        QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
        QApplication::sendEvent(chart.get(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Where the panel of that colour is drawn: the middle of its pixels.
    const auto panelCentre = [&](QColor panel) {
        chart->Render();
        QRect found;
        const QImage& f = chart->Frame();
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < 150; ++x)
                if (f.pixelColor(x, y) == panel) found |= QRect(x, y, 1, 1);
        return found.center();
    };
    const struct {
        int multiplier, view;
        QColor panel;
        QString hint;
    } cases[] = {
        {140, mvBars, QColor(255, 208, 208), "k35"},  // the multiplier warning alone
        {100, mvTimes, QColor(224, 255, 224), "k41\n\nk42\n\nk43"},  // the steps still to do
    };
    S(63) = 1;
    QPoint lastBox;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        S(95) = static_cast<std::uint8_t>(c.multiplier);
        chart->SetViewMode(c.view);
        chart->Refresh();
        lastBox = panelCentre(c.panel);
        ASSERT_FALSE(lastBox.isNull());
        EXPECT_EQ(hover(lastBox), c.hint);
        EXPECT_EQ(hover({400, 250}), QString());  // over the plot
    }
    chart->SetViewMode(mvObd);  // no advice over the grids
    EXPECT_EQ(hover(lastBox), QString());
}

}  // namespace
