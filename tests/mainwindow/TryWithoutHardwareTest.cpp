// The README's recipe for trying the program without hardware, end to end:
// the main window against halvane-sim as its command line sets it up
// (sim/Demo.h), through the simulator's pseudo-terminal. With "--paced
// --animate" the OBD pages come up through either source the chooser offers
// (link up, PID values decoded, the car's trouble codes listed); an automatic
// calibration, started from the calibration page, runs to its successful end,
// which leaves no wait of the calibration on the status line.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "gui_common/FindWidget.h"
#include "model/Calibration.h"
#include "model/Sterownik.h"
#include "pages/ObdCodePanel.h"
#include "sim/Demo.h"
#include "sim/EngineState.h"

namespace {

using mainwindow_test::MainWindowSession;

constexpr int kEngineSpeedPid = 0x0C;
// A whole calibration takes minutes of live frames (its stages count frames at the 100 ms poll),
// the runs a restart of the link ended included.
constexpr int kCalibrationMs = 420000;
constexpr int kRuns = 3;
// Frames of the 100 ms poll in which the simulated ECU's trim settles (its time constant is 1 s).
constexpr int kSettleFrames = 50;

// The window with the calibration's ends and the live frames it was handed counted.
class CalibrationEndsWindow : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    int successes = 0, faults = 0, frames = 0;
    QString lineAtSuccess;  // the status line as the success is shown
    void FeedLiveFrame(const std::uint8_t* frame, std::int32_t length) override {
        ++frames;
        TFrmGui::FeedLiveFrame(frame, length);
    }
    void ShowCalibrationSuccess() override {
        ++successes;
        TFrmGui::ShowCalibrationSuccess();
        lineAtSuccess = findChild<QLabel*>("edtpnlDolnyInfo")->text();
    }
    void ShowCalibrationFault() override {
        ++faults;
        TFrmGui::ShowCalibrationFault();
    }
};

struct TryWithoutHardware : MainWindowSession {
    std::vector<std::string> commandLine{"--paced", "--animate"};
    std::unique_ptr<sim::Demo> demo;

    void Configure(sim::BusConfig& config) override {
        const std::optional<sim::DemoOptions> options = sim::parseDemoOptions(commandLine);
        ASSERT_TRUE(options.has_value());
        config = options->config;
    }
    void SetUp() override {
        MainWindowSession::SetUp();
        const bool animate = std::find(commandLine.begin(), commandLine.end(), "--animate") != commandLine.end();
        server->withBus([this, animate](sim::Bus& b) { demo = std::make_unique<sim::Demo>(b, animate); });
    }
    void TearDown() override {
        if (server) server->stop();
        demo.reset();
    }
    static std::string ObdState(TFrmGui& window) {
        return gui_test::Find<QLabel>(window, "pnlObdStanPolaczenia")->text().toStdString();
    }
    static std::vector<std::string> ListedCodes(TFrmGui& window) {
        std::vector<std::string> out;
        for (TFrmKontrolkaBleduObd* item : gui_test::Find<QWidget>(window, "sboxBledyOBD")->findChildren<TFrmKontrolkaBleduObd*>())
            out.push_back(item->Code());
        return out;
    }
};

