#pragma once
// What a component's Tag addresses in the language texts. A Tag T >= 0 on an
// ordinary component is section 6, keys T x 100, +1 and +2 written with six
// digits; a negative Tag encodes T = -(W x 100000000 + S x 100000 + K): key
// width W (0 = plain decimal), section S, base key K (0..99999).
#include <cstdint>
#include <string>

struct TTagKey {
    int width = 6;
    int section = 6;
    std::int64_t key = 0;  // base key K; the component's texts are K, K + 1 and K + 2

    std::string Section() const { return std::to_string(section); }
    // Key K + offset written with at least `width` digits.
    std::string Key(int offset = 0) const;
};

constexpr std::int64_t kTagWidthFactor = 100000000;
constexpr std::int64_t kTagSectionFactor = 100000;

// The section and keys of a Tag on an ordinary component.
TTagKey DecodeComponentTag(std::int32_t tag);
