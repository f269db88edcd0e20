// A settings write the link loses before the device confirmed it: the user PIDs saved to the controller (its own
// OBD the source) or to the OBD module, the write still queued behind a request on the line, on the line
// unanswered, or answered, when the line falls silent or the port closes. The installer is told exactly when the
// device did not confirm the write, once per loss; nothing is sent again, the next connection reads the values.
#include <cstdio>
#include <optional>
#include <string>

#include "session/InProcessFixture.h"

namespace {

constexpr unsigned kFirstUserPid = 208;
constexpr std::uint8_t kTypedPid = 0x1F;

// When the line falls silent or the port closes: the write queued behind a request on the line, on the line
// unanswered, or answered.
enum class WriteAt { Queued, OnTheLine, Answered };
enum class Loss { SilentLine, PortClosed };

struct LossCase {
    std::int32_t source;
    WriteAt at;
    Loss loss;
};

// The case's name, as ctest lists it.
std::string Name(const ::testing::TestParamInfo<LossCase>& info) {
    static const char* const kAt[] = {"Queued", "OnTheLine", "Answered"};
    const LossCase& c = info.param;
    return std::string(c.source == osController ? "Controller" : "Module") + kAt[int(c.at)] +
           (c.loss == Loss::SilentLine ? "SilentLine" : "PortClosed");
}

struct LostSettingsWrite : InProcessSession, ::testing::WithParamInterface<LossCase> {
    model::SettingsDevice Device() const {
        return GetParam().source == osController ? model::SettingsDevice::Controller : model::SettingsDevice::ObdModule;
    }
    // The byte of the first user PID the device holds.
    std::uint8_t DevicePid() {
        return GetParam().source == osController ? bus.master().memory().area(8)[kFirstUserPid]
                                                 : bus.obdModule()->settings[kFirstUserPid];
    }
    // The settings write a queue item carries, when it is this test's.
    bool IsTheWrite(const TTxQueItem& item) const {
        const std::optional<model::SettingsWrite> write = model::SettingsWriteOf(item);
        return write && *write == model::SettingsWrite{Device(), kFirstUserPid, 4};
    }
    bool Queued() const {
        for (const TTxQueItem& item : model.Transport->GetTxQue())
            if (IsTheWrite(item)) return true;
        return false;
    }
    bool OnTheLine() const { return IsTheWrite(model.Transport->GetCurTxItem()); }
    // The PID typed into the protocol dialog's first field and saved, the others as the source holds them.
    void SavePid() {
        std::string texts[4];
        for (int i = 0; i < 4; ++i) {
            char text[3];
            std::snprintf(text, sizeof text, "%02X", unsigned(model.GetSetting(int(kFirstUserPid) + i).value));
            texts[i] = text;
        }
        texts[0] = "1F";
        ASSERT_TRUE(model.WriteAdvancedObdB(TSterownik::FormatAdvancedObd(model.EcuAddressText(), texts)));
    }
};

TEST_P(LostSettingsWrite, TheInstallerIsToldOnceExactlyWhenTheDeviceDidNotConfirmIt) {
    const LossCase c = GetParam();
    ASSERT_TRUE(ConnectToLive());
    // Both sources answer; the installer picks one, whose settings are read.
    ASSERT_TRUE(RunUntil([&] { return model.ObdSource() == osBoth; }));
    model.ChangeObdSource(c.source);
    ASSERT_TRUE(RunUntil([&] { return !model.ObdSettingsAwaited(); }));
    Run(1000);
    ASSERT_NE(DevicePid(), kTypedPid);

    switch (c.at) {
    case WriteAt::Queued:
        // Saved while a request is on the line: the write waits behind it.
        if (c.loss == Loss::SilentLine) bus.faults().silent = true;
        ASSERT_TRUE(RunUntil([&] { return !model.Transport->GetCurTxItem().AwaitsNothing(); }));
        SavePid();
        ASSERT_TRUE(Queued());
        break;
    case WriteAt::OnTheLine:
        // Saved between two requests: the write goes out at once. The simulator answers a request as its last
        // byte comes, so the line falls silent at the click.
        ASSERT_TRUE(RunUntil(
            [&] { return model.Transport->GetCurTxItem().AwaitsNothing() && model.Transport->GetTxQue().empty(); }));
        if (c.loss == Loss::SilentLine) bus.faults().silent = true;
        SavePid();
        ASSERT_TRUE(RunUntil([&] { return OnTheLine(); }, 1000));
        break;
    case WriteAt::Answered:
        SavePid();
        ASSERT_TRUE(RunUntil([&] { return DevicePid() == kTypedPid && !Queued() && !OnTheLine(); }));
        if (c.loss == Loss::SilentLine) bus.faults().silent = true;
        break;
    }
    const int started = Count(ceConnectStarted);
    if (c.loss == Loss::PortClosed) {
        model.Disconnect();
    } else {
        ASSERT_TRUE(RunUntil([&] { return Count(ceConnectStarted) > started; }));
        // Further rounds of the connect procedure on the silent line.
        Run(3000);
        bus.faults().silent = false;
    }
    const bool unconfirmed = c.at != WriteAt::Answered;
    EXPECT_EQ(Count(ceSettingsWritesLost), unconfirmed ? 1 : 0);
    if (unconfirmed) {
        EXPECT_EQ(model.LostSettingsWrites(), (std::vector<model::SettingsWrite>{{Device(), kFirstUserPid, 4}}));
    }

    // The next connection reads the values again and sends nothing of the lost write.
    if (c.loss == Loss::PortClosed) model.Connect();
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
    Run(2000);
    EXPECT_EQ(Count(ceSettingsWritesLost), unconfirmed ? 1 : 0) << "told once per loss";
    // A silent device still takes what it hears: the notice says that the write was not confirmed, not that the
    // device lacks it.
    if (c.at == WriteAt::Answered) {
        EXPECT_EQ(DevicePid(), kTypedPid);
    }
}

INSTANTIATE_TEST_SUITE_P(SourcesAndMoments, LostSettingsWrite,
                         ::testing::Values(LossCase{osController, WriteAt::Queued, Loss::SilentLine},
                                           LossCase{osController, WriteAt::OnTheLine, Loss::SilentLine},
                                           LossCase{osController, WriteAt::Answered, Loss::SilentLine},
                                           LossCase{osModule, WriteAt::Queued, Loss::SilentLine},
                                           LossCase{osModule, WriteAt::OnTheLine, Loss::SilentLine},
                                           LossCase{osModule, WriteAt::Answered, Loss::SilentLine},
                                           LossCase{osController, WriteAt::Queued, Loss::PortClosed},
                                           LossCase{osController, WriteAt::OnTheLine, Loss::PortClosed},
                                           LossCase{osController, WriteAt::Answered, Loss::PortClosed},
                                           LossCase{osModule, WriteAt::Queued, Loss::PortClosed},
                                           LossCase{osModule, WriteAt::OnTheLine, Loss::PortClosed},
                                           LossCase{osModule, WriteAt::Answered, Loss::PortClosed}),
                         Name);

}  // namespace
