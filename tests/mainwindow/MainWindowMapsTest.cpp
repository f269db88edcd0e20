// The maps tab in the main window, connected to the simulated controller
// through the line: the chart shows the maps read from the controller, an
// edit of a correction cell is written into the controller's memory, and the
// chart's operating point follows the live data while the tab shows, every
// text it draws inside it; the
// OBD map view's tab follows the OBD handling and the administration window.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <utility>

#include "MainWindowFixture.h"
#include "controls/Wykres3D.h"
#include "gui_common/DrawnTexts.h"
#include "gui_common/FindWidget.h"
#include "gui_common/ReferenceImage.h"
#include "model/Sterownik.h"
#include "shell/PageRegistry.h"
#include "sim/MapLayout.h"

namespace {

using mainwindow_test::MainWindowSession;

constexpr unsigned kPetrolMapArea = 12;
constexpr unsigned kGasMapArea = 13;
constexpr unsigned kCorrectionArea = 10;
constexpr unsigned kRowWidth = 25;

std::uint8_t Stored(sim::PtyServer& server, unsigned area, unsigned at) {
    return server.withBus([&](sim::Bus& bus) {
        const sim::Bytes& bytes = bus.master().memory().area(area);
        return at < bytes.size() ? bytes[at] : std::uint8_t(0);
    });
}

TEST_F(MainWindowSession, TheMapsTabShowsEditsAndFollowsTheController) {
    // Known maps in the controller: cell (column 3, row 5) of each.
    server->withBus([](sim::Bus& onBus) {
        onBus.master().memory().area(kPetrolMapArea)[3 * kRowWidth + 5] = 77;
        onBus.master().memory().area(kGasMapArea)[3 * kRowWidth + 5] = 88;
        onBus.master().engine().rpm = 2500;
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Model, window.Sterownik);
    EXPECT_EQ(chart->ViewMode(), mvTable);  // the tab opens on the table
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->images().petrolMap[3 * 32 + 5] == 77; }));
    EXPECT_EQ(window.Sterownik->images().gasMap[3 * 32 + 5], 88);

    // The operating point follows the live frames once the tab shows: 2500 RPM is position 100.
    window.ShowTab(PageIndex(TPageId::Map), true);
    ASSERT_TRUE(PumpUntil([&] { return chart->CurrentPoint().rpmPosition == 100; }))
        << chart->CurrentPoint().rpmPosition;
    server->withBus([](sim::Bus& onBus) { onBus.master().engine().rpm = 1500; });
    ASSERT_TRUE(PumpUntil([&] { return chart->CurrentPoint().rpmPosition == 60; }))
        << chart->CurrentPoint().rpmPosition;

    // The view tabs choose the chart's view.
    auto* tabs = gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki");
    tabs->setCurrentIndex(mvCorrection);
    EXPECT_EQ(chart->ViewMode(), mvCorrection);

    // A correction cell raised in the chart reaches the controller through the window.
    auto& s = window.Sterownik->images().settingValues;
    s[63] = 0;
    s[118] = s[119] = 0;  // one bank
    chart->ClickButton(TWykres3D::bRpmCorrection);
    chart->Render();
    chart->SelectCells(4, 20, 20, 4);  // map column 3, load row 5
    const std::uint8_t before = window.Sterownik->images().correctionMap1[3 * 32 + 5];
    ASSERT_TRUE(chart->EditRpmCorrection(38, Qt::ControlModifier));  // Ctrl + Up
    ASSERT_EQ(window.Sterownik->images().correctionMap1[3 * 32 + 5], before + 1);
    EXPECT_TRUE(PumpUntil([&] { return Stored(*server, kCorrectionArea, 3 * kRowWidth + 5) == before + 1; }));

    // The model builds a curve-table page through the chart's interpolation (a file upload does), from the
    // settings it is given; a curve without points builds nothing.
    std::uint8_t file[256] = {};
    std::uint8_t table[256];
    std::fill(std::begin(table), std::end(table), std::uint8_t(0xEE));
    file[129] = 120;  // the gas pressure curve: two points, (0, 120) and (255, 140)
    file[142] = 255;
    file[143] = 140;
    EXPECT_FALSE(window.Sterownik->BuildCurveTablePage(1, file, table));
    EXPECT_EQ(table[0], 0xEE);
    ASSERT_TRUE(window.Sterownik->BuildCurveTablePage(0, file, table));
    EXPECT_EQ(table[0], 120);
    EXPECT_GT(table[128], 120);
    EXPECT_LT(table[128], 140);
    EXPECT_EQ(table[255], 140);
    window.PotwierdzZamkniecie = false;
}

