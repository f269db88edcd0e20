// A read and a write of the same image on one link, against the simulated controller and its RGB switch panel, in
// process on virtual time: the write queued while the read is on the line (its answer leaves the device before the
// write reaches it), and the reverse. Either way the image ends as the device holds it, and the next edit changes
// only its own byte in the device. Then the calibration's stop, whose reads the multiplier fill follows.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "session/CalibrationFixture.h"

// Named: the unity build puts this file beside others with cases of their own.
namespace read_answered_after_write {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kMultiplierArea = 11, kSettingsArea = 8;
constexpr std::size_t kMultiplierBytes = 256, kSettingBytes = 256, kPanelBlock = 229;
constexpr int kControlAlgorithm = 63, kProAlgorithm = 1;
// The settings the multiplier fill sets with the table, and their value before it.
constexpr int kFirstPoint = 65, kLastPoint = 95;
constexpr std::uint8_t kHeldPoint = 77, kFill = 100;
// The bytes a write changes, and those the edit after it changes.
constexpr int kWrittenCell = 5, kEditedCell = 37, kWrittenSetting = 37, kEditedSetting = 38;
constexpr unsigned kWrittenPanelByte = 3, kEditedPanelByte = 40;

struct Session : CalibrationSession {
    std::uint8_t* Area(unsigned area) { return bus.master().memory().area(area).data(); }
    Bytes Device(unsigned area, std::size_t bytes) { return Bytes(Area(area), Area(area) + bytes); }
    Bytes Panel() { return bus.panel()->settings(); }
    Bytes Multipliers() {
        return Bytes(model.images().multiplierTable, model.images().multiplierTable + kMultiplierBytes);
    }
    Bytes SettingValues() { return Bytes(model.images().settingValues, model.images().settingValues + kSettingBytes); }
    Bytes PanelImage() { return Bytes(model.images().switchRgb, model.images().switchRgb + kPanelBlock); }
    std::uint8_t Other(std::uint8_t v) { return std::uint8_t(v == 200 ? 201 : 200); }

    // The controller's table far from the fill's value, and the fill's settings at another value.
    void GiveDevices() {
        for (std::size_t i = 0; i < bus.master().memory().area(kMultiplierArea).size(); ++i)
            Area(kMultiplierArea)[i] = std::uint8_t(120 + i % 50);
        Area(kSettingsArea)[kFirstPoint] = Area(kSettingsArea)[kLastPoint] = kHeldPoint;
    }
    bool Settle() {
        GiveDevices();
        if (!ConnectAndSettle() || !model.ReadSwitchPanelInfo()) return false;
        if (!RunUntil([&] { return Count(ceSwitchSettings) > 0; })) return false;
        Run(1000);
        return model.images().multiplierTable[0] == Area(kMultiplierArea)[0] && PanelImage() == Panel();
    }
    // Runs until the device took a request that this picks, of those since mark.
    bool RunUntilTaken(std::size_t mark, const std::function<bool(const sim::LoggedRequest&)>& picks) {
        return RunUntil([&] {
            for (std::size_t i = mark; i < bus.log().size(); ++i)
                if (picks(bus.log()[i])) return true;
            return false;
        });
    }
    bool SetSetting(int id) {
        const TNastawa& setting = model.GetSetting(id);
        return model.SetSettingValue(id, setting.value < setting.maximum ? setting.value + 1 : setting.value - 1);
    }
};

// The bytes that differ.
std::vector<std::size_t> Changed(const Bytes& before, const Bytes& after) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) at.push_back(i);
    return at;
}

bool ReadsArea(const sim::LoggedRequest& r, unsigned area) {
    return r.text == "read area " + std::to_string(area) + " page 0";
}
bool ReadsPanel(const sim::LoggedRequest& r) {
    return r.request.format == 2 && r.request.destination == sim::SwitchPanel::kDevice && r.request.message == 8 &&
           r.request.data.size() <= 2;
}

