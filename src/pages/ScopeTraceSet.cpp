/*
 * Builds the oscilloscope trace lists from the identification facts and finds where each trace's
 * value lies in a record. Each trace spec is an id, an anchor, a position counted from that
 * anchor, and a decoding type. LocateBlocks, or DefaultBlocks before any record is seen, gives the
 * offsets of the sensor and injection blocks. TraceOffset adds a spec's position to its anchor's
 * offset to get the whole-record byte of its value. DefaultTraceStyle and TraceOptionName give
 * each id its starting look and the option keys that look is stored under.
 */
#include "pages/ScopeTraceSet.h"

#include <cstdio>

#include "model/LiveRecord.h"

namespace pages {

namespace {

using A = TTraceAnchor;

// Decoding types of the view.
constexpr int kWord = 11;
constexpr int kByte = 10;
constexpr int kTenthWord = 19;
constexpr int kPetrolTime = 110;
constexpr int kSignedTrim = -3;
constexpr int kStateBand = -2;
constexpr int kModeBand = -1;

// Positions in the status block (from the mode byte) and in the sensor block (from its length byte).
constexpr int kModePosition = 0;
constexpr int kEngineSpeedPosition = 4;
constexpr int kEngineLoadPosition = 6;
constexpr int kFirstTimePosition = 1;  // behind the injection block's length byte
constexpr int kTimeWidth = 2;

// Only these identification words give a record the view can read.
bool HasTraces(int layoutWord) { return layoutWord == 0 || layoutWord == 2; }

// Any cylinder count other than 4, 6 or 8 adds no times. Two words per cylinder: even i is a
// petrol time and odd i a plain word. With 4 cylinders, ids 13 to 20 sit at injection-block
// positions 1, 3, … 15; with 8, the last is id 28 at position 31.
void AddInjectionTimes(std::vector<TTraceSpec>& traces, int cylinders) {
    if (cylinders != 4 && cylinders != 6 && cylinders != 8) return;
    for (int i = 0; i < 2 * cylinders; ++i)  // a petrol and a gas time per cylinder
        traces.push_back({13 + i, A::InjectionBlock, kFirstTimePosition + kTimeWidth * i, i % 2 ? kWord : kPetrolTime});
}

// The fuel-trim readings, and the two ids the OBD pages give their fuel-trim lines.
constexpr int kFirstFuelTrim = 262;
constexpr int kLastFuelTrim = 265;
constexpr int kFuelTrimLineIds[] = {999998, 999999};

}  // namespace

// Push order is the display order, so ids need not ascend (5 and 6 follow 9). Sensor positions are
// fixed, so leaving out a gated trace such as 7 does not shift 8 or any later one.
std::vector<TTraceSpec> MainScopeTraces(const TScopeControllerFacts& f) {
    std::vector<TTraceSpec> t;
    if (!HasTraces(f.layoutWord)) return t;
    // Both bands read the same mode byte; only the decoding type tells them apart.
    t.push_back({-2, A::ModeByte, kModePosition, kStateBand});
    t.push_back({-1, A::ModeByte, kModePosition, kModeBand});
    t.push_back({1, A::ModeByte, kEngineSpeedPosition, kWord});
    t.push_back({2, A::ModeByte, kEngineLoadPosition, kByte});
    t.push_back({3, A::SensorBlock, 1, kWord});
    t.push_back({4, A::SensorBlock, 3, kWord});
    if (f.notModel41) t.push_back({7, A::SensorBlock, 5, kWord});
    if (f.notModel41Or42) t.push_back({8, A::SensorBlock, 7, kWord});
    t.push_back({9, A::SensorBlock, 9, kByte});
    t.push_back({5, A::SensorBlock, 11, kWord});
    t.push_back({6, A::SensorBlock, 13, kWord});
    t.push_back({10, A::SensorBlock, 15, kTenthWord});
    if (f.railPressureEmulator) t.push_back({12, A::SensorBlock, 17, kWord});
    if (f.controllerTemperature) t.push_back({11, A::SensorBlock, 19, kWord});
    AddInjectionTimes(t, f.cylinders);
    return t;
}

// Only the first injection time (id 13) is shown, whatever the cylinder count.
std::vector<TTraceSpec> CalibrationScopeTraces(const TScopeControllerFacts& f) {
    std::vector<TTraceSpec> t;
    if (!HasTraces(f.layoutWord)) return t;
    t.push_back({-2, A::ModeByte, kModePosition, kStateBand});
    t.push_back({-1, A::ModeByte, kModePosition, kModeBand});
    t.push_back({1, A::ModeByte, kEngineSpeedPosition, kWord});
    if (f.notModel41) t.push_back({7, A::SensorBlock, 5, kWord});
    if (f.notModel41Or42) t.push_back({8, A::SensorBlock, 7, kWord});
    t.push_back({13, A::InjectionBlock, kFirstTimePosition, kPetrolTime});
    return t;
}

// Reading 262 maps to record byte 0, up to 265 at byte 3.
std::vector<TTraceSpec> FuelTrimTraces() {
    std::vector<TTraceSpec> t;
    for (int id = kFirstFuelTrim; id <= kLastFuelTrim; ++id)
        t.push_back({id, A::RecordStart, id - kFirstFuelTrim, kSignedTrim});
    return t;
}

// True for the four trim readings and for the two OBD line ids in kFuelTrimLineIds.
bool IsFuelTrimReading(int id) {
    if (id >= kFirstFuelTrim && id <= kLastFuelTrim) return true;
    for (const int line : kFuelTrimLineIds)
        if (id == line) return true;
    return false;
}

// The status length byte gives, through the mode-byte conversion, the offset of the sensor block's
// length byte. The injection block starts one byte past the sensor block's content, counting its
// length byte. For example, if that byte holds 24 at offset S, the injection block starts at S +
// 25.
TRecordBlocks LocateBlocks(std::span<const std::uint8_t> record) {
    const model::ReceivedBytes r(record.data(), record.size());
    const int sensor = int(model::RecordOffsetFromModeByte(r[model::kLiveStatusLength]));
    return {sensor, sensor + r[std::size_t(sensor)] + 1};
}

// These are the same sums as LocateBlocks with fixed lengths, so traces have offsets before the
// first record arrives.
TRecordBlocks DefaultBlocks() {
    constexpr int kStatusLength = 10;
    constexpr int kSensorLength = 24;
    const int sensor = int(model::RecordOffsetFromModeByte(kStatusLength));
    return {sensor, sensor + kSensorLength + 1};
}

// RecordStart positions are used as they are; ModeByte goes through the model's conversion; block
// anchors add the located block offset.
int TraceOffset(const TTraceSpec& trace, const TRecordBlocks& blocks) {
    switch (trace.anchor) {
    case A::RecordStart: return trace.position;
    case A::ModeByte: return int(model::RecordOffsetFromModeByte(std::size_t(trace.position)));
    case A::SensorBlock: return blocks.sensorBlock + trace.position;
    case A::InjectionBlock: return blocks.injectionBlock + trace.position;
    }
    // Reached only for a value outside the enumerators; the position is then taken as a record
    // offset.
    return trace.position;
}

// Looks up the table first. After that, ids 15 to 28 (the later injection times) and the fuel
// trims get gain 1, position 10 and start hidden. Any other id gets an all-zero, hidden look.
TTraceLook DefaultTraceStyle(int id) {
    struct Row {
        int id;
        TTraceLook look;
    };
    static constexpr Row kLooks[] = {
        {1, {1, 0, 85, true}},         {2, {1, 8404992, 80, true}},  {3, {1, 4227072, 70, true}},
        {4, {1, 255, 60, true}},       {5, {4, 128, 50, true}},      {6, {3, 20224, 40, true}},
        {7, {1, 8388736, 30, true}},   {8, {1, 16711935, 20, true}}, {9, {1, 7267927, 0, false}},
        {10, {1, 12615808, 0, false}}, {11, {1, 16776960, 0, false}}, {12, {1, 0, 0, false}},
        {13, {5, 255, 10, true}},      {14, {5, 16711680, 0, true}},
    };
    for (const Row& row : kLooks)
        if (row.id == id) return row.look;
    if ((id >= 15 && id <= 28) || (id >= kFirstFuelTrim && id <= kLastFuelTrim)) return {1, 0, 10, false};
    return {};
}

// The id has at least three digits and the item two. For example, id 7 with Gain gives "W00702",
// and id 262 with Visible gives "W26204".
std::string TraceOptionName(int id, TTraceLookItem item) {
    char name[16];
    std::snprintf(name, sizeof name, "W%03d%02d", id, int(item));
    return name;
}

}  // namespace pages
