/*
 * Helpers for the administration panel that use no widgets: they turn edit texts into bytes and
 * numbers, raw byte stores into log lines, and the live calibration into edit texts, with no
 * shared state. Both dump functions read data as 128-byte rows and build one string per line,
 * writing hex through a small digit table. PagePairRequest places two packet headers back to back
 * in one byte vector and initialises and prepares each one in place. DiagnosticTexts matches a
 * fixed array of twelve values to kDiagnosticEdits by index, so the two orders must agree.
 */
#include "dialogs/AdminPanelRules.h"

#include <algorithm>

#include "model/ControllerState.h"
#include "protocol/IxenPacketHeader1.h"
#include "util/DelphiFormat.h"
#include "util/DelphiParse.h"
#include "util/MyString.h"

namespace admin {

namespace {

// Both dumps read data as rows of this many bytes, and a partial row at the end of a store is not
// read.
constexpr std::size_t kRecordSize = 128;
// Byte 7 points into the table that starts at byte 8, at the byte that places the OBD block.
constexpr std::size_t kBlockPointer = 7;
constexpr std::size_t kBlockTable = 8;
// Bytes of the block's head, set apart by three spaces from its values.
constexpr std::size_t kHeadBytes = 6;
constexpr int kNoNumberRecords = 10;
// A page request carries no data, so each header takes exactly the bytes up to the data offset.
constexpr unsigned kHeader = IxenPacketHeader1_t_::DataOffset;

// "XX ": written digit by digit, as a dump of 65,536 records writes eight million of them.
void appendHex(std::string& line, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    line += kDigits[byte >> 4];
    line += kDigits[byte & 15];
    line += ' ';
}

}  // namespace

// Only the low four bits of page count: page 4 gives 0xF4, and page 20 also gives 0xF4.
int SwitchPageMessage(int page) { return kSwitchPageBase + (page & 15); }

THexEntry ParseHexEntry(std::string_view text) {
    THexEntry entry;
    entry.badIndex = MyString::Hex2Bin(text, entry.bytes);
    // A failed conversion leaves no partial bytes, so a caller that sends the bytes sends nothing.
    if (entry.badIndex >= 0) entry.bytes.clear();
    return entry;
}

// Negative numbers clamp to 0: "-5" gives 0, while a text with no number gives 10.
int DumpRecordCount(std::string_view text) { return std::max(util::StrToIntDef(text, kNoNumberRecords), 0); }

std::vector<std::string> ObdFrameDumpLines(const std::uint8_t* store, std::size_t size, int lastRecord) {
    std::vector<std::string> lines;
    if (!store || lastRecord < 0) return lines;
    const std::size_t records = size / kRecordSize;
    for (std::size_t i = 0; i < records && i <= std::size_t(lastRecord); ++i) {
        const std::uint8_t* r = store + i * kRecordSize;
        const std::size_t at = kBlockTable + r[kBlockPointer];
        if (at >= kRecordSize) continue;
        // Example: if byte 7 holds 3, the pointer lands on byte 11; if byte 11 holds 9, k is (9 +
        // 1) x 2 = 20, the line starts with 20 and byte 20, and bytes 21 to 127 follow with the
        // gap after byte 26.
        const std::size_t k = (std::size_t(r[at]) + 1) * 2;
        if (k >= kRecordSize) continue;
        std::string line = std::to_string(k) + '\t' + std::to_string(r[k]) + '\t';
        for (std::size_t j = k + 1; j < kRecordSize; ++j) {
            appendHex(line, r[j]);
            if (j == k + kHeadBytes) line += "   ";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> ObdModuleDumpLines(const std::uint8_t* recording, std::size_t size) {
    std::vector<std::string> lines;
    if (!recording) return lines;
    std::string line;
    for (std::size_t j = 0; j <= kObdModuleDumpLastByte && j < size; ++j) {
        appendHex(line, recording[j]);
        // Index 0 never ends a line, so the first line covers bytes 0 to 128.
        if (j > 0 && j % kRecordSize == 0) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    return lines;
}

std::uint8_t BitByte(const bool (&boxes)[kBitBoxes]) {
    std::uint8_t byte = 0;
    for (int i = 0; i < kBitBoxes; ++i)
        if (boxes[i]) byte = std::uint8_t(byte | (1u << i));
    return byte;
}

std::vector<std::uint8_t> PagePairRequest(bool toSlave) {
    std::vector<std::uint8_t> bytes(2 * kHeader);
    const std::uint8_t messages[2] = {kPagePairFirst, kPagePairSecond};
    for (int i = 0; i < 2; ++i) {
        auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(bytes.data() + i * kHeader);
        h->Initialize(0, toSlave ? 1 : 0, 0, TDevContext1(kSwitchPanelClass), messages[i], 0, 0);
        h->PrepareSend(kHeader, true);
    }
    return bytes;
}

const std::array<TDiagnosticEdit, kDiagnosticValues> kDiagnosticEdits = {{
    {"MnoznikIxen", "Mnożnik", "0.00"},
    {"wolneObrotyOdniesienieSrednia", "Wolne obroty - odniesienie", "0.0000000"},
    {"kwo_arytm_cwb", "Średnia arytm. CWB", "0.0000000"},
    {"kwo_wykl_cwb", "Średnia wykł. CWB", "0.0000000"},
    {"DeltaCzasowWtryskuBenzyny", "Delta czasów wtrysku benzyny", "0.0000000"},
    {"MnoznikOdDeltyCzasowWtryskuBenzyny", "Mnożnik od delty", "0.00"},
    {"ZmianaIleKrok", "Zmiana na krok", "0.00"},
    {"LabeledEdit1", "Mnożnik wolnych obrotów", "0.00"},
    {"LabeledEdit2", "Mnożnik 2", "0.00"},
    {"LabeledEdit3", "Korekta ciśnienia", "0.00000"},
    {"LabeledEdit4", "Korekta temperatury", "0.00000"},
    {"LabeledEdit5", "Czas wtrysku gazu", "0.00"},
}};

std::array<std::string, kDiagnosticValues> DiagnosticTexts(const TTransmisjaBiezaca& t) {
    // The tracked multiplier is kept as the setting's value (percent); the page shows the factor.
    constexpr double kPercent = 0.01;
    const TKalibracjaPanel& p = t.calibration;
    const double values[kDiagnosticValues] = {
        p.multiplier * kPercent, p.referenceTime,         p.meanCurrentTime,      p.meanAveragedTime,
        p.difference,            p.idleMultiplier,        p.correctionStep,       t.calibrationValues[0],
        t.calibrationValues[1],  t.calibrationValues[2],  t.calibrationValues[3], t.calibrationValues[4],
    };
    std::array<std::string, kDiagnosticValues> texts;
    for (int i = 0; i < kDiagnosticValues; ++i)
        texts[std::size_t(i)] = util::FormatFloat(kDiagnosticEdits[std::size_t(i)].picture, values[i]);
    return texts;
}

}  // namespace admin
