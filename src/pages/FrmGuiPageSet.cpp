// The main window's pages made in FormCreate: each page object built on its
// sheet and wired to the window through its hooks, then registered at its
// index for the window's broadcasts (language, locks, activation).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

#include "dialogs/DialogFormFactory.h"
#include "dialogs/FrmDzwiekPrzelaczenia.h"
#include "dialogs/FrmNastawaPomoc.h"
#include "dialogs/FrmTypWtrysku.h"
#include "dialogs/RGBSwitchForm.h"
#include "model/LiveParameterIds.h"
#include "model/Sterownik.h"
#include "pages/CalibrationRules.h"
#include "pages/LiveValue.h"
#include "pages/ReadingsPanel.h"
#include "pages/WindowPages.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

// The injection panel's mode is kept in option "40".
constexpr const char* kInjectionPanelOption = "40";
// The pages take the window's height the bottom readings panel leaves (it takes what its rows need).
constexpr int kPagesShare = 1;
constexpr int kBottomPanelShare = 0;
// The nozzle calculator's menu item: [6]032300 "Nozzle calculator".
constexpr std::int32_t kNozzleCalcMenuTag = -600632300;
constexpr std::int32_t kGaugesMenuTag = -600648600;  // [6]048600 "Gauges"
// The gas level window's page that hosts the switch settings dialog.
constexpr int kSwitchSettingsPage = 1;
// The ZIP resources of firmware images carried in the program: controller and OBD module, switch panel.
constexpr long kControllerFirmwareResource = 9999, kSwitchFirmwareResource = 9990;

}  // namespace

void TFrmGui::TPagesDeleter::operator()(TPages* pages) const { delete pages; }

