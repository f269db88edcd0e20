// The model's notifications turned into window changes: the dispatch of every
// code 0-89, the reactions the shell owns (link, identification, settings,
// archives) and the calls of the page operations for the rest.
#include <QAction>
#include <cstring>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include "link/CommTypes.h"
#include "model/Sterownik.h"
#include "platform/Time.h"
#include "shell/FrmGui.h"
#include "shell/LiveFrameBookkeeping.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/PageRegistry.h"
#include "shell/SettingsWriteLossNotice.h"
#include "shell/WindowCodes.h"
#include "ui/MessageBox.h"

namespace {

// The first firmware build that knows the unconditional switch-over.
constexpr const char* kSwitchOverFirmwareBuild = " 54";

// A transfer's end carries its outcome; without one it counts as cut short.
TTransferStep TransferEnd(const void* payload, std::int32_t length) {
    std::int32_t outcome = itoCutShort;
    if (payload && length >= std::int32_t(sizeof outcome)) std::memcpy(&outcome, payload, sizeof outcome);
    return outcome == itoComplete ? TTransferStep::Complete : TTransferStep::CutShort;
}

}  // namespace

void TFrmGui::OnControllerEvent(std::int32_t code, void* payload, std::int32_t length) {
    if (code < 0 || code >= ceCodeLimit) return;
    switch (code) {
    case ceHandlerSet: {
        const TTransmisjaBiezaca& t = Sterownik->GetTransmission();
        ShowConnectionState(t.linkStatus);
        ShowIgnitionState(t.ignition);
        ShowWorkMode(t.workMode);
        break;
    }
    case ceSettingChanged: RefreshSettingControls(TRefresh::Live); break;
    case ceArchiveSaved: onArchiveSaved(false); break;
    case ceArchiveSavedScope: onArchiveSaved(true); break;
    case ceSettingsRead: onSettingsRead(false); break;
    case ceSettingsLoaded: onSettingsRead(true); break;
    case ceIdentified: onIdentified(false); break;
    case ceIdentificationLoaded: onIdentified(true); break;
    case ceLiveFrame: onLiveFrame(static_cast<const std::uint8_t*>(payload), length); break;
    case ceLinkClosed: {
        std::int32_t reason = ccReasonClose;
        if (payload && length >= std::int32_t(sizeof reason)) std::memcpy(&reason, payload, sizeof reason);
        onLinkClosed(reason);
        break;
    }
    case ceLinkStageChanged: onLinkStage(); break;
    case ceLinkIdle:
        ShowConnectionState(csNoConnection);
        PauseScope();
        break;
    case ceControllerNotFound: messageBox("11", "003"); break;
    case ceHistoryRead: FillChangeHistoryGrid(); break;
    case ceErrorsRead: FillErrorGrids(); break;
    case ceVehicleInfoRead: ShowVehicleInfo(); break;
    case ceFirmwareProgress: ShowFirmwareProgress(TTransferStep::Progress); break;
    case ceFirmwareDone: ShowFirmwareProgress(TransferEnd(payload, length)); break;
    case ceDefaultsRestored: StartDefaultsTimer(); break;
    case ceObdPidsSupported: ShowObdEcu(); break;
    case ceObdPidsSelected: RefreshObdPidSelection(); break;
    case ceObdStoredCodes: ShowObdErrors(0); break;
    case ceObdPendingCodes: ShowObdErrors(1); break;
    case ceObdPermanentCodes: ShowObdErrors(2); break;
    case ceCalibrationFault:
        AddWorkStateEvent(wseCalibrationStop);
        ShowCalibrationFault();
        SetCalibrationRunning(false);
        break;
    case ceCalibrationSuccess:
        SetCalibrationRunning(false);
        AddWorkStateEvent(wseCalibrationSuccess);
        ShowCalibrationSuccess();
        break;
    case ceCalibrationStage: ShowCalibrationStage(); break;
    case ceInjectorMaskChanged:
        ShowInjectorMask();
        DrawInjectorIcons();
        LayoutReadingsPanel();
        break;
    case ceCalibrationNotice: ShowCalibrationNoticeEvent(); break;
    case ceCalibrationPanel: SetCalibrationRunning(true); break;
    case ceObdSettingsRead:
    case ceObdSettingsRefresh:
        RefreshSettingControls(TRefresh::Live);
        RebuildObdEraseSlots();
        ShowObdEraseList();
        break;
    case ceMapsChanged:
    case ceMapsLoaded: RedrawMapChart(); break;
    case ceFreezeFramesRead: FillFrozenFramesGrid(false); break;
    case ceFreezeFramesReading:
        FillFrozenFramesGrid(true);
        ShowStatusMessage(ModulJezyka->GetText("10", "059"));
        break;
    case ceUploadStarted: ShowUploadProgress(true); break;
    case ceUploadStep: ShowUploadProgress(false); break;
    case ceScopeLoaded:
        LoadScopeRecording();
        ShowTab(PageIndex(TPageId::Scope), true);
        LayoutReadingsPanel();
        break;
    case ceWorkLogLoaded: FillWorkStateGrid(); break;
    case ceArchiveOpenError: messageBox("11", "034"); break;
    // Logged under the event the model announced (1000, 1001, 253 + data), which the texts and files know.
    case ceWorkStateEvent: AddWorkStateEvent(Sterownik->GetTransmission().lastWorkStateEvent); break;
    case ceReportArchiveSaved: ShowReportWindow(); break;
    case ceWorkLogLoadedOld: FillWorkStateGridOld(); break;
    case ceArchiveInvalid: messageBox("11", "046"); break;
    case ceWorkStateEventEnd: OstatniTypZdarzeniaPracy = 0; break;
    case ceUploadRefused: RefuseUpload(); break;
    case ceUploadFailed:
        // A write was lost or the link closed: the controller holds part of the file.
        CloseUploadProgress();
        showDeviceNotice(ModulJezyka->GetText("10", "041"));
        messageBox("10", "041");
        break;
    case ceLinkOpening:
        showPortOpenFailure();
        setConnectItem(true);
        ShowConnectionState(csConnecting);
        break;
    case ceInjectorMaskSent: AddWorkStateEvent(wseInjectorsChosen); break;
    case ceSettingsRecomputed: onSettingsRecomputed(); break;
    case ceObdModuleInfo:
        ScanObdModuleFirmwareFiles();
        ShowObdModuleInfo(false);
        ShowObdModuleProgramState();
        break;
    case ceObdModuleInfoLoaded:
        ShowObdModuleInfo(true);
        ShowObdModuleProgramState();
        break;
    case ceObdFirmwareProgress: ShowObdFirmwareProgress(TTransferStep::Progress); break;
    case ceObdFirmwareDone: ShowObdFirmwareProgress(TransferEnd(payload, length)); break;
    case ceNoConnection:
        DisconnectController();
        messageBox("11", "067");
        break;
    case ceObdLiveFrame:
        ShowObdLive();
        RefreshObdReadings();
        break;
    case ceObdModuleOnly:
        RefreshSettingControls(TRefresh::Live);
        ApplyWorkModeVisibility(false);
        ObdModuleOnlyPages();
        break;
    case ceConnectStarted:
        setConnectItem(true);
        SetFirmwareUpdateLock(false);
        ShowConnectionState(csChecking);
        ForgetObdAdvancedEdits();
        break;
    case ceSlavePresent: ShowMasterSlaveMenu(true); break;
    case ceSlaveAbsent: ShowMasterSlaveMenu(false); break;
    case ceArchiveTooNew: messageBox("11", "073"); break;
    case ceScopeObdLoaded: AddObdScopeChannels(); break;
    case ceNeedsNewerFirmware: messageBox("11", "082", kSwitchOverFirmwareBuild); break;
    case ceSwitchTestNeedsGas: messageBox("11", "083"); break;
    case ceGasLevelSettingsWritten: ShowGasLevelValidation(); break;
    case ceRefuelRegisterRead: ShowRefuelRegister(); break;
    case ceSwitchFirmwareProgress:
        // Each block's news carries nothing; the last one carries the outcome.
        ShowSwitchFirmwareProgress(payload ? TransferEnd(payload, length) : TTransferStep::Progress);
        break;
    case ceSwitchInfo:
        ShowSwitchInfo();
        ScanSwitchPanelFirmwareFiles();
        break;
    case ceSwitchSettings:
        ShowSwitchSettings();
        ScanSwitchPanelFirmwareFiles();
        break;
    case ceIgnitionWireWarning: StartIgnitionWireWarningTimer(); break;
    case ceWritesLost: showLostWrites(); break;
    case ceWriteReachChanged: showWriteReach(); break;
    // Its controls are greyed by the reach the model told just before; the controller's link goes on.
    case ceObdModuleUnanswered: showDeviceNotice(ModulJezyka->GetText("10", "116")); break;
    case ceControllerAnswersCut: showCutAnswers("117"); break;
    case ceObdModuleAnswersCut: showCutAnswers("118"); break;
    case ceSwitchPanelAnswersCut: showCutAnswers("119"); break;
    default: break;  // 11, 18, 28, 30, 42, 50, 54, 55, 59, 73, 79: no reaction
    }
}

