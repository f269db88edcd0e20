// The stored live record, byte for byte: what the oscilloscope views and
// files receive for hand-built frames.
#include <gtest/gtest.h>

#include "LiveFrames.h"

using namespace model_test;

namespace {

// A gas-mode frame with work-state code 32, every block present (80 bytes).
const Bytes kFrame = {
    0x11, 0x22, 0x33, 0x44, 0x26, 0x0A,  // header
    0x5A,                                // session byte
    0x09,                                // L
    0x03, 0x01, 0x20, 0x00, 0x50, 0x00, 0x19, 0x03, 0x04,  // status: gas, ignition, code 32, 800 RPM, load 25
    0x20,                                                  // sensor block, 32 bytes
    0x69, 0x00, 0x23, 0x01, 0x5A, 0x00, 0x64, 0x00, 0x7D, 0x04, 0xC8, 0x00, 0x9E, 0x00, 0xF0, 0x0A,  //
    0x2C, 0x01, 0xA3, 0x00, 0x8A, 0x00, 0xE8, 0x03, 0x60, 0x09, 0x98, 0x08, 0x28, 0x0A, 0x14, 0x00,  //
    0x10,                                                                                            // 4 channels
    0xE8, 0x03, 0x14, 0x00, 0xE9, 0x03, 0x15, 0x00, 0xEA, 0x03, 0x16, 0x00, 0xEB, 0x03, 0x17, 0x00,  //
    0x00,                                                                                            // no OBD
    0x00,                                                                                            // no map row
    0x0A, 0xA0, 0x00, 0x00, 0x00, 0xF0, 0x96, 0x19, 0x40, 0xC0, 0x07,  // calibration block
};

// The record for kFrame: header bytes 0-3 marked 0x80, mode byte with bit 7
// (state 32), the rest as received, then zeros.
Bytes ExpectedRecord() {
    Bytes r(512, 0);
    std::copy(kFrame.begin(), kFrame.end(), r.begin());
    r[0] = r[1] = r[2] = r[3] = 0x80;
    r[8] = 0x83;
    return r;
}

struct RecordFixture : LiveFixture {
    RecordFixture() {
        // An earlier, longer frame left its bytes in the record.
        const Bytes stale(512, 0xEE);
        model.StoreLiveFrame(stale.data(), stale.size());
    }
    Bytes record() const { return Bytes(model.images().liveFrame, model.images().liveFrame + 512); }
};

TEST(LiveRecord, FrameWithoutRecordPositionIsStoredWithItsMarks) {
    ASSERT_EQ(kFrame.size(), 80u);
    RecordFixture f;
    f.feed(kFrame);
    EXPECT_EQ(f.record(), ExpectedRecord());
    // The main window's offset 4 (from the mode byte) is the engine speed.
    EXPECT_EQ(f.record()[model::RecordOffsetFromModeByte(4)], 0x50);
}

TEST(LiveRecord, RecordPositionClearsTheElevenBytesBelowIt) {
    RecordFixture f;
    f.model.ControllerInfo().numbers[TSterownik::kLiveRecordPositionNumber] = 40;
    f.feed(kFrame);
    Bytes expected = ExpectedRecord();
    std::fill(expected.begin() + 29, expected.begin() + 40, 0);
    EXPECT_EQ(f.record(), expected);
}

TEST(LiveRecord, ObdSourceWritesTheObdBytes) {
    RecordFixture f;
    f.model.ControllerInfo().numbers[TSterownik::kLiveRecordPositionNumber] = 40;
    f.model.SetObdSource(1);
    f.t().obdNumber4 = 0x31;  // number 5 is 0 and leaves the header byte
    f.feed(kFrame);
    Bytes expected = ExpectedRecord();
    std::fill(expected.begin() + 29, expected.begin() + 40, 0);
    expected[0] = expected[1] = expected[2] = expected[3] = 0;  // fuel trims of an empty PID table
    expected[4] = 0x31;
    EXPECT_EQ(f.record(), expected);
}

TEST(LiveRecord, StateFlagClearedWipesBitSevenAsReceived) {
    RecordFixture f;
    Bytes frame = kFrame;
    frame[8] = 0x80;  // petrol with bit 7 set by the controller
    frame[10] = 0x05;
    f.feed(frame);
    EXPECT_EQ(f.record()[8], 0x00);
    EXPECT_FALSE(f.model.IsState32());
}

TEST(LiveRecord, StampByPosition) {
    struct Case {
        std::int32_t position;
        bool obd;
        std::vector<int> changes;  // index, value pairs over a record of 0xEE
    };
    const Case cases[] = {
        {0, false, {0, 0x80, 1, 0x80, 2, 0x80, 3, 0x80, 8, 0x6E}},
        {10, false, {0, 0x80, 1, 0x80, 2, 0x80, 3, 0x80, 8, 0x6E}},
        // Bytes 0-10 are cleared after the header marks.
        {11, false, {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0}},
        {512, false, {0, 0x80, 1, 0x80, 2, 0x80, 3, 0x80, 8, 0x6E}},
        // OBD: trims, numbers 4 and 5, fuel-system status truncated at N - 2 and N - 1.
        {511, true, {0, 0x81, 1, 0x7F, 2, 0x90, 3, 0x70, 4, 0x12, 5, 0x34, 8, 0x6E, 500, 0, 501, 0, 502, 0, 503, 0,
                     504, 0, 505, 0, 506, 0, 507, 0, 508, 0, 509, 2, 510, 1}},
        // Without N the status bytes are skipped.
        {0, true, {0, 0x81, 1, 0x7F, 2, 0x90, 3, 0x70, 4, 0x12, 5, 0x34, 8, 0x6E}},
    };
    for (const Case& c : cases) {
        Bytes record(512, 0xEE), expected(512, 0xEE);
        for (std::size_t i = 0; i < c.changes.size(); i += 2) expected[c.changes[i]] = static_cast<std::uint8_t>(c.changes[i + 1]);
        model::LiveRecordStamp s;
        s.position = c.position;
        s.obd = c.obd;
        const std::uint8_t trims[4] = {0x81, 0x7F, 0x90, 0x70};
        std::copy(trims, trims + 4, s.fuelTrimRaw);
        s.obdNumber4 = 0x12;
        s.obdNumber5 = 0x34;
        s.fuelSystem[0] = 2.9;
        s.fuelSystem[1] = 1.0;
        model::StampLiveRecord(record.data(), s);
        EXPECT_EQ(record, expected) << "N " << c.position << " obd " << c.obd;
    }
}

}  // namespace
