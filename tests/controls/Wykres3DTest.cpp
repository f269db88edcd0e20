// The map chart as the main window drives it: the button column's rules,
// the commands it sends, the curve editors on forwarded keys and mouse
// clicks, and its pictures. A real model holds the images the chart edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui_common/DrawnTexts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"
#include "ui/Beep.h"

namespace {

using Command = std::tuple<int, int, int>;

struct Recorder {
    std::vector<Command> commands;
    bool OnCommand(TWykres3D*, int c, int p1, int p2) {
        commands.emplace_back(c, p1, p2);
        return true;
    }
};

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousBeep_ = ui::SetBeepHook([this] { ++beeps; });
        Fresh();
    }
    // A new chart on a Standard-algorithm controller with nothing optional.
    void Fresh() {
        std::fill(std::begin(model.images().settingValues), std::end(model.images().settingValues), 0);
        for (const int id : {1, 2, 7, 8}) model.GetLiveParameter(id).rawValue = 0;
        chart = std::make_unique<TWykres3D>();
        chart->Model = &model;
        chart->OnCommand = TMapCommandEvent(&recorder, &Recorder::OnCommand);
        chart->Translate([](int key) { return "k" + std::to_string(key); });
        chart->resize(800, 500);
        chart->show();
        Multiplier(0, 0, 100);
        Multiplier(15, 200, 100);
    }
    void TearDown() override { ui::SetBeepHook(previousBeep_); }

    std::uint8_t& S(int id) { return model.images().settingValues[id]; }
    void Multiplier(int i, int x, int y) {
        S(64 + 2 * i) = static_cast<std::uint8_t>(x);
        S(65 + 2 * i) = static_cast<std::uint8_t>(y);
    }
    std::pair<int, int> MultiplierPoint(int i) { return {S(64 + 2 * i), S(65 + 2 * i)}; }
    void Key(int key) { chart->HandleKey(key, Qt::NoModifier); }
    std::vector<Command> Take() { return std::exchange(recorder.commands, {}); }

    TSterownik model;
    Recorder recorder;
    std::unique_ptr<TWykres3D> chart;
    int beeps = 0;
    std::function<void()> previousBeep_;
};

TEST_F(ChartTest, TextsComeFromTheLanguageSectionByKey) {
    EXPECT_EQ(chart->Text(0), "k1");
    EXPECT_EQ(chart->Text(11), "k44");
    EXPECT_EQ(chart->Text(14), "PRO");
    EXPECT_EQ(chart->Text(42), "[ms]");
    EXPECT_EQ(chart->Text(43), "[Bar]");
    EXPECT_EQ(chart->Text(53), "k45");
    EXPECT_EQ(chart->Text(60), "k59");
}

TEST_F(ChartTest, AlgorithmOptionsFollowTheControllerSettings) {
    chart->SetViewMode(mvBars);
    EXPECT_TRUE(chart->Series(TWykres3D::bStandard).clickable);
    EXPECT_FALSE(chart->Series(TWykres3D::bSetup).clickable);  // Standard: no Set-up
    S(118) = 4;
    chart->Render();
    EXPECT_FALSE(chart->Series(TWykres3D::bStandard).clickable);
    EXPECT_FALSE(chart->Series(TWykres3D::bPro).clickable);
    EXPECT_EQ(chart->Series(TWykres3D::bPro).left, -1);
    S(118) = 0;
    chart->ClickButton(TWykres3D::bPro);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcSetAlgorithm, 1, 0}}));
    chart->ClickButton(TWykres3D::bStandard);  // already Standard: nothing to ask
    EXPECT_TRUE(Take().empty());
}

TEST_F(ChartTest, ButtonsSendTheirCommandsByView) {
    struct Case {
        int view;
        int button;
        Command expected;
    };
    const Case cases[] = {
        {mvBars, TWykres3D::bCalibration, {mcStartCalibration, 0, 0}},
        {mvBars, TWykres3D::bErasePetrol, {mcErasePetrolMap, 0, 0}},
        {mvTable, TWykres3D::bEraseGas, {mcEraseGasMap, 0, 0}},
        {mvObd, TWykres3D::bErasePetrol, {mcEraseObdPetrolMaps, 0, 0}},
        {mvObd, TWykres3D::bEraseGas, {mcEraseObdGasMaps, 0, 0}},
        {mvCorrection, TWykres3D::bCopy12, {mcCopyBank1To2, 0, 0}},
        {mvCorrection, TWykres3D::bCopy21, {mcCopyBank2To1, 0, 0}},
        {mvCorrection, TWykres3D::bEraseCorrection, {mcEraseRpmCorrection, 100, 0}},
    };
    for (const Case& c : cases) {
        chart->SetViewMode(c.view);
        Take();
        chart->ClickButton(c.button);
        EXPECT_EQ(Take(), std::vector<Command>{c.expected}) << c.view << " " << c.button;
    }
}

