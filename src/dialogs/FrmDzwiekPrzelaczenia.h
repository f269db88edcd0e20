#pragma once
// The switch-over sound's settings.
#include "dialogs/SettingDialogForm.h"

class TFrmDzwiekPrzelaczenia : public TSettingDialogForm {
public:
    explicit TFrmDzwiekPrzelaczenia(QWidget* owner);
};
