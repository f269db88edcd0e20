// Freeze frames, the vehicle block, the change history and the error block,
// each against fixtures built by hand from the byte layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ModelFakes.h"
#include "model/CalendarDate.h"
#include "platform/VirtualTime.h"

using namespace model_test;

namespace {

// ---- Freeze frames ----

void PutFreezeFrame(std::uint8_t* slot) {
    // The code byte: the decoded code is this byte plus 28, so 5 gives 33 here and 24 gives 52 in
    // slot 31.
    slot[0] = 5;
    slot[2] = 0x07, slot[3] = 0xE3;  // 2019
    // Month and day; with the year 0x07E3 they read as "2019-03-09".
    slot[4] = 3, slot[5] = 9;
    slot[6] = 0x00, slot[7] = 0xAF;  // 175 x 10 rpm
    slot[8] = 95;                    // 0.95 bar
    // Read as hundredths of a bar: 120 gives 1.2.
    slot[9] = 120;
    // Two lambda bytes, 0.02 each per count: 40 gives 0.8 and 10 gives 0.2.
    slot[10] = 40, slot[11] = 10;
    // Both temperatures are stored plus 128: 218 - 128 = 90 and 100 - 128 = -28.
    slot[12] = 218, slot[13] = 100;  // 90 and -28 degrees
    slot[14] = 55;
    // Channel 1: petrol 0x0201 = 513 counts, gas 0x0040 = 64; channel 8: petrol 1, gas 0xFFFF.
    slot[32] = 0x01, slot[33] = 0x02, slot[34] = 0x40, slot[35] = 0x00;
    // Each channel takes 4 bytes from byte 32, so channel 8 starts at 32 + 7 * 4 = 60. The bytes
    // are petrol then gas, each little-endian. Petrol counts are worth 0.004 ms and gas counts 0.1
    // ms, and they land in injectionTimes[2 * (channel - 1)] and the entry after it (14 and 15
    // here).
    slot[60] = 0x01, slot[61] = 0x00, slot[62] = 0xFF, slot[63] = 0xFF;
}

// Slots are 64 bytes. All-zero slots and the slot holding the unknown code 25 give no frame. The
// others come out in slot order: slot 2, then slot 31.
TEST(FreezeFrames, DecodesSlotsAndSkipsEmptyOnes) {
    TSterownik m;
    std::uint8_t* area = m.images().freezeFrames;
    PutFreezeFrame(area + 2 * 64);
    area[5 * 64] = 25;  // no such code
    area[31 * 64] = 24;
    // 0x07EA is 2026.
    area[31 * 64 + 2] = 0x07, area[31 * 64 + 3] = 0xEA;
    area[31 * 64 + 4] = 12, area[31 * 64 + 5] = 31;
    m.BuildFreezeFrames();
    const auto& frames = m.GetFreezeFrames();
    ASSERT_EQ(frames.size(), 2u);
    const TRamkaZamrozona& f = frames[0];
    EXPECT_EQ(f.code, 33);
    EXPECT_EQ(f.date, "2019-03-09");
    EXPECT_DOUBLE_EQ(f.engineSpeed, 1750);
    EXPECT_DOUBLE_EQ(f.manifoldPressure, 0.95);
    EXPECT_DOUBLE_EQ(f.gasPressure, 1.2);
    EXPECT_DOUBLE_EQ(f.lambda1, 0.8);
    EXPECT_DOUBLE_EQ(f.lambda2, 0.2);
    EXPECT_EQ(f.reducerTemperature, 90);
    EXPECT_EQ(f.gasTemperature, -28);
    EXPECT_EQ(f.engineLoad, 55);
    EXPECT_DOUBLE_EQ(f.injectionTimes[0], 513 * 0.004);
    EXPECT_DOUBLE_EQ(f.injectionTimes[1], 6.4);
    EXPECT_DOUBLE_EQ(f.injectionTimes[14], 0.004);
    EXPECT_DOUBLE_EQ(f.injectionTimes[15], 65535 * 0.1);
    EXPECT_EQ(frames[1].code, 52);
    EXPECT_EQ(frames[1].date, "2026-12-31");
}

// The area is zeroed before the requests go out, so a byte left from an earlier read (7 at byte
// 100) is gone. Eight requests of class 1 follow, with codes 0x10 to 0x17, one per page.
TEST(FreezeFrames, ReadingClearsTheAreaAndAsksForEightPages) {
    LiveModel f;
    f.model.images().freezeFrames[100] = 7;
    EXPECT_TRUE(f.model.ReadFreezeFrames());
    EXPECT_EQ(f.model.images().freezeFrames[100], 0);
    ASSERT_EQ(f.link.requests.size(), 8u);
    for (int page = 0; page < 8; ++page) {
        EXPECT_EQ(f.link.requests[page].requestClass, 1);
        EXPECT_EQ(f.link.requests[page].code, 0x10 + page);
    }
}

// ---- Vehicle block ----

void PutText(std::uint8_t* block, std::size_t at, const std::string& text) {
    // Copies the text without a terminator; the rest of the block stays as initialised.
    std::memcpy(block + at, text.data(), text.size());
}

// Bytes 0x24 0x01 mark format 2, whose text starts at byte 2. Fields are separated by CR, and the
// byte 0x8A comes back as "Š" in the UTF-8 make. The last field takes everything up to the first
// zero, CRs included.
TEST(VehicleInfo, ParsesTheMarkedFormat) {
    std::uint8_t block[256] = {0x24, 0x01};
    PutText(block, 2, "TMBAB\r\x8Akoda\rOctavia\rAPE\r75\r1600\r2004\r123456\rBRC\rSequent\r24");
    TInformacjeSamochod r;
    TSterownik::ParseVehicleInfo(r, block);
    EXPECT_EQ(r.format, 2);
    EXPECT_EQ(r.vin, "TMBAB");
    EXPECT_EQ(r.make, "Škoda");
    EXPECT_EQ(r.model, "Octavia");
    EXPECT_EQ(r.engineCode, "APE");
    EXPECT_EQ(r.enginePower, 75);
    EXPECT_EQ(r.engineCapacity, 1600);
    EXPECT_EQ(r.productionYear, 2004);
    EXPECT_EQ(r.mileage, 123456);
    EXPECT_EQ(r.reducerMaker, "BRC");
    EXPECT_EQ(r.reducerModel, "Sequent\r24");  // all that remains
}

// Without the mark, the text starts at byte 0 and the field order differs: capacity comes before
// power, and the reducer model before the mileage. This format has no reducer maker. A non-numeric
// year ("19a9") reads as 0.
TEST(VehicleInfo, ParsesTheUnmarkedFormat) {
    std::uint8_t block[256] = {};
    PutText(block, 0, "VF1\rRenault\rClio\rD7F\r1149\r43\r19a9\rZavoli\r98765");
    TInformacjeSamochod r;
    TSterownik::ParseVehicleInfo(r, block);
    EXPECT_EQ(r.format, 1);
    EXPECT_EQ(r.vin, "VF1");
    EXPECT_EQ(r.engineCapacity, 1149);
    EXPECT_EQ(r.enginePower, 43);
    EXPECT_EQ(r.productionYear, 0);  // not a number
    EXPECT_EQ(r.reducerModel, "Zavoli");
    EXPECT_EQ(r.mileage, 98765);  // the last field runs to the end
    EXPECT_EQ(r.reducerMaker, "");
}

// A field is only filled when a CR ends it, so "Make" has no CR and falls to the last field,
// reducerModel. The fields in between stay empty.
TEST(VehicleInfo, FieldsWithoutACarriageReturnAreEmpty) {
    std::uint8_t block[256] = {0x24, 0x01};
    PutText(block, 2, "VIN\rMake");
    TInformacjeSamochod r;
    TSterownik::ParseVehicleInfo(r, block);
    EXPECT_EQ(r.vin, "VIN");
    EXPECT_EQ(r.make, "");
    EXPECT_EQ(r.model, "");
    EXPECT_EQ(r.reducerModel, "Make");
}

// No mark, so format 1 with text at byte 0. The leading zero empties every field, including the
// "old" make set before the call.
TEST(VehicleInfo, ABlockOfZerosAndCarriageReturnsIsEmpty) {
    std::uint8_t block[256] = {};
    block[3] = 13;
    TInformacjeSamochod r;
    r.make = "old";
    TSterownik::ParseVehicleInfo(r, block);
    EXPECT_EQ(r.format, 1);
    EXPECT_EQ(r.make, "");
    // A block without any 0 byte is read to its end.
    std::memset(block, 'A', sizeof block);
    block[1] = '\r';
    TSterownik::ParseVehicleInfo(r, block);
    EXPECT_EQ(r.vin, "A");
}

// The page answer gives the controller's block. The write builds the marked format: 0x24 0x01,
// then the fields joined by CR in format 2 order, with "Š" stored back as 0x8A. It goes out as one
// whole-page request of 256 bytes, and parsing the image again gives the same values.
TEST(VehicleInfo, WritesTheMarkedBlockAndReadsItBack) {
    LiveModel f;
    f.PageAnswer(7, 0, std::vector<std::uint8_t>(256, 0));  // the controller's block
    TInformacjeSamochod in;
    in.vin = "TMBAB";
    in.make = "Škoda";
    in.model = "Fabia";
    in.engineCode = "BBM";
    in.enginePower = 51;
    in.engineCapacity = 1198;
    in.productionYear = 2007;
    in.mileage = 210000;
    in.reducerMaker = "Tomasetto";
    in.reducerModel = "AT09";
    EXPECT_TRUE(f.model.WriteVehicleInfo(in));
    const std::uint8_t* block = f.model.images().vehicleBlock;
    const std::string expected = "TMBAB\r\x8Akoda\rFabia\rBBM\r51\r1198\r2007\r210000\rTomasetto\rAT09";
    EXPECT_EQ(block[0], 0x24);
    EXPECT_EQ(block[1], 0x01);
    // Reading as a C string works because a zero follows the text in the block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block) + 2), expected);
    ASSERT_EQ(f.link.requests.size(), 1u);
    const Request& w = f.link.requests[0];
    EXPECT_EQ(w.code, 0x70);  // a whole page: page 0 in the low bits, no address
    EXPECT_EQ(w.offset, 0u);
    EXPECT_EQ(w.data.size(), 256u);
    TInformacjeSamochod out;
    TSterownik::ParseVehicleInfo(out, block);
    EXPECT_EQ(out.format, 2);
    EXPECT_EQ(out.make, "Škoda");
    EXPECT_EQ(out.mileage, 210000);
    EXPECT_EQ(out.reducerModel, "AT09");
}

// 2 + 253 = 255, so the text fills bytes 2 to 254 and byte 255 is zero, overwriting the 0x55 fill.
TEST(VehicleInfo, LongTextsAreCutAt253BytesAndTheRestCleared) {
    LiveModel f;
    f.PageAnswer(7, 0, std::vector<std::uint8_t>(256, 0));  // the controller's block
    std::memset(f.model.images().vehicleBlock, 0x55, 256);
    TInformacjeSamochod in;
    in.vin = std::string(300, 'V');
    EXPECT_TRUE(f.model.WriteVehicleInfo(in));
    const std::uint8_t* block = f.model.images().vehicleBlock;
    EXPECT_EQ(block[254], 'V');
    EXPECT_EQ(block[255], 0);
    // Not live: nothing is built or written.
    f.model.GetTransmission().liveData = 0;
    in.vin = "X";
    EXPECT_FALSE(f.model.WriteVehicleInfo(in));
    EXPECT_EQ(block[2], 'V');
    EXPECT_EQ(f.link.requests.size(), 1u);
}

// ---- Change history ----

std::uint8_t* Slot(TSterownik& m, int slot) { return m.images().history + slot * 32; }

// Lays out a 32-byte slot. The year is little-endian in bytes 0-1, then come month, day, the kinds
// bitmask in byte 4 and the sequence in byte 5. Byte 6 is 0x80 when any kind bit is set, and the
// identity bytes start at 8. The rest is zero; no check byte is set.
void PutHistorySlot(std::uint8_t* s, int year, int month, int day, int kinds, int sequence,
                    std::initializer_list<std::uint8_t> identity) {
    std::memset(s, 0, 32);
    s[0] = std::uint8_t(year & 0xFF), s[1] = std::uint8_t(year >> 8), s[2] = std::uint8_t(month), s[3] = std::uint8_t(day);
    s[4] = std::uint8_t(kinds), s[5] = std::uint8_t(sequence), s[6] = kinds ? 0x80 : 0;
    int i = 8;
    for (std::uint8_t b : identity) s[i++] = b;
}

// Returns 0 when TryEncodeDate rejects the date, since v keeps its starting value.
double Date(int y, int m, int d) {
    double v = 0;
    model::TryEncodeDate(y, m, d, v);
    return v;
}

// The 512-byte area holds 16 slots, all 0xFF (empty) unless written here. Slot 0 has no kind bits
// and gives one kind-0 record; its identity prints as hex "ABCD01" because 0x00 and 0xFF bytes are
// dropped. Slot 1's 0x06 gives kinds 1 and 2, which share its date, sequence and identity. Slots
// 2, 3 and 5 have invalid dates and are skipped. Slot 4's 0xFE gives kinds 1 to 7, so 10 records
// in all.
TEST(ChangeHistory, ParsesSlotsIntoOneRecordPerKind) {
    TSterownik m;
    std::memset(m.images().history, 0xFF, 512);
    PutHistorySlot(Slot(m, 0), 2024, 2, 29, 0, 0, {0xAB, 0x00, 0xCD, 0xFF, 0x01});
    PutHistorySlot(Slot(m, 1), 2024, 3, 1, 0x06, 1, {0x12});
    PutHistorySlot(Slot(m, 2), 2024, 13, 1, 0x02, 2, {});   // impossible date
    PutHistorySlot(Slot(m, 3), 2023, 2, 29, 0x02, 3, {});   // not a leap year
    PutHistorySlot(Slot(m, 4), 2024, 3, 2, 0xFE, 4, {});
    Slot(m, 5)[0] = 0;  // only bytes 0-3 all 0xFF mark an empty slot: month 255 is invalid anyway
    m.ParseHistory();
    const auto& h = m.GetChangeHistory();
    ASSERT_EQ(h.size(), 1u + 2u + 7u);
    EXPECT_EQ(h[0].kind, 0);
    EXPECT_EQ(h[0].identity, "ABCD01");
    EXPECT_DOUBLE_EQ(h[0].date, Date(2024, 2, 29));
    EXPECT_EQ(h[1].kind, 1);
    EXPECT_EQ(h[2].kind, 2);
    EXPECT_EQ(h[2].sequence, 1);
    EXPECT_DOUBLE_EQ(h[2].date, h[1].date);
    EXPECT_EQ(h[2].identity, "12");
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(h[2 + k].kind, k);
}

// Fixes the clock at 2026-05-10 12:00, sets kPc as the machine identity and starts from an empty,
// parsed history. The destructor removes the time source again.
class HistoryClock : public ::testing::Test {
protected:
    HistoryClock() : time(platform::FileTimeFromFields({2026, 5, 0, 10, 12, 0, 0, 0})) {
        platform::SetTimeSource(&time);
        f.model.SetMachineIdentity(kPc);
        std::memset(f.model.images().history, 0xFF, 512);
        f.model.ParseHistory();
    }
    ~HistoryClock() override { platform::SetTimeSource(nullptr); }
    // Advances the virtual clock by exactly 86,400,000 ms.
    void NextDay() { time.advanceMs(24 * 3600 * 1000); }
    // Maps each write request to its slot through the offset: offset 480 / 32 is slot 15.
    std::vector<int> WrittenSlots() const {
        std::vector<int> slots;
        for (const Request& r : f.link.requests) slots.push_back(int(r.offset / 32));
        return slots;
    }

