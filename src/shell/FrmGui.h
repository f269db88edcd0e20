#pragma once
// The main window: owner of the controller model, the transport and its ports,
// the options store and the language module for the whole run, and the one place
// where the model's notifications turn into window changes. Every method runs on
// the GUI thread (checked at the entry points with the dispatcher's isMainThread()).
//
// The methods are defined in one file per topic: FrmGuiStartup.cpp,
// FrmGuiShutdown.cpp, FrmGuiControllerEvent.cpp, FrmGuiConnection.cpp,
// FrmGuiMessageHistory.cpp (the status line's history and its window),
// FrmGuiLocks.cpp (the connecting and firmware-update locks),
// FrmGuiNavigation.cpp (start view, single-page view, title),
// FrmGuiWorkModes.cpp (work modes, their tab sets and the controller features),
// FrmGuiWizard.cpp (the configuration wizard's page steps),
// FrmGuiSidePanel.cpp (the collapsible side panel),
// FrmGuiLayoutRequest.cpp (layout requests and the idle layout pass),
// FrmGuiSubWindows.cpp (showing, placing and closing auxiliary windows),
// FrmGuiTabColours.cpp (the page tabs' colours),
// FrmGuiFtdiLan.cpp (FTDI devices and LAN modules), FrmGuiSystemEvents.cpp
// (sleep and wake, session end, dropped files), FrmGuiProgramOptions.cpp (the
// options loaded at start, the save folders handed to the model),
// FrmGuiLanguage.cpp (the language menu and the re-translation after a language
// is loaded),
// FrmGuiPorts.cpp and FrmGuiStatus.cpp. The page operations of the feature
// pages are one-line forwards in each page's src/pages/FrmGui<Page>.cpp; they
// are virtual so that a test can record what the notification handler asks of
// the pages.
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "model/ControllerEvent.h"
#include "ports/CommEnumerator.h"
#include "ports/FTDSerialPort.h"
#include "shell/LiveFrameBookkeeping.h"
#include "shell/ModulJezyka.h"
#include "shell/Page.h"
#include "shell/WindowCodes.h"
#include "util/GrowingLog.h"

class QAbstractButton;
class TModelDialogs;
class TLogoPicture;
class QColor;
class QLayout;
class QVBoxLayout;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QAction;
class QActionGroup;
class QDragEnterEvent;
class QDropEvent;
class TFrmPGKomunikaty;
class QLabel;
class QMenu;
class QProgressBar;
class QResizeEvent;
class QTabWidget;
class TSterownik;
class TIxenConnection;
class TAfr;
class TWykres3D;
class TGaugeWindows;
class TReadingsPanel;
class TSettingsControls;
class TSettingDialogForm;
class TFrmWskaznikPoziomuGazu;
class TFrmWtryskiwaczGazowy;
class TWndNozzleCalc;
class TFrmWysylanieZgloszenia;
class TFrmUstawieniaProgramu;
class TFrmUstawieniaAFR;
class TFrmAbout;
class TFrmAdministracja;
class QTimer;
struct TReportChecks;
class TSerialPort;
class TIxenLANPort;
class TModulJezyka;
class TOpcjeProgramuRejestr;
namespace model {
class IxenConnectionLink;
}
namespace shell {
class SingleInstanceLock;
class DeviceChangeMonitor;
class SleepMonitor;
class SessionEndSignals;
namespace bluetooth {
class TBlueToothPortsInstall;
}
}

// The chosen connection (options "1000"-"1004").
struct TParametryPolaczenia {
    std::int32_t Rodzaj = 0;  // 1 COM port, 2 FTDI device, 4 LAN module
    bool Zmieniony = false;
    std::int32_t Numer = 0;
    std::string Nazwa, Opis1, Opis2;
};

// Connection kinds of TParametryPolaczenia::Rodzaj.
enum TConnectionKind : std::int32_t { ckNone = 0, ckComPort = 1, ckFtdi = 2, ckLan = 4 };

// Where the program keeps its per-user state; tests point these at temporary folders.
struct TStartupPaths {
    std::string OptionsFolder;   // options.ini (the user's configuration folder when empty)
    std::string RuntimeFolder;   // the single-instance lock (the user's runtime folder when empty)
    std::string DocumentsFolder; // parent of the data folder (the user's documents folder when empty)
    // The LAN module client's listening address and UDP port; tests listen on
    // loopback with a free port. Empty / -1: every address, the modules' port.
    std::string LanListenAddress{};
    std::int32_t LanUdpPort = -1;
    // The bus logind is reached on: empty for the system bus; tests give a private one.
    std::string LogindBusAddress{};
    // The language files: the program's own when empty; tests give their own.
    TModulJezyka::LanguageSource Languages{};
    // The folder of the program file (its Docs and Drivers folders): the program's own when empty.
    std::string ProgramFolder{};
    // The bus BlueZ is reached on: empty for the system bus; tests give a private one.
    std::string BluetoothBusAddress{};
    // Binds a Bluetooth serial port (adapter, device; 0 or the errno): the kernel's when null.
    std::function<int(std::uint64_t adapter, std::uint64_t device)> BluetoothBind{};
};

class TFrmGui : public QMainWindow {
    Q_OBJECT
public:
    struct TUstawieniaSystemowe {
        std::string FolderDokumentacji, DataKompilacji, CzasKompilacji, FolderDanych;
        std::string FolderUstawien, FolderOscyloskopu, FolderInne;
        std::int32_t Jezyk = 2;  // English
    };
    // A status-line history entry.
    struct TZdarzeniaPG {
        double Czas = 0;  // local date and time, days since 1899-12-30
        std::string Tekst;
        double PozycjaOscyloskopu = 0;  // recorded length of the main oscilloscope view then, seconds
    };

