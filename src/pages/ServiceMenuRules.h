#pragma once
// The controller menu's rules, free of widgets: which service items the menu
// enables when it opens, when the unconditional switch-over needs newer
// firmware, and which questions restoring the factory settings asks.
#include <optional>
#include <vector>

// The first controller firmware build with the unconditional switch-over, the
// switch and tightness tests and the refuelling register.
inline constexpr int kServiceFirmwareBuild = 54;

// What the menu's enabling depends on, read from the model each time it opens.
struct TServiceMenuInputs {
    bool fileView = false;  // a settings file is shown, not a live controller
    int firmwareBuild = 0;
    bool afrModel = false;  // model 41 or 42: the AFR items are not offered
    bool classicSwitchPanel = false;
    bool notModel41 = false;
};

// The enabled state of each item; an empty optional leaves the item as it is.
struct TServiceMenuEnabling {
    bool forceSwitch = false;           // menuSzybkiGaz, menuSzybkaBenzyna
    bool switchTest = false;            // menuTestCentralki
    bool refuelRegister = false;        // menuRejestrOstatniegoTankowania
    bool afrItems = false;              // nameMenuAFR1, menuAFRWylacz, menuUstawieniaAVR
    std::optional<bool> tightnessTest;  // menuTestSzczelnosci
    std::optional<bool> beeperTest;     // menuTestBeepera
};

TServiceMenuEnabling ServiceMenuEnabling(const TServiceMenuInputs& in);

// The unconditional switch-over is refused (with the newer-firmware notice, no question) below this build.
inline bool SwitchOverNeedsNewerFirmware(int firmwareBuild) { return firmwareBuild < kServiceFirmwareBuild; }

// A question of the factory-settings command: its text key in section 11 and whether it is a warning.
struct TServiceQuestion {
    const char* key;
    bool warning;
};
// The questions in the order asked; each must be answered Yes for the command to go out.
std::vector<TServiceQuestion> FactorySettingsQuestions(int switchType, int switchTypeDefault);
