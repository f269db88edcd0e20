#pragma once
// The fast start's settings with its message.
#include "dialogs/SettingDialogForm.h"

class TFrmSzybkiStart : public TSettingDialogForm {
public:
    explicit TFrmSzybkiStart(QWidget* owner);
};
