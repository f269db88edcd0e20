/*
 * Moves the RGB panel's settings block to and from a text file of name=value lines.
 * SwitchSettingsText writes the device mark, the version, five level lines of four colours, a
 * button line of two colours, brightness and loudness. ApplySwitchSettings parses such lines into
 * a copy of the block and copies it back only when the mark, the version and all six colour lines
 * check out. The file is read whole before parsing and saved through a temporary file renamed over
 * the target; colours travel as hex digits, red first, as the block stores them.
 */
#include "model/SwitchSettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "util/DelphiParse.h"
#include "util/TextLines.h"

namespace model {

namespace sb = switchblock;

namespace {

constexpr std::string_view kDeviceName = "Device", kDeviceMark = "GasSwitch (4)";
constexpr std::string_view kVersionName = "Version";
// The one version accepted: a file whose Version line gives another number is refused as
// WrongVersion.
constexpr int kVersion = 1;
constexpr std::string_view kLevelPrefix = "Level", kButtonName = "Button", kSensorName = "Sensor",
                           kLoudnessName = "Loudness";
// Five level lines and the button line.
constexpr int kCompleteLinesNeeded = sb::kLevels + 1;

// The class library's fixed colour names (red in the low byte); its system
// colours are left out on purpose.
struct NamedColour {
    const char* name;
    SwitchColour colour;
};
constexpr NamedColour kColourNames[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080},     {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080},     {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},   {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},  {"clDkGray", 0x808080},
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A colour name or a number as the class library's text-to-colour takes them.
SwitchColour NamedOrNumberColour(std::string_view text) {
    for (const auto& named : kColourNames) {
        const std::string_view name(named.name);
        // Names match ignoring case but only at full length, so "clred" gives 0x0000FF while
        // "clRe" goes on to the number parse.
        if (name.size() == text.size() && strncasecmp(name.data(), text.data(), name.size()) == 0) return named.colour;
    }
    int number = 0;
    if (!util::TryStrToInt(text, number)) return kNoSwitchColour;
    // A value beyond 24 bits is a system colour, "none" or "default": no RGB.
    const auto colour = static_cast<SwitchColour>(number);
    return colour > 0xFFFFFF ? kNoSwitchColour : colour;
}

// Red goes into the first byte: 0x0080FF is stored as FF, 80, 00, and ColourAt reads it back in
// the same order.
void PutColour(sb::Block& block, std::size_t at, SwitchColour colour) {
    block[at] = std::uint8_t(colour);
    block[at + 1] = std::uint8_t(colour >> 8);
    block[at + 2] = std::uint8_t(colour >> 16);
}

SwitchColour ColourAt(const sb::Block& block, std::size_t at) {
    return SwitchColour(block[at]) | SwitchColour(block[at + 1]) << 8 | SwitchColour(block[at + 2]) << 16;
}

// Converts up to `count` blank-separated colours of a value into consecutive
// triples from `at`; stops at the first invalid one. True when all were valid.
bool ReadColours(std::string_view value, int count, sb::Block& block, std::size_t at) {
    std::size_t pos = 0;
    // Tokens split at single blanks; once count colours are read, anything after them in the value
    // is ignored, and too few leave an empty token and so false. Triples before an invalid colour
    // stay written in the block.
    for (int i = 0; i < count; ++i) {
        std::string_view token;
        const std::size_t blank = value.find(' ', pos);
        if (blank != std::string_view::npos && blank > pos) {
            token = value.substr(pos, blank - pos);
            pos = blank + 1;
        } else {  // an empty token (two blanks, or the end): the rest of the value
            token = value.substr(std::min(pos, value.size()));
            pos = value.size();
        }
        const SwitchColour colour = HexTextToColor(Trimmed(token));
        if (colour == kNoSwitchColour) return false;
        PutColour(block, at + std::size_t(i) * 3, colour);
    }
    return true;
}

bool ReadByteValue(std::string_view value, int limit, int& out) {
    int n = 0;
    if (!util::TryStrToInt(value, n) || n < 0 || n > limit) return false;
    out = n;
    return true;
}

SwitchFileResult Fault(SwitchFileFault fault, int error = 0) {
    SwitchFileResult r;
    r.fault = fault;
    r.error = error;
    return r;
}

}  // namespace

// Maps by ASCII range alone: above 96 as a lowercase letter ('c' 99 gives 12), below 65 as a digit
// ('7' gives 7), otherwise as an uppercase letter ('C' 67 gives 12); HexTextToColor checks every
// digit with IsHexDigit before calling it.
int HexDigitValue(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code > 96) return code - 87;
    if (code < 65) return code - 48;
    return code - 55;
}

std::string ColorToHexText(SwitchColour colour) {
    char text[7];
    // Red byte first in lowercase, so 0x0080FF becomes "ff8000"; seven chars hold the six digits
    // and the terminator.
    std::snprintf(text, sizeof text, "%02x%02x%02x", unsigned(colour & 0xFF), unsigned(colour >> 8 & 0xFF),
                  unsigned(colour >> 16 & 0xFF));
    return text;
}