    // Builds the window and runs the constructor's and FormCreate's start-up steps.
    // commandLineFile: the first program argument (empty when none).
    TFrmGui(const TStartupPaths& paths, std::string commandLineFile, QWidget* parent = nullptr);
    ~TFrmGui() override;
    TFrmGui(const TFrmGui&) = delete;
    TFrmGui& operator=(const TFrmGui&) = delete;

    // The model's one callback; codes of 83 and above return at once.
    void OnControllerEvent(std::int32_t code, void* payload, std::int32_t length);

    // True when another running copy was found (option "33" off); the window is never shown.
    bool DrugaKopiaProgramu() const { return drugaKopia_; }

    // --- connection (choice, state) ---
    void menuPolaczRozlaczClick();  // connect through the chosen port, or disconnect
    void DisconnectController();
    // Adds a device path the scan does not list, kept as a COMn alias; returns n (0 refused).
    unsigned AddPortPath(const std::string& path);
    // --- port lists and the connection menu ---
    void RescanPorts();
    int ScanFtdiDevices(int unused);  // the number of FTDI devices listed
    void BuildConnectionMenu();
    void ScanPorts1Click();  // "Refresh port list": the FTDI devices and the ports listed again, the menu rebuilt
    // --- status ---
    void ShowConnectionState(std::int32_t state);  // 1-9
    void ShowIgnitionState(std::int32_t state);          // the live state: a change is logged
    void ShowRecordedIgnitionState(std::int32_t state);  // a recording's state: shown, never logged
    void ShowWorkMode(std::int32_t mode);
    void ShowStatusMessage(const std::string& text);
    void SetConnectingLock(bool on);
    void SetFirmwareUpdateLock(bool on);
    void SetControllerFirmwareLock(bool on);
    void SetConnectProgress(double fraction);
    void ClearReadings();  // "-" in every controller reading, the gauges not live (src/pages/FrmGuiReadings.cpp)
    // The link ended: readings, gauges and the ignition and work-mode panels
    // show that nothing is live, until the next live frame shows values again.
    void ShowNotLive();
    void ShowStatusPanelsNotLive();
    void TranslateSelf();
    std::string UpdateTitle(int mode) const;

    // --- options loaded at start, save folders (FrmGuiProgramOptions.cpp) ---
    void LoadProgramOptions();  // once, from FormCreate, after the pages exist
    void ApplySavePaths();      // the model's dialogs start in FolderUstawien / FolderOscyloskopu

    // --- language menu and re-translation (FrmGuiLanguage.cpp) ---
    void SelectLanguage(QAction* item);  // a language item chosen: store, load, translate
    void StoreLanguage();                // UstawieniaSystemowe.Jezyk as option "0"
    void menuJezykClick();               // the menu opens: tick the current language
    // The language module's OnTranslated: the run-time texts of the main window
    // after its translation by Tag (other forms: nothing).
    void ApplyLanguage(QWidget* form);

    // --- page operations of the feature pages (src/pages/FrmGui<Page>.cpp) ---
    enum class TRefresh { Live, SettingsFile };
    virtual void RefreshSettingControls(TRefresh variant);
    virtual void PauseScope();
    virtual void ResumeScope();
    virtual void SetCalibrationRunning(bool running);
    virtual void AddWorkStateEvent(std::int32_t type);
    virtual void RemoveObdReadings();
    virtual void ShowObdFuelTrimReadings();  // the OBD readings of a file's fuel trims set up again
    virtual void ShowTab(int pageIndex, bool activate);
    virtual void EndSwitchFirmwareExchange(bool ok);
    virtual void UpdateTabButtons();
    virtual void FillNozzleCalculator();
    virtual void ShowControllerProgramState();
    virtual void ApplyWorkModeVisibility(bool on);
    virtual void ForceSwitchPictureRedraw();
    virtual void SetupScopeChannels(std::uint32_t layout, bool fromFile);
    virtual void ApplyAfrSettings();
    virtual void ScanFirmwareFiles();
    virtual void RefreshParameterCaptions();
    virtual void ReloadSettingsPages(bool fromFile);  // the page steps of codes 4 and 36
    virtual void LoadScopeRecording();
    virtual void FillWorkStateGrid();
    virtual void FillWorkStateGridOld();
    virtual void ShowReportWindow();
    virtual void AddObdScopeChannels();
    virtual void SetFileViewMode(bool on);
    virtual void LayoutReadingsPanel();
    virtual void ApplySettingControlFonts();  // the fixed fonts of the dialog groups
    virtual void FeedLiveFrame(const std::uint8_t* frame, std::int32_t length);
    virtual void FillChangeHistoryGrid();
    virtual void FillErrorGrids();
    virtual void ShowVehicleInfo();
    virtual void ShowFirmwareProgress(TTransferStep step);
    virtual void StartDefaultsTimer();
    virtual void RefreshObdPidSelection();
    virtual void ShowObdEcu();
    virtual void ShowObdErrors(int list);  // answered: 0 current, 1 waiting, 2 permanent; all listed anew
    virtual void ShowCalibrationFault();
    virtual void ShowCalibrationSuccess();
    virtual void ShowCalibrationStage();
    virtual void ShowInjectorMask();
    virtual void ShowCalibrationNoticeEvent();
    virtual void CloseCalibrationNotice();  // the link closed: no question or result stays up
    virtual void RebuildObdEraseSlots();
    virtual void ShowObdEraseList();
    virtual void RedrawMapChart();
    virtual void FillFrozenFramesGrid(bool reading);
    virtual void ShowUploadProgress(bool started);
    virtual void RefuseUpload();
    virtual void ShowObdModuleInfo(bool fromFile);
    virtual void ShowObdFirmwareProgress(TTransferStep step);
    virtual void ShowObdLive();
    virtual void ObdModuleOnlyPages();
    virtual void ShowObdEraseSheet();  // a normal controller identified: the auto-erase sheet for its model
    bool ObdSourceHasPage() const;     // the OBD page as the link's OBD source has it
    virtual void ShowMasterSlaveMenu(bool present);
    virtual void ShowGasLevelValidation();
    virtual void ShowRefuelRegister();
    virtual void ShowSwitchFirmwareProgress(TTransferStep step);
    virtual void ShowSwitchInfo();
    virtual void ShowSwitchSettings();
    virtual void StartIgnitionWireWarningTimer();
    virtual void StartObdHandlingTimer();  // the link set-up's end: the OBD handling check follows
    virtual void CloseObdChooser();        // a new identification closes an open OBD source chooser
    // A connection starts: the OBD protocol dialog's unsaved texts give way to the settings of whatever answers.
    virtual void ForgetObdAdvancedEdits();
    // The switch panel's status picture: a live frame's level and fuel, the link's state
    // (src/pages/FrmGuiSwitchPanel.cpp).
    void UpdateSwitchPanelPicture(int fuelState, int level);
    void ShowSwitchPanelState(bool connected);

