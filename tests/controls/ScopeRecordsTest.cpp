// The oscilloscope view's records and traces: decoding, the store, loading.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/Scope.h"
#include "ui/MessageBox.h"

namespace {

// Size in bytes of every record in this file. The store holds TScope::kStoreSize / 512 whole
// records, which the wrap test below puts at 20480.
constexpr int kRecord = 512;

// Each test gets a fresh view that is already recording live, at 100 ms per sample and 512 bytes
// per record, with an empty store. Nothing is recorded before the first AddSample.
std::unique_ptr<TScope> liveScope() {
    auto scope = std::make_unique<TScope>();  // the 10 MiB store is inside the object: never on the stack
    scope->resize(600, 300);
    scope->StartRecording(TSamplePeriodMs{100}, TRecordSize{kRecord});
    return scope;
}

// The gain is a double here, but the view keeps a whole number of it: 2.7 comes back from
// GetTraceStyle as 2. The name is always "T" followed by the id, so FindTrace results can be told
// apart.
wykres trace(int id, int type, int offset, double gain = 1) {
    wykres t;
    t.id = id;
    t.type = type;
    t.offset = offset;
    t.gain = gain;
    t.name = "T" + std::to_string(id);
    return t;
}

// Each case decodes one trace with gain 2 from record slot 1. A band height of 0 returns the plain
// value, and a height of 100 returns the pixel deflection. For example, a byte trace reading 200
// deflects 100 x 200 / 256 x 2 = 156.25, and the word 0x1234 = 4660 deflects 100 x 4660 / 1024 x
// 2, about 910.2.
TEST(ScopeDecode, EveryTypeGivesItsValueAndDeflection) {
    struct Case {
        const char* name;
        int type, offset;
        std::vector<std::pair<int, int>> bytes;  // record position, byte
        long double plain, deflection;           // deflection for a band of 100 pixels, gain 2
    };
    const Case cases[] = {
        {"bit 3 set", 3, 20, {{20, 0x08}}, 1, 100},
        {"bit 0 clear", 0, 20, {{20, 0x08}}, 0, 0},
        {"low nibble", 8, 20, {{20, 0xA5}}, 5, 100 * 5 * 0.25L * 2},
        {"high nibble", 9, 20, {{20, 0xA5}}, 10, 100 * 10 * 0.25L * 2},
        {"byte", 10, 20, {{20, 200}}, 200, 100 * 200 / 256.0L * 2},
        {"word, low byte first", 11, 12, {{12, 0x34}, {13, 0x12}}, 4660, 100 * 4660 / 1024.0L * 2},
        {"signed difference", 12, 20, {{19, 50}, {20, 20}}, -30, 100 * -30 / 256.0L * 2},
        {"word in tenths", 19, 20, {{20, 0}, {21, 4}}, 1024, 100 * 1024 / 1024.0L * 2 * 0.1L},
        {"pressure word", 110, 20, {{20, 0}, {21, 4}}, 1024, 100 * 1024 / 1024.0L * 2 * 0.04L},
        {"raw byte", 10000, 20, {{20, 77}}, 77, 77},
        {"signed byte", -3, 20, {{20, 200}}, 57.6L, 57.6L * 100 / 256 * 2},
        {"signed byte 0 reads as 128", -3, 20, {{20, 0}}, 0, 0},
        {"unknown type", 55, 20, {{20, 99}}, 0, 0},
        // Bytes outside the record read as 0.
        {"difference at offset 0", 12, 0, {{0, 9}}, 9, 100 * 9 / 256.0L * 2},
        {"word at the last byte", 11, kRecord - 1, {{kRecord - 1, 1}}, 1, 100 / 1024.0L * 2},
        {"offset past the record", 10, kRecord, {}, 0, 0},
        {"negative offset", 10, -5, {}, 0, 0},
    };
    // A new view per case keeps the tested trace at index 0 and the only record in slot 1. No
    // earlier case's trace or record can leak into the decoding.
    for (const auto& c : cases) {
        auto scope = liveScope();
        scope->AddTrace(trace(4, c.type, c.offset, 2));
        std::vector<std::uint8_t> record(kRecord, 0);
        for (const auto& [at, value] : c.bytes) record[at] = std::uint8_t(value);
        scope->AddSample(record.data(), false);  // the first record lands in slot 1
        // DecodeSample takes the trace index, the store slot and the band height, in that order.
        EXPECT_NEAR(double(scope->DecodeSample(0, 1, 0)), double(c.plain), 1e-9) << c.name;
        EXPECT_NEAR(double(scope->DecodeSample(0, 1, 100)), double(c.deflection), 1e-9) << c.name;
    }
}

// Type 10000 returns the raw byte, so the 99 read from slot 1 proves the record was stored. Slot
// -1, slot capacity and trace index 1 (only one trace exists) are each outside what is stored, and
// each reads 0.
TEST(ScopeDecode, OutsideTheStoreEverythingIsZero) {
    auto scope = liveScope();
    scope->AddTrace(trace(4, 10000, 20));
    std::vector<std::uint8_t> record(kRecord, 99);
    scope->AddSample(record.data(), false);
    EXPECT_EQ(scope->DecodeSample(0, 1, 0), 99);
    EXPECT_EQ(scope->DecodeSample(0, -1, 0), 0);
    EXPECT_EQ(scope->DecodeSample(0, int(TScope::kStoreSize / kRecord), 0), 0);  // one record past the end
    EXPECT_EQ(scope->DecodeSample(1, 1, 0), 0);                                    // no such trace
}

// Four loaded records carry the same mode byte. Both band traces read byte 8, and one pixel of
// each band is compared with the colour the byte selects.
TEST(ScopeDecode, StateBandsTakeTheirColoursFromTheRecord) {
    struct Case {
        int modeByte;
        QColor band1, band2;
    };
    const Case cases[] = {
        {0x00, QColor(242, 121, 0), QColor(192, 220, 192)},
        {0x01, QColor(128, 0, 128), QColor(192, 220, 192)},
        {0x02 | 0x20, QColor(255, 0, 255), QColor(255, 0, 0)},  // bit 5: the second band's state
        {0x03, QColor(0, 255, 255), QColor(192, 220, 192)},
        {0x83 | 0x40, QColor(252, 209, 131), QColor(255, 0, 0)},
    };
    for (const auto& c : cases) {
        auto scope = liveScope();
        scope->AddTrace(trace(-1, -1, 8));
        scope->AddTrace(trace(-2, -2, 8));
        std::vector<std::uint8_t> records(4 * kRecord, 0);
        for (int k = 0; k < 4; ++k) records[k * kRecord + 8] = std::uint8_t(c.modeByte);
        ASSERT_TRUE(scope->LoadData(records));
        const QImage& picture = scope->Picture();
        // The newest records are at the right end of the plot.
        const int x = picture.width() - 141;
        // Rows 42 and 27 fall inside the first and second band. The same column is checked for
        // both.
        EXPECT_EQ(picture.pixelColor(x, 42), c.band1) << c.modeByte;
        EXPECT_EQ(picture.pixelColor(x, 27), c.band2) << c.modeByte;
    }
}

// Records 1 to capacity - 1 fill slots 1 to capacity - 1. Record number capacity then goes to slot
// 0, so the count reads 0 and Wrapped turns true only with that last record.
TEST(ScopeRecords, TheStoreWrapsAfterItsLastWholeRecord) {
    auto scope = liveScope();
    std::vector<std::uint8_t> record(kRecord);
    const int capacity = int(TScope::kStoreSize / kRecord);  // 20480
    for (int n = 1; n <= capacity; ++n) {
        // Each record carries its sequence number n as a little-endian word in bytes 0 and 1, so
        // any slot can be traced back to its record. For example, n = 20480 is stored as bytes
        // 0x00, 0x50.
        record[0] = std::uint8_t(n);
        record[1] = std::uint8_t(n >> 8);
        scope->AddSample(record.data(), false);
        if (n == capacity - 1) {
            EXPECT_FALSE(scope->Wrapped());
        }
    }
    EXPECT_EQ(scope->RecordCount(), 0);  // the 20480th record went to slot 0
    EXPECT_TRUE(scope->Wrapped());
    const std::uint8_t* store = scope->Store();
    // Slot 0 holds the newest record, and slot 1 still holds the first one, which the next record
    // would overwrite.
    EXPECT_EQ(store[0] | store[1] << 8, capacity);
    EXPECT_EQ(store[kRecord] | store[kRecord + 1] << 8, 1);  // the first record of the recording
    EXPECT_EQ(store[std::size_t(capacity - 1) * kRecord] | store[std::size_t(capacity - 1) * kRecord + 1] << 8, capacity - 1);
    // While Paused is set, AddSample drops the sample, and the count stays where the wrap left it.
    scope->Paused = true;
    record[0] = 0xEE;
    scope->AddSample(record.data(), false);
    EXPECT_EQ(scope->RecordCount(), 0);  // dropped while paused
    scope->Paused = false;
    // Restarting clears the store, the wrap flag and the zoom. The arguments come in the other
    // order here, and both orders are accepted.
    scope->StartRecording(TRecordSize{kRecord}, TSamplePeriodMs{100});  // either order of the two
    EXPECT_EQ(scope->Store()[0], 0);  // cleared
    EXPECT_FALSE(scope->Wrapped());
    EXPECT_EQ(scope->Zoom(), 1);
}

// A block of exactly kStoreSize bytes fills the whole store, ends the live recording and sets zoom
// 2. One byte more is refused, and both the store and LoadedBytes keep the previous block.
TEST(ScopeRecords, LoadingTakesTheWholeStoreAndRefusesOneByteMore) {
    auto scope = liveScope();
    std::vector<std::uint8_t> block(TScope::kStoreSize, 7);
    ASSERT_TRUE(scope->LoadData(block));
    EXPECT_FALSE(scope->Live());
    EXPECT_EQ(scope->Zoom(), 2);
    EXPECT_EQ(scope->LoadedBytes(), TScope::kStoreSize);
    std::vector<ui::MessageRequest> boxes;
    // The hook replaces the modal box so that the test needs no user. It records each request and
    // answers OK. The previous hook is put back right after the refused load.
    const auto previous = ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r);
        return int(ui::idOk);
    });
    block.push_back(1);
    // Changing the first byte means that a partial copy of the refused block would show up in
    // Store()[0].
    block[0] = 9;
    EXPECT_FALSE(scope->LoadData(block));
    ui::SetMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File is to big");
    EXPECT_EQ(scope->Store()[0], 7);  // the previous data stays
    EXPECT_EQ(scope->LoadedBytes(), TScope::kStoreSize);
}

