// The PID table: every SAE J1979 mode-01 PID the program knows, with the byte
// count it takes in a live OBD block, its decoder kind, unit and display
// picture; and the two replies that mark PIDs supported and selected.
#include <algorithm>
#include <cstdio>

#include "model/ImageReads.h"
#include "model/Sterownik.h"

namespace {

// Units of measure (ids of the unit table).
constexpr int kNone = 0, kRpm = 1, kPercent = 3, kCelsius = 4, kVolt = 5, kSecond = 8, kKmh = 9, kKpa = 13,
              kDegree = 14, kGramsPerSecond = 15, kVoltPercent = 16, kKm = 17, kRatioVoltage = 19, kPa = 20,
              kRatioCurrent = 21, kMinute = 22, kLitresPerHour = 23, kMaxima = 24, kNewtonMetre = 25;

// Consecutive PIDs first..last sharing one definition.
struct PidRange {
    // first and last are inclusive PID numbers; decoder is the kind FormatObdPidValue switches on,
    // and format is its FormatFloat picture, empty where none is given.
    int first, last, bytes, decoder, unit;
    const char* format;
    // Copied into each PID's scale; only PIDs 0x22 (0.079) and 0x23 (10) use a factor other than
    // 1.
    double scale;
};

// Rows ascend with no gaps or overlaps, so PIDs 0x01 to 0x87 each get exactly one entry; PIDs 0x84
// to 0x87 take zero bytes.
constexpr PidRange kPidTable[] = {
    {0x01, 0x01, 4, 27, kNone, "", 1},
    {0x02, 0x02, 2, 0, kNone, "", 1},
    {0x03, 0x03, 2, 9, kNone, "", 1},
    {0x04, 0x04, 1, 1, kPercent, "0.0", 1},
    {0x05, 0x05, 1, 2, kCelsius, "0", 1},
    {0x06, 0x09, 1, 3, kPercent, "0.0", 1},
    {0x0A, 0x0A, 1, 4, kKpa, "0", 1},
    {0x0B, 0x0B, 1, 5, kKpa, "0", 1},
    {0x0C, 0x0C, 2, 6, kRpm, "#,##0", 1},
    {0x0D, 0x0D, 1, 5, kKmh, "0", 1},
    {0x0E, 0x0E, 1, 7, kDegree, "0.0", 1},
    {0x0F, 0x0F, 1, 2, kCelsius, "0", 1},
    {0x10, 0x10, 2, 8, kGramsPerSecond, "0.00", 1},
    {0x11, 0x11, 1, 1, kPercent, "0.0", 1},
    {0x12, 0x13, 1, 0, kNone, "", 1},
    {0x14, 0x1B, 2, 10, kVoltPercent, "", 1},
    {0x1C, 0x1C, 1, 26, kNone, "", 1},
    {0x1D, 0x1E, 1, 0, kNone, "", 1},
    {0x1F, 0x1F, 2, 11, kSecond, "0", 1},
    {0x20, 0x20, 4, 0, kNone, "", 1},
    {0x21, 0x21, 1, 11, kKm, "0", 1},
    {0x22, 0x22, 1, 11, kKpa, "0.00", 0.079},
    {0x23, 0x23, 1, 11, kKpa, "0.0", 10},
    {0x24, 0x2B, 4, 12, kRatioVoltage, "", 1},
    {0x2C, 0x2C, 1, 1, kPercent, "0.0", 1},
    {0x2D, 0x2D, 1, 3, kPercent, "0.0", 1},
    {0x2E, 0x2F, 1, 1, kPercent, "0.0", 1},
    {0x30, 0x30, 1, 5, kNone, "0", 1},
    {0x31, 0x31, 2, 11, kKm, "0", 1},
    {0x32, 0x32, 1, 6, kPa, "0.00", 1},
    {0x33, 0x33, 1, 5, kKpa, "0", 1},
    {0x34, 0x3B, 4, 13, kRatioCurrent, "", 1},
    {0x3C, 0x3F, 2, 14, kCelsius, "0.0", 1},
    {0x40, 0x41, 4, 0, kNone, "", 1},
    {0x42, 0x42, 2, 15, kVolt, "0.000", 1},
    {0x43, 0x43, 2, 16, kPercent, "0.0", 1},
    {0x44, 0x44, 2, 17, kNone, "0.000", 1},
    {0x45, 0x45, 1, 1, kPercent, "0.0", 1},
    {0x46, 0x46, 1, 2, kCelsius, "0", 1},
    {0x47, 0x4C, 1, 1, kPercent, "0.0", 1},
    {0x4D, 0x4E, 2, 11, kMinute, "0", 1},
    {0x4F, 0x4F, 4, 18, kMaxima, "", 1},
    {0x50, 0x50, 4, 19, kGramsPerSecond, "0", 1},
    {0x51, 0x51, 1, 0, kNone, "", 1},
    {0x52, 0x52, 1, 1, kPercent, "0.0", 1},
    {0x53, 0x53, 2, 20, kKpa, "0.000", 1},
    {0x54, 0x54, 2, 20, kPa, "0.000", 1},
    {0x55, 0x58, 2, 22, kPercent, "0.0", 1},
    {0x59, 0x59, 2, 23, kKpa, "0", 1},
    {0x5A, 0x5B, 1, 1, kPercent, "0.0", 1},
    {0x5C, 0x5C, 1, 2, kCelsius, "0", 1},
    {0x5D, 0x5D, 1, 24, kDegree, "0.000", 1},
    {0x5E, 0x5E, 2, 25, kLitresPerHour, "0.00", 1},
    {0x5F, 0x5F, 1, 0, kNone, "0", 1},
    {0x60, 0x60, 4, 0, kNone, "0", 1},
    {0x61, 0x62, 1, 0, kPercent, "0", 1},
    {0x63, 0x63, 2, 0, kNewtonMetre, "0", 1},
    {0x64, 0x64, 5, 0, kPercent, "0", 1},
    {0x65, 0x65, 2, 0, kNone, "0", 1},
    {0x66, 0x66, 5, 0, kNone, "0", 1},
    {0x67, 0x67, 3, 0, kNone, "0", 1},
    {0x68, 0x69, 7, 0, kNone, "0", 1},
    {0x6A, 0x6C, 5, 0, kNone, "0", 1},
    {0x6D, 0x6D, 6, 0, kNone, "0", 1},
    {0x6E, 0x6E, 5, 0, kNone, "0", 1},
    {0x6F, 0x6F, 3, 0, kNone, "0", 1},
    {0x70, 0x70, 9, 0, kNone, "0", 1},
    {0x71, 0x75, 5, 0, kNone, "0", 1},
    {0x76, 0x76, 7, 0, kNone, "0", 1},
    {0x77, 0x77, 5, 0, kNone, "0", 1},
    {0x78, 0x79, 9, 0, kNone, "0", 1},
    {0x7A, 0x7B, 7, 0, kNone, "0", 1},
    {0x7C, 0x7C, 9, 0, kNone, "0", 1},
    {0x7D, 0x7E, 1, 0, kNone, "0", 1},
    {0x7F, 0x7F, 13, 0, kNone, "0", 1},
    {0x80, 0x80, 4, 0, kNone, "0", 1},
    {0x81, 0x82, 21, 0, kNone, "0", 1},
    {0x83, 0x83, 5, 0, kNone, "0", 1},
    {0x84, 0x87, 0, 0, kNone, "0", 1},
};

// The supported-PID reply: 4-byte words, each bit one PID, with the ECU list behind them.
constexpr unsigned kEcuListMinimumSize = 45;
// For example, 0x21 gives one ECU, with the second one selected.
constexpr unsigned kEcuByte = 32;           // low nibble the count, high nibble the selected ECU
// Each address is four bytes, high byte first, so address i starts at byte 33 + 4i.
constexpr unsigned kFirstEcuAddress = 33;
// Also the most addresses read: five, ending at byte 52.
constexpr unsigned kEcuAddressLimit = 5;
// The module reports its ECUs from version 8, the controller from build 54.
constexpr int kModuleVersionWithEcus = 8;
// Both gates are checked against obd_.source: a module below version 8 or a controller below build
// 54 gets only the PID bits, no ECU list.
constexpr int kControllerBuildWithEcus = 54;

}  // namespace