    // --- the firmware catalogs and uploads (src/pages/FrmGuiFirmware.cpp, page in
    //     src/pages/FirmwarePage.h) ---
    virtual void ScanObdModuleFirmwareFiles();
    virtual void ScanSwitchPanelFirmwareFiles();
    virtual void ShowObdModuleProgramState();
    // Identification: the controller's firmware bar and notes start afresh; a transfer
    // armed on the controller before is dropped.
    virtual void ShowFirmwareIdentified();
    // Why the controller is locked (it needs a newer program or firmware), in red on the firmware page.
    virtual void ShowControllerLockNote(const std::string& text);
    virtual void ShowFirmwareLinkClosed();
    // Every live frame: a controller transfer armed and not started starts on the next frame on petrol.
    virtual void StartFirmwareUploadOnPetrol(const std::uint8_t* frame, std::int32_t length);
    bool ShowFirmwareUploadStarted();
    void ListResourceFirmware(long resourceId);

    // --- the OBD page: PIDs and values, trouble codes and the auto-erase list, the OBD
    //     source, protocol and state (src/pages/FrmGuiObd.cpp) ---
    void FillObdPidGrid();
    void SetObdReading(int pid, bool show);
    int CountCheckedObdPids() const;
    void FillObdValuesWindow();
    void RefreshObdValues();
    void menuBiezaceWartosciOBDClick();
    void SetObdEraseSlotsEnabled(bool on);
    void tmrObslugaOBDTimer();
    void ObdModeChosen(QObject* button);
    void ApplyAdminObdSource(int source);  // the administration panel's choice of the OBD source
    void ShowObdProtocol(int value);
    void ShowObdState(int state);
    void EnableObdControls(bool on);

    // --- FTDI devices, LAN modules, suspend and resume, session end, dropped files
    //     (FrmGuiFtdiLan.cpp, FrmGuiSystemEvents.cpp) ---
    std::vector<FT_TDevInfo> UrzadzeniaFtdi;       // the FTDI devices of the last scan
    void SelectPortAndConnect(QAction* item);      // a port item of the Connection menu clicked
    void ResetAndConnect();
    void SystemSuspending();                       // the system is about to sleep
    void SystemResumed();
    void SessionEnding();                          // log-off or shut-down: close without the question
    bool OpenFileByExtension(const std::string& path);  // ".wSet" / ".wScope" (any case); false otherwise
    virtual void CloseUploadProgress();            // the settings-upload progress window, after a failure

    // --- state read by tests and the pages ---
    TSterownik* Sterownik = nullptr;
    TModulJezyka* ModulJezyka = nullptr;
    TUstawieniaSystemowe UstawieniaSystemowe;
    TParametryPolaczenia ParametryPolaczenia;
    util::GrowingLog<TZdarzeniaPG> ZdarzeniaPG;  // newest first; grows at the front without moving the rest
    TCommEnumerator::TCommPortList_ PortyCom;
    TCommEnumerator::TCommPortList_ ListaModulowLan;
    bool BlokadaZapisuFirmware = false;
    bool BlokadaAktualizacjiFirmware = false;
    bool BlokadaLaczenia = false;
    bool PolaczenieGotowe = false;
    bool TrybPodgladuPliku = false;
    bool BledyObecne = false;
    bool WieleKopiiProgramu = false;
    bool PotwierdzZamkniecie = true;
    int ZakladkaPrzedUspieniem = -1;
    int OstatniTypZdarzeniaPracy = 0;
    int ObrotyZanikly = 0;
    int LicznikRamekBezOczekiwania = 0;
    std::string OstatniTekstOczekiwania;
    int OstatniStanPolaczenia = 0;
    int TrybPracy = 1;
    // Options loaded at start; the pages and dialogs that use them read them here.
    bool InformacjaSterownikiFtdi = true;       // "18"
    bool InformujPrzyKazdymPolaczeniu = false;  // "19"
    bool AutoryzacjaBluetooth = true;           // "1005"
    bool KasujMapyBezPytania = false;           // "47"
    bool DzwiekBledow = false;                  // "6"
    int TrybPaneluCzasowWtrysku = 0;            // "40": 0 all rows, 1 one row, 2 header only
    bool PokazOdczytySond = true;               // "27"
    std::string ImieNazwisko, Email, Telefon;   // "30"-"32"

    // --- status panels' colours, the message history and its window (FrmGuiStatus.cpp,
    //     FrmGuiMessageHistory.cpp) ---
    void FillMessageHistory();           // makes the history window (its grid shows the history's model)
    void btnHistoriaKomunikatowClick();  // fills and shows the history window
    void ShowStatusProgress(bool shown);  // the status bar's progress (FrmGuiLocks.cpp, with the locks)