// An image a read and a write share.
struct Shared {
    const char* name;
    std::function<bool(Session&)> read, write;
    std::function<bool(const sim::LoggedRequest&)> isRead;
    std::function<Bytes(Session&)> image, device;  // the model's image and the device's bytes of it
    std::function<bool(Session&)> edit;            // the installer's next change, of the byte below
    std::size_t edited;
    std::function<Bytes(Session&)> area;  // what the device holds of the area the edit writes into
};

Bytes MultiplierArea(Session& s) { return s.Device(kMultiplierArea, kMultiplierBytes); }
Bytes SettingsArea(Session& s) { return s.Device(kSettingsArea, kSettingBytes); }

bool FillMultipliers(Session& s) { return s.model.SetMultiplierTable(kFill); }
bool EditCell(Session& s, int cell) {
    std::uint8_t& value = s.model.images().multiplierTable[cell];
    value = s.Other(value);
    return s.model.WriteMultiplierTable();
}
bool EditPanel(Session& s, unsigned at) {
    const std::uint8_t value = s.Other(s.model.images().switchRgb[at]);
    return s.model.SwitchPanelUpdateSettings(at, &value, 1);
}

const Shared kShared[] = {
    {"MultiplierTableFilled", [](Session& s) { return s.model.ReadMultiplierTable(); }, FillMultipliers,
     [](const sim::LoggedRequest& r) { return ReadsArea(r, kMultiplierArea); },
     [](Session& s) { return s.Multipliers(); }, [](Session& s) { return s.Device(kMultiplierArea, kMultiplierBytes); },
     [](Session& s) { return EditCell(s, kEditedCell); }, kEditedCell, MultiplierArea},
    {"FilledSettings65And95", [](Session& s) { return s.model.ReadSettingValues(); }, FillMultipliers,
     [](const sim::LoggedRequest& r) { return ReadsArea(r, kSettingsArea); },
     [](Session& s) {
         return Bytes{s.model.images().settingValues[kFirstPoint], s.model.images().settingValues[kLastPoint]};
     },
     [](Session& s) {
         return Bytes{s.Area(kSettingsArea)[kFirstPoint], s.Area(kSettingsArea)[kLastPoint]};
     },
     [](Session& s) { return s.SetSetting(kFirstPoint); }, kFirstPoint, SettingsArea},
    {"MultiplierCell", [](Session& s) { return s.model.ReadMultiplierTable(); },
     [](Session& s) { return EditCell(s, kWrittenCell); },
     [](const sim::LoggedRequest& r) { return ReadsArea(r, kMultiplierArea); },
     [](Session& s) { return s.Multipliers(); }, [](Session& s) { return s.Device(kMultiplierArea, kMultiplierBytes); },
     [](Session& s) { return EditCell(s, kEditedCell); }, kEditedCell, MultiplierArea},
    {"SwitchPanelBlock", [](Session& s) { return s.model.SwitchPanelReadSettings(); },
     [](Session& s) { return EditPanel(s, kWrittenPanelByte); }, ReadsPanel, [](Session& s) { return s.PanelImage(); },
     [](Session& s) { return s.Panel(); }, [](Session& s) { return EditPanel(s, kEditedPanelByte); }, kEditedPanelByte,
     [](Session& s) { return s.Panel(); }},
    {"SettingValue", [](Session& s) { return s.model.ReadSettingValues(); },
     [](Session& s) { return s.SetSetting(kWrittenSetting); },
     [](const sim::LoggedRequest& r) { return ReadsArea(r, kSettingsArea); },
     [](Session& s) { return s.SettingValues(); }, [](Session& s) { return s.Device(kSettingsArea, kSettingBytes); },
     [](Session& s) { return s.SetSetting(kEditedSetting); }, kEditedSetting, SettingsArea},
};

enum class Order { WriteWhileReadOnTheLine, ReadBehindTheWrite };
constexpr const char* kOrderNames[] = {"WriteWhileReadOnTheLine", "ReadBehindTheWrite"};