// Appends 135 entries, one per PID, in table order; a second call would append a second set, and
// FindPid would keep returning the first.
void TSterownik::RegisterObdPids() {
    // 0x87 is exactly the number of PIDs the table expands to.
    pids_.reserve(0x87);
    for (const PidRange& r : kPidTable)
        for (int pid = r.first; pid <= r.last; ++pid) DefinePid(pid, r.bytes, r.scale, r.unit, r.format, r.decoder);
}

// A null format becomes an empty string; fields not set here keep TPidObd's defaults.
void TSterownik::DefinePid(int pid, int byteCount, double scale, int unit, const char* format, int decoder) {
    TPidObd p;
    p.pid = pid;
    p.byteCount = byteCount;
    p.scale = scale;
    p.unit = unit;
    p.format = format ? format : "";
    p.decoder = decoder;
    pids_.push_back(std::move(p));
}

// Linear search that returns the index of the first entry with that PID, or -1 when none matches,
// for example for PID 0 or 0x88.
int TSterownik::FindPid(int pid) const {
    for (std::size_t i = 0; i < pids_.size(); ++i)
        if (pids_[i].pid == pid) return static_cast<int>(i);
    return -1;
}

// A known PID copies the whole entry into out. An unknown one clears only the support flag, two of
// the values, the texts and the flags; pid, byteCount, scale, unit, decoder and value[2..3] keep
// whatever out held.
void TSterownik::GetPid(int pid, TPidObd& out) const {
    const int index = FindPid(pid);
    if (index >= 0) {
        out = pids_[static_cast<std::size_t>(index)];
        return;
    }
    out.supported = 0;
    out.value[0] = out.value[1] = 0.0;
    out.format.clear();
    out.unitText.clear();
    out.required = out.selected = out.raw = 0;
}

