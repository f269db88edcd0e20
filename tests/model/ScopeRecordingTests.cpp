// The recording an oscilloscope file stores: every record, oldest first.
#include "model/ScopeRecording.h"

#include <gtest/gtest.h>

namespace {

// A store of 6 slots of 2 bytes; slot k holds the record numbered by the table.
std::vector<std::uint8_t> Store(const std::vector<int>& numbers) {
    std::vector<std::uint8_t> bytes;
    for (int n : numbers) bytes.insert(bytes.end(), {std::uint8_t(n), std::uint8_t(n)});
    return bytes;
}

std::vector<int> Numbers(const std::vector<std::uint8_t>& recording) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i + 1 < recording.size(); i += 2) numbers.push_back(recording[i]);
    return numbers;
}

TEST(ScopeRecording, SavesTheRecordsOldestFirstWithTheNewestLast) {
    struct Case {
        const char* what;
        std::vector<int> slots;  // record numbers as the store holds them (0 = never written)
        std::size_t newest;
        bool wrapped;
        std::vector<int> expected;
    } cases[] = {
        {"empty", {0, 0, 0, 0, 0, 0}, 0, false, {}},
        {"first record in slot 1", {0, 1, 0, 0, 0, 0}, 1, false, {1}},
        {"store filled once", {0, 1, 2, 3, 4, 5}, 5, false, {1, 2, 3, 4, 5}},
        {"wrapped into slot 0", {6, 1, 2, 3, 4, 5}, 0, true, {1, 2, 3, 4, 5, 6}},
        {"wrapped further", {6, 7, 8, 3, 4, 5}, 2, true, {3, 4, 5, 6, 7, 8}},
        {"wrapped up to the last slot", {6, 7, 8, 9, 10, 11}, 5, true, {6, 7, 8, 9, 10, 11}},
        {"newest past the store", {0, 1, 2, 3, 4, 5}, 6, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = Store(c.slots);
        model::RecordStore store{bytes.data(), bytes.size(), 2, c.newest, c.wrapped};
        EXPECT_EQ(Numbers(model::RecordingInTimeOrder(store)), c.expected);
    }
}

}  // namespace
