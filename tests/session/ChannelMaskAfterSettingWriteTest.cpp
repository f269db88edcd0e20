// The gas-injector channel mask around the model's own: a write of the cylinder count (setting 1) or of the
// injectors switched off (setting 179), or "Default settings", has the model send every channel on gas once the
// controller took it. The
// installer's untick before or after that write, at 0, 5, 20 ms and 1 s: what the boxes show (the model's mask as
// its events give it) is the mask the controller holds, and an untick made after the write is not merged into the
// model's mask but goes after it, so that the controller ends with the installer's choice.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "session/InProcessFixture.h"
#include "sim/Request.h"

namespace {

constexpr int kCylinders = 1;
constexpr int kSwitchedOff = 179;
constexpr int kFactorySettings = -1;  // not a setting: the factory-settings command
constexpr int kControlClass = 4, kChannelMaskCommand = 2;
constexpr int kAllChannels = 0xFF;
constexpr int kUnticked = 1;  // the box of injector 2

enum class TMaskOrder { UntickFirst, WriteFirst };

struct TMaskRow {
    int setting;
    TMaskOrder order;
    unsigned delayMs;
};

std::string MaskRowName(const ::testing::TestParamInfo<TMaskRow>& info) {
    const TMaskRow& r = info.param;
    return std::string(r.setting == kCylinders     ? "CylinderCount"
                       : r.setting == kSwitchedOff ? "SwitchOff"
                                                   : "FactorySettings") +
           (r.order == TMaskOrder::UntickFirst ? "AfterUntick" : "BeforeUntick") + "By" + std::to_string(r.delayMs) +
           "ms";
}

struct ChannelMaskAfterSettingWrite : InProcessSession, ::testing::WithParamInterface<TMaskRow> {
    // What the boxes show: the mask the installer's click left, then each mask the model's events give.
    std::uint32_t shown = 0;

    ChannelMaskAfterSettingWrite() {
        model.SetEventHandler(TControllerEventHandler(this, &ChannelMaskAfterSettingWrite::OnMaskEvent));
    }
    void OnMaskEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceInjectorMaskChanged) shown = model.GetTransmission().channelMask;
    }
    bool Untick() {
        if (!model.SetInjectorChannel(kUnticked, false)) return false;
        shown = model.GetTransmission().channelMask;
        return true;
    }
    bool WriteSetting(int setting) {
        if (setting == kFactorySettings) return model.FactorySettings();
        if (setting == kSwitchedOff) return model.SetInjectorSwitchedOff(3, !model.IsInjectorSwitchedOff(3));
        const TNastawa& cylinders = model.GetSetting(kCylinders);
        return model.SetSettingValue(kCylinders,
                                     cylinders.value > cylinders.minimum ? cylinders.value - 1 : cylinders.value + 1);
    }
    // The channel masks the controller received since the log's entry from, in their order.
    std::vector<int> MasksSent(std::size_t from) const {
        std::vector<int> masks;
        for (std::size_t i = from; i < bus.log().size(); ++i) {
            const sim::Request& r = bus.log()[i].request;
            if (r.format == 1 && r.context() == kControlClass && r.message == kChannelMaskCommand && r.data.size() == 1)
                masks.push_back(r.data[0]);
        }
        return masks;
    }
};

TEST_P(ChannelMaskAfterSettingWrite, TheBoxesShowTheMaskTheControllerHoldsAndAnUntickAfterTheWriteStays) {
    const TMaskRow& row = GetParam();
    ASSERT_TRUE(ConnectToLive());
    Run(3000);  // the rest of the first reads
    ASSERT_EQ(bus.master().engine().gasChannelMask >> kUnticked & 1, 1);
    const std::size_t from = bus.log().size();

    if (row.order == TMaskOrder::UntickFirst) {
        ASSERT_TRUE(Untick());
        Run(row.delayMs);
        ASSERT_TRUE(WriteSetting(row.setting));
    } else {
        ASSERT_TRUE(WriteSetting(row.setting));
        Run(row.delayMs);
        ASSERT_TRUE(Untick());
    }
    Run(2000);

    const std::uint8_t held = bus.master().engine().gasChannelMask;
    EXPECT_EQ(shown, held) << "the boxes show what the controller holds";
    EXPECT_EQ(model.GetTransmission().channelMask, held);
    // The controller got every channel on after the write, as it needs, and the installer's untick made after the
    // write came after that.
    const std::vector<int> masks = MasksSent(from);
    EXPECT_NE(std::find(masks.begin(), masks.end(), kAllChannels), masks.end()) << ::testing::PrintToString(masks);
    if (row.order == TMaskOrder::WriteFirst) {
        EXPECT_EQ(held >> kUnticked & 1, 0) << "the untick holds: " << ::testing::PrintToString(masks);
    } else {
        EXPECT_EQ(held, kAllChannels) << ::testing::PrintToString(masks);
    }
}

std::vector<TMaskRow> MaskRows() {
    std::vector<TMaskRow> rows;
    for (int setting : {kSwitchedOff, kCylinders, kFactorySettings})
        for (TMaskOrder order : {TMaskOrder::UntickFirst, TMaskOrder::WriteFirst})
            for (unsigned delay : {0u, 5u, 20u, 1000u})
                rows.push_back({setting, order, delay});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Writes, ChannelMaskAfterSettingWrite, ::testing::ValuesIn(MaskRows()), MaskRowName);

}  // namespace
