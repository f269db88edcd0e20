// The gas level window against the simulated controller in process: the
// thresholds the installer sets reach the controller's memory in order, an
// edit that would break their order is refused with its warning, the LEDs
// follow the live level, and the refuelling register read from the
// controller is drawn to the pixel.
#include "dialogs/FrmWskaznikPoziomuGazu.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabBar>

#include "controls/Spinner.h"
#include "dialogs/FrmRejestrTankowania.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"

namespace {

using Vcl::Ixenctrls::TSpinner;

constexpr int kSensorType = 15;
constexpr int kLevel1 = 16;
// Row 0's sensor types 0 (falling preset) and 5 (rising preset: 50, 100, 150, 200).
constexpr int kFallingSensor = 0;
constexpr int kRisingSensor = 5;
constexpr unsigned kRegisterOffset = 6 * 256;  // area 9, pages 6 and 7
// The refuelling chart's grid colour, and a tolerance below its distance from the white plot.
const QColor kGridGrey(224, 224, 224);
constexpr gui_test::ImageTolerance kChartTolerance{16, 0};
constexpr int kSettingsTableRow = 4;            // area 6: four bytes per setting

// The level sensor over 512 seconds: the tank runs down to the reserve, then is filled.
std::uint8_t RegisterSample(int second) {
    if (second < 300) return std::uint8_t(90 - second / 6);  // 90 down to 41
    if (second < 330) return std::uint8_t(40 + (second - 300) * 5);
    return std::uint8_t(190 + (second % 7 == 0 ? 1 : 0));
}

struct GasLevelWindow : InProcessSession {
    TModulJezyka language;
    std::unique_ptr<TFrmWskaznikPoziomuGazu> window;
    std::vector<std::string> warnings;
    int shown = 0;

    GasLevelWindow() {
        language.LoadLanguage(ljEnglish);
        sim::Memory& m = bus.master().memory();
        for (int i = 0; i < 512; ++i) m.area(9)[kRegisterOffset + unsigned(i)] = RegisterSample(i);
        m.area(6)[19 * kSettingsTableRow + 3] = 255;  // every threshold may take any voltage
        window = std::make_unique<TFrmWskaznikPoziomuGazu>(model, language);
        model.SetGasLevelSpinners(window.get());
        window->Hooks.Warn = [this](QWidget*, const std::string& text) { warnings.push_back(text); };
        window->Hooks.Show = [this](QWidget& w) {
            ++shown;
            w.show();
        };
        window->Hooks.LevelText = [] { return std::string("2.50 V"); };
    }
    ~GasLevelWindow() override {
        model.SetGasLevelSpinners(nullptr);
        window.reset();
    }

