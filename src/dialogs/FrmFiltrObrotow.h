#pragma once
// The engine-speed signal's settings.
#include "dialogs/SettingDialogForm.h"

class TFrmFiltrObrotow : public TSettingDialogForm {
public:
    explicit TFrmFiltrObrotow(QWidget* owner);
};