void TFrmGui::onArchiveSaved(bool scope) {
    const std::string settingsFolder = Sterownik->ArchiveState().settingsFolder;
    const std::string scopeFolder = Sterownik->ArchiveState().scopeFolder;
    UstawieniaSystemowe.FolderUstawien = settingsFolder;
    UstawieniaSystemowe.FolderOscyloskopu = scopeFolder;
    if (!settingsFolder.empty()) Opcje().WriteString("12", settingsFolder);
    if (!scopeFolder.empty()) Opcje().WriteString("13", scopeFolder);
    if (scope) {
        SetFileViewMode(true);
        if (!Sterownik->ArchiveState().scopeFileLoaded) ClearScopeViews();
    }
    BledyObecne = !Sterownik->GetCurrentErrors().empty() || !Sterownik->GetStoredErrors().empty();
    edtpnlDolnyInfo->clear();
    LayoutReadingsPanel();
}

void TFrmGui::onSettingsRead(bool fromFile) {
    ShowInjectorBankPanels();
    if (fromFile) {
        // A file's OBD readings: the fuel trims when the controller has them, else none.
        if (Sterownik->HasObdFuelTrims())
            ShowObdFuelTrimReadings();
        else
            RemoveObdReadings();
        ShowConnectionState(csFileReadout);
    }
    RefreshSettingControls(fromFile ? TRefresh::SettingsFile : TRefresh::Live);
    DrawInjectorIcons();
    ReloadSettingsPages(fromFile);
    LoadInjectionItems();
    RebuildObdEraseSlots();
    ShowObdEraseList();
    LayoutReadingsPanel();
    ApplySettingControlFonts();
    ShowServiceSettings();
}

