// The installer's change still in progress in a settings control (a wheel gesture whose end is still to come,
// the spinner's button held, text typed without Enter) against the simulated controller in process on virtual
// time. When the link goes, the control greys and the change is refused visibly: told over the control's window,
// the device's value shown again, nothing written then or on the next link. A settings refresh while the
// installer types (the OBD source's own settings arriving) leaves his text for his Enter, which writes it.
#include <QLineEdit>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SettingsPageFixture.h"
#include "controls/Spinner.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "session/BothObdSources.h"

namespace change_in_progress_test {

using settings_page_test::Control;
using settings_page_test::SettingsPage;
using Vcl::Ixenctrls::TSpinner;

constexpr int kSwitchOverTemperature = 32, kRpmSwitchOver = 36;
constexpr const char* kSwitchOverPanel = "grdpnlPrzelaczenieGaz";
using gui_test::kNotWritten;

QLineEdit* EditOf(Control* c) { return c->Spinner()->findChild<QLineEdit*>(QStringLiteral("edit")); }
QWidget* ButtonOf(Control* c) { return c->Spinner()->findChild<QWidget*>(QStringLiteral("button")); }

// "2500" typed over the whole text, as a click into the edit selects it all; no Enter.
void TypeWithoutEnter(Control* c) {
    EditOf(c)->selectAll();
    gui_test::TypeText(EditOf(c), QStringLiteral("2500"));
}

struct TLostChange {
    const char* name;
    int setting;
    std::function<void(Control*)> change;
    bool silentLine;  // the line falls silent, else the installer disconnects
};

void PrintTo(const TLostChange& c, std::ostream* out) { *out << c.name; }

struct ChangeInProgressWhenTheLinkGoes : SettingsPage, ::testing::WithParamInterface<TLostChange> {};

TEST_P(ChangeInProgressWhenTheLinkGoes, IsRefusedVisiblyAsTheControlGreysAndNeverWritten) {
    const TLostChange& lost = GetParam();
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    Control* c = At(lost.setting, kSwitchOverPanel);
    TSpinner* spinner = c->Spinner();
    ASSERT_TRUE(spinner->isEnabled());
    const int stored = model.GetSetting(lost.setting).value;
    const std::string shown = spinner->Text();

    lost.change(c);
    ASSERT_NE(spinner->Text(), shown) << "the change shows";
    bus.clearLog();
    if (lost.silentLine) {
        bus.faults().silent = true;
        ASSERT_TRUE(RunUntil([&] { return !spinner->isEnabled(); }, 60000)) << "greyed once the link is lost";
    } else {
        model.Disconnect();
        ASSERT_FALSE(spinner->isEnabled()) << "greyed";
        EXPECT_TRUE(warnings.empty()) << "told on the window's next turn, not inside the refresh that greyed it";
    }
    ASSERT_TRUE(RunUntil([&] { return !warnings.empty(); }, 1));
    EXPECT_EQ(warnings, std::vector<std::string>{kNotWritten});
    EXPECT_EQ(owners, std::vector<QWidget*>{c->window()});
    EXPECT_EQ(order, std::vector<std::string>{"warn"}) << "no write's follow-up";
    EXPECT_EQ(c->Value(), stored);
    EXPECT_EQ(spinner->Position(), stored);
    EXPECT_EQ(spinner->Text(), shown) << "the device's value shown again";
    EXPECT_FALSE(EditOf(c)->isModified());
    EXPECT_EQ(model.GetSetting(lost.setting).value, stored);
    Run(1000);  // past the wheel gesture's and the button's repeat times
    EXPECT_EQ(warnings.size(), 1u) << "told once";

    if (lost.silentLine) {
        bus.faults().silent = false;
        ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }, 60000)) << "set up again by itself";
    } else {
        ASSERT_TRUE(ConnectToLive());
    }
    Run(2000);
    EXPECT_EQ(Stored(lost.setting), stored);
    EXPECT_EQ(spinner->Text(), shown);
    for (const std::string& request : RequestLog())
        EXPECT_EQ(request.rfind("write area 8", 0), std::string::npos) << "nothing held to be sent later: " << request;
}

