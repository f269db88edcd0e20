// The line falls silent under an automatic calibration as one of its own writes reaches the controller (which takes
// it; its answer never comes), against the simulated controller and its idling engine on virtual time: the loss is
// told once and names what it took as the calibration's, never as an installer's change of a control (setting 61,
// the multiplier table). A change the installer made while it ran stays his.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/SettingsWriteLoss.h"
#include "session/CalibrationFixture.h"

// Named: the unity build puts this file beside others with cases of their own.
namespace calibration_write_loss {

using model::SettingsDevice;
using model::TWriter;
using model::UnconfirmedWrite;

// The controller's requests: a write of area 8 by offset or whole, a control command.
constexpr int kWriteClass = 2, kControlClass = 4;
constexpr std::uint8_t kAddressedSettingsWrite = 0x8F, kWholeSettingsWrite = 0x80, kMultiplierFill = 13;
constexpr int kControlAlgorithm = 63, kProAlgorithm = 1;
constexpr int kInstallersSetting = 37;

bool SettingsWriteAt(const sim::Request& r, unsigned id) {
    return r.context() == kWriteClass && r.message == kAddressedSettingsWrite && r.data.size() >= 2 &&
           unsigned(r.data[0] | r.data[1] << 8) == id;
}

struct LossCase {
    const char* name;
    bool pro;                                             // the PRO control algorithm: a failed run refills the table
    std::function<bool(const sim::Request&)> silentFrom;  // the write the line falls silent at
    std::function<void(CalibrationSession&)> act;         // after the start
    unsigned first, count;                                // the settings of that write (none: other data)
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

struct CalibrationWriteLoss : CalibrationSession, ::testing::WithParamInterface<LossCase> {};

TEST_P(CalibrationWriteLoss, IsNamedAsTheCalibrationsAndTheInstallersChangeAsHis) {
    const LossCase& c = GetParam();
    if (c.pro) bus.master().memory().area(8)[kControlAlgorithm] = kProAlgorithm;
    ASSERT_TRUE(ConnectAndSettle());
    const int told = Count(ceWritesLost);
    bus.faults().silentFrom = c.silentFrom;
    Start();
    c.act(*this);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return bus.faults().silent; }, 600000)) << "the write never went out: " << Trace();
    const int started = Count(ceConnectStarted);
    ASSERT_TRUE(RunUntil([&] { return Count(ceConnectStarted) > started; }));
    Run(3000);
    bus.faults().silentFrom = nullptr;
    bus.faults().silent = false;
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }, 30000));
    Run(2000);

    EXPECT_EQ(Count(ceWritesLost), told + 1) << "told once";
    const std::vector<UnconfirmedWrite>& lost = model.LostWrites();
    EXPECT_TRUE(std::any_of(lost.begin(), lost.end(), [&](const UnconfirmedWrite& w) {
        return w.device == SettingsDevice::Controller && w.first == c.first && w.count == c.count;
    })) << "the write the line fell silent at";
    for (const UnconfirmedWrite& w : lost) {
        SCOPED_TRACE("settings " + std::to_string(w.first) + " x " + std::to_string(w.count));
        // Only the installer's own change is his, named by its control; everything else the calibration wrote.
        const bool installers = w.count == 1 && w.first == unsigned(kInstallersSetting);
        EXPECT_EQ(w.calibration, !installers);
        if (installers) {
            EXPECT_EQ(w.writer, TWriter::Setting);
        }
    }
}

const LossCase kCases[] = {
    {"StageBitsClearedAtTheStart", false, [](const sim::Request& r) { return SettingsWriteAt(r, 61); },
     [](CalibrationSession&) {}, 61, 1},
    {"ItsResultsInTheWholeSettingsImage", false,
     [](const sim::Request& r) { return r.context() == kWriteClass && r.message == kWholeSettingsWrite; },
     [](CalibrationSession&) {}, 0, 256},
    {"MultiplierTableRefilledOnItsStop", true,
     [](const sim::Request& r) { return r.context() == kControlClass && r.message == kMultiplierFill; },
     [](CalibrationSession& s) {
         ASSERT_TRUE(s.RunUntil([&] { return s.Engine().calibrationMode != 0; })) << "the controller calibrates";
         s.model.StopCalibration();
     },
     0, 0},
    {"InstallersSettingWhileItRuns", false,
     [](const sim::Request& r) { return SettingsWriteAt(r, kInstallersSetting); },
     [](CalibrationSession& s) {
         ASSERT_TRUE(s.RunUntil([&] { return s.Engine().calibrationMode != 0; })) << "the controller calibrates";
         const TNastawa& setting = s.model.GetSetting(kInstallersSetting);
         const int value = setting.value < setting.maximum ? setting.value + 1 : setting.value - 1;
         ASSERT_TRUE(s.model.SetSettingValue(kInstallersSetting, value));
     },
     unsigned(kInstallersSetting), 1},
};

INSTANTIATE_TEST_SUITE_P(Calibration, CalibrationWriteLoss, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LossCase>& param) { return param.param.name; });

}  // namespace calibration_write_loss
