#pragma once
// The value a setting control's edit writes, without a widget: in bit mode
// the edited bit merged into the setting's stored value, and the linked
// limits of the switch-over and minimum gas engine speeds (an edit past the
// other one is held at its value and warned about after the write).

// The settings whose limits are linked.
inline constexpr int kSwitchOverRpmSetting = 36;
inline constexpr int kMinimumGasRpmSetting = 44;

// Messages of section 11 for an edit held at the linked limit.
inline constexpr unsigned kMsgBelowMinimumGasRpm = 44;
inline constexpr unsigned kMsgAboveSwitchOverRpm = 45;

// Whether a control edits one bit (0..31) of its setting rather than the value.
constexpr bool IsBitControl(int bit) { return bit >= 0 && bit <= 31; }
// What a control shows of a stored value: its bit in bit mode, else the value.
constexpr int ControlValue(int stored, int bit) { return IsBitControl(bit) ? (stored >> bit) & 1 : stored; }

struct TSettingEdit {
    int value = 0;         // the value to write
    unsigned warning = 0;  // the message shown after the write (the control then shows value), 0 for none
};

// settingId, bit (-1 whole value): the control; position: its new position;
// stored: the setting's value now; switchOverRpm, minimumGasRpm: the linked settings' values now.
TSettingEdit SettingEditValue(int settingId, int bit, int position, int stored, int switchOverRpm, int minimumGasRpm);
