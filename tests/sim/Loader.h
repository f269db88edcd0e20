#pragma once
// What a simulated device's firmware loader keeps: the image as it arrived
// (so a test compares it with the file that was sent) and the faults a test
// switches on.
#include "sim/Bytes.h"

namespace sim {

// The index a refused block is acknowledged with.
inline constexpr std::uint16_t kRefusedBlock = 0xFFFF;

struct LoaderState {
    bool active = false;       // the device runs its loader
    bool undecided = false;    // entered by a reset: the next request decides whether it stays
    Bytes image;               // the payload received, at the place each block names
    unsigned blocks = 0;       // blocks taken
    bool failed = false;       // a block was refused: the program is broken, the loader stays
    unsigned refuseBlock = 0;  // fault: refuse the n-th next block (1 = the next one)
    // Fault: a loader of another make, which refuses that block and every later one, and answers each by
    // naming the block before it.
    bool namePrevious = false;

    void start() {
        active = true;
        undecided = false;
        image.clear();
        blocks = 0;
        failed = false;
    }
    // Keeps a block at its place; false when the fault refuses it.
    bool take(std::size_t at, ByteView block) {
        if (failed && namePrevious) return false;
        if (refuseBlock > 0 && --refuseBlock == 0) {
            failed = true;
            return false;
        }
        if (image.size() < at + block.size()) image.resize(at + block.size(), 0xFF);
        std::copy(block.begin(), block.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
        ++blocks;
        return true;
    }
    // The index a block is acknowledged with.
    std::uint16_t answer(unsigned index, bool taken) const {
        if (taken) return std::uint16_t(index);
        return namePrevious ? std::uint16_t(index - 1) : kRefusedBlock;
    }
};

}  // namespace sim
