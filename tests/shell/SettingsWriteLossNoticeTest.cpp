// The notice of settings writes a lost link took unconfirmed: each change named as the installer made it (the
// protocol dialog's fields, a setting by its name, a run of settings by its ids) with its device.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/ModulJezyka.h"
#include "shell/SettingsWriteLossNotice.h"

namespace {

using model::SettingsDevice;
using model::SettingsWrite;
using Lines = std::vector<std::string>;

const Lines kLanguage = {
    "[0]",
    "0 = 2",
    "[9]",
    "01500 = Gas level sensor",
    "01600 = Level 1",
    "01700 = Level 2",
    "02000 = MAF source",
    "02100 =",
    "[11]",
    "191 = Not confirmed:",
    "192 = OBD protocol: ECU address",
    "193 = OBD protocol: user PIDs",
    "194 = Settings",
    "195 = controller",
    "196 = OBD module",
};

struct NoticeCase {
    const char* what;
    std::vector<SettingsWrite> writes;
    Lines changes;
};

TEST(SettingsWriteLossNotice, NamesEachChangeAsTheInstallerMadeItOnItsDevice) {
    TModulJezyka language([](int) -> std::optional<Lines> { return kLanguage; });
    ASSERT_TRUE(language.LoadLanguage(ljEnglish));
    const NoticeCase cases[] = {
        {"the dialog's PIDs, each device",
         {{SettingsDevice::ObdModule, 208, 4}, {SettingsDevice::Controller, 208, 4}},
         {"OBD protocol: user PIDs (OBD module)", "OBD protocol: user PIDs (controller)"}},
        {"the dialog's address", {{SettingsDevice::Controller, 200, 4}}, {"OBD protocol: ECU address (controller)"}},
        {"the same bytes, one of them", {{SettingsDevice::ObdModule, 208, 1}}, {"Settings 208 (OBD module)"}},
        {"one setting by its name", {{SettingsDevice::Controller, 20, 1}}, {"MAF source (controller)"}},
        {"a few settings by their names",
         {{SettingsDevice::Controller, 15, 3}},
         {"Gas level sensor (controller)", "Level 1 (controller)", "Level 2 (controller)"}},
        {"one of them without a name", {{SettingsDevice::Controller, 20, 2}}, {"Settings 20-21 (controller)"}},
        {"a whole image", {{SettingsDevice::Controller, 0, 256}}, {"Settings 0-255 (controller)"}},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const shell::SettingsWriteLossNotice notice = shell::NoticeOfLostSettingsWrites(c.writes, language);
        EXPECT_EQ(notice.lead, "Not confirmed:");
        EXPECT_EQ(notice.changes, c.changes);
    }
}

}  // namespace