    // --- the problem report (src/pages/FrmGuiReport.cpp) ---
    void spdbtnWyslijZgloszenieClick();  // saves the recording for a report; its window follows (event 46)
    void menuWyslijZgloszenieClick();
    void SendReport();                   // the report window's send button
    unsigned LicznikPrzelacznika = 0;
    int PokazanaStacyjka = 0;    // the ignition state last shown
    int ZalogowanaStacyjka = 0;  // the live ignition state last logged
    int PokazanyTrybPracy = 0;   // the work mode last shown
    int PokazanyEtapPolaczenia = -1;  // the link stage whose progress the connection panel shows, -1 none

    // --- tab navigation: start view, single-page view, page-change rule (FrmGuiNavigation.cpp) ---
    bool PageControlMainCanChange() const;  // no change while firmware is written or a calibration runs
    void ShowTabFull(int pageIndex, bool activate);
    void DockTabSheet(int pageIndex);
    virtual void OnPageActivated(int pageIndex);  // FrmGuiPageActivation.cpp
    void RestoreTabSheets();
    void SetTabVisible(int pageIndex, bool visible);
    bool IsTabShowing(int pageIndex) const;
    bool StartViewShowing() const;
    bool SinglePageViewShowing() const;
    void menuFullScreenViewClick();  // after the item's own check toggle
    // The brush of a page's tab (FrmGuiTabColours.cpp); the errors page sets the counts.
    QColor PageTabColour(int page) const;
    int LiczbaBledow = 0;       // the controller's error entries
    int LiczbaKomunikatow = 0;  // the controller's message entries
    void btMenuOptClick(QObject* button);
    void btMenuB01Click();  // the previous page
    void btMenuB02Click();  // "Back" to the start view
    void btMenuB03Click();  // the next page

    // --- work modes: 0 basic, 1 advanced, 2 wizard (FrmGuiWorkModes.cpp) ---
    void SetWorkMode(int mode, bool store);  // drawing frozen; modes 0 and 1 set their tab sets
    void StoreWorkMode();                    // option "1"
    void menuWizardClick();

    // --- the configuration wizard (FrmGuiWizard.cpp) ---
    // 0 start (page 1), 1 end (page 0), 2 next, 3 back; the navigation panel follows the page.
    void ShowWizardPage(int step);
    void btnWRozpocznijKonfiguracjeClick();
    void btnWKoniecClick();  // also btnWKoniecPracy
    void btnWDalejClick();
    void btnWWrocClick();
    int StronaKreatora = 0;

    // --- the collapsible side panel (FrmGuiSidePanel.cpp) ---
    void ToggleSidePanel();
    void pnlPokazUkryjPanelBocznyClick();  // refused while the connecting lock holds
    bool PanelBocznyUkryty = false;
    int SzerokoscPaneluBocznego = 0;  // expanded width; taken from the panel when it is first shown

    // --- layout requests (FrmGuiLayoutRequest.cpp) ---
    // Marks a layout pass as pending; the pass runs once when the event loop is idle,
    // however many requests came before it.
    void RequestLayout();
    virtual void ScaleLayout();  // the layout pass (the counter: tests see how many ran)
    bool UkladDoPrzeliczenia = false;
    int LayoutPasses = 0;
    // The settings controls' font: the largest at which the longest caption and value text of the
    // language fit the first control (src/pages/FrmGuiLayout.cpp).
    virtual void FitSettingControls();
    int RozmiarCzcionkiNastaw = 20;
    int SzerokoscOpisowNastaw = 0;
    // A start-view or single-page button re-fits its font to its size.
    void ButtonResize(QWidget* control);

    // --- auxiliary windows (FrmGuiSubWindows.cpp) ---
    enum class TPlacement { OwnerCentre, ScreenCentre };  // where a window opens the first time
    void ShowSubWindow(QWidget* form, bool show, TPlacement placement, bool translate);
    void PlaceOnOwnerMonitor(QWidget* form);  // keeps a window inside its monitor's work area
    void CloseAuxiliaryWindows();  // the windows a connection being set up and the close question close
    void CloseAllWindows();        // every window beside the main one ("Close all open windows")

    // --- live readings, gauge windows and settings controls (src/pages/FrmGuiReadings.cpp) ---
    TAfr& Afr();
    void ToggleGaugeWindow(std::int32_t id);  // the model's parameter-menu handler
    void CloseAllGaugeWindows();
    void CloseIndicatorWindows(bool free);  // every gauge window closed, or freed at shut-down
    bool ToggleInjectorSwitchOff(int injectorIndex, QWidget* over = nullptr);  // its warnings over `over`, else this
    void EnableInjectorCheckboxes(bool on);
    void RefreshReadings();     // every live frame
    void RefreshObdReadings();  // new OBD values alone: the OBD readings and the gauges
    void UpdateReadingsVisibility(bool show);
    void SetReadingBarsHeight(bool show);  // the reading bars beside the oscilloscope
    virtual void ShowInjectorHeating(bool on);  // the live frame's heating flag; logs the change as a work-state event
    void LoadInjectionItems();  // the side column's check boxes and switched-off marks from the controller

    // --- the gas level window, the gas injectors window and the nozzle calculator
    //     (src/pages/FrmGuiGasLevel.cpp, FrmGuiGasInjectors.cpp, FrmGuiNozzleCalc.cpp) ---
    void ShowGasLevelWindow(int page);  // 0 the gas level sensor, 1 the switch settings
    void menuRejestrOstatniegoTankowaniaClick();
    void ShowGasLevelImages(int state);  // the level LEDs of state -1 to 4
    void RefreshGasLevelWindow();        // every live frame, while the window shows
    void DrawInjectorIcons();
    void InitInjectorBankPanels();
    void ShowInjectorBankPanels();
    void MarkInjectorBank(int index, int bank, bool write);
    void MenuNozzleCalcClick();

