#pragma once
// The oscilloscope's CSV export without a widget: the header, one ";"-
// separated line per record that has a sensor block (raw values, no unit or
// AFR conversion, the locale's decimal separator), CR LF line ends, the
// default file name, and the streamed write of a whole recording.
//
// Records are whole stored live frames; their blocks are found from their
// own length bytes (ScopeTraceSet.h), the status fields through the mode-byte
// conversion of the live record.
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace pages {

// The live parameters of the header after the work mode, in order.
const std::vector<int>& CsvParameterIds();
// The header: the work mode's name, then each parameter's long name.
std::string CsvHeader(const std::string& workModeName, const std::function<std::string(int id)>& longName);
// Appends the line of a record (without its line end); false, and nothing appended, for a record
// without a sensor block.
bool AppendCsvLine(std::span<const std::uint8_t> record, std::string& line);
// make + "_" + model + "_" + yyyymmdd_hhmmss: each trimmed and in upper case, "Mark" / "Model" when empty.
std::string CsvDefaultName(const std::string& make, const std::string& model, const std::tm& now);

// Writes the header (UTF-8 text, written in code page 1250) and the lines of the records of
// `recording` (records of recordSize bytes, in time order) to path, a buffer at a time; false with
// the reason when the file cannot be written.
bool WriteCsvFile(const std::string& path, const std::string& header, std::span<const std::uint8_t> recording,
                  int recordSize, std::string& error);

}  // namespace pages
