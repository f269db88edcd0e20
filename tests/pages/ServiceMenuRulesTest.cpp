// The controller menu's rules as tables: which items open enabled, when the
// unconditional switch-over needs newer firmware, and the factory settings'
// questions.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pages/ServiceMenuRules.h"

namespace {

TEST(ServiceMenuRules, EnablingTable) {
    // An empty optional means the rule leaves that test's item as it stands, neither enabling nor
    // disabling it.
    constexpr std::optional<bool> kKeep{};
    struct Case {
        const char* name;
        TServiceMenuInputs in;  // fileView, firmwareBuild, afrModel, classicSwitchPanel, notModel41
        bool forceSwitch, switchTest, refuelRegister, afrItems;
        std::optional<bool> tightness, beeper;
    };
    const Case cases[] = {
        {"live, new firmware, classic panel", {false, 54, false, true, true}, true, true, true, true, true, true},
        {"build 53 keeps the tests as they were", {false, 53, false, true, true}, false, false, false, true, kKeep,
         kKeep},
        {"digital panel: no switch test, no buzzer test", {false, 83, false, false, true}, true, false, true, true,
         true, false},
        {"file view: no switch-over, no tests", {true, 83, false, true, false}, false, false, true, true, false,
         false},
        {"file view of an old file: nothing but AFR", {true, 40, false, true, false}, false, false, false, true,
         kKeep, kKeep},
        {"model 41 live: no refuelling register", {false, 83, false, true, false}, true, true, false, true, true,
         true},
        {"AFR models hide the AFR items", {false, 83, true, true, true}, true, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row runs the five inputs through ServiceMenuEnabling and compares all six outputs,
        // so a change to one rule shows which rows it touches.
        const TServiceMenuEnabling on = ServiceMenuEnabling(c.in);
        EXPECT_EQ(on.forceSwitch, c.forceSwitch);
        EXPECT_EQ(on.switchTest, c.switchTest);
        EXPECT_EQ(on.refuelRegister, c.refuelRegister);
        EXPECT_EQ(on.afrItems, c.afrItems);
        EXPECT_EQ(on.tightnessTest, c.tightness);
        EXPECT_EQ(on.beeperTest, c.beeper);
    }
}

TEST(ServiceMenuRules, SwitchOverNeedsBuild54) {
    // The boundary is 54: builds 0 through 53 need newer firmware for the unconditional
    // switch-over, and 54 and above do not.
    EXPECT_TRUE(SwitchOverNeedsNewerFirmware(0));
    EXPECT_TRUE(SwitchOverNeedsNewerFirmware(53));
    EXPECT_FALSE(SwitchOverNeedsNewerFirmware(54));
    EXPECT_FALSE(SwitchOverNeedsNewerFirmware(200));
}

TEST(ServiceMenuRules, FactorySettingsAskTwiceOnlyForAnotherSwitchType) {
    // Joins each question's key with "!" for a warning or "?" for a plain question, so both order
    // and kind are checked.
    const auto keys = [](int type, int def) {
        std::string s;
        for (const TServiceQuestion& q : FactorySettingsQuestions(type, def))
            s += std::string(q.key) + (q.warning ? "!" : "?") + " ";
        return s;
    };
    // When the type equals the default (1, 1), only question 010 is asked. Any other pair, in
    // either direction, asks the 103 warning first.
    EXPECT_EQ(keys(1, 1), "010? ");
    EXPECT_EQ(keys(3, 1), "103! 010? ");
    EXPECT_EQ(keys(0, 2), "103! 010? ");
}

}  // namespace