    // --- the oscilloscope tab and its window (src/pages/FrmGuiScope.cpp) ---
    // After connecting: the traces of this controller, unless the view already records them.
    virtual void SetupScopeChannelsForLink();
    void menuZapiszOscyloskopClick();
    void menuOdczytajOscyloskopClick();
    void Oscyloskopwnowymoknie1Click();
    void DockScope();
    void ShowPlotLineSettings(int id);  // a reading's trace look; the same id again closes the window
    // A file without a recording: neither view keeps the traces of the controller shown before.
    void ClearScopeViews();
    // The lambda-1 reading and both views' lambda-1 trace, while the controller has that sensor.
    void ShowLambda1(bool present);
    // The main view's fuel-trim traces hidden (no OBD source) or shown as the installer left them.
    void ShowFuelTrimTraces(bool visible);

    // --- AFR and units (src/pages/FrmGuiScope.cpp; the menus, the AFR window and the pressure switch in
    //     src/pages/FrmGuiAfrUnits.cpp) ---
    bool AfrWlaczone = false;  // the AFR display on (not kept)
    int RodzajAfr = 1;         // the lambda input of the wideband sensor: 1 or 2, 0 after "AFR off"
    void SetUnits(int units);  // 0 standard, 1 US; kept in option "42"
    void menuJednostki1Click();  // the units menu opens: its ticks from the option
    void menuAFRWylaczClick();
    void menuAFRL1Click();
    void menuAFRL2Click();
    // The AFR window: opened modal; its edits saved (a text that is not a number keeps its point),
    // saved and closed, or the default points.
    void menuUstawieniaAVRClick();
    void SaveAfrSettings();
    void SaveAndCloseAfrSettings();
    void RestoreAfrDefaults();
    // The gas pressure shown absolute (with the manifold pressure) or differential: the check box's
    // state, or toggled (the menu item, F4).
    void OnWlaczWylaczCisnienieABS(std::optional<bool> checkBoxState);
    // The hidden item of the AFR sub-menu: toggles PokazOdczytySond and keeps it in option "27".
    void Pokaukryjwskazaniasondlambda1Click();

    // --- the maps tab (src/pages/FrmGuiMaps.cpp) ---
    bool OnMapCommand(TWykres3D* sender, int command, int first, int second);  // the chart's owner command
    void ChangeControlAlgorithm(int value);
    // The adaptation dialog: from the chart's Adaptation button and from the detail button of the
    // adaptation setting (src/pages/FrmGuiSettings.cpp).
    void ShowAdaptationWindow();
    void OnScopeRecordToMap(int index, int size);  // the record under the oscilloscope's cursor
    // The OBD map view's tab (the OBD handling check; the administration window's "Mapa OBD" shows it).
    void ShowObdMapTab(bool visible);
    void menuWykresBenzynaClick();
    void menuWykresGazClick();
    void menuWykresRoznicaGazClick();
    void menuKursorClick();
    void Zaznaczeniekorektaobroty1Click();
    void menuSzczegolyTabeliClick();

    // --- the errors page, the freeze frames, the change history and the work-state log
    //     (src/pages/FrmGuiErrors.cpp) ---
    bool RequestFreezeFrames();
    void OnFreezeFrameCaption(std::int32_t code);
    void ClearWorkStateLog();

    // --- the vehicle page: vehicle and installer data, the service interval, the working-time
    //     lock (src/pages/FrmGuiVehicle.cpp, page in src/pages/VehiclePage.h) ---
    virtual void ShowServiceSettings();  // after a settings read: the interval and the lock state
    virtual void ShowLockSupport();      // after an identification: the lock button for this controller
    virtual void ShowControllerIdentity();  // after a normal controller's identification: the vehicle page's rows
    void StoreVehicleInfo();
    int RemainingInspectionHours();
    void ShowInspectionInterval(bool showHours, bool selectFromHours);
    void ApplyInspectionInterval(int averageSpeed);
    void UpdateLockButton();
    void PwdLockClick();

    // --- settings files and the settings upload (src/pages/FrmGuiSettingsFiles.cpp) ---
    void menuZapiszUstawieniaClick();
    void menuOdczytajUstawieniaClick();
    void OnTransferModeChange();
    // The Program menu's settings-file and oscilloscope-file items shown or hidden
    // (src/pages/FrmGuiFileMenus.cpp).
    void ShowFileMenus(bool on);
    // --- the controller menu and its service commands (src/pages/FrmGuiService.cpp) ---
    // The guard of every controller command: false, after the no-connection message owned
    // by owner (null: this window), when no controller is connected.
    bool CheckConnected(QWidget* owner = nullptr);
    void menuTestBeeperaClick();
    void menuTestCentralkiClick();
    void menuSzybkiGazClick();
    void menuSzybkaBenzynaClick();
    void menuTestSzczelnosciClick();
    void btnNastawyFabryczneClick();
    void menuSzybkieWgrywanieUstawien1Click();
    void menuInformacjeSterownikClick();
    void menuAktualizacjaFirmwareClick();  // the firmware page; nothing while a firmware lock is on
    void menuMasterSlaveClick();
    void menuMasterClick();
    void menuSlaveClick();
    void menuSterownikClick();  // the menu opens: its items enabled
    void spdbtnLicznikAwaryjnyWiecejClick();  // the emergency-starts dialog