TEST_F(ChartTest, ProCommandsCarryTheirArguments) {
    S(63) = 1;
    S(56) = 128;
    S(65) = 110;
    chart->SetViewMode(mvObd);
    Take();
    chart->RequestAdaptation();
    S(184) = 1;
    chart->RequestAdaptation();
    chart->SetViewMode(mvBars);
    S(184) = 0;
    chart->RequestAdaptation();
    EXPECT_EQ(Take(), (std::vector<Command>{{mcAdaptation, 2, 0}, {mcAdaptation, 0, 0}, {mcAdaptation, 1, 0}}));

    chart->SetIdleMultiplier(200);  // clamped to 158
    EXPECT_EQ(S(56), 158);
    EXPECT_EQ(S(185), 128);
    chart->StepIdleMultiplier(1);  // already at the top: nothing
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 56, 1}, {mcFillMultiplier, 110, 0}}));

    chart->SetMultiplier(120);
    EXPECT_EQ(MultiplierPoint(0), std::make_pair(0, 120));
    EXPECT_EQ(MultiplierPoint(15), std::make_pair(200, 120));
    EXPECT_EQ(Take(), (std::vector<Command>{{mcFillMultiplier, 120, 0}}));
}

TEST_F(ChartTest, RpmCorrectionButtonCyclesTheBankWithASecondBank) {
    chart->SetViewMode(mvCorrection);
    EXPECT_EQ(chart->RpmBankShown(), 1);
    chart->ClickButton(TWykres3D::bRpmCorrection);
    EXPECT_EQ(chart->RpmBankShown(), 1);  // one bank: stays
    S(118) = 0x40;
    chart->ClickButton(TWykres3D::bRpmCorrection);
    EXPECT_EQ(chart->RpmBankShown(), 2);
    EXPECT_EQ(chart->ObdBankDisplay(), 1);
    chart->ClickButton(TWykres3D::bRpmCorrection);
    EXPECT_EQ(chart->RpmBankShown(), 1);
    // Table: [ms] -> [%] -> plain -> [ms].
    for (int expected : {2, 3, 1}) {
        chart->ClickButton(TWykres3D::bTable);
        EXPECT_EQ(chart->TableMode(), expected);
        EXPECT_EQ(chart->Series(TWykres3D::bTable).state, expected != 3);
    }
}

// Obd opens the OBD maps: only when something fills them (the controller's
// OBD or the module) or a file brought them, and only with a bank count.
TEST_F(ChartTest, ObdButtonNeedsMapsWithASourceOrAFile) {
    chart->SetViewMode(mvCorrection);
    ASSERT_TRUE(chart->Series(TWykres3D::bRpmCorrection).state);
    const struct {
        const char* what;
        int setting118;
        int source;
        bool file;
        int banks;
        bool clickable;
    } cases[] = {
        {"maps, the controller's OBD", 0x10, 1, false, 1, true},
        {"maps, the OBD module", 0x10, 2, false, 1, true},
        {"maps without a source", 0x10, 0, false, 1, false},
        {"a source without maps", 0x00, 1, false, 1, false},
        {"maps from a file", 0x10, 0, true, 1, true},
        {"no bank count", 0x10, 1, false, 0, false},
    };
    for (const auto& c : cases) {
        S(118) = static_cast<std::uint8_t>(c.setting118);
        model.SetObdSource(c.source);
        model.SetFileView(c.file);
        chart->SetBankCount(c.banks);
        chart->Render();
        EXPECT_EQ(chart->Series(TWykres3D::bObd).clickable, c.clickable) << c.what;
    }
}

TEST_F(ChartTest, InsertWithOnlyTheEndPointsAddsAPointHalfway) {
    Multiplier(0, 0, 120);
    Multiplier(15, 200, 80);
    chart->SetViewMode(mvBars);
    Take();
    Key(45);  // Insert
    EXPECT_EQ(MultiplierPoint(1), std::make_pair(100, 100));
    EXPECT_EQ(chart->SelectedMultiplierPoint(), 1);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 64, 32}, {mcWriteMultiplierTable, 0, 256}}));
    EXPECT_EQ(model.images().multiplierTable[100], 100);
    EXPECT_EQ(model.images().multiplierTable[50], 110);
}

