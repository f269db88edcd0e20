// The main window's notification handler: every code 0-82 and codes beyond,
// over a window whose page operations only record that they were asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FirmwareImages.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "link/CommTypes.h"
#include "model/LiveRecord.h"
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

struct TempHome {
    fs::path root = fs::temp_directory_path() / ("halvane-frmgui-" + std::to_string(::getpid()));
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    TempHome() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
    }
    ~TempHome() { fs::remove_all(root); }
};

// Records the page operations the handler asks for, in order.
class RecordingFrmGui : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    std::vector<std::string> calls;

#define RECORD0(name) \
    void name() override { calls.push_back(#name); }
#define RECORD1(name, type)                                                 \
    void name(type value) override {                                        \
        calls.push_back(std::string(#name "(") + std::to_string(int(value)) + ")"); \
    }
    void RefreshSettingControls(TRefresh variant) override {
        calls.push_back(variant == TRefresh::Live ? "RefreshSettingControls(live)" : "RefreshSettingControls(file)");
    }
    RECORD0(PauseScope)
    RECORD0(ResumeScope)
    RECORD1(SetCalibrationRunning, bool)
    RECORD1(AddWorkStateEvent, std::int32_t)
    RECORD0(RemoveObdReadings)
    void ShowTab(int page, bool activate) override {
        calls.push_back("ShowTab(" + std::to_string(page) + ")");
        TFrmGui::ShowTab(page, activate);
    }
    RECORD1(EndSwitchFirmwareExchange, bool)
    RECORD0(UpdateTabButtons)
    RECORD0(FillNozzleCalculator)
    RECORD0(ShowControllerProgramState)
    RECORD1(ApplyWorkModeVisibility, bool)
    RECORD0(ForceSwitchPictureRedraw)
    void SetupScopeChannels(std::uint32_t layout, bool fromFile) override {
        calls.push_back("SetupScopeChannels(" + std::to_string(layout) + (fromFile ? ",file)" : ",live)"));
    }
    RECORD0(ApplyAfrSettings)
    RECORD0(ScanFirmwareFiles)
    RECORD0(RefreshParameterCaptions)
    RECORD1(ReloadSettingsPages, bool)
    RECORD0(LoadScopeRecording)
    RECORD0(SetupScopeChannelsForLink)
    RECORD0(FillWorkStateGrid)
    RECORD0(FillWorkStateGridOld)
    RECORD0(ShowReportWindow)
    RECORD0(AddObdScopeChannels)
    RECORD1(SetFileViewMode, bool)
    RECORD0(LayoutReadingsPanel)
    RECORD1(ShowInjectorHeating, bool)
    RECORD0(ShowObdFuelTrimReadings)
    RECORD0(ApplySettingControlFonts)
    void FeedLiveFrame(const std::uint8_t*, std::int32_t length) override {
        calls.push_back("FeedLiveFrame(" + std::to_string(length) + ")");
    }
    RECORD0(FillChangeHistoryGrid)
    RECORD0(FillErrorGrids)
    RECORD0(ShowVehicleInfo)
    RECORD0(ShowServiceSettings)
    RECORD0(ShowLockSupport)
    RECORD1(ShowFirmwareProgress, TTransferStep)
    RECORD0(StartDefaultsTimer)
    RECORD0(RefreshObdPidSelection)
    RECORD0(ShowObdEcu)
    RECORD1(ShowObdErrors, int)
    RECORD0(ShowCalibrationFault)
    RECORD0(ShowCalibrationSuccess)
    RECORD0(ShowCalibrationStage)
    RECORD0(ShowInjectorMask)
    RECORD0(ShowCalibrationNoticeEvent)
    RECORD0(CloseCalibrationNotice)
    RECORD0(RebuildObdEraseSlots)
    RECORD0(ShowObdEraseList)
    RECORD0(RedrawMapChart)
    RECORD1(FillFrozenFramesGrid, bool)
    RECORD1(ShowUploadProgress, bool)
    RECORD0(RefuseUpload)
    RECORD0(CloseUploadProgress)
    RECORD1(ShowObdModuleInfo, bool)
    RECORD1(ShowObdFirmwareProgress, TTransferStep)
    RECORD0(ScanObdModuleFirmwareFiles)
    RECORD0(ShowObdModuleProgramState)
    RECORD0(ScanSwitchPanelFirmwareFiles)
    RECORD0(ShowFirmwareIdentified)
    RECORD0(ShowFirmwareLinkClosed)
    void ShowControllerLockNote(const std::string& text) override { calls.push_back("ShowControllerLockNote(" + text + ")"); }
    void StartFirmwareUploadOnPetrol(const std::uint8_t*, std::int32_t) override {
        calls.push_back("StartFirmwareUploadOnPetrol");
    }
    RECORD0(ShowObdLive)
    RECORD0(StartObdHandlingTimer)
    RECORD0(CloseObdChooser)
    RECORD0(ForgetObdAdvancedEdits)
    RECORD0(ObdModuleOnlyPages)
    RECORD0(ShowObdEraseSheet)
    RECORD1(ShowMasterSlaveMenu, bool)
    RECORD0(ShowGasLevelValidation)
    RECORD0(ShowRefuelRegister)
    RECORD1(ShowSwitchFirmwareProgress, TTransferStep)
    RECORD0(ShowSwitchInfo)
    RECORD0(ShowSwitchSettings)
    RECORD0(StartIgnitionWireWarningTimer)
    RECORD0(ShowCalibrationLive)
#undef RECORD0
#undef RECORD1
};

struct FrmGuiEvents : ::testing::Test {
    TempHome home;
    std::vector<std::string> boxes;
    ui::MessageBoxHook previous = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        return int(ui::idOk);
    });
    RecordingFrmGui window{home.paths, ""};
    ~FrmGuiEvents() override { ui::SetMessageBoxHook(previous); }

    std::string Panel() const { return gui_test::Find<QLabel>(window, "pnlStanPolaczenia")->text().toStdString(); }
    std::string ConnectItem() const {
        return gui_test::Find<QAction>(window, "menuPolaczRozlacz")->text().toStdString();
    }
};

struct Row {
    std::int32_t code;
    std::vector<std::string> calls;
    std::string box;    // start of the message box text ("" none)
    std::string panel;  // connection panel afterwards ("" unchanged: "No connection")
};

// The expected calls are the reactions the handler's specification names,
// in its order, as far as they are page operations of the window (the other
// steps change the window's own controls: the panels are checked here, the
// rest by the pages' own tests). The model is fresh: no controller, RPM 0,
// the default settings image.
TEST_F(FrmGuiEvents, EveryCodeCallsItsPageOperationsAndNothingElse) {
    const std::string none = "No connection";
    const std::vector<Row> rows = {
        // Panels from the model's link status, ignition and work mode.
        {0, {}, "", none},
        {1, {"RefreshSettingControls(live)"}, "", none},
        // Save folders, errors-present flag, bottom line; the readings re-laid out.
        {2, {"LayoutReadingsPanel"}, "", none},
        {3, {"SetFileViewMode(1)", "LayoutReadingsPanel"}, "", none},
        // The settings pass: controls, page steps, the OBD erase slots and
        // list, the readings' layout, the dialog fonts, the service interval and the lock.
        {4, {"RefreshSettingControls(live)", "ReloadSettingsPages(0)", "RebuildObdEraseSlots", "ShowObdEraseList",
             "LayoutReadingsPanel", "ApplySettingControlFonts", "ShowServiceSettings"}, "", none},
        // From a file: the OBD readings go first (the fresh settings image has
        // OBD fuel trims: their readings again), the file variants.
        {36, {"ShowObdFuelTrimReadings", "RefreshSettingControls(file)", "ReloadSettingsPages(1)", "RebuildObdEraseSlots",
              "ShowObdEraseList", "LayoutReadingsPanel", "ApplySettingControlFonts", "ShowServiceSettings"}, "",
         "Readout from file"},
        // Identification of a normal controller: program state, work-mode
        // pages, switch picture, the auto-erase sheet, the paused scope running (live only), AFR,
        // tab buttons, the lock button, firmware catalog; from a file the
        // scope channels instead of the catalog.
        {5, {"CloseObdChooser", "ShowFirmwareIdentified", "ShowControllerProgramState", "ApplyWorkModeVisibility(1)", "ForceSwitchPictureRedraw", "ShowObdEraseSheet", "ResumeScope", "ApplyAfrSettings",
             "UpdateTabButtons", "ShowLockSupport", "ScanFirmwareFiles"}, "", none},
        {44, {"CloseObdChooser", "ShowFirmwareIdentified", "ShowControllerProgramState", "ApplyWorkModeVisibility(1)", "ForceSwitchPictureRedraw", "ShowObdEraseSheet",
              "SetupScopeChannels(0,file)", "ApplyAfrSettings", "UpdateTabButtons", "ShowLockSupport"}, "", none},
        // A live frame: scopes and chart, RPM loss, OBD state and values,
        // connection state 3, the calibration dialogs' texts, injector heating last.
        {6, {"StartFirmwareUploadOnPetrol", "FeedLiveFrame(512)", "AddWorkStateEvent(6)", "ShowObdLive", "ShowCalibrationLive",
             "ShowInjectorHeating(0)"}, "", "Connected"},
        // Link closed while the port reopens: scope paused, the calibration notice closed, calibration stopped.
        {7, {"PauseScope", "ShowFirmwareLinkClosed", "CloseCalibrationNotice", "SetCalibrationRunning(0)"}, "", none},
        {9, {"PauseScope"}, "", none},
        {10, {}, "Controller not found.", none},
        {12, {"FillChangeHistoryGrid"}, "", none},
        {13, {"FillErrorGrids"}, "", none},
        {14, {"ShowVehicleInfo"}, "", none},
        {15, {"ShowFirmwareProgress(0)"}, "", none},
        // Without an outcome a transfer's end counts as cut short.
        {16, {"ShowFirmwareProgress(2)"}, "", none},
        {17, {"StartDefaultsTimer"}, "", none},
        {19, {"ShowObdEcu"}, "", none},
        {20, {"RefreshObdPidSelection"}, "", none},
        {21, {"ShowObdErrors(0)"}, "", none},
        {22, {"ShowObdErrors(1)"}, "", none},
        {23, {"ShowObdErrors(2)"}, "", none},
        // Calibration stop: work-state event 12, the fault shown, not running.
        {24, {"AddWorkStateEvent(12)", "ShowCalibrationFault", "SetCalibrationRunning(0)"}, "", none},
        // Calibration success: not running, work-state event 11, the notice.
        {25, {"SetCalibrationRunning(0)", "AddWorkStateEvent(11)", "ShowCalibrationSuccess"}, "", none},
        {26, {"ShowCalibrationStage"}, "", none},
        {27, {"ShowInjectorMask", "LayoutReadingsPanel"}, "", none},
        {29, {"ShowCalibrationNoticeEvent"}, "", none},
        {31, {"SetCalibrationRunning(1)"}, "", none},
        {32, {"RefreshSettingControls(live)", "RebuildObdEraseSlots", "ShowObdEraseList"}, "", none},
        {71, {"RefreshSettingControls(live)", "RebuildObdEraseSlots", "ShowObdEraseList"}, "", none},
        {33, {"RedrawMapChart"}, "", none},
        {37, {"RedrawMapChart"}, "", none},
        {34, {"FillFrozenFramesGrid(0)"}, "", none},
        {35, {"FillFrozenFramesGrid(1)"}, "", none},
        {38, {"ShowUploadProgress(1)"}, "", none},
        {39, {"ShowUploadProgress(0)"}, "", none},
        // A recording loaded: into the scope, its tab shown, the readings re-laid out.
        {40, {"LoadScopeRecording", "ShowTab(" + std::to_string(PageIndex(TPageId::Scope)) + ")", "LayoutReadingsPanel"},
         "", none},
        {41, {"FillWorkStateGrid"}, "", none},
        {43, {}, "File opening error. File can be corrupted. Please contact technical support department.", none},
        {45, {"AddWorkStateEvent(0)"}, "", none},
        {46, {"ShowReportWindow"}, "", none},
        {47, {"FillWorkStateGridOld"}, "", none},
        {48, {}, "Chosen file is invalid", none},
        {51, {}, "", none},
        {52, {"RefuseUpload"}, "", none},
        {53, {}, "", "Connecting"},
        {56, {"AddWorkStateEvent(13)"}, "", none},
        {57, {"RefreshParameterCaptions"}, "", none},
        {58, {"ScanObdModuleFirmwareFiles", "ShowObdModuleInfo(0)", "ShowObdModuleProgramState"}, "", none},
        {70, {"ShowObdModuleInfo(1)", "ShowObdModuleProgramState"}, "", none},
        {60, {"ShowObdFirmwareProgress(0)"}, "", none},
        {61, {"ShowObdFirmwareProgress(2)"}, "", none},
        {63, {"ShowObdLive"}, "", none},
        {64, {"RefreshSettingControls(live)", "ApplyWorkModeVisibility(0)", "ObdModuleOnlyPages"}, "", none},
        // A connection starts: what was typed in the OBD protocol dialog gives way to what answers.
        {65, {"ForgetObdAdvancedEdits"}, "", "Checking..."},
        {66, {"ShowMasterSlaveMenu(1)"}, "", none},
        {67, {"ShowMasterSlaveMenu(0)"}, "", none},
        {68, {}, "Chosen file was saved with newer version of application.", none},
        {69, {"AddObdScopeChannels"}, "", none},
        {74, {}, "This function require firmware in version at least 54", none},
        {75, {}, "In case of use function", none},
        {76, {"ShowGasLevelValidation"}, "", none},
        {77, {"ShowRefuelRegister"}, "", none},
        {78, {"ShowSwitchFirmwareProgress(0)"}, "", none},
        {80, {"ShowSwitchInfo", "ScanSwitchPanelFirmwareFiles"}, "", none},
        {81, {"ShowSwitchSettings", "ScanSwitchPanelFirmwareFiles"}, "", none},
        {82, {"StartIgnitionWireWarningTimer"}, "", none},
        // The code this build adds for a failed settings upload.
        {72, {"CloseUploadProgress"}, "Upload error", none},
        // What the link carries changed: the settings controls follow it (and the pages, which record nothing).
        {84, {"RefreshSettingControls(live)"}, "", none},
        // No reaction.
        {11, {}, "", none}, {18, {}, "", none}, {28, {}, "", none}, {30, {}, "", none}, {42, {}, "", none},
        {50, {}, "", none}, {54, {}, "", none}, {55, {}, "", none}, {59, {}, "", none},
        {73, {}, "", none}, {79, {}, "", none},
        // The OBD module's lost read: the status line only (below), the controller's link as it was.
        {85, {}, "", none},
        // Beyond the last code, and nonsense.
        {83, {}, "", none}, {86, {}, "", none}, {1000, {}, "", none}, {-1, {}, "", none},
    };
    std::vector<std::uint8_t> frame(512, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.code));
        window.ShowConnectionState(1);
        window.calls.clear();
        boxes.clear();
        std::int32_t reason = ccReasonReOpen;
        void* payload = row.code == ceLiveFrame ? static_cast<void*>(frame.data())
                        : row.code == ceLinkClosed ? static_cast<void*>(&reason)
                                                   : nullptr;
        const std::int32_t length = row.code == ceLiveFrame ? 512 : row.code == ceLinkClosed ? 4 : 0;
        window.ObrotyZanikly = 0;
        window.OnControllerEvent(row.code, payload, length);
        EXPECT_EQ(window.calls, row.calls);
        if (row.box.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind(row.box, 0), 0u) << boxes[0];
        }
        EXPECT_EQ(Panel(), row.panel);
    }
}

