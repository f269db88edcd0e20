// The main window's controller menu and service commands: the connection
// guard of every controller command, and one-line forwards to the service
// commands object.
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "dialogs/FrmDzwiekPrzelaczenia.h"
#include "dialogs/FrmOdczytWgrywanieUstawien.h"
#include "dialogs/FrmStartyAwaryjne.h"
#include "model/Sterownik.h"
#include "pages/ControllerIdentity.h"
#include "pages/WindowPages.h"
#include "ui/MessageBox.h"
#include "ui/WindowUpdateFreeze.h"

// Makes the service commands object and wires its hooks to the main window's connection check,
// firmware locks, tabs and dialogs. It then builds the object's menu in the menu bar and its
// buttons on the controller-info and settings tabs, and adds it to the window parts. Menu clicks
// forward to pages_->service, so they need this to have run. CheckConnected, which the object
// reaches through its hook, warns and returns false while the controller is not live.
void TFrmGui::createServiceCommands() {
    TPages& p = *pages_;
    p.service = std::make_unique<TServiceCommands>(*this, *Sterownik, *ModulJezyka);
    TServiceCommands& service = *p.service;
    TServiceCommandsHooks& hooks = service.Hooks;
    hooks.CheckConnected = [this](QWidget* owner) { return CheckConnected(owner); };
    // Busy while either a firmware write or a firmware update holds its lock.
    hooks.Busy = [this] { return BlokadaZapisuFirmware || BlokadaAktualizacjiFirmware; };
    hooks.FileView = [this] { return TrybPodgladuPliku; };
    // Controller codes sent by the object go to the same handler as the model's events, with no
    // data and zero length.
    hooks.Notify = [this](std::int32_t code) { OnControllerEvent(code, nullptr, 0); };
    hooks.VisibleSoundWindow = [this]() -> QWidget* {
        // Gives null when the switch-sound dialog does not exist or is hidden, so callers get only
        // a visible window.
        QWidget* sound = SettingDialogWindow(DialogClassName(TDialogForm::SwitchSound));
        return sound && sound->isVisible() ? sound : nullptr;
    };
    hooks.ShowControllerInfo = [this] { ShowTab(PageIndex(TPageId::ControllerInfo), true); };
    hooks.ShowFirmwarePage = [this] { ShowTab(PageIndex(TPageId::Firmware), true); };
    hooks.ShowEmergencyStarts = [this] {
        // The cast assumes that the emergency-starts dialog name always maps to a
        // TFrmStartyAwaryjne.
        auto* dialog = static_cast<TFrmStartyAwaryjne*>(settingDialog(DialogClassName(TDialogForm::EmergencyStarts)));
        // The counter shows the value of the controller setting kEmergencyStartsSetting as read at
        // the moment the dialog opens.
        dialog->SetCounter(QString::number(Sterownik->GetSetting(kEmergencyStartsSetting).value));
        ShowSubWindow(dialog, true, TPlacement::OwnerCentre, true);
    };
    hooks.ShowRefuelRegister = [this] { menuRejestrOstatniegoTankowaniaClick(); };
    hooks.AfterDefaultsRestored = [this] {
        pages_->switchPanel->RefreshSwitchStatusPanel();
        // The restored values change the rows' texts: the grid is refitted before the message shows.
        ui::WindowUpdateFreeze freeze(pages_->settings->Grid());
        FitSettingControls();
    };
    // The model keeps the settings-transfer window; the warning answers an option it sent.
    hooks.IgnitionWarningOwner = [this]() -> QWidget* { return &pages_->transfer->SelectionDialog(); };
    service.BuildMenu(*menuBar());
    // The sound dialog's test button runs the same BeeperTest as the beeper menu item.
    auto* sound = static_cast<TFrmDzwiekPrzelaczenia*>(settingDialog(DialogClassName(TDialogForm::SwitchSound)));
    // Using service as the context object ends the connection when the service object is
    // destroyed.
    connect(sound->TestButton(), &QPushButton::clicked, &service, [&service] { service.BeeperTest(); });
    service.BuildButtons(*PageControlMain->widget(PageIndex(TPageId::ControllerInfo)),
                         *PageControlMain->widget(PageIndex(TPageId::Settings)));
    // Only a pointer is stored here; pages_->service still owns the object.
    windowParts_.push_back(&service);
}

bool TFrmGui::CheckConnected(QWidget* owner) {
    if (Sterownik->IsLive()) return true;
    // The warning goes to the given owner, or to the main window when the owner is null.
    ui::ShowMessageBox(owner ? owner : this, ModulJezyka->GetText("11", "025"), ui::MessageIcon::Warning);
    return false;
}

void TFrmGui::menuTestBeeperaClick() { pages_->service->BeeperTest(); }

void TFrmGui::menuTestCentralkiClick() { pages_->service->SwitchTest(); }

void TFrmGui::menuSzybkiGazClick() { pages_->service->ForceGas(); }

void TFrmGui::menuSzybkaBenzynaClick() { pages_->service->ForcePetrol(); }

void TFrmGui::menuTestSzczelnosciClick() { pages_->service->TightnessTest(); }

void TFrmGui::btnNastawyFabryczneClick() { pages_->service->FactorySettings(); }

void TFrmGui::menuSzybkieWgrywanieUstawien1Click() { pages_->service->QuickLoadSettings(); }

void TFrmGui::menuInformacjeSterownikClick() { pages_->service->ShowControllerInfo(); }

void TFrmGui::menuAktualizacjaFirmwareClick() { pages_->service->ShowFirmwarePage(); }

void TFrmGui::menuMasterSlaveClick() { pages_->service->menuMasterSlaveClick(); }

// Target device 1 is chosen by the Master item and 2 by the Slave item below.
void TFrmGui::menuMasterClick() { pages_->service->SelectTargetDevice(1); }

void TFrmGui::menuSlaveClick() { pages_->service->SelectTargetDevice(2); }

void TFrmGui::menuSterownikClick() { pages_->service->menuSterownikClick(); }

void TFrmGui::ShowMasterSlaveMenu(bool present) { pages_->service->ShowMasterSlaveMenu(present); }

void TFrmGui::StartDefaultsTimer() { pages_->service->StartDefaultsTimer(); }

void TFrmGui::StartIgnitionWireWarningTimer() { pages_->service->StartIgnitionWireWarningTimer(); }

void TFrmGui::spdbtnLicznikAwaryjnyWiecejClick() { pages_->service->ShowEmergencyStarts(); }
