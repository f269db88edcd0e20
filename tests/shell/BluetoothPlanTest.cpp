// The Bluetooth preparation's decisions as tables: which devices are paired
// and bound, and what a start request does with the one preparation.
#include <gtest/gtest.h>

#include "shell/BluetoothPlan.h"

namespace {

using namespace shell::bluetooth;

TEST(BluetoothPlan, OnlyTheControllersAdaptersArePairedAndBoundAndOnlyWhatIsMissing) {
    const std::vector<TDeviceSeen> seen{
        {"00:11:22:33:44:01", 0x1F00, true, false, false},  // new: paired and bound
        {"00:11:22:33:44:02", 0x1F00, true, true, false},   // paired before: bound only
        {"00:11:22:33:44:03", 0x1F00, true, false, true},   // bound, but not paired (forgotten): paired
        {"00:11:22:33:44:04", 0x1F00, true, true, true},    // ready: left alone
        {"00:11:22:33:44:05", 0x5A020C, true, false, false},  // a phone
        {"00:11:22:33:44:06", 0x1F04, true, false, false},  // near, but another class
        {"00:11:22:33:44:07", 0, false, false, false},      // no class announced
        {"", 0x1F00, true, false, false},                   // no address to act on
    };
    const std::vector<TDevicePlan> plans = PlanDevices(seen);
    ASSERT_EQ(plans.size(), 3u);
    const struct {
        const char* address;
        bool pair, bind;
    } expected[] = {
        {"00:11:22:33:44:01", true, true},
        {"00:11:22:33:44:02", false, true},
        {"00:11:22:33:44:03", true, false},
    };
    for (std::size_t i = 0; i < plans.size(); ++i) {
        EXPECT_EQ(plans[i].address, expected[i].address);
        EXPECT_EQ(plans[i].pair, expected[i].pair) << expected[i].address;
        EXPECT_EQ(plans[i].bindSerialPort, expected[i].bind) << expected[i].address;
    }
    EXPECT_TRUE(PlanDevices({}).empty());
}

TEST(BluetoothPlan, AtMostOnePreparationRunsAndOnlyWhileAllowed) {
    const struct {
        bool allowed;
        TPreparation current;
        bool release, start;
    } cases[] = {
        {true, TPreparation::None, false, true},
        {true, TPreparation::Running, false, false},   // a second request while one runs does nothing
        {true, TPreparation::Finished, true, true},    // the finished one is released, a new one starts
        {false, TPreparation::None, false, false},     // option "1005" off: never started
        {false, TPreparation::Finished, true, false},  // released all the same
        {false, TPreparation::Running, false, false},
    };
    for (const auto& c : cases) {
        const TStartDecision d = DecideStart(c.allowed, c.current);
        EXPECT_EQ(d.releaseFinished, c.release) << c.allowed << " " << int(c.current);
        EXPECT_EQ(d.start, c.start) << c.allowed << " " << int(c.current);
    }
}

}  // namespace
