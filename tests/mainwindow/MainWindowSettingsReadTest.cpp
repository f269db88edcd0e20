// A reading of the setting values under way while the installer edits a
// setting on the settings page, end to end against the simulated controller.
#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "shell/PageRegistry.h"

#include <QRect>
#include <utility>
#include <vector>

namespace {

using mainwindow_test::MainWindowSession;

// The switch-over temperature: a plain one-byte setting on the settings page.
constexpr int kSetting = 36;

TEST_F(MainWindowSession, AnEditMadeWhileTheSettingsAreReadIsWhatThePageAndTheControllerHoldAfterwards) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    auto* control = gui_test::SettingControl(window, kSetting, "grdpnlPrzelaczenieGaz");
    ASSERT_NE(control, nullptr);
    const auto controllerByte = [&] {
        return server->withBus([](sim::Bus& b) { return int(b.master().memory().area(8)[kSetting]); });
    };
    const TNastawa& setting = model.GetSetting(kSetting);
    const int before = setting.value;
    ASSERT_EQ(controllerByte(), before);

    // A read asked for (as a save, an algorithm change or a command does), and
    // the edit made before its answer is in: the answer holds the old value.
    ASSERT_TRUE(PumpUntil([&] { return model.ReadSettingValues(); }));
    const int edited = before < setting.maximum ? before + 1 : before - 1;
    int position = edited;
    control->FireScroll(Vcl::Ixenctrls::scEndScroll, position);
    ASSERT_EQ(setting.value, edited);
    // The write goes out behind the read, so once the controller holds the
    // edit the read's answer has been taken in.
    ASSERT_TRUE(PumpUntil([&] { return controllerByte() == edited; }));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(setting.value, edited) << "the read brought the controller's old value back over the edit";
    EXPECT_EQ(control->Value(), edited);
    EXPECT_EQ(controllerByte(), edited);

    // A read asked for after the edit shows the controller's own values again:
    // here one the controller changed by itself meanwhile.
    const int changed = edited < setting.maximum ? edited + 1 : edited - 1;
    server->withBus([&](sim::Bus& b) { b.master().memory().area(8)[kSetting] = std::uint8_t(changed); });
    ASSERT_TRUE(PumpUntil([&] { return model.ReadSettingValues(); }));
    ASSERT_TRUE(PumpUntil([&] { return setting.value == changed; })) << setting.value;
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(control->Value(), changed);
    window.PotwierdzZamkniecie = false;
}

// A setting changed on the settings page leaves every list editor of the
// page as it stood: no list shrinks to its contents when the page refreshes.
TEST_F(MainWindowSession, ASettingChangeLeavesTheListsOfThePageTheirSize) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    window.resize(1024, 700);
    window.ShowTab(PageIndex(TPageId::Settings), true);
    PumpUntil([] { return false; }, 300);
    const auto lists = [&window] {
        std::vector<std::pair<int, QRect>> found;
        for (auto* control : gui_test::SettingControls(window))
            if (control->isVisible() && control->ComboBox()->isVisible())
                found.emplace_back(control->SettingId, control->ComboBox()->geometry());
        return found;
    };
    const auto before = lists();
    ASSERT_GT(before.size(), 3u);
    auto* control = gui_test::SettingControl(window, kSetting, "grdpnlPrzelaczenieGaz");
    ASSERT_NE(control, nullptr);
    const TNastawa& setting = window.Sterownik->GetSetting(kSetting);
    int position = setting.value < setting.maximum ? setting.value + 1 : setting.value - 1;
    control->FireScroll(Vcl::Ixenctrls::scEndScroll, position);
    PumpUntil([] { return false; }, 300);
    const auto after = lists();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].first);
        EXPECT_EQ(after[i], before[i]);
    }
}

}  // namespace