TEST_F(ChartTest, LeftOntoANeighbourOneUnitAwaySelectsIt) {
    Multiplier(1, 50, 100);
    Multiplier(2, 51, 100);
    chart->SetViewMode(mvBars);
    chart->CommitMultiplierCurve(64, 32, false);
    Take();
    Key(39);  // Right from point 0 is refused
    EXPECT_EQ(beeps, 1);
    Key(34);  // PgDn -> 1
    Key(34);  // -> 2
    EXPECT_EQ(chart->SelectedMultiplierPoint(), 2);
    Key(37);  // Left: point 1 sits at 50
    EXPECT_EQ(chart->SelectedMultiplierPoint(), 1);
    EXPECT_EQ(MultiplierPoint(2), std::make_pair(51, 100));
    EXPECT_TRUE(Take().empty());
    Key(37);  // Left again moves point 1 to 49
    EXPECT_EQ(MultiplierPoint(1), std::make_pair(49, 100));
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 66, 1}, {mcWriteMultiplierTable, 0, 256}}));
    Key(38);  // Up: y + 1
    EXPECT_EQ(MultiplierPoint(1), std::make_pair(49, 101));
}

TEST_F(ChartTest, RightClickAddsNothingWhenEveryPointIsSet) {
    for (int i = 1; i <= 14; ++i) Multiplier(i, 10 * i, 100);
    chart->SetViewMode(mvBars);
    chart->CommitMultiplierCurve(64, 32, false);
    Take();
    const TWykres3D::Layout& L = chart->CurrentLayout();
    gui_test::MousePress(chart.get(), QPoint(L.plotLeft + L.plotWidth / 3, L.baseline - L.plotHeight / 2), Qt::RightButton,
                         Qt::RightButton);
    EXPECT_TRUE(Take().empty());
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(MultiplierPoint(i), std::make_pair(10 * i, 100)) << i;
}

TEST_F(ChartTest, CorrectionCurveEditorOpensRepairsAndWalksItsPoints) {
    S(119) = 2;  // reducer temperature correction available
    chart->SetViewMode(mvCorrection);
    chart->ClickButton(TWykres3D::bReducerTemp);
    EXPECT_EQ(chart->CorrectionBase(), 144);
    Take();
    for (int id = 144; id < 160; ++id) S(id) = 0;
    S(144) = 120;  // one defined point only
    S(145) = 128;
    chart->Render();
    // The curve is reset to two neutral end points and written at once.
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 144, 16}, {mcWriteCurveTable, 1, 0}}));
    EXPECT_EQ(S(144), 98);
    EXPECT_EQ(S(158), 228);

    S(154) = 150;  // point 5
    S(155) = 140;
    chart->CommitCorrectionCurve(5, 1);
    Take();
    Key(36);  // Home from point 0: refused
    EXPECT_EQ(beeps, 1);
    Key(35);  // End -> point 5
    EXPECT_EQ(chart->SelectedCorrectionPoint(), 5);
    Key(34);  // PgDn -> 7
    EXPECT_EQ(chart->SelectedCorrectionPoint(), 7);
    Key(33);  // PgUp -> 5
    Key(38);  // Up on point 5
    EXPECT_EQ(S(155), 141);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 154, 2}, {mcWriteCurveTable, 1, 0}}));
    EXPECT_EQ(model.images().curveWorkPage[150], 141);
    Key(46);  // Delete point 5
    EXPECT_EQ(S(155), 0);
    EXPECT_EQ(chart->SelectedCorrectionPoint(), 0);
}

// The temperature curves' scale is labelled in the units the window shows: the same
// ticks every 10 °C from -30 °C to 100 °C, read in °F with the US units.
TEST_F(ChartTest, TheGasTemperatureScaleIsInTheUnitsShown) {
    S(119) = 4;  // gas temperature correction available
    chart->SetViewMode(mvCorrection);
    chart->ClickButton(TWykres3D::bGasTemp);
    const auto texts = [&] {
        chart->Render();
        std::vector<std::string> out;
        for (const gui_test::DrawnText& t :
             gui_test::DrawnTexts(*chart, [this](QPaintDevice& device) { chart->DrawFrameOn(device); }))
            out.push_back(t.text.toStdString());
        return out;
    };
    const auto has = [](const std::vector<std::string>& all, const char* text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    const std::vector<std::string> metric = texts();
    EXPECT_TRUE(has(metric, "[\u00B0C]"));
    EXPECT_TRUE(has(metric, "-30"));
    EXPECT_TRUE(has(metric, "100"));
    model.SetUnitSystem(1);
    const std::vector<std::string> usa = texts();
    EXPECT_TRUE(has(usa, "[\u00B0F]"));
    EXPECT_FALSE(has(usa, "[\u00B0C]"));
    for (const char* label : {"-22", "-4", "32", "104", "212"}) EXPECT_TRUE(has(usa, label)) << label;
    EXPECT_FALSE(has(usa, "100"));
    model.SetUnitSystem(0);
    EXPECT_TRUE(has(texts(), "[\u00B0C]"));
}

TEST_F(ChartTest, CorrectionCurveInsertTakesTheTableValue) {
    S(119) = 8;
    S(117) = 20;
    chart->SetViewMode(mvCorrection);
    chart->ClickButton(TWykres3D::bGasPressure);
    chart->EraseCorrection();
    S(129) = 100;  // point 0 at y 100 -> table rises to 128 at 255
    chart->CommitCorrectionCurve(0, 8);
    Take();
    Key(45);
    EXPECT_EQ(chart->SelectedCorrectionPoint(), 1);
    EXPECT_EQ(S(130), 127);
    EXPECT_EQ(S(131), model.images().curveWorkPage[127]);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 130, 2}, {mcWriteCurveTable, 0, 0}}));
}

