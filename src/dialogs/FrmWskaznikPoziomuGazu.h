#pragma once
// The gas-level indicator's settings (switch type, sensor, solenoid supply, petrol emulation).
#include "dialogs/SettingDialogForm.h"

class TFrmWskaznikPoziomuGazu : public TSettingDialogForm {
public:
    explicit TFrmWskaznikPoziomuGazu(QWidget* owner);
};
