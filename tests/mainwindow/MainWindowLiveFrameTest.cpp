// The notification handler's live-frame steps in the main window, connected
// to a simulated controller of model 41 in the 20 series: one table of
// frames handed to OnControllerEvent, each after the state it needs was set
// in the window's model, with the reactions each step owes it; then a new
// gas-injector mask on the injection items.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/KontrolkaCW.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "dialogs/FrmTypWtrysku.h"
#include "gui_common/FindWidget.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "shell/PageRegistry.h"

namespace {

using mainwindow_test::MainWindowSession;

// The window with the steps' page operations recorded (and still carried out).
class LiveFrameWindow : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    std::vector<std::string> calls;
    const std::uint8_t* fed = nullptr;
    void AddWorkStateEvent(std::int32_t type) override {
        calls.push_back("event " + std::to_string(type));
        TFrmGui::AddWorkStateEvent(type);
    }
    void RefreshSettingControls(TRefresh variant) override {
        calls.push_back("refresh settings");
        TFrmGui::RefreshSettingControls(variant);
    }
    void FeedLiveFrame(const std::uint8_t* frame, std::int32_t length) override {
        calls.push_back("feed");
        fed = frame;
        TFrmGui::FeedLiveFrame(frame, length);
    }
};

struct LiveFrameSteps : MainWindowSession {
    void Configure(sim::BusConfig& config) override {
        config.master.modelType = 41;
        config.master.versionMajor = 20;  // the series whose setting 247 is edited on petrol only
    }
};

struct Step {
    const char* name;
    std::function<void(LiveFrameWindow&, TSterownik&)> setUp;
    std::vector<std::string> calls;  // the recorded operations, in order
    std::function<void(LiveFrameWindow&, TSterownik&)> check;
};

