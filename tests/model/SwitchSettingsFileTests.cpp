// The switch panel's settings text file: the writer's exact bytes, the
// colour notations, a table of odd files (what each does to the block) and
// the file system's failures.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/SevenZip.h"
#include "model/SwitchSettingsFile.h"
#include "harness/ProgramFolder.h"

namespace {

namespace sb = model::switchblock;
using model::SwitchFileFault;
using test_common::ReadFile;
using test_common::ScratchDir;

// The reference file that the writer's output must match byte for byte, line ends included.
std::string GoldenPath() { return test_paths::TestDataDir() + "/switch_settings.ini"; }

// The block the golden file was written from: distinct colour bytes,
// brightness 72 with automatic on, loudness 3 with two panel bits set.
sb::Block GoldenBlock() {
    // Each colour byte gets i*4+3 (3, 7, 11, …), so a swapped or shifted colour in the written
    // file shows up as a wrong digit pair.
    sb::Block b{};
    for (std::size_t i = 0; i < sb::kColourBytes; ++i) b[i] = std::uint8_t(i * 4 + 3);
    b[sb::kBrightness] = 200;
    b[sb::kLoudness] = 0x8B;
    // Everything from kEventSignal to the end is set to 0x5A; the round-trip test expects these
    // bytes to survive a load untouched.
    for (std::size_t i = sb::kEventSignal; i < sb::kSize; ++i) b[i] = 0x5A;
    return b;
}

// A block unlike the golden one everywhere.
sb::Block OtherBlock() {
    sb::Block b{};
    // Byte i is 0xA5 XOR i (0xA5, 0xA4, 0xA7, …); the uint8_t cast keeps only the low eight bits
    // of the index.
    for (std::size_t i = 0; i < sb::kSize; ++i) b[i] = std::uint8_t(0xA5 ^ i);
    return b;
}

// ApplySwitchSettings takes raw bytes, so the text is copied one char per byte, with no decoding.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The colour starts at LevelColour(level, led) and takes three bytes; a text of ff0000 comes back
// as {255, 0, 0}, so the block keeps red, green, blue in the order the text has them.
std::array<std::uint8_t, 3> Colour(const sb::Block& b, int level, int led) {
    const auto at = sb::LevelColour(level, led);
    return {b[at], b[at + 1], b[at + 2]};
}

TEST(SwitchSettingsFile, WriterGivesTheGoldenBytes) {
    ScratchDir dir;
    ASSERT_TRUE(model::SaveSwitchSettingsFile(dir / "out.ini", GoldenBlock()).ok());
    EXPECT_EQ(ReadFile(dir / "out.ini"), ReadFile(GoldenPath()));
    // The save writes out.ini.tmp first; a successful save must leave no such file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.ini.tmp"));
}

// The load starts from OtherBlock, so any byte the file does not set still shows its XOR value
// afterwards.
TEST(SwitchSettingsFile, RoundTripKeepsTheBytesTheFileDoesNotCarry) {
    ScratchDir dir;
    ASSERT_TRUE(model::SaveSwitchSettingsFile(dir / "round.ini", GoldenBlock()).ok());
    sb::Block loaded = OtherBlock();
    const sb::Block start = loaded;
    const auto result = model::LoadSwitchSettingsFile(dir / "round.ini", loaded);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.completeLines, 6);
    const sb::Block golden = GoldenBlock();
    // Bytes 0 up to and including kBrightness all come from the file.
    for (std::size_t i = 0; i <= sb::kBrightness; ++i) EXPECT_EQ(loaded[i], golden[i]) << "byte " << i;
    // From loudness, the file carries only the low three bits; golden 0x8B gives 3.
    EXPECT_EQ(loaded[sb::kLoudness] & 0x07, golden[sb::kLoudness] & 0x07);
    // The upper five bits (mask 0xF8) must keep the value the block had before the load.
    EXPECT_EQ(loaded[sb::kLoudness] & 0xF8, start[sb::kLoudness] & 0xF8);
    for (std::size_t i = sb::kEventSignal; i < sb::kSize; ++i) EXPECT_EQ(loaded[i], start[i]) << "byte " << i;
}

