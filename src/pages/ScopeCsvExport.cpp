/*
 * Builds the oscilloscope's CSV export. CsvParameterIds fixes the column order, and both CsvHeader
 * and CsvScales follow it. AppendCsvLine decodes one stored record into a line of scaled values,
 * and WriteCsvFile writes the header and then one line per record, flushing in 64 KiB chunks. The
 * scales array, indexed by parameter id, links the view's per-parameter settings to the decoding
 * of each line.
 */
#include "pages/ScopeCsvExport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/ArchiveImage.h"
#include "model/LiveRecord.h"
#include "model/UnitConversion.h"
#include "pages/ScopeTraceSet.h"
#include "util/CodePage1250.h"
#include "util/DelphiFormat.h"

namespace pages {

namespace {

constexpr char kSeparator = ';';
constexpr const char* kLineEnd = "\r\n";
// The fields after the work mode, in the header's order: where each parameter's raw value lies
// (from the record's start, or from the sensor block's length byte) and whether it is a word.
struct RawField {
    int id;
    bool inSensorBlock;
    std::size_t position;
    bool word;
};
// Order must match the first ten ids of CsvParameterIds (1, 2, 3, 4, 7, 8, 9, 5, 6, 10), or values
// land under the wrong header columns.
constexpr RawField kRawFields[] = {
    {1, false, model::kLiveEngineSpeed, true}, {2, false, model::kLiveEngineLoad, false},
    {3, true, 1, true}, {4, true, 3, true}, {7, true, 5, true}, {8, true, 7, true}, {9, true, 9, false},
    {5, true, 11, true}, {6, true, 13, true}, {10, true, 15, true},
};
// Injection times: a petrol and a gas word per cylinder, four bytes a cylinder; readings 13 + 2c
// and 14 + 2c, the last pair's scales for cylinders past the eighth.
constexpr int kCylinderBytes = 4;
constexpr int kFirstPetrolTime = 13;
// (28 - 13 + 1) / 2 - 1 = 7: cylinders 0 to 7 have their own pair; later ones reuse readings 27
// and 28.
constexpr int kLastCylinder = (kCsvLastParameterId - kFirstPetrolTime + 1) / 2 - 1;
constexpr const char* kTimePicture = "0.00";
// Bytes written to the file at a time.
constexpr std::size_t kWriteChunk = 1 << 16;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const std::vector<int>& CsvParameterIds() {
    static const std::vector<int> ids{1,  2,  3,  4,  7,  8,  9,  5,  6,  10, 13, 14, 15,
                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    return ids;
}

std::string CsvHeader(const std::string& workModeName, const std::function<std::string(int id)>& longName) {
    std::string header = workModeName;
    for (const int id : CsvParameterIds()) header += kSeparator + longName(id);
    return header;
}

TCsvScales CsvScales(const std::function<TCsvScale(int id)>& parameter) {
    TCsvScales scales{};
    for (const int id : CsvParameterIds()) scales[std::size_t(id)] = parameter(id);
    return scales;
}

bool AppendCsvLine(std::span<const std::uint8_t> record, const TCsvScales& scales, std::string& line) {
    const model::ReceivedBytes r(record.data(), record.size());
    const TRecordBlocks blocks = LocateBlocks(record);
    const std::size_t sensor = std::size_t(blocks.sensorBlock);
    // The sensor length byte is tested before anything is appended, so a rejected record leaves
    // line unchanged.
    if (r[sensor] == 0) return false;
    const auto shown = [&scales](int id, unsigned raw) {
        const TCsvScale& s = scales[std::size_t(id)];
        return DisplayValue((double(raw) + s.offset) * s.scale, s.unit);
    };
    const auto field = [&line](const std::string& text) {
        line += kSeparator;
        line += text;
    };
    // The work mode opens the line with no separator; every later field prepends ';'.
    line += std::to_string(r[model::kLiveModeByte] & model::kLiveWorkModeBits);
    for (const RawField& f : kRawFields) {
        // Example: id 3 lies at sensor + 1, engine speed at its fixed place from the record's
        // start.
        const std::size_t at = (f.inSensorBlock ? sensor : 0) + f.position;
        field(util::FloatToStr(shown(f.id, f.word ? r.u16(at) : r[at])));
    }
    const std::size_t injection = std::size_t(blocks.injectionBlock);
    // Example: an injection length byte of 32 gives 8 cylinders. Cylinder c's petrol word lies at
    // injection + 1 + 4c and its gas word 2 bytes later.
    const int cylinders = r[injection] / kCylinderBytes;
    for (int c = 0; c < cylinders; ++c) {
        const std::size_t at = injection + 1 + std::size_t(kCylinderBytes * c);
        // Example: c = 9 clamps to 7, giving ids 27 and 28.
        const int petrol = kFirstPetrolTime + 2 * std::min(c, kLastCylinder);
        field(util::FormatFloat(kTimePicture, shown(petrol, r.u16(at))));
        field(util::FormatFloat(kTimePicture, shown(petrol + 1, r.u16(at + 2))));
    }
    return true;
}

std::string CsvDefaultName(const std::string& make, const std::string& model, const std::tm& now) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &now);
    return model::FileNamePart(Upper(Trimmed(make)), "Mark") + "_" + model::FileNamePart(Upper(Trimmed(model)), "Model") +
           "_" + stamp;
}

bool WriteCsvFile(const std::string& path, const std::string& header, std::span<const std::uint8_t> recording,
                  int recordSize, const TCsvScales& scales, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string text = util::Utf8ToCp1250(header) + kLineEnd;
    text.reserve(kWriteChunk + 1024);
    bool ok = true;
    const auto flush = [&] {
        // After one failed write ok stays false, so later flushes skip writing but still empty the
        // buffer.
        ok = ok && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
        text.clear();
    };
    // With recordSize 0 or less only the header is written; a partial record at the end is
    // ignored.
    if (recordSize > 0)
        for (std::size_t at = 0; at + std::size_t(recordSize) <= recording.size(); at += std::size_t(recordSize)) {
            if (AppendCsvLine(recording.subspan(at, std::size_t(recordSize)), scales, text)) text += kLineEnd;
            // Flushing once the buffer reaches 64 KiB bounds the memory used by large recordings.
            if (text.size() >= kWriteChunk) flush();
        }
    flush();
    if (ok && std::fflush(file.get()) != 0) ok = false;
    // The reason comes from errno as the failing call left it.
    if (!ok) error = path + ": " + std::strerror(errno);
    // release() hands the stream to fclose so the unique_ptr does not close it a second time. A
    // close error is reported only if nothing failed before it.
    if (std::fclose(file.release()) != 0 && ok) {
        error = path + ": " + std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace pages
