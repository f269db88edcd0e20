#pragma once
// The traces of the oscilloscope views without a widget: which traces the
// identification selects, where each one's value lies in a record, their
// default looks and the option names their looks are kept under.
//
// A record is the whole stored live frame (header included). Its blocks are
// found from its own length bytes (status length at byte 7, each later block
// behind the one before), not at fixed positions: a controller whose status
// block is one byte longer or shorter moves every sensor and injection time.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pages {

// Where a trace's position counts from.
enum class TTraceAnchor {
    RecordStart,     // the record's first byte (the OBD fuel trims the model stamps there)
    ModeByte,        // the status block's first byte (frame byte 8)
    SensorBlock,     // the sensor block's length byte
    InjectionBlock,  // the injection-time block's length byte
};

struct TTraceSpec {
    int id = 0;
    TTraceAnchor anchor = TTraceAnchor::ModeByte;
    int position = 0;
    int type = 0;  // the view's decoding type
    bool operator==(const TTraceSpec&) const = default;
};

// What the identification tells the trace choice.
struct TScopeControllerFacts {
    int layoutWord = 0;  // identification byte 68: only 0 and 2 have traces
    bool notModel41 = true;
    bool notModel41Or42 = true;
    bool railPressureEmulator = false;
    bool controllerTemperature = false;
    int cylinders = 0;  // injection-time channels: 4, 6 or 8, anything else none
};

// The main oscilloscope's traces, in order.
std::vector<TTraceSpec> MainScopeTraces(const TScopeControllerFacts& facts);
// The calibration oscilloscope's traces, in order.
std::vector<TTraceSpec> CalibrationScopeTraces(const TScopeControllerFacts& facts);
// The four OBD fuel-trim traces (readings 262-265, the record's first four bytes).
std::vector<TTraceSpec> FuelTrimTraces();
// Readings 262-265 and the two ids the fuel-trim rules also name.
bool IsFuelTrimReading(int id);

// Whole-record offsets of the blocks' length bytes.
struct TRecordBlocks {
    int sensorBlock = 0;
    int injectionBlock = 0;
    bool operator==(const TRecordBlocks&) const = default;
};
// The blocks of a record, from its own length bytes (bytes past the record read as 0).
TRecordBlocks LocateBlocks(std::span<const std::uint8_t> record);
// The blocks before any record was seen: status block of 10 bytes, sensor block of 24.
TRecordBlocks DefaultBlocks();
// The whole-record offset of a trace's value.
int TraceOffset(const TTraceSpec& trace, const TRecordBlocks& blocks);

struct TTraceLook {
    int gain = 0;
    std::uint32_t colour = 0;  // red in the low byte
    int verticalPosition = 0;
    bool visible = false;
    bool operator==(const TTraceLook&) const = default;
};
TTraceLook DefaultTraceStyle(int id);

// The options of a trace's look: "W" + id (3 digits) + item (2 digits).
enum class TTraceLookItem { VerticalPosition = 1, Gain = 2, Colour = 3, Visible = 4 };
std::string TraceOptionName(int id, TTraceLookItem item);

}  // namespace pages
