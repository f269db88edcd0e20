#pragma once
// The adaptation's settings and its results.
#include "dialogs/SettingDialogForm.h"

class TFrmAdaptacja : public TSettingDialogForm {
public:
    explicit TFrmAdaptacja(QWidget* owner);
};