// Known maps in the controller, shown by the tab as the reference pictures have them: the
// 3-D view of both maps and the table of the petrol map, with the operating point of a
// steady engine.
TEST_F(MainWindowSession, TheMapsTabDrawsTheControllersMaps) {
    server->withBus([](sim::Bus& onBus) {
        sim::Bytes& petrol = onBus.master().memory().area(kPetrolMapArea);
        sim::Bytes& gas = onBus.master().memory().area(kGasMapArea);
        for (std::size_t at = 0; at < petrol.size() && at < gas.size(); ++at) {
            const unsigned column = unsigned(at / kRowWidth), row = unsigned(at % kRowWidth);
            petrol[at] = std::uint8_t(std::min(250u, 30 + 5 * column + 4 * row));
            gas[at] = std::uint8_t(std::min(250u, 45 + 5 * column + 3 * row));
        }
        onBus.master().engine().rpm = 2500;
        onBus.master().engine().load = 40;
        // The lambda strip holds a sample of every frame that came while the tab showed, and
        // how many come before the link has closed is the machine's pace: with both probes at
        // 0 V every count draws the same trace.
        onBus.master().engine().lambda1 = onBus.master().engine().lambda2 = 0;
    });
    TFrmGui window(paths, "");
    window.resize(1000, 700);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->images().gasMap[3 * 32 + 5] == 45 + 15 + 15; }));
    window.ShowTab(PageIndex(TPageId::Map), true);
    ASSERT_TRUE(PumpUntil([&] { return chart->CurrentPoint().rpmPosition == 100; }));
    // The link closed, the tab keeps the maps and the last operating point.
    window.DisconnectController();
    ASSERT_TRUE(PumpUntil([&] { return !window.Sterownik->IsLive(); }));

    QWidget* sheet = gui_test::Find<QTabWidget>(window, "PageControlMain")->widget(PageIndex(TPageId::Map));
    sheet->resize(820, 520);
    auto* tabs = gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki");
    const struct {
        int view;
        const char* reference;
    } views[] = {{mv3DMap, "maps-tab-3d"}, {mvTable, "maps-tab-table"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.reference);
        tabs->setCurrentIndex(v.view);
        QApplication::processEvents();
        // The 3-D view turns to its aim a step a tick; a slow machine draws it half way.
        ASSERT_TRUE(PumpUntil([&] { return !chart->Turning(); }));
        EXPECT_MATCHES_REFERENCE(gui_test::Render(sheet), v.reference);
        // Every text the chart shows stands inside it, the sliders' captions among them.
        const std::vector<gui_test::DrawnText> texts =
            gui_test::DrawnTexts(*chart, [chart](QPaintDevice& device) { chart->DrawFrameOn(device); });
        EXPECT_TRUE(v.view != mv3DMap || std::any_of(texts.begin(), texts.end(), [chart](const gui_test::DrawnText& t) {
                        return t.text.toStdString() == chart->Text(8);
                    })) << "the multiplier slider's caption";
        for (const gui_test::DrawnText& cut : gui_test::PastTheEdge(*chart, texts))
            ADD_FAILURE() << "\"" << cut.text.toStdString() << "\" drawn past the chart's edge";
    }
    // One element left out is seen: an axis title of the 3-D view, then a
    // cell of the petrol map changed in the table.
    const auto chartTexts = [&](int blank) {
        chart->Translate([&window, blank](int key) {
            return key == blank ? std::string() : window.ModulJezyka->GetText("19", std::to_string(key));
        });
    };
    tabs->setCurrentIndex(mv3DMap);
    chartTexts(3);  // "Time[ms]"
    window.RedrawMapChart();
    QApplication::processEvents();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(sheet), "maps-tab-3d");
    chartTexts(-1);
    tabs->setCurrentIndex(mvTable);
    window.Sterownik->images().petrolMap[3 * 32 + 5] += 40;
    window.RedrawMapChart();
    QApplication::processEvents();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(sheet), "maps-tab-table");
    window.PotwierdzZamkniecie = false;
}

// A controller whose built-in OBD is the only source, and whose OBD maps
// setting (118 bit 4) the test chooses.
struct ObdMapTab : MainWindowSession {
    static constexpr int kObdMapsSetting = 118, kObdMapsBit = 0x10;
    void Configure(sim::BusConfig& config) override { config.obdModule = false; }
    static bool TabShown(TFrmGui& window) {
        return gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki")->isTabVisible(mvObd);
    }
    // The controller's OBD maps setting changed in both the controller and the model, and the OBD
    // handling check run again as after the next identification.
    void ObdMaps(TFrmGui& window, bool on) {
        server->withBus([on](sim::Bus& onBus) {
            std::uint8_t& bits = onBus.master().memory().area(8)[kObdMapsSetting];
            bits = std::uint8_t(on ? bits | kObdMapsBit : bits & ~kObdMapsBit);
        });
        std::int32_t& bits = window.Sterownik->GetSetting(kObdMapsSetting).value;
        bits = on ? bits | kObdMapsBit : bits & ~kObdMapsBit;
        window.tmrObslugaOBDTimer();
    }
};

