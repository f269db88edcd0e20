// A settings answer cut short on the way to an OBD source, with both sources holding OBD settings of their own
// (session/BothObdSources.h): the module chosen, then the controller (its setting values cut), and the controller
// chosen, then the module (its settings message cut); read by the connect procedure of a new link that finds the
// source alone, or on a change of the source. A cut answer is lost as a damaged one is: asked again while its
// retries last, then the link is set up again (a module beside the controller is an optional device: the link
// stays, and its loss is told). It never stands for the source's own settings, so nothing of the other device is
// written from it. In process on virtual time.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

#include "model/Obd.h"
#include "session/BothObdSources.h"
#include "sim/ObdModule.h"

// Named: the unity build joins this file's unnamed namespace with its neighbours'.
namespace short_settings_answer {

using both_sources::ObdBytes;

enum class Way { ControllerAfterModule, ModuleAfterController };
enum class Read { ConnectProcedure, SourceChange };
constexpr std::size_t kWhole = 0;                 // the answer as the device sends it
using Case = std::tuple<Way, Read, std::size_t>;  // the cut: the data bytes the answer keeps

void PrintTo(Way way, std::ostream* out) {
    *out << (way == Way::ControllerAfterModule ? "the controller after the module" : "the module after the controller");
}
void PrintTo(Read read, std::ostream* out) {
    *out << (read == Read::ConnectProcedure ? "the connect procedure's read" : "a change of the source");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [way, read, cut] = info.param;
    return std::string(way == Way::ControllerAfterModule ? "ControllerAfterModule" : "ModuleAfterController") +
           (read == Read::ConnectProcedure ? "_ConnectProcedure_" : "_SourceChange_") +
           (cut == kWhole ? std::string("Whole") : "CutTo" + std::to_string(cut));
}

// The answers cut: the master's to the read of its setting values (device type 1, context 1; area 8, page 0),
// the module's settings message.
constexpr std::uint8_t kMasterPageAnswer = 0x22, kSettingValuesPage = 0x80, kModuleSettings = 139;
// Every answer of the kind, to the read, its retries and the reads of the link set up again.
constexpr unsigned kEveryAnswer = 1000;
// A settings read is asked once, then again on each of its 11 retries.
constexpr int kAsksOfARead = 12;
constexpr std::uint8_t kTypedPid = 0x1F;

struct ShortSettingsAnswer : InProcessSession, ::testing::WithParamInterface<Case> {
    ObdBytes controller, module;  // each device's OBD settings as set up

    ShortSettingsAnswer() {
        both_sources::SetUp(bus);
        controller = both_sources::ControllerObd(bus);
        module = both_sources::ModuleObd(bus);
    }
    int AsksOfTheRead(bool toController) const {
        int asks = 0;
        for (const sim::LoggedRequest& r : bus.log())
            asks += toController ? r.request.target == sim::Target::Master && r.request.context() == 1 &&
                                       r.request.message == kSettingValuesPage
                                 : r.request.target == sim::Target::ObdModule && r.request.message == kModuleSettings;
        return asks;
    }
};

TEST_P(ShortSettingsAnswer, IsAskedAgainAndNeverTakenForTheSourcesOwn) {
    const auto [way, read, cut] = GetParam();
    const bool whole = cut == kWhole, toController = way == Way::ControllerAfterModule;
    const std::int32_t before = toController ? osModule : osController, source = toController ? osController : osModule;
    constexpr int kSecondPid = both_sources::kFirstPid + 1;
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(both_sources::Choose(*this, before));
    Run(1000);
    ASSERT_EQ(model.GetSetting(kSecondPid).value, toController ? 0x66 : 0x22) << "the model shows the other device's";

    if (!whole)
        bus.faults().shortFrames = {toController ? kMasterPageAnswer : sim::ObdModule::kDeviceByte,
                                    toController ? kSettingValuesPage : kModuleSettings, cut, kEveryAnswer};
    int started = Count(ceConnectStarted);
    if (read == Read::ConnectProcedure) {
        // A new link that finds the source alone: the device chosen before is gone.
        model.Disconnect();
        Run(500);
        (toController ? bus.faults().obdModuleGone : bus.faults().controllersGone) = true;
        bus.clearLog();
        model.Connect();
        ++started;
    } else {
        bus.clearLog();
        model.ChangeObdSource(source);
    }
    // The source's own settings taken: its OBD settings' controls come on.
    const bool taken = RunUntil(
        [&] { return model.ObdSource() == source && !model.ObdSettingsAwaited() && model.CanWriteObdSource(); }, 15000);
    EXPECT_EQ(taken, whole);
    if (!whole) {
        EXPECT_GE(AsksOfTheRead(toController), kAsksOfARead) << "asked again while its retries last";
        // Then lost: the link is set up again, but for a module beside the controller, an optional device.
        const bool besideTheController = !toController && read == Read::SourceChange;
        EXPECT_EQ(Count(ceConnectStarted) > started, !besideTheController) << "the link set up again";
        EXPECT_EQ(Count(ceObdModuleUnanswered), besideTheController ? 1 : 0) << "the module's loss told";
    }

    // PID 1 typed in the protocol dialog and saved, the other three as the dialog shows them.
    TZaawansowaneOBDWartosci pids;
    pids.values[0] = kTypedPid;
    for (int i = 1; i < 4; ++i)
        pids.values[i] = model.GetSetting(both_sources::kFirstPid + i).value;
    EXPECT_EQ(model.WriteAdvancedObdB(pids), whole);
    Run(2000);

    ObdBytes expectedController = controller, expectedModule = module;
    if (whole)
        (toController ? expectedController : expectedModule)[both_sources::kFirstPid - both_sources::kFirstObd] =
            kTypedPid;
    both_sources::ExpectEachHolds(*this, expectedController, expectedModule);
}

INSTANTIATE_TEST_SUITE_P(BothAnswer, ShortSettingsAnswer,
                         ::testing::Combine(::testing::Values(Way::ControllerAfterModule, Way::ModuleAfterController),
                                            ::testing::Values(Read::ConnectProcedure, Read::SourceChange),
                                            ::testing::Values(std::size_t(8), std::size_t(100), std::size_t(200),
                                                              kWhole)),
                         CaseName);

}  // namespace short_settings_answer
