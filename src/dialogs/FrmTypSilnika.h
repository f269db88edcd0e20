#pragma once
// The engine type's settings (type, turbo, main and MAF settings) with the engine-type message.
#include "dialogs/SettingDialogForm.h"

class TFrmTypSilnika : public TSettingDialogForm {
public:
    explicit TFrmTypSilnika(QWidget* owner);
};
