// The permanent switch-off of a gas injector against the simulated controller:
// the right click on a gas name writes the injector's bit of setting 179, the
// item shows the alarm and the bottom panel strikes the injector out.
#include "pages/InjectorSwitchOff.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "controls/Afr.h"
#include "gui_common/EnglishTexts.h"
#include "gui_common/GuiEvents.h"
#include "pages/ReadingsPanel.h"
#include "pages/SettingsControls.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kSwitchedOffInjectors = 179;
constexpr int kCapabilities = 118;
// Virtual milliseconds a setting's write takes at most to reach the controller, with room to spare.
constexpr unsigned kWriteTime = 5000;

using gui_test::EnglishTexts;

struct SwitchOff : InProcessSession, EnglishTexts {
    TAfr afr;
    TReadingsPanel readings{model, language, afr};
    TSettingsControls settings{model, language};
    QWidget containers;
    TInjectorSwitchOff switchOff{model, readings, settings};
    bool allowed = true;
    std::vector<std::string> warnings;

    SwitchOff() {
        readings.CreateFixedItems();
        readings.BottomPanel()->resize(640, 260);
        settings.CreateAll([this](const TSettingControlEntry&) { return &containers; });
        switchOff.Allowed = [this] { return allowed; };
        switchOff.Warn = [this](QWidget*, const std::string& text) { warnings.push_back(text); };
        switchOff.CorrectionsActive = [] { return false; };
        readings.Hooks.ToggleInjectorSwitchOff = [this](int index) { return switchOff.Toggle(index); };
    }
    std::uint8_t Stored(int id) { return bus.master().memory().area(8)[id]; }
    bool Live(bool firmwareKnowsSwitchOff) {
        std::uint8_t& capabilities = bus.master().memory().area(8)[kCapabilities];
        capabilities = firmwareKnowsSwitchOff ? (capabilities | 1) : (capabilities & ~1);
        if (!ConnectToLive()) return false;
        Run(1500);
        readings.ShowReadingsPanel(true);
        return true;
    }
};

TEST_F(SwitchOff, ToggleWritesTheInjectorsBitAndMarksIt) {
    ASSERT_TRUE(Live(true));
    ASSERT_EQ(Stored(kSwitchedOffInjectors) & 2, 0);
    EXPECT_TRUE(switchOff.Toggle(1));
    EXPECT_TRUE(readings.InjectionItem(2)->Alarm());
    EXPECT_TRUE(model.IsInjectorSwitchedOff(1));
    EXPECT_TRUE(RunUntil([&] { return (Stored(kSwitchedOffInjectors) & 2) != 0; }, 5000));
    const TReadingRow& row = readings.InjectionRows()[1];
    EXPECT_TRUE(row.cells[1].name->font().strikeOut());
    EXPECT_TRUE(row.check->isHidden());

    EXPECT_TRUE(switchOff.Toggle(1));
    EXPECT_FALSE(readings.InjectionItem(2)->Alarm());
    EXPECT_TRUE(RunUntil([&] { return (Stored(kSwitchedOffInjectors) & 2) == 0; }, 5000));
    EXPECT_FALSE(row.cells[1].name->font().strikeOut());
    EXPECT_TRUE(warnings.empty());
}

// A right click switches an injector off for good without a question: only the gas time's name takes it, in
// the bottom panel's injection row and in the side column's item; the value and the colour mark beside it, and
// every petrol cell, leave the controller's setting alone.
TEST_F(SwitchOff, OnlyTheGasNameTakesTheRightClick) {
    ASSERT_TRUE(Live(true));
    const TReadingRow& row = readings.InjectionRows()[1];  // cylinder 2: injector bit 2
    ASSERT_FALSE(row.row->isHidden());
    const TReadingCell& petrol = row.cells[0];
    const TReadingCell& gas = row.cells[1];
    auto* item = readings.InjectionItem(2);
    const struct {
        const char* cell;
        QWidget* widget;
        bool switches;
    } cases[] = {
        {"bottom panel, petrol colour mark", petrol.mark, false},
        {"bottom panel, petrol name", petrol.name, false},
        {"bottom panel, petrol value", petrol.value, false},
        {"bottom panel, gas colour mark", gas.mark, false},
        {"bottom panel, gas value", gas.value, false},
        {"bottom panel, gas name", gas.name, true},
        {"side column, petrol name", item->First()->NameLabel(), false},
        {"side column, gas value", item->Second()->ValueLabel(), false},
        {"side column, gas name", item->Second()->NameLabel(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const int before = Stored(kSwitchedOffInjectors);
        gui_test::Click(c.widget, {2, 2}, Qt::RightButton);
        const int expected = c.switches ? before ^ 2 : before;
        EXPECT_EQ(model.GetSetting(kSwitchedOffInjectors).value, expected);
        EXPECT_EQ(item->Alarm(), (expected & 2) != 0);
        // What the controller holds once a write queued by the click has had its time.
        const bool landed = RunUntil([&] { return Stored(kSwitchedOffInjectors) != before; }, kWriteTime);
        EXPECT_EQ(landed, c.switches);
        EXPECT_EQ(Stored(kSwitchedOffInjectors), expected);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SwitchOff, RefusedWhileBusyAndWarnedWithoutTheFirmwareFunction) {
    ASSERT_TRUE(Live(false));
    allowed = false;
    EXPECT_FALSE(switchOff.Toggle(0));
    EXPECT_TRUE(warnings.empty());
    allowed = true;
    EXPECT_FALSE(switchOff.Toggle(0));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], language.MessageText(5));
    EXPECT_FALSE(readings.InjectionItem(1)->Alarm());
    EXPECT_FALSE(model.IsInjectorSwitchedOff(0));
    EXPECT_FALSE(switchOff.Toggle(8));  // no ninth injector
}

// A switch-off the link cannot carry (the link gone, as a right click came) is refused and told: nothing
// marked or stored, and nothing written on the next link.
TEST_F(SwitchOff, WithoutALinkTheSwitchOffIsRefusedVisibly) {
    ASSERT_TRUE(Live(true));
    model.Disconnect();
    Run(500);
    bus.clearLog();
    EXPECT_FALSE(switchOff.Toggle(1));
    EXPECT_EQ(warnings, std::vector<std::string>{language.MessageText(197)});
    EXPECT_FALSE(readings.InjectionItem(2)->Alarm());
    EXPECT_FALSE(model.IsInjectorSwitchedOff(1));
    ASSERT_TRUE(ConnectToLive());
    Run(1500);
    EXPECT_EQ(Stored(kSwitchedOffInjectors) & 2, 0);
    for (const std::string& request : RequestLog())
        EXPECT_NE(request.rfind("write area 8", 0), 0u) << request;
}

TEST_F(SwitchOff, CheckBoxesOfBothPlacesFollowTheirSwitch) {
    ASSERT_TRUE(Live(true));
    switchOff.EnableCheckboxes(false);
    EXPECT_FALSE(readings.InjectionItem(1)->CheckBox()->isEnabled());
    EXPECT_FALSE(readings.InjectionRows()[0].check->isEnabled());
    switchOff.EnableCheckboxes(true);
    EXPECT_TRUE(readings.InjectionRows()[0].check->isEnabled());
}

}  // namespace
