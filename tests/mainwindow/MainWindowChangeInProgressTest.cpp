// The installer's change still in progress in a settings control of the whole main window, against the simulated
// controller behind its line. When the link goes (Disconnect within a wheel gesture's end, or with text typed and
// not entered; or the line falls silent) the control greys and the change is refused visibly: told over the
// window, the device's value shown again, nothing written then or on the link back. A settings refresh while the
// installer types (the OBD source's own settings arriving) leaves his text for his Enter, which writes it.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/Spinner.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"

namespace change_in_progress_test {

using mainwindow_test::MainWindowSession;
using Vcl::Ixenctrls::TKontrolkaNastaw;
using Vcl::Ixenctrls::TSpinner;

constexpr int kSwitchOverTemperature = 32, kRpmSwitchOver = 36;
constexpr const char* kSwitchOverPanel = "grdpnlPrzelaczenieGaz";
using gui_test::kNotWritten;

QLineEdit* EditOf(TKontrolkaNastaw* c) { return c->Spinner()->findChild<QLineEdit*>(QStringLiteral("edit")); }

// "2500" typed over the whole text in the field, which has the focus; no Enter.
void TypeWithoutEnter(TFrmGui& window, TKontrolkaNastaw* c) {
    QApplication::setActiveWindow(&window);
    EditOf(c)->setFocus(Qt::MouseFocusReason);
    EditOf(c)->selectAll();
    gui_test::TypeText(EditOf(c), QStringLiteral("2500"));
}

// A write of the controller's settings that covers the setting, in the simulator's log.
bool Wrote(sim::PtyServer& server, int setting) {
    return server.withBus([&](sim::Bus& onBus) {
        for (const sim::LoggedRequest& r : onBus.log()) {
            const sim::Request& q = r.request;
            if (q.format != 1 || q.toSlave() || q.context() != 2 || q.message != 0x8F || q.data.size() < 4) continue;
            const int first = q.data[0] | q.data[1] << 8, count = q.data[2] | q.data[3] << 8;
            if (setting >= first && setting < first + count) return true;
        }
        return false;
    });
}

enum class TLinkGoes { Disconnect, SilentLine };

struct TLostChange {
    const char* name;
    int setting;
    std::function<void(TFrmGui&, TKontrolkaNastaw*)> change;
    TLinkGoes goes;
};

void PrintTo(const TLostChange& c, std::ostream* out) { *out << c.name; }

struct MainWindowChangeInProgress : MainWindowSession, ::testing::WithParamInterface<TLostChange> {
    // The OBD check over: both sources answered, and the chooser, which takes the focus, was answered.
    void AwaitTheObdCheck(TFrmGui& window) {
        auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
        ASSERT_TRUE(PumpUntil([&] {
            if (chooser->isVisible()) chooser->btnWyborSterownik->click();
            return window.Sterownik->ObdSource() == osController && !window.Sterownik->ObdSettingsAwaited() &&
                   !chooser->isVisible();
        }));
    }
};

TEST_P(MainWindowChangeInProgress, WhenTheLinkGoesIsRefusedVisiblyAndNeverWritten) {
    const TLostChange& lost = GetParam();
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NO_FATAL_FAILURE(AwaitTheObdCheck(window));
    TKontrolkaNastaw* c = gui_test::SettingControl(window, lost.setting, kSwitchOverPanel);
    ASSERT_NE(c, nullptr);
    TSpinner* spinner = c->Spinner();
    ASSERT_TRUE(PumpUntil([&] { return spinner->isEnabled(); }));
    const int stored = window.Sterownik->GetSetting(lost.setting).value;
    const std::string shown = spinner->Text();
    boxes.clear(), owners.clear();

    lost.change(window, c);
    ASSERT_NE(spinner->Text(), shown) << "the change shows";
    server->withBus([](sim::Bus& onBus) { onBus.clearLog(); });
    QAction* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    if (lost.goes == TLinkGoes::Disconnect) {
        connect->trigger();  // within the wheel gesture: its end comes only from the window's loop
    } else {
        server->withBus([](sim::Bus& onBus) { onBus.faults().silent = true; });
    }
    ASSERT_TRUE(PumpUntil([&] { return !spinner->isEnabled(); })) << "greyed";
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); })) << "told";
    PumpUntil([] { return false; }, 500);  // past the wheel gesture's end
    EXPECT_EQ(boxes, std::vector<std::string>{kNotWritten});
    EXPECT_EQ(owners, std::vector<QWidget*>{&window});
    EXPECT_EQ(c->Value(), stored);
    EXPECT_EQ(spinner->Text(), shown) << "the device's value shown again";
    EXPECT_EQ(window.Sterownik->GetSetting(lost.setting).value, stored);

    if (lost.goes == TLinkGoes::Disconnect) {
        connect->trigger();
    } else {
        server->withBus([](sim::Bus& onBus) { onBus.faults().silent = false; });
    }
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(mainwindow_test::Stored(*server, lost.setting), stored);
    EXPECT_FALSE(Wrote(*server, lost.setting)) << "nothing held to be sent later";
    EXPECT_EQ(spinner->Text(), shown);
    window.PotwierdzZamkniecie = false;
}