// SwitchColour keeps red in the low byte, so six-digit text is RRGGBB with its bytes swapped:
// "#ABCDEF" gives 0xEFCDAB.
TEST(SwitchSettingsFile, ColourTexts) {
    struct Row {
        const char* text;
        model::SwitchColour colour;  // red in the low byte
    } rows[] = {
        {"#f00", 0x0000FF},       {"00FF00", 0x00FF00},     {"clBlue", 0xFF0000},   {"CLBLUE", 0xFF0000},
        {"000000", 0x000000},     {"#ABCDEF", 0xEFCDAB},    {"255", 0x555522},      {"$0000FF", 0x0000FF},
        {"12345", 12345},         {"clMoneyGreen", 0xC0DCC0},
        // Not colours: empty, wrong length with "#", non-hex, system colours, none, beyond 24 bits.
        {"", model::kNoSwitchColour},         {"#12", model::kNoSwitchColour},
        {"ggg", model::kNoSwitchColour},      {"#00ff0", model::kNoSwitchColour},
        {"clBtnFace", model::kNoSwitchColour}, {"clNone", model::kNoSwitchColour},
        {"$1000000", model::kNoSwitchColour}, {"-1", model::kNoSwitchColour},
        {"#1234567", model::kNoSwitchColour}, {"12 34", model::kNoSwitchColour},
    };
    // Some worked rows: "#f00" doubles each digit to ff,00,00, giving 0x0000FF. "255" is read as
    // short hex 22,55,55, giving 0x555522. "$0000FF" is taken as the number itself, not swapped.
    // "12345" is read as a decimal number.
    for (const Row& r : rows) EXPECT_EQ(model::HexTextToColor(r.text), r.colour) << '"' << r.text << '"';

    // The reverse direction writes lower-case RRGGBB: 0x80FF00 has red 00, green ff, blue 80,
    // giving "00ff80".
    EXPECT_EQ(model::ColorToHexText(0x80FF00), "00ff80");
    EXPECT_EQ(model::ColorToHexText(0x0A0B0C), "0c0b0a");
    const std::string digits = "0123456789abcdefABCDEF";
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(model::HexDigitValue(digits[i]), int(i < 16 ? i : i - 6)) << digits[i];
}

// Lines of a valid file, to be varied row by row.
std::string File(const std::vector<std::string>& lines, const char* end = "\r\n") {
    // Every line, the last one included, ends with the terminator; CRLF unless the caller passes
    // another.
    std::string text;
    for (const auto& l : lines) text += l + end;
    return text;
}

std::vector<std::string> ValidLines() {
    // The rows refer to these lines by index: 0 device, 1 version, 2-6 Level0-Level4, 7 Button, 8
    // Sensor, 9 Loudness.
    return {"Device=GasSwitch (4)",
            "Version=1",
            "Level0=ff0000 000000 000000 000000",
            "Level1=00ff00 000000 000000 000000",
            "Level2=00ff00 00ff00 000000 000000",
            "Level3=00ff00 00ff00 00ff00 000000",
            "Level4=00ff00 00ff00 00ff00 00ff00",
            "Button=111111 222222",
            "Sensor=90",
            "Loudness=2"};
}

std::vector<std::string> With(std::vector<std::string> lines, std::size_t index, const std::string& replacement) {
    // An index past the end appends the line instead (the rows use 99 and 100), which makes a
    // later duplicate of an earlier name.
    if (index < lines.size()) lines[index] = replacement;
    else lines.push_back(replacement);
    return lines;
}

std::vector<std::string> Without(std::vector<std::string> lines, std::size_t index) {
    // The index must lie inside the vector; erase is not checked.
    lines.erase(lines.begin() + long(index));
    return lines;
}

