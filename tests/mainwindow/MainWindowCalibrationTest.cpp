// The calibration page in the main window against the simulated controller
// behind a pseudo-terminal: the calibration oscilloscope records the live
// frames beside the slider and is drawn while the page shows; the window's
// calibration reactions to the link and to a successful calibration; the
// status line that a run's end leaves without its fuel wait; the follow-ups
// of setting edits that reach other pages.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <array>
#include <functional>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/Scope.h"
#include "dialogs/FrmKalibracjaPomijanie.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "link/CommTypes.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "shell/WindowCodes.h"
#include "sim/EngineState.h"

namespace {

using mainwindow_test::MainWindowSession;

// The window with each live frame it is handed kept, beside the engine speed the model read from it.
class FrameKeepingWindow : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    struct Kept {
        std::array<std::uint8_t, 512> frame{};
        double speed = 0;
    };
    std::vector<Kept> kept;
    void FeedLiveFrame(const std::uint8_t* frame, std::int32_t length) override {
        Kept k;
        std::copy(frame, frame + std::min<std::int32_t>(length, std::int32_t(k.frame.size())), k.frame.begin());
        k.speed = Sterownik->GetParameterValue(1);
        kept.push_back(k);
        TFrmGui::FeedLiveFrame(frame, length);
    }
};

struct CalibrationWindow : MainWindowSession {
    static QWidget* Sheet(TFrmGui& window) {
        return gui_test::Find<QTabWidget>(window, "PageControlMain")->widget(PageIndex(TPageId::Calibration));
    }
    static TScope* CalibrationScope(TFrmGui& window) {
        return static_cast<TScope*>(gui_test::Find<QWidget>(window, "ScopeKalibracja"));
    }
    static std::vector<int> TraceIds(TScope& view) {
        std::vector<int> ids;
        for (const wykres& trace : view.Traces())
            ids.push_back(trace.id);
        return ids;
    }
    // A setting edited through its control as the installer's end of a scroll does.
    static void Edit(TFrmGui& window, int settingId, int value) {
        for (Vcl::Ixenctrls::TKontrolkaNastaw* control : gui_test::SettingControls(window))
            if (control->SettingId == settingId) {
                int position = value;
                control->FireScroll(Vcl::Ixenctrls::scEndScroll, position);
                return;
            }
        ADD_FAILURE() << "no control of setting " << settingId;
    }
    // The page requests of an area the simulator received.
    int PageReads(unsigned area) {
        return server->withBus([area](sim::Bus& b) {
            int n = 0;
            for (const sim::LoggedRequest& r : b.log())
                if (r.request.format == 1 && r.request.context() == 1 && r.request.message >> 4 == area) ++n;
            return n;
        });
    }
};

TEST_F(CalibrationWindow, TheCalibrationOscilloscopeRecordsTheFramesAndIsDrawnOnThePage) {
    FrameKeepingWindow window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.resize(1100, 760);  // after the first show, which fits the window inside the screen
    TScope* view = CalibrationScope(window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget()->objectName(), "pnlKalibracja");
    // The calibration traces: the two state bands, the engine speed, the lambdas, the first petrol time.
    EXPECT_EQ(TraceIds(*view), (std::vector<int>{-2, -1, 1, 7, 8, 13}));
    // Every frame is recorded, on whatever page; the view draws only while its page shows.
    ASSERT_TRUE(PumpUntil([&] { return view->RecordCount() >= 3; }));
    EXPECT_FALSE(view->isVisible());
    window.ShowTab(PageIndex(TPageId::Calibration), true);
    EXPECT_TRUE(view->isVisible());
    const int before = view->RecordCount();
    ASSERT_TRUE(PumpUntil([&] { return view->RecordCount() > before; }));

    // Frames of a known engine: the speed steps up and down, each frame kept once the model read it.
    std::vector<FrameKeepingWindow::Kept> frames;
    for (int i = 0; i < 24; ++i) {
        const double speed = 800 + 400 * (i % 12 < 6 ? i % 12 : 12 - i % 12);
        server->withBus([speed](sim::Bus& b) { b.master().engine().rpm = speed; });
        window.kept.clear();
        ASSERT_TRUE(PumpUntil([&] { return !window.kept.empty() && window.kept.back().speed == speed; }));
        frames.push_back(window.kept.back());
    }
    // Off the line, the same frames again on a fresh recording: the page as the installer sees it.
    window.DisconnectController();
    ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe; }));
    QApplication::processEvents();
    window.SetupScopeChannels(std::uint32_t(window.Sterownik->GetIdentificationWord()), false);
    ASSERT_EQ(view->RecordCount(), 0);
    constexpr int kRounds = 8;  // enough to fill the view's width
    for (int round = 0; round < kRounds; ++round)
        for (auto& kept : frames)
            window.OnControllerEvent(ceLiveFrame, kept.frame.data(), std::int32_t(kept.frame.size()));
    EXPECT_EQ(view->RecordCount(), kRounds * int(frames.size()));
    QApplication::processEvents();
    QWidget* sheet = Sheet(window);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(sheet), "calibration-page-recording");
    // Without the speed's trace the page is not the same.
    view->FindTrace(1)->visible = false;
    view->Redraw();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(sheet), "calibration-page-recording");
    window.PotwierdzZamkniecie = false;
}