const TLostChange kLostChanges[] = {
    {"AWheelNotchThenDisconnectWithinTheGesture", kSwitchOverTemperature,
     [](TFrmGui&, TKontrolkaNastaw* c) { gui_test::Wheel(c->Spinner(), c->Spinner()->rect().center(), 120); },
     TLinkGoes::Disconnect},
    {"TypedWithoutEnterThenDisconnect", kRpmSwitchOver, TypeWithoutEnter, TLinkGoes::Disconnect},
    {"TypedWithoutEnterThenASilentLine", kRpmSwitchOver, TypeWithoutEnter, TLinkGoes::SilentLine},
};
INSTANTIATE_TEST_SUITE_P(Changes, MainWindowChangeInProgress, ::testing::ValuesIn(kLostChanges),
                         [](const ::testing::TestParamInfo<TLostChange>& param) { return param.param.name; });

// The controller's own OBD switched off, the module the only source: once the link is live the window's OBD check
// reads the module's settings again, and their refresh came while the installer typed.
struct MainWindowTypedText : MainWindowSession {
    void Configure(sim::BusConfig& config) override { config.master.variant &= ~2; }
};

TEST_F(MainWindowTypedText, StaysThroughTheRefreshOfTheModulesSettingsForTheInstallersEnter) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    ASSERT_TRUE(PumpUntil([&] { return model.ObdSource() == osModule && !model.ObdSettingsAwaited(); }));
    TKontrolkaNastaw* rpm = gui_test::SettingControl(window, kRpmSwitchOver, kSwitchOverPanel);
    ASSERT_NE(rpm, nullptr);
    QLineEdit* edit = EditOf(rpm);
    TypeWithoutEnter(window, rpm);

    // A byte of the module's that tells its settings' next answer; the check reads them again.
    constexpr int kMarker = 211;
    server->withBus([](sim::Bus& onBus) { onBus.obdModule()->settings[kMarker] = 0x5E; });
    window.StartObdHandlingTimer();
    ASSERT_TRUE(PumpUntil([&] { return model.images().obdModuleSettings[kMarker] == 0x5E; }));
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(edit->text(), QStringLiteral("2500"));
    EXPECT_TRUE(edit->isModified());
    EXPECT_TRUE(edit->hasFocus());

    int typed = 0;
    ASSERT_TRUE(rpm->Spinner()->GetPosition("2500", typed));
    gui_test::KeyPress(edit, Qt::Key_Return);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    EXPECT_FALSE(edit->isModified());
    EXPECT_EQ(model.GetSetting(kRpmSwitchOver).value, typed);
    ASSERT_TRUE(PumpUntil([&] { return mainwindow_test::Stored(*server, kRpmSwitchOver) == typed; }));
    window.PotwierdzZamkniecie = false;
}

}  // namespace change_in_progress_test
