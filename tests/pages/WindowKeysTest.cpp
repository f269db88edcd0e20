// The main window's keys and the administration password without a window:
// the page keys as the options keep them, the order of the key-up rules,
// auto-repeat, and the password's record and growing delay on virtual time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/SwitchPanelInfo.h"
#include "pages/AdminAccess.h"
#include "pages/HotKeys.h"
#include "pages/WindowKeys.h"
#include "platform/VirtualTime.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

namespace fs = std::filesystem;

TEST(HotKeys, LoadedInTheirOrderAndMatchedFirstToLast) {
    const std::map<std::string, std::int32_t> stored = {{"H_KEY_0", 'Z'}, {"H_KEY_1", 'A'}, {"H_KEY_2", 'B'},
                                                        {"H_KEY_3", 'C'}, {"H_KEY_4", 'M'}, {"H_KEY_5", 'O'},
                                                        {"H_KEY_6", 'E'}};
    std::vector<std::string> asked;
    const THotKeyMap keys = LoadHotKeyMap([&](const std::string& name) {
        asked.push_back(name);
        return stored.at(name);
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"H_KEY_0", "H_KEY_1", "H_KEY_2", "H_KEY_3", "H_KEY_4", "H_KEY_5",
                                               "H_KEY_6"}));
    EXPECT_EQ(keys.at(0), 'Z') << "number 0 is read and kept, for no page";
    // Vehicle, settings, calibration, oscilloscope (number 5), maps (number 4), errors.
    const THotKeyCodes pages = PageKeys(keys);
    EXPECT_EQ(pages, (THotKeyCodes{'A', 'B', 'C', 'O', 'M', 'E'}));
    struct Case {
        THotKeyCodes keys;
        std::int32_t key;
        int page;
    };
    const Case cases[] = {
        {pages, 'O', 3},
        {pages, 'M', 4},
        {pages, 'Z', -1},                          // number 0 opens nothing
        {{'X', 0, 'X', 0, 0, 0}, 'X', 0},          // two pages with one key: the first wins
        {{0, 0, 0, 0, 0, 0}, 0, -1},               // no key never matches
        {{'1', '2', 0, 0, 0, '9'}, '9', 5},
    };
    for (const Case& c : cases) EXPECT_EQ(HotKeyPage(c.keys, c.key), c.page) << char(c.key);
}

TEST(HotKeys, AdministrationKeysAndTheSwitchPanelsSerialWithDate) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool admin;
    };
    const Case cases[] = {
        {Qt::Key_F9, Qt::AltModifier, true},
        {Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_F9, Qt::AltModifier | Qt::ControlModifier, true},
        {Qt::Key_F9, Qt::NoModifier, false},
        {Qt::Key_F9, Qt::ControlModifier, false},
        {Qt::Key_F9, Qt::ShiftModifier, false},
        {Qt::Key_F8, Qt::AltModifier, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAdministrationKey(c.key, c.mods), c.admin) << int(c.mods);

    // The panel sends its program state at byte 8, its serial number at bytes 9-40 and year - 2000,
    // month and day at bytes 41-43, right after the serial field.
    std::uint8_t info[model::switchinfo::kSize] = {};
    const std::string serial = "PANEL-0042-RGB-000000000000000XZ";
    ASSERT_EQ(serial.size(), 32u);
    info[8] = 1;
    std::copy(serial.begin(), serial.end(), info + 9);
    info[41] = 24;
    info[42] = 3;
    info[43] = 7;
    EXPECT_EQ(SwitchPanelSerialWithDate(info), serial + " (2024-03-07)");
}

struct KeysFixture : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("halvane-keys-" + std::to_string(::getpid()));
    platform::ScopedVirtualTime clock;
    std::unique_ptr<TOpcjeProgramuRejestr> options;
    QWidget window;
    std::unique_ptr<TAdminAccess> access;
    std::unique_ptr<TWindowKeys> keys;
    std::vector<std::string> calls;
    std::string showing = SheetName(TPageId::Settings);
    bool busy = false;
    std::string typed;

    void SetUp() override {
        fs::remove_all(folder);
        options = std::make_unique<TOpcjeProgramuRejestr>();
        options->SetRootKey(folder.string());
        options->OpenKey(TOpcjeProgramuRejestr::kProgramKey);
        access = std::make_unique<TAdminAccess>(*options);
        keys = std::make_unique<TWindowKeys>(window, *access);
        keys->KlawiszeZakladek = {'V', 'S', 'K', 'O', 'M', 'E'};
        TWindowKeysHooks& h = keys->Hooks;
        h.SheetShowing = [this](const char* sheet) { return showing == sheet; };
        h.ShowSheet = [this](const char* sheet) { calls.push_back(std::string("show ") + sheet); };
        h.Busy = [this] { return busy; };
        h.OpenFile = [this](bool scope) { calls.push_back(scope ? "open scope" : "open settings"); };
        h.SaveFile = [this](bool scope) { calls.push_back(scope ? "save scope" : "save settings"); };
        h.ScopeKey = [this](int key, Qt::KeyboardModifiers mods) {
            calls.push_back("scope " + std::to_string(key) + (mods & Qt::ControlModifier ? " ctrl" : ""));
        };
        h.SwitchToPetrol = [this] { calls.push_back("petrol"); };
        h.ShowSwitchSerialWithDate = [this] { calls.push_back("serial"); };
        h.ShowAdminFeatures = [this] { calls.push_back("admin"); };
        h.AskPassword = [this] {
            calls.push_back("password?");
            return typed;
        };
    }
    void TearDown() override {
        keys.reset();
        access.reset();
        options.reset();
        fs::remove_all(folder);
    }
    std::vector<std::string> Up(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        calls.clear();
        keys->FormKeyUp(key, mods, repeat);
        return calls;
    }
    std::vector<std::string> Down(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        calls.clear();
        keys->FormKeyDown(key, mods, repeat);
        return calls;
    }
};
using V = std::vector<std::string>;

