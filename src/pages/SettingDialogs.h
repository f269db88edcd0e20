#pragma once
// The detail dialogs behind the "..." buttons of the settings controls, by
// setting id, and what the main window must prepare in each.
#include <optional>
#include <string>

#include "shell/DialogForms.h"

// A setting's dialog is one of the window's dialog forms.
using TSettingDialog = TDialogForm;

struct TSettingDialogRequest {
    TSettingDialog dialog;
    // The dialog's message text (engine type, petrol injection, fast start), else empty.
    std::string message;
    // Gas injector window: the bank panel shown for a controller with a second bank.
    bool secondBank = false;
    // Switch sound: the buzzer test offered for a classic switch panel only.
    bool buzzerTest = false;
};

// The dialog of a setting's detail button; nothing for settings without one.
std::optional<TSettingDialog> SettingDialogOf(int settingId);