// The OBD handling check shows the maps page's OBD tab for a controller with OBD
// maps and hides it for one without (the chart leaving the OBD view when it was
// shown); the administration window's "Mapa OBD" shows it whatever the check said.
TEST_F(ObdMapTab, TheObdHandlingAndTheAdministrationButtonShowTheTab) {
    server->withBus([](sim::Bus& onBus) { onBus.master().memory().area(8)[kObdMapsSetting] = 0; });
    TFrmGui window(paths, "");
    // Asked before connecting: the check may run while the connection is made.
    EXPECT_TRUE(TabShown(window)) << "shown until the check says otherwise";
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    auto* tabs = gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki");
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->ObdSource() == osController && !TabShown(window); }))
        << "no OBD maps: the check hides the tab";

    // The administration window's button shows it again, and the view can be chosen.
    window.ShowAdminFeatures();
    gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
    auto* admin = gui_test::Find<QWidget>(window, "FrmAdministracja");
    ASSERT_NE(admin, nullptr);
    gui_test::Find<QPushButton>(*admin, "Button10")->click();
    EXPECT_TRUE(TabShown(window));
    window.ShowTab(PageIndex(TPageId::Map), true);
    tabs->setCurrentIndex(mvObd);
    EXPECT_EQ(chart->ViewMode(), mvObd);

    // Checked again without OBD maps: hidden, and the chart shows the view of the tab now current.
    ObdMaps(window, false);
    EXPECT_FALSE(TabShown(window));
    EXPECT_NE(tabs->currentIndex(), mvObd);
    EXPECT_EQ(chart->ViewMode(), tabs->currentIndex());
    // With OBD maps the check shows it.
    ObdMaps(window, true);
    EXPECT_TRUE(TabShown(window));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    window.PotwierdzZamkniecie = false;
}

// A correction curve's point raised in the chart, in the whole window: the controller takes the point's setting
// bytes and its answer never comes; the installer disconnects before the chart sends the table rebuilt from them.
// Whether the bytes reached the controller is not known, and the table did not go: one box says the change may not
// have reached it, naming it by the chart's control, and no other box says its settings went.
struct ChartEditCut {
    TFrmGui& window;
    sim::PtyServer& server;
    bool cut = false;  // the link goes before the command after the setting bytes

    bool OnCommand(TWykres3D* chart, int command, int first, int second) {
        if (std::exchange(cut, false) && command != mcWriteSettings) {
            EXPECT_TRUE(MainWindowSession::PumpUntil([&] {
                return Stored(server, kSettingsArea, kPressurePointY) == kHeld + 1;
            })) << "the setting bytes reached the controller";
            window.DisconnectController();
            EXPECT_TRUE(MainWindowSession::PumpUntil([&] { return !window.Sterownik->CanWriteController(); }));
        }
        if (command == mcWriteSettings) {
            cut = true;
            server.withBus([](sim::Bus& onBus) {
                onBus.faults().silentFrom = [](const sim::Request& r) {
                    return r.context() == kWriteClass && r.message == kSettingValuesWrite;
                };
            });
        }
        return window.OnMapCommand(chart, command, first, second);
    }

    static constexpr unsigned kSettingsArea = 8;
    static constexpr unsigned kPressurePointY = 129;  // the gas pressure correction's first point's value
    static constexpr std::uint8_t kHeld = 120;
    // The controller's write of setting values by offset (class 2, message area 8 x 16 + 15).
    static constexpr unsigned kWriteClass = 2;
    static constexpr std::uint8_t kSettingValuesWrite = 0x8F;
};

TEST_F(MainWindowSession, AChartEditTheDisconnectLeavesUnconfirmedIsToldInOneTrueBox) {
    // The Standard algorithm, one bank, the gas pressure correction from (20, 120) to (200, 120), its table flat.
    server->withBus([](sim::Bus& onBus) {
        sim::Bytes& s = onBus.master().memory().area(8);
        s[63] = 0;
        s[118] = 0;
        s[119] = 8;
        std::fill(s.begin() + 128, s.begin() + 144, std::uint8_t(0));
        s[128] = 20, s[129] = ChartEditCut::kHeld;
        s[130] = 200, s[131] = ChartEditCut::kHeld;
        sim::Bytes& table = onBus.master().memory().area(9);
        std::fill(table.begin(), table.begin() + 256, ChartEditCut::kHeld);
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.ShowTab(PageIndex(TPageId::Map), true);
    gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki")->setCurrentIndex(mvCorrection);
    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    chart->ClickButton(TWykres3D::bGasPressure);  // reads its table
    const std::uint8_t* work = window.Sterownik->images().curveWorkPage;
    ASSERT_TRUE(PumpUntil([&] { return work[0] == ChartEditCut::kHeld && work[255] == ChartEditCut::kHeld; }));
    chart->Render();
    ChartEditCut cut{window, *server};
    chart->OnCommand = TMapCommandEvent(&cut, &ChartEditCut::OnCommand);
    boxes.clear();

    chart->StepCorrectionPoint(0, 1);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    PumpUntil([] { return false; }, 2000);  // a second box would have come by now
    const std::string lost =
        "The link ended before the device confirmed these changes, so they may not have reached it. The device's "
        "values are read again on the next connection:\nCorrections (controller)";
    EXPECT_EQ(boxes, std::vector<std::string>{lost});
    EXPECT_TRUE(std::all_of(work, work + 256, [](std::uint8_t b) { return b == ChartEditCut::kHeld; }))
        << "the chart shows the table the controller holds";
    window.PotwierdzZamkniecie = false;
}

}  // namespace
