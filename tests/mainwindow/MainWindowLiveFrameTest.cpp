// The notification handler's live-frame steps in the main window, connected
// to a simulated controller of model 41 in the 20 series: one table of
// frames handed to OnControllerEvent, each after the state it needs was set
// in the window's model, with the reactions each step owes it (the model's
// transmit queue shows what it asks of the controller), then the controller
// reporting itself as its loader, ending with a controller image that waits
// for petrol; then a new gas-injector mask on the injection items.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "common/FirmwareImages.h"
#include "controls/KontrolkaCW.h"
#include "controls/Scope.h"
#include "dialogs/FrmAdministracja.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "dialogs/FrmTypWtrysku.h"
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "gui_common/FindWidget.h"
#include "gui_common/WindowParts.h"
#include "model/ImageReads.h"
#include "model/LiveRecord.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "pages/LiveValue.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/TxQueItem.h"
#include "shell/PageRegistry.h"
#include "shell/WindowCodes.h"
#include "sim/EngineState.h"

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
    static constexpr std::uint8_t kSeries = 20;  // the series whose setting 247 is edited on petrol only
    void Configure(sim::BusConfig& config) override {
        config.master.modelType = 41;
        config.master.versionMajor = kSeries;
        config.obdModule = false;  // the controller's own OBD the one source, which the OBD controls write to
    }
    // A newer image for this controller (its identification bytes 2-5, a master's image) in the
    // firmware folder, listed when the controller is identified.
    void WriteControllerImage(TFrmGui& window) {
        test_images::ControllerImageSpec spec;
        spec.year = 27;
        spec.key = {2, kSeries, 4, 3};
        const test_images::Bytes image = test_images::ControllerImage(spec);
        const std::filesystem::path folder = std::filesystem::path(window.UstawieniaSystemowe.FolderDanych) / "Firmware";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "controller.IMG", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    // Error-block reads (class 0, message 2) waiting in the model's transmit queue or on the line.
    static int QueuedErrorBlockReads(TSterownik& m) {
        const auto isRead = [](const TTxQueItem& item) {
            if (item.Bytes.size() < sizeof(IxenPacketHeader1_t_)) return false;
            const auto* header = reinterpret_cast<const IxenPacketHeader1_t_*>(item.Bytes.data());
            return header->Dev.Context() == 0 && header->Message == 2;
        };
        int n = isRead(m.Transport->GetCurTxItem()) ? 1 : 0;
        for (const TTxQueItem& item : m.Transport->GetTxQue()) n += isRead(item) ? 1 : 0;
        return n;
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
    WriteControllerImage(window);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    ASSERT_TRUE(model.IsModel41Or42());
    // The source's PID selection read, as the OBD handling check reads it once the OBD link is up: the PID grid
    // writes over it.
    ASSERT_TRUE(model.ObdReadPidSelection());
    ASSERT_TRUE(PumpUntil([&] { return model.CanWrite(model::TWriter::PidSelection, model::TImage::PidSelection); }));
    const auto info = [&] { return gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(); };
    const std::string waiting = window.ModulJezyka->WaitStateText(1);
    const std::size_t before = window.ZdarzeniaPG.size();
    std::array<std::uint8_t, 512> frame{};
    frame[4] = 0x11;

    const auto noWaits = [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().waitReasons.clear(); };
    const auto edit = [&](const char* name) {
        return gui_test::Find<QLineEdit>(*gui_test::Find<QWidget>(window, "FrmAdministracja"), name)->text().toStdString();
    };
    auto* calibrationScope = static_cast<TScope*>(gui_test::Find<QWidget>(window, "ScopeKalibracja"));
    ASSERT_NE(calibrationScope, nullptr);
    int errorReads = 0;
    int calibrationRecords = 0;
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
    steps.push_back({"the line stays empty on the next quiet frame", noWaits, {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) { EXPECT_EQ(info(), ""); }});
    steps.push_back({"a message shown while it is quiet goes with the next frame",
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         m.GetTransmission().waitReasons.clear();
                         gui_test::Find<QLabel>(w, "edtpnlDolnyInfo")->setText("a note");
                     },
                     {"feed"}, [&](LiveFrameWindow&, TSterownik&) { EXPECT_EQ(info(), ""); }});
    steps.push_back({"the wait state comes back and is shown again",
                     [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().waitReasons = {1}; }, {"feed"},
                     [&](LiveFrameWindow& w, TSterownik&) {
                         EXPECT_EQ(info(), waiting);
                         EXPECT_EQ(w.ZdarzeniaPG.size(), before + 2);
                     }});
    // The map chart takes the frame with its mark on a copy: the frame handed on stays as received.
    steps.push_back({"the maps page shows",
                     [&](LiveFrameWindow& w, TSterownik&) {
                         w.ShowTab(PageIndex(TPageId::Map), true);
                         calibrationRecords = calibrationScope->RecordCount();
                     },
                     {"feed"},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         EXPECT_EQ(w.fed, frame.data());
                         EXPECT_EQ(frame[4], 0x11);
                         EXPECT_EQ(m.LiveRequestCode() & 0x20, 0);  // no calibration data
                         // The calibration oscilloscope records on other pages too, without drawing.
                         EXPECT_FALSE(calibrationScope->isVisible());
                         EXPECT_GE(calibrationScope->RecordCount(), calibrationRecords + 1);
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
                         // The calibration oscilloscope recorded the frame as it came, and draws it.
                         EXPECT_TRUE(calibrationScope->isVisible());
                         ASSERT_GT(calibrationScope->RecordCount(), 0);
                         const int size = calibrationScope->RecordSize();
                         const std::uint8_t* last =
                             calibrationScope->Store() + std::size_t(calibrationScope->RecordCount() - 1) * size;
                         EXPECT_TRUE(std::equal(last, last + size, frame.begin()));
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

    // The errors-present byte: a change asks for the error block, the same byte again does not.
    steps.push_back({"errors appear: the error block is read",
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         w.BledyObecne = false;
                         m.GetTransmission().errors = 1;
                         errorReads = QueuedErrorBlockReads(m);
                     },
                     {"feed"},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         EXPECT_TRUE(w.BledyObecne);
                         EXPECT_EQ(QueuedErrorBlockReads(m), errorReads + 1);
                         errorReads = QueuedErrorBlockReads(m);
                     }});
    steps.push_back({"the same errors byte: no read",
                     [](LiveFrameWindow&, TSterownik&) {},
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik& m) { EXPECT_EQ(QueuedErrorBlockReads(m), errorReads); }});
    // The injector heating: its start and its end each recorded once.
    steps.push_back({"the gas injectors are heated",
                     [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().fifthStateFlag = 1; },
                     {"feed", "event 8"},
                     nullptr});
    steps.push_back({"still heated", [](LiveFrameWindow&, TSterownik&) {}, {"feed"}, nullptr});
    steps.push_back({"heating over",
                     [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().fifthStateFlag = 0; },
                     {"feed", "event 9"},
                     nullptr});
    // An open administration window shows the twelve calibration values; a closed one is left alone.
    steps.push_back({"the administration window shows the calibration values",
                     [](LiveFrameWindow& w, TSterownik& m) {
                         w.ShowAdminFeatures();
                         w.menuAdministracjaClick();
                         m.GetTransmission().calibration.multiplier = 140;
                         m.GetTransmission().calibration.referenceTime = 3.25;
                         m.GetTransmission().calibrationValues[4] = 4.5;
                     },
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) {
                         EXPECT_EQ(edit("MnoznikIxen"), "1.40");
                         EXPECT_EQ(edit("wolneObrotyOdniesienieSrednia"), "3.2500000");
                         EXPECT_EQ(edit("LabeledEdit5"), "4.50");
                     }});
    steps.push_back({"closed, it is not written",
                     [](LiveFrameWindow& w, TSterownik& m) {
                         gui_test::Find<QWidget>(w, "FrmAdministracja")->close();
                         m.GetTransmission().calibration.multiplier = 150;
                     },
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) { EXPECT_EQ(edit("MnoznikIxen"), "1.40"); }});

    // The status line's panels follow the frame: work mode, ignition, and "Connected" on every frame.
    const auto panel = [&](const char* name) { return gui_test::Find<QLabel>(window, name)->text().toStdString(); };
    steps.push_back({"the panels show gas with the ignition off",
                     [](LiveFrameWindow& w, TSterownik& m) {
                         m.GetTransmission().workMode = wmGas;
                         m.GetTransmission().ignition = 1;
                         w.ShowConnectionState(csNoConnection);
                     },
                     {"refresh settings", "feed"},
                     [&](LiveFrameWindow& w, TSterownik&) {
                         EXPECT_EQ(panel("pnlTrybPracy"), w.ModulJezyka->WorkModeText(wmGas));
                         EXPECT_EQ(panel("pnlStanStacyjki"), w.ModulJezyka->IgnitionText(1));
                         EXPECT_EQ(panel("pnlStanPolaczenia"), "Connected");
                     }});
    steps.push_back({"and petrol with the ignition on again",
                     [](LiveFrameWindow&, TSterownik& m) {
                         m.GetTransmission().workMode = wmPetrol;
                         m.GetTransmission().ignition = 2;
                     },
                     {"refresh settings", "feed"},
                     [&](LiveFrameWindow& w, TSterownik&) {
                         EXPECT_EQ(panel("pnlTrybPracy"), w.ModulJezyka->WorkModeText(wmPetrol));
                         EXPECT_EQ(panel("pnlStanStacyjki"), w.ModulJezyka->IgnitionText(2));
                     }});

    // The OBD controls follow the OBD link of every frame.
    auto* pidGrid = gui_test::Find<QWidget>(window, "sgridObdPidy");
    auto* obdMenu = gui_test::Find<QMenu>(window, "menuObd");
    steps.push_back({"the OBD link is up: the OBD controls are enabled",
                     [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().obdLinkState = 12; },
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) {
                         EXPECT_TRUE(pidGrid->isEnabled());
                         EXPECT_TRUE(obdMenu->isEnabled());
                     }});
    steps.push_back({"the OBD link is down: they are disabled",
                     [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().obdLinkState = 3; },
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) {
                         EXPECT_FALSE(pidGrid->isEnabled());
                         EXPECT_FALSE(obdMenu->isEnabled());
                     }});
    steps.push_back({"in test mode they are enabled again",
                     [](LiveFrameWindow&, TSterownik& m) { m.GetTransmission().obdLinkState = 13; },
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) { EXPECT_TRUE(pidGrid->isEnabled()); }});

    // The gas-level window, while it shows: its LEDs follow the level state, its panel the level reading.
    TFrmWskaznikPoziomuGazu* gasLevel = nullptr;
    const auto levelText = [](LiveFrameWindow& w, TSterownik& m) {
        return QString::fromStdString(FormatLiveValue(m.GetLiveParameter(9), w.Afr(), true));
    };
    steps.push_back({"the gas-level window shows the level state and reading",
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         w.ShowGasLevelWindow(0);
                         gasLevel = gui_test::Find<TFrmWskaznikPoziomuGazu>(w, "FrmWskaznikPoziomuGazu");
                         m.GetTransmission().reportedIndicatorLevel = 3;
                         m.GetLiveParameter(9).value = 37;
                     },
                     {"feed"},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         ASSERT_NE(gasLevel, nullptr);
                         ASSERT_TRUE(gasLevel->isVisible());
                         EXPECT_EQ(gasLevel->LedState(), 3);
                         EXPECT_EQ(gasLevel->LevelLabel()->text(), levelText(w, m));
                         EXPECT_FALSE(gasLevel->LevelLabel()->text().isEmpty());
                     }});
    steps.push_back({"a new state and reading",
                     [](LiveFrameWindow&, TSterownik& m) {
                         m.GetTransmission().reportedIndicatorLevel = 1;
                         m.GetLiveParameter(9).value = 12;
                     },
                     {"feed"},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         EXPECT_EQ(gasLevel->LedState(), 1);
                         EXPECT_EQ(gasLevel->LevelLabel()->text(), levelText(w, m));
                     }});
    steps.push_back({"closed, the window is left alone",
                     [&](LiveFrameWindow&, TSterownik& m) {
                         gasLevel->close();
                         m.GetTransmission().reportedIndicatorLevel = 4;
                         m.GetLiveParameter(9).value = 90;
                     },
                     {"feed"},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         EXPECT_FALSE(gasLevel->isVisible());
                         EXPECT_NE(gasLevel->LedState(), 4);
                         EXPECT_NE(gasLevel->LevelLabel()->text(), levelText(w, m));
                     }});

    // The controller restarts in its loader (as a power cycle, which also ends a silence that a
    // switch-panel request of the window may have left on it): the window connects to the loader,
    // and a frame that still comes is dropped whole, even with neither lock on. Then back to the
    // application, as after an upload.
    const auto reconnect = [&](LiveFrameWindow& w) {
        for (QAction* item : gui_test::Find<QMenu>(w, "menuPolaczenie")->actions())
            if (item->isCheckable() && item->isChecked()) return item->trigger();
        FAIL() << "no port chosen";
    };
    steps.push_back({"a controller in its loader: the frame is dropped",
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         server->withBus([](sim::Bus& b) { b.master().restartInLoader(true); });
                         reconnect(w);
                         ASSERT_TRUE(PumpUntil([&] { return m.GetControllerInfo().bootloader; }));
                         // Only the loader stops the frame here.
                         w.SetConnectingLock(false);
                         ASSERT_FALSE(w.BlokadaZapisuFirmware);
                     },
                     {},
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         server->withBus([](sim::Bus& b) { b.master().restartInLoader(false); });
                         reconnect(w);
                         ASSERT_TRUE(PumpUntil([&] { return Connected(w) && !m.GetControllerInfo().bootloader; }));
                     }});

    // Controller firmware armed on gas waits; the first frame on petrol starts its upload.
    auto* bootInfo = gui_test::Find<QPlainTextEdit>(window, "memoInfoBoot");
    const std::string waitingText = window.ModulJezyka->GetText("10", "042");
    const std::string uploadingText = window.ModulJezyka->GetText("10", "067");
    const auto onGas = [](std::array<std::uint8_t, 512>& f) {
        f[model::kLiveStatusLength] = 1;
        f[model::kLiveModeByte] = 3;
    };
    steps.push_back({"an image armed on gas waits for petrol",
                     [&](LiveFrameWindow& w, TSterownik& m) {
                         server->withBus([](sim::Bus& b) { b.master().engine().mode = sim::WorkMode::Gas; });
                         ASSERT_TRUE(PumpUntil([&] { return m.GetTransmission().workMode == wmGas; }));
                         gui_test::Find<QRadioButton>(w, "rdbtnMasterSlave")->click();
                         ASSERT_EQ(gui_test::Find<QTableWidget>(w, "asgridFirmware")->rowCount(), 1);
                         gui_test::Find<QPushButton>(w, "btnWgrajFirmware")->click();
                         ASSERT_EQ(bootInfo->toPlainText().toStdString(), waitingText);
                         ASSERT_TRUE(m.GetImageTransfer().Running());
                         onGas(frame);
                     },
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) {
                         EXPECT_EQ(bootInfo->toPlainText().toStdString(), waitingText);
                         EXPECT_FALSE(window.BlokadaAktualizacjiFirmware);
                     }});
    steps.push_back({"a frame without its status block does not start it",
                     [&](LiveFrameWindow&, TSterownik&) {
                         frame[model::kLiveStatusLength] = 0;
                         frame[model::kLiveModeByte] = 0;
                     },
                     {"feed"},
                     [&](LiveFrameWindow&, TSterownik&) { EXPECT_EQ(bootInfo->toPlainText().toStdString(), waitingText); }});
    // The frame that starts the upload is the link's last: nothing of it shows as live. The reset into the loader
    // takes the controller out of the writers' reach at once, which greys the settings controls.
    steps.push_back({"the first frame on petrol starts the upload",
                     [&](LiveFrameWindow&, TSterownik&) { frame[model::kLiveStatusLength] = 1; },
                     {"refresh settings"},
                     [&](LiveFrameWindow& w, TSterownik&) {
                         EXPECT_EQ(bootInfo->toPlainText().toStdString(), uploadingText);
                         EXPECT_TRUE(w.BlokadaAktualizacjiFirmware);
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

    // The upload is not carried out here: the transfer ends and the controller is left as it was.
    model.EndImageTransfer();
    window.SetFirmwareUpdateLock(false);

    // A new gas-injector mask: each injection item's box shows its channel (bit n, cylinder n + 1).
    model.GetTransmission().channelMask = 0x05;
    window.OnControllerEvent(ceInjectorMaskChanged, nullptr, 0);
    for (auto* item : gui_test::InjectionItems(window)) {
        SCOPED_TRACE(item->Cylinder);
        EXPECT_EQ(item->CheckBox()->isChecked(), item->Cylinder == 1 || item->Cylinder == 3);
    }
}

}  // namespace
