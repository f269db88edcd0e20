// The "set" entry's sections by layout version and the work-state register texts.
#include "model/ArchiveImage.h"

#include <bit>
#include <cctype>
#include <cstring>

#include "util/CodePage1250.h"
#include "util/DelphiFormat.h"
#include "util/DelphiParse.h"

namespace model {

// The build fails on a big-endian host instead of misreading the file's values there.
static_assert(std::endian::native == std::endian::little, "the file's 32-bit values are copied as they lie");

namespace {

// Sections 1 to 10 of every version 1 to 6; the layout columns they take.
constexpr int kBaseColumns = 10;

std::uint8_t* Bytes(void* p) { return static_cast<std::uint8_t*>(p); }

}  // namespace

// Lists each section's layout column, destination and size in file order for one version. Columns
// whose size is 0 in that version's row are left out, and their destinations keep whatever they
// held. A version outside 1 to kArchiveVersion gives an empty list.
std::vector<SetSection> SetSections(ArchiveImage& im, int version, const std::uint32_t (&layout)[10][22]) {
    std::vector<SetSection> sections;
    if (version < 1 || version > kArchiveVersion) return sections;
    const auto& row = layout[version];
    // File order; the second RPM array (column 13) comes before the first (12).
    const std::pair<int, std::uint8_t*> order[] = {
        {1, im.identification}, {2, im.settingsTable},  {3, im.settingValues},
        {4, im.petrolMap},      {5, im.gasMap},         {6, im.errorBlock},
        {7, im.vehicleBlock},   {8, im.history},        {9, im.correctionMap1},
        {10, im.multiplierTable}, {13, Bytes(im.rpmSamples[1])}, {12, Bytes(im.rpmSamples[0])},
        {14, im.obdMaps[0]},    {15, im.obdMaps[1]},    {16, im.obdMaps[2]},
        {17, im.obdMaps[3]},    {18, im.correctionMap2}, {21, Bytes(im.refuelRegister)},
    };
    for (const auto& [column, bytes] : order)
        if (row[column] != 0) sections.push_back({column, bytes, row[column]});
    return sections;
}

// The scratch image only supplies destination pointers; nothing is written to it.
std::size_t SetEntryFull(int version, const std::uint32_t (&layout)[10][22]) {
    ArchiveImage scratch;
    std::size_t total = 0;
    for (const SetSection& s : SetSections(scratch, version, layout)) total += s.size;
    return total;
}

// Versions 1 and 2 need only the ten base columns, so an entry that ends after column 10 still
// passes. From version 3 on, every listed section is required.
std::size_t SetEntryRequired(int version, const std::uint32_t (&layout)[10][22]) {
    // Sections 11 to 16 that an entry lacks read as zeros, but nothing after them may be missing.
    if (version >= 3) return SetEntryFull(version, layout);
    std::size_t total = 0;
    for (int column = 1; column <= kBaseColumns; ++column) total += layout[version][column];
    return total;
}

// Version 0 uses a fixed older layout. Every other version must have a size between the required
// and the full length.
bool ReadSetEntry(ArchiveImage& im, const platform::ByteBuffer& set, const std::uint32_t (&layout)[10][22]) {
    if (im.version == 0) {
        if (set.size() < kOldSetEntrySize) return false;
        // Older layout: values before the vehicle block; no table, error block or history.
        const std::pair<std::uint8_t*, std::size_t> order[] = {
            {im.identification, 512}, {im.settingValues, 256},  {im.vehicleBlock, 256},    {im.petrolMap, 1024},
            {im.gasMap, 1024},        {im.correctionMap1, 1024}, {im.multiplierTable, 512},
        };
        std::size_t at = 0;
        // The seven blocks total 4608 bytes and are read back to back from the start of the entry.
        // Any bytes after them are ignored.
        for (const auto& [bytes, size] : order) {
            std::memcpy(bytes, set.data() + at, size);
            at += size;
        }
        return true;
    }
    if (set.size() < SetEntryRequired(im.version, layout) || set.size() > SetEntryFull(im.version, layout))
        return false;
    std::size_t at = 0;
    for (const SetSection& s : SetSections(im, im.version, layout)) {
        // A short entry fills sections only partly. With 100 bytes left for a 256-byte section,
        // 100 are copied and `at` still moves on by 256, so every later section copies nothing and
        // keeps its prior bytes.
        const std::size_t n = at < set.size() ? std::min(s.size, set.size() - at) : 0;
        if (n) std::memcpy(s.bytes, set.data() + at, n);
        at += s.size;
    }
    return true;
}

// Splits on CR, LF or CRLF. Two breaks in a row yield an empty line, and a final break adds no
// empty last line: "a\r\nb\n" gives "a" and "b". The views point into text, so text must outlive
// them.
std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

namespace {

// A time written under another locale reads all the same: the register holds
// only digits, signs, the exponent and one decimal separator, never a
// thousands separator, so a point or a comma can only be the decimal one.
bool ParseTime(std::string_view text, long double& value) {
    const util::TFormatSettings& user = util::FormatSettings();
    if (util::TryStrToFloat(text, value, user)) return true;
    util::TFormatSettings other = user;
    // The second attempt swaps point and comma. A user separator that is neither of these is
    // retried with a comma.
    other.DecimalSeparator = user.DecimalSeparator == U',' ? U'.' : U',';
    return util::TryStrToFloat(text, value, other);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Reads "code;time" lines. Lines without a semicolon are skipped. The value -1 marks a failed
// parse, so a line whose code is -1 or whose time is exactly -1 is dropped too. Under a point
// locale, "5;1,5" still yields code 5 and time 1.5 through the comma retry.
std::vector<TZdarzenieRejestruStanuPracy> ParseWorkLog(std::string_view text) {
    std::vector<TZdarzenieRejestruStanuPracy> log;
    for (std::string_view line : TextLines(text)) {
        const std::size_t semicolon = line.find(';');
        if (semicolon == std::string_view::npos) continue;
        int code = -1;
        if (!util::TryStrToInt(line.substr(0, semicolon), code)) code = -1;
        long double time = -1.0L;
        if (!ParseTime(line.substr(semicolon + 1), time)) time = -1.0L;
        if (code == -1 || time == -1.0L) continue;
        log.push_back({code, double(time)});
    }
    return log;
}

// Writes each event as code, semicolon, time in the user's float format, then CRLF, which is the
// form ParseWorkLog reads back.
std::string FormatWorkLog(const util::GrowingLog<TZdarzenieRejestruStanuPracy>& log) {
    std::string text;
    for (const TZdarzenieRejestruStanuPracy& e : log)
        text += std::to_string(e.code) + ";" + util::FloatToStr(e.time) + "\r\n";
    return text;
}

// Splits each line at its first run of three spaces, trims spaces and tabs from both halves, and
// converts them from code page 1250. A line without such a run, including an empty line, gets "-"
// as its second text.
std::vector<TZdarzenieRejestruStanuPracyOld> ParseOldWorkLog(std::string_view text) {
    std::vector<TZdarzenieRejestruStanuPracyOld> log;
    for (std::string_view line : TextLines(text)) {
        const std::size_t p = line.find("   ");
        if (p == std::string_view::npos) {
            log.push_back({util::Cp1250ToUtf8(line), "-"});
        } else {
            log.push_back({util::Cp1250ToUtf8(Trim(line.substr(0, p))), util::Cp1250ToUtf8(Trim(line.substr(p + 3)))});
        }
    }
    return log;
}

// Returns everything up to and including the last '/', or empty when there is none. Backslashes do
// not count as separators here.
std::string FolderOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// Returns whenEmpty for an empty text. Slashes, backslashes and control characters become '_', and
// a leading '.' does too, so "../a" becomes "_._a".
std::string FileNamePart(const std::string& text, const char* whenEmpty) {
    if (text.empty()) return whenEmpty;
    std::string part;
    for (char c : text) {
        const bool separator = c == '/' || c == '\\' || std::iscntrl(static_cast<unsigned char>(c));
        part += separator ? '_' : c;
    }
    // part is never empty here, since every input character maps to exactly one output character.
    if (part.front() == '.') part.front() = '_';
    return part;
}

}  // namespace model
