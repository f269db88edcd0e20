#pragma once
// The gas injector's settings and the per-injector corrections of both banks.
#include "dialogs/SettingDialogForm.h"

class TFrmWtryskiwaczGazowy : public TSettingDialogForm {
public:
    explicit TFrmWtryskiwaczGazowy(QWidget* owner);
};
