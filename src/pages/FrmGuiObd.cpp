// The main window's operations on the OBD page: the page made and hooked to
// the window, its menu and handling timer, and one-line forwards to it.
#include <QAction>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>

#include "dialogs/FrmProtokolOBD.h"
#include "model/Sterownik.h"
#include "pages/ObdPage.h"
#include "pages/ReadingsPanel.h"
#include "pages/WindowPages.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"
#include "ui/OneShotTimer.h"

namespace {

// The OBD handling check follows the end of the connection set-up after this delay.
constexpr int kObdHandlingDelayMs = 200;
// The values window's menu item: [5]53 "Current OBD values in new window".
constexpr std::int32_t kValuesMenuTag = -500053;

}  // namespace

void TFrmGui::createObdPage() {
    TPages& p = *pages_;
    p.obd = std::make_unique<TObdPage>(*Sterownik, *ModulJezyka, Readings(), this);
    TObdPage& obd = *p.obd;
    obd.Build(*PageControlMain->widget(PageIndex(TPageId::Obd)));
    obd.AttachProtocolDialog(*static_cast<TFrmProtokolOBD*>(settingDialog(DialogClassName(TDialogForm::ObdProtocol))));
    SetTabVisible(PageIndex(TPageId::Obd), false);  // the OBD handling check shows it for an OBD source

    menuObd = menuBar()->addMenu(QStringLiteral("OBD"));
    menuObd->setObjectName(QStringLiteral("menuObd"));
    menuBiezaceWartosciOBD = menuObd->addAction(QString::fromStdString(ModulJezyka->MenuText(53)));
    menuBiezaceWartosciOBD->setObjectName(QStringLiteral("menuBiezaceWartosciOBD"));
    ui::SetTag(menuBiezaceWartosciOBD, kValuesMenuTag);
    connect(menuBiezaceWartosciOBD, &QAction::triggered, this, [this] { menuBiezaceWartosciOBDClick(); });

    QTimer* timer = ui::OneShotTimer(this, "tmrObslugaOBD", kObdHandlingDelayMs);
    connect(timer, &QTimer::timeout, this, [this] { tmrObslugaOBDTimer(); });

    TObdPageHooks& hooks = obd.Hooks;
    hooks.Warn = [this](QWidget* owner, const std::string& text) {
        ui::ShowMessageBox(owner ? owner : this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    hooks.Ask = [this](const std::string& text) {
        return ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::YesNo) == ui::idYes;
    };
    hooks.ShowWindow = [this](QWidget& window) { ShowSubWindow(&window, true, TPlacement::OwnerCentre, true); };
    hooks.EnableMenu = [this](bool on) { menuObd->setEnabled(on); };
    hooks.PageShowing = [this] { return IsTabShowing(PageIndex(TPageId::Obd)); };
    hooks.RepaintPages = [this] { PageControlMain->update(); };
    hooks.RequestLayout = [this] { RequestLayout(); };
    hooks.FirmwareWriting = [this] { return BlokadaZapisuFirmware; };
    hooks.LinkReady = [this] { return PolaczenieGotowe; };
    hooks.AdminLog = [this](const std::string& text, std::uint32_t colour) {
        if (Sterownik->HasLogHandler()) Sterownik->Log(text, colour);
    };
    hooks.RefreshSettingControls = [this] { RefreshSettingControls(TRefresh::Live); };
    hooks.SetSheetVisible = [this](const char* sheet, bool visible) { setSheetVisible(sheet, visible); };
    hooks.ShowObdMapTab = [this](bool visible) { ShowObdMapTab(visible); };
    hooks.UpdateTabButtons = [this] { UpdateTabButtons(); };
    // Set up again only when the view does not record this controller's traces (none yet, a file's, or
    // another controller's): a reconnection to the same controller keeps its recording.
    hooks.SetupScopeChannels = [this] { SetupScopeChannelsForLink(); };
    hooks.AddObdTraces = [this] { AddObdScopeChannels(); };
    hooks.ShowFuelTrimTraces = [this](bool visible) { ShowFuelTrimTraces(visible); };
    hooks.ShowConnectionState = [this](int state) { ShowConnectionState(state); };
}

void TFrmGui::StartObdHandlingTimer() { findChild<QTimer*>(QStringLiteral("tmrObslugaOBD"))->start(); }
void TFrmGui::tmrObslugaOBDTimer() { pages_->obd->tmrObslugaOBDTimer(); }
void TFrmGui::CloseObdChooser() { pages_->obd->CloseChooser(); }
void TFrmGui::ForgetObdAdvancedEdits() { pages_->obd->ForgetAdvancedEdits(); }
void TFrmGui::ObdModeChosen(QObject* button) { pages_->obd->ObdModeChosen(button); }

void TFrmGui::ApplyAdminObdSource(int source) { pages_->obd->ChangeSource(source); }

void TFrmGui::FillObdPidGrid() { pages_->obd->FillObdPidGrid(); }
void TFrmGui::RefreshObdPidSelection() { pages_->obd->RefreshObdPidSelection(); }
void TFrmGui::SetObdReading(int pid, bool show) { pages_->obd->SetObdReading(pid, show); }
void TFrmGui::RemoveObdReadings() { pages_->obd->RemoveObdReadings(); }
void TFrmGui::ShowObdFuelTrimReadings() { pages_->obd->ShowObdFuelTrimReadings(); }
int TFrmGui::CountCheckedObdPids() const { return pages_->obd->CountCheckedObdPids(); }
void TFrmGui::FillObdValuesWindow() { pages_->obd->FillObdValuesWindow(); }
void TFrmGui::RefreshObdValues() { pages_->obd->RefreshObdValues(); }
void TFrmGui::menuBiezaceWartosciOBDClick() { pages_->obd->menuBiezaceWartosciOBDClick(); }

// Whichever list was answered (0 the current codes, 1 the waiting ones, 2 the permanent ones), all are listed anew.
void TFrmGui::ShowObdErrors(int) { pages_->obd->ShowObdErrors(); }
void TFrmGui::RebuildObdEraseSlots() { pages_->obd->RebuildObdEraseSlots(); }
void TFrmGui::ShowObdEraseList() { pages_->obd->ShowObdEraseList(); }
void TFrmGui::SetObdEraseSlotsEnabled(bool on) { pages_->obd->SetObdEraseSlotsEnabled(on); }

void TFrmGui::ShowObdProtocol(int value) { pages_->obd->ShowObdProtocol(value); }
void TFrmGui::ShowObdState(int state) { pages_->obd->ShowObdState(state); }
void TFrmGui::ShowObdEcu() { pages_->obd->ShowObdEcu(); }
void TFrmGui::EnableObdControls(bool on) { pages_->obd->EnableObdControls(on); }
void TFrmGui::ShowObdLive() { pages_->obd->ShowObdLive(); }
// The firmware list of the module is the firmware page's; from a file or from the module, the panels are the same.
void TFrmGui::ShowObdModuleInfo(bool) { pages_->obd->ShowObdModuleInfo(); }

// Only the OBD module answers: the PID sheet shows; the controller's auto-erase list is not there.
void TFrmGui::ObdModuleOnlyPages() { pages_->obd->ShowModuleOnlySheets(); }
void TFrmGui::ShowObdEraseSheet() { pages_->obd->ShowControllerSheets(); }
bool TFrmGui::ObdSourceHasPage() const { return pages_->obd->SourceHasPage(); }
