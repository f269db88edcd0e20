// The main window's side of the administration window: made on the first use
// of the "ADM" menu and wired once, the model's log handed to it while it is
// open, and the buttons it leaves to the window.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "controls/Scope.h"
#include "model/Sterownik.h"
#include "dialogs/FrmAdministracja.h"
#include "pages/WindowPages.h"
#include "shell/WindowFit.h"
#include "ui/MessageBox.h"

namespace {

// The idle multiplier slider's bit among the chart options.
constexpr std::uint8_t kIdleSliderChartBit = 8;

}  // namespace

void TFrmGui::createAdministration() {
    TPages& p = *pages_;
    p.admin = std::make_unique<TFrmAdministracja>(this, *Sterownik, p.scope->Scope(), *ModulJezyka);
    TFrmAdministracja& admin = *p.admin;
    TAdminPanelHooks& hooks = admin.Hooks;
    hooks.LogLiveTransmission = [this](bool on) { Sterownik->SetLogLiveTransmission(on); };
    hooks.LogObdLive = [this](bool on) { Sterownik->SetLogObdLive(on); };
    hooks.LogOnWireEcho = [this](bool on) { Sterownik->SetLogOnWireEcho(on); };
    hooks.BootOn = [this] { Sterownik->ResetController(); };
    hooks.BootOff = [this] { Sterownik->RestartAfterUpload(); };
    hooks.EraseHistory = [this] {
        if (ui::ShowMessageBox(pages_->admin.get(), ModulJezyka->GetText("11", "171"), ui::MessageIcon::Question,
                               ui::MessageButtons::YesNo) == ui::idYes)
            Sterownik->EraseChangeHistory();
    };
    hooks.ResetAverages = [this] { Sterownik->ResetCalibrationAverages(); };
    hooks.ObdTransmit = [this] {
        Sterownik->ObdReadPidList();
        Sterownik->ObdReadPidSelection();
    };
    hooks.ObdSourceChosen = [this](int source) { ApplyAdminObdSource(source); };
    hooks.ShowObdMap = [this] { ShowObdMapTab(true); };
    hooks.IdleSlider = [this](bool checked) {
        const std::uint8_t bits = Sterownik->ChartOptionOverride();
        Sterownik->SetChartOptionOverride(checked ? bits | kIdleSliderChartBit : bits & ~kIdleSliderChartBit);
    };
    hooks.AfrInput = [this](int input) {
        RodzajAfr = input;
        ApplyAfrSettings();
    };
    hooks.AfrSwitch = [this](bool on) {
        AfrWlaczone = on;
        ApplyAfrSettings();
    };
    hooks.AbsolutePressure = [this](bool on) { OnWlaczWylaczCisnienieABS(on); };
    hooks.Showing = [this] {
        if (RodzajAfr != 1 && RodzajAfr != 2) RodzajAfr = 1;
        pages_->admin->FillAfr({ModulJezyka->GetText("10", "081"), ModulJezyka->GetText("10", "082")}, RodzajAfr,
                               AfrWlaczone);
    };
    admin.SetAbsolutePressure(Sterownik->IsAbsolutePressure());
    p.maps->Hooks.OfflineMapCursor = [this] { return pages_->admin->OfflineMapCursor(); };

    // Top left of the work area, the work area's height and the designed width where the monitor is
    // as wide. Until shown the window has no frame: its client takes these sizes for now.
    const QRect work = screen()->availableGeometry();
    admin.resize(std::min(admin.width(), work.width()), work.height());
    admin.move(work.topLeft());
}

void TFrmGui::menuAdministracjaClick() {
    const bool making = !pages_->admin;
    if (making) createAdministration();
    Sterownik->SetLogHandler(TControllerLogHandler(this, &TFrmGui::AdminLog));
    TFrmAdministracja& admin = *pages_->admin;
    admin.show();
    if (making) {
        // Shown, it has its frame, which goes inside the work area too.
        const QRect work = screen()->availableGeometry();
        admin.resize(shell::ClientFittedInside(admin.frameGeometry(), admin.size(), work));
        admin.move(work.topLeft());
    }
    admin.raise();
    admin.activateWindow();
}

void TFrmGui::AdminLog(const std::string& text, std::uint32_t colour) {
    if (pages_ && pages_->admin && pages_->admin->isVisible()) pages_->admin->AddLogLine(text, colour);
}

TFrmAdministracja* TFrmGui::AdministrationWindow() const { return pages_ ? pages_->admin.get() : nullptr; }

bool TFrmGui::AdministrationShowing() const {
    const TFrmAdministracja* admin = AdministrationWindow();
    return admin && admin->isVisible();
}

void TFrmGui::ShowAdminDeviceOptions() {
    if (TFrmAdministracja* admin = AdministrationWindow(); admin && admin->isVisible()) admin->ShowDeviceOptions();
}