TEST_F(KeysFixture, PageKeysFileKeysPetrolAndTheSwitchSerialFollowTheirRules) {
    EXPECT_EQ(Up('M'), V{"show tbsMapa"});
    EXPECT_EQ(Up('O'), V{"show tbsOscyloskop"});
    EXPECT_EQ(Up('M', Qt::NoModifier, true), V{}) << "the releases of auto-repeat are no key let go";
    EXPECT_EQ(Up(Qt::Key_F1), V{"petrol"});
    // Ctrl+O and Ctrl+S by page; Ctrl+Alt+O does nothing; one file dialog per press.
    EXPECT_EQ(Down(Qt::Key_O, Qt::ControlModifier), V{"open settings"});
    EXPECT_EQ(Down(Qt::Key_S, Qt::ControlModifier), V{"save settings"});
    EXPECT_EQ(Down(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier), V{});
    EXPECT_EQ(Down(Qt::Key_O, Qt::ControlModifier, true), V{});
    EXPECT_EQ(Down(Qt::Key_O), V{});
    EXPECT_EQ(Down(Qt::Key_Left), V{}) << "no oscilloscope key off its page";
    showing = SheetName(TPageId::Scope);
    EXPECT_EQ(Down(Qt::Key_O, Qt::ControlModifier), (V{"scope 79 ctrl", "open scope"}));
    EXPECT_EQ(Down(Qt::Key_S, Qt::ControlModifier), (V{"scope 83 ctrl", "save scope"}));
    // On its page every key reaches the oscilloscope view, a held one at each repeat.
    EXPECT_EQ(Down(Qt::Key_Up, Qt::ControlModifier), V{"scope " + std::to_string(Qt::Key_Up) + " ctrl"});
    EXPECT_EQ(Down(Qt::Key_Left, Qt::NoModifier, true), V{"scope " + std::to_string(Qt::Key_Left)});
    EXPECT_EQ(Down(Qt::Key_F6), V{"scope " + std::to_string(Qt::Key_F6)});
    // Ctrl+D on the switch page only.
    EXPECT_EQ(Up(Qt::Key_D, Qt::ControlModifier), V{});
    showing = SheetName(TPageId::SwitchPanel);
    EXPECT_EQ(Up(Qt::Key_D, Qt::ControlModifier), V{"serial"});
    // The vehicle page's edits take letters: no page key there, F1 still.
    showing = SheetName(TPageId::Vehicle);
    EXPECT_EQ(Up('M'), V{});
    EXPECT_EQ(Up(Qt::Key_F1), V{"petrol"});
    // A busy lock stops page keys and F1, not the password.
    showing = SheetName(TPageId::Settings);
    busy = true;
    EXPECT_EQ(Up('M'), V{});
    EXPECT_EQ(Up(Qt::Key_F1), V{});
    EXPECT_EQ(Up(Qt::Key_F9, Qt::AltModifier), V{"password?"});
}

TEST_F(KeysFixture, ThePasswordIsComparedSilentlyWithAGrowingDelayAfterWrongEntries) {
    const std::string builtIn = "Adm#W26";
    typed = builtIn;
    EXPECT_EQ(Up(Qt::Key_F9, Qt::AltModifier), (V{"password?", "admin"}));
    // The record is kept in the options, never the text.
    const std::string record = options->ReadStringDef(kAdminPasswordOption, "");
    EXPECT_NE(record.find(':'), std::string::npos);
    EXPECT_EQ(record.find(builtIn), std::string::npos);

    typed = "adm#w26";  // case counts
    EXPECT_EQ(Up(Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier), V{"password?"});
    EXPECT_EQ(access->LockedForMs(), 1000u);
    typed = builtIn;
    EXPECT_EQ(Up(Qt::Key_F9, Qt::AltModifier), V{"password?"}) << "refused while the delay runs";
    clock.time.advanceMs(1000);
    EXPECT_EQ(Up(Qt::Key_F9, Qt::AltModifier), (V{"password?", "admin"}));
    EXPECT_EQ(access->LockedForMs(), 0u);

    // Each further wrong entry doubles the delay, up to 64 s; a right entry starts again at 1 s.
    const std::uint64_t delays[] = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 64000};
    for (std::uint64_t delay : delays) {
        EXPECT_FALSE(access->Accept("wrong"));
        EXPECT_EQ(access->LockedForMs(), delay);
        clock.time.advanceMs(delay);
    }
    EXPECT_TRUE(access->Accept(builtIn));
    EXPECT_FALSE(access->Accept(""));
    EXPECT_EQ(access->LockedForMs(), 1000u);
}

TEST_F(KeysFixture, AnotherStoredRecordReplacesTheBuiltInPassword) {
    options->WriteString(kAdminPasswordOption, AdminPasswordRecord("Workshop-9", "\x01\x02\x03\x04 salt"));
    EXPECT_FALSE(access->Accept("Adm#W26"));
    clock.time.advanceMs(1000);
    EXPECT_TRUE(access->Accept("Workshop-9"));
    // A damaged record lets nothing in.
    options->WriteString(kAdminPasswordOption, "no record");
    EXPECT_FALSE(access->Accept("Workshop-9"));
}

}  // namespace
