// Every window the program opens, on either monitor of an installer's laptop
// (screens.json: 1024 x 700 and 800 x 600), opened as the installer opens it
// while the simulated controller is connected, with the main window filling
// the monitor's work area: each window lies inside the work area with every
// control in view or within a scroll area's reach, and none collapsed
// (windowfit::FitsWorkArea, shown to fail in WindowFitCheckTest). The gas
// level window comes on its sensor page and on its switch page in both views
// of the switch settings. The gas injectors window also with eight injectors'
// rows, connected to an eight-injector controller and before a connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTabBar>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "dialogs/RGBSwitchForm.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/WindowOpeners.h"
#include "gui_common/WindowParts.h"
#include "mainwindow/MainWindowFixture.h"
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/PageRegistry.h"
#include "sim/Bus.h"
#include "windowfit/Monitors.h"
#include "windowfit/WindowFitCheck.h"

namespace {

using gui_test::Opener;
using WindowCheck = std::function<void()>;

using windowfit::kLaptop;
using windowfit::kSmall;
using windowfit::Settle;
using windowfit::Work;

constexpr int kRgbPanel = 1;  // the switch settings' panel kind of the simulated panel

// --- the windows that open otherwise than the shared openers open theirs ---

// The main window, counting the times the switch panel's settings were shown: opening the switch page
// reads the panel's information anew, and until it has come the page stands aside.
class SwitchWatchingWindow : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    int switchSettingsShown = 0;
    void ShowSwitchSettings() override {
        ++switchSettingsShown;
        TFrmGui::ShowSwitchSettings();
    }
};

// The gas level window's switch page, once the simulated RGB panel's settings have come, with the
// switch settings on one of their views (tab 0 the picture, "Basic"; tab 1 the grid, "Advanced"),
// chosen on the settings' tabs.
Opener SwitchPageView(int tab) {
    return [tab](TFrmGui& window, const WindowCheck& check) {
        auto& watching = dynamic_cast<SwitchWatchingWindow&>(window);
        auto* gasLevel = gui_test::Find<QWidget>(window, "FrmWskaznikPoziomuGazu");
        ASSERT_NE(gasLevel, nullptr);
        auto* switchPage = gui_test::Find<QWidget>(*gasLevel, "Panel9");
        auto* settings = gui_test::Find<TRGBSwitchForm>(*gasLevel, "TRGBSwitchForm");
        ASSERT_TRUE(switchPage && settings);
        ASSERT_TRUE(mainwindow_test::MainWindowSession::PumpUntil(
            [&] { return switchPage->isEnabled() && settings->PanelKind() == kRgbPanel; }));
        const int shownBefore = watching.switchSettingsShown;
        // As the switch panel page's "Gas switch settings" button opens it.
        window.ShowGasLevelWindow(1);
        ASSERT_TRUE(mainwindow_test::MainWindowSession::PumpUntil(
            [&] { return watching.switchSettingsShown > shownBefore && switchPage->isVisible(); }));
        auto* tabs = gui_test::Find<QTabBar>(*settings, "TabSet1");
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentIndex(tab);
        check();
        tabs->setCurrentIndex(0);
    };
}

// The freeze frames window, which the errors page's button opens once the controller's frames are read.
void FreezeFramesWindow(TFrmGui& window, const WindowCheck& check) {
    window.ShowTab(PageIndex(TPageId::Errors), true);
    gui_test::Find<QPushButton>(window, "btnRamkiZamrozone")->click();
    ASSERT_TRUE(mainwindow_test::MainWindowSession::PumpUntil([&] {
        auto* frames = window.findChild<QWidget*>(QStringLiteral("TFrmRamkiZamrozone"));
        return frames && frames->isVisible();
    }));
    check();
}

// The OBD handling chooser, which the program opens once the connection finds both the controller's
// OBD and the OBD module answering; the installer's choice closes it.
void ObdChooser(TFrmGui& window, const WindowCheck& check) {
    auto* chooser = gui_test::Find<QWidget>(window, "FrmSposobObslugiObd");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(mainwindow_test::MainWindowSession::PumpUntil([&] { return chooser->isVisible(); }));
    check();
    gui_test::Find<QPushButton>(*chooser, "btnWyborSterownik")->click();
}

// The OBD values window as its menu item shows it while the OBD link is up (which the simulated car
// does not bring up here): filled with the chosen PIDs, then shown.
void ObdValuesWindow(TFrmGui& window, const WindowCheck& check) {
    window.FillObdValuesWindow();
    gui_test::SubWindow("FrmWartosciOBD")(window, check);
}

// The setting help window, which a double click on a setting brings up.
void SettingHelpWindow(TFrmGui& window, const WindowCheck& check) {
    window.ShowTab(PageIndex(TPageId::Settings), true);
    QWidget* setting = gui_test::SettingControl(window, 34, "grdpnlPrzelaczenieGaz");
    ASSERT_NE(setting, nullptr);
    gui_test::MouseDoubleClick(setting, QPoint(4, setting->height() / 2));
    check();
}

