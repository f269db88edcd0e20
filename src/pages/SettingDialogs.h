#pragma once
// The detail dialogs behind the "..." buttons of the settings controls, by
// setting id, and what the main window must prepare in each.
#include <optional>
#include <string>

enum class TSettingDialog {
    EngineType,          // TFrmTypSilnika
    RpmSignal,           // TFrmFiltrObrotow
    PetrolInjection,     // TFrmTypWtrysku
    GasInjector,         // TFrmWtryskiwaczGazowy
    GasLevel,            // the gas-level window, page 0
    SwitchOverDelay,     // TFrmOpoznieniePrzelaczenia
    InjectorHeating,     // TFrmPodrzewanieWtryskiwaczy
    SwitchSound,         // TFrmDzwiekPrzelaczenia
    AccelerationOptions, // TFrmOpcjePrzyspieszenia
    FastStart,           // TFrmSzybkiStart
    Adaptation,          // TFrmAdaptacja
    ObdProtocol,         // TFrmProtokolOBD
    PetrolExtraInjections,  // TFrmDotryskiBenzynowe
};

struct TSettingDialogRequest {
    TSettingDialog dialog;
    // The dialog's message text (engine type, petrol injection, fast start), else empty.
    std::string message;
    // Gas injector window: the bank panel shown for a controller with a second bank.
    bool secondBank = false;
    // Switch sound: the buzzer test offered for a classic switch panel only.
    bool buzzerTest = false;
};

// The dialog of a setting's detail button; nothing for settings without one.
std::optional<TSettingDialog> SettingDialogOf(int settingId);
