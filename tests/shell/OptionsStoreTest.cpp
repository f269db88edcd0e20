// The options store over a real options file in a temporary folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <unistd.h>

#include "platform/ComPortAliases.h"
#include "platform/OptionsFile.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace fs = std::filesystem;

namespace {

class OptionsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("halvane-store-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::unique_ptr<TOpcjeProgramuRejestr> open() const {
        auto store = std::make_unique<TOpcjeProgramuRejestr>();
        store->SetRootKey(folder_.string());
        store->OpenKey(TOpcjeProgramuRejestr::kProgramKey);
        return store;
    }
    platform::OptionsFile file() const { return platform::OptionsFile((folder_ / "options.ini").string()); }
    static QSize screen() { return QGuiApplication::primaryScreen()->size(); }

    fs::path folder_;
};

TEST_F(OptionsStoreTest, AFirstReadWritesItsDefaultAndLaterReadsKeepTheStoredValue) {
    {
        // The first store lives only in this block, so the values it writes are in the file by the
        // time the file is read directly below.
        auto store = open();
        // A missing value returns the given default and also writes it: "0" with default 2 comes
        // back as 2, and the direct read of "0" then finds 2 stored.
        EXPECT_EQ(store->ReadIntegerDef("0", 2), 2);
        EXPECT_FALSE(store->ReadBoolDef("33", false));
        EXPECT_TRUE(store->ReadBoolDef("4", true));
        EXPECT_EQ(store->ReadStringDef("12", "/home/x/Documents/Halvane System"), "/home/x/Documents/Halvane System");
        EXPECT_EQ(store->ReadFloatDef("44", 7.35), 7.35);
        QWidget window;
        // With no flags or placement stored, restoring writes the flags "3" and "2" as 0 but none
        // of "7", "8", "9" or "10", which the loop below checks.
        store->RestoreWindow(&window, "3", "2", "7", "8", "9", "10");
    }
    auto f = file();
    EXPECT_EQ(f.ReadInteger("0"), 2);
    EXPECT_EQ(f.ReadInteger("33"), 0);  // booleans are integers in the key
    EXPECT_EQ(f.ReadInteger("4"), 1);
    EXPECT_EQ(f.ReadInteger("2"), 0);
    EXPECT_EQ(f.ReadInteger("3"), 0);
    EXPECT_EQ(f.ReadFloat("44"), 7.35);
    for (const char* placement : {"7", "8", "9", "10"}) EXPECT_FALSE(f.Exists(placement)) << placement;

    auto store = open();
    // The value stored by the first store wins over the new default: 2 comes back, not 5.
    EXPECT_EQ(store->ReadIntegerDef("0", 5), 2);
    EXPECT_EQ(store->ReadFloatDef("44", 1.0), 7.35);
    store->WriteFloat("46", 22.39);
    // A store made after the write reads 22.39 while the writing store is still open, so
    // WriteFloat reaches the file at once.
    EXPECT_EQ(open()->ReadFloatDef("46", 0), 22.39);
}

TEST_F(OptionsStoreTest, AValueOfTheWrongTypeReadsAsTheDefaultAndIsNotRewritten) {
    file().WriteInteger("12", 7);     // a folder stored as an integer
    file().WriteText("0", "Polish");  // a language stored as a text
    file().WriteText("43", "0.0");
    // Each value was planted directly in the file with a type other than the one the store reads
    // it as.
    auto store = open();
    EXPECT_EQ(store->ReadStringDef("12", "/data"), "/data");
    EXPECT_EQ(store->ReadIntegerDef("0", 2), 2);
    // "0" holds a text, so the bool read also falls back to its default.
    EXPECT_TRUE(store->ReadBoolDef("0", true));
    EXPECT_EQ(store->ReadFloatDef("43", 0.5), 0.5);
    // The direct reads show that the store left each mistyped value as it was instead of replacing
    // it with the default.
    EXPECT_EQ(file().ReadInteger("12"), 7);
    EXPECT_EQ(file().ReadText("0"), "Polish");
    EXPECT_EQ(file().ReadText("43"), "0.0");
}

