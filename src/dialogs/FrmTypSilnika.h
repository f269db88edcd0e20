#pragma once
// The engine type's settings (type, turbo, main and MAF settings) with the engine-type message under them.
// The turbo and valvetronic groups show for their engine types only.
#include "dialogs/SettingDialogForm.h"

class TFrmTypSilnika : public TSettingDialogForm {
public:
    explicit TFrmTypSilnika(QWidget* owner);
    // The groups of an engine type (setting 0): turbo for 1, valvetronic for 2, neither for 0 and 3;
    // a type without groups of its own changes nothing.
    void ShowTypePanels(int engineType);

    QWidget* pnlTurbo = nullptr;
    QWidget* pnlValvetronic = nullptr;
};
