/*
 * A setting dialog form whose only member is its owner-taking constructor.
 */
#pragma once
// The acceleration options.
#include "dialogs/SettingDialogForm.h"

class TFrmOpcjePrzyspieszenia : public TSettingDialogForm {
public:
    explicit TFrmOpcjePrzyspieszenia(QWidget* owner);
};