    // --- keys and administrator access (src/pages/FrmGuiKeys.cpp) ---
    // The key preview's handlers (the window sees every key before the focused control).
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void LoadHotKeys();  // options "H_KEY_0".."H_KEY_6" into KlawiszeZakladek
    void SaveHotKeys();  // the hot-key map written back, then loaded
    void ShowAdminFeatures();  // after the administration password: the service features, for the run
    // The double click of a settings control or a nozzle calculator label: its caption and hint in the
    // setting help window; nothing for a sender that is no control.
    void ShowSettingHelp(QObject* sender);
    // The six page keys: vehicle data, advanced settings, calibration, oscilloscope, maps, errors (0: none).
    std::array<std::int32_t, 6> KlawiszeZakladek{};
    // --- the calibration page: start, notices, stop, the multiplier slider and the live
    //     frame's calibration texts (src/pages/FrmGuiCalibration.cpp, page in
    //     src/pages/CalibrationPage.h) ---
    void btnStartKalibracjaClick();
    void OnCalibrationStart();
    void btnStopKalibracjaClick();
    void EnableInjectionItems(bool enabled);
    void ShowCalibrationNotice(int state, const std::string& text);
    void OnCalibrationNoticeButton(QObject* button);
    void OnIdleSliderChange();
    void SyncCalibrationPressureCheck();
    // Every live frame: the engine speed and injection type in the calibration start and
    // injection-type dialogs while they show.
    virtual void ShowCalibrationLive();

    // --- the administration window (src/pages/FrmGuiAdministration.cpp; the window in
    //     src/dialogs/FrmAdministracja.h) ---
    void menuAdministracjaClick();  // made and wired on first use; each opening hands it the model's log
    // The model's log handler while the window is open: lines reach it only while it is visible.
    void AdminLog(const std::string& text, std::uint32_t colour);
    // After every refresh of the settings controls: the options the devices hold, as the model has them and
    // on as far as the link carries their writes, sending nothing.
    void ShowAdminDeviceOptions();
    // --- program settings dialog, factory settings, erasing the options
    //     (src/pages/FrmGuiProgramSettings.cpp) ---
    void menuUstawieniaProgramuClick();  // fills the dialog, shows it modally, stores what changed
    void RestoreDefaultOptions();        // the dialog's factory-settings button
    void Skasujustawienia1Click();       // erases every option and closes the program
    void Zamknijwszystkieotwarteokna1Click();  // every open window beside the main one closed
    void menuZakonczClick();                   // the program's exit: CloseQuietly
    // The OBD source chooser closed, then the window, through its close question.
    void CloseQuietly();

    // --- the Help menu: About box, documentation, driver installers, update item
    //     (src/pages/FrmGuiAbout.cpp) ---
    void ShowAbout();          // fills the About box and shows it modally
    void OpenDocumentation();  // the documentation folder in the desktop's file manager
    // An installer from the Drivers folder beside the program; [11]040 when it is not there.
    void RunDriverInstaller(const std::string& fileName);
    void menuSprawdzAktualizacjeClick();  // stops the update timer; no update request is made

    // --- the Bluetooth serial-port preparation (FrmGuiBluetooth.cpp) ---
    // Releases a finished preparation and starts one while option "1005" allows it.
    void StartBluetoothPortsInstall();
    std::unique_ptr<shell::bluetooth::TBlueToothPortsInstall> BlueToothPortsInstall;
    // Connection > BlueTooth > New device: the device dialog, a fresh search each time
    // (src/pages/FrmGuiBluetoothDevices.cpp).
    void BTDevWizardClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;  // the first show fits the window to its monitor
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;  // FormResize: a layout request

private:
    friend class TFrmGuiProbe;  // test-only view of the options store and the ports

    TOpcjeProgramuRejestr& Opcje() { return *opcje_; }
    // The page of PageControlMain whose sheet has this name, or -1 when the window has none.
    int SheetIndex(const char* name) const;
    // The main oscilloscope view's recorded length, and its recording as a scope file stores it
    // (empty until the view exists); virtual so that a test can give its own.
    virtual double ScopeRecordedSeconds() const;
    virtual std::vector<std::uint8_t> ScopeRecording() const;
    // Where the firmware folders are looked up: beside the program, in its
    // installed data folder and in the user's data folder (src/pages/FrmGuiFirmware.cpp).
    std::vector<std::string> FirmwareFolderRoots() const;
    // The live frames carry calibration data while the calibration page or the injection-type
    // dialog shows (src/pages/FrmGuiCalibration.cpp).
    bool CalibrationDataWanted() const;

    // The window's widgets, by their component names; tests find them by object name.
    QMenu* menuJezyk = nullptr;
    QAction* menuPolaczRozlacz = nullptr;
    QMenu* menuPolaczenie = nullptr;
    // The connection menu's Bluetooth submenu: New device, and the settings item, hidden (it has no use).
    QMenu* BlueTooth1 = nullptr;
    QAction* BTDevWizard = nullptr;
    QAction* UstawieniaBluetooth1 = nullptr;
    QLabel* pnlStanPolaczenia = nullptr;
    QLabel* pnlStanStacyjki = nullptr;
    QLabel* pnlTrybPracy = nullptr;
    QLabel* edtpnlDolnyInfo = nullptr;
    // The connection panel's twin at the start of the status line, shown with the single-page view, which has no
    // side panel: whatever the installer sees of the settings, the link's state is in sight. Its text and colour
    // are the panel's.
    QLabel* pnlDolnyStanPolaczenia = nullptr;
    QProgressBar* pbarPolaczenie = nullptr;
    QTabWidget* PageControlMain = nullptr;
    TFrmPGKomunikaty* FrmPGKomunikaty = nullptr;  // made with the first history request
    QAbstractButton* btnHistoriaKomunikatow = nullptr;
    QAction* menuFullScreenView = nullptr;  // F11
    QWidget* grdTabButtons = nullptr;
    QWidget* grdTabFull = nullptr;
    QLabel* Panel134 = nullptr;
    QPushButton* btMenuB01 = nullptr;
    QPushButton* btMenuB02 = nullptr;
    QPushButton* btMenuB03 = nullptr;
    std::vector<QToolButton*> btMenuOpt;
    QMenu* menuTrybPracy = nullptr;
    QAction* menuTrybPodstawowy = nullptr;
    QAction* menuTrybZaawansowany = nullptr;
    QAction* menuWizard = nullptr;  // hidden: the wizard mode is not offered yet
    QWidget* tbsWizard = nullptr;
    QStackedWidget* pageControlWizard = nullptr;
    QWidget* grdpnlWNawigacja = nullptr;
    QWidget* pnlBoczny = nullptr;
    QLabel* pnlPokazUkryjPanelBoczny = nullptr;
    QMenu* menuWskazniki = nullptr;
    QAction* MenuNozzleCalc = nullptr;  // hidden
    QAction* menuWyslijZgloszenie = nullptr;

