/*
 * Exercises OptionsFile, a typed store of named values that it writes as name=type:value lines,
 * such as dword: and sz:, under one section header in one file. Every test works through fresh
 * OptionsFile objects, often several on one path, and checks the file's raw text. This shows that
 * values are read back exactly, that a value is never taken as another type, and that changes made
 * by other objects or by another process are seen and kept. Damaged files are replaced only after
 * a private dated copy is kept, while files that exist but cannot be read are never replaced, and
 * every write to them is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/OptionsFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming by process id and test name keeps concurrent runs and separate tests out of each
        // other's folders, and the removal clears anything left by an earlier run.
        dir_ = fs::temp_directory_path() / ("halvane-options-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // The conf folder does not exist yet, so a first write must create the parent folders
        // itself.
        path_ = (dir_ / "conf" / "options.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string fileText() const {
        std::ifstream in(path_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Binary mode writes CR LF and NUL bytes unchanged, so damaged cases reach the reader byte for
    // byte.
    void writeFile(const std::string& text) const {
        fs::create_directories(fs::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary) << text;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(OptionsFileTest, ValuesKeepTheirTypeAndReadBackExactlyFromANewReader) {
    // Covers negative zero, a subnormal (4.9e-324), the largest double, and values with no exact
    // decimal form, so only an exact round trip passes.
    const double floats[] = {0.0, -0.0, 7.35, 22.39, 0.1, 1.0 / 3.0, 1e-300, 4.9e-324, 1.7976931348623157e308, -123456.789};
    {
        OptionsFile options(path_);
        ASSERT_TRUE(options.WriteInteger("0", 2));
        ASSERT_TRUE(options.WriteInteger("1001", std::numeric_limits<std::int32_t>::min()));
        ASSERT_TRUE(options.WriteText("12", "/home/ala/Dokumenty/Halvane System"));
        // A newline, a backslash, '=' and a trailing CR must all survive a one-line-per-value
        // file.
        ASSERT_TRUE(options.WriteText("30", "line one\nline\\two = three\r"));
        ASSERT_TRUE(options.WriteText("31", ""));
        for (size_t i = 0; i < std::size(floats); ++i) ASSERT_TRUE(options.WriteFloat("F" + std::to_string(i), floats[i]));
    }
    // A new reader on the same path, so the values must come from the file and not from the
    // writer's object.
    OptionsFile reread(path_);
    EXPECT_EQ(reread.ReadInteger("0"), 2);
    EXPECT_EQ(reread.ReadInteger("1001"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reread.ReadText("12"), "/home/ala/Dokumenty/Halvane System");
    EXPECT_EQ(reread.ReadText("30"), "line one\nline\\two = three\r");
    EXPECT_EQ(reread.ReadText("31"), "");
    for (size_t i = 0; i < std::size(floats); ++i) {
        const auto value = reread.ReadFloat("F" + std::to_string(i));
        ASSERT_TRUE(value) << i;
        // The sign is checked on its own, because -0.0 == 0.0 would pass the equality below.
        EXPECT_EQ(std::signbit(*value), std::signbit(floats[i])) << i;
        EXPECT_EQ(*value, floats[i]) << i;  // exactly, not nearly
    }
    EXPECT_NE(fileText().find("[Software\\Halvane\\Halvane System]\n"), std::string::npos);
}

TEST_F(OptionsFileTest, AValueOfAnotherTypeReadsAsNothingAndIsLeftAsItIs) {
    OptionsFile options(path_);
    ASSERT_TRUE(options.WriteInteger("12", 5));  // a folder stored as an integer
    ASSERT_TRUE(options.WriteText("0", "two"));
    ASSERT_TRUE(options.WriteFloat("1", 1.5));
    // The file text before the reads; the reads must leave it unchanged, byte for byte.
    const std::string before = fileText();
    EXPECT_FALSE(options.ReadText("12"));
    EXPECT_FALSE(options.ReadFloat("12"));
    EXPECT_FALSE(options.ReadInteger("0"));
    EXPECT_FALSE(options.ReadInteger("1"));
    EXPECT_EQ(options.TypeOf("12"), OptionType::Integer);
    EXPECT_FALSE(options.TypeOf("missing"));
    EXPECT_EQ(fileText(), before);
}

TEST_F(OptionsFileTest, NamesThatCannotBeOneLineAreRefused) {
    OptionsFile options(path_);
    // Refused names are the empty name, one with '=', one starting with '[' or ';', and one
    // holding a newline. Slashes and underscores are allowed.
    for (const char* name : {"", "a=b", "[0]", ";x", "two\nlines"}) EXPECT_FALSE(options.WriteInteger(name, 1)) << name;
    EXPECT_TRUE(options.WriteInteger("H_KEY_3", 112));
    EXPECT_TRUE(options.WriteText("SerialPorts/COM1", "/dev/pts/3"));
}

TEST_F(OptionsFileTest, DamagedOrUnreadableFilesGiveWhatCanBeReadAndNeverStop) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::int32_t> language;
        // The first case still yields 9 from its one good line, though its other lines mark it as
        // damaged.
        bool damaged;  // lines that do not parse: the file is kept before it is replaced
    };
    const Case cases[] = {
        {"good lines among bad", "[Software\\Halvane\\Halvane System]\n0=dword:9\n1=dword:x\nnonsense\n12=sz:bad\\q\n", 9, true},
        {"values outside the section", "0=dword:9\n[Other]\n0=dword:4\n", std::nullopt, true},
        {"integer out of range", "[Software\\Halvane\\Halvane System]\n0=dword:4294967296\n", std::nullopt, true},
        {"binary garbage", std::string("\0\xff\xfe[\x01=\n\x80\x81", 10), std::nullopt, true},
        {"Windows line ends", "[Software\\Halvane\\Halvane System]\r\n0=dword:3\r\n", 3, false},
    };
    // Lists the kept copies by their name prefix, found in the folder of the options file.
    const auto keptCopies = [&] {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
            if (entry.path().filename().string().rfind("options.ini.unreadable-", 0) == 0) copies.push_back(entry.path());
        return copies;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.text);
        OptionsFile options(path_);
        EXPECT_EQ(options.ReadInteger("0"), c.language);
        // The first write after reading a damaged file keeps the copy and then writes a sound
        // file.
        EXPECT_TRUE(options.WriteInteger("1", 1));  // and it can be written again
        EXPECT_EQ(OptionsFile(path_).ReadInteger("1"), 1);
        // A second write must not keep another copy, so the count below stays at 1.
        EXPECT_TRUE(options.WriteInteger("2", 2));  // the file is sound now: no copy more
        const std::vector<fs::path> copies = keptCopies();
        if (c.damaged) {
            // The file as it was, beside the new one under a dated name, and named for the user.
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(options.KeptCopy(), copies[0].string());
            // Only the length of the dated name is checked, against the pattern, and not the date
            // and time it holds.
            EXPECT_EQ(copies[0].filename().string().size(), std::string("options.ini.unreadable-YYYYMMDD-HHMMSS").size())
                << copies[0];
            std::ifstream in(copies[0], std::ios::binary);
            std::ostringstream kept;
            kept << in.rdbuf();
            EXPECT_EQ(kept.str(), c.text);
            // The copy may hold a password, so only its owner may read or write it.
            EXPECT_EQ(fs::status(copies[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        } else {
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(options.KeptCopy(), "");
        }
        // Removes the copies and the file, so the next case starts with none of either.
        for (const fs::path& copy : copies) fs::remove(copy);
        fs::remove(path_);
    }
    // A folder where the file should be: reading gives nothing and writing is refused, and neither
    // aborts.
    fs::create_directories(path_);  // a folder where the file should be
    OptionsFile options(path_);
    EXPECT_FALSE(options.ReadInteger("0"));
    EXPECT_FALSE(options.WriteInteger("0", 2));
}

TEST_F(OptionsFileTest, AFileThatIsThereButCannotBeReadIsNeverReplaced) {
    // The installer's port names and stored connection must survive a run on defaults.
    const std::string text = "[Software\\Halvane\\Halvane System]\nSerialPorts/COM3=sz:/dev/ttyUSB0\n0=dword:4\n";
    struct Case {
        const char* name;
        std::function<void()> spoil, mend;
    };
    const std::string loop = path_ + ".loop";
    std::vector<Case> cases = {
        {"a link that leads nowhere but to itself",
         [&] {
             // The link options.ini points at its own name, so opening it loops; the real file
             // waits under the .loop name.
             fs::rename(path_, loop);
             fs::create_symlink(fs::path(path_).filename(), path_);
         },
         [&] {
             EXPECT_TRUE(fs::is_symlink(path_));
             fs::remove(path_);
             fs::rename(loop, path_);
         }},
    };
    // Permissions do not stop the superuser.
    if (::geteuid() != 0)
        cases.push_back({"no permission to read", [&] { fs::permissions(path_, fs::perms::none); },
                         [&] { fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(text);
        c.spoil();
        OptionsFile options(path_);
        EXPECT_FALSE(options.ReadInteger("0"));
        EXPECT_NE(options.ReadProblem().find("cannot be read"), std::string::npos) << options.ReadProblem();
        // Both writers are refused while the file cannot be read, so nothing can replace it.
        EXPECT_FALSE(options.WriteInteger("0", 2));
        EXPECT_FALSE(options.Write("SerialPorts/COM4", "/dev/ttyUSB1"));
        c.mend();
        EXPECT_EQ(fileText(), text);
        // The same object reads 4 again once the file is mended, so a read failure is not kept
        // across calls.
        EXPECT_EQ(options.ReadProblem(), "");
        EXPECT_EQ(options.ReadInteger("0"), 4);
    }
}

TEST_F(OptionsFileTest, ChangesOfOtherReadersAreSeenAndNotOverwritten) {
    OptionsFile first(path_);
    OptionsFile second(path_);
    ASSERT_TRUE(first.WriteInteger("0", 1));
    EXPECT_EQ(second.ReadInteger("0"), 1);
    ASSERT_TRUE(second.WriteInteger("1", 2));
    // first writes after second's change without reading it; third must see both, so first did not
    // write over the file with what it held before.
    ASSERT_TRUE(first.WriteInteger("4", 0));  // first never read "1" since second wrote it
    OptionsFile third(path_);
    EXPECT_EQ(third.ReadInteger("0"), 1);
    EXPECT_EQ(third.ReadInteger("1"), 2);
    EXPECT_EQ(third.ReadInteger("4"), 0);
    ASSERT_TRUE(second.DeleteValue("0"));
    EXPECT_FALSE(first.Exists("0"));
    // Deleting a value that is already gone reports false.
    EXPECT_FALSE(first.DeleteValue("0"));
    ASSERT_TRUE(first.WriteText("SerialPorts/COM1", "/dev/ttyUSB0"));
    ASSERT_TRUE(first.DeleteAll("SerialPorts/"));
    EXPECT_EQ(second.ReadAll(""), (std::map<std::string, std::string>{{"SerialPorts/COM1", "/dev/ttyUSB0"}}));
    EXPECT_FALSE(second.Exists("1"));
    ASSERT_TRUE(first.DeleteAll());
    EXPECT_TRUE(second.ReadAll("").empty());
}

TEST_F(OptionsFileTest, TwoRunningCopiesWritingAtOnceLoseNothing) {
    // The file exists before the fork, so the two processes do not race to create it.
    OptionsFile(path_).WriteInteger("start", 0);
    constexpr int kWrites = 150;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Each process writes its own 150 names, so all 300 must be present at the end if no write was
    // lost.
    const char* prefix = child == 0 ? "child" : "parent";
    {
        OptionsFile options(path_);
        // options is closed before the child exits, so any of its work at closing is done.
        for (int i = 0; i < kWrites; ++i) options.WriteInteger(prefix + std::to_string(i), i);
    }
    // _exit skips the fixture's TearDown, which would remove the folder while the parent is still
    // writing.
    if (child == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    OptionsFile options(path_);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(options.ReadInteger("child" + std::to_string(i)), i);
        EXPECT_EQ(options.ReadInteger("parent" + std::to_string(i)), i);
    }
}

TEST_F(OptionsFileTest, TheSettingsStoreViewHoldsTexts) {
    OptionsFile options(path_);
    options.Write("SerialPorts/COM1", "/dev/ttyUSB0");
    options.Write("SerialPorts/COM12", "/dev/pts/4");
    options.WriteInteger("SerialPorts/COM3", 3);  // not a text: not a port
    options.Write("12", "/tmp");
    // ReadAll gives only text values whose names begin with the prefix, so the integer COM3 and
    // the name "12" are left out.
    EXPECT_EQ(options.ReadAll("SerialPorts/COM"),
              (std::map<std::string, std::string>{{"SerialPorts/COM1", "/dev/ttyUSB0"}, {"SerialPorts/COM12", "/dev/pts/4"}}));
    EXPECT_TRUE(options.Erase("SerialPorts/COM1"));
    // After Erase, Read finds nothing for the erased name.
    EXPECT_FALSE(options.Read("SerialPorts/COM1"));
}

}  // namespace
