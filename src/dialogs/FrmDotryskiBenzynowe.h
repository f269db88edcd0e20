#pragma once
// The petrol extra injections' settings.
#include "dialogs/SettingDialogForm.h"

class TFrmDotryskiBenzynowe : public TSettingDialogForm {
public:
    explicit TFrmDotryskiBenzynowe(QWidget* owner);
};
