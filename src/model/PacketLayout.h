#pragma once
// Where a packet's data starts behind each header, and the format-1 header
// over a packet's bytes: what the model's senders and receivers share.
#include <cstdint>

#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"

namespace model::packet {

inline constexpr unsigned kHeader1 = IxenPacketHeader1_t_::DataOffset;
inline constexpr unsigned kHeader2 = IxenPacketHeader2_t_::DataOffset;

inline IxenPacketHeader1_t_* Header1(std::uint8_t* p) { return reinterpret_cast<IxenPacketHeader1_t_*>(p); }
inline const IxenPacketHeader1_t_* Header1(const std::uint8_t* p) {
    return reinterpret_cast<const IxenPacketHeader1_t_*>(p);
}

}  // namespace model::packet
