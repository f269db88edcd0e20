/*
 * Formats and parses the two-digit hex texts of an OBD PID, picks each grid row's mark and colour
 * from its required and supported flags, and turns the grid's check boxes into the byte selection
 * sent to the source.
 */
#include "pages/ObdPidRows.h"

#include <cstdio>
#include <cstdlib>

namespace pages {

namespace {
constexpr std::uint32_t kRequiredColour = 0x00FFFF;     // yellow
constexpr std::uint32_t kSupportedColour = 8454079;     // light green: blue 128, green 255, red 191
constexpr std::uint32_t kUnsupportedColour = 14737632;  // grey: each component 224
}  // namespace

std::string ObdPidText(int pid) {
    char text[16];
    // Only the low byte is printed, so 300 (0x12C) gives "0x2C".
    std::snprintf(text, sizeof text, "0x%02X", unsigned(pid) & 0xFFu);
    return text;
}

std::string ObdPidNameKey(int pid) {
    char text[16];
    std::snprintf(text, sizeof text, "01%02X", unsigned(pid) & 0xFFu);
    return text;
}

int ParseObdPidText(const std::string& text) {
    // A text shorter than three characters, or one without a leading "0x" or "0X", is rejected
    // before strtol runs.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str() + 2, &end, 16);
    // The whole rest of the text must be hex and within one byte: "0x0C" gives 12, while "0x1G"
    // and "0x100" give 0.
    if (*end != '\0' || value < 0 || value > 0xFF) return 0;
    return int(value);
}

TObdPidMark ObdPidMark(const TPidObd& pid) {
    if (pid.required) return TObdPidMark::Required;
    return pid.supported ? TObdPidMark::Supported : TObdPidMark::Unsupported;
}

std::uint32_t ObdPidRowColour(TObdPidMark mark) {
    switch (mark) {
    case TObdPidMark::Required: return kRequiredColour;
    case TObdPidMark::Supported: return kSupportedColour;
    case TObdPidMark::Unsupported: break;
    }
    return kUnsupportedColour;
}

std::optional<std::vector<std::uint8_t>> ObdPidSelection(const std::vector<TObdPidCheck>& rows) {
    int checked = 0;
    for (const TObdPidCheck& row : rows) checked += row.checked ? 1 : 0;
    // Required rows count toward the limit, so eleven ticked boxes give nullopt.
    if (checked > kMaxObdPids) return std::nullopt;
    // The leading 0 is the count of the first list.
    std::vector<std::uint8_t> bytes{0};
    for (const TObdPidCheck& row : rows)
        if (row.checked && !row.required) bytes.push_back(std::uint8_t(row.pid));
    return bytes;
}

}  // namespace pages
