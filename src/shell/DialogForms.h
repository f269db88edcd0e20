#pragma once
// The dialog forms of the main window, named once: the form's class name
// (its object name, the name tests and the language texts know it by) and
// the key of the message text a form shows above its controls.
#include <cstddef>

enum class TDialogForm : int {
    EngineType,
    RpmSignal,
    PetrolInjection,
    GasInjector,
    GasLevel,  // the gas-level window, page 0
    SwitchOverDelay,
    InjectorHeating,
    SwitchSound,
    AccelerationOptions,
    FastStart,
    Adaptation,
    ObdProtocol,
    PetrolExtraInjections,
    CalibrationStart,
};

struct TDialogFormEntry {
    TDialogForm form;
    const char* className;
    // The message text's section and key in the language texts; null section: no message.
    const char* messageSection;
    const char* messageKey;
};

inline constexpr TDialogFormEntry kDialogForms[] = {
    {TDialogForm::EngineType, "TFrmTypSilnika", "11", "048"},
    {TDialogForm::RpmSignal, "TFrmFiltrObrotow", nullptr, nullptr},
    {TDialogForm::PetrolInjection, "TFrmTypWtrysku", "10", "006"},
    {TDialogForm::GasInjector, "TFrmWtryskiwaczGazowy", nullptr, nullptr},
    {TDialogForm::GasLevel, "TFrmWskaznikPoziomuGazu", nullptr, nullptr},
    {TDialogForm::SwitchOverDelay, "TFrmOpoznieniePrzelaczenia", nullptr, nullptr},
    {TDialogForm::InjectorHeating, "TFrmPodrzewanieWtryskiwaczy", nullptr, nullptr},
    {TDialogForm::SwitchSound, "TFrmDzwiekPrzelaczenia", nullptr, nullptr},
    {TDialogForm::AccelerationOptions, "TFrmOpcjePrzyspieszenia", nullptr, nullptr},
    {TDialogForm::FastStart, "TFrmSzybkiStart", "11", "043"},
    {TDialogForm::Adaptation, "TFrmAdaptacja", nullptr, nullptr},
    {TDialogForm::ObdProtocol, "TFrmProtokolOBD", nullptr, nullptr},
    {TDialogForm::PetrolExtraInjections, "TFrmDotryskiBenzynowe", nullptr, nullptr},
    {TDialogForm::CalibrationStart, "TFrmKalibracjaStart", nullptr, nullptr},
};
inline constexpr int kDialogFormCount = static_cast<int>(std::size(kDialogForms));

constexpr const TDialogFormEntry& DialogFormEntry(TDialogForm form) { return kDialogForms[static_cast<int>(form)]; }
constexpr const char* DialogClassName(TDialogForm form) { return DialogFormEntry(form).className; }

namespace dialog_forms_detail {
constexpr bool InFormOrder() {
    for (int i = 0; i < kDialogFormCount; ++i)
        if (static_cast<int>(kDialogForms[i].form) != i) return false;
    return true;
}
}  // namespace dialog_forms_detail
static_assert(dialog_forms_detail::InFormOrder(), "kDialogForms lists every form at the index of its code");
