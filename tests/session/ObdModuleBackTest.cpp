// The OBD module, the one OBD source beside the live controller, falls silent for 8 or 20 s (as it may while the
// engine cranks) while the OBD page asks for its data, or while a change is written to it, then answers again: its
// settings and the PID selection its loss left unread are read again (what it holds now, not what the model kept),
// its controls come back through the write reach, and a change reaches it. A change it never took is told once.
// The controller's link goes on throughout. In process on virtual time.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "model/ImageReads.h"
#include "model/Obd.h"
#include "model/Writers.h"
#include "session/BothObdSources.h"
#include "sim/ObdModule.h"

// Named: the unity build joins this file's unnamed namespace with its neighbours'.
namespace obd_module_back {

constexpr std::uint8_t kModuleSettings = 139;
constexpr std::uint8_t kTypedPid = 0x1F, kPidChangedMeanwhile = 0x99;
constexpr int kSecondPid = both_sources::kFirstPid + 1;

struct ModuleBesideController : InProcessSession {
    ModuleBesideController() : InProcessSession(Config()) {
        both_sources::Give(bus.obdModule()->settings.data(), 0x6B, {0x55, 0x66, 0x77, 0x88}, 7);
    }
    static sim::BusConfig Config() {
        sim::BusConfig config = InProcessSession::Config();
        config.master.variant = 0;  // no OBD of its own: the module is the one OBD source
        return config;
    }
    int AsksOfTheSettings() const {
        int asks = 0;
        for (const sim::LoggedRequest& r : bus.log())
            asks += r.request.target == sim::Target::ObdModule && r.request.message == kModuleSettings;
        return asks;
    }
    // The PID grid writes only the selection the module answered on this link.
    bool ModuleWritable() const {
        return model.CanWriteObdModule() && model.CanWriteObdSource() &&
               model.CanWrite(model::TWriter::PidSelection, model::TImage::PidSelection);
    }
    // Live, the module the OBD source with its settings and PID selection read, as the window and the OBD page
    // ask for them.
    bool ToLiveWithTheModule() {
        if (!ConnectToLive()) return false;
        model.ReadObdModuleSettings();
        model.ObdReadPidSelection();
        return RunUntil(
            [&] { return model.ObdSource() == osModule && !model.ObdSettingsAwaited() && ModuleWritable(); });
    }
    // The user PIDs as the protocol dialog saves them, the first one typed.
    bool SavePids(std::uint8_t first) {
        TZaawansowaneOBDWartosci pids;
        pids.values[0] = first;
        for (int i = 1; i < 4; ++i)
            pids.values[i] = model.GetSetting(both_sources::kFirstPid + i).value;
        return model.WriteAdvancedObdB(pids);
    }
};

struct ObdModuleBack : ModuleBesideController, ::testing::WithParamInterface<unsigned> {};

TEST_P(ObdModuleBack, IsReadAgainAndWrittenToOnceItAnswersAgain) {
    const unsigned silentMs = GetParam();
    ASSERT_TRUE(ToLiveWithTheModule());
    const int started = Count(ceConnectStarted);

    // Silent while the page asks for its data, its PID selection among them: the reads are lost, the module greyed
    // and told.
    bus.faults().obdModuleGone = true;
    const sim::Micros silentFrom = Now();
    ASSERT_TRUE(model.ObdReadPidSelection());
    ASSERT_TRUE(model.ObdRefresh());
    ASSERT_TRUE(RunUntil([&] { return model.IsObdModuleUnanswered(); }, silentMs));
    EXPECT_FALSE(ModuleWritable());
    EXPECT_EQ(Count(ceObdModuleUnanswered), 1);
    // Its settings changed meanwhile (by another tool): the read again must bring them.
    bus.obdModule()->settings[kSecondPid] = kPidChangedMeanwhile;
    Run(silentMs - unsigned((Now() - silentFrom) / 1000));  // the rest of the silence
    EXPECT_FALSE(ModuleWritable()) << "nothing reaches a module that does not answer";

    const int reach = Count(ceWriteReachChanged), settingsRead = Count(ceObdSettingsRead);
    bus.clearLog();
    bus.faults().obdModuleGone = false;
    EXPECT_TRUE(RunUntil([&] { return ModuleWritable(); }, 15000)) << "its controls come back";
    EXPECT_FALSE(model.IsObdModuleUnanswered());
    EXPECT_GE(AsksOfTheSettings(), 1) << "its settings read again";
    EXPECT_GT(Count(ceObdSettingsRead), settingsRead);
    EXPECT_GT(Count(ceWriteReachChanged), reach) << "the window hears that it can write again";
    EXPECT_EQ(model.GetSetting(kSecondPid).value, kPidChangedMeanwhile) << "the module's own settings shown";

    // A change reaches it.
    EXPECT_TRUE(SavePids(kTypedPid));
    Run(2000);
    EXPECT_EQ(bus.obdModule()->settings[both_sources::kFirstPid], kTypedPid);
    EXPECT_EQ(bus.obdModule()->settings[kSecondPid], kPidChangedMeanwhile);
    EXPECT_EQ(model.GetLinkStage(), lsLive);
    EXPECT_EQ(Count(ceConnectStarted), started) << "the controller's link went on";
    EXPECT_EQ(Count(ceObdModuleUnanswered), 1) << "told once";
}

INSTANTIATE_TEST_SUITE_P(SilentFor, ObdModuleBack, ::testing::Values(8000u, 20000u),
                         [](const ::testing::TestParamInfo<unsigned>& silence) {
                             return std::to_string(silence.param / 1000) + "s";
                         });

// The module falls silent as a change is written to it: a setting saved (one alone, one behind a read of its
// settings, or the protocol dialog's four PIDs, read back behind them), a PID ticked in the grid. The change is told
// lost once; the controller's link goes on; within 30 s of the module's answering again it is the OBD source and
// writable again with its own settings, which never show the change it did not take (a PID selection lost is read
// again: it shows the one the module holds now), and a change reaches it.
enum class Change { Setting, SettingBehindARead, ProtocolDialog, PidTicked };

struct ObdModuleWriteLost : ModuleBesideController, ::testing::WithParamInterface<std::tuple<unsigned, Change>> {
    const unsigned silentMs = std::get<0>(GetParam());
    const Change change = std::get<1>(GetParam());
    static constexpr std::uint8_t kProtocolTyped = 6;
    static constexpr unsigned kToldWithinMs = 15000;