// The calibration start dialog, from the calibration page's start button.
void CalibrationStartWindow(TFrmGui& window, const WindowCheck& check) {
    window.ShowTab(PageIndex(TPageId::Calibration), true);
    auto* page = gui_test::Find<QWidget>(window, "tbsKalibracja");
    ASSERT_NE(page, nullptr);
    gui_test::Find<QPushButton>(*page, "btnStartKalibracja")->click();
    check();
}

// A gauge window, which the readings' parameter menu opens.
void GaugeWindow(TFrmGui& window, const WindowCheck& check) {
    window.ToggleGaugeWindow(1);
    check();
}

// The administration password, asked for on Alt+F9.
void AdministrationKey(TFrmGui& window) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_F9, Qt::AltModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_F9, Qt::AltModifier);
    QApplication::sendEvent(window.windowHandle(), &down);
    QApplication::sendEvent(window.windowHandle(), &up);
}

struct WindowRow {
    const char* what;
    const char* window;  // the window's object name; null for a window without one
    Opener open;
};

// Every window the program opens, each as the installer opens it.
const std::vector<WindowRow>& Rows() {
    using namespace gui_test;
    static const std::vector<WindowRow> rows = {
        // first, as the connection brings it up
        {"OBD handling", "FrmSposobObslugiObd", ObdChooser},
        // the small setting dialogs, each from its setting's detail button
        {"RPM signal", "TFrmFiltrObrotow", DetailOf(3)},
        {"petrol injection type", "TFrmTypWtrysku", DetailOf(4)},
        {"adaptation", "TFrmAdaptacja", DetailOf(184)},
        {"switch-over delay", "TFrmOpoznieniePrzelaczenia", DetailOf(34)},
        {"fast start", "TFrmSzybkiStart", DetailOf(177)},
        {"emergency starts", "TFrmStartyAwaryjne", Through("spdbtnLicznikAwaryjnyWiecej")},
        {"engine type", "TFrmTypSilnika", DetailOf(0)},
        {"injector heating", "TFrmPodrzewanieWtryskiwaczy", DetailOf(37)},
        {"acceleration options", "TFrmOpcjePrzyspieszenia", DetailOf(57)},
        {"petrol adding", "TFrmDotryskiBenzynowe", DetailOf(248)},
        {"switch-over sound", "TFrmDzwiekPrzelaczenia", DetailOf(39)},
        {"setting help", "TFrmNastawaPomoc", SettingHelpWindow},
        // the OBD windows
        {"OBD protocol", "TFrmProtokolOBD", DetailOf(192)},
        {"OBD values", "FrmWartosciOBD", ObdValuesWindow},
        // the gas windows
        {"gas level sensor page", "FrmWskaznikPoziomuGazu", Through("menuRejestrOstatniegoTankowania")},
        {"gas switch page, basic view", "FrmWskaznikPoziomuGazu", SwitchPageView(0)},
        {"gas switch page, advanced view", "FrmWskaznikPoziomuGazu", SwitchPageView(1)},
        {"gas injectors", "FrmWtryskiwaczGazowy", DetailOf(9)},
        {"nozzle calculator", "WndNozzleCalc", Through("MenuNozzleCalc")},
        {"gauge", nullptr, GaugeWindow},
        // the program's own windows
        {"program settings", "TFrmUstawieniaProgramu", Modal("menuUstawieniaProgramu", "TFrmUstawieniaProgramu")},
        {"About", "TFrmAbout", Modal("menuOProgramie", "TFrmAbout")},
        {"working-time lock", "TWndPasswordLock", SubWindow("TWndPasswordLock")},
        {"problem report", "TFrmWysylanieZgloszenia", ReportWindow},
        {"message history", "FrmPGKomunikaty", Through("btnHistoriaKomunikatow")},
        {"work-state log", "TFrmRejestrStanuPracy", Through("btRejestrStanuPracyNoweOkno")},
        {"change history", "TFrmHistoriaZmianSterownik", Through("btnHistoriaZmianNoweOkno")},
        {"freeze frames", "TFrmRamkiZamrozone", FreezeFramesWindow},
        {"settings file", "TFrmOdczytWgrywanieUstawien", SubWindow("TFrmOdczytWgrywanieUstawien")},
        {"settings upload progress", "TFrmWgrywanieUstawienPostep", SubWindow("TFrmWgrywanieUstawienPostep")},
        {"chart settings", "FrmUstawieniaWykresu", SubWindow("FrmUstawieniaWykresu")},
        {"AFR settings", "FrmUstawieniaAFR", Modal("menuUstawieniaAVR", "FrmUstawieniaAFR")},
        {"oscilloscope", "FrmOscyloskop", Through("spdbtnOscyloskopNoweOkno")},
        {"Bluetooth devices", "TFrmBluetoothDevices", Through("BTDevWizard")},
        // calibration
        {"calibration start", "TFrmKalibracjaStart", CalibrationStartWindow},
        {"calibration messages", "FrmKalibracjaPomijanie", SubWindow("FrmKalibracjaPomijanie")},
        // administration
        {"administration password", "TFrmAdminPass", ModalBy(AdministrationKey, "TFrmAdminPass")},
        {"administration", "FrmAdministracja", AdministrationWindow},
    };
    return rows;
}

