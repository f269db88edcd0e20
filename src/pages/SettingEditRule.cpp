/*
 * Bit controls merge the new position into the stored value, and the linked engine-speed limits
 * then clamp the result and attach a warning number.
 */
#include "pages/SettingEditRule.h"

TSettingEdit SettingEditValue(int settingId, int bit, int position, int stored, int switchOverRpm, int minimumGasRpm) {
    TSettingEdit edit{position, 0};
    // Example: bit 2 at position 1 with stored 0b0001 gives 0b0101; position 0 with stored 0b0101
    // gives 0b0001.
    if (IsBitControl(bit)) edit.value = position != 0 ? stored | (1 << bit) : stored & ~(1 << bit);
    if (settingId == kSwitchOverRpmSetting && edit.value < minimumGasRpm) {
        // Example: setting 36 edited to 800 while the minimum gas speed is 1000 gives value 1000
        // and warning 44.
        edit = {minimumGasRpm, kMsgBelowMinimumGasRpm};
    } else if (settingId == kMinimumGasRpmSetting && edit.value > switchOverRpm) {
        edit = {switchOverRpm, kMsgAboveSwitchOverRpm};
    }
    return edit;
}
