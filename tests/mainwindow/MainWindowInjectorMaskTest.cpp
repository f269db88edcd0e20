// The injector boxes of the side column and of the bottom panel in the main window, connected to the simulated
// controller through the line: an injector box unticked, and before or after it, by 0, 5, 20 ms or 1 s, an
// injector switched off (from the bottom panel or in the gas injectors window), the cylinder count changed or
// "Default settings" (last: they take the settings the other rows need back to their defaults), each of which has
// the model send every channel on gas. At the end the boxes show the mask the controller holds, and an untick made
// after the write holds in the controller.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/Spinner.h"
#include "dialogs/FrmWtryskiwaczGazowy.h"
#include "dialogs/InjectorPictureRules.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "pages/ReadingIds.h"
#include "ui/ComponentTag.h"

namespace {

using mainwindow_test::kFirmwareOptions;
using mainwindow_test::kSwitchedOff;
using mainwindow_test::MainWindowSession;
using mainwindow_test::Stored;

constexpr int kCylinders = 1;
constexpr int kInjectors = 4;  // the simulated controller's channels
constexpr int kUnticked = 1;   // the box of injector 2
constexpr int kChannelMaskCommand = 2, kFactorySettingsCommand = 3;
constexpr int kAllChannels = 0xFF;

enum class TWrite { BottomPanelSwitchOff, InjectorsWindowSwitchOff, CylinderCount, FactorySettings };
enum class TOrder { UntickFirst, WriteFirst };

struct TRow {
    TWrite write;
    TOrder order;
    int delayMs;
};

std::string Describe(const TRow& row) {
    const char* writes[] = {"bottom panel switch-off", "injectors window switch-off", "cylinder count",
                            "default settings"};
    return std::string(writes[int(row.write)]) +
           (row.order == TOrder::UntickFirst ? " after the untick by " : " before the untick by ") +
           std::to_string(row.delayMs) + " ms";
}

struct MainWindowInjectorMask : MainWindowSession {
    int ControllerMask() {
        return server->withBus([](sim::Bus& onBus) { return int(onBus.master().engine().gasChannelMask); });
    }
    // The data bytes of the controller commands with this message the controller received since the log was
    // cleared.
    std::vector<int> CommandsReceived(int message) {
        return server->withBus([message](sim::Bus& onBus) {
            std::vector<int> data;
            for (const sim::LoggedRequest& r : onBus.log()) {
                const sim::Request& q = r.request;
                if (q.format == 1 && q.context() == 4 && q.message == message && q.data.size() == 1)
                    data.push_back(q.data[0]);
            }
            return data;
        });
    }
    std::vector<int> MasksReceived() { return CommandsReceived(kChannelMaskCommand); }
    static void Pump(int ms) {
        if (ms > 0) PumpUntil([] { return false; }, ms);
    }
};

TEST_F(MainWindowInjectorMask, TheBoxesShowTheMaskTheControllerHoldsAfterTheModelsOwnAndAnUntickAfterItStays) {
    server->withBus([](sim::Bus& onBus) { onBus.master().memory().area(8)[kFirmwareOptions] |= 1; });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;

    std::vector<QCheckBox*> side, bottom;
    const std::vector<gui_test::ReadingRow> rows = gui_test::BottomPanelRows(window, "GridPanel26");
    ASSERT_GE(rows.size(), std::size_t(kInjectors));
    for (int i = 0; i < kInjectors; ++i) {
        side.push_back(gui_test::InjectionItem(window, i + 1)->CheckBox());
        ASSERT_EQ(ui::Tag(rows[std::size_t(i)].names.front()), ReadingNameTag(13 + 2 * i))
            << "row of injector " << i + 1;
        bottom.push_back(rows[std::size_t(i)].check);
    }
    const auto shownEqualsHeld = [&](int held) {
        for (int i = 0; i < kInjectors; ++i)
            if (side[std::size_t(i)]->isChecked() != bool(held >> i & 1) ||
                bottom[std::size_t(i)]->isChecked() != bool(held >> i & 1))
                return false;
        return true;
    };
    const auto shown = [&] {
        std::string text;
        for (int i = 0; i < kInjectors; ++i)
            text += std::string(side[std::size_t(i)]->isChecked() ? "1" : "0") +
                    (bottom[std::size_t(i)]->isChecked() ? "1 " : "0 ");
        return text;
    };

    // The switch-offs: injector 4 from the bottom panel's gas time, injector 1 in the gas injectors window.
    QLabel* fourthGas = rows[3].names[1];
    gui_test::SettingControl(window, 9, "grdpnlKonfiguracjaInstalacji")->Button()->click();
    auto& injectors = *gui_test::Find<TFrmWtryskiwaczGazowy>(window, "FrmWtryskiwaczGazowy");
    ASSERT_TRUE(injectors.isVisible());
    QWidget* picture = injectors.Picture(0);
    const QPoint firstIcon((picture->width() - injectors::kNarrowWidth) / 2 + injectors::kIconLeft[0] + 14,
                           (picture->height() - injectors::kPictureHeight) / 2 + 20);
    Vcl::Ixenctrls::TKontrolkaNastaw* cylinders = gui_test::SettingControl(window, kCylinders, "grdpnlUstawieniaAuta");
    ASSERT_NE(cylinders, nullptr);
    const int cylindersAtStart = model.GetSetting(kCylinders).value;
    auto* factorySettings = gui_test::Find<QPushButton>(window, "btnNastawyFabryczne");
    ASSERT_NE(factorySettings, nullptr);

    std::vector<TRow> table;
    for (TWrite write : {TWrite::BottomPanelSwitchOff, TWrite::InjectorsWindowSwitchOff, TWrite::CylinderCount,
                         TWrite::FactorySettings})
        for (TOrder order : {TOrder::UntickFirst, TOrder::WriteFirst})
            for (int delay : {0, 5, 20, 1000})
                table.push_back({write, order, delay});

    int n = 0;
    for (const TRow& row : table) {
        SCOPED_TRACE(Describe(row));
        // The box ticked and its channel on gas in the controller, as the installer finds it.
        if (!side[kUnticked]->isChecked()) side[kUnticked]->click();
        ASSERT_TRUE(PumpUntil([&] { return ControllerMask() >> kUnticked & 1; }));
        ASSERT_TRUE(PumpUntil([&] { return shownEqualsHeld(ControllerMask()); })) << shown();
        QCheckBox* box = (n++ % 2 ? bottom : side)[kUnticked];
        const int switchedOff = Stored(*server, kSwitchedOff), cylinderCount = Stored(*server, kCylinders);
        const auto untick = [&] { box->click(); };
        const auto write = [&] {
            switch (row.write) {
            case TWrite::BottomPanelSwitchOff: gui_test::Click(fourthGas, {2, 2}, Qt::RightButton); break;
            case TWrite::InjectorsWindowSwitchOff:
                gui_test::MouseMove(picture, firstIcon, Qt::NoButton);
                gui_test::Click(picture, firstIcon);
                break;
            case TWrite::CylinderCount: {
                const int key = cylinderCount == cylindersAtStart ? Qt::Key_Down : Qt::Key_Up;
                gui_test::KeyDown(cylinders->Spinner(), key);
                gui_test::KeyUp(cylinders->Spinner(), key);
                break;
            }
            case TWrite::FactorySettings: factorySettings->click(); break;  // both questions answered yes
            }
        };
        const auto written = [&] {
            switch (row.write) {
            case TWrite::CylinderCount: return Stored(*server, kCylinders) != cylinderCount;
            case TWrite::FactorySettings: return !CommandsReceived(kFactorySettingsCommand).empty();
            default: return Stored(*server, kSwitchedOff) != switchedOff;
            }
        };
        server->withBus([](sim::Bus& onBus) { onBus.clearLog(); });
        if (row.order == TOrder::UntickFirst) {
            untick();
            Pump(row.delayMs);
            write();
        } else {
            write();
            Pump(row.delayMs);
            untick();
        }
        ASSERT_FALSE(box->isChecked());
        ASSERT_TRUE(PumpUntil(written)) << "the write reached the controller";
        // The controller got every channel on after the write, as it needs, and an untick made after the write
        // after that.
        const auto settled = [&] {
            const std::vector<int> masks = MasksReceived();
            const auto all = std::find(masks.begin(), masks.end(), kAllChannels);
            if (all == masks.end()) return false;
            return row.order == TOrder::UntickFirst
                       ? ControllerMask() == kAllChannels
                       : std::find_if(all, masks.end(), [](int mask) { return !(mask >> kUnticked & 1); }) !=
                             masks.end();
        };
        EXPECT_TRUE(PumpUntil(settled, 15000)) << ::testing::PrintToString(MasksReceived());
        EXPECT_TRUE(PumpUntil([&] { return shownEqualsHeld(ControllerMask()); }, 15000))
            << "shown " << shown() << " held " << ControllerMask();
        Pump(1000);
        const int held = ControllerMask();
        EXPECT_TRUE(shownEqualsHeld(held)) << "shown " << shown() << " held " << held;
        EXPECT_EQ(held >> kUnticked & 1, row.order == TOrder::UntickFirst ? 1 : 0) << "held " << held;
    }
    injectors.close();
    window.PotwierdzZamkniecie = false;
}

}  // namespace