TEST_F(OptionsStoreTest, TheWindowComesBackWhereItWasUnlessItsPlaceIsGone) {
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        QPoint position;
        QSize size;
        bool maximized;
    };
    const QSize designed(640, 480);
    const QPoint placed(50, 60);
    const Case cases[] = {
        {"both remembered", {{"2", 1}, {"3", 1}, {"7", 10}, {"8", 20}, {"9", 500}, {"10", 400}}, {10, 20}, {500, 400}, false},
        {"position on, top missing", {{"3", 1}, {"7", 10}}, placed, designed, false},
        {"remembered but switched off", {{"2", 0}, {"3", 0}, {"7", 10}, {"8", 20}, {"9", 500}, {"10", 400}}, placed, designed, false},
        {"on a monitor that is gone", {{"3", 1}, {"7", 5000}, {"8", 3000}}, placed, designed, false},
        {"the screen's size means maximised",
         {{"2", 1}, {"9", screen().width()}, {"10", screen().height()}}, placed, designed, true},
    };
    // Each case starts from an empty folder and plants only its listed integers. The window starts
    // at 640x480 at (50,60), so a case that expects those numbers shows that restoring left the
    // window alone. For example, "position on, top missing" has "3" at 1 and "7" at 10 but no "8",
    // and the window stays at (50,60).
    for (const auto& c : cases) {
        fs::remove_all(folder_);
        for (const auto& [name, value] : c.stored) file().WriteInteger(name, value);
        QWidget window;
        window.resize(designed);
        window.move(placed);
        auto store = open();
        store->RestoreWindow(&window, "3", "2", "7", "8", "9", "10");
        EXPECT_EQ(window.pos(), c.position) << c.name;
        // Only the state of a maximised window is compared, not its normal size.
        if (!c.maximized) {
            EXPECT_EQ(window.size(), c.size) << c.name;
        }
        EXPECT_EQ(bool(window.windowState() & Qt::WindowMaximized), c.maximized) << c.name;
    }
}

TEST_F(OptionsStoreTest, ClosingStoresThePlacementItRemembers) {
    {
        QWidget window;
        window.resize(300, 200);
        window.move(40, 30);
        auto store = open();
        // Restoring comes before the flags are switched on, and the window moves afterwards. The
        // file then holds (70,80) and 300x200, the window's placement when the store ends.
        store->RestoreWindow(&window, "3", "2", "7", "8", "9", "10");
        store->SetRememberPosition(true);
        store->SetRememberSize(true);
        window.move(70, 80);
    }
    EXPECT_EQ(file().ReadInteger("7"), 70);
    EXPECT_EQ(file().ReadInteger("8"), 80);
    EXPECT_EQ(file().ReadInteger("9"), 300);
    EXPECT_EQ(file().ReadInteger("10"), 200);
    {
        // The flags set by the first block are in the file, so this store remembers the placement
        // too. Maximising the window before the store ends makes it store the screen's size.
        QWidget window;
        auto store = open();
        store->RestoreWindow(&window, "3", "2", "7", "8", "9", "10");
        window.setWindowState(Qt::WindowMaximized);
    }
    EXPECT_EQ(file().ReadInteger("9"), screen().width());  // the screen's size, not the normal size
    EXPECT_EQ(file().ReadInteger("10"), screen().height());
    // The stored left edge is kept to compare with after the third store, which switches position
    // off.
    const auto left = file().ReadInteger("7");
    {
        QWidget window;
        window.move(1, 2);
        auto store = open();
        store->RestoreWindow(&window, "3", "2", "7", "8", "9", "10");
        // With position off when the store ends, "7" keeps its earlier value even though this
        // window sits at (1,2).
        store->SetRememberPosition(false);
    }
    EXPECT_EQ(file().ReadInteger("7"), left);  // no longer remembered: left as it was
}

TEST_F(OptionsStoreTest, EraseAllEmptiesTheKeyButKeepsThePortNames) {
    auto store = open();
    store->WriteInteger("0", 1);
    store->WriteString("1002", "COM3");
    // The port name goes into the "SerialPorts/" group directly in the file, outside the program
    // key.
    file().WriteText("SerialPorts/COM3", "/dev/ttyUSB0");
    // ResetAll drops both "0" and "1002" from the program key, while the "SerialPorts/COM3" entry
    // survives.
    store->ResetAll();
    EXPECT_FALSE(store->ValueExists("0"));
    EXPECT_FALSE(store->ValueExists("1002"));
    EXPECT_EQ(file().ReadText("SerialPorts/COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(store->ReadIntegerDef("0", 2), 2);  // the defaults come back at the next read
}

// The COM port name table holds the store's file for the whole run: after an erase it still reads the
// kept names and writes new ones into the file the store has open.
TEST_F(OptionsStoreTest, EraseAllKeepsTheFileThePortNameTableHolds) {
    auto store = open();
    store->WriteInteger("0", 1);
    // The alias table is built on the store's own file object, which it keeps holding across
    // ResetAll.
    platform::ComPortAliases aliases(*store->File(), (folder_ / "by-id").string());
    ASSERT_TRUE(aliases.SetAlias(3, "/dev/ttyUSB0"));
    store->ResetAll();
    EXPECT_EQ(aliases.PathOf(3), "/dev/ttyUSB0");
    EXPECT_EQ(aliases.Assign("/dev/null"), 1u);
    // The new name is seen both by a fresh reader of the file and through the store's file object,
    // so the table and the store still write one file after the erase.
    EXPECT_EQ(file().ReadText("SerialPorts/COM1"), "/dev/null");
    EXPECT_EQ(store->File()->ReadText("SerialPorts/COM1"), "/dev/null");
}

}  // namespace
