// The gas level window's rules: LEDs by state, the order texts, the fate of a
// threshold edit and the page layout.
#include "dialogs/GasLevelRules.h"

#include <gtest/gtest.h>

namespace {

using namespace gaslevel;
using enum TLed;

TEST(GasLevelRules, LedsOfEachState) {
    const struct {
        int state;
        TLedRow leds;
    } cases[] = {
        {-1, {Off, Off, Off, Off, Off}},       {0, {Red, Off, Off, Off, Off}},
        {1, {Off, Green, Off, Off, Off}},      {2, {Off, Green, Green, Off, Off}},
        {3, {Off, Green, Green, Green, Off}},  {4, {Off, Green, Green, Green, Green}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(LedsOfState(c.state).has_value()) << c.state;
        EXPECT_EQ(*LedsOfState(c.state), c.leds) << c.state;
    }
    EXPECT_FALSE(LedsOfState(-2).has_value());  // the forced update's mark
    EXPECT_FALSE(LedsOfState(5).has_value());
}

TEST(GasLevelRules, OrderTexts) {
    EXPECT_EQ(OrderTextKey(0), 0u);
    EXPECT_EQ(OrderTextKey(1), 85u);
    EXPECT_EQ(OrderTextKey(2), 86u);
}

TEST(GasLevelRules, ThresholdEdits) {
    const struct {
        int start, position, before, after;
        TThresholdEdit edit;
    } cases[] = {
        {100, 100, 0, 0, TThresholdEdit::Keep},    // back where the gesture began
        {100, 100, 1, 1, TThresholdEdit::Keep},
        {100, 120, 0, 0, TThresholdEdit::Write},   // stays in order
        {100, 160, 0, 1, TThresholdEdit::Refuse},  // would break the order
        {100, 160, 0, 2, TThresholdEdit::Refuse},
        {100, 160, 1, 1, TThresholdEdit::Write},   // out of order already: mended step by step
        {100, 160, 2, 0, TThresholdEdit::Write},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThresholdEdit(c.start, c.position, c.before, c.after), c.edit)
            << c.start << " -> " << c.position << " order " << c.before << " -> " << c.after;
}

TEST(GasLevelRules, PagesByAvailabilityAndTab) {
    const struct {
        bool sensor, switchPage, registerEnabled;
        int tab;
        bool tabs, show0, show1;
    } cases[] = {
        {true, false, true, 0, false, true, false},
        {true, false, true, 1, false, true, false},  // page 1 not available: page 0 stays
        {true, true, false, 0, true, true, false},
        {true, true, false, 1, true, false, true},
        {true, true, false, 5, true, false, true},   // tabs beyond the last show the last page
        {false, true, false, 0, false, false, true},
        {false, false, false, 0, false, false, false},
    };
    for (const auto& c : cases) {
        const TPageLayout layout = LayoutForTab({c.sensor, c.switchPage}, c.registerEnabled, c.tab);
        EXPECT_EQ(layout.tabsVisible, c.tabs);
        EXPECT_EQ(layout.pageVisible[0], c.show0) << c.sensor << c.switchPage << " tab " << c.tab;
        EXPECT_EQ(layout.pageVisible[1], c.show1) << c.sensor << c.switchPage << " tab " << c.tab;
        EXPECT_EQ(layout.registerVisible, c.registerEnabled);
    }
}

}  // namespace
