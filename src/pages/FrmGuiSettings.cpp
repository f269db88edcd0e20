// The main window's operations on the settings controls and the setting
// dialogs: one-line forwards to the settings page and the dialogs.
#include "pages/WindowPages.h"

TSettingsControls& TFrmGui::SettingsControls() { return pages_->settings->Controls(); }

TSettingDialogForm* TFrmGui::settingDialog(const std::string& form) const {
    if (!pages_) return nullptr;
    for (const auto& dialog : pages_->dialogs)
        if (dialog && form == DialogClassName(dialog->Form())) return dialog.get();
    return nullptr;
}

QWidget* TFrmGui::SettingDialogWindow(const std::string& form) const { return settingDialog(form); }

void TFrmGui::ApplySettingControlFonts() { SettingsControls().ApplyFonts(); }

void TFrmGui::RefreshSettingControls(TRefresh variant) {
    SettingsControls().Refresh(variant == TRefresh::SettingsFile);
}
