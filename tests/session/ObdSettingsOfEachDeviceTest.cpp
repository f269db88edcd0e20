// Both OBD sources answer, each with OBD settings of its own (session/BothObdSources.h): a settings file saved and
// its settings section uploaded, and the erase counter reset, with either source, leave each device its own OBD
// settings plus the installer's change, on the simulated controller and module in process on virtual time.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/ArchiveFiles.h"
#include "session/BothObdSources.h"

namespace {

namespace fs = std::filesystem;
using both_sources::ControllerObd;
using both_sources::ModuleObd;
using both_sources::ObdBytes;
using both_sources::ObdOf;

struct EachDeviceObdSettings : InProcessSession {
    const fs::path dir = fs::temp_directory_path() / ("halvane-obd-files-" + std::to_string(::getpid()));
    ObdBytes controller, module;  // each device's OBD settings as set up

    EachDeviceObdSettings() {
        both_sources::SetUp(bus);
        controller = ControllerObd(bus);
        module = ModuleObd(bus);
        fs::create_directories(dir);
    }
    ~EachDeviceObdSettings() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // The chosen source's settings read again: the model shows what the device holds.
    void ReadSourceAgain(std::int32_t source) {
        if (source == osModule)
            model.ReadObdModuleSettings();
        else
            model.ReadSettingValues();
    }
};

struct FileCase {
    std::int32_t saved, uploaded;  // the source while the file is saved, and while its settings are uploaded
};

struct SettingsFileWithObdSource : EachDeviceObdSettings, ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileWithObdSource, HoldsEachDevicesOwnAndItsUploadWritesOnlyTheControllersOwn) {
    const FileCase c = GetParam();
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(both_sources::Choose(*this, c.saved));
    Run(1000);
    const std::string file = (dir / "car.wSet").string();
    model.SaveArchive(akSettings, file);
    ASSERT_EQ(Count(ceArchiveSaved), 1);

    // The file as this program reads it: its settings section is the controller's own, and the module entry
    // (saved only with the module as the source) the module's.
    {
        TSterownik reader;
        reader.LoadArchive(akSettings, file, false);
        EXPECT_EQ(ObdOf(reader.images().settingValues), controller) << "the file's settings section";
        if (c.saved == osModule) {
            EXPECT_EQ(ObdOf(reader.images().obdModuleSettings), module) << "its module entry";
        }
    }

    // The controller changed since (one OBD setting, one other); the file's settings section then goes back to it.
    sim::Bytes& memory = bus.master().memory().area(8);
    const std::uint8_t other = memory[40];
    memory[40] = std::uint8_t(other + 3);
    memory[both_sources::kEcuAddress] = 0x5B;
    if (c.uploaded != c.saved) {
        model.ChangeObdSource(c.uploaded);
        ASSERT_TRUE(RunUntil([&] { return !model.ObdSettingsAwaited(); }));
        Run(1000);
    }
    auto& chosen = model.ArchiveState().uploadSections;
    chosen.fill(0);
    chosen[model::usSettings] = 1;
    model.LoadArchive(akSettings, file, true);
    ASSERT_EQ(Count(ceUploadStarted), 1);
    ASSERT_TRUE(RunUntil([&] { return model.GetUploadStepsDone() == model.GetUploadStepCount(); }));
    model.FinishSettingsUpload();
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
    RunUntil([&] {
        return ObdOf(model.images().settingValues) == ControllerObd(bus) &&
               ObdOf(model.images().obdModuleSettings) == ModuleObd(bus);
    });

    EXPECT_EQ(memory[40], other);
    both_sources::ExpectEachHolds(*this, controller, module);
}

INSTANTIATE_TEST_SUITE_P(BothAnswer, SettingsFileWithObdSource,
                         ::testing::Values(FileCase{osController, osController}, FileCase{osController, osModule},
                                           FileCase{osModule, osModule}, FileCase{osModule, osController}),
                         [](const auto& param) {
                             return std::string("SavedWith") + both_sources::SourceName(param.param.saved) +
                                    "UploadedWith" + both_sources::SourceName(param.param.uploaded);
                         });

struct EraseCounterReset : EachDeviceObdSettings, ::testing::WithParamInterface<std::int32_t> {};

// The OBD page shows the source's count of codes erased by itself; its reset zeroes that count, and the other
// device keeps its own.
TEST_P(EraseCounterReset, ZeroesTheSourcesCountAndLeavesTheOthers) {
    const std::int32_t source = GetParam();
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(both_sources::Choose(*this, source));
    Run(1000);
    const bool onModule = source == osModule;
    ASSERT_EQ(model.GetSetting(both_sources::kEraseCounter).value, onModule ? 7 : 3);

    ASSERT_TRUE(model.ResetObdEraseCounter());
    EXPECT_EQ(model.GetSetting(both_sources::kEraseCounter).value, 0);
    constexpr std::size_t kCounterAt = both_sources::kEraseCounter - both_sources::kFirstObd;
    (onModule ? module : controller)[kCounterAt] = 0;
    ASSERT_TRUE(RunUntil([&] { return (onModule ? ModuleObd(bus) : ControllerObd(bus))[kCounterAt] == 0; }));
    ReadSourceAgain(source);
    Run(2000);
    EXPECT_EQ(model.GetSetting(both_sources::kEraseCounter).value, 0) << "read again from the source";
    both_sources::ExpectEachHolds(*this, controller, module);
}

INSTANTIATE_TEST_SUITE_P(BothAnswer, EraseCounterReset, ::testing::Values(osController, osModule),
                         [](const auto& param) { return std::string(both_sources::SourceName(param.param)); });

}  // namespace
