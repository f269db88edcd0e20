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
    ProblemReport,
    EmergencyStarts,
};

struct TDialogFormEntry {
    TDialogForm form;
    const char* className;
    // The message text's section and key in the language texts; null section: no message.
    const char* messageSection;
    const char* messageKey;
    // The small setting dialogs: the caption's key in language section 4 (the form's Tag), with
    // the close button, the settings heading and Esc to close; 0: a form of its own shape.
    int captionTag;
    bool staysOnTop;
    // The close button takes the focus once the window shows, so no settings control holds it.
    bool focusClose;
};

inline constexpr TDialogFormEntry kDialogForms[] = {
    {TDialogForm::EngineType, "TFrmTypSilnika", "11", "048", 22, true, true},
    {TDialogForm::RpmSignal, "TFrmFiltrObrotow", nullptr, nullptr, 3, true, false},
    {TDialogForm::PetrolInjection, "TFrmTypWtrysku", "10", "006", 4, true, true},
    {TDialogForm::GasInjector, "TFrmWtryskiwaczGazowy", nullptr, nullptr, 0, false, false},
    {TDialogForm::GasLevel, "TFrmWskaznikPoziomuGazu", nullptr, nullptr, 0, false, false},
    {TDialogForm::SwitchOverDelay, "TFrmOpoznieniePrzelaczenia", nullptr, nullptr, 9, true, true},
    {TDialogForm::InjectorHeating, "TFrmPodrzewanieWtryskiwaczy", nullptr, nullptr, 28, false, true},
    {TDialogForm::SwitchSound, "TFrmDzwiekPrzelaczenia", nullptr, nullptr, 8, true, true},
    {TDialogForm::AccelerationOptions, "TFrmOpcjePrzyspieszenia", nullptr, nullptr, 29, false, true},
    {TDialogForm::FastStart, "TFrmSzybkiStart", "11", "043", 10, true, true},
    {TDialogForm::Adaptation, "TFrmAdaptacja", nullptr, nullptr, 6, true, true},
    {TDialogForm::ObdProtocol, "TFrmProtokolOBD", nullptr, nullptr, 34, false, false},
    {TDialogForm::PetrolExtraInjections, "TFrmDotryskiBenzynowe", nullptr, nullptr, 38, false, true},
    {TDialogForm::CalibrationStart, "TFrmKalibracjaStart", nullptr, nullptr, 0, false, false},
    {TDialogForm::ProblemReport, "TFrmWysylanieZgloszenia", nullptr, nullptr, 0, false, false},
    {TDialogForm::EmergencyStarts, "TFrmStartyAwaryjne", nullptr, nullptr, 21, true, false},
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
