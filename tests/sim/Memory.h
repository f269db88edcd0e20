#pragma once
// The memory areas of a simulated controller, kept as bytes in the controller's
// own layout (maps as 500-byte pages of its row width, not 32 x 32).
#include <array>
#include <optional>

#include "sim/Bytes.h"

namespace sim {

struct AreaLayout {
    unsigned pageSize = 0;   // bytes of one page read
    unsigned pages = 0;      // readable pages
    unsigned size() const { return pageSize * pages; }
};

class Memory {
public:
    static constexpr unsigned kAreas = 16;

    Memory();

    // Layout of an area; pages 0 when the area cannot be read or written.
    static AreaLayout layout(unsigned area);

    Bytes& area(unsigned area) { return areas_.at(area); }
    const Bytes& area(unsigned area) const { return areas_.at(area); }
    // One page of an area, or nothing when the page does not exist.
    std::optional<ByteView> page(unsigned area, unsigned page) const;
    // Applies a write; false (nothing changed) when it runs past the area.
    bool write(unsigned area, unsigned offset, ByteView data);

    // The error block (class-0 request 2), 128 bytes.
    Bytes& errorBlock() { return errorBlock_; }
    const Bytes& errorBlock() const { return errorBlock_; }

private:
    std::array<Bytes, kAreas> areas_;
    Bytes errorBlock_;
};

}  // namespace sim