    // Program settings (src/pages/FrmGuiProgramSettings.cpp).
    QMenu* menuProgram = nullptr;
    QAction* menuUstawieniaProgramu = nullptr;
    QAction* Skasujustawienia1 = nullptr;
    QAction* Zamknijwszystkieotwarteokna1 = nullptr;
    QAction* menuZakoncz = nullptr;
    void createProgramSettings();
    void createProgramCloseItems();  // at the menu's end, after the other topics' items

    // The Program menu's file items (src/pages/FrmGuiFileMenus.cpp).
    QMenu* menuPlikiUstawien = nullptr;
    QAction* menuOdczytajUstawienia = nullptr;
    QAction* menuZapiszUstawienia = nullptr;
    QMenu* menuPlikiOscyloskopu = nullptr;
    QAction* menuOdczytajOscyloskop = nullptr;
    QAction* menuZapiszOscyloskop = nullptr;
    void createFileMenus();

    // The Help menu (src/pages/FrmGuiAbout.cpp).
    QMenu* menuPomoc = nullptr;
    QAction* menuOProgramie = nullptr;
    QAction* menuDokumentacja = nullptr;
    QAction* menuInstalujFTDI = nullptr;
    QAction* menuInstalacjaPL2303 = nullptr;
    QAction* menuSprawdzAktualizacje = nullptr;  // hidden
    QTimer* tmrSprawdzAktualizacjeOnline = nullptr;
    std::string folderProgramu_;  // the program file's folder, with a trailing "/"
    void createHelpMenu();

    void buildLayout();
    void formCreate(const TStartupPaths& paths);
    void formShow();
    // The window's frame inside the work area of its monitor: smaller where the monitor is, moved in.
    void fitOnMonitor();
    void onLinkClosed(std::int32_t reason);
    void onLinkStage();
    // The connection panel's text in the current language: the link stage's progress it shows, else its state's.
    void showConnectionPanelText();
    void setConnectionPanelText(const std::string& text);  // the panel's and its twin's on the status line
    void onIdentified(bool fromFile);
    void onArchiveSaved(bool scope);
    void onSettingsRead(bool fromFile);
    void onLiveFrame(const std::uint8_t* frame, std::int32_t length);
    // The model's calibration ended: a wait it left on the status line goes
    // (src/shell/FrmGuiControllerEvent.cpp, beside the live frame's wait line).
    void EndCalibrationWaits();
    void allowPetrolOnlySetting(std::int32_t workMode);  // the live-frame rule of setting 247
    void onSettingsRecomputed();
    // Which settings changes a lost link took before the device confirmed them.
    void showLostWrites();
    // A device's answers never whole (the language text's key in section 10).
    void showCutAnswers(const char* key);
    // A device's notice on the status line, which the quiet live frames leave there for a while.
    void showDeviceNotice(const std::string& text);
    // Enough quiet live frames (or a calibration's end) empty the status line, a device notice in its time apart.
    void clearQuietStatusLine();
    TDeviceNoticeHold deviceNotice_;
    // What the link can carry to the devices changed: every control that writes to one follows it.
    void showWriteReach();
    void setConnectItem(bool disconnect);
    bool openChosenPort();
    void buildMessageHistoryButton();
    void buildNavigation(QLayout* column);
    void buildWorkModeMenu();
    void buildWizard();
    void buildSidePanel(QLayout* column);
    void setSheetVisible(const char* name, bool visible);  // nothing for a sheet the window has not
    void showSidePanel();
    void sizeSidePanel();  // the layout pass's share of the window for the expanded side panel
    // Puts a part of the window's contents in the side panel, under the status panels, taking the height left.
    void placeInSidePanel(QWidget* part);
    // The readings box's share of the expanded side panel's height, given the heights of the readings'
    // injection header and of the switch status picture; nothing while the panel is collapsed or hidden.
    std::optional<int> sidePanelReadingsBox(int injectionHeader) const;
    QVBoxLayout* sidePanelColumn_ = nullptr;  // the side panel's contents, top down
    void applicationIdle();  // the idle hook: the pending layout pass
    bool layoutPassQueued_ = false;
    bool layoutPassRunning_ = false;
    QStackedWidget* widokStron_ = nullptr;  // the start view or the pages
    Qt::WindowStates widokPelnoekranowy_;    // the window state before the full-screen view
    void translateMessageHistoryButton();
    void enableLockedControls(bool on);
    void connectPageActivation();  // the menus and controls the connecting lock disables
    void messageBox(const std::string& section, const std::string& key, const std::string& suffix = {});