TEST_F(ChartTest, DefaultCurveAfterCalibrationIsWritten) {
    S(52) = 6000 & 0xff;
    S(53) = 6000 >> 8;
    chart->SetDefaultCorrectionCurve();
    EXPECT_EQ(MultiplierPoint(2), std::make_pair(35, 98));
    const auto commands = Take();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1], (Command{mcWriteMultiplierTable, 0, 256}));
    S(63) = 1;
    Multiplier(3, 0, 0);
    chart->SetDefaultCorrectionCurve();  // PRO keeps its curve
    EXPECT_TRUE(Take().empty());
}

TEST_F(ChartTest, RpmCorrectionGridEditsTheSelectionOfTheBankShown) {
    chart->SetViewMode(mvCorrection);
    Take();
    auto& map1 = model.images().correctionMap1;
    // Grid columns 2..3, rows 24..25 = map columns 1..2, load rows 0..1.
    chart->SelectCells(2, 24, 25, 3);
    chart->EditRpmCorrection(38, Qt::ControlModifier);
    EXPECT_EQ(map1[1 * 32 + 0], 101);
    EXPECT_EQ(map1[2 * 32 + 1], 101);
    EXPECT_EQ(map1[3 * 32 + 0], 100);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteRpmCorrection1, 25, 27}}));
    // At the top of the range nothing changes and nothing is sent.
    chart->SelectCells(5, 1, 1, 5);
    map1[4 * 32 + 24] = 150;
    chart->EditRpmCorrection(38, Qt::ControlModifier);
    EXPECT_EQ(map1[4 * 32 + 24], 150);
    EXPECT_TRUE(Take().empty());
    // Delete always writes the selection, even when it already held 100.
    chart->SelectCells(6, 1, 1, 6);
    chart->EditRpmCorrection(46, Qt::NoModifier);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteRpmCorrection1, 149, 1}}));
    // Alt works on the whole map of bank 2 when bank 2 is shown.
    S(118) = 0x40;
    chart->ClickButton(TWykres3D::bRpmCorrection);
    ASSERT_EQ(chart->RpmBankShown(), 2);
    Take();
    chart->EditRpmCorrection(40, Qt::AltModifier);
    EXPECT_EQ(model.images().correctionMap2[19 * 32 + 24], 99);
    EXPECT_EQ(model.images().correctionMap2[20 * 32 + 0], 100);  // outside the 20 x 25 cells
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteRpmCorrection2, 0, 500}}));
}

TEST_F(ChartTest, DraggingOverTheGridSelectsCells) {
    chart->SetViewMode(mvCorrection);
    // Table is on: the map table takes the upper half, the grid the lower
    // (no lambda strip in this view).
    const int cw = (800 - 122) / 21, ch = (500 - 8) / 26 / 2, top = 500 / 2 + 4;
    const QPoint from(118 + cw * 3 + 2, top + ch * 2 + 2), to(118 + cw * 6 + 2, top + ch * 4 + 2);
    gui_test::MousePress(chart.get(), from, Qt::LeftButton, Qt::LeftButton);
    gui_test::MouseMove(chart.get(), to, Qt::LeftButton);
    gui_test::MouseRelease(chart.get(), to, Qt::LeftButton, Qt::NoButton);
    const auto& s = chart->RpmSelection();
    EXPECT_EQ(s.left, 3);
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(s.right, 6);
    EXPECT_EQ(s.bottom, 4);
}