void TFrmGui::createDialogs() {
    TPages& p = *pages_;
    const auto warn = [this](QWidget* owner, const std::string& text) {
        ui::ShowMessageBox(owner ? owner : this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    const auto show = [this](QWidget& window) { ShowSubWindow(&window, true, TPlacement::OwnerCentre, true); };
    const auto fileView = [this] { return TrybPodgladuPliku; };

    p.gasLevel = std::make_unique<TFrmWskaznikPoziomuGazu>(*Sterownik, *ModulJezyka, this);
    // The model sets up the window's threshold spinners from the controller's settings table.
    Sterownik->SetGasLevelSpinners(p.gasLevel.get());
    TGasLevelWindowHooks& gasLevel = p.gasLevel->Hooks;
    gasLevel.FileView = fileView;
    gasLevel.Warn = warn;
    gasLevel.Show = show;
    gasLevel.LevelText = [this] { return FormatLiveValue(Sterownik->GetLiveParameter(model::live::kGasLevel), Afr(), true); };

    p.injectors = std::make_unique<TFrmWtryskiwaczGazowy>(*Sterownik, *ModulJezyka, this);
    TInjectorWindowHooks& injectors = p.injectors->Hooks;
    injectors.ToggleInjectorSwitchOff = [this](int index, QWidget* over) {
        return ToggleInjectorSwitchOff(index, over);
    };
    injectors.Busy = [this] { return BlokadaLaczenia || BlokadaAktualizacjiFirmware || BlokadaZapisuFirmware; };
    injectors.FileView = fileView;
    injectors.Warn = warn;
    injectors.Show = show;

    p.settingHelp = std::make_unique<TFrmNastawaPomoc>(this);

    // The calculator's menu item is hidden, as the program has it; the window opens through its handler.
    p.nozzle = std::make_unique<TWndNozzleCalc>(*ModulJezyka, this);
    MenuNozzleCalc = new QAction(this);
    MenuNozzleCalc->setObjectName(QStringLiteral("MenuNozzleCalc"));
    ui::SetTag(MenuNozzleCalc, kNozzleCalcMenuTag);
    MenuNozzleCalc->setVisible(false);
    connect(MenuNozzleCalc, &QAction::triggered, this, [this] { MenuNozzleCalcClick(); });
    addAction(MenuNozzleCalc);
}

void TFrmGui::applyDialogLanguage(QWidget* form) {
    if (!pages_) return;
    if (form == pages_->gasLevel.get()) pages_->gasLevel->Translate();
    else if (form == pages_->injectors.get()) InitInjectorBankPanels();
    else if (form == pages_->programSettings.get())
        pages_->programSettings->TekstKomunikatu = ModulJezyka->GetText("11", "037");
}

void TFrmGui::translateKeptWindows() {
    if (!pages_) return;
    TPages& p = *pages_;
    // A hidden window is translated when it shows next.
    for (QWidget* form : std::initializer_list<QWidget*>{p.gasLevel.get(), p.injectors.get(), p.report.get()})
        if (form && form->isVisible()) ModulJezyka->TranslateForm(form);
    if (p.history) p.history->TranslateWindow();
    // The help holds one setting's name and hint in the old language, which its caller fills: it closes.
    if (p.settingHelp && p.settingHelp->isVisible()) p.settingHelp->close();
    // The calculator keeps its texts between showings.
    if (p.nozzle) ModulJezyka->TranslateForm(p.nozzle.get());
    // The detected injection type is shown in words; a hidden dialog shows them when it opens.
    if (auto* injection = static_cast<TFrmTypWtrysku*>(settingDialog(DialogClassName(TDialogForm::PetrolInjection))))
        injection->ShowDetectedType(pages::InjectionTypeText(Sterownik->GetTransmission().injectionType, *ModulJezyka));
}

void TFrmGui::createPages() {
    pages_.reset(new TPages);
    TPages& p = *pages_;
    const auto sheet = [this](TPageId id) -> QWidget& { return *PageControlMain->widget(PageIndex(id)); };

    // The readings: the side column in the side panel, the bottom panel under the pages (hidden until shown).
    menuWskazniki = menuBar()->addMenu(QString::fromStdString(ModulJezyka->TextByTag(kGaugesMenuTag)));
    menuWskazniki->setObjectName(QStringLiteral("menuWskazniki"));
    ui::SetTag(menuWskazniki->menuAction(), kGaugesMenuTag);
    p.readings = std::make_unique<TReadingsPage>(*this, *menuWskazniki, *Sterownik, *ModulJezyka, p.Afr);
    TReadingsPage& readings = *p.readings;
    QWidget* bottomPanel = readings.Panel().BottomPanel();
    // The page control may sit inside navigation widgets: the bottom panel goes under whichever of them the
    // window's column holds.
    QWidget* pagesInColumn = PageControlMain;
    while (pagesInColumn->parentWidget() && pagesInColumn->parentWidget() != centralWidget())
        pagesInColumn = pagesInColumn->parentWidget();
    auto* column = qobject_cast<QVBoxLayout*>(centralWidget()->layout());
    if (column && column->indexOf(pagesInColumn) >= 0) {
        const int at = column->indexOf(pagesInColumn);
        column->setStretch(at, kPagesShare);
        column->insertWidget(at + 1, bottomPanel, kBottomPanelShare);
    } else {
        bottomPanel->setParent(centralWidget());
    }
    // The panel's mode comes from the program options (LoadProgramOptions); a fold or unfold stores it.
    readings.Hooks.InjectionPanelModeChanged = [this](int mode) {
        TrybPaneluCzasowWtrysku = mode;
        Opcje().WriteInteger(kInjectionPanelOption, TrybPaneluCzasowWtrysku);
    };
    readings.Hooks.ToggleInjectorSwitchOff = [this](int index) { return ToggleInjectorSwitchOff(index); };
    readings.Hooks.GaugesRefused = [this] {
        return BlokadaLaczenia || BlokadaZapisuFirmware || BlokadaAktualizacjiFirmware || !Sterownik->IsLive();
    };
    readings.Hooks.ShowAuxiliary = [this](QWidget& window) {
        ShowSubWindow(&window, true, TPlacement::OwnerCentre, false);
    };
    // The readings box's share of the side panel.
    readings.Hooks.ReadingsBoxHeight = [this](int injectionHeader) { return sidePanelReadingsBox(injectionHeader); };
    readings.Build();
    placeInSidePanel(readings.Panel().SideColumn());
    Sterownik->SetParameterMenuHandler(TParameterMenuHandler(this, &TFrmGui::ToggleGaugeWindow));

    // The dialogs, then the settings controls: the main pages' containers on the settings page, each dialog's in
    // its form's panels.
    for (const TDialogFormEntry& entry : kDialogForms)
        p.dialogs[static_cast<std::size_t>(entry.form)] = CreateSettingDialogForm(entry.form, this);
    p.settings = std::make_unique<TSettingsPage>(*Sterownik, *ModulJezyka);
    TSettingsPage& settings = *p.settings;
    createDialogs();
    settings.AdoptDialog(TSettingDialog::GasLevel, *p.gasLevel);
    settings.AdoptDialog(TSettingDialog::GasInjector, *p.injectors);
    settings.Hooks.OpenDialogClass = [this](const TSettingDialogRequest& request) {
        if (request.dialog == TSettingDialog::GasLevel) ShowGasLevelWindow(0);
        else if (request.dialog == TSettingDialog::Adaptation) ShowAdaptationWindow();
        else if (request.dialog == TSettingDialog::GasInjector) GasInjectorsWindow().Open(request.secondBank);
        else if (request.dialog == TSettingDialog::SwitchSound) {
            auto* sound = static_cast<TFrmDzwiekPrzelaczenia*>(settingDialog(DialogClassName(request.dialog)));
            sound->TestButton()->setEnabled(request.buzzerTest);
            return false;  // shown as every setting dialog is
        } else return false;
        return true;
    };
    settings.Hooks.Dialog = [this](const std::string& form) { return settingDialog(form); };
    // Shown translated: the small dialogs' caption, heading and close button come from their Tags.
    settings.Hooks.ShowDialog = [this](TSettingDialogForm& dialog) {
        ShowSubWindow(&dialog, true, TPlacement::OwnerCentre, true);
    };
    settings.Build(sheet(TPageId::Settings));
    ApplySettingControlFonts();
    TSettingsControlsHooks& controls = settings.Controls().Hooks;
    controls.Warn = [this](QWidget* owner, const std::string& text) {
        ui::ShowMessageBox(owner ? owner : this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    controls.Ask = [this](const std::string& text) {
        switch (ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::YesNoCancel)) {
        case ui::idYes: return TSettingQuestionAnswer::Yes;
        case ui::idNo: return TSettingQuestionAnswer::No;
        default: return TSettingQuestionAnswer::Cancel;
        }
    };
    // "Yes" to the algorithm question saves the settings to a file before the change.
    controls.SaveSettingsFile = [this] { Sterownik->SaveSettingsFile(); };
    controls.ShowHelp = [this](Vcl::Ixenctrls::TKontrolkaNastaw* control) { ShowSettingHelp(control); };
    // The injectors window shows the picture of the controller's channel count; the gas level window's
    // thresholds take an edit only while the link carries it, and so do the administration window's device
    // options; the OBD protocol dialog shows the ECU address and user PIDs; the engine-type dialog the groups of
    // the engine type.
    controls.AfterRefresh = [this] {
        GasInjectorsWindow().SetInjectorCount(Sterownik->GetControllerInfo().channels);
        GasLevelWindow().ShowWriteReach();
        ShowAdminDeviceOptions();
        if (pages_->obd) pages_->obd->ShowAdvancedObd();
        ShowEngineTypePanels();
    };
    controls.AfterWrite = [this](int settingId, int position, int previous) {
        SettingWritten(settingId, position, previous);
    };

    p.switchOff = std::make_unique<TInjectorSwitchOff>(*Sterownik, readings.Panel(), settings.Controls());
    p.switchOff->Allowed = [this] {
        return !BlokadaAktualizacjiFirmware && !BlokadaLaczenia && !BlokadaZapisuFirmware &&
               !Sterownik->KalibracjaAktywna();
    };
    p.switchOff->Warn = controls.Warn;

    // The switch panel: its tab, its status picture right of the readings panel, its settings dialog.
    p.switchPanel = std::make_unique<TSwitchPanelPage>(*this, *Sterownik, *ModulJezyka, Opcje());
    TSwitchPanelPage& switchPanel = *p.switchPanel;
    switchPanel.Build(sheet(TPageId::SwitchPanel));
    // The panel's settings files, as the program ships them, beside the program.
    switchPanel.SetSettingsFolder(folderProgramu_ + "Settings_switch");
    if (auto* split = qobject_cast<QBoxLayout*>(bottomPanel->layout())) split->addWidget(switchPanel.StatusPanel());
    TSwitchPanelPageHooks& panelHooks = switchPanel.Hooks;
    panelHooks.CheckConnected = [this] {
        if (Sterownik->IsLive()) return true;
        ui::ShowMessageBox(this, ModulJezyka->GetText("11", "025"), ui::MessageIcon::Warning);
        return false;
    };
    panelHooks.Busy = [this] { return BlokadaZapisuFirmware || BlokadaAktualizacjiFirmware || BlokadaLaczenia; };
    panelHooks.RequestLayout = [this] { RequestLayout(); };
    // The gas level window hosts the settings dialog on its switch page.
    TFrmWskaznikPoziomuGazu& gas = *p.gasLevel;
    gas.Panel9()->layout()->addWidget(&switchPanel.Dialog());
    panelHooks.ShowSwitchSettings = [this] { ShowGasLevelWindow(kSwitchSettingsPage); };
    panelHooks.SwitchPageShown = [&gas] { return gas.isVisible() && gas.CurrentPage() == kSwitchSettingsPage; };
    panelHooks.EnableSwitchPage = [&gas](bool on) {
        gas.Panel9()->setEnabled(on);
        gas.ShowPage();
    };
    panelHooks.CloseGasLevelWindow = [&gas] { gas.close(); };
    TGasLevelWindowHooks& gasHooks = gas.Hooks;
    // The switch tab shown and activated as a page is: the panel's serial number, its information read anew.
    gasHooks.ActivateSwitchTab = [this, &switchPanel] {
        SetTabVisible(PageIndex(TPageId::SwitchPanel), true);
        switchPanel.Activate(TPageId::SwitchPanel);
    };
    gasHooks.SendSwitchPreview = [&switchPanel] { switchPanel.SendSwitchPreview(); };
    gasHooks.SwitchTimer = [&switchPanel](bool on) { switchPanel.SetSwitchTimer(on); };
    gasHooks.TabChanged = [&switchPanel](int) { switchPanel.SwitchTabSetChange(); };
    SetTabVisible(PageIndex(TPageId::SwitchPanel), false);  // shown for a digital panel

    createScopePage();
    createMapsPage();
    createCalibrationPage();

    pageAt_[PageIndex(TPageId::Settings)] = p.settings.get();
    windowParts_.push_back(p.readings.get());  // no tab of its own
    createObdPage();

    // The firmware catalogs: the controller's on the firmware tab, the OBD module's on the OBD page's module
    // sheet, the switch panel's on its tab; the images carried in the program listed once.
    p.firmware = std::make_unique<TFirmwarePage>(*this, *Sterownik, *ModulJezyka);
    TFirmwarePage& firmware = *p.firmware;
    TFirmwarePageHooks& fw = firmware.Hooks;
    fw.CheckConnected = [this] { return CheckConnected(this); };
    // The master/slave menu shows while a second controller answers.
    fw.MasterSlavePresent = [this] {
        return pages_->service && pages_->service->MasterSlaveMenu()->menuAction()->isVisible();
    };
    fw.ControllerFirmwareWritten = [this] { return BlokadaZapisuFirmware; };
    fw.SetFirmwareUpdateLock = [this](bool on) { SetFirmwareUpdateLock(on); };
    fw.ShowStatusMessage = [this](const std::string& text) { ShowStatusMessage(text); };
    fw.ShowFirmwareTab = [this] { ShowTab(PageIndex(TPageId::Firmware), true); };
    fw.ShowSwitchTab = [this] { ShowTab(PageIndex(TPageId::SwitchPanel), false); };
    fw.BeginSwitchFirmwareExchange = [&switchPanel] { switchPanel.BeginSwitchFirmwareExchange(); };
    fw.EndSwitchFirmwareExchange = [this](bool readInfo) { EndSwitchFirmwareExchange(readInfo); };
    fw.EnableSwitchExchange = [&switchPanel](bool on) { switchPanel.EnableFirmwareExchange(on); };
    fw.FolderRoots = [this] { return FirmwareFolderRoots(); };
    firmware.Build(sheet(TPageId::Firmware), p.obd->ModuleFirmwareSheet(), *switchPanel.FirmwareArea());
    p.obd->Hooks.ModuleFirmwareShown = [&firmware] { firmware.ScanObdModuleFirmwareFiles(); };
    panelHooks.ExchangeFirmware = [&firmware] { firmware.btnWymianaFirmwareCentralkaClick(); };
    panelHooks.ChooseFirmware = [&firmware] { firmware.Button11Click(); };
    ListResourceFirmware(kControllerFirmwareResource);
    ListResourceFirmware(kSwitchFirmwareResource);

    pageAt_[PageIndex(TPageId::SwitchPanel)] = p.switchPanel.get();
    pageAt_[PageIndex(TPageId::Firmware)] = p.firmware.get();
    pageAt_[PageIndex(TPageId::Scope)] = p.scope.get();
    pageAt_[PageIndex(TPageId::Map)] = p.maps.get();
    pageAt_[PageIndex(TPageId::Obd)] = p.obd.get();

    createReportWindow();
    createServiceCommands();
    p.maps->BuildMenu(*menuBar());  // the chart's colours, beside the controller's menu
    p.switchPanel->BuildMenuItem(*p.service->Menu());
    createRecordPages();
    createVehiclePage();
    createProgramSettings();
    createFileMenus();
    createAfrMenus();
    createProgramCloseItems();
    createWindowKeys();
    createHelpMenu();

    // The readings panel is shown once the window stands (sized items first).
    readings.Panel().ComputeReadingItemSize();
    readings.Panel().ShowReadingsPanel(true);
}
