#pragma once
// The oscilloscope's live recording as an oscilloscope file stores it: its
// records oldest first. The view's store fills slot 1 first (slot 0 only once
// the store has wrapped) and keeps writing round; saving the store as it lies
// would put a stale or empty slot first and, after a wrap, the newest records
// before the oldest.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace model {

struct RecordStore {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;        // bytes of the store
    std::size_t recordSize = 0;  // bytes of one record
    std::size_t newest = 0;      // slot of the newest record
    bool wrapped = false;        // the newest record has gone round the store at least once
};

// The recorded records in time order (empty for an empty or malformed store).
std::vector<std::uint8_t> RecordingInTimeOrder(const RecordStore& store);

}  // namespace model
