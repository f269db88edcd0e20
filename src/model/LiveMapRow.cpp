// The map row that the controller has just changed, carried by a live frame.
#include <algorithm>
#include <cstring>

#include "model/LiveRecord.h"
#include "model/Sterownik.h"

namespace {
constexpr std::size_t kRows = 32, kRowBytes = 32;
}  // namespace

std::size_t TSterownik::DecodeMapRowBlock(const model::ReceivedBytes& frame, std::size_t pos) {
    const std::size_t length = frame[pos];
    const std::size_t next = pos + length + 1;
    if (length == 0) return next;
    const int kind = frame[pos + 1];
    const std::size_t row = frame[pos + 2];
    std::uint8_t* map = nullptr;
    std::uint8_t* changeMask = nullptr;
    std::uint8_t bankBit = 0;
    switch (kind) {
    case 2: map = images_->petrolMap; break;
    case 3: map = images_->gasMap; break;
    // The OBD maps: petrol and gas of bank 1, then of bank 2.
    case 12:
    case 13:
    case 14:
    case 15:
        map = images_->obdMaps[kind - 12];
        changeMask = &obdMapChanged_[kind & 1];  // even kinds petrol, odd kinds gas
        bankBit = kind < 14 ? 1 : 2;
        break;
    default: return next;
    }
    // A row outside the map, or more bytes than a row holds, never writes
    // beyond it; only the bytes received are copied.
    if (row >= kRows) return next;
    const std::size_t first = pos + 3;
    const std::size_t claimed = length >= 2 ? length - 2 : 0;
    const std::size_t present = first < frame.size() ? frame.size() - first : 0;
    const std::size_t count = std::min({claimed, kRowBytes, present});
    if (count) std::memcpy(map + row * kRowBytes, frame.data() + first, count);
    if (changeMask) *changeMask |= bankBit;
    return next;
}