SwitchColour HexTextToColor(std::string_view text) {
    if (text.empty()) return kNoSwitchColour;
    std::string_view digits = text;
    if ((text.size() == 4 || text.size() == 7) && text.front() == '#') digits.remove_prefix(1);
    if (digits.size() == 3 || digits.size() == 6) {
        bool allHex = true;
        for (char c : digits) allHex = allHex && IsHexDigit(c);
        if (allHex) {
            // Three digits give one digit per channel, doubled because front and back are the same
            // char: "f80" gives 0xFF, 0x88, 0x00, that is 0x0088FF.
            const std::size_t perByte = digits.size() / 3;
            SwitchColour colour = 0;
            for (int channel = 0; channel < 3; ++channel) {
                const std::string_view pair = digits.substr(std::size_t(channel) * perByte, perByte);
                const int high = HexDigitValue(pair.front()), low = HexDigitValue(pair.back());
                colour |= SwitchColour(high * 16 + low) << (8 * channel);
            }
            return colour;
        }
    }
    // Text of another shape goes to the names and numbers; a decimal number of three or six digits
    // never gets here, as "255" is read as hex and gives 0x555522.
    return NamedOrNumberColour(text);
}

std::string SwitchSettingsText(const sb::Block& block) {
    std::string text;
    auto line = [&text](std::string_view name, const std::string& value) {
        text.append(name).append("=").append(value).append("\r\n");
    };
    auto colours = [&block](std::size_t at, int count) {
        std::string value;
        for (int i = 0; i < count; ++i) {
            if (i > 0) value += ' ';
            value += ColorToHexText(ColourAt(block, at + std::size_t(i) * 3));
        }
        return value;
    };
    line(kDeviceName, std::string(kDeviceMark));
    line(kVersionName, std::to_string(kVersion));
    for (int level = 0; level < sb::kLevels; ++level)
        line(std::string(kLevelPrefix) + char('0' + level), colours(sb::LevelColour(level, 0), sb::kLeds));
    line(kButtonName, colours(sb::kButtonPetrol, 2));
    // The whole brightness byte, automatic bit included, is written, but only bits 0-2 of
    // loudness; the intro bit, the event signal and the bytes after them stay out of the file.
    line(kSensorName, std::to_string(block[sb::kBrightness]));
    line(kLoudnessName, std::to_string(block[sb::kLoudness] & sb::kLoudnessMask));
    return text;
}

SwitchFileResult ApplySwitchSettings(std::span<const std::uint8_t> fileBytes, sb::Block& block) {
    // Parsing writes into this copy; the caller's block changes only in the last branch, after
    // every check has passed.
    sb::Block work = block;
    bool deviceMatched = false;
    SwitchFileResult result;
    for (const std::string& line : util::DecodeTextLines(fileBytes)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view name = Trimmed(std::string_view(line).substr(0, equals));
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (name.empty()) continue;
        int number = 0;
        if (name == kDeviceName) {
            // The value is compared untrimmed, so a blank after the mark fails, and the last
            // Device line decides.
            deviceMatched = value == kDeviceMark;
        } else if (name == kVersionName) {
            if (util::TryStrToInt(value, number)) result.version = number;
        } else if (name == kSensorName) {
            if (ReadByteValue(value, 255, number)) work[sb::kBrightness] = std::uint8_t(number);
        } else if (name == kLoudnessName) {
            // Replaces bits 0-2 only; the intro bit and the panel's bits 3-6 keep what the block
            // held.
            if (ReadByteValue(value, sb::kLoudnessMask, number))
                work[sb::kLoudness] = std::uint8_t((work[sb::kLoudness] & ~sb::kLoudnessMask) | number);
        } else if (name == kButtonName) {
            if (ReadColours(value, 2, work, sb::kButtonPetrol)) ++result.completeLines;
        } else if (name.size() > kLevelPrefix.size() && name.substr(0, kLevelPrefix.size()) == kLevelPrefix) {
            // The text after "Level" must be a number 0-4: "Level3" writes its four colours from
            // offset 36.
            if (util::TryStrToInt(name.substr(kLevelPrefix.size()), number) && number >= 0 && number < sb::kLevels &&
                ReadColours(value, sb::kLeds, work, sb::LevelColour(number, 0)))
                ++result.completeLines;
        }
    }
    // Faults are checked in this order, so a file without the mark reports that even when its
    // colours are also incomplete.
    if (!deviceMatched) result.fault = SwitchFileFault::NoDeviceMark;
    else if (result.version != kVersion) result.fault = SwitchFileFault::WrongVersion;
    else if (result.completeLines < kCompleteLinesNeeded) result.fault = SwitchFileFault::IncompleteColours;
    else block = work;
    return result;
}

SwitchFileResult LoadSwitchSettingsFile(const std::string& path, sb::Block& block) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file is told apart from one that exists but cannot be opened; both carry errno.
    if (fd < 0) return Fault(errno == ENOENT ? SwitchFileFault::Missing : SwitchFileFault::Unreadable, errno);
    // A settings file is a few hundred bytes; anything far larger is no settings file.
    constexpr std::size_t kLargestFile = 1 << 20;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return Fault(SwitchFileFault::Unreadable, error);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Reading stops once more than 1 MiB has arrived, reported as Unreadable with EFBIG.
        if (bytes.size() > kLargestFile) {
            ::close(fd);
            return Fault(SwitchFileFault::Unreadable, EFBIG);
        }
    }
    ::close(fd);
    return ApplySwitchSettings(bytes, block);
}

SwitchFileResult SaveSwitchSettingsFile(const std::string& path, const sb::Block& block) {
    const std::string text = SwitchSettingsText(block);
    // The target is replaced only by rename after the whole text is written and closed, so a
    // failed save leaves any existing file as it was and removes the temporary one.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Fault(SwitchFileFault::NotWritten, errno);
    std::size_t written = 0;
    int error = 0;
    while (written < text.size()) {
        // write may take fewer bytes than asked; the loop goes on from where it stopped and
        // repeats a call interrupted by a signal.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        written += std::size_t(n);
    }
    // A close error is kept only when writing went without one, so the first errno is the one
    // reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Fault(SwitchFileFault::NotWritten, error);
    }
    return {};
}

}  // namespace model