TEST_F(CalibrationWindow, ASuccessReadsTheControllerAgainAndTheLinksEndClosesTheNotice) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // A calibration the model runs, at its end: the stop that ends the running state reads the
    // settings and the multiplier table again, and the result is shown.
    window.Sterownik->StartCalibration(false, false, false, false);
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->Transport->GetTxQue().empty(); }, 20000));
    server->withBus([](sim::Bus& b) { b.clearLog(); });
    window.OnControllerEvent(ceCalibrationSuccess, nullptr, 0);
    EXPECT_FALSE(window.Sterownik->KalibracjaAktywna());
    constexpr unsigned kSettingsArea = 8, kMultiplierArea = 11;
    EXPECT_TRUE(PumpUntil([&] { return PageReads(kSettingsArea) > 0 && PageReads(kMultiplierArea) > 0; }));
    auto* notice = gui_test::Find<TFrmKalibracjaPomijanie>(window, "FrmKalibracjaPomijanie");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->State(), cnsResult);

    // The link closes while the port reopens: the notice goes with it.
    std::int32_t reason = ccReasonReOpen;
    window.OnControllerEvent(ceLinkClosed, &reason, sizeof reason);
    EXPECT_FALSE(notice->isVisible());
    window.PotwierdzZamkniecie = false;
}

// The controller stops answering mid-run, long enough for the link to be set up again: the
// page says why the run ended, and once the controller answers again it is taken out of
// calibration mode and the page can start a new run.
TEST_F(CalibrationWindow, ARunEndedByANewConnectionIsShownAsAFault) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    gui_test::Find<QPushButton>(window, "btnStartKalibracja")->click();
    auto* start = static_cast<TFrmKalibracjaStart*>(gui_test::Find<QWidget>(window, "TFrmKalibracjaStart"));
    ASSERT_TRUE(PumpUntil([&] { return start->isVisible(); }));
    gui_test::Find<QPushButton>(*start, "btnStartKalibracja")->click();
    ASSERT_TRUE(window.Sterownik->KalibracjaAktywna());
    ASSERT_TRUE(PumpUntil([&] { return server->withBus([](sim::Bus& b) { return b.master().engine().calibrationMode != 0; }); }));
    server->withBus([](sim::Bus& b) { b.faults().silent = true; });
    ASSERT_TRUE(PumpUntil([&] { return !window.Sterownik->KalibracjaAktywna(); }));
    server->withBus([](sim::Bus& b) { b.faults().silent = false; });

    auto* notice = gui_test::Find<TFrmKalibracjaPomijanie>(window, "FrmKalibracjaPomijanie");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->State(), cnsFault);
    EXPECT_EQ(notice->Text(), window.ModulJezyka->GetText("18", "21"));
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    EXPECT_TRUE(PumpUntil([&] { return server->withBus([](sim::Bus& b) { return b.master().engine().calibrationMode == 0; }); }));
    EXPECT_TRUE(PumpUntil([&] { return gui_test::Find<QPushButton>(window, "btnStartKalibracja")->isEnabled(); }));
    EXPECT_TRUE(notice->isVisible());
    window.PotwierdzZamkniecie = false;
}

