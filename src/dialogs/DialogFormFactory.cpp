/*
 * Maps each setting dialog form kind to a new window of its class, built with the given owner and
 * returned to the caller through a unique pointer. Kinds that are windows of their own get no
 * object here.
 */
#include "dialogs/DialogFormFactory.h"

#include "dialogs/FrmAdaptacja.h"
#include "dialogs/FrmDotryskiBenzynowe.h"
#include "dialogs/FrmDzwiekPrzelaczenia.h"
#include "dialogs/FrmFiltrObrotow.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "dialogs/FrmOpcjePrzyspieszenia.h"
#include "dialogs/FrmOpoznieniePrzelaczenia.h"
#include "dialogs/FrmPodrzewanieWtryskiwaczy.h"
#include "dialogs/FrmProtokolOBD.h"
#include "dialogs/FrmStartyAwaryjne.h"
#include "dialogs/FrmSzybkiStart.h"
#include "dialogs/FrmTypSilnika.h"
#include "dialogs/FrmTypWtrysku.h"

// The switch has no default branch, so any form kind without a case here falls through to the null
// return below instead of building a window.
std::unique_ptr<TSettingDialogForm> CreateSettingDialogForm(TDialogForm form, QWidget* owner) {
    switch (form) {
    case TDialogForm::EngineType: return std::make_unique<TFrmTypSilnika>(owner);
    case TDialogForm::RpmSignal: return std::make_unique<TFrmFiltrObrotow>(owner);
    case TDialogForm::PetrolInjection: return std::make_unique<TFrmTypWtrysku>(owner);
    case TDialogForm::SwitchOverDelay: return std::make_unique<TFrmOpoznieniePrzelaczenia>(owner);
    case TDialogForm::InjectorHeating: return std::make_unique<TFrmPodrzewanieWtryskiwaczy>(owner);
    case TDialogForm::SwitchSound: return std::make_unique<TFrmDzwiekPrzelaczenia>(owner);
    case TDialogForm::AccelerationOptions: return std::make_unique<TFrmOpcjePrzyspieszenia>(owner);
    case TDialogForm::FastStart: return std::make_unique<TFrmSzybkiStart>(owner);
    case TDialogForm::Adaptation: return std::make_unique<TFrmAdaptacja>(owner);
    case TDialogForm::ObdProtocol: return std::make_unique<TFrmProtokolOBD>(owner);
    case TDialogForm::PetrolExtraInjections: return std::make_unique<TFrmDotryskiBenzynowe>(owner);
    case TDialogForm::CalibrationStart: return std::make_unique<TFrmKalibracjaStart>(owner);
    case TDialogForm::EmergencyStarts: return std::make_unique<TFrmStartyAwaryjne>(owner);
    case TDialogForm::GasLevel:
    case TDialogForm::GasInjector:
    // These three kinds fall through to the null return, so callers must check for null before
    // they show a form.
    case TDialogForm::ProblemReport: break;  // window classes of their own, made with their hooks by the window
    }
    // Reached by the three kinds above and by any value that matches none of the listed cases.
    return nullptr;
}