TEST_F(TryWithoutHardware, TheObdPagesComeUpThroughEitherSource) {
    for (const bool module : {true, false}) {
        SCOPED_TRACE(module ? "the OBD module" : "the controller's built-in OBD");
        TFrmGui window(paths, "");
        if (module) {
            ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
        } else {
            window.show();  // the line chosen before: the window connects through it by itself
            ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
        }
        // Both sources answer: the installer chooses.
        auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
        ASSERT_TRUE(PumpUntil([&] { return chooser->isVisible(); }));
        (module ? chooser->btnWyborModul : chooser->btnWyborSterownik)->click();
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->ObdSource() == (module ? osModule : osController); }));

        // The link comes up and the car's values are decoded.
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->IsObdLinkUp() && ObdState(window) == "Connected"; }))
            << ObdState(window);
        const auto engineSpeed = [&] {
            TPidObd pid;
            window.Sterownik->GetPid(kEngineSpeedPid, pid);
            return pid.value[0];
        };
        ASSERT_TRUE(PumpUntil([&] { return engineSpeed() >= 700; })) << engineSpeed();
        EXPECT_TRUE(gui_test::Find<QPushButton>(window, "btnBledyBiezace")->isEnabled());

        // The car's stored and pending codes are read and listed.
        gui_test::Find<QPushButton>(window, "btnBledyBiezace")->click();
        ASSERT_TRUE(PumpUntil([&] {
            const std::vector<std::string> codes = ListedCodes(window);
            return std::find(codes.begin(), codes.end(), "P0171") != codes.end() &&
                   std::find(codes.begin(), codes.end(), "P0300") != codes.end();
        }));
        window.PotwierdzZamkniecie = false;
        window.DisconnectController();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe; }));
    }
}

// The calibration against the steady idle (halvane-sim --paced; with --animate the car first
// warms up for two minutes, as the session test DemoCalibration shows on virtual time).
struct TryCalibrationWithoutHardware : TryWithoutHardware {
    TryCalibrationWithoutHardware() { commandLine = {"--paced"}; }
};

TEST_F(TryCalibrationWithoutHardware, ACalibrationStartedOnItsPageRunsToItsEnd) {
    CalibrationEndsWindow window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // A loaded machine can hold a reply past its time-outs and retries: the link is set up
    // again, which ends the run with the fault that says so, and the installer starts it again.
    QElapsedTimer waited;
    waited.start();
    int linkRestarts = 0;
    do {
        window.faults = 0;
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
        if (linkRestarts > 0) {
            // The run broken off may have left the car on gas: it idles on petrol again until the
            // ECU's trim has settled, before the next run's settings check takes its reference.
            server->withBus([](sim::Bus& b) { b.master().engine().mode = sim::WorkMode::Petrol; });
            const int from = window.frames;
            ASSERT_TRUE(PumpUntil([&] { return window.frames >= from + kSettleFrames; }));
        }
        // The settings check, the connection test of each injector and the idle calibration.
        ASSERT_TRUE(PumpUntil([&] { return gui_test::Find<QPushButton>(window, "btnStartKalibracja")->isEnabled(); }));
        gui_test::Find<QPushButton>(window, "btnStartKalibracja")->click();
        auto* start = static_cast<TFrmKalibracjaStart*>(gui_test::Find<QWidget>(window, "TFrmKalibracjaStart"));
        ASSERT_TRUE(PumpUntil([&] { return start->isVisible(); }));
        EXPECT_TRUE(gui_test::Find<QCheckBox>(*start, "chbxSprawdzenieNastaw")->isChecked());
        EXPECT_TRUE(gui_test::Find<QCheckBox>(*start, "chbxTestPodlaczenia")->isChecked());
        gui_test::Find<QPushButton>(*start, "btnStartKalibracja")->click();
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->KalibracjaAktywna(); }));
        ASSERT_TRUE(PumpUntil([&] { return window.successes + window.faults > 0; },
                              std::max<int>(1, kCalibrationMs - int(waited.elapsed()))))
            << "stage " << window.Sterownik->GetTransmission().calibration.stage << " after " << linkRestarts
            << " restarts of the link";
    } while (window.faults > 0 && window.Sterownik->GetTransmission().calibration.faultCode == model::kLinkRestartFault &&
             ++linkRestarts < kRuns);
    EXPECT_EQ(window.successes, 1);
    EXPECT_EQ(window.faults, 0) << "fault " << window.Sterownik->GetTransmission().calibration.faultCode;
    // The run's last fuel change (back to petrol) came a few frames before its end: the line
    // no longer says that the calibration waits for it.
    EXPECT_EQ(window.lineAtSuccess.toStdString(), "");
    EXPECT_TRUE(PumpUntil([&] {
        return server->withBus([](sim::Bus& b) { return b.master().engine().calibrationMode == 0; });
    }));
    window.PotwierdzZamkniecie = false;
}

}  // namespace