// The map table that Table draws above the grid stands for the grid's
// cells: a press there selects a grid cell and a drag spans the selection.
TEST_F(ChartTest, TheMapCellsAboveTheGridSelectGridCells) {
    chart->SetViewMode(mvCorrection);
    ASSERT_TRUE(chart->Series(TWykres3D::bTable).state);
    const int cw = (800 - 122) / 21, ch = (500 - 8) / 26 / 2;  // the map table's cells, from the top at 4
    const auto cell = [&](int C, int R) { return QPoint(118 + cw * C + 2, 4 + ch * R + 2); };
    gui_test::MousePress(chart.get(), cell(7, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(chart->RpmSelection().left, 7);
    EXPECT_EQ(chart->RpmSelection().top, 3);
    gui_test::MouseMove(chart.get(), cell(4, 9), Qt::LeftButton);
    gui_test::MouseRelease(chart.get(), cell(4, 9), Qt::LeftButton, Qt::NoButton);
    const auto& s = chart->RpmSelection();
    EXPECT_EQ(s.left, 4);
    EXPECT_EQ(s.top, 3);
    EXPECT_EQ(s.right, 7);
    EXPECT_EQ(s.bottom, 9);
    // The headings of the table select nothing.
    gui_test::MousePress(chart.get(), QPoint(118 + cw / 2, 4 + ch * 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(chart->RpmSelection().left, 4);
}

// The multiplier curve's end point sits on the time axis shown: drawing
// moves an end point at 255 back to a 0..20 ms axis (with the points beyond
// it) and one at 200 out to the extended axis, and writes the curve.
TEST_F(ChartTest, MultiplierEndPointIsRepairedToTheAxisAtDrawing) {
    Multiplier(3, 220, 90);
    Multiplier(15, 255, 100);
    chart->SetViewMode(mvBars);
    EXPECT_EQ(MultiplierPoint(15), std::make_pair(200, 100));
    EXPECT_EQ(MultiplierPoint(3), std::make_pair(0, 0));
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 65, 32}, {mcWriteMultiplierTable, 0, 256}}));
    // Drawn at the axis end, where a click selects it.
    const TWykres3D::Layout& L = chart->CurrentLayout();
    gui_test::MousePress(chart.get(), QPoint(L.plotLeft + L.plotWidth + 1, static_cast<int>(L.baseline - 100 * L.plotHeight * 0.004 + 1)),
                         Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(chart->SelectedMultiplierPoint(), 15);
    chart->Render();
    EXPECT_TRUE(Take().empty());  // repaired once
    S(31) = 1;                    // the extended axis
    chart->Render();
    EXPECT_EQ(MultiplierPoint(15), std::make_pair(255, 100));
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 65, 32}, {mcWriteMultiplierTable, 0, 256}}));
    // PRO draws sliders instead and repairs nothing.
    S(31) = 0;
    S(63) = 1;
    chart->Render();
    EXPECT_EQ(MultiplierPoint(15), std::make_pair(255, 100));
    EXPECT_TRUE(Take().empty());
}

TEST_F(ChartTest, ProSlidersTakeClicksKeysAndDrags) {
    S(63) = 1;
    S(65) = S(95) = 100;
    S(56) = 128;
    S(118) = 8;  // idle slider available
    chart->SetViewMode(mvBars);
    const auto& m = chart->MultiplierSlider();
    const auto& idle = chart->IdleSlider();
    ASSERT_TRUE(m.shown);
    ASSERT_TRUE(idle.shown);
    EXPECT_EQ(m.centerX, 800 - 38);
    EXPECT_EQ(idle.centerX, 152);
    Take();
    gui_test::MousePress(chart.get(), QPoint(m.centerX, m.knobY), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(m.selected);
    EXPECT_TRUE(m.grabbed);
    Key(38);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcFillMultiplier, 101, 0}}));
    EXPECT_EQ(MultiplierPoint(15), std::make_pair(200, 101));
    // Dragging to the top of the track gives 2.55 (the scale above 1.00 is compressed).
    gui_test::MouseMove(chart.get(), QPoint(m.centerX, 0), Qt::LeftButton);
    EXPECT_EQ(S(95), 255);
    gui_test::MouseRelease(chart.get(), QPoint(m.centerX, 0), Qt::LeftButton, Qt::NoButton);
    Take();
    // Right moves the keyboard selection to the other slider; Down steps the idle multiplier.
    Key(39);
    Key(40);
    EXPECT_EQ(S(56), 127);
    EXPECT_EQ(Take(), (std::vector<Command>{{mcWriteSettings, 56, 1}, {mcFillMultiplier, 255, 0}}));
}

// What the chart shows of the model: every image it draws or edits.
std::vector<std::uint8_t> ChartData(const TSterownik& model) {
    const auto& im = model.images();
    std::vector<std::uint8_t> bytes;
    const auto add = [&](const auto& block) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&block);
        bytes.insert(bytes.end(), b, b + sizeof block);
    };
    add(im.settingValues), add(im.petrolMap), add(im.gasMap), add(im.correctionMap1), add(im.correctionMap2);
    add(im.obdMaps), add(im.multiplierTable), add(im.curveWorkPage);
    return bytes;
}

