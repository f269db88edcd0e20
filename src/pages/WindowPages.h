#pragma once
// The main window's page objects and dialogs: the one private structure of
// the window that holds them, made by createPages (FrmGuiPageSet.cpp) and
// read by the window's one-line forwards in each page's own FrmGui<Page>.cpp.
#include <array>
#include <memory>

#include "controls/Afr.h"
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "dialogs/FrmWtryskiwaczGazowy.h"
#include "dialogs/SettingDialogForm.h"
#include "dialogs/WndNozzleCalc.h"
#include "dialogs/FrmWysylanieZgloszenia.h"
#include "dialogs/FrmUstawieniaProgramu.h"
#include "dialogs/FrmAbout.h"
#include "dialogs/FrmBluetoothDevices.h"
#include "dialogs/FrmNastawaPomoc.h"
#include "dialogs/FrmUstawieniaAFR.h"
#include "pages/FirmwarePage.h"
#include "pages/CalibrationPage.h"
#include "pages/ChangeHistoryPanel.h"
#include "pages/ErrorsPage.h"
#include "pages/AfrUnits.h"
#include "pages/InjectorSwitchOff.h"
#include "pages/MapsPage.h"
#include "pages/ObdPage.h"
#include "pages/ReadingsPage.h"
#include "pages/AdminAccess.h"
#include "dialogs/FrmAdministracja.h"
#include "pages/HotKeys.h"
#include "pages/ScopePage.h"
#include "pages/ServiceCommands.h"
#include "pages/SettingsTransfer.h"
#include "pages/WindowKeys.h"
#include "pages/SettingsPage.h"
#include "pages/SwitchPanelPage.h"
#include "pages/VehiclePage.h"
#include "shell/FrmGui.h"

struct TFrmGui::TPages {
    TAfr Afr;
    // The setting dialogs by form (made before the pages that fill them, freed after them).
    std::array<std::unique_ptr<TSettingDialogForm>, kDialogFormCount> dialogs;
    std::unique_ptr<TSettingsPage> settings;
    std::unique_ptr<TReadingsPage> readings;
    // The injector switch-off edits a setting and shows on the readings.
    std::unique_ptr<TInjectorSwitchOff> switchOff;
    // The gas level window, the gas injectors window and the nozzle calculator.
    std::unique_ptr<TFrmWskaznikPoziomuGazu> gasLevel;
    std::unique_ptr<TFrmWtryskiwaczGazowy> injectors;
    std::unique_ptr<TWndNozzleCalc> nozzle;
    // The setting help window: a setting's name and hint, opened by a double click on it.
    std::unique_ptr<TFrmNastawaPomoc> settingHelp;
    // The problem report window (made with the pages, kept for the run).
    std::unique_ptr<TFrmWysylanieZgloszenia> report;
    std::unique_ptr<TSwitchPanelPage> switchPanel;
    std::unique_ptr<TFirmwarePage> firmware;
    std::unique_ptr<TScopePage> scope;
    std::unique_ptr<TMapsPage> maps;
    // The calibration page (its start dialog is one of the setting dialogs above).
    std::unique_ptr<TCalibrationPage> calibration;
    std::unique_ptr<TObdPage> obd;
    // The controller's records: the errors page and the change history on the information page.
    std::unique_ptr<TErrorsPage> errors;
    std::unique_ptr<TChangeHistoryPanel> history;
    // Settings files: the selection dialog the model shows and the upload's progress.
    std::unique_ptr<TSettingsTransfer> transfer;
    // The AFR display and the display units (on the main oscilloscope and the readings).
    std::unique_ptr<TAfrUnits> afrUnits;
    std::unique_ptr<TFrmUstawieniaAFR> afrWindow;
    // The controller menu and its service commands.
    std::unique_ptr<TServiceCommands> service;
    // The key preview and the administration password.
    std::unique_ptr<TAdminAccess> adminAccess;
    std::unique_ptr<TWindowKeys> keys;
    // The administration window, made on the first use of its menu.
    std::unique_ptr<TFrmAdministracja> admin;
    // The program settings dialog (kept for the run; its boxes keep their states between openings).
    std::unique_ptr<TFrmUstawieniaProgramu> programSettings;
    std::unique_ptr<TFrmAbout> about;
    // The Bluetooth device dialog, made on the first use of its menu item.
    std::unique_ptr<TFrmBluetoothDevices> bluetoothDevices;
    // The vehicle and installer data, the service interval and the working-time lock.
    std::unique_ptr<TVehiclePage> vehicle;
};
