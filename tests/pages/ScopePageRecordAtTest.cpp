// The record a recording's cursor hands the map chart: an index and a size
// from the chart, checked against the live store or the records a loaded file
// holds, so a stale or hostile index reads nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "ScopePageHost.h"
#include "controls/Scope.h"
#include "model/Sterownik.h"
#include "pages/ScopePage.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kRecordBytes = 128;
constexpr int kStoreRecords = int(TScope::kStoreSize / kRecordBytes);
constexpr int kLoadedRecords = 5;

struct ScopePageRecords : ::testing::Test {
    TSterownik model;
    TModulJezyka language;
    pages_test::ScopePageHost host{model, language, "halvane-record-at"};

    ScopePageRecords() { host.page->Scope().StartRecording(TSamplePeriodMs{100}, TRecordSize{kRecordBytes}); }
    // The record's place in the store, or -1 when none is given.
    long Place(int index, int size) const {
        const std::uint8_t* record = host.page->RecordAt(index, size);
        return record ? long(record - host.page->Scope().Store()) : -1;
    }
};

struct RecordCase {
    const char* what;
    int index, size;
    long place;
};

TEST_F(ScopePageRecords, ALiveStoreGivesTheRecordsItHolds) {
    std::vector<std::uint8_t> record(kRecordBytes, 7);
    for (int n = 0; n < 3; ++n) host.page->Scope().AddSample(record.data(), false);
    const RecordCase filling[] = {
        {"first", 0, kRecordBytes, 0},
        {"newest", 2, kRecordBytes, 2 * kRecordBytes},
        {"not recorded yet", 3, kRecordBytes, -1},
        {"negative", -1, kRecordBytes, -1},
        {"largest index", INT_MAX, kRecordBytes, -1},
        {"another record size", 0, kRecordBytes / 2, -1},
        {"no size", 0, 0, -1},
    };
    for (const RecordCase& c : filling) EXPECT_EQ(Place(c.index, c.size), c.place) << c.what;
    // Gone round, the whole store holds records.
    for (int n = 3; n < kStoreRecords + 1; ++n) host.page->Scope().AddSample(record.data(), false);
    ASSERT_TRUE(host.page->Scope().Wrapped());
    const RecordCase wrapped[] = {
        {"last in the store", kStoreRecords - 1, kRecordBytes, long(kStoreRecords - 1) * kRecordBytes},
        {"one past the store", kStoreRecords, kRecordBytes, -1},
    };
    for (const RecordCase& c : wrapped) EXPECT_EQ(Place(c.index, c.size), c.place) << c.what;
}

TEST_F(ScopePageRecords, ALoadedRecordingGivesOnlyItsOwnRecords) {
    const std::vector<std::uint8_t> recording(std::size_t(kLoadedRecords) * kRecordBytes, 3);
    ASSERT_TRUE(host.page->Scope().LoadData(recording));
    ASSERT_FALSE(host.page->Scope().Live());
    const RecordCase cases[] = {
        {"first", 0, kRecordBytes, 0},
        {"last loaded", kLoadedRecords - 1, kRecordBytes, long(kLoadedRecords - 1) * kRecordBytes},
        {"one past the file", kLoadedRecords, kRecordBytes, -1},
        {"past the file, inside the store", kStoreRecords - 1, kRecordBytes, -1},
        {"negative", -1, kRecordBytes, -1},
    };
    for (const RecordCase& c : cases) EXPECT_EQ(Place(c.index, c.size), c.place) << c.what;
}

}  // namespace
