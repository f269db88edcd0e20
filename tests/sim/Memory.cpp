#include "sim/Memory.h"

#include <algorithm>

namespace sim {

AreaLayout Memory::layout(unsigned area) {
    switch (area) {
    case 1: return {256, 8};   // freeze frames
    case 2: return {75, 1};
    case 3: return {500, 4};   // OBD maps, one per page
    case 4: return {500, 1};   // correction map, bank 2
    case 5: return {512, 1};   // change history
    case 6: return {256, 4};   // settings table
    case 7: return {256, 1};   // vehicle block
    case 8: return {256, 1};   // setting values
    case 9: return {256, 8};   // curves (0-2), refuelling register (6-7)
    case 10: return {500, 1};  // correction map, bank 1
    case 11: return {512, 1};  // multiplier table, read whole
    case 12: return {500, 1};  // petrol map
    case 13: return {500, 1};  // gas map
    case 14: return {500, 1};
    default: return {};
    }
}

Memory::Memory() : errorBlock_(128, 0) {
    for (unsigned a = 0; a < kAreas; ++a) areas_[a].assign(layout(a).size(), 0);
}

std::optional<ByteView> Memory::page(unsigned area, unsigned page) const {
    const AreaLayout l = layout(area);
    if (area >= kAreas || page >= l.pages) return std::nullopt;
    return ByteView(areas_[area].data() + page * l.pageSize, l.pageSize);
}

bool Memory::write(unsigned area, unsigned offset, ByteView data) {
    if (area >= kAreas) return false;
    Bytes& bytes = areas_[area];
    if (offset > bytes.size() || data.size() > bytes.size() - offset) return false;
    std::copy(data.begin(), data.end(), bytes.begin() + offset);
    return true;
}

}  // namespace sim
