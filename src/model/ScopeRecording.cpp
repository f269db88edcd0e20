#include "model/ScopeRecording.h"

namespace model {

std::vector<std::uint8_t> RecordingInTimeOrder(const RecordStore& store) {
    std::vector<std::uint8_t> out;
    if (!store.bytes || store.recordSize == 0) return out;
    const std::size_t slots = store.size / store.recordSize;
    if (store.newest >= slots) return out;
    auto append = [&](std::size_t first, std::size_t last) {  // slots first..last
        if (first > last) return;
        out.insert(out.end(), store.bytes + first * store.recordSize, store.bytes + (last + 1) * store.recordSize);
    };
    if (store.wrapped) {
        // The oldest record is the one after the newest; the slots go round once.
        out.reserve(slots * store.recordSize);
        append(store.newest + 1, slots - 1);
        append(0, store.newest);
    } else {
        append(1, store.newest);  // slot 0 holds nothing before the first wrap
    }
    return out;
}

}  // namespace model
