#pragma once
// The switch-over delay's settings.
#include "dialogs/SettingDialogForm.h"

class TFrmOpoznieniePrzelaczenia : public TSettingDialogForm {
public:
    explicit TFrmOpoznieniePrzelaczenia(QWidget* owner);
};