    bool Write(bool lostOne) {
        switch (change) {
        case Change::SettingBehindARead:
            if (!model.ReadObdModuleSettings()) return false;  // the OBD page's refresh, lost with the write
            [[fallthrough]];
        case Change::Setting:
            return model.SetSettingValue(both_sources::kProtocol, lostOne ? kProtocolTyped : kProtocolTyped - 1);
        case Change::ProtocolDialog: return SavePids(lostOne ? kTypedPid : kTypedPid + 1);
        case Change::PidTicked:
            return model.ObdSelectPids(lostOne ? std::vector<std::uint8_t>{1, 0x0C, 0x0D}
                                               : std::vector<std::uint8_t>{1, 0x0C, 0x0D, 0x05});
        }
        return false;
    }
    // The setting a change of settings writes.
    int SettingId() const {
        return change == Change::Setting || change == Change::SettingBehindARead ? both_sources::kProtocol
                                                                                 : both_sources::kFirstPid;
    }
    // What the module holds of the change, and what the model shows of it (the PIDs selected, in order).
    std::vector<std::uint8_t> Held() {
        if (change != Change::PidTicked) return {bus.obdModule()->settings[std::size_t(SettingId())]};
        std::vector<std::uint8_t> selected = bus.obdVehicle().selected;
        std::sort(selected.begin(), selected.end());
        return selected;
    }
    std::vector<std::uint8_t> Shown() {
        if (change != Change::PidTicked) return {std::uint8_t(model.GetSetting(SettingId()).value)};
        std::vector<std::uint8_t> selected;
        for (const TPidObd& pid : model.GetPids())
            if (pid.selected) selected.push_back(std::uint8_t(pid.pid));
        std::sort(selected.begin(), selected.end());
        return selected;
    }
    // Another tool changes the module's selection while it is silent to this one: the read again must bring it.
    static constexpr std::uint8_t kSelectedMeanwhile = 0x05;
};

TEST_P(ObdModuleWriteLost, IsToldOnceAndTheModuleIsTheWritableSourceOnceItAnswersAgain) {
    ASSERT_TRUE(ToLiveWithTheModule());
    const int started = Count(ceConnectStarted), told = Count(ceWritesLost);
    std::vector<std::uint8_t> before = Held();

    bus.faults().obdModuleGone = true;
    const sim::Micros silentFrom = Now();
    ASSERT_TRUE(Write(true));
    // Silent until the change is told lost (a write behind a read goes with the read's retries first), and at least
    // for the silence.
    ASSERT_TRUE(RunUntil([&] { return Count(ceWritesLost) > told; }, kToldWithinMs)) << "the change's loss not told";
    const unsigned silentSoFar = unsigned((Now() - silentFrom) / 1000);
    if (silentSoFar < silentMs) Run(silentMs - silentSoFar);
    EXPECT_FALSE(ModuleWritable()) << "nothing reaches a module that does not answer";
    if (change == Change::PidTicked) {
        bus.obdVehicle().selected = {kSelectedMeanwhile};
        before = Held();
    }

    bus.faults().obdModuleGone = false;
    EXPECT_TRUE(RunUntil([&] { return model.ObdSource() == osModule && ModuleWritable(); }, 30000))
        << "the module neither the source nor writable again";
    Run(2000);
    EXPECT_EQ(Count(ceWritesLost), told + 1) << "not told once";
    EXPECT_EQ(Held(), before) << "the module took a change it never heard";
    // Writable again, the PID selection is marked read: it must be the one the module holds now.
    EXPECT_EQ(Shown(), before) << "the model shows other than what the module holds";
    EXPECT_TRUE(model.ObdReadCurrentErrors()) << "\"Read codes\" refused";
    Run(2000);

    // A change reaches it.
    ASSERT_TRUE(Write(false));
    Run(3000);
    EXPECT_NE(Held(), before) << "a change after its return did not reach it";
    EXPECT_EQ(Count(ceWritesLost), told + 1);
    EXPECT_EQ(model.GetLinkStage(), lsLive);
    EXPECT_EQ(Count(ceConnectStarted), started) << "the controller's link went on";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<unsigned, Change>>& param) {
    static const char* const kChanges[] = {"Setting", "SettingBehindARead", "ProtocolDialog", "PidTicked"};
    return std::to_string(std::get<0>(param.param) / 1000) + "s" + kChanges[int(std::get<1>(param.param))];
}

INSTANTIATE_TEST_SUITE_P(SilentFor, ObdModuleWriteLost,
                         ::testing::Combine(::testing::Values(8000u, 20000u),
                                            ::testing::Values(Change::Setting, Change::SettingBehindARead,
                                                              Change::ProtocolDialog, Change::PidTicked)),
                         CaseName);

}  // namespace obd_module_back