void TFrmGui::onIdentified(bool fromFile) {
    CloseObdChooser();
    ShowFirmwareIdentified();
    edtpnlDolnyInfo->clear();
    ShowControllerProgramState();
    const TInformacjeSterownik& info = Sterownik->GetControllerInfo();
    if (info.bootloader) {
        setWindowTitle(QString::fromStdString(UpdateTitle(-1) + "  -  " + info.fullName));
        // An armed or running image transfer is what brought the loader up: it goes on.
        if (!Sterownik->GetImageTransfer().Running()) SetFirmwareUpdateLock(true);
    } else {
        ApplyWorkModeVisibility(true);
        ForceSwitchPictureRedraw();
        ShowObdEraseSheet();
        ShowControllerIdentity();
        // The link closed paused the main view; the controller back, it records again.
        if (!fromFile) ResumeScope();
        if (fromFile) SetupScopeChannels(static_cast<std::uint32_t>(Sterownik->GetIdentificationWord()), true);
        setWindowTitle(QString::fromStdString(UpdateTitle(-1) + "  -  " + info.displayText));
        // A controller this program cannot handle is locked, and the installer is told why:
        // in red on the firmware page and, wherever he is, on the status line.
        if (!fromFile && (info.needsNewerProgram || info.needsNewerFirmware)) {
            SetControllerFirmwareLock(true);
            const std::string why = ModulJezyka->GetText("10", info.needsNewerProgram ? "035" : "058");
            ShowControllerLockNote(why);
            ShowStatusMessage(why);
        }
        ApplyAfrSettings();
        UpdateTabButtons();
        fillGaugeMenu();
        ShowLockSupport();
    }
    if (!fromFile) ScanFirmwareFiles();
}

