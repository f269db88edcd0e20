#pragma once
// The one place that knows every setting dialog form's class.
#include <memory>

#include "dialogs/SettingDialogForm.h"

// The form's window, owned by the caller; owner: the main window. Null for the forms
// that are window classes of their own (the gas level, gas injectors and report windows).
std::unique_ptr<TSettingDialogForm> CreateSettingDialogForm(TDialogForm form, QWidget* owner);