    void Sensor(int type, std::array<int, 4> thresholds) {
        sim::Memory& m = bus.master().memory();
        m.area(8)[kSensorType] = std::uint8_t(type);
        for (int k = 0; k < 4; ++k) m.area(8)[unsigned(kLevel1 + k)] = std::uint8_t(thresholds[std::size_t(k)]);
    }
    std::uint8_t Stored(int id) { return bus.master().memory().area(8)[unsigned(id)]; }
    void Open(int page = 0) {
        ASSERT_TRUE(ConnectToLive());
        ASSERT_TRUE(RunUntil([&] { return Count(ceRefuelRegisterRead) > 0; }));
        window->ShowGasLevelWindow(page);
        ASSERT_TRUE(window->isVisible());
    }
    // A page key on a threshold's spinner, held and let go: one gesture of ten steps.
    void Page(int setting, int key) {
        TSpinner* spinner = window->Spinner(setting - kLevel1);
        gui_test::KeyDown(spinner, key);
        gui_test::KeyUp(spinner, key);
    }
    // The model's thresholds written: the window's follow-up of the notification.
    bool Written() {
        const int before = Count(ceGasLevelSettingsWritten);
        const bool done = RunUntil([&] { return Count(ceGasLevelSettingsWritten) > before; }, 5000);
        window->ThresholdsWritten();
        return done;
    }
};

TEST_F(GasLevelWindow, AThresholdInOrderIsWrittenToTheController) {
    Sensor(kFallingSensor, {140, 120, 100, 70});
    Open();
    EXPECT_EQ(window->Spinner(1)->Position(), 120);
    EXPECT_EQ(window->Spinner(1)->Text(), "2.62 V");  // this sensor counts 0.021842 V a step
    EXPECT_FALSE(window->ValidationPanel()->isVisible());

    Page(17, Qt::Key_PageDown);  // 120 -> 110, still between 140 and 100
    ASSERT_TRUE(Written());
    EXPECT_EQ(Stored(17), 110);
    EXPECT_EQ(model.GetSetting(17).value, 110);
    EXPECT_FALSE(window->ValidationPanel()->isVisible());
    EXPECT_TRUE(warnings.empty());
}

// A settings file's thresholds are shown, not changed: opened in file view the
// spinners take no edit, and a window left open while a file view began turns
// an edit back to the value the model holds without changing it.
TEST_F(GasLevelWindow, AFileViewsThresholdsAreNotChanged) {
    Sensor(kFallingSensor, {140, 120, 100, 70});
    Open();
    bool fileView = true;
    window->Hooks.FileView = [&] { return fileView; };
    Page(17, Qt::Key_PageDown);
    Run(1000);
    EXPECT_EQ(model.GetSetting(17).value, 120);
    EXPECT_EQ(window->Spinner(1)->Position(), 120);
    EXPECT_EQ(Stored(17), 120);
    window->ShowGasLevelWindow(0);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(window->Spinner(k)->isEnabled()) << k;
    fileView = false;
    window->ShowGasLevelWindow(0);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(window->Spinner(k)->isEnabled()) << k;
    Page(17, Qt::Key_PageDown);
    ASSERT_TRUE(Written());
    EXPECT_EQ(Stored(17), 110);
}

TEST_F(GasLevelWindow, AnEditThatBreaksTheOrderIsRefusedWithTheWarning) {
    Sensor(kFallingSensor, {140, 120, 100, 70});
    Open();
    Page(17, Qt::Key_PageUp);
    Page(17, Qt::Key_PageUp);  // 120 -> 130 is written, 130 -> 140 would equal level 1
    Run(1000);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Gas levels should be set in decreasing order");
    EXPECT_EQ(Stored(17), 130);
    EXPECT_EQ(window->Spinner(1)->Position(), 130);  // back where the controller is

    warnings.clear();
    model.GetSetting(kSensorType).value = kRisingSensor;  // a rising sensor: the same values are out of order
    window->ShowGasLevelValidation();
    EXPECT_TRUE(window->ValidationPanel()->isVisibleTo(window.get()));
    EXPECT_EQ(window->ValidationText()->text().toStdString(), "Gas levels should be set in increasing order");
}

TEST_F(GasLevelWindow, ThresholdsOutOfOrderAreShownAndMayBeMendedOneByOne) {
    Sensor(kRisingSensor, {200, 150, 100, 50});
    Open();
    EXPECT_TRUE(window->ValidationPanel()->isVisible());
    EXPECT_EQ(window->ValidationText()->text().toStdString(), "Gas levels should be set in increasing order");

    // Level 1 from 200 down, level 4 from 50 up, step by step: every edit is written.
    for (int step = 0; step < 15; ++step) {
        Page(16, Qt::Key_PageDown);
        ASSERT_TRUE(Written());
    }
    EXPECT_EQ(Stored(16), 50);
    for (int step = 0; step < 15; ++step) {
        Page(19, Qt::Key_PageUp);
        ASSERT_TRUE(Written());
    }
    EXPECT_EQ(Stored(19), 200);
    // 50, 150, 100, 200: still out of order; 18 up to 160 puts it right.
    EXPECT_TRUE(window->ValidationPanel()->isVisible());
    for (int step = 0; step < 6; ++step) {
        Page(18, Qt::Key_PageUp);
        ASSERT_TRUE(Written());
    }
    EXPECT_EQ(Stored(18), 160);
    EXPECT_FALSE(window->ValidationPanel()->isVisible());
    EXPECT_EQ(window->ValidationText()->text(), QString());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GasLevelWindow, LedsFollowTheLiveLevel) {
    Open();
    sim::EngineState& engine = bus.master().engine();
    engine.mode = sim::WorkMode::Gas;
    const struct {
        std::uint8_t bits;
        int state;
    } cases[] = {{0x01, 0}, {0x03, 1}, {0x07, 2}, {0x0F, 3}, {0x1F, 4}, {0x04, 2}};
    for (const auto& c : cases) {
        engine.levelIndicator = c.bits;
        ASSERT_TRUE(RunUntil([&] { return model.GetTransmission().reportedIndicatorLevel == c.state; }, 3000));
        window->RefreshLive();
        EXPECT_EQ(window->LedState(), c.state);
    }
    EXPECT_EQ(window->LevelLabel()->text().toStdString(), "2.50 V");
}

TEST_F(GasLevelWindow, LedPicturesOfEveryState) {
    // One row per state -1 to 4, the bottom LED (reserve) on the left.
    constexpr int kLed = 35;
    QImage strip(5 * kLed, 6 * kLed, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int state = -1; state <= 4; ++state) {
        window->ShowGasLevelImages(state);
        for (int k = 0; k < 5; ++k) p.drawPixmap(k * kLed, (state + 1) * kLed, window->Led(k)->pixmap());
    }
    p.end();
    EXPECT_MATCHES_REFERENCE(strip, "gas_level_leds");
    // The same strip with one LED left out.
    p.begin(&strip);
    p.fillRect(2 * kLed, 5 * kLed, kLed, kLed, Qt::white);
    p.end();
    EXPECT_DIFFERS_FROM_REFERENCE(strip, "gas_level_leds");
    // Other states change nothing.
    window->ShowGasLevelImages(4);
    const QImage four = window->Led(4)->pixmap().toImage();
    window->ShowGasLevelImages(7);
    EXPECT_EQ(window->Led(4)->pixmap().toImage(), four);
}

TEST_F(GasLevelWindow, RefuellingRegisterFromTheControllerIsDrawn) {
    Sensor(kFallingSensor, {140, 120, 100, 70});
    Open();
    const auto& samples = window->Register().Samples();
    for (int i = 0; i < 512; ++i) ASSERT_EQ(samples[std::size_t(i)], RegisterSample(i)) << i;
    EXPECT_TRUE(window->RegisterPanel()->isVisible());

    // The chart at its size in the form, to the pixel.
    TFrmRejestrTankowania chart;
    chart.SetModel(&model);
    chart.SetLanguage(&language);
    chart.SetSamples(model.images().refuelRegister, 512);
    chart.resize(633, 453);
    const QImage drawn = gui_test::Render(&chart);
    EXPECT_TRUE(gui_test::MatchesReference(drawn, "refuel_register", gui_test::TestReferenceFolders(), kChartTolerance));
    // The faintest element, the light grey grid (31 from white in each channel), left out is seen.
    QImage withoutGrid = drawn.convertToFormat(QImage::Format_RGB32);
    int gridPixels = 0;
    for (int y = 0; y < withoutGrid.height(); ++y)
        for (int x = 0; x < withoutGrid.width(); ++x)
            if (withoutGrid.pixel(x, y) == kGridGrey.rgb()) {
                withoutGrid.setPixel(x, y, QColor(Qt::white).rgb());
                ++gridPixels;
            }
    EXPECT_GT(gridPixels, 17 * 100) << "the 17 dotted grid lines";
    EXPECT_TRUE(gui_test::DiffersFromReference(withoutGrid, "refuel_register", gui_test::TestReferenceFolders(),
                                               kChartTolerance));
    std::vector<std::uint32_t> fewer(model.images().refuelRegister, model.images().refuelRegister + 512);
    fewer[200] = 0;  // one sample left out
    chart.SetSamples(fewer.data(), 512);
    EXPECT_TRUE(gui_test::DiffersFromReference(gui_test::Render(&chart), "refuel_register", gui_test::TestReferenceFolders(),
                                               kChartTolerance));
}

TEST_F(GasLevelWindow, ANewRegisterReadReachesTheWindow) {
    Open();
    bus.master().memory().area(9)[kRegisterOffset + 511] = 3;
    ASSERT_TRUE(model.ReadRefuelRegister());
    const int before = Count(ceRefuelRegisterRead);
    ASSERT_TRUE(RunUntil([&] { return Count(ceRefuelRegisterRead) > before; }));
    window->RefuelRegisterRead();
    EXPECT_EQ(window->Register().Samples()[511], 3);
}

TEST_F(GasLevelWindow, WithoutAControllerItStaysClosed) {
    window->ShowGasLevelWindow(0);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "No connection with controller");
    // A file viewed instead of a controller opens it.
    window->Hooks.FileView = [] { return true; };
    window->ShowGasLevelWindow(0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GasLevelWindow, PageOneWithoutADigitalPanelShowsPageZero) {
    Open(1);
    EXPECT_TRUE(window->Panel8()->isVisible());
    EXPECT_FALSE(window->Panel9()->isVisible());
    EXPECT_FALSE(window->TabSet1()->isVisible());
    // With the switch page available both pages have their tab.
    window->Panel9()->setEnabled(true);
    window->SelectPage(1);
    EXPECT_TRUE(window->TabSet1()->isVisible());
    EXPECT_TRUE(window->Panel9()->isVisible());
    EXPECT_FALSE(window->Panel8()->isVisible());
}

TEST_F(GasLevelWindow, ClosingEndsTheGasLevelRequest) {
    Open();
    window->RefreshLive();
    bool timer = true;
    window->Hooks.SwitchTimer = [&](bool on) { timer = on; };
    window->close();
    EXPECT_EQ(window->LedState(), -2);
    EXPECT_FALSE(timer);
}

TEST_F(GasLevelWindow, Model41ShowsNoRegisterAndTheWindowNarrowsToTheLeftColumn) {
    bus.master().identity().modelType = 41;
    Open();
    EXPECT_FALSE(window->RegisterPanel()->isVisible());
    EXPECT_LT(window->width(), window->Register().PaintBox1()->minimumWidth());
    // The same window with the register is wider than the chart.
    window->RegisterPanel()->setEnabled(true);
    window->ShowPage();
    EXPECT_TRUE(window->RegisterPanel()->isVisible());
    EXPECT_GT(window->width(), window->Register().PaintBox1()->minimumWidth());
}

}  // namespace
