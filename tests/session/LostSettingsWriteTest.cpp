// A settings write the link loses before the device confirmed it: the user PIDs (or the ECU address) saved to the
// controller (its own OBD the source) or to the OBD module, the write still queued behind a request on the line,
// on the line unanswered, or answered, when the line falls silent or the port closes. The installer is told
// exactly when the device did not confirm the write, once per loss; nothing is sent again, the next connection
// reads the values.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/SettingNumbers.h"
#include "session/InProcessFixture.h"

namespace {

using model::setting::kEcuAddress;
using model::setting::kFirstUserPid;
using model::setting::kObdDialogFieldSize;
constexpr std::uint8_t kTypedPid = 0x1F;
// The writes as the devices receive them: the controller's write of area 8 by offset (class 2, message 8 x 16 +
// 15), the module's settings write.
constexpr unsigned kWriteClass = 2;
constexpr std::uint8_t kSettingValuesWrite = 0x8F, kModuleSettingsWrite = 140;

// When the line falls silent or the port closes: the write queued behind a request on the line, on the line
// unanswered, or answered. Or the line falls silent as the write reaches the device, wherever it waited: the
// device takes it and its answer never comes; or right behind it, the write's answer the line's last.
enum class WriteAt { Queued, OnTheLine, Answered, ReachedTheDevice, LastAnswered };
enum class Loss { SilentLine, PortClosed };
// What the protocol dialog saved.
enum class Saved { Pid, Address };

struct LossCase {
    std::int32_t source;
    WriteAt at;
    Loss loss;
    Saved saved = Saved::Pid;
};

// The case's name, as ctest lists it.
std::string Name(const ::testing::TestParamInfo<LossCase>& info) {
    static const char* const kAt[] = {"Queued", "OnTheLine", "Answered", "ReachedTheDevice", "LastAnswered"};
    const LossCase& c = info.param;
    return std::string(c.source == osController ? "Controller" : "Module") +
           (c.saved == Saved::Address ? "Address" : "") + kAt[int(c.at)] +
           (c.loss == Loss::SilentLine ? "SilentLine" : "PortClosed");
}

struct LostSettingsWrite : InProcessSession, ::testing::WithParamInterface<LossCase> {
    model::SettingsDevice Device() const {
        return GetParam().source == osController ? model::SettingsDevice::Controller : model::SettingsDevice::ObdModule;
    }
    // The first of the dialog's four settings saved.
    static unsigned First() { return GetParam().saved == Saved::Pid ? kFirstUserPid : kEcuAddress; }
    // The byte of the first setting saved that the device holds.
    std::uint8_t DeviceByte() {
        return GetParam().source == osController ? bus.master().memory().area(8)[First()]
                                                 : bus.obdModule()->settings[First()];
    }
    // What the save writes into that byte: the PID typed, or the next address.
    std::uint8_t Typed() {
        return GetParam().saved == Saved::Pid ? kTypedPid : std::uint8_t(model.GetSetting(kEcuAddress).value + 1);
    }
    model::UnconfirmedWrite TheWrite() const {
        return {Device(), First(), kObdDialogFieldSize, model::TWriter::AdvancedObd};
    }
    // The settings write a queue item carries, when it is this test's.
    bool IsTheWrite(const TTxQueItem& item) const {
        const std::optional<model::UnconfirmedWrite> write = model::UnconfirmedWriteOf(item);
        return write && *write == TheWrite();
    }
    // This test's write as the device receives it.
    static bool IsTheWrite(const sim::Request& r) {
        const bool module = r.target == sim::Target::ObdModule;
        if (module ? r.message != kModuleSettingsWrite
                   : r.target != sim::Target::Master || r.context() != kWriteClass || r.message != kSettingValuesWrite)
            return false;
        return r.data.size() >= 2 && unsigned(r.data[0] | r.data[1] << 8) == First();
    }
    bool Queued() const {
        for (const TTxQueItem& item : model.Transport->GetTxQue())
            if (IsTheWrite(item)) return true;
        return false;
    }
    bool OnTheLine() const { return IsTheWrite(model.Transport->GetCurTxItem()); }
    // The PID typed into the protocol dialog's first field and saved, the others as the source holds them; or
    // the next ECU address typed and saved.
    void Save() {
        std::string texts[4];
        for (int i = 0; i < 4; ++i) {
            char text[3];
            std::snprintf(text, sizeof text, "%02X", unsigned(model.GetSetting(kFirstUserPid + i).value));
            texts[i] = text;
        }
        if (GetParam().saved == Saved::Address) {
            char address[9];
            std::snprintf(address, sizeof address, "%08X", unsigned(model.GetEcuAddress() + 1));
            ASSERT_TRUE(model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd(address, texts)));
            return;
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
    const std::uint8_t typed = Typed();
    ASSERT_NE(DeviceByte(), typed);

    switch (c.at) {
    case WriteAt::Queued:
        // Saved while a request is on the line: the write waits behind it.
        if (c.loss == Loss::SilentLine) bus.faults().silent = true;
        ASSERT_TRUE(RunUntil([&] { return !model.Transport->GetCurTxItem().AwaitsNothing(); }));
        Save();
        ASSERT_TRUE(Queued());
        break;
    case WriteAt::OnTheLine:
        // Saved between two requests: the write goes out at once. The simulator answers a request as its last
        // byte comes, so the line falls silent at the click.
        ASSERT_TRUE(RunUntil(
            [&] { return model.Transport->GetCurTxItem().AwaitsNothing() && model.Transport->GetTxQue().empty(); }));
        if (c.loss == Loss::SilentLine) bus.faults().silent = true;
        Save();
        ASSERT_TRUE(RunUntil([&] { return OnTheLine(); }, 1000));
        break;
    case WriteAt::Answered:
        Save();
        ASSERT_TRUE(RunUntil([&] { return DeviceByte() == typed && !Queued() && !OnTheLine(); }));
        if (c.loss == Loss::SilentLine) bus.faults().silent = true;
        break;
    case WriteAt::ReachedTheDevice:
        // Saved whatever is on the line: the line falls silent as the write reaches the device, which takes it.
        bus.faults().silentFrom = [](const sim::Request& r) { return IsTheWrite(r); };
        Save();
        ASSERT_TRUE(RunUntil([&] { return bus.faults().silent; }));
        break;
    case WriteAt::LastAnswered: {
        // The write answered, the request behind it (the read of the saved values) is the first the silent line
        // takes: the device confirmed the change.
        auto written = std::make_shared<bool>(false);
        bus.faults().silentFrom = [written](const sim::Request& r) {
            return std::exchange(*written, *written || IsTheWrite(r));
        };
        Save();
        ASSERT_TRUE(RunUntil([&] { return bus.faults().silent; }));
        break;
    }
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
    const bool unconfirmed = c.at != WriteAt::Answered && c.at != WriteAt::LastAnswered;
    EXPECT_EQ(Count(ceWritesLost), unconfirmed ? 1 : 0);
    if (unconfirmed) {
        EXPECT_EQ(model.LostWrites(), std::vector<model::UnconfirmedWrite>{TheWrite()});
    }

    // The next connection reads the values again and sends nothing of the lost write.
    if (c.loss == Loss::PortClosed) model.Connect();
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
    Run(2000);
    EXPECT_EQ(Count(ceWritesLost), unconfirmed ? 1 : 0) << "told once per loss";
    // A silent device still takes what it hears: the notice says that the write was not confirmed, not that the
    // device lacks it.
    if (c.at == WriteAt::Answered || c.at == WriteAt::ReachedTheDevice || c.at == WriteAt::LastAnswered) {
        EXPECT_EQ(DeviceByte(), typed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SourcesAndMoments, LostSettingsWrite,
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
                      LossCase{osModule, WriteAt::Answered, Loss::PortClosed},
                      LossCase{osController, WriteAt::ReachedTheDevice, Loss::SilentLine},
                      LossCase{osModule, WriteAt::ReachedTheDevice, Loss::SilentLine},
                      LossCase{osController, WriteAt::ReachedTheDevice, Loss::SilentLine, Saved::Address},
                      LossCase{osModule, WriteAt::ReachedTheDevice, Loss::SilentLine, Saved::Address},
                      LossCase{osController, WriteAt::LastAnswered, Loss::SilentLine},
                      LossCase{osModule, WriteAt::LastAnswered, Loss::SilentLine},
                      LossCase{osController, WriteAt::LastAnswered, Loss::SilentLine, Saved::Address},
                      LossCase{osModule, WriteAt::LastAnswered, Loss::SilentLine, Saved::Address}),
    Name);

}  // namespace