    // 32 hex digits, 16 bytes. Both halves name the same bytes because the case of hex digits is
    // ignored, which is why bytes 8-15 and 16-23 of the slot match.
    static constexpr const char* kPc = "0123456789abcdef0123456789ABCDEF";
    platform::VirtualTime time;
    LiveModel f;
};

// A second change of the same kind on the same day returns false and writes nothing. A new kind
// rewrites the same slot with its bit added, so both writes go to slot 1; slot 0 is not used for
// changes.
TEST_F(HistoryClock, AChangeOfTheDayIsWrittenOnceAndExtendedByOtherKinds) {
    EXPECT_TRUE(f.model.AddHistoryRecord(hkSettingsChanged));
    EXPECT_FALSE(f.model.AddHistoryRecord(hkSettingsChanged));
    EXPECT_TRUE(f.model.AddHistoryRecord(hkErrorsErased));
    EXPECT_FALSE(f.model.AddHistoryRecord(hkSettingsChanged));
    EXPECT_EQ(WrittenSlots(), (std::vector<int>{1, 1}));

    const std::uint8_t* s = Slot(f.model, 1);
    EXPECT_EQ(s[0] | (s[1] << 8), 2026);
    EXPECT_EQ(s[2], 5);
    EXPECT_EQ(s[3], 10);
    // 0x06 is the settings-change bit 0x02 plus the erased-errors bit 0x04. The sequence is 1,
    // being the first change written into an empty history.
    EXPECT_EQ(s[4], 0x06);
    EXPECT_EQ(s[5], 1);
    EXPECT_EQ(s[6], 0x80);
    EXPECT_EQ(s[7], 0);
    const std::uint8_t id[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(std::memcmp(s + 8, id, 8), 0);
    EXPECT_EQ(std::memcmp(s + 16, id, 8), 0);
    EXPECT_EQ(s[24], 0);
    // The 32 bytes add up to 0 mod 256, so one of bytes 25-31 carries the check value, since bytes
    // 0-24 are checked above.
    std::uint8_t sum = 0;
    for (int i = 0; i < 32; ++i) sum = std::uint8_t(sum + s[i]);
    EXPECT_EQ(sum, 0);  // the check byte completes the sum to 0
    const Request& w = f.link.requests[1];
    EXPECT_EQ(w.code, 0x5F);
    EXPECT_EQ(w.data.size(), 32u);
}

// The next write goes to the slot after the highest sequence and wraps from 15 to 1, so 17 days
// give day % 15 + 1.
TEST_F(HistoryClock, ChangesRotateThroughSlots1To15AndNeverStop) {
    // Fifteen changes on fifteen earlier days fill slots 1 to 15, the newest in 15.
    for (int slot = 1; slot <= 15; ++slot) PutHistorySlot(Slot(f.model, slot), 2026, 4, slot, 0x02, slot, {0x77});
    f.model.ParseHistory();
    std::vector<int> expected;
    for (int day = 0; day < 17; ++day) {
        f.model.AddHistoryRecord(hkSettingsChanged);
        expected.push_back(day % 15 + 1);
        NextDay();
    }
    EXPECT_EQ(WrittenSlots(), expected);  // 1, 2, ... 15, 1, 2: slot 0 is never taken
    EXPECT_EQ(Slot(f.model, 0)[0], 0xFF);
}

// Slot 3 is from today but has another identity (0x77), so this PC's first change takes slot 4. PC
// "99" then gets slot 5. Back on kPc, calibration extends slot 4: 0x02 | 0x40 = 0x42.
TEST_F(HistoryClock, TwoPcsOnOneDayGetTheirOwnSlots) {
    PutHistorySlot(Slot(f.model, 3), 2026, 5, 10, 0x02, 3, {0x77});
    f.model.ParseHistory();
    f.model.AddHistoryRecord(hkSettingsChanged);
    f.model.SetMachineIdentity("99");
    f.model.AddHistoryRecord(hkSettingsChanged);
    f.model.SetMachineIdentity(kPc);
    f.model.AddHistoryRecord(hkCalibration);
    EXPECT_EQ(WrittenSlots(), (std::vector<int>{4, 5, 4}));
    EXPECT_EQ(Slot(f.model, 4)[4], 0x42);
}

// For each of these identities, the record written first is still recognised on the second call,
// even though the history drops some of its bytes, so only one request is sent.
TEST_F(HistoryClock, AnIdentityWithBytesTheHistoryDropsStillFindsItsRecord) {
    // 0x00 and 0xFF bytes are not read back, and a 46-digit identity loses its last byte.
    for (const char* pc : {"00FF12", "12ff34", "0102030405060708090A0B0C0D0E0F101112131415161718"}) {
        SCOPED_TRACE(pc);
        std::memset(f.model.images().history, 0xFF, 512);
        f.model.ParseHistory();
        f.link.requests.clear();
        f.model.SetMachineIdentity(pc);
        f.model.AddHistoryRecord(hkSettingsChanged);
        f.model.AddHistoryRecord(hkSettingsChanged);
        EXPECT_EQ(f.link.requests.size(), 1u);
    }
}

// The first connection goes to slot 0 and the first change of the day to slot 1. A repeated change
// or first connection on the same day writes nothing.
TEST_F(HistoryClock, SecondChangeOfADayWithAFirstConnectionRecordIsNotWrittenAgain) {
    f.model.AddHistoryRecord(hkFirstConnection);
    f.model.AddHistoryRecord(hkSettingsChanged);
    f.model.AddHistoryRecord(hkSettingsChanged);
    f.model.AddHistoryRecord(hkFirstConnection);
    EXPECT_EQ(WrittenSlots(), (std::vector<int>{0, 1}));
}

// Gives three fixed pixel colours, so the software identity sum can be worked out by hand.
struct Logo : model::LogoPicture {
    std::vector<std::uint32_t> PixelColours() const override { return {0x00FFFFFF, 0x00000102, 0x10}; }
};

// Without a logo the identity is 0. With one, it is the low byte of the pixel sum plus the
// caption's characters except its last, plus 247. The first-connection slot then holds kinds 0,
// sequence 0, and this identity in byte 6 instead of 0x80.
TEST_F(HistoryClock, TheFirstConnectionRecordCarriesTheSoftwareIdentity) {
    EXPECT_EQ(f.model.SoftwareIdentity(), 0);  // no logo given
    Logo logo;
    model::Services services;
    services.logo = &logo;
    f.model.SetServices(services);
    // Pixels, then the caption's characters but its last, then 247.
    unsigned sum = 0x00FFFFFF + 0x102 + 0x10 + 247;
    for (char c : std::string("HALVANE Syste")) sum += unsigned(c);
    EXPECT_EQ(f.model.SoftwareIdentity(), std::uint8_t(sum));
    f.model.AddHistoryRecord(hkFirstConnection);
    const std::uint8_t* s = Slot(f.model, 0);
    EXPECT_EQ(s[4], 0);
    EXPECT_EQ(s[5], 0);
    EXPECT_EQ(s[6], std::uint8_t(sum));
}

// Only slot indexes 0 to 15 are accepted; 16 and -1 return false and send nothing. A valid slot is
// copied into the image at slot * 32 and sent as one request at that offset: 15 * 32 = 480.
TEST(ChangeHistory, WriteHistoryRecordIgnoresSlotsPastTheArea) {
    LiveModel f;
    std::uint8_t slot[32] = {1, 2, 3};
    EXPECT_FALSE(f.model.WriteHistoryRecord(slot, 16));
    EXPECT_FALSE(f.model.WriteHistoryRecord(slot, -1));
    EXPECT_TRUE(f.model.WriteHistoryRecord(slot, 15));
    EXPECT_EQ(f.model.images().history[15 * 32 + 2], 3);
    ASSERT_EQ(f.link.requests.size(), 1u);
    EXPECT_EQ(f.link.requests[0].offset, 480u);
}

// ---- Error block ----

struct ErrorFixture {
    // A 128-byte error block. Byte 2 holds p, and the counters start at byte p + 4.
    std::uint8_t b[128] = {};
    explicit ErrorFixture(int p) {
        b[2] = std::uint8_t(p);
        // Bounded by the block end, so large offsets clear only what fits in the 128 bytes.
        for (int i = 0; i < 48 && p + 4 + i < 128; ++i) b[p + 4 + i] = 0;
    }
    // Counter indexes 0-23 are the plain codes. From index 24, each of codes 19, 20 and 21 has 8
    // per-channel counters: 24 + 8 * k + channel - 1.
    void Counter(int index, int value) { b[b[2] + 4 + index] = std::uint8_t(value); }
};

// Bytes 3-5 hold one active bit per counter index, and a set bit in byte 4 marks codes 8-14 and 22
// as not reported. A code is current when its bit is set and stored when its counter is non-zero;
// a counter of 255 counts as 0. Byte 6 holds code 19's per-channel active bits, and with 4
// channels, channels past 4 are dropped.
TEST(ErrorBlock, FilesErrorsByActiveBitAndCounter) {
    TSterownik m;
    m.ControllerInfo().channels = 4;
    ErrorFixture e(10);
    e.b[3] = 0x09;     // codes 0 and 3 active
    e.b[4] = 0xFF;     // codes 8-14, 22 not reported
    e.b[5] = 0x10;     // code 23 active
    e.Counter(0, 255);  // code 0: 255 reads as 0
    e.Counter(1, 3);    // code 1: 3, bit clear: neither list
    e.Counter(2, 4);    // code 2: 4, bit clear: stored only
    e.Counter(3, 9);    // code 3: active and stored
    e.Counter(20, 254);  // code 23
    e.b[6] = 0x21;      // code 19 on channels 1 and 6
    e.Counter(24 + 1, 5);   // code 19, channel 2: stored only
    e.Counter(24 + 8 + 2, 0);  // code 20, channel 3: nothing
    e.Counter(24 + 16 + 3, 7);  // code 21, channel 4
    e.Counter(24 + 16 + 6, 7);  // code 21, channel 7: beyond 4 channels
    std::memcpy(m.images().errorBlock, e.b, 128);
    m.ParseErrorBlock();

    auto codes = [](const std::vector<TBladSterownika>& list) {
        std::vector<std::pair<int, int>> out;
        for (const auto& x : list) out.push_back({x.code, x.injector});
        return out;
    };
    EXPECT_EQ(codes(m.GetCurrentErrors()), (std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {23, 0}, {19, 1}}));
    EXPECT_EQ(codes(m.GetStoredErrors()),
              (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {23, 0}, {19, 2}, {21, 4}}));
    // Code 0 is in group 1 (codes 0-3), is on the current list (0), and its counter 255 reads as
    // 0.
    const TBladSterownika& first = m.GetCurrentErrors()[0];
    EXPECT_EQ(first.group, 1);
    EXPECT_EQ(first.counter, 0);
    EXPECT_EQ(first.list, 0);
    // Code 21 on channel 4 is in group 4, is marked, is on the stored list (1) and keeps its
    // counter 7.
    const TBladSterownika& injector = m.GetStoredErrors()[4];
    EXPECT_EQ(injector.group, 4);
    EXPECT_EQ(injector.mark, 1);
    EXPECT_EQ(injector.list, 1);
    EXPECT_EQ(injector.counter, 7);
    EXPECT_EQ(m.GetStoredErrors()[2].group, 0);
    EXPECT_EQ(m.GetStoredErrors()[2].mark, 0);
    EXPECT_EQ(m.IgnitionWireFlag(), 0);  // model 7
}

