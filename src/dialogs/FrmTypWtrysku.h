#pragma once
// The petrol injection type's settings with the detection message and the
// type the live frames detect.
#include <string>

#include "dialogs/SettingDialogForm.h"

class QLabel;

class TFrmTypWtrysku : public TSettingDialogForm {
public:
    explicit TFrmTypWtrysku(QWidget* owner);
    // The detected type's text, written only when it differs.
    void ShowDetectedType(const std::string& text);

    QLabel* pnlWykrytyTypWtrysku = nullptr;
};
