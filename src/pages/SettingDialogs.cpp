/*
 * Maps a setting id to the dialog form behind its detail button with a fixed switch of thirteen
 * ids; any other id, including negative ones, gives an empty optional that callers must check
 * before using it.
 */
#include "pages/SettingDialogs.h"

std::optional<TSettingDialog> SettingDialogOf(int settingId) {
    switch (settingId) {
    case 0: return TSettingDialog::EngineType;
    case 3: return TSettingDialog::RpmSignal;
    case 4: return TSettingDialog::PetrolInjection;
    case 9: return TSettingDialog::GasInjector;
    case 15: return TSettingDialog::GasLevel;
    case 34: return TSettingDialog::SwitchOverDelay;
    case 37: return TSettingDialog::InjectorHeating;
    case 39: return TSettingDialog::SwitchSound;
    case 57: return TSettingDialog::AccelerationOptions;
    case 177: return TSettingDialog::FastStart;
    case 184: return TSettingDialog::Adaptation;
    case 192: return TSettingDialog::ObdProtocol;
    case 248: return TSettingDialog::PetrolExtraInjections;
    default: return std::nullopt;
    }
}