    // The page objects (src/pages/WindowPages.h), made by createPages (src/pages/FrmGuiPageSet.cpp);
    // pageAt_ holds each page that has an object at its registry index, for the broadcasts.
    struct TPages;
    struct TPagesDeleter {
        void operator()(TPages* pages) const;
    };
    void createPages();
    // The readings page's objects (src/pages/FrmGuiReadings.cpp).
    TReadingsPanel& Readings();
    TGaugeWindows& Gauges();  // the 100 gauge-window slots
    TSettingsControls& SettingsControls();
    // After the installer's edit of a setting reached the model: what else follows that setting
    // (src/pages/FrmGuiSettings.cpp).
    void SettingWritten(int settingId, int position, int previousValue);
    // After each refresh of the settings controls: the engine-type dialog's groups by setting 0.
    void ShowEngineTypePanels();
    // The dialogs the window made (each in its page's src/pages/FrmGui<Page>.cpp); tests find them by name.
    QWidget* SettingDialogWindow(const std::string& form) const;  // a setting dialog's window, or null
    TFrmWskaznikPoziomuGazu& GasLevelWindow();
    TFrmWtryskiwaczGazowy& GasInjectorsWindow();
    TWndNozzleCalc& NozzleCalculator();
    TFrmUstawieniaAFR& AfrWindow();
    TFrmWysylanieZgloszenia* ReportWindow() const;
    TFrmAdministracja* AdministrationWindow() const;  // null until first opened
    bool AdministrationShowing() const;
    TFrmUstawieniaProgramu& ProgramSettingsDialog();
    TFrmAbout& AboutBox();
    void createServiceCommands();  // the controller menu and its buttons (src/pages/FrmGuiService.cpp)
    void createWindowKeys();       // the key preview and the administration menu (src/pages/FrmGuiKeys.cpp)
    void createAdministration();   // the administration window and its wiring (src/pages/FrmGuiAdministration.cpp)
    QAction* menuAdministracja = nullptr;  // "ADM", hidden until the administration password is given
    TSettingDialogForm* settingDialog(const std::string& form) const;  // a setting dialog by its class name
    void closeOwnWindows(bool all);  // the auxiliary windows, or every window beside the main one (FrmGuiSubWindows.cpp)
    void showInjectionPanel(bool on);  // the controller features' injection panel
    void applyInjectionPanelMode();    // TrybPaneluCzasowWtrysku to the readings' injection panel
    void createObdPage();  // the OBD page, its menu and its handling timer (src/pages/FrmGuiObd.cpp)
    QMenu* menuObd = nullptr;
    QAction* menuBiezaceWartosciOBD = nullptr;
    void createDialogs();  // the dialogs that are classes of their own, before the settings controls
    void applyDialogLanguage(QWidget* form);  // a dialog's run-time texts after its translation by Tag
    // The window's own kept windows that show (the setting help closes), and the nozzle calculator.
    void translateKeptWindows();
    void createReportWindow();  // with the report's menu item
    void createScopePage();     // src/pages/FrmGuiScope.cpp
    void createMapsPage();      // src/pages/FrmGuiMaps.cpp
    void createAfrMenus();      // the AFR items of the controller menu, the units menu (FrmGuiAfrUnits.cpp)
    void createRecordPages();   // the errors page, the change history and the settings transfer (FrmGuiErrors.cpp)
    void createVehiclePage();   // src/pages/FrmGuiVehicle.cpp
    void createCalibrationPage();  // src/pages/FrmGuiCalibration.cpp
    TReportChecks reportChecks() const;
    void fillGaugeMenu();
    void buildLanguageMenu();
    void translateMessageHistoryGrid();
    template <class F>
    void forEachPage(F&& f) {
        for (TPage* page : pageAt_)
            if (page) f(*page);
        for (TPage* part : windowParts_) f(*part);
    }
    std::unique_ptr<TPages, TPagesDeleter> pages_;
    std::array<TPage*, kPageCount> pageAt_{};
    // The parts of the window that join the broadcasts without a tab of their own (the controller menu).
    std::vector<TPage*> windowParts_;

    std::unique_ptr<TOpcjeProgramuRejestr> opcje_;
    std::unique_ptr<TModulJezyka> modulJezyka_;
    std::unique_ptr<shell::SingleInstanceLock> instanceLock_;
    std::unique_ptr<shell::DeviceChangeMonitor> deviceMonitor_;
    // FTDI, LAN and system events (FrmGuiFtdiLan.cpp, FrmGuiSystemEvents.cpp).
    void createFtdiAndLanPorts(const TStartupPaths& paths);
    void lanModuleListChanged(TComponent* sender);
    void showPortOpenFailure();
    // "COMn: <why the port's last open failed>"; empty when its last open did not fail.
    std::string portOpenFailureText() const;
    QAction* addPortItem(QActionGroup* group, const std::string& caption, const std::string& hint, std::int32_t tag);
    void addFtdiAndLanItems(QActionGroup* group);
    void startSystemEvents(const TStartupPaths& paths);
    void linkClosedForSleep();
    std::unique_ptr<TFTDSerialPort> ftdiPort_;
    std::unique_ptr<TIxenLANPort> lanPort_;
    std::unique_ptr<shell::SleepMonitor> sleepMonitor_;
    std::unique_ptr<shell::SessionEndSignals> sessionEnd_;
    std::string bluetoothBus_;
    std::function<int(std::uint64_t, std::uint64_t)> bluetoothBind_;
    // Told once a run: a binding refused for want of the right, and what grants it (FrmGuiBluetooth.cpp).
    void tellBluetoothRightMissing(const std::string& address);
    bool bluetoothRightTold_ = false;
    // The pairing PIN: the workshop's setting, else the adapters' own (FrmGuiBluetooth.cpp).
    std::string bluetoothPin();
    // The connection menu's Bluetooth submenu, made once (FrmGuiBluetooth.cpp).
    QMenu* bluetoothMenu();
    bool linkUpAtSuspend_ = false;
    bool sleeping_ = false;  // between the news of a sleep and the link closed for it
    bool sessionEnding_ = false;
    std::string lastPortFailure_;
    std::unique_ptr<TModelDialogs> modelDialogs_;  // handed to the model: declared before it, freed after it
    std::unique_ptr<TLogoPicture> logo_;           // likewise
    std::unique_ptr<TSerialPort> serialPort_;
    std::unique_ptr<TIxenConnection> ixenConnection_;
    std::unique_ptr<TSterownik> sterownik_;
    std::unique_ptr<model::IxenConnectionLink> link_;
    std::string commandLineFile_;
    bool drugaKopia_ = false;
    bool shown_ = false;
    bool obrotyZauwazone_ = false;
};

// The one main window of the program (null before construction and after destruction).
extern TFrmGui* FrmGui;