void TFrmGui::onLinkClosed(std::int32_t reason) {
    PauseScope();
    ShowFirmwareLinkClosed();
    ShowConnectionState(csNoConnection);
    ShowNotLive();
    CloseCalibrationNotice();
    PolaczenieGotowe = false;
    SetCalibrationRunning(false);
    SetConnectingLock(false);
    if (reason == ccReasonReOpen) return;  // the port is being opened again
    linkClosedForSleep();
    setConnectItem(Sterownik->Transport && Sterownik->Transport->IsValid());
    RescanPorts();
    BuildConnectionMenu();
}

void TFrmGui::onLinkStage() {
    const std::int32_t stage = Sterownik->GetLinkStage();
    if (stage == lsIdentified) {
        RemoveObdReadings();
        if (!BlokadaZapisuFirmware) {
            ShowConnectionState(csConnecting);
            SetConnectingLock(true);
            PolaczenieGotowe = false;
        }
        return;
    }
    if (stage == lsLive) {
        StartObdHandlingTimer();
        SetConnectProgress(1.0);
        ShowIgnitionState(Sterownik->GetTransmission().ignition);
        AddWorkStateEvent(wseConnected);
        SetConnectingLock(false);
        PolaczenieGotowe = true;
        // The OBD handling check sets the oscilloscope's traces up once the link is live.
        SetupScopeChannelsForLink();
        RedrawMapChart();
        if (ZakladkaPrzedUspieniem >= 0 && ZakladkaPrzedUspieniem < PageControlMain->count() &&
            PageControlMain->isTabVisible(ZakladkaPrzedUspieniem))
            ShowTab(ZakladkaPrzedUspieniem, true);
        ZakladkaPrzedUspieniem = -1;
        EndSwitchFirmwareExchange(true);
        // An open administration window comes to the front again, the model's log handed to it.
        if (AdministrationShowing()) menuAdministracjaClick();
        UpdateTabButtons();
        FillNozzleCalculator();
        return;
    }
    if (stage == lsSettingValues) {
        AddWorkStateEvent(wseConnecting);
        // Stored at every stage 3, changed or not: the next start connects here by itself.
        Opcje().WriteInteger("1000", ParametryPolaczenia.Rodzaj);
        Opcje().WriteInteger("1001", ParametryPolaczenia.Numer);
        Opcje().WriteString("1002", ParametryPolaczenia.Nazwa);
        Opcje().WriteString("1003", ParametryPolaczenia.Opis1);
        Opcje().WriteString("1004", ParametryPolaczenia.Opis2);
        SetControllerFirmwareLock(false);
    }
    PokazanyEtapPolaczenia = stage;
    showConnectionPanelText();
    SetConnectProgress(stage * 0.1);
}

// Setting 247 of model 41 and 42 controllers of the 20 series may be edited on
// petrol only: its enabled byte follows the work mode of the live frames.
void TFrmGui::allowPetrolOnlySetting(std::int32_t workMode) {
    constexpr int kPetrolOnlySetting = 247;
    constexpr std::int32_t kPetrolOnlySeries = 20;  // the identification's third number
    if (!Sterownik->IsModel41Or42() || Sterownik->GetControllerInfo().versionMajor != kPetrolOnlySeries) return;
    if (workMode != wmPetrol && workMode != wmGas) return;
    TNastawa& setting = Sterownik->GetSetting(kPetrolOnlySetting);
    const std::uint8_t enabled = workMode == wmPetrol ? 1 : 0;
    if (setting.active == enabled) return;
    setting.active = enabled;
    RefreshSettingControls(TRefresh::Live);
}