// A settings file shown read-only, or a controller the link cannot reach: every
// gesture that edits live (a slider drag, a right click on a curve, the curve
// and grid keys, the buttons that act on the controller) changes nothing in the
// model and sends nothing; an edit key is refused to the owner while the
// controller cannot be reached (a beep while a file shows). The same chart
// edits again once it is live.
TEST_F(ChartTest, ReadOnlyGesturesChangeNothingAndEditingReturnsAfterwards) {
    struct Refusals {
        int count = 0;
        void OnRefused(TWykres3D*) { ++count; }
    } refusals;
    const auto centre = [&](int button) {
        const TWykres3D::TSeries& b = chart->Series(button);
        return QPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    };
    const auto plot = [&](int xPercent, int yPercent) {
        const TWykres3D::Layout& L = chart->CurrentLayout();
        return QPoint(L.plotLeft + L.plotWidth * xPercent / 100, L.baseline - L.plotHeight * yPercent / 100);
    };
    const auto keyWith = [&](int key, Qt::KeyboardModifiers mods) { chart->HandleKey(key, mods); };
    const auto pro = [&] {
        S(63) = 1;
        S(65) = S(95) = 100;
        S(56) = 128;
        S(118) = 8;  // idle slider available
        chart->SetViewMode(mvBars);
    };
    const auto pressureCurve = [&] {
        S(119) = 8;
        S(117) = 20;
        for (int id = 128; id < 144; ++id) S(id) = 0;
        S(129) = 128, S(142) = 255, S(143) = 128;
        chart->SetViewMode(mvCorrection);
        chart->ClickButton(TWykres3D::bGasPressure);
    };
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> gesture;
    } cases[] = {
        {"multiplier slider dragged to the top", pro,
         [&] {
             const auto& m = chart->MultiplierSlider();
             gui_test::MousePress(chart.get(), QPoint(m.centerX, m.knobY), Qt::LeftButton, Qt::LeftButton);
             gui_test::MouseMove(chart.get(), QPoint(m.centerX, 0), Qt::LeftButton);
             gui_test::MouseRelease(chart.get(), QPoint(m.centerX, 0), Qt::LeftButton, Qt::NoButton);
         }},
        {"idle slider stepped by its key", pro,
         [&] {
             const auto& idle = chart->IdleSlider();
             gui_test::Click(chart.get(), QPoint(idle.centerX, idle.knobY));
             Key(38);
         }},
        {"right click on the multiplier curve", [&] { chart->SetViewMode(mvBars); },
         [&] { gui_test::Click(chart.get(), plot(30, 40), Qt::RightButton); }},
        {"multiplier point moved by Up", [&] { chart->SetViewMode(mvBars); }, [&] { Key(38); }},
        {"multiplier point inserted", [&] { chart->SetViewMode(mvTimes); }, [&] { Key(45); }},
        {"pressure curve point raised", pressureCurve, [&] { Key(38); }},
        {"pressure curve point added by a right click", pressureCurve,
         [&] { gui_test::Click(chart.get(), plot(50, 50), Qt::RightButton); }},
        {"grid cells dragged over and raised", [&] { chart->SetViewMode(mvCorrection); },
         [&] {
             const int cw = (800 - 122) / 21, ch = (500 - 8) / 26 / 2, top = 500 / 2 + 4;
             const QPoint from(118 + cw * 3 + 2, top + ch * 2 + 2), to(118 + cw * 6 + 2, top + ch * 4 + 2);
             gui_test::MousePress(chart.get(), from, Qt::LeftButton, Qt::LeftButton);
             gui_test::MouseMove(chart.get(), to, Qt::LeftButton);
             gui_test::MouseRelease(chart.get(), to, Qt::LeftButton, Qt::NoButton);
             keyWith(38, Qt::ControlModifier);
         }},
        {"whole grid lowered", [&] { chart->SetViewMode(mvCorrection); }, [&] { keyWith(40, Qt::AltModifier); }},
        {"grid selection set neutral",
         [&] {
             std::fill(std::begin(model.images().correctionMap1), std::end(model.images().correctionMap1), 120);
             chart->SetViewMode(mvCorrection);
         },
         [&] {
             chart->SelectCells(2, 3, 4, 5);
             keyWith(46, Qt::NoModifier);
         }},
        {"petrol map erased", [&] { chart->SetViewMode(mv2DMap); },
         [&] { gui_test::Click(chart.get(), centre(TWykres3D::bErasePetrol)); }},
        {"PRO algorithm chosen", [&] { chart->SetViewMode(mvTable); },
         [&] { gui_test::Click(chart.get(), centre(TWykres3D::bPro)); }},
        {"calibration started", [&] { chart->SetViewMode(mvBars); },
         [&] { gui_test::Click(chart.get(), centre(TWykres3D::bCalibration)); }},
    };
    enum class State { ReadOnly, Unreachable, Live };
    for (const auto& c : cases) {
        for (const State state : {State::ReadOnly, State::Unreachable, State::Live}) {
            SCOPED_TRACE(int(state));
            Fresh();
            chart->OnEditRefused = TMapEditRefusedEvent(&refusals, &Refusals::OnRefused);
            c.arrange();
            chart->SetReadOnly(state == State::ReadOnly);
            chart->SetWritable(state != State::Unreachable);
            EXPECT_EQ(chart->ReadOnly(), state == State::ReadOnly);
            const std::vector<std::uint8_t> before = ChartData(model);
            Take();
            refusals.count = 0;
            c.gesture();
            const bool changed = ChartData(model) != before;
            const std::vector<Command> sent = Take();
            if (state == State::Live) {
                EXPECT_TRUE(changed || !sent.empty()) << c.name << " live";
                EXPECT_EQ(refusals.count, 0) << c.name;
                continue;
            }
            EXPECT_FALSE(changed) << c.name;
            EXPECT_TRUE(sent.empty()) << c.name << " " << ::testing::PrintToString(sent);
            if (state == State::ReadOnly) {
                EXPECT_EQ(refusals.count, 0) << c.name << ": a beep";
            }
        }
    }
    // The edit keys of the unreachable chart: each refused to the owner.
    for (const int key : {38, 40, 45, 46}) {
        SCOPED_TRACE(key);
        Fresh();
        chart->OnEditRefused = TMapEditRefusedEvent(&refusals, &Refusals::OnRefused);
        chart->SetViewMode(mvBars);
        chart->SetWritable(false);
        refusals.count = 0;
        beeps = 0;
        Key(key);
        EXPECT_EQ(refusals.count, 1);
        EXPECT_EQ(beeps, 0);
    }
}

