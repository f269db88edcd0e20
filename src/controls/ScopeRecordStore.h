#pragma once
// The oscilloscope's records without a widget: a 10 MiB store of equal
// records kept inside the object (recording allocates nothing), live
// recording that wraps after the last whole record, loading a recorded
// block, and the decoding of one trace's value from one record. TScope owns
// one and draws from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "ui/VclColor.h"

// Record size and sample period: two integers that callers pass in different
// orders, so each has a type of its own.
struct TRecordSize {
    int value = 0;
};
struct TSamplePeriodMs {
    int value = 0;
};

// One trace.
struct wykres {
    int id = 0;              // live-parameter id; -1 and -2 are the two state bands
    std::string name;
    std::string unit;
    int offset = 0;          // byte offset of the value in the record
    int type = 0;            // decoding type (DecodeScopeSample)
    ui::TColor colour = ui::clBlack;
    double displayFactor = 1;  // label value = (decoded value + raw offset) x display factor
    double gain = 1;           // drawing scale relative to the band height
    bool visible = true;
    std::string format = "0";  // picture of the label value
    int rawOffset = 0;
    int verticalPosition = 0;  // zero line in the manual layout, percent from the bottom
    int unitConversion = 0;    // 27: bar to psi, 26: Celsius to Fahrenheit, else none
    // Set by the view:
    int labelX = 0, labelY = 0;
    double afrParameter1 = 1.0, afrParameter2 = 0;
    bool showsAfr = false;
    bool operator==(const wykres&) const = default;
};

// What a record says besides its traces (the cursor report's record fields).
struct TScopeRecordStatus {
    int mode = 0, ignition = 0, workState = 0, workData = 0, lampLevel = 0;
    int lastByte = 0, secondLastByte = 0;
};

// The state bands' colours and the second band's flag, as the last decoded band record left them.
struct TScopeBands {
    ui::TColor colour1 = ui::Rgb(242, 121, 0);
    ui::TColor colour2 = ui::Rgb(255, 0, 0);
    bool flag = false;
    bool operator==(const TScopeBands&) const = default;
};

// The value of a trace in one record: plain (height 0) or its deflection in
// pixels for a band of that height; every byte read stays inside the record.
// combinedWords: for the first of two combined word traces, the offsets of
// the two words whose sum a word trace shows instead of its own. Fills status
// from the record and bands from a state-band trace.
long double DecodeScopeSample(std::span<const std::uint8_t> record, const wykres& trace, int height,
                              std::optional<std::pair<int, int>> combinedWords, TScopeRecordStatus& status,
                              TScopeBands& bands);

class TScopeRecordStore {
public:
    static constexpr std::size_t kStoreSize = 10485760;

    // Live recording from an empty store.
    void Start(TSamplePeriodMs period, TRecordSize size);
    // The next live record (slot 1 first, wrapping to slot 0 after the last whole record); false without a record size.
    bool Add(const std::uint8_t* record);
    void ClearCount() {
        recordCount_ = 0;
        wrapped_ = false;
    }
    // A recorded block replaces the store (it ends live recording); false for a block over the store's size.
    bool Load(std::span<const std::uint8_t> block);

    // Record k, empty outside the store.
    std::span<const std::uint8_t> Record(int k) const;
    // The records there are to show: the live count, or the loaded block's whole records.
    int ShownRecords() const;
    double Duration() const { return recordCount_ * double(period_) * 0.001; }

    int RecordSize() const { return recordSize_; }
    int Period() const { return period_; }
    int RecordCount() const { return recordCount_; }
    // The live recording has gone round the store: slot RecordCount() is the newest, the next one the oldest.
    bool Wrapped() const { return wrapped_; }
    bool Live() const { return live_; }
    std::size_t LoadedBytes() const { return loadedBytes_; }
    const std::uint8_t* Data() const { return store_.data(); }

private:
    std::array<std::uint8_t, kStoreSize> store_{};
    int recordSize_ = 0;
    int period_ = 0;
    std::size_t loadedBytes_ = 0;
    bool live_ = false;
    int recordCount_ = 0;
    bool wrapped_ = false;
};