TEST(ScopeTraces, StylesLambdaAfrAndCombinedTraces) {
    auto scope = liveScope();
    // An id with no trace gives the default style: gain 1, white, position 0 and not visible.
    const TScopeTraceStyle none = scope->GetTraceStyle(3);
    EXPECT_EQ(none.gain, 1);
    EXPECT_EQ(none.colour, ui::clWhite);
    EXPECT_EQ(none.verticalPosition, 0);
    EXPECT_FALSE(none.visible);
    wykres lambda1 = trace(7, 10, 30, 2.7);
    lambda1.verticalPosition = 40;
    scope->AddTrace(lambda1);
    scope->AddTrace(trace(8, 10, 31));
    EXPECT_EQ(scope->GetTraceStyle(7).gain, 2);  // truncated
    EXPECT_EQ(scope->GetTraceStyle(7).verticalPosition, 40);
    // SetAfrTraces with FirstTrace renames trace 7 to "AFR" and stores its parameters. Trace 8
    // keeps its lambda name. SecondTrace moves the AFR to trace 8 and gives trace 7 its lambda
    // name back. Off restores both names.
    scope->SetLambdaTraceInfo(7, 8, 0.005, "Lambda 1", "Lambda 2");
    scope->SetAfrTraces(7, 8, TAfrMode::FirstTrace, 3.0, 1.0);
    EXPECT_EQ(scope->FindTrace(7)->name, "AFR");
    EXPECT_TRUE(scope->FindTrace(7)->showsAfr);
    EXPECT_EQ(scope->FindTrace(7)->afrParameter1, 3.0);
    EXPECT_EQ(scope->FindTrace(8)->name, "Lambda 2");
    scope->SetAfrTraces(7, 8, TAfrMode::SecondTrace, 3.0, 1.0);
    EXPECT_EQ(scope->FindTrace(7)->name, "Lambda 1");
    EXPECT_FALSE(scope->FindTrace(7)->showsAfr);
    EXPECT_EQ(scope->FindTrace(8)->name, "AFR");
    scope->SetAfrTraces(7, 8, TAfrMode::Off, 0, 0);
    EXPECT_EQ(scope->FindTrace(8)->name, "Lambda 2");
    EXPECT_EQ(scope->FindTrace(99), nullptr);

    // A new trace set takes the AFR choice made before it.
    for (const TAfrMode mode : {TAfrMode::FirstTrace, TAfrMode::SecondTrace, TAfrMode::Off}) {
        SCOPED_TRACE(int(mode));
        // The AFR mode is chosen before ClearTraces. The traces are then added again under their
        // lambda names, and AddTrace applies the stored mode to them. Trace 3 is never an AFR
        // trace in any mode.
        scope->SetAfrTraces(7, 8, mode, 1.0, 0);
        scope->ClearTraces();
        wykres named1 = trace(7, 10, 30), named2 = trace(8, 10, 31);
        named1.name = "Lambda 1", named2.name = "Lambda 2";
        scope->AddTrace(named1);
        scope->AddTrace(named2);
        scope->AddTrace(trace(3, 11, 20));
        EXPECT_EQ(scope->FindTrace(7)->showsAfr, mode == TAfrMode::FirstTrace);
        EXPECT_EQ(scope->FindTrace(7)->name, mode == TAfrMode::FirstTrace ? "AFR" : "Lambda 1");
        EXPECT_EQ(scope->FindTrace(8)->showsAfr, mode == TAfrMode::SecondTrace);
        EXPECT_EQ(scope->FindTrace(8)->name, mode == TAfrMode::SecondTrace ? "AFR" : "Lambda 2");
        EXPECT_FALSE(scope->FindTrace(3)->showsAfr);
    }

    // Combined: trace 4's value is the sum of the words of traces 4 and 3.
    auto combined = liveScope();
    combined->AddTrace(trace(4, 11, 20));
    combined->AddTrace(trace(3, 11, 40));
    // Two traces share id 3. Trace index 1 (offset 40) still decodes alone, but the sum uses the
    // one added last (offset 60).
    combined->AddTrace(trace(3, 11, 60));  // the last trace of an id wins
    combined->SetCombinedTraces(4, 3, true);
    std::vector<std::uint8_t> record(kRecord, 0);
    record[20] = 1;
    record[40] = 100;
    // The word at 60 to 61 is 256, and trace 4's word at 20 is 1, so the combined trace reads 1 +
    // 256 = 257.
    record[61] = 1;  // 256
    combined->AddSample(record.data(), false);
    EXPECT_EQ(combined->DecodeSample(0, 1, 0), 257);
    EXPECT_EQ(combined->DecodeSample(1, 1, 0), 100);  // only the first combined trace sums
    // With combining off, trace 4 reads only its own word, 1.
    combined->SetCombinedTraces(4, 3, false);
    EXPECT_EQ(combined->DecodeSample(0, 1, 0), 1);
}

// 25 samples at 100 ms give a duration of 2.5 s.
TEST(ScopeTraces, TimesOfTheRecording) {
    auto scope = liveScope();
    std::vector<std::uint8_t> record(kRecord, 0);
    for (int i = 0; i < 25; ++i) scope->AddSample(record.data(), false);
    EXPECT_DOUBLE_EQ(scope->GetDuration(), 2.5);
    scope->TimeSpanUnit = "s";
    auto tenMs = std::make_unique<TScope>();
    tenMs->StartRecording(TSamplePeriodMs{10}, TRecordSize{kRecord});
    EXPECT_EQ(tenMs->TimeSpanText(), "0 [s]");  // 1 x 10 x 50 / 1000, truncated
    // The 600-pixel view at zoom 1 and 100 ms gives 1 x 100 x 50 / 1000 = 5.
    EXPECT_EQ(scope->TimeSpanText(), "5 [s]");
}

}  // namespace