// Read-only the chart is still looked at: the controller's buttons are grey and
// take no click, the view's own switches work, and the map analysis leaves the
// file's maps as saved (live it drops an implausible idle cell from the model's map).
TEST_F(ChartTest, ReadOnlyKeepsTheViewSwitchesAndTheFilesMaps) {
    chart->SetViewMode(mvCorrection);
    chart->SetReadOnly(true);
    for (const int b : {TWykres3D::bErasePetrol, TWykres3D::bEraseGas, TWykres3D::bEraseCorrection})
        EXPECT_FALSE(chart->Series(b).clickable) << b;
    EXPECT_TRUE(chart->Series(TWykres3D::bTable).clickable);
    const int mode = chart->TableMode();
    const TWykres3D::TSeries& table = chart->Series(TWykres3D::bTable);
    gui_test::Click(chart.get(), QPoint((table.left + table.right) / 2, (table.top + table.bottom) / 2));
    EXPECT_EQ(chart->TableMode(), mode % 3 + 1);
    chart->SetViewMode(mvBars);
    EXPECT_FALSE(chart->Series(TWykres3D::bCalibration).clickable);
    EXPECT_FALSE(chart->Series(TWykres3D::bStandard).clickable);
    EXPECT_TRUE(chart->Series(TWykres3D::bStandard).state);  // the file's algorithm still shows

    model.images().petrolMap[4 * 32 + 0] = 90;  // row 0 holds idle times only
    chart->Refresh();
    EXPECT_EQ(model.images().petrolMap[4 * 32 + 0], 90);
    chart->SetReadOnly(false);
    EXPECT_TRUE(chart->Series(TWykres3D::bCalibration).clickable);
    chart->Refresh();
    EXPECT_EQ(model.images().petrolMap[4 * 32 + 0], 0);
}

TEST_F(ChartTest, EmptyOwnerStillEditsTheImages) {
    chart->OnCommand = {};
    chart->SetViewMode(mvBars);
    Key(45);
    EXPECT_EQ(MultiplierPoint(1), std::make_pair(100, 100));
}

TEST_F(ChartTest, ZeroSizeOrUnknownViewDrawsNothing) {
    chart->resize(0, 0);
    chart->Refresh();
    EXPECT_TRUE(chart->Frame().isNull());
    chart->resize(800, 500);
    chart->SetViewMode(7);
    EXPECT_EQ(chart->ViewMode(), 7);
    for (int i = 0; i < TWykres3D::kButtonCount; ++i) EXPECT_FALSE(chart->Series(i).clickable) << i;
}