// Values for a PID not in the table are dropped without notice.
void TSterownik::StorePidValues(int pid, std::uint8_t raw, double value1, double value2, double value3,
                                double value4) {
    const int index = FindPid(pid);
    if (index < 0) return;
    TPidObd& p = pids_[static_cast<std::size_t>(index)];
    p.raw = raw;
    p.value[0] = value1;
    p.value[1] = value2;
    p.value[2] = value3;
    p.value[3] = value4;
}

// Data byte 0: the length k of the first (fixed) part; byte 1 the PID count;
// the PIDs from byte 2, the first k of them required, the rest selected.
void TSterownik::OnObdPidSelection(const std::uint8_t* data, unsigned n) {
    // Cleared first, so a reply shorter than two bytes leaves no PID required or selected.
    for (TPidObd& p : pids_) p.required = p.selected = 0;
    if (n < 2) return;
    // The count in byte 1 is not read; the loop takes every byte from 2 up to n. Example: 2, 4,
    // 0x0C, 0x0D, 0x05, 0x10 makes 0x0C and 0x0D required and 0x05 and 0x10 selected.
    const unsigned first = data[0];
    for (unsigned i = 0; 2 + i < n; ++i) {
        const int index = FindPid(data[2 + i]);
        // Unknown PID numbers are skipped, but they still count toward the first k.
        if (index < 0) continue;
        TPidObd& p = pids_[static_cast<std::size_t>(index)];
        (i < first ? p.required : p.selected) = 1;
    }
}

