// The value a settings control's edit writes: bit merging and the linked
// engine-speed limits, as a table.
#include <gtest/gtest.h>

#include "pages/SettingEditRule.h"

namespace {

TEST(SettingEditRule, BitMergingAndLinkedLimits) {
    constexpr int kOther = 7;  // a setting without rules of its own
    struct Case {
        const char* name;
        // A bit of -1 makes the position the whole value. The two rpm fields are the stored linked
        // limits the rule checks against.
        int settingId, bit, position, stored, switchOverRpm, minimumGasRpm;
        int value;
        unsigned warning;
    };
    // Any non-zero position sets the bit. Clearing bit 31 of -1 gives 0x7FFFFFFF. Switch-over
    // below the minimum is held at the minimum, and minimum above the switch-over is held at the
    // switch-over, each with its warning. A setting checks only the other limit, never its own
    // stored counterpart.
    const Case cases[] = {
        {"a whole value is the position", kOther, -1, 12, 3, 0, 0, 12, 0},
        {"setting a bit keeps the others", kOther, 2, 1, 0b1001, 0, 0, 0b1101, 0},
        {"clearing a bit keeps the others", kOther, 3, 0, 0b1101, 0, 0, 0b0101, 0},
        {"a bit already set stays set", kOther, 0, 1, 0b0001, 0, 0, 0b0001, 0},
        {"bit 31 is a bit too", kOther, 31, 0, -1, 0, 0, 0x7FFFFFFF, 0},
        {"any non-zero position sets the bit", kOther, 1, 5, 0, 0, 0, 0b10, 0},
        {"switch-over above the minimum is free", kSwitchOverRpmSetting, -1, 30, 25, 0, 20, 30, 0},
        {"switch-over at the minimum is free", kSwitchOverRpmSetting, -1, 20, 25, 0, 20, 20, 0},
        {"switch-over below the minimum is held there", kSwitchOverRpmSetting, -1, 15, 25, 0, 20, 20,
         kMsgBelowMinimumGasRpm},
        {"minimum below the switch-over is free", kMinimumGasRpmSetting, -1, 10, 12, 25, 0, 10, 0},
        {"minimum at the switch-over is free", kMinimumGasRpmSetting, -1, 25, 12, 25, 0, 25, 0},
        {"minimum above the switch-over is held there", kMinimumGasRpmSetting, -1, 30, 12, 25, 0, 25,
         kMsgAboveSwitchOverRpm},
        {"the limits of the other setting do not apply", kSwitchOverRpmSetting, -1, 30, 25, 10, 20, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSettingEdit edit =
            SettingEditValue(c.settingId, c.bit, c.position, c.stored, c.switchOverRpm, c.minimumGasRpm);
        // Both the value and the warning are compared, so a clamp that loses its warning still
        // fails.
        EXPECT_EQ(edit.value, c.value);
        EXPECT_EQ(edit.warning, c.warning);
    }
}

TEST(SettingEditRule, AControlShowsItsBitOrTheWholeValue) {
    struct Case {
        int stored, bit, shown;
    };
    // Bit -1 shows the whole value. Of 0b1010, bit 1 shows 1 and bit 2 shows 0. Bit 31 of -1 shows
    // 1, and for bit 32 the stored 5 comes back.
    const Case cases[] = {{0b1010, -1, 0b1010}, {0b1010, 1, 1}, {0b1010, 2, 0}, {-1, 31, 1}, {5, 32, 5}};
    for (const Case& c : cases) EXPECT_EQ(ControlValue(c.stored, c.bit), c.shown) << c.stored << " bit " << c.bit;
}

}  // namespace
