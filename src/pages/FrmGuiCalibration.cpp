// The main window's operations on the calibration page: the page made and
// hooked, and one-line forwards to it.
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "controls/KontrolkaCW.h"
#include "controls/Scope.h"
#include "controls/Wykres3D.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "dialogs/FrmTypWtrysku.h"
#include "model/LiveParameterIds.h"
#include "model/Sterownik.h"
#include "pages/CalibrationRules.h"
#include "pages/LiveValue.h"
#include "pages/ReadingsPanel.h"
#include "pages/WindowPages.h"
#include "ui/MessageBox.h"

// The start dialog returned for the CalibrationStart class name must really be a
// TFrmKalibracjaStart, because the cast does not check it. pages_->scope and pages_->maps must
// already exist.
void TFrmGui::createCalibrationPage() {
    TPages& p = *pages_;
    auto* startDialog = static_cast<TFrmKalibracjaStart*>(settingDialog(DialogClassName(TDialogForm::CalibrationStart)));
    p.calibration = std::make_unique<TCalibrationPage>(*this, *Sterownik, *ModulJezyka, *startDialog);
    TCalibrationPageHooks& hooks = p.calibration->Hooks;
    hooks.CheckConnected = [this](QWidget* owner) { return CheckConnected(owner); };
    hooks.Ask = [this](QWidget* owner, const std::string& text) {
        // A null owner falls back to the main window as the box's parent.
        return ui::ShowMessageBox(owner ? owner : this, text, ui::MessageIcon::Warning, ui::MessageButtons::YesNo) ==
               ui::idYes;
    };
    // Counts kept by the errors page's CountsChanged hook; any error or any message counts.
    hooks.HasErrorsOrMessages = [this] { return LiczbaBledow > 0 || LiczbaKomunikatow != 0; };
    hooks.ShowCalibrationTab = [this] { ShowTab(PageIndex(TPageId::Calibration), true); };
    hooks.ShowMapTab = [this] { ShowTab(PageIndex(TPageId::Map), true); };
    hooks.ShowWindow = [this](QWidget& window) { ShowSubWindow(&window, true, TPlacement::OwnerCentre, true); };
    hooks.AddWorkStateEvent = [this](std::int32_t type) { AddWorkStateEvent(type); };
    hooks.EnableNavigation = [this](bool on) {
        // Buttons that are null are skipped.
        for (QPushButton* button : {btMenuB01, btMenuB02, btMenuB03})
            if (button) button->setEnabled(on);
    };
    hooks.EnableMenus = [this](bool on) {
        // The service page may not exist yet, and the maps page may have no colour menu; either is
        // skipped.
        if (pages_->service) pages_->service->Menu()->setEnabled(on);
        if (QMenu* colours = pages_->maps->ColourMenu()) colours->setEnabled(on);
    };
    hooks.EnableInjectionItems = [this](bool on) { EnableInjectionItems(on); };
    hooks.ActiveCorrections = [this] { return pages_->maps->Chart().ActiveCorrections(); };
    hooks.SetDefaultCorrectionCurve = [this] { pages_->maps->Chart().SetDefaultCorrectionCurve(); };
    hooks.SpeedText = [this] {
        return FormatLiveValue(Sterownik->GetLiveParameter(model::live::kEngineSpeed), Afr(), true);
    };
    hooks.FirstShown = [this] { FitSettingControls(); };
    hooks.CalibrationEnded = [this] { EndCalibrationWaits(); };
    // The page must be built into its tab before ScopePanel() can supply the panel that the
    // scope's calibration view goes into.
    p.calibration->Build(*PageControlMain->widget(PageIndex(TPageId::Calibration)));
    p.calibration->PlaceScope(p.scope->BuildCalibrationView(p.calibration->ScopePanel()));
    // The maps page reaches back into the calibration page through these hooks, so they are set
    // only once the page exists.
    p.maps->Hooks.CalibrationShowing = [this] { return pages_->calibration->Showing(); };
    p.maps->Hooks.StartCalibration = [this] { btnStartKalibracjaClick(); };  // the chart's calibration button
    // Registers the page under its tab index so that code looking pages up by tab finds it.
    pageAt_[PageIndex(TPageId::Calibration)] = p.calibration.get();
}

// These forwards dereference pages_->calibration and so need createCalibrationPage to have run
// first.
void TFrmGui::btnStartKalibracjaClick() { pages_->calibration->btnStartKalibracjaClick(); }
void TFrmGui::OnCalibrationStart() { pages_->calibration->OnCalibrationStart(); }
void TFrmGui::btnStopKalibracjaClick() { pages_->calibration->btnStopKalibracjaClick(); }
void TFrmGui::SetCalibrationRunning(bool running) { pages_->calibration->SetCalibrationRunning(running); }
void TFrmGui::ShowCalibrationFault() { pages_->calibration->ShowCalibrationFault(); }
void TFrmGui::ShowCalibrationSuccess() { pages_->calibration->ShowCalibrationSuccess(); }
void TFrmGui::ShowCalibrationStage() { pages_->calibration->ShowCalibrationStage(); }
void TFrmGui::ShowCalibrationNoticeEvent() { pages_->calibration->ShowCalibrationNoticeEvent(); }
void TFrmGui::CloseCalibrationNotice() { pages_->calibration->CloseCalibrationNotice(); }
void TFrmGui::ShowCalibrationNotice(int state, const std::string& text) {
    pages_->calibration->ShowCalibrationNotice(state, text);
}
void TFrmGui::OnCalibrationNoticeButton(QObject* button) { pages_->calibration->OnCalibrationNoticeButton(button); }
void TFrmGui::OnIdleSliderChange() { pages_->calibration->OnIdleSliderChange(); }
void TFrmGui::SyncCalibrationPressureCheck() { pages_->calibration->SyncCalibrationPressureCheck(); }

void TFrmGui::EnableInjectionItems(bool enabled) {
    // Enabling first ticks every injector quietly; disabling leaves the ticks as they are and only
    // greys out the boxes.
    if (enabled)
        for (auto* item : Readings().InjectionItems())
            item->SetCheckedQuiet(true);
    // The panel is laid out before the boxes are enabled or disabled.
    Readings().LayoutReadingsPanel(false);
    Readings().EnableInjectorCheckBoxes(enabled);
}

// The gas-injector channel mask: each item's box shows whether its channel runs on gas.
void TFrmGui::ShowInjectorMask() {
    const std::uint32_t mask = Sterownik->GetTransmission().channelMask;
    // Cylinder n reads bit n−1, so a mask of 0b0101 ticks cylinders 1 and 3.
    for (auto* item : Readings().InjectionItems()) item->SetCheckedQuiet((mask >> (item->Cylinder - 1)) & 1);
}

void TFrmGui::ShowCalibrationLive() {
    pages_->calibration->ShowLiveFrame();
    // The detected injection type is pushed only while the petrol-injection dialog is visible.
    if (auto* dialog = static_cast<TFrmTypWtrysku*>(settingDialog(DialogClassName(TDialogForm::PetrolInjection)));
        dialog && dialog->isVisible())
        dialog->ShowDetectedType(pages::InjectionTypeText(Sterownik->GetTransmission().injectionType, *ModulJezyka));
}

bool TFrmGui::CalibrationDataWanted() const {
    const QWidget* injectionType = SettingDialogWindow(DialogClassName(TDialogForm::PetrolInjection));
    // Live calibration data is wanted while either the calibration tab or the injection-type
    // window is on screen.
    return IsTabShowing(PageIndex(TPageId::Calibration)) || (injectionType && injectionType->isVisible());
}