TEST_F(LiveFrameSteps, EachStepOfALiveFrameReactsToWhatTheFrameBrings) {
    LiveFrameWindow window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    ASSERT_TRUE(model.IsModel41Or42());
    const auto info = [&] { return gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(); };
    const std::string waiting = window.ModulJezyka->WaitStateText(1);
    const std::size_t before = window.ZdarzeniaPG.size();
    std::array<std::uint8_t, 512> frame{};
    frame[4] = 0x11;

    const auto noWaits = [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().waitReasons.clear(); };
    std::vector<Step> steps = {
        {"the connecting lock drops the frame", [](LiveFrameWindow& w, TSterownik&) { w.BlokadaLaczenia = true; }, {},
         [](LiveFrameWindow& w, TSterownik&) { w.BlokadaLaczenia = false; }},
        {"so does writing controller firmware", [](LiveFrameWindow& w, TSterownik&) { w.BlokadaZapisuFirmware = true; },
         {}, [](LiveFrameWindow& w, TSterownik&) { w.BlokadaZapisuFirmware = false; }},
        {"the engine stops: RPM loss",
         [](LiveFrameWindow& w, TSterownik& m) {
             m.GetLiveParameter(1).value = 0;
             w.ObrotyZanikly = 0;
             m.GetTransmission().workMode = wmPetrol;
             m.GetSetting(247).active = 1;
         },
         {"feed", "event 6"}, nullptr},
        {"still stopped: nothing more", [](LiveFrameWindow&, TSterownik&) {}, {"feed"}, nullptr},
        {"running again: RPM appearance", [](LiveFrameWindow&, TSterownik& m) { m.GetLiveParameter(1).value = 800; },
         {"feed", "event 5"}, nullptr},
        {"on gas setting 247 is locked",
         [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().workMode = wmGas; },
         {"refresh settings", "feed"},
         [](LiveFrameWindow&, TSterownik& m) { EXPECT_EQ(m.GetSetting(247).active, 0); }},
        {"still on gas: no refresh", [](LiveFrameWindow&, TSterownik&) {}, {"feed"}, nullptr},
        {"on petrol it is free again",
         [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().workMode = wmPetrol; },
         {"refresh settings", "feed"},
         [](LiveFrameWindow&, TSterownik& m) { EXPECT_EQ(m.GetSetting(247).active, 1); }},
        {"a wait state reaches the status line",
         [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().waitReasons = {1}; }, {"feed"},
         [&](LiveFrameWindow& w, TSterownik&) {
             EXPECT_EQ(info(), waiting);
             EXPECT_EQ(w.ZdarzeniaPG.size(), before + 1);
         }},
        {"the same wait state is not shown again", [](LiveFrameWindow&, TSterownik&) {}, {"feed"},
         [&](LiveFrameWindow& w, TSterownik&) { EXPECT_EQ(w.ZdarzeniaPG.size(), before + 1); }},
    };
    // Fourteen frames without a wait state leave the line; the fifteenth empties it.
    for (int i = 1; i <= 14; ++i)
        steps.push_back({"a frame without wait states", noWaits, {"feed"},
                         [&](LiveFrameWindow&, TSterownik&) { EXPECT_EQ(info(), waiting); }});
    steps.push_back({"the fifteenth without wait states", noWaits, {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) { EXPECT_EQ(info(), ""); }});
    steps.push_back({"the wait state comes back and is shown again",
                     [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().waitReasons = {1}; }, {"feed"},
                     [&](LiveFrameWindow& w, TSterownik&) {
                         EXPECT_EQ(info(), waiting);
                         EXPECT_EQ(w.ZdarzeniaPG.size(), before + 2);
                     }});
    // The map chart takes the frame with its mark on a copy: the frame handed on stays as received.
    steps.push_back({"the maps page shows",
                     [](LiveFrameWindow& w, TSterownik&) { w.ShowTab(PageIndex(TPageId::Map), true); }, {"feed"},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         EXPECT_EQ(w.fed, frame.data());
                         EXPECT_EQ(frame[4], 0x11);
                         EXPECT_EQ(m.LiveRequestCode() & 0x20, 0);  // no calibration data
                     }});
    // The calibration page: calibration data in the frames, the chart still fed, the start
    // dialog's speed and injection type kept current.
    steps.push_back({"the calibration page shows with its start dialog",
                     [](LiveFrameWindow& w, TSterownik& m) {
                         w.ShowTab(PageIndex(TPageId::Calibration), true);
                         w.btnStartKalibracjaClick();
                         m.GetLiveParameter(1).value = 950;
                         m.GetTransmission().injectionType = 2;
                         std::fill(std::begin(m.images().rpmSamples[1]), std::end(m.images().rpmSamples[1]), 0u);
                     },
                     {"feed"},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         EXPECT_NE(m.LiveRequestCode() & 0x20, 0);
                         EXPECT_EQ(frame[4], 0x11);
                         auto* dialog = gui_test::Find<TFrmKalibracjaStart>(w, "TFrmKalibracjaStart");
                         ASSERT_NE(dialog, nullptr);
                         EXPECT_EQ(dialog->edtObroty->text().trimmed().toStdString(), "950");
                         EXPECT_EQ(dialog->pnlTypWtryskuWykryty->text().toStdString(), "FullGroup");
                         bool chartFed = false;
                         for (std::uint32_t sample : m.images().rpmSamples[1]) chartFed |= sample != 0;
                         EXPECT_TRUE(chartFed);
                         dialog->close();
                     }});
    steps.push_back({"another page switches calibration data off",
                     [](LiveFrameWindow& w, TSterownik& m) {
                         w.ShowTab(PageIndex(TPageId::Errors), true);
                         m.SetCalibrationDataRequest(true);  // as a page that forgot it would leave it
                     },
                     {"feed"},
                     [](LiveFrameWindow&, TSterownik& m) { EXPECT_EQ(m.LiveRequestCode() & 0x20, 0); }});
    steps.push_back({"the injection-type dialog keeps calibration data on and shows the type",
                     [](LiveFrameWindow& w, TSterownik& m) {
                         gui_test::Find<QWidget>(w, "TFrmTypWtrysku")->show();
                         m.SetCalibrationDataRequest(true);
                         m.GetTransmission().injectionType = 1;
                     },
                     {"feed"},
                     [](LiveFrameWindow& w, TSterownik& m) {
                         EXPECT_NE(m.LiveRequestCode() & 0x20, 0);
                         auto* dialog = gui_test::Find<TFrmTypWtrysku>(w, "TFrmTypWtrysku");
                         EXPECT_EQ(dialog->pnlWykrytyTypWtrysku->text().toStdString(), "Semi-sequential");
                         dialog->close();
                     }});

    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.setUp(window, model);
        window.calls.clear();
        window.fed = nullptr;
        window.OnControllerEvent(ceLiveFrame, frame.data(), std::int32_t(frame.size()));
        std::vector<std::string> calls;
        for (const std::string& call : window.calls)
            if (call != "event 7" && call != "event 1" && call != "event 2") calls.push_back(call);
        EXPECT_EQ(calls, step.calls);
        if (step.check) step.check(window, model);
    }

    // A new gas-injector mask: each injection item's box shows its channel (bit n, cylinder n + 1).
    model.GetTransmission().channelMask = 0x05;
    window.OnControllerEvent(ceInjectorMaskChanged, nullptr, 0);
    for (auto* item : gui_test::InjectionItems(window)) {
        SCOPED_TRACE(item->Cylinder);
        EXPECT_EQ(item->CheckBox()->isChecked(), item->Cylinder == 1 || item->Cylinder == 3);
    }
}

}  // namespace