const TLostChange kLostChanges[] = {
    {"AWheelNotchThenDisconnectWithinTheGesture", kSwitchOverTemperature,
     [](Control* c) {
         gui_test::Wheel(c->Spinner(), c->Spinner()->rect().center(), 120);
         ASSERT_EQ(c->Spinner()->Position(), c->Value() + 1);
     },
     false},
    {"TheButtonHeldThenDisconnect", kSwitchOverTemperature,
     [](Control* c) {
         gui_test::MousePress(ButtonOf(c), QPoint(ButtonOf(c)->width() / 2, 2), Qt::LeftButton, Qt::LeftButton);
         ASSERT_EQ(c->Spinner()->Position(), c->Value() + 1);
     },
     false},
    {"TypedWithoutEnterThenDisconnect", kRpmSwitchOver, TypeWithoutEnter, false},
    {"TypedWithoutEnterThenASilentLine", kRpmSwitchOver, TypeWithoutEnter, true},
};
INSTANTIATE_TEST_SUITE_P(Changes, ChangeInProgressWhenTheLinkGoes, ::testing::ValuesIn(kLostChanges),
                         [](const ::testing::TestParamInfo<TLostChange>& param) { return param.param.name; });

// Both OBD sources answer; the installer types into "RPM switch-over" and, before his Enter, the source he
// picks has its own settings read (for the module also read again, as the window's OBD check does once the link
// is live). Every refresh those bring leaves his text; his Enter writes it to the controller.
struct TypedTextAsTheSourcesSettingsArrive : SettingsPage, ::testing::WithParamInterface<std::int32_t> {
    TypedTextAsTheSourcesSettingsArrive() { both_sources::SetUp(bus); }
};

TEST_P(TypedTextAsTheSourcesSettingsArrive, StaysForTheInstallersEnter) {
    const std::int32_t source = GetParam();
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(both_sources::Choose(*this, source == osModule ? osController : osModule));
    Run(1000);
    Control* rpm = At(kRpmSwitchOver, kSwitchOverPanel);
    QLineEdit* edit = EditOf(rpm);
    TypeWithoutEnter(rpm);
    const int refreshed = refreshes;

    model.ChangeObdSource(source);
    ASSERT_TRUE(RunUntil([&] { return !model.ObdSettingsAwaited(); }));
    if (source == osModule) {
        const int reads = Count(ceObdSettingsRead);
        ASSERT_TRUE(model.ObdRefresh());
        ASSERT_TRUE(RunUntil([&] { return Count(ceObdSettingsRead) > reads; }));
    }
    EXPECT_GT(refreshes, refreshed) << "the controls were refreshed as the settings came";
    EXPECT_EQ(edit->text(), QStringLiteral("2500"));
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(rpm->Value(), model.GetSetting(kRpmSwitchOver).value) << "the device's value under the typed text";

    int typed = 0;
    ASSERT_TRUE(rpm->Spinner()->GetPosition("2500", typed));
    ASSERT_NE(typed, model.GetSetting(kRpmSwitchOver).value);
    gui_test::KeyPress(edit, Qt::Key_Return);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    EXPECT_FALSE(edit->isModified());
    EXPECT_EQ(rpm->Spinner()->Position(), typed);
    EXPECT_EQ(model.GetSetting(kRpmSwitchOver).value, typed);
    EXPECT_TRUE(Arrives(kRpmSwitchOver, typed));
}

INSTANTIATE_TEST_SUITE_P(Sources, TypedTextAsTheSourcesSettingsArrive, ::testing::Values(osController, osModule),
                         [](const ::testing::TestParamInfo<std::int32_t>& param) {
                             return both_sources::SourceName(param.param);
                         });

}  // namespace change_in_progress_test
