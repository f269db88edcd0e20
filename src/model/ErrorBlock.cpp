// The error block (class-0 request 2, 128 bytes): active bits and occurrence
// counters, filed into the current and the stored error lists.
#include "model/Sterownik.h"

#include <algorithm>

namespace {

constexpr int kBlockSize = 128;
// The codes of the active-bit bytes 3, 4 and 5, bit 0 first; their counters
// follow one another in this order from byte p + 4.
constexpr int kCodes[3][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7},
    {8, 9, 10, 11, 12, 13, 14, 22},
    {15, 16, 17, 18, 23, 24, 25, 26},
};

int GroupOf(int code) {
    if (code <= 3) return 1;
    if (code >= 8 && code <= 11) return 2;
    if (code >= 15 && code <= 18) return 3;
    if (code >= 19 && code <= 21) return 4;
    return 0;
}

int MarkOf(int code) {
    return (code >= 4 && code <= 7) || code == 12 || code == 13 || code == 14 || code == 21 || code == 22 ? 1 : 0;
}

}  // namespace

void TSterownik::ParseErrorBlock() {
    currentErrors_.clear();
    storedErrors_.clear();
    const std::uint8_t* b = images_->errorBlock;
    const int p = b[2];
    // A counter that would lie past the block reads as 0 occurrences.
    auto counter = [b, p](int index) {
        const int at = p + 4 + index;
        const int value = at < kBlockSize ? b[at] : 0;
        return value == 255 ? 0 : value;
    };

    for (int block = 0; block < 3; ++block) {
        const std::uint8_t bits = b[3 + block];
        if (bits == 0xFF) continue;
        for (int bit = 0; bit < 8; ++bit) {
            TBladSterownika e;
            e.code = kCodes[block][bit];
            e.group = GroupOf(e.code);
            e.mark = MarkOf(e.code);
            e.active = (bits >> bit) & 1;
            e.counter = counter(block * 8 + bit);
            AddControllerError(e);
        }
    }

    const bool code3Active = b[3] != 0xFF && (b[3] & 0x08);
    if (code3Active && (ModelType() == 41 || ModelType() == 42) && controllerInfo_.versionMajor == 20)
        ignitionWire_ = 1;

    const int channels = std::min(ChannelCount(), 8);
    for (int code = 19; code <= 21; ++code) {
        const std::uint8_t bits = b[6 + code - 19];
        for (int c = 0; c < channels; ++c) {
            TBladSterownika e;
            e.code = code;
            e.group = GroupOf(code);
            e.mark = MarkOf(code);
            e.injector = c + 1;
            e.active = (bits >> c) & 1;
            e.counter = counter(24 + 8 * (code - 19) + c);
            if (e.active || e.counter != 0) AddControllerError(e);
        }
    }
}

void TSterownik::AddControllerError(const TBladSterownika& error) {
    if (error.active) {
        TBladSterownika e = error;
        e.list = 0;
        currentErrors_.push_back(e);
    }
    if (error.counter >= 4 && error.counter <= 254) {
        TBladSterownika e = error;
        e.list = 1;
        storedErrors_.push_back(e);
    }
}