TEST(SwitchSettingsFile, OddFiles) {
    using Check = std::function<void(const sb::Block& start, const sb::Block& after)>;
    // Used by rows that expect a fault, where the loop checks only that the block is unchanged,
    // and by rows where only the fault matters.
    const Check nothing = [](const sb::Block&, const sb::Block&) {};
    struct Row {
        const char* what;
        std::string text;
        SwitchFileFault fault;
        Check check;
    };
    const std::vector<Row> rows = {
        {"the plain file", File(ValidLines()), SwitchFileFault::None,
         [](const sb::Block&, const sb::Block& b) {
             EXPECT_EQ(Colour(b, 0, 0), (std::array<std::uint8_t, 3>{255, 0, 0}));
             EXPECT_EQ(b[sb::kButtonPetrol], 0x11);
             EXPECT_EQ(b[sb::kButtonGas], 0x22);
             // Sensor=90 lands in kBrightness as it stands.
             EXPECT_EQ(b[sb::kBrightness], 90);
         }},
        {"short, hash, upper-case and named colours", File(With(ValidLines(), 4, "Level2=#f00 00FF00 clBlue 000000")),
         SwitchFileFault::None,
         [](const sb::Block&, const sb::Block& b) {
             EXPECT_EQ(Colour(b, 2, 0), (std::array<std::uint8_t, 3>{255, 0, 0}));
             EXPECT_EQ(Colour(b, 2, 1), (std::array<std::uint8_t, 3>{0, 255, 0}));
             EXPECT_EQ(Colour(b, 2, 2), (std::array<std::uint8_t, 3>{0, 0, 255}));
             EXPECT_EQ(Colour(b, 2, 3), (std::array<std::uint8_t, 3>{0, 0, 0}));
         }},
        {"a later line with three good colours stores them without counting",
         File(With(ValidLines(), 99, "Level3=0000ff 0000ff 0000ff xyz")), SwitchFileFault::None,
         [](const sb::Block&, const sb::Block& b) {
             // The appended Level3 line stores its three good colours even though its fourth token
             // fails.
             EXPECT_EQ(Colour(b, 3, 2), (std::array<std::uint8_t, 3>{0, 0, 255}));
             // The fourth colour keeps the 000000 from the earlier, complete Level3 line.
             EXPECT_EQ(Colour(b, 3, 3), (std::array<std::uint8_t, 3>{0, 0, 0}));
         }},
        {"a line with three good colours does not count",
         File(With(ValidLines(), 5, "Level3=0000ff 0000ff 0000ff xyz")), SwitchFileFault::IncompleteColours, nothing},
        {"version 2", File(With(ValidLines(), 1, "Version=2")), SwitchFileFault::WrongVersion, nothing},
        {"no version", File(Without(ValidLines(), 1)), SwitchFileFault::WrongVersion, nothing},
        {"a version that is no number keeps the one before",
         File(With(ValidLines(), 99, "Version=one")), SwitchFileFault::None, nothing},
        {"device named in lower case", File(With(ValidLines(), 0, "device=GasSwitch (4)")),
         SwitchFileFault::NoDeviceMark, nothing},
        {"device mark with a trailing blank", File(With(ValidLines(), 0, "Device=GasSwitch (4) ")),
         SwitchFileFault::NoDeviceMark, nothing},
        {"a later device line overrides", File(With(ValidLines(), 99, "Device=Other")), SwitchFileFault::NoDeviceMark,
         nothing},
        {"sensor 200 with automatic brightness", File(With(ValidLines(), 8, "Sensor=200")), SwitchFileFault::None,
         [](const sb::Block&, const sb::Block& b) { EXPECT_EQ(b[sb::kBrightness], 200); }},
        {"sensor 300 and loudness 9 are skipped",
         File(With(With(ValidLines(), 8, "Sensor=300"), 9, "Loudness=9")), SwitchFileFault::None,
         [](const sb::Block& s, const sb::Block& b) {
             // Out-of-range values are skipped: the byte keeps its starting value, and no fault is
             // raised.
             EXPECT_EQ(b[sb::kBrightness], s[sb::kBrightness]);
             EXPECT_EQ(b[sb::kLoudness], s[sb::kLoudness]);
         }},
        {"loudness keeps the panel's bits", File(With(ValidLines(), 9, "Loudness=5")), SwitchFileFault::None,
         [](const sb::Block& s, const sb::Block& b) {
             // The low three bits take the file's 5, and the upper five keep the block's bits from
             // before.
             EXPECT_EQ(b[sb::kLoudness], (s[sb::kLoudness] & 0xF8) | 5);
         }},
        {"a repeated Level1 line stands in for a missing Level3",
         File(With(ValidLines(), 5, "Level1=00ff00 000000 000000 000000")), SwitchFileFault::None,
         [](const sb::Block& s, const sb::Block& b) { EXPECT_EQ(Colour(b, 3, 1), Colour(s, 3, 1)); }},
        {"a missing button line", File(Without(ValidLines(), 7)), SwitchFileFault::IncompleteColours, nothing},
        {"lines without '=' and empty names are skipped",
         File(With(With(ValidLines(), 99, "Level4 ff0000 ff0000 ff0000 ff0000"), 100, "=ff")), SwitchFileFault::None,
         nothing},
        {"blanks around a name", File(With(ValidLines(), 2, "  Level0 =ff0000 000000 000000 000000")),
         SwitchFileFault::None, nothing},
        {"a blank before the first colour breaks the line",
         File(With(ValidLines(), 2, "Level0= ff0000 000000 000000 000000")), SwitchFileFault::IncompleteColours,
         nothing},
        {"two blanks between colours break the line",
         File(With(ValidLines(), 2, "Level0=ff0000  000000 000000 000000")), SwitchFileFault::IncompleteColours,
         nothing},
        {"a level beyond 4 is no level line", File(With(ValidLines(), 2, "Level5=ff0000 000000 000000 000000")),
         SwitchFileFault::IncompleteColours, nothing},
        {"tokens beyond the fourth are ignored",
         File(With(ValidLines(), 2, "Level0=ff0000 000000 000000 000000 zz zz")), SwitchFileFault::None, nothing},
        {"line feeds alone", File(ValidLines(), "\n"), SwitchFileFault::None, nothing},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + File(ValidLines()), SwitchFileFault::None, nothing},
        {"an empty file", "", SwitchFileFault::NoDeviceMark, nothing},
        {"binary rubbish", std::string("\x00\xFF\x01=\xFE\r\r\n=", 9), SwitchFileFault::NoDeviceMark, nothing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from the same XOR block, so any byte a refused file touched would stand
        // out.
        const sb::Block start = OtherBlock();
        sb::Block block = start;
        const auto result = model::ApplySwitchSettings(Bytes(r.text), block);
        EXPECT_EQ(result.fault, r.fault);
        // A file that ends in a fault must leave the whole block as it was, even where some of its
        // lines were good.
        if (r.fault != SwitchFileFault::None) EXPECT_EQ(block, start) << "a refused file changed the block";
        else r.check(start, block);
    }
}