// Settings from a file of a controller without OBD fuel trims: every OBD
// reading goes.
TEST_F(FrmGuiEvents, SettingsFromAFileWithoutFuelTrimsRemoveTheObdReadings) {
    window.Sterownik->GetSetting(118).value &= ~0x20;
    window.calls.clear();
    window.OnControllerEvent(ceSettingsLoaded, nullptr, 0);
    ASSERT_FALSE(window.calls.empty());
    EXPECT_EQ(window.calls.front(), "RemoveObdReadings");
}

// An OBD module that left a read unanswered beside the controller is told on the status line, in no box.
TEST_F(FrmGuiEvents, AnUnansweredObdModuleIsToldOnTheStatusLine) {
    window.OnControllerEvent(ceObdModuleUnanswered, nullptr, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(),
              "The OBD module does not answer: nothing is written to it until it answers again. The controller stays "
              "connected.");
}

// A device whose answers to one read are never whole is told on the status line, which the next procedure clears,
// and in a box that stays until read: which device, and what to check.
TEST_F(FrmGuiEvents, ADeviceThatNeverAnswersWholeIsToldOnTheStatusLineAndInABox) {
    const struct {
        TControllerEvent code;
        std::string text;
    } cases[] = {
        {ceControllerAnswersCut,
         "The controller's answers arrive incomplete; it is asked again. Check the cable, its plugs and the "
         "interface."},
        {ceObdModuleAnswersCut,
         "The OBD module's answers arrive incomplete; it is asked again. Check its cable and plugs."},
        {ceSwitchPanelAnswersCut,
         "The switch panel's answers arrive incomplete; it is asked again. Check its cable and plugs."},
    };
    for (const auto& c : cases) {
        boxes.clear();
        window.OnControllerEvent(c.code, nullptr, 0);
        EXPECT_EQ(gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(), c.text);
        QApplication::processEvents();
        ASSERT_EQ(boxes.size(), 1u) << c.code;
        EXPECT_EQ(boxes[0], c.text);
    }
}

