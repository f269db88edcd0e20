// The OBD module, the one OBD source beside the live controller, falls silent for 8 or 20 s (as it may while the
// engine cranks) while the OBD page asks for its data, then answers again: its settings and the PID selection its
// loss left unread are read again (what it holds now, not what the model kept), its controls come back through the write reach, and a change reaches it.
// The controller's link goes on throughout. In process on virtual time.
#include <cstdint>
#include <string>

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

struct ObdModuleBack : InProcessSession, ::testing::WithParamInterface<unsigned> {
    ObdModuleBack() : InProcessSession(Config()) {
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
};

TEST_P(ObdModuleBack, IsReadAgainAndWrittenToOnceItAnswersAgain) {
    const unsigned silentMs = GetParam();
    ASSERT_TRUE(ConnectToLive());
    model.ReadObdModuleSettings();  // as the window's OBD handling check asks for them
    model.ObdReadPidSelection();    // and the OBD page for the PID grid
    ASSERT_TRUE(
        RunUntil([&] { return model.ObdSource() == osModule && !model.ObdSettingsAwaited() && ModuleWritable(); }));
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
    TZaawansowaneOBDWartosci pids;
    pids.values[0] = kTypedPid;
    for (int i = 1; i < 4; ++i)
        pids.values[i] = model.GetSetting(both_sources::kFirstPid + i).value;
    EXPECT_TRUE(model.WriteAdvancedObdB(pids));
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

}  // namespace obd_module_back
