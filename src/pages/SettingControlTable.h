#pragma once
// The settings controls of the main window and its setting dialogs: one entry
// per control, in creation order. Each control edits one controller setting
// (or one bit of it) and takes its texts and its shown/enabled flags from its
// text id.
#include <cstdint>
#include <span>

struct TSettingControlEntry {
    int group;              // layout group: 0 main pages, 1 setting dialogs, 2 vehicle page,
                            // 3 per-injector corrections, 4 calibration start, 5 OBD page
    const char* form;       // the dialog class holding the container, null for the main window
    const char* container;  // the container's object name
    int settingId;
    bool isList;            // value list, else spinner
    bool hasDetailButton;
    bool readOnly;
    int bit = -1;           // the bit edited, -1 for the whole value
    int textBase = -1;      // the text id of bit 0, -1 for the setting's own
};

std::span<const TSettingControlEntry> SettingControlTable();

// The container of group 2: the settings page makes it, the vehicle page shows it.
inline constexpr const char* kVehicleSettingsContainer = "GridPanel2";

// The text id of a control: text base + bit for a bit control, else the setting id.
constexpr int SettingTextId(int settingId, int bit, int textBase) {
    return bit >= 0 && textBase >= 0 ? textBase + bit : settingId;
}
// A control's Tag: key width 5, section 9, key 100 x text id (its caption).
constexpr std::int32_t kSettingControlTagBase = 500900000;
constexpr std::int32_t SettingControlTag(int textId) { return -(kSettingControlTagBase + 100 * textId); }
constexpr int TextIdOfSettingControlTag(std::int32_t tag) { return (-tag - kSettingControlTagBase) / 100; }
