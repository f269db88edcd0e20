#pragma once
// The OBD protocol and the user ECU settings.
#include "dialogs/SettingDialogForm.h"

class TFrmProtokolOBD : public TSettingDialogForm {
public:
    explicit TFrmProtokolOBD(QWidget* owner);
};