TEST_F(FrmGuiEvents, MessagesThatEndWithTheirOwnSuffixAndADisconnect) {
    window.OnControllerEvent(ceNeedsNewerFirmware, nullptr, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "This function require firmware in version at least 54");
    boxes.clear();
    window.OnControllerEvent(ceNoConnection, nullptr, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("No connection - switch on automatic searching", 0), 0u);
}

TEST_F(FrmGuiEvents, LinkStagesDriveTheLockTheStoredChoiceAndTheSetUpEnd) {
    window.ParametryPolaczenia = {ckComPort, false, 7, "COM7", "first", "second"};
    window.Sterownik->SetLinkStage(lsIdentified);
    EXPECT_EQ(Panel(), "Connecting");
    EXPECT_TRUE(window.BlokadaLaczenia);
    EXPECT_FALSE(window.PolaczenieGotowe);
    // The connecting lock stops a running calibration's controls.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"RemoveObdReadings", "SetCalibrationRunning(0)"}));

    window.Sterownik->SetLinkStage(lsSettingValues);
    EXPECT_EQ(Panel(), "Connecting (3\\10)");
    TOpcjeProgramuRejestr& options = TFrmGuiProbe(window).Opcje();
    EXPECT_EQ(options.ReadIntegerDef("1000", 0), ckComPort);
    EXPECT_EQ(options.ReadIntegerDef("1001", 0), 7);
    EXPECT_EQ(options.ReadStringDef("1002", ""), "COM7");
    EXPECT_EQ(options.ReadStringDef("1003", ""), "first");
    EXPECT_EQ(options.ReadStringDef("1004", ""), "second");

    window.ZakladkaPrzedUspieniem = PageIndex(TPageId::Map);
    window.calls.clear();
    window.Sterownik->SetLinkStage(lsLive);
    EXPECT_FALSE(window.BlokadaLaczenia);
    EXPECT_TRUE(window.PolaczenieGotowe);
    EXPECT_EQ(window.ZakladkaPrzedUspieniem, -1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"StartObdHandlingTimer", "AddWorkStateEvent(7)", "SetupScopeChannelsForLink", "RedrawMapChart",
                                                      "ShowTab(" + std::to_string(PageIndex(TPageId::Map)) + ")",
                                                      "EndSwitchFirmwareExchange(1)", "UpdateTabButtons",
                                                      "FillNozzleCalculator"}));
}