// Bytes 3-5 are 0, so all codes are reported and none is active; every counter is 4, so all 24 are
// stored. They come out in counter-index order, which puts code 22 after 14 and code 23 after 18.
TEST(ErrorBlock, GroupsAndMarksOfEveryCode) {
    TSterownik m;
    ErrorFixture e(0);
    e.b[3] = e.b[4] = e.b[5] = 0xFF ^ 0xFF;  // all reported, none active
    for (int i = 0; i < 24; ++i) e.Counter(i, 4);
    std::memcpy(m.images().errorBlock, e.b, 128);
    m.ParseErrorBlock();
    const auto& stored = m.GetStoredErrors();
    ASSERT_EQ(stored.size(), 24u);
    const int order[24] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 15, 16, 17, 18, 23, 24, 25, 26};
    for (int i = 0; i < 24; ++i) {
        const int c = order[i];
        EXPECT_EQ(stored[i].code, c);
        const int group = c <= 3 ? 1 : c >= 8 && c <= 11 ? 2 : c >= 15 && c <= 18 ? 3 : 0;
        const bool mark = (c >= 4 && c <= 7) || c == 12 || c == 13 || c == 14 || c == 22;
        EXPECT_EQ(stored[i].group, group) << c;
        EXPECT_EQ(stored[i].mark, mark ? 1 : 0) << c;
    }
}