// A known map set: petrol a smooth surface, gas 5 % shorter, some cells
// only in one map.
void FillMaps(TSterownik& model) {
    auto& im = model.images();
    for (int c = 0; c < 20; ++c)
        for (int r = 1; r < 25; ++r) {
            if (c > 14 && r < 8) continue;
            const int p = 20 + 6 * r + 2 * c;
            im.petrolMap[c * 32 + r] = static_cast<std::uint8_t>(std::min(p, 199));
            if (c < 17) im.gasMap[c * 32 + r] = static_cast<std::uint8_t>(std::min(p * 95 / 100, 199));
        }
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 25; ++r) {
            im.correctionMap1[c * 32 + r] = static_cast<std::uint8_t>(100 + (c - r) % 12);
            if ((c + r) % 3) im.obdMaps[0][c * 32 + r] = 130;
        }
}

// Each view against its picture, with live data for the live overlays
// (cursors, lambda strip). Each picture must also fail with one element of
// it left out: a label, the live cursor, a point of the curve, the dots of
// the multiplier table, a status mark or a lambda trace.
TEST_F(ChartTest, ViewsMatchTheirReferencePictures) {
    std::array<std::uint8_t, 512> record{};
    const auto feed = [&](int speedWord, int load, int time, int lambda) {
        model.GetLiveParameter(1).rawValue = speedWord;
        model.GetLiveParameter(2).rawValue = load;
        model.GetLiveParameter(7).rawValue = lambda;
        model.GetLiveParameter(8).rawValue = 1023 - lambda;
        record[17] = static_cast<std::uint8_t>(time);
        chart->FeedLiveFrame(record.data());
    };
    const auto view = [&](int v) {
        return [&, v] {
            chart->SetViewMode(v);
            if (v == mv3DMap) chart->SetRotation(80, 25);
        };
    };
    const auto live = [&](int v) {
        return [&, v] {
            chart->SetViewMode(v);
            for (int i = 0; i < 300; ++i) feed(300, 60, 110, (i * 37) % 1024);
        };
    };
    using Step = std::function<void()>;
    const auto label = [&](int key) -> Step {
        return [&, key] { chart->Translate([key](int k) { return k == key ? std::string() : "k" + std::to_string(k); }); };
    };
    const Step cursor = [&] { chart->SetGridColor(ui::clWhite); };
    const Step point = [&] { Multiplier(2, 0, 0); };
    const Step tableDots = [&] { chart->SetTablesHidden(true); };
    const Step obdMark = [&] { model.images().obdMaps[0][7 * 32 + 9] = 0; };
    const Step rpmCell = [&] { model.images().correctionMap1[7 * 32 + 9] = 100; };
    const Step secondTrace = [&] { chart->SetOverlayRows(1); };
    const Step cellValues = [&] { chart->ToggleOverlay(); };
    const struct {
        const char* name;
        Step arrange;
        std::vector<Step> leaveOut;
    } cases[] = {
        {"mapchart-bars", view(mvBars), {label(3), cursor, point, tableDots}},
        {"mapchart-times", view(mvTimes), {label(6), cursor, point, tableDots}},
        {"mapchart-2d", view(mv2DMap), {label(3), cursor, point, tableDots}},
        {"mapchart-3d", view(mv3DMap), {label(2), cursor, point, tableDots}},
        {"mapchart-table", view(mvTable), {label(3), cursor, point, tableDots}},
        {"mapchart-obd", view(mvObd), {label(31), cursor, obdMark}},
        {"mapchart-correction", view(mvCorrection), {label(31), cursor, rpmCell}},
        {"mapchart-table-values", [&] { view(mvTable)(); cellValues(); }, {label(31), cursor, point}},
        {"mapchart-2d-live", live(mv2DMap), {cursor, secondTrace, point}},
        {"mapchart-table-live", live(mvTable), {cursor, secondTrace, label(31)}},
    };
    const auto arrange = [&](const Step& step) {
        Fresh();
        FillMaps(model);
        Multiplier(1, 60, 110);
        Multiplier(2, 120, 95);
        chart->SetBankCount(1);
        chart->Refresh();
        step();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrange(c.arrange);
        chart->Render();
        EXPECT_MATCHES_REFERENCE(gui_test::Render(chart.get()), c.name);
        for (std::size_t i = 0; i < c.leaveOut.size(); ++i) {
            SCOPED_TRACE(i);
            arrange(c.arrange);
            c.leaveOut[i]();
            chart->Render();
            EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(chart.get()), c.name);
        }
    }
}

}  // namespace
