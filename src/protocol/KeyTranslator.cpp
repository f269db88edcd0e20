// The format-1 coding seed table, read from the compiled-in resource once.
#include "platform/Resources.h"
#include "protocol/IxenPacketHeader1.h"

#include <algorithm>
#include <array>

namespace {

const std::array<std::uint8_t, 256>& seedTable() {
    // Built once, on the first call. The table is zero-filled, so a missing resource leaves it all
    // zeros and a short one leaves the rest zero; bytes past 256 are ignored.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        if (auto bytes = platform::FindResource("KeyTranslator"))
            std::copy_n(bytes->begin(), std::min<std::size_t>(bytes->size(), t.size()), t.begin());
        return t;
    }();
    return table;
}

}  // namespace

// The mask keeps the index in 0..255.
std::uint8_t IxenPacketHeader1_t_::KeyTable::operator[](unsigned keyByte) const { return seedTable()[keyByte & 0xFF]; }