TEST_F(FrmGuiEvents, ALoaderIdentifiedLocksTheFirmwarePageUnlessATransferBroughtItUp) {
    window.Sterownik->ControllerInfo().bootloader = true;
    window.Sterownik->ControllerInfo().fullName = "LOADER";
    window.OnControllerEvent(ceIdentified, nullptr, 0);
    EXPECT_TRUE(window.BlokadaAktualizacjiFirmware);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("  -  LOADER")));

    // An image armed for this controller: its loader is up for the transfer, which goes on.
    window.BlokadaAktualizacjiFirmware = false;
    const test_images::ControllerImageSpec spec;
    std::copy(spec.key.begin(), spec.key.end(), window.Sterownik->images().identification + 2);
    ASSERT_TRUE(window.Sterownik->PrepareControllerImageTransfer(test_images::ControllerImage(spec)));
    window.OnControllerEvent(ceIdentified, nullptr, 0);
    EXPECT_FALSE(window.BlokadaAktualizacjiFirmware);
    window.Sterownik->EndImageTransfer();
    window.OnControllerEvent(ceIdentified, nullptr, 0);
    EXPECT_TRUE(window.BlokadaAktualizacjiFirmware);
}

TEST_F(FrmGuiEvents, AControllerThatNeedsANewerProgramOrFirmwareIsLockedAndSaysWhy) {
    const struct {
        bool newerProgram, newerFirmware;
        const char* text;
    } cases[] = {
        {true, false, "Controller requires new version of application."},
        {false, true, "Controller requires new version of firmware."},
        {true, true, "Controller requires new version of application."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        window.BlokadaZapisuFirmware = false;
        window.Sterownik->ControllerInfo().needsNewerProgram = c.newerProgram;
        window.Sterownik->ControllerInfo().needsNewerFirmware = c.newerFirmware;
        window.calls.clear();
        window.OnControllerEvent(ceIdentified, nullptr, 0);
        EXPECT_TRUE(window.BlokadaZapisuFirmware);
        // The firmware page's note, before the catalog is scanned (the scan keeps it).
        const auto note = std::find_if(window.calls.begin(), window.calls.end(), [](const std::string& call) {
            return call.rfind("ShowControllerLockNote(", 0) == 0;
        });
        ASSERT_NE(note, window.calls.end());
        EXPECT_EQ(note->find(c.text), std::string("ShowControllerLockNote(").size()) << *note;
        EXPECT_LT(note - window.calls.begin(),
                  std::find(window.calls.begin(), window.calls.end(), "ScanFirmwareFiles") - window.calls.begin());
        EXPECT_EQ(gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString().rfind(c.text, 0), 0u)
            << gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString();
        ASSERT_FALSE(window.ZdarzeniaPG.empty());
        EXPECT_EQ(window.ZdarzeniaPG.front().Tekst.rfind(c.text, 0), 0u);
    }
    // Read from a file, the identification locks nothing and says nothing.
    window.BlokadaZapisuFirmware = false;
    gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->clear();
    window.calls.clear();
    window.OnControllerEvent(ceIdentificationLoaded, nullptr, 0);
    EXPECT_FALSE(window.BlokadaZapisuFirmware);
    for (const std::string& call : window.calls) EXPECT_EQ(call.rfind("ShowControllerLockNote", 0), std::string::npos);
    EXPECT_TRUE(gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().isEmpty());
}

TEST_F(FrmGuiEvents, StageOneWhileFirmwareIsWrittenSetsNoConnectingLock) {
    window.BlokadaZapisuFirmware = true;
    window.Sterownik->SetLinkStage(lsIdentified);
    EXPECT_FALSE(window.BlokadaLaczenia);
    EXPECT_NE(Panel(), "Connecting");
}

TEST_F(FrmGuiEvents, LinkClosedTurnsTheItemBackUnlessThePortReopens) {
    window.OnControllerEvent(ceConnectStarted, nullptr, 0);
    EXPECT_EQ(ConnectItem(), "Disconnect");
    window.SetConnectingLock(true);
    std::int32_t reason = ccReasonReOpen;
    window.OnControllerEvent(ceLinkClosed, &reason, 4);
    EXPECT_EQ(ConnectItem(), "Disconnect");
    EXPECT_FALSE(window.BlokadaLaczenia);
    reason = ccReasonError;
    window.OnControllerEvent(ceLinkClosed, &reason, 4);
    EXPECT_EQ(ConnectItem(), "Connect");
    EXPECT_EQ(Panel(), "No connection");
}

TEST_F(FrmGuiEvents, SettingTwoFortySevenOfTheTwentySeriesIsEditableOnPetrolOnly) {
    TSterownik& m = *window.Sterownik;
    const struct {
        const char* what;
        std::int32_t modelType, series, workMode;
        std::uint8_t before, after;
    } cases[] = {
        {"model 41 on gas", 41, 20, wmGas, 1, 0},
        {"model 41 back on petrol", 41, 20, wmPetrol, 0, 1},
        {"model 42 on gas", 42, 20, wmGas, 1, 0},
        {"already as the work mode wants", 42, 20, wmPetrol, 1, 1},
        {"switching over: left as it is", 41, 20, wmSwitchingOver, 0, 0},
        {"another series", 41, 21, wmGas, 1, 1},
        {"another model", 7, 20, wmGas, 1, 1},
    };
    std::vector<std::uint8_t> frame(512, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.ControllerInfo().modelType = c.modelType;
        m.ControllerInfo().versionMajor = c.series;
        m.GetTransmission().workMode = c.workMode;
        m.GetSetting(247).active = c.before;
        window.calls.clear();
        window.OnControllerEvent(ceLiveFrame, frame.data(), 512);
        EXPECT_EQ(m.GetSetting(247).active, c.after);
        const bool refreshed = std::find(window.calls.begin(), window.calls.end(), "RefreshSettingControls(live)") !=
                               window.calls.end();
        EXPECT_EQ(refreshed, c.before != c.after);
    }
}

// A controller's work-state event is logged under the number the model announced for it, the one the
// log's texts and the files know, not under the frame's work-state code.
TEST_F(FrmGuiEvents, AWorkStateEventIsLoggedUnderTheModelsEventNumber) {
    const struct {
        std::uint8_t code, data;
        std::int32_t logged;
    } cases[] = {{10, 0, 1000}, {32, 0, 1001}, {253, 3, 256}, {253, 0, 253}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        std::vector<std::uint8_t> frame(512, 0);
        frame[model::kLiveWorkStateCode] = c.code;
        frame[model::kLiveWorkStateData] = c.data;
        window.OstatniTypZdarzeniaPracy = 0;
        window.calls.clear();
        window.Sterownik->ProcessLiveFrame(frame.data(), frame.size());
        std::vector<std::string> events;
        for (const std::string& call : window.calls)
            if (call.rfind("AddWorkStateEvent", 0) == 0 && call != "AddWorkStateEvent(6)") events.push_back(call);
        EXPECT_EQ(events, std::vector<std::string>{"AddWorkStateEvent(" + std::to_string(c.logged) + ")"});
    }
}

TEST_F(FrmGuiEvents, RpmLossAndReturnAreLoggedOnceEach) {
    std::vector<std::uint8_t> frame(512, 0);
    window.OnControllerEvent(ceLiveFrame, frame.data(), 512);  // engine stopped
    window.OnControllerEvent(ceLiveFrame, frame.data(), 512);
    std::vector<std::string> events;
    for (const std::string& call : window.calls)
        if (call.rfind("AddWorkStateEvent", 0) == 0) events.push_back(call);
    EXPECT_EQ(events, std::vector<std::string>{"AddWorkStateEvent(6)"});
}

}  // namespace
