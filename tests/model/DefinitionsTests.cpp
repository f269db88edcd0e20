// Settings, units and live-parameter definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "ModelFakes.h"

using namespace model_test;

namespace {

// Each setting has a 4-byte entry in the table image: byte 0 is the default, byte 1 the flags and
// bytes 2 and 3 the minimum and maximum. The record's flags for settings 9 and 15 read 0x11, which
// is flags 1 plus kind 1 shifted into bits 4-6 (0x10). The table image keeps only the bare flags
// byte, 1 for setting 9.
TEST(SettingDefinitions, RecordAndTableImageKeepTheirOwnFlags) {
    TSterownik m;
    // Kind 1 goes into bits 4-6 of the record; the table image keeps the flags as given.
    EXPECT_EQ(m.GetSetting(9).flags, 0x11);
    EXPECT_EQ(m.TableByte(9, 1), 1);
    EXPECT_EQ(m.GetSetting(15).flags, 0x11);
    // Setting 15's table entry holds default 0 and maximum 7.
    EXPECT_EQ(m.TableByte(15, 0), 0);
    EXPECT_EQ(m.TableByte(15, 3), 7);
    const auto& im = m.images();
    // Setting 32: default 163, flags 1, 138..218, unit 4, offset -128.
    EXPECT_EQ(im.settingValues[32], 163);
    // Entry 32 starts at byte 128 (32 x 4), so bytes 128, 130 and 131 hold the default 163,
    // minimum 138 and maximum 218.
    EXPECT_EQ(im.settingsTable[32 * 4 + 0], 163);
    EXPECT_EQ(im.settingsTable[32 * 4 + 2], 138);
    EXPECT_EQ(im.settingsTable[32 * 4 + 3], 218);
    const TNastawa& s32 = m.GetSetting(32);
    EXPECT_EQ(s32.value, 163);
    EXPECT_EQ(s32.offset, -128);
    EXPECT_EQ(s32.unit, 4);
    // The shown value is (raw + offset) x scale, here (163 - 128) x 1.0 = 35.0.
    EXPECT_DOUBLE_EQ((s32.value + s32.offset) * s32.scale, 35.0);
    EXPECT_EQ(m.GetSetting(104).format, "0.000");
    EXPECT_DOUBLE_EQ(m.GetSetting(104).scale, 0.025);
    // Setting 0 has no display format at all, unlike setting 104's three-decimal format.
    EXPECT_EQ(m.GetSetting(0).format, "");
}

// None of these ids is registered, so each keeps a zeroed element: default, maximum and scale stay
// 0.
TEST(SettingDefinitions, UnregisteredIdsKeepTheDefaultElement) {
    TSterownik m;
    for (int id : {10, 14, 31, 62, 150, 188, 235, 255, 259, 265, 270, 299}) {
        const TNastawa& s = m.GetSetting(id);
        EXPECT_EQ(s.defaultValue, 0) << id;
        EXPECT_EQ(s.maximum, 0) << id;
        EXPECT_EQ(s.scale, 0.0) << id;
    }
    EXPECT_EQ(m.GetSetting(31).flags, 0);
    // Registered runs: 190-231 and 260-262 each get the same definition.
    EXPECT_EQ(m.GetSetting(231).maximum, 255);
    EXPECT_EQ(m.GetSetting(262).maximum, 255);
    // Setting 268 has a definition of its own, with flags 1, even though 265 and 270 on either
    // side of it are unregistered.
    EXPECT_EQ(m.GetSetting(268).flags, 1);
}

// If 260 were stored modulo 256 it would land on index 4 (260 - 256), so both area images are
// checked at index 4 and at table byte 16 (4 x 4).
TEST(SettingDefinitions, IdsAbove255ExistOnlyAsRecords) {
    TSterownik m;
    // Setting 260 has no byte in the area images: its neighbours keep their own values.
    m.StoreSettingValue(260, 77);
    EXPECT_EQ(m.GetSetting(260).value, 77);
    EXPECT_EQ(m.images().settingValues[4], 0);
    EXPECT_EQ(m.images().settingsTable[4 * 4], 0);
}

// A write through the reference returned for id 300 or -1 does not survive to the next lookup, so
// reading 300 again still gives 0. The setters and DefineSetting are given out-of-range ids only
// to show that the calls return without effect. Unit 60 and live parameters 256 and -1 come back
// as the id-0 element.
TEST(SettingDefinitions, IdsOutsideTheTableAreHarmless) {
    TSterownik m;
    m.GetSetting(300).value = 5;
    m.GetSetting(-1).value = 5;
    EXPECT_EQ(m.GetSetting(300).value, 0);
    m.SetSettingValue(1000, 3);
    m.StoreSettingValue(-4, 3);
    m.DefineSetting(400, 1, 1, 0, 1, 0, 1, 0, "", 0);
    EXPECT_EQ(m.GetUnit(60).id, 0);
    EXPECT_EQ(m.GetLiveParameter(256).id, 0);
    EXPECT_EQ(m.GetLiveParameter(-1).id, 0);
}

// Setting 181 is visible by default, but setting 182 starts with flags 0 and is neither visible
// nor active.
TEST(SettingDefinitions, Setting182IsHiddenUntilTheControllerTableSaysSo) {
    TSterownik m;
    EXPECT_EQ(m.GetSetting(182).flags, 0);
    EXPECT_FALSE(m.GetSetting(182).visible);
    EXPECT_FALSE(m.GetSetting(182).active);
    EXPECT_TRUE(m.GetSetting(181).visible);
}

TEST(SettingDefinitions, TheControllersTableReplacesDefaultFlagsAndLimitsOnly) {
    TSterownik m;
    auto& table = m.images().settingsTable;
    // The same layout as the built-in entries: default, flags, minimum, maximum.
    const std::uint8_t entry32[4] = {150, 0x05, 140, 200};  // read-only, narrower limits
    std::copy(std::begin(entry32), std::end(entry32), table + 32 * 4);
    const std::uint8_t entry9[4] = {5, 0xA1, 4, 8};  // variant 2 in place of the built-in kind 1
    std::copy(std::begin(entry9), std::end(entry9), table + 9 * 4);
    const std::uint8_t entry10[4] = {3, 0x01, 1, 9};  // a setting the model has no definition of
    std::copy(std::begin(entry10), std::end(entry10), table + 10 * 4);
    std::fill(table, table + 4, 0);  // setting 0 switched off
    // This is set before the table is applied, to show that the table's byte 0 goes to the default
    // and leaves the current value alone.
    m.GetSetting(32).value = 170;

    // Each entry 0-255 of the table overwrites the default, flags, minimum and maximum of its
    // record. Offset, scale, unit, format and value are the model's own and stay as they were.
    m.ApplySettingsTable();

    const TNastawa& s32 = m.GetSetting(32);
    EXPECT_EQ(s32.defaultValue, 150);
    EXPECT_EQ(s32.flags, 0x05);
    EXPECT_EQ(s32.minimum, 140);
    EXPECT_EQ(s32.maximum, 200);
    // What the model adds to the controller's bytes stays.
    EXPECT_EQ(s32.value, 170);
    EXPECT_EQ(s32.offset, -128);
    EXPECT_DOUBLE_EQ(s32.scale, 1.0);
    EXPECT_EQ(s32.unit, 4);
    EXPECT_EQ(m.GetSetting(104).format, "0.000");
    // The flags byte is taken whole, so 0xA1 replaces the built-in 0x11.
    EXPECT_EQ(m.GetSetting(9).flags, 0xA1);
    // An id the model never registered still takes its limits from the table.
    EXPECT_EQ(m.GetSetting(10).maximum, 9);
    // An all-zero entry leaves setting 0 with flags 0 and maximum 0.
    EXPECT_EQ(m.GetSetting(0).flags, 0);
    EXPECT_EQ(m.GetSetting(0).maximum, 0);
    // Records above 255 have no table entry.
    EXPECT_EQ(m.GetSetting(262).maximum, 255);
}

// Only ids 1-15, 17, 26 and 27 are registered units, and every name starts empty until it is set.
TEST(Units, RegisteredUnitsAndTheUnitSystem) {
    TSterownik m;
    for (int id = 0; id < 50; ++id) {
        const bool registered = (id >= 1 && id <= 15) || id == 17 || id == 26 || id == 27;
        EXPECT_EQ(m.GetUnit(id).id, registered ? id : 0) << id;
        EXPECT_EQ(m.GetUnit(id).name, "") << id;
    }
    // As the main window's translation does it.
    m.SetUnitName(4, "°C");
    m.SetUnitName(26, "°F");
    m.SetUnitName(2, "bar");
    m.SetUnitName(27, "psi");
    // This copies each unit's name into the unitText of the settings and live parameters that use
    // it. Setting 32 and parameter 5 both use unit 4, so both read "°C".
    m.ApplyUnitNames();
    EXPECT_EQ(m.GetSetting(32).unitText, "°C");
    EXPECT_EQ(m.GetLiveParameter(5).unitText, "°C");

    // System 1 maps unit 4 to 26 and unit 2 to 27, and unitText follows without another
    // ApplyUnitNames. Unit 5 (volts, setting 3) has no counterpart and is left as it is.
    m.SetUnitSystem(1);
    EXPECT_EQ(m.GetSetting(32).unit, 26);
    EXPECT_EQ(m.GetSetting(32).unitText, "°F");
    EXPECT_EQ(m.GetSetting(7).unitText, "psi");
    EXPECT_EQ(m.GetLiveParameter(3).unit, 27);
    EXPECT_EQ(m.GetLiveParameter(3).unitText, "psi");
    EXPECT_EQ(m.GetSetting(3).unit, 5);

    // An unknown system number is still stored, but the unit ids keep whatever the previous system
    // gave them.
    m.SetUnitSystem(7);  // no such system: ids stay
    EXPECT_EQ(m.GetSetting(32).unit, 26);
    EXPECT_EQ(m.GetUnitSystem(), 7);

    // Going back to system 0 restores units 4 and 2 together with their names.
    m.SetUnitSystem(0);
    EXPECT_EQ(m.GetSetting(32).unitText, "°C");
    EXPECT_EQ(m.GetLiveParameter(3).unitText, "bar");
    // A parameter of unit 0 keeps an empty unit text; a slot of no parameter too.
    EXPECT_EQ(m.GetLiveParameter(0).unitText, "");
    EXPECT_EQ(m.GetSetting(0).unitText, "");
}

// 34 of the 256 parameter slots carry a non-zero id.
TEST(LiveParameters, RegisteredParameters) {
    TSterownik m;
    int registered = 0;
    for (int id = 0; id < 256; ++id)
        if (m.GetLiveParameter(id).id != 0) ++registered;
    EXPECT_EQ(registered, 34);
    const auto& rpm = m.GetLiveParameter(1);
    EXPECT_EQ(rpm.format, "#,##0");
    // Engine speed has a scale of 10, so a raw 291 shows as 2910.
    EXPECT_DOUBLE_EQ(rpm.scale, 10);
    EXPECT_EQ(rpm.unitSuffix, 0);
    const auto& rail = m.GetLiveParameter(12);
    EXPECT_FALSE(rail.available);
    EXPECT_FALSE(rail.shown);
    // Parameters 29-34 form group 2, and 29 shares setting 32's offset of -128.
    const auto& aux = m.GetLiveParameter(29);
    EXPECT_EQ(aux.group, 2);
    EXPECT_EQ(aux.offset, -128);
    EXPECT_EQ(m.GetLiveParameter(34).group, 2);
    EXPECT_EQ(m.GetLiveParameter(20).format, "0.0");
}

// Each injection channel owns two parameters starting at 13, so n channels make ids 13 to 12 + 2n
// available, e.g. 4 channels give 13-20. The count is capped at 8 (id 28), and 0 or a negative
// count leaves none of 13-28 available.
TEST(LiveParameters, InjectionTimeChannelsByCount) {
    struct Case {
        int channels;
        int lastAvailable;
    };
    for (Case c : {Case{4, 20}, Case{6, 24}, Case{8, 28}, Case{2, 16}, Case{0, 12}, Case{12, 28}, Case{-3, 12}}) {
        TSterownik m;
        m.SetInjectionTimeChannels(c.channels);
        for (int id = 13; id <= 28; ++id) {
            EXPECT_EQ(m.GetLiveParameter(id).available, id <= c.lastAvailable ? 1 : 0) << c.channels << ' ' << id;
            EXPECT_EQ(m.GetLiveParameter(id).shown, id <= c.lastAvailable ? 1 : 0) << c.channels << ' ' << id;
        }
    }
}

// Parameter 8 is re-enabled for every model even after it was cleared. Parameter 11 is dropped
// only for models 5, 19 and 41. Parameter 12 is kept only for model 7 variant 1 and for models 18
// and 9, so model 7 with variant 0 or 3 loses it.
TEST(LiveParameters, AvailabilityByModel) {
    struct Case {
        int model, variant;
        bool temperature, rail;
    };
    const Case cases[] = {
        {7, 1, true, true},   {7, 0, true, false},   {7, 3, true, false}, {2, 1, true, false},
        {5, 1, false, false}, {18, 1, true, true},   {12, 1, true, false}, {19, 1, false, false},
        {41, 1, false, false}, {9, 1, true, true},
    };
    for (const Case& c : cases) {
        TSterownik m;
        m.ControllerInfo().modelType = c.model;
        m.ControllerInfo().variant = c.variant;
        m.GetLiveParameter(8).available = 0;
        m.ApplyParameterAvailability();
        EXPECT_EQ(m.GetLiveParameter(8).available, 1);
        EXPECT_EQ(m.GetLiveParameter(11).available, c.temperature ? 1 : 0) << c.model;
        EXPECT_EQ(m.GetLiveParameter(12).available, c.rail ? 1 : 0) << c.model << ' ' << c.variant;
    }
}

TEST(LiveParameters, VisibleCountSkipsInjectionTimesAndAuxiliaryInputs) {
    TSterownik m;
    // 1-11 are available and shown; 12 is not; 13-28 and 29-34 never count.
    EXPECT_EQ(m.CountVisibleParameters(), 11);
    // Showing an auxiliary input, 30, does not change the count.
    m.GetLiveParameter(30).shown = 1;
    // Parameter 12 counts once it is both available and shown, which gives 12; hiding 3 brings the
    // count back to 11.
    m.GetLiveParameter(12).available = m.GetLiveParameter(12).shown = 1;
    EXPECT_EQ(m.CountVisibleParameters(), 12);
    m.GetLiveParameter(3).shown = 0;
    EXPECT_EQ(m.CountVisibleParameters(), 11);
}

// The scale is the identification byte divided by 1000: odd ids 13, 15, ... take byte 82 (4 gives
// 0.004) and even ids take byte 83 (100 gives 0.1).
TEST(LiveParameters, InjectionTimeScalesComeFromTheIdentification) {
    TSterownik m;
    m.images().identification[82] = 4;
    m.images().identification[83] = 100;
    m.ApplyInjectionTimeScales();
    for (int id = 13; id <= 28; ++id)
        EXPECT_DOUBLE_EQ(m.GetLiveParameter(id).scale, id % 2 ? 0.004 : 0.1) << id;
}

// Mode 1 keeps AFR display on parameter 7 only, mode 2 on 8 only and mode 3 on both. Switched off,
// both are cleared whatever the mode; both start at 1, so every case also shows the clearing.
TEST(LiveParameters, LambdaDisplayMode) {
    struct Case {
        bool on;
        int mode;
        int afr7, afr8;
    };
    for (Case c : {Case{true, 1, 1, 0}, Case{true, 2, 0, 1}, Case{true, 3, 1, 1}, Case{false, 1, 0, 0}}) {
        TSterownik m;
        m.GetLiveParameter(7).afrDisplay = m.GetLiveParameter(8).afrDisplay = 1;
        m.SetLambdaDisplayMode(c.on, c.mode);
        EXPECT_EQ(m.GetLiveParameter(7).afrDisplay, c.afr7) << c.mode;
        EXPECT_EQ(m.GetLiveParameter(8).afrDisplay, c.afr8) << c.mode;
    }
}

// Records each AddItem tag in order and counts the Clear calls.
struct MenuRecorder : model::ParameterMenu {
    void Clear() override { items.clear(), ++clears; }
    void AddItem(int tag) override { items.push_back(tag); }
    std::vector<int> items;
    int clears = 0;
};

TEST(LiveParameters, MenuListsAvailableParametersOutsideGroupTwo) {
    TSterownik m;
    MenuRecorder menu;
    // A stale entry before the build shows that Clear runs first and removes it.
    menu.items = {99};
    m.SetInjectionTimeChannels(4);
    // With 4 channels, 13-20 are available. Parameter 12 is unavailable by default and group 2
    // (29-34) is never listed, so the menu holds 1-11 and 13-20.
    m.BuildParameterMenu(menu);
    EXPECT_EQ(menu.clears, 1);
    std::vector<int> expected;
    for (int id = 1; id <= 20; ++id)
        if (id != 12) expected.push_back(id);
    EXPECT_EQ(menu.items, expected);
}

}  // namespace

#include "model/UnitConversion.h"

namespace {

TEST(Units, DisplayValuesFollowTheUnitSystem) {
    TSterownik m;
    // Setting 7 is 100 x 0.01 = 1.0 bar.
    EXPECT_DOUBLE_EQ(DisplayValue(m.GetSetting(32)), 35.0);  // raw 163, offset -128
    EXPECT_DOUBLE_EQ(DisplayValue(m.GetSetting(7)), 1.0);    // 100 x 0.01 bar
    m.SetUnitSystem(1);
    // 35 °C becomes 35 x 9 / 5 + 32 = 95 °F, and 1.0 bar becomes its psi equivalent.
    EXPECT_DOUBLE_EQ(DisplayValue(m.GetSetting(32)), 95.0);
    EXPECT_DOUBLE_EQ(DisplayValue(m.GetSetting(7)), 14.50376807894691);
    EXPECT_DOUBLE_EQ(DisplayValue(m.GetSetting(3)), 3.6);  // volts: unchanged
    // -40 is the point where both scales agree.
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(-40), -40);
}

}  // namespace
