#pragma once
// The RGB switch panel's settings text file (*.ini): the colours, the
// brightness byte and the loudness of the settings block, one "name=value"
// line each. The reader is tolerant (any line order, unknown lines skipped,
// colours in several notations) but takes a file only when it holds a whole
// block's colours; a refused file changes nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/SwitchPanelBlock.h"

namespace model {

// A colour as the class library holds it: red in the low byte, then green, blue.
using SwitchColour = std::uint32_t;
// No colour (the class library's clNone).
inline constexpr SwitchColour kNoSwitchColour = 0x1FFFFFFF;

// 0-15 of a character already known to be a hexadecimal digit.
int HexDigitValue(char c);
// Six lower-case digits, red first: red 0, green 255, blue 128 gives "00ff80".
std::string ColorToHexText(SwitchColour colour);
// Three or six hex digits (each pair, or each digit doubled, red first), with
// or without "#"; otherwise a colour name ("clRed") or a number in the class
// library's notation ("255", "$0000FF"). kNoSwitchColour for anything else,
// also for the machine's system colours, which mean nothing on another PC.
SwitchColour HexTextToColor(std::string_view text);

// The file's text: ASCII, lines ended with CR LF.
std::string SwitchSettingsText(const switchblock::Block& block);

enum class SwitchFileFault {
    None,
    Missing,            // no such file
    Unreadable,         // the system's error in `error`
    NotWritten,         // a save that failed; the system's error in `error`
    NoDeviceMark,       // no "Device=GasSwitch (4)" line
    WrongVersion,       // a version other than 1, or none
    IncompleteColours,  // fewer than six complete colour lines
};

struct SwitchFileResult {
    SwitchFileFault fault = SwitchFileFault::None;
    int error = 0;           // errno of a read or write that failed
    int version = -1;        // as the file gives it
    int completeLines = 0;   // colour lines with every colour valid
    bool ok() const { return fault == SwitchFileFault::None; }
};

// Applies the file's bytes over the block when they hold a valid file; the
// block is left as it was otherwise.
SwitchFileResult ApplySwitchSettings(std::span<const std::uint8_t> fileBytes, switchblock::Block& block);
SwitchFileResult LoadSwitchSettingsFile(const std::string& path, switchblock::Block& block);
// Written to a temporary file beside the target and renamed over it, so a
// failed save leaves an older file whole.
SwitchFileResult SaveSwitchSettingsFile(const std::string& path, const switchblock::Block& block);

}  // namespace model
