// The main window's operations on the settings controls and the setting
// dialogs: one-line forwards to the settings page and the dialogs, and what
// the window does after the installer's edit of a setting.
#include "dialogs/FrmTypSilnika.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "pages/WindowPages.h"

namespace {
// The settings whose edit the window follows up.
using model::setting::kControlAlgorithm;
using model::setting::kEngineType;
using model::setting::kMafSource;
using model::setting::kSwitchType;
constexpr int kAdaptation = 184;
}  // namespace

TSettingsControls& TFrmGui::SettingsControls() { return pages_->settings->Controls(); }

TSettingDialogForm* TFrmGui::settingDialog(const std::string& form) const {
    if (!pages_) return nullptr;
    for (const auto& dialog : pages_->dialogs)
        if (dialog && form == DialogClassName(dialog->Form())) return dialog.get();
    return nullptr;
}

QWidget* TFrmGui::SettingDialogWindow(const std::string& form) const { return settingDialog(form); }

void TFrmGui::ShowAdaptationWindow() {
    ShowSubWindow(settingDialog(DialogClassName(TDialogForm::Adaptation)), true, TPlacement::OwnerCentre, true);
}

void TFrmGui::ApplySettingControlFonts() { SettingsControls().ApplyFonts(); }

void TFrmGui::RefreshSettingControls(TRefresh variant) {
    SettingsControls().Refresh(variant == TRefresh::SettingsFile);
}

void TFrmGui::ShowEngineTypePanels() {
    static_cast<TFrmTypSilnika*>(settingDialog(DialogClassName(TDialogForm::EngineType)))
        ->ShowTypePanels(Sterownik->GetSetting(kEngineType).value);
}

void TFrmGui::SettingWritten(int settingId, int position, int previousValue) {
    switch (settingId) {
    case kEngineType:
        // Whichever control changed it, the engine-type dialog's too: the start dialog's box must
        // not wait for the next settings read. Only the page's warning leaves the dialog alone.
        SyncCalibrationPressureCheck();
        break;
    case kMafSource: pages_->obd->MafSourceChanged(position); break;
    case kControlAlgorithm:  // the injection-times view exists for the second algorithm only
    case kAdaptation: RedrawMapChart(); break;
    case kSwitchType:
        pages_->switchPanel->SwitchTypeChanged(previousValue);
        SetTabVisible(PageIndex(TPageId::SwitchPanel), Sterownik->HasDigitalSwitchPanel());
        break;
    default: break;
    }
    if (NozzleCalculator().isVisible())
        NozzleCalculator().SetSettingInput(settingId, Sterownik->GetSetting(settingId).value);
}