using Case = std::tuple<std::size_t, Order>;

struct ReadAndWriteOfOneImage : Session, ::testing::WithParamInterface<Case> {};

TEST_P(ReadAndWriteOfOneImage, EndsAsTheDeviceHoldsItAndTheNextEditChangesOnlyItsByte) {
    const auto [row, order] = GetParam();
    const Shared& shared = kShared[row];
    ASSERT_TRUE(Settle());
    if (order == Order::WriteWhileReadOnTheLine) {
        const std::size_t mark = bus.log().size();
        ASSERT_TRUE(shared.read(*this));
        ASSERT_TRUE(RunUntilTaken(mark, shared.isRead)) << "the read on the line";
        ASSERT_TRUE(shared.write(*this));
    } else {
        ASSERT_TRUE(shared.write(*this));
        ASSERT_TRUE(shared.read(*this));
    }
    Run(3000);
    EXPECT_EQ(shared.image(*this), shared.device(*this)) << "after the read and the write";

    const Bytes before = shared.area(*this);
    ASSERT_TRUE(shared.edit(*this)) << "the next edit taken";
    Run(2000);
    EXPECT_EQ(Changed(before, shared.area(*this)), std::vector<std::size_t>{shared.edited});
    EXPECT_EQ(shared.image(*this), shared.device(*this)) << "after the edit";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [row, order] = info.param;
    return std::string(kShared[row].name) + "_" + kOrderNames[int(order)];
}

INSTANTIATE_TEST_SUITE_P(ReadAnsweredAfterWrite, ReadAndWriteOfOneImage,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kShared)),
                                            ::testing::Values(Order::WriteWhileReadOnTheLine,
                                                              Order::ReadBehindTheWrite)),
                         CaseName);

// The calibration's stop reads the settings and the table; a PRO run that did not succeed then fills the table
// (and its two settings), a successful one filled it before its last stage.
struct StopCase {
    const char* name;
    int algorithm;
    bool succeed;
};

struct CalibrationStopThenFill : Session, ::testing::WithParamInterface<StopCase> {};

TEST_P(CalibrationStopThenFill, LeavesTheTableAndItsSettingsAsTheControllerHoldsThem) {
    const StopCase& c = GetParam();
    GiveDevices();
    Area(kSettingsArea)[kControlAlgorithm] = std::uint8_t(c.algorithm);
    ASSERT_TRUE(ConnectAndSettle());
    Start();
    if (c.succeed) {
        ASSERT_TRUE(RunToEnd()) << Trace();
        ASSERT_NE(std::find(trace.begin(), trace.end(), "OK"), trace.end()) << Trace();
    } else {
        ASSERT_TRUE(RunUntil([&] { return Engine().calibrationMode != 0; })) << "the controller calibrates";
        model.StopCalibration();
        ASSERT_TRUE(RunToEnd()) << Trace();
    }
    Run(3000);
    EXPECT_EQ(Multipliers(), Device(kMultiplierArea, kMultiplierBytes));
    EXPECT_EQ(model.GetSetting(kFirstPoint).value, Area(kSettingsArea)[kFirstPoint]);
    EXPECT_EQ(model.GetSetting(kLastPoint).value, Area(kSettingsArea)[kLastPoint]);

    const Bytes before = Device(kMultiplierArea, kMultiplierBytes);
    ASSERT_TRUE(EditCell(*this, kEditedCell)) << "the table read on this link";
    Run(2000);
    EXPECT_EQ(Changed(before, Device(kMultiplierArea, kMultiplierBytes)), std::vector<std::size_t>{kEditedCell});
}

const StopCase kStops[] = {
    {"StandardStopped", 0, false},
    {"ProStopped", kProAlgorithm, false},
    {"ProSucceeded", kProAlgorithm, true},
};

INSTANTIATE_TEST_SUITE_P(ReadAnsweredAfterWrite, CalibrationStopThenFill, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<StopCase>& param) { return param.param.name; });

}  // namespace read_answered_after_write
