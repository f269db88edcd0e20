// The oscilloscope's record store and sample decoding without a view: what a
// record says besides its traces, combined words, the store's bounds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ScopeRecordStore.h"

namespace {

constexpr int kStoreRecord = 64;

wykres Trace(int type, int offset) {
    wykres t;
    t.type = type;
    t.offset = offset;
    return t;
}

TEST(ScopeRecordStatus, TheRecordsOwnFieldsComeWithEveryDecoding) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> bytes;  // position, byte
        TScopeRecordStatus status;
    };
    const Case cases[] = {
        {"an empty record", {}, {}},
        {"mode, ignition, work state and data", {{8, 0xFE}, {9, 0x03}, {10, 44}, {11, 55}}, {2, 1, 44, 55, 0, 0, 0}},
        // The lamp flags follow the status block: byte 8 + status length + 10; the highest set bit of 0..4 wins.
        {"lamp flags after a status block of 0", {{18, 0b00110}}, {0, 0, 0, 0, 2, 0, 0}},
        {"lamp flags after a status block of 5", {{7, 5}, {23, 0b11001}}, {0, 0, 0, 0, 4, 0, 0}},
        {"lamp bits above 4 do not count", {{18, 0b11100001}}, {0, 0, 0, 0, 0, 0, 0}},
        {"a status length past the record reads no lamp", {{7, 200}}, {0, 0, 0, 0, 0, 0, 0}},
        {"the last two bytes", {{kStoreRecord - 1, 9}, {kStoreRecord - 2, 8}}, {0, 0, 0, 0, 0, 9, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> record(kStoreRecord, 0);
        for (const auto& [at, value] : c.bytes) record[std::size_t(at)] = std::uint8_t(value);
        TScopeRecordStatus status;
        TScopeBands bands;
        DecodeScopeSample(record, Trace(10, 30), 0, std::nullopt, status, bands);
        EXPECT_EQ(status.mode, c.status.mode);
        EXPECT_EQ(status.ignition, c.status.ignition);
        EXPECT_EQ(status.workState, c.status.workState);
        EXPECT_EQ(status.workData, c.status.workData);
        EXPECT_EQ(status.lampLevel, c.status.lampLevel);
        EXPECT_EQ(status.lastByte, c.status.lastByte);
        EXPECT_EQ(status.secondLastByte, c.status.secondLastByte);
    }
}

TEST(ScopeSampleDecoding, CombinedWordsAddTwoWordsOfTheRecord) {
    std::vector<std::uint8_t> record(kStoreRecord, 0);
    record[20] = 0x10;  // word 0x0210 = 528
    record[21] = 0x02;
    record[30] = 0x05;  // word 0x0105 = 261
    record[31] = 0x01;
    TScopeRecordStatus status;
    TScopeBands bands;
    EXPECT_EQ(DecodeScopeSample(record, Trace(11, 20), 0, std::nullopt, status, bands), 528);
    EXPECT_EQ(DecodeScopeSample(record, Trace(11, 20), 0, std::pair(20, 30), status, bands), 528 + 261);
    EXPECT_DOUBLE_EQ(double(DecodeScopeSample(record, Trace(11, 20), 100, std::pair(20, 30), status, bands)),
                     double(100 * (528 + 261) / 1024.0L));
    // Only word traces combine.
    EXPECT_EQ(DecodeScopeSample(record, Trace(10, 20), 0, std::pair(20, 30), status, bands), 0x10);
    // A combined word past the record reads 0.
    EXPECT_EQ(DecodeScopeSample(record, Trace(11, 20), 0, std::pair(20, kStoreRecord), status, bands), 528);
}

TEST(ScopeRecordStore, RecordsLiveWithinTheStoreAndLoadedBlocksReplaceIt) {
    auto store = std::make_unique<TScopeRecordStore>();  // 10 MiB: never on the stack
    EXPECT_TRUE(store->Record(0).empty());  // no record size yet
    std::vector<std::uint8_t> record(kStoreRecord, 7);
    EXPECT_FALSE(store->Add(record.data()));

    store->Start(TSamplePeriodMs{50}, TRecordSize{kStoreRecord});
    EXPECT_TRUE(store->Live());
    ASSERT_TRUE(store->Add(record.data()));
    EXPECT_EQ(store->RecordCount(), 1);
    EXPECT_EQ(store->ShownRecords(), 1);
    EXPECT_EQ(store->Record(1).size(), std::size_t(kStoreRecord));
    EXPECT_EQ(store->Record(1)[0], 7);
    EXPECT_EQ(store->Record(0)[0], 0);
    EXPECT_DOUBLE_EQ(store->Duration(), 0.05);
    const int capacity = int(TScopeRecordStore::kStoreSize / kStoreRecord);
    EXPECT_FALSE(store->Record(capacity - 1).empty());
    EXPECT_TRUE(store->Record(capacity).empty());
    EXPECT_TRUE(store->Record(-1).empty());
    EXPECT_FALSE(store->Add(nullptr));

    // A block of two and a half records shows two; it ends the live recording.
    std::vector<std::uint8_t> block(kStoreRecord * 5 / 2, 3);
    ASSERT_TRUE(store->Load(block));
    EXPECT_FALSE(store->Live());
    EXPECT_EQ(store->LoadedBytes(), block.size());
    EXPECT_EQ(store->ShownRecords(), 2);
    EXPECT_EQ(store->Record(1)[0], 3);
    // A block over the store's size changes nothing.
    std::vector<std::uint8_t> huge(TScopeRecordStore::kStoreSize + 1, 9);
    EXPECT_FALSE(store->Load(huge));
    EXPECT_EQ(store->LoadedBytes(), block.size());
    EXPECT_EQ(store->Record(0)[0], 3);
}

}  // namespace