// Counters start at byte 124, so only codes 0-3 lie inside the block: 9 and 6 are stored, while
// codes 1 and 2 hold 0 and are not. Code 19 is active on all 8 channels, but its counters lie past
// byte 127 and read 0.
TEST(ErrorBlock, CountersPastTheBlockReadAsZero) {
    TSterownik m;
    std::uint8_t* b = m.images().errorBlock;
    b[2] = 120;  // counters would start at byte 124 and run to 171
    b[3] = 0x00;
    b[4] = b[5] = 0xFF;
    b[124] = 9, b[127] = 6;  // codes 0 and 3
    b[6] = 0xFF;              // code 19 active on every channel
    m.ParseErrorBlock();
    const auto& stored = m.GetStoredErrors();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].counter, 9);
    EXPECT_EQ(stored[1].counter, 6);
    ASSERT_EQ(m.GetCurrentErrors().size(), 8u);
    for (const auto& x : m.GetCurrentErrors()) EXPECT_EQ(x.counter, 0);
}

// The block's length may vary, but a shorter answer keeps no error of an earlier one (another controller's, on the
// same port): what it does not carry reads as 0.
TEST(ErrorBlock, AShorterAnswerKeepsNoErrorOfTheOneBefore) {
    TSterownik m;
    m.ControllerInfo().channels = 4;
    const auto answer = [&](const std::vector<std::uint8_t>& block) {
        std::vector<std::uint8_t> frame = model_test::PlainReply(1, 0, 2, block);
        m.DispatchReply(frame.data(), unsigned(frame.size()));
    };
    ErrorFixture before(10);
    before.b[3] = 0x08;  // code 3 active
    before.Counter(3, 9);
    answer(std::vector<std::uint8_t>(before.b, before.b + 128));
    ASSERT_EQ(m.GetStoredErrors().size(), 1u);
    // Up to the active bits: none active, its counters not sent.
    std::vector<std::uint8_t> shorter(before.b, before.b + 7);
    shorter[3] = shorter[4] = shorter[5] = shorter[6] = 0;
    answer(shorter);
    EXPECT_TRUE(m.GetStoredErrors().empty());
    EXPECT_TRUE(m.GetCurrentErrors().empty());
}

// Rows set the model type, versionMajor and byte 3. The flag appears only for model 41 or 42 with
// versionMajor 20 and byte 3 equal to 0x08; 0x04 and 0xFF leave it 0.
TEST(ErrorBlock, IgnitionWireFlagOnModels41And42WithByte3Of20) {
    struct Case {
        int model, ident3, bits;
        bool flag;
    };
    for (Case c : {Case{41, 20, 0x08, true}, Case{42, 20, 0x08, true}, Case{41, 21, 0x08, false},
                   Case{7, 20, 0x08, false}, Case{41, 20, 0x04, false}, Case{41, 20, 0xFF, false}}) {
        TSterownik m;
        m.ControllerInfo().modelType = c.model;
        m.ControllerInfo().versionMajor = c.ident3;
        m.images().errorBlock[3] = std::uint8_t(c.bits);
        m.ParseErrorBlock();
        EXPECT_EQ(m.IgnitionWireFlag(), c.flag ? 1 : 0) << c.model << ' ' << c.ident3 << ' ' << c.bits;
    }
}

}  // namespace
