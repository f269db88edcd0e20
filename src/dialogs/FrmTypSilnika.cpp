#include "dialogs/FrmTypSilnika.h"

#include <cstdint>

namespace {
// [6]018100 "Turbocharged settings", [6]018000 "Valvetronic settings".
constexpr std::intptr_t kTurboHeadingTag = 181;
constexpr std::intptr_t kValvetronicHeadingTag = 180;
// Setting 0's values.
enum : int { kNaturallyAspirated, kTurbocharged, kValvetronic, kOtherEngine };
}  // namespace

TFrmTypSilnika::TFrmTypSilnika(QWidget* owner)
    : TSettingDialogForm(TDialogForm::EngineType, owner,
                         {"grdpnl", "grdpnlTurbo", "grdpnlUstawieniaGlowne", "grdpnlUstawieniaMaf"}, "pnlTypSilnika") {
    pnlTurbo = AddGroup("pnlTurbo", "lblTurbo", kTurboHeadingTag, {"grdpnlTurbo"});
    pnlValvetronic = AddGroup("pnlValvetronic", "lblValvetronic", kValvetronicHeadingTag,
                              {"grdpnlUstawieniaGlowne", "grdpnlUstawieniaMaf"});
    // "After any changes in above settings ...".
    PutMessageUnderPanels();
}

void TFrmTypSilnika::ShowTypePanels(int engineType) {
    switch (engineType) {
    case kNaturallyAspirated:
    case kTurbocharged:
    case kValvetronic:
    case kOtherEngine: break;
    default: return;
    }
    pnlTurbo->setVisible(engineType == kTurbocharged);
    pnlValvetronic->setVisible(engineType == kValvetronic);
    // An open window takes the size of what it now shows.
    if (isVisible()) adjustSize();
}
