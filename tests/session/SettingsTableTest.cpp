// The controller's own settings table, read at connect, rules the setting
// records, their availability, the gas-level spinners and what may be written.
#include <algorithm>
#include <vector>

#include "model/ModelServices.h"
#include "session/InProcessFixture.h"

namespace {

struct SpinnerLog : model::GasLevelSpinners {
    void SetupSpinner(int index, const model::SpinnerSetup& setup) override { last[index] = setup; }
    model::SpinnerSetup last[4];
};

void SetEntry(sim::Bytes& table, int id, std::uint8_t def, std::uint8_t flags, std::uint8_t min, std::uint8_t max) {
    table[id * 4 + 0] = def;
    table[id * 4 + 1] = flags;
    table[id * 4 + 2] = min;
    table[id * 4 + 3] = max;
}

int WritesAt(const std::vector<std::string>& log, unsigned offset) {
    const std::string text = "write area 8 offset " + std::to_string(offset) + " length 1";
    return int(std::count(log.begin(), log.end(), text));
}

TEST_F(InProcessSession, TheControllersSettingsTableRulesRecordsAvailabilitySpinnersAndWrites) {
    sim::Memory& memory = bus.master().memory();
    sim::Bytes& table = memory.area(6);
    SetEntry(table, 45, 0, 0x00, 0, 0);          // switched off: the controller lacks it
    SetEntry(table, 46, 100, 0x05, 50, 100);     // read-only
    SetEntry(table, 32, 163, 0x01, 140, 200);    // narrower than the built-in 138..218
    SetEntry(table, 10, 3, 0x01, 1, 9);          // one the model has no definition of
    SetEntry(table, 15, 0, 0x91, 0, 7);          // gas-level presets of row 1
    SetEntry(table, 16, 140, 0x01, 10, 200);     // narrower spinner limits
    SpinnerLog spinners;
    model.SetGasLevelSpinners(&spinners);

    ASSERT_TRUE(ConnectToLive());
    Run(3000);

    const TNastawa& off = model.GetSetting(45);
    EXPECT_EQ(off.flags, 0);
    EXPECT_FALSE(off.visible);
    EXPECT_FALSE(off.active);
    const TNastawa& readOnly = model.GetSetting(46);
    EXPECT_EQ(readOnly.flags, 0x05);
    EXPECT_TRUE(readOnly.visible);
    const TNastawa& narrow = model.GetSetting(32);
    EXPECT_EQ(narrow.minimum, 140);
    EXPECT_EQ(narrow.maximum, 200);
    EXPECT_EQ(narrow.offset, -128);  // the model's own scaling stays
    const TNastawa& unknown = model.GetSetting(10);
    EXPECT_EQ(unknown.maximum, 9);
    EXPECT_TRUE(unknown.visible);
    EXPECT_TRUE(unknown.active);
    EXPECT_EQ(model.GetSetting(15).flags, 0x91);
    EXPECT_EQ(spinners.last[0].min, 10);
    EXPECT_EQ(spinners.last[0].max, 200);

    // Outside the controller's limits nothing is sent; inside them the write arrives.
    bus.clearLog();
    model.SetSettingValue(32, 210);
    model.SetSettingValue(32, 139);
    Run(1000);
    EXPECT_EQ(WritesAt(RequestLog(), 32), 0);
    EXPECT_EQ(memory.area(8)[32], 163);
    model.SetSettingValue(32, 200);
    ASSERT_TRUE(RunUntil([&] { return memory.area(8)[32] == 200; }, 5000));
    EXPECT_EQ(WritesAt(RequestLog(), 32), 1);
    model.SetGasLevelSpinners(nullptr);
}

}  // namespace
