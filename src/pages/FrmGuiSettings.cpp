// The main window's operations on the settings controls and the setting
// dialogs: one-line forwards to the settings page.
#include "pages/WindowPages.h"

TSettingsControls& TFrmGui::SettingsControls() { return pages_->settings->Controls(); }

QWidget* TFrmGui::SettingDialogWindow(const std::string& form) const {
    return pages_ ? pages_->settings->DialogWindow(form) : nullptr;
}

void TFrmGui::ApplySettingControlFonts() { SettingsControls().ApplyFonts(); }

void TFrmGui::RefreshSettingControls(TRefresh variant) {
    SettingsControls().Refresh(variant == TRefresh::SettingsFile);
}