TEST(SwitchSettingsFile, Utf16FileIsRead) {
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    // UTF-16 little endian: the FF FE mark, then each ASCII char followed by a zero byte.
    for (char c : File(ValidLines())) bytes.insert(bytes.end(), {std::uint8_t(c), 0});
    sb::Block block = OtherBlock();
    EXPECT_TRUE(model::ApplySwitchSettings(bytes, block).ok());
    // Brightness 90 shows that the Sensor line was decoded from the wide text.
    EXPECT_EQ(block[sb::kBrightness], 90);
}

TEST(SwitchSettingsFile, FileSystemFailuresKeepTheirCause) {
    ScratchDir dir;
    sb::Block block = OtherBlock();
    const sb::Block start = block;

    auto missing = model::LoadSwitchSettingsFile(dir / "none.ini", block);
    EXPECT_EQ(missing.fault, SwitchFileFault::Missing);
    // The fault carries the system's errno, here "no such file".
    EXPECT_EQ(missing.error, ENOENT);

    std::filesystem::create_directory(dir / "folder.ini");
    // A directory where the file should be can be opened by name but not read: Unreadable with
    // EISDIR.
    auto folder = model::LoadSwitchSettingsFile(dir / "folder.ini", block);
    EXPECT_EQ(folder.fault, SwitchFileFault::Unreadable);
    EXPECT_EQ(folder.error, EISDIR);
    // Neither failed load may touch the block.
    EXPECT_EQ(block, start);

    // The parent folder does not exist, so the save fails with ENOENT.
    auto unwritten = model::SaveSwitchSettingsFile(dir / "no-such-folder/out.ini", block);
    EXPECT_EQ(unwritten.fault, SwitchFileFault::NotWritten);
    EXPECT_EQ(unwritten.error, ENOENT);

    // A save that fails leaves the file it would have replaced whole.
    test_common::WriteFile(dir / "kept.ini", ReadFile(GoldenPath()));
    // A directory at the temporary file's path makes the save fail before it could replace
    // kept.ini.
    std::filesystem::create_directory(dir / "kept.ini.tmp");
    EXPECT_EQ(model::SaveSwitchSettingsFile(dir / "kept.ini", block).fault, SwitchFileFault::NotWritten);
    // The old file must still hold the golden bytes after the failed save.
    EXPECT_EQ(ReadFile(dir / "kept.ini"), ReadFile(GoldenPath()));
}

}  // namespace
