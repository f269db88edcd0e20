#pragma once
// The petrol injection type's settings with the detection message.
#include "dialogs/SettingDialogForm.h"

class TFrmTypWtrysku : public TSettingDialogForm {
public:
    explicit TFrmTypWtrysku(QWidget* owner);
};