// n bounds every read from data; size is the reply's reported size and only decides whether an ECU
// list may be present and how many addresses fit.
void TSterownik::OnObdSupportedPids(const std::uint8_t* data, unsigned n, unsigned size) {
    for (TPidObd& p : pids_) p.required = p.selected = p.supported = 0;
    // The selection goes with them, until its own answer comes.
    imageReads_.MarkUnread(model::TImage::PidSelection);
    // Only whole four-byte words are read; with n = 10, words 0 and 1 are decoded and the last two
    // bytes are ignored.
    for (unsigned word = 0; 4 * word + 3 < n; ++word) {
        const std::uint8_t* w = data + 4 * word;
        // High byte first; bit 31 - j stands for PID 32 * word + j + 1, so the top bit of word 0
        // is PID 1 and the lowest bit of word 1 is PID 64.
        const std::uint32_t bits = std::uint32_t(w[0]) << 24 | std::uint32_t(w[1]) << 16 | std::uint32_t(w[2]) << 8 | w[3];
        for (unsigned j = 0; j < 32; ++j) {
            if (!(bits & (0x80000000u >> j))) continue;
            const int index = FindPid(int(32 * word + j + 1));
            if (index >= 0) pids_[static_cast<std::size_t>(index)].supported = 1;
        }
        // The device's reply goes on to the next word only while this word's top bit is set.
        if (!(bits & 0x80000000u)) break;
    }

    const bool moduleEcus = obd_.source == osModule && ObdModuleVersion() >= kModuleVersionWithEcus;
    const bool controllerEcus = obd_.source == osController && FirmwareBuild() >= kControllerBuildWithEcus;
    // The ECU list needs a size of at least 45, a source new enough to report it, and byte 32
    // inside the data; otherwise obd_.text and the addresses keep their earlier contents.
    if (size < kEcuListMinimumSize || !(moduleEcus || controllerEcus) || n <= kEcuByte) return;
    obd_.text.clear();
    obd_.ecuCount = data[kEcuByte] & 15;
    obd_.selectedEcu = data[kEcuByte] >> 4;
    // Addresses are zeroed before reading, so slots past count or past n stay 0.
    std::fill(std::begin(obd_.ecuAddresses), std::end(obd_.ecuAddresses), 0u);
    // With no ECUs, the selection is reset and the text is left empty.
    if (obd_.ecuCount == 0) {
        obd_.selectedEcu = 0;
        return;
    }
    // How many addresses fit in size: 45 gives (45 - 39) / 4 = 1, and 59 gives 5.
    const unsigned fit = size >= 39 ? (size - 39) / 4 : 0;
    // Example: five ECUs reported with a size of 51 read only three addresses.
    const unsigned count = std::min({kEcuAddressLimit, fit, unsigned(obd_.ecuCount)});
    for (unsigned i = 0; i < count; ++i) {
        const unsigned at = kFirstEcuAddress + 4 * i;
        // Stops when the address's last byte would fall at or past n.
        if (at + 3 >= n) break;
        obd_.ecuAddresses[i] = std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
                               std::uint32_t(data[at + 2]) << 8 | data[at + 3];
    }
    // Setting 192 picks the width of the address text below.
    const int protocol = GetSetting(192).value;
    // 0 when no ECU is selected or the selected number exceeds the addresses read.
    const std::uint32_t selected = obd_.selectedEcu >= 1 && unsigned(obd_.selectedEcu) <= count
                                       ? obd_.ecuAddresses[obd_.selectedEcu - 1]
                                       : 0;
    int digits = 2;
    // Protocols 3 and 5 print 2 digits if the selected address shares any bit with the mask and 8
    // otherwise; 2 and 4 print 4; every other value prints 2.
    if (protocol == 3 || protocol == 5) digits = (selected & 0x18DAF100u) ? 2 : 8;
    else if (protocol == 2 || protocol == 4) digits = 4;
    auto hex = [digits](std::uint32_t address) {
        char text[16];
        // The width is a minimum: 0x7E8 at 4 digits is 07E8, and at 2 digits is still 7E8.
        std::snprintf(text, sizeof text, "%0*X", digits, unsigned(address));
        return std::string(text);
    };
    // With a selection, the text starts with the selected address, then lists the others, each
    // after a space, for example "$07E8 $07E9".
    if (obd_.selectedEcu > 0) {
        obd_.text = "$" + hex(selected);
        for (unsigned i = 0; i < count; ++i)
            if (int(i) + 1 != obd_.selectedEcu) obd_.text += " $" + hex(obd_.ecuAddresses[i]);
    } else {
        // Without a selection, every address except the own ECU address is listed, each with a
        // leading space, so the text begins with a space.
        const std::uint32_t own = GetEcuAddress();
        for (unsigned i = 0; i < count; ++i)
            if (obd_.ecuAddresses[i] != own) obd_.text += " $" + hex(obd_.ecuAddresses[i]);
    }
}