// The status line while a calibration waits for its fuel and once it ended: the
// wait it showed goes with the calibration, not only after the quiet frames
// that keep a controller's passing wait readable.
TEST_F(CalibrationWindow, AnEndedCalibrationTakesItsFuelWaitOffTheStatusLine) {
    FrameKeepingWindow window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* status = gui_test::Find<QLabel>(window, "edtpnlDolnyInfo");
    const QString fuelWait = QString::fromStdString(window.ModulJezyka->WaitStateText(19));
    // Frames the window has handled in full: the next one has reached it.
    const auto handleFrames = [&](std::size_t n) {
        window.kept.clear();
        return PumpUntil([&] { return window.kept.size() > n; });
    };
    const auto setFuel = [&](sim::WorkMode mode) {
        server->withBus([mode](sim::Bus& b) { b.master().engine().mode = mode; });
    };
    struct End {
        const char* name;
        bool fuelCame;  // the fuel it waited for came a frame before the end
        std::function<void(TFrmGui&)> end;
    };
    const End ends[] = {
        {"a success", true, [](TFrmGui& w) { w.OnControllerEvent(ceCalibrationSuccess, nullptr, 0); }},
        {"a fault while it waits", false, [](TFrmGui& w) { w.OnControllerEvent(ceCalibrationFault, nullptr, 0); }},
        {"the installer's stop while it waits", false,
         [](TFrmGui& w) { gui_test::Find<QPushButton>(w, "btnStopKalibracja")->click(); }},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.name);
        setFuel(sim::WorkMode::Petrol);
        server->withBus([](sim::Bus& b) { b.clearLog(); });
        // Without the settings test the run asks for gas at once; the connection test then
        // runs for many frames on it.
        gui_test::Find<QPushButton>(window, "btnStartKalibracja")->click();
        auto* start = static_cast<TFrmKalibracjaStart*>(gui_test::Find<QWidget>(window, "TFrmKalibracjaStart"));
        ASSERT_TRUE(PumpUntil([&] { return start->isVisible(); }));
        gui_test::Find<QCheckBox>(*start, "chbxSprawdzenieNastaw")->setChecked(false);
        gui_test::Find<QCheckBox>(*start, "chbxTestPodlaczenia")->setChecked(true);
        gui_test::Find<QPushButton>(*start, "btnStartKalibracja")->click();
        ASSERT_TRUE(window.Sterownik->KalibracjaAktywna());
        ASSERT_TRUE(PumpUntil([&] { return status->text() == fuelWait; }));
        if (e.fuelCame) {
            // The change-over the wait asked for first (to petrol, in the simulator) is done with.
            ASSERT_TRUE(PumpUntil([&] {
                return server->withBus([](sim::Bus& b) {
                    for (const sim::LoggedRequest& r : b.log())
                        if (r.text == "command 1 arg 0" && r.answered) return true;
                    return false;
                });
            }));
            setFuel(sim::WorkMode::Gas);
            ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetTransmission().waitReasons.empty(); }));
            ASSERT_TRUE(handleFrames(1));
            ASSERT_EQ(status->text().toStdString(), fuelWait.toStdString());  // a wait that passed stays a while
        }
        e.end(window);
        ASSERT_FALSE(window.Sterownik->KalibracjaAktywna());
        if (!e.fuelCame) {
            ASSERT_TRUE(handleFrames(1));
        }
        EXPECT_EQ(status->text().toStdString(), "");
        ASSERT_TRUE(PumpUntil([&] { return gui_test::Find<QPushButton>(window, "btnStartKalibracja")->isEnabled(); }));
    }
    window.PotwierdzZamkniecie = false;
}

TEST_F(CalibrationWindow, SettingEditsReachThePagesThatFollowThem) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;

    // Engine type 2 runs without gas pressure control: the start dialog's box is set and locked.
    auto* start = static_cast<TFrmKalibracjaStart*>(gui_test::Find<QWidget>(window, "TFrmKalibracjaStart"));
    ASSERT_NE(start, nullptr);
    Edit(window, 0, 2);
    EXPECT_TRUE(start->chbxBezKontroliCisnienia->isChecked());
    EXPECT_FALSE(start->chbxBezKontroliCisnienia->isEnabled());
    Edit(window, 0, 0);
    EXPECT_FALSE(start->chbxBezKontroliCisnienia->isChecked());
    EXPECT_TRUE(start->chbxBezKontroliCisnienia->isEnabled());

    // The second control algorithm has the injection-times view among the maps' views (its second tab).
    auto* mapViews = gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki");
    const int algorithm = model.GetSetting(63).value;
    answer = ui::idNo;  // the algorithm question: go on without saving the settings first
    Edit(window, 63, algorithm == 1 ? 0 : 1);
    EXPECT_EQ(mapViews->isTabVisible(1), algorithm != 1);
    Edit(window, 63, algorithm);
    EXPECT_EQ(mapViews->isTabVisible(1), algorithm == 1);

    // The switch type: a classic switch has no tab of its own; back to the digital panel, it is read again.
    auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
    const int tab = PageIndex(TPageId::SwitchPanel);
    auto* serial = pages->widget(tab)->findChild<QLabel*>("infoCentralkiNumerSeryjny");
    ASSERT_TRUE(PumpUntil([&] { return serial->text() == "SIM-PANEL-0042"; }));
    const int digital = model.GetSetting(112).value;
    ASSERT_GT(digital, 2);
    Edit(window, 112, 2);
    EXPECT_FALSE(pages->isTabVisible(tab));
    EXPECT_FALSE(gui_test::Find<QWidget>(window, "Panel9")->isEnabled());
    serial->clear();
    Edit(window, 112, digital);
    EXPECT_TRUE(pages->isTabVisible(tab));
    EXPECT_TRUE(PumpUntil([&] { return serial->text() == "SIM-PANEL-0042"; }));
    window.PotwierdzZamkniecie = false;
}

}  // namespace