void TFrmGui::onLiveFrame(const std::uint8_t* frame, std::int32_t length) {
    if (BlokadaZapisuFirmware || BlokadaLaczenia || Sterownik->GetControllerInfo().bootloader) return;
    StartFirmwareUploadOnPetrol(frame, length);
    // The frame that started an upload is the last of the link: nothing of it shows as live.
    if (BlokadaAktualizacjiFirmware) return;
    const TTransmisjaBiezaca& t = Sterownik->GetTransmission();
    allowPetrolOnlySetting(t.workMode);
    FeedLiveFrame(frame, length);
    if (const auto event = RpmFrame(Sterownik->GetParameterValue(1) != 0.0, ObrotyZanikly, obrotyZauwazone_))
        AddWorkStateEvent(*event);
    ShowWorkMode(t.workMode);
    ShowIgnitionState(t.ignition);
    ShowConnectionState(csConnected);
    RefreshReadings();  // and the gauges; the frame's OBD values come with it
    ShowObdLive();
    UpdateSwitchPanelPicture(t.buttonLampPhase, t.indicatorLevel + 1);
    if ((t.errors != 0) != BledyObecne) {
        BledyObecne = t.errors != 0;
        Sterownik->ReadErrorBlock();
    }
    const TWaitLineStep waits = WaitLineFrame(
        t.waitReasons, [this](std::int32_t reason) { return ModulJezyka->WaitStateText(reason); },
        OstatniTekstOczekiwania, LicznikRamekBezOczekiwania);
    if (waits.show) ShowStatusMessage(*waits.show);
    if (waits.clearInfo) clearQuietStatusLine();
    RefreshGasLevelWindow();
    ShowCalibrationLive();
    if (!CalibrationDataWanted()) Sterownik->SetCalibrationDataRequest(false);
    ShowInjectorHeating(t.fifthStateFlag != 0);
    // The injector icons follow setting 179 and the channel mask (drawn again only when they changed).
    DrawInjectorIcons();
}

void TFrmGui::EndCalibrationWaits() {
    if (WaitLineCalibrationEnded(LicznikRamekBezOczekiwania)) clearQuietStatusLine();
}

// Every quiet frame clears the line, but for a device notice in its time: an empty line is left alone, as
// clearing a label asks its window's layout again.
void TFrmGui::clearQuietStatusLine() {
    if (edtpnlDolnyInfo->text().isEmpty() ||
        deviceNotice_.Holds(edtpnlDolnyInfo->text().toStdString(), platform::GetTickCount()))
        return;
    edtpnlDolnyInfo->clear();
}

void TFrmGui::showDeviceNotice(const std::string& text) {
    ShowStatusMessage(text);
    deviceNotice_ = {text, platform::GetTickCount()};
}

// The pages' own steps of a settings read (the calibration slider's base, the
// start dialog's pressure check, ...): every page hears it.
void TFrmGui::ReloadSettingsPages(bool fromFile) {
    forEachPage([fromFile](TPage& page) { page.SettingsRead(fromFile); });
}

void TFrmGui::onSettingsRecomputed() {
    RefreshParameterCaptions();
    ShowLambda1(Sterownik->IsModel42Option());
}

// As a failed upload is told: on the status line (and so in the message history) and in a box. The model
// tells this while it drops the transport's queue: the box waits for the window's loop, never runs one inside.
void TFrmGui::showLostWrites() {
    const shell::SettingsWriteLossNotice notice =
        shell::NoticeOfLostWrites(Sterownik->LostWrites(), Sterownik->LostWritesLinkGoesOn(), *ModulJezyka);
    forEachPage([](TPage& page) { page.WritesLost(); });
    showDeviceNotice(notice.StatusText());
    QTimer::singleShot(0, this, [this, text = notice.BoxText()] {
        ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    });
}

// Told once a series, while the link is set up again and again: on the status line (which each new procedure
// clears) and in the message history, and in a box that stays until read.
void TFrmGui::showCutAnswers(const char* key) {
    const std::string text = ModulJezyka->GetText("10", key);
    showDeviceNotice(text);
    QTimer::singleShot(
        0, this, [this, text] { ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok); });
}

// The settings controls and, through their refresh, the OBD protocol dialog; the pages' own controls.
void TFrmGui::showWriteReach() {
    RefreshSettingControls(TrybPodgladuPliku ? TRefresh::SettingsFile : TRefresh::Live);
    forEachPage([](TPage& page) { page.WriteReach(); });
}

void TFrmGui::messageBox(const std::string& section, const std::string& key, const std::string& suffix) {
    ui::ShowMessageBox(this, ModulJezyka->GetText(section, key) + suffix, ui::MessageIcon::Warning,
                       ui::MessageButtons::Ok);
}
