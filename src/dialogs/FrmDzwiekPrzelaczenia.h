#pragma once
// The switch-over sound's settings, with the buzzer test under them.
#include "dialogs/SettingDialogForm.h"

class TFrmDzwiekPrzelaczenia : public TSettingDialogForm {
public:
    explicit TFrmDzwiekPrzelaczenia(QWidget* owner);
    // The buzzer test button (offered for a classic switch panel only).
    QPushButton* TestButton() const { return test_; }

private:
    QPushButton* test_ = nullptr;
};
