#pragma once
// The administration panel's parts without widgets: the hex entry of a raw
// switch-panel request, the two OBD dumps turned into log lines, the count of
// records a dump runs to, the eight bit boxes' byte, the one packet the
// panel builds itself (switch-panel pages 4 and 5 in one transmit item), and
// the calibration page's twelve live values as its edits show them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TTransmisjaBiezaca;

namespace admin {

// Switch-panel pages are class-1 requests whose message is this base plus the page (0-15).
inline constexpr int kSwitchPanelClass = 1;
inline constexpr int kSwitchPageBase = 0xF0;
inline constexpr int kSwitchPanelArea = 15;
inline constexpr unsigned kRawRequestTimeOutMs = 250;
inline constexpr unsigned kRawRequestRetries = 11;
int SwitchPageMessage(int page);

// A hex entry: groups of hex digits apart by blanks, each group one number
// stored least significant byte first ("0102 A" gives 02 01 0A). Only a text
// that converts whole is sent: badIndex is then -1; otherwise it is the index
// of the first character that is neither a hex digit nor a blank, and there
// are no bytes.
struct THexEntry {
    std::vector<std::uint8_t> bytes;
    int badIndex = -1;
};
THexEntry ParseHexEntry(std::string_view text);

// The records a dump runs to: the decimal number of the edit, 10 when it is
// none, at least 0.
int DumpRecordCount(std::string_view text);

// The OBD frame dump of an oscilloscope store: the store read as 128-byte
// records 0, 1, 2, ... A record whose byte 7 (c) and the byte at 8 + c place
// the OBD block inside the record (k = (that byte + 1) x 2 below 128) gives
// the line "k<TAB>byte k<TAB>" then bytes k + 1 to 127 as "XX ", with three
// more spaces after byte k + 6. The dump ends with record lastRecord (lines of
// records 0 to lastRecord, those that give one).
std::vector<std::string> ObdFrameDumpLines(const std::uint8_t* store, std::size_t size, int lastRecord);

// The OBD-module recording dump: bytes 0 to 128,000 of the recording as "XX ",
// a line ending after every byte whose index is a non-zero multiple of 128
// (the first line therefore 129 bytes, the others 128; 1,000 lines).
inline constexpr std::size_t kObdModuleDumpLastByte = 128000;
std::vector<std::string> ObdModuleDumpLines(const std::uint8_t* recording, std::size_t size);

// The eight bit boxes: box i is bit i.
inline constexpr int kBitBoxes = 8;
std::uint8_t BitByte(const bool (&boxes)[kBitBoxes]);

// The request of switch-panel pages 4 and 5 in one item: two data-less
// format-1 headers from the PC (context 1, messages 0xF4 and 0xF5, the
// first flag set for the slave), each prepared for sending with a new key.
inline constexpr std::uint8_t kPagePairFirst = 0xF4, kPagePairSecond = 0xF5;
std::vector<std::uint8_t> PagePairRequest(bool toSlave);

// The calibration page: twelve read-only edits of the live calibration, by
// name, caption and FormatFloat picture, in the page's order.
struct TDiagnosticEdit {
    const char* name;
    const char* caption;
    const char* picture;
};
inline constexpr int kDiagnosticValues = 12;
extern const std::array<TDiagnosticEdit, kDiagnosticValues> kDiagnosticEdits;
// The texts of the twelve edits for the current transmission: the seven values the
// model's calibration keeps (the multiplier as a factor) and the frame's five.
std::array<std::string, kDiagnosticValues> DiagnosticTexts(const TTransmisjaBiezaca& transmission);

}  // namespace admin
