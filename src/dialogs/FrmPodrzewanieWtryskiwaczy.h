#pragma once
// The injector heating's settings.
#include "dialogs/SettingDialogForm.h"

class TFrmPodrzewanieWtryskiwaczy : public TSettingDialogForm {
public:
    explicit TFrmPodrzewanieWtryskiwaczy(QWidget* owner);
};
