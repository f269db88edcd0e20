#pragma once
// The fast start's settings with its message under them.
#include "dialogs/SettingDialogForm.h"

class TFrmSzybkiStart : public TSettingDialogForm {
public:
    explicit TFrmSzybkiStart(QWidget* owner);
};