// A freeze frame in the simulated controller's memory (area 1, 64 bytes a frame), so that the
// freeze frames window has one to show.
void StoreAFreezeFrame(sim::PtyServer& server) {
    server.withBus([](sim::Bus& bus) {
        std::uint8_t* frame = &bus.master().memory().area(1)[0];
        frame[0] = 5;                                          // a trouble code
        frame[2] = 0x07, frame[3] = 0xE3, frame[4] = 3, frame[5] = 9;  // 2019-03-09
        return 0;
    });
}

struct EveryWindow : mainwindow_test::MainWindowSession, testing::WithParamInterface<int> {};

// The main window is built and connected once; every window then opens over it in turn.
TEST_P(EveryWindow, FitsTheWorkAreaOfItsMonitor) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    const int monitor = GetParam();
    const QRect work = Work(monitor);
    StoreAFreezeFrame(*server);
    SwitchWatchingWindow window(paths, "");
    // On its monitor from the start, where the connection's own window (the OBD chooser) opens too; the
    // first show fits it to the work area.
    window.move(work.topLeft());
    window.resize(work.size());
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    Settle();
    ASSERT_TRUE(work.contains(window.frameGeometry()));

    for (const WindowRow& row : Rows()) {
        SCOPED_TRACE(row.what);
        QPointer<QWidget> shown;  // a modal window is gone once its opener returns
        row.open(window, [&] {
            Settle();
            // The one window the opener brought up.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != &window && top->isVisible()) {
                    ASSERT_TRUE(shown.isNull()) << "two windows show: " << shown->objectName().toStdString() << " and "
                                              << top->objectName().toStdString();
                    shown = top;
                }
            ASSERT_FALSE(shown.isNull()) << "no window shows";
            if (row.window) {
                EXPECT_EQ(shown->objectName().toStdString(), row.window);
            }
            EXPECT_TRUE(windowfit::FitsWorkArea(*shown, work));
        });
        if (shown && shown->isVisible()) shown->close();
        Settle();
    }
}

std::string MonitorName(int monitor) { return monitor == kLaptop ? "Laptop1024x700" : "Small800x600"; }

INSTANTIATE_TEST_SUITE_P(Monitors, EveryWindow, testing::Values(kLaptop, kSmall),
                         [](const testing::TestParamInfo<int>& monitor) { return MonitorName(monitor.param); });

// The gas injectors window with the rows of eight injectors: those of an eight-injector controller, and
// before a connection, when no controller has said how many it has, all of them. The parameters: the
// monitor, and whether the simulated eight-injector controller is connected yet.
struct EightInjectorsWindow : mainwindow_test::MainWindowSession, testing::WithParamInterface<std::tuple<int, bool>> {
    void Configure(sim::BusConfig& config) override {
        config.master.channels = 8;
        config.obdModule = false;  // no OBD chooser over the window
    }
};

TEST_P(EightInjectorsWindow, FitsTheWorkAreaOfItsMonitor) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    const auto [monitor, connected] = GetParam();
    const QRect work = Work(monitor);
    TFrmGui window(paths, "");
    window.move(work.topLeft());
    window.resize(work.size());
    if (connected) {
        ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    } else {
        window.show();
    }
    window.PotwierdzZamkniecie = false;
    Settle();
    ASSERT_TRUE(work.contains(window.frameGeometry()));
    ASSERT_EQ(window.Sterownik->IsLive(), connected);

    gui_test::DetailOf(9)(window, [&] {
        Settle();
        auto* injectors = gui_test::Find<QWidget>(window, "FrmWtryskiwaczGazowy");
        ASSERT_TRUE(injectors && injectors->isVisible());
        for (const char* eighth : {"img8Wtryskow", "pnlKOW8", "pnlKP8"}) {
            auto* part = gui_test::Find<QWidget>(*injectors, eighth);
            ASSERT_TRUE(part && part->isVisible()) << eighth;
        }
        EXPECT_TRUE(windowfit::FitsWorkArea(*injectors, work));
    });
}

INSTANTIATE_TEST_SUITE_P(MonitorsAndStates, EightInjectorsWindow,
                         testing::Combine(testing::Values(kLaptop, kSmall), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& p) {
                             return MonitorName(std::get<0>(p.param)) +
                                    (std::get<1>(p.param) ? "Connected" : "BeforeAConnection");
                         });

}  // namespace
