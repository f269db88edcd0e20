#pragma once
// The settings asked before a calibration starts.
#include "dialogs/SettingDialogForm.h"

class TFrmKalibracjaStart : public TSettingDialogForm {
public:
    explicit TFrmKalibracjaStart(QWidget* owner);
};
