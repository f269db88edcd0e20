#pragma once
// The oscilloscope's CSV export without a widget: the header, one ";"-
// separated line per record that has a sensor block, CR LF line ends, the
// default file name, and the streamed write of a whole recording.
//
// A field holds what the view shows of its parameter, in the view's unit:
// (raw + offset) x scale as the controller's live-parameter table gives them
// (the injection times' scales come from its identification), in psi or
// degrees Fahrenheit when the view shows those; no AFR conversion; the
// locale's decimal separator.
//
// Records are whole stored live frames; their blocks are found from their
// own length bytes (ScopeTraceSet.h), the status fields through the mode-byte
// conversion of the live record.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace pages {

// The live parameters of the header after the work mode, in order.
const std::vector<int>& CsvParameterIds();

// How the view shows a parameter: (raw + offset) x scale, converted for the unit.
struct TCsvScale {
    double scale = 1;
    std::int32_t offset = 0;
    std::int32_t unit = 0;  // the display unit's code (psi and degrees Fahrenheit are converted)
};
// The view's scales, indexed by live-parameter id (the ids of the header).
inline constexpr int kCsvLastParameterId = 28;
using TCsvScales = std::array<TCsvScale, kCsvLastParameterId + 1>;
// The scales of the header's parameters as `parameter` gives them (the model's live parameters).
TCsvScales CsvScales(const std::function<TCsvScale(int id)>& parameter);
// The header: the work mode's name, then each parameter's long name.
std::string CsvHeader(const std::string& workModeName, const std::function<std::string(int id)>& longName);
// Appends the line of a record (without its line end); false, and nothing appended, for a record
// without a sensor block.
bool AppendCsvLine(std::span<const std::uint8_t> record, const TCsvScales& scales, std::string& line);
// make + "_" + model + "_" + yyyymmdd_hhmmss: each trimmed and in upper case, "Mark" / "Model" when empty.
std::string CsvDefaultName(const std::string& make, const std::string& model, const std::tm& now);

// Writes the header (UTF-8 text, written in code page 1250) and the lines of the records of
// `recording` (records of recordSize bytes, in time order) to path, a buffer at a time; false with
// the reason when the file cannot be written.
bool WriteCsvFile(const std::string& path, const std::string& header, std::span<const std::uint8_t> recording,
                  int recordSize, const TCsvScales& scales, std::string& error);

}  // namespace pages
