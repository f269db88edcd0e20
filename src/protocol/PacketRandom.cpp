/*
 * PacketRandom draws from the installed source if there is one, and otherwise from a per-thread
 * minstd_rand seeded from std::random_device. A value from an installed source that falls outside
 * the range is folded back with modulo, and a range of 0 returns 0 without a draw.
 */
#include "protocol/PacketRandom.h"

#include <atomic>
#include <random>

namespace protocol {

namespace {

std::atomic<RandomSource> installed{nullptr};

unsigned defaultSource(unsigned range) {
    thread_local std::minstd_rand engine{std::random_device{}()};
    // Reached only with range at least 1, so range - 1 does not wrap.
    return std::uniform_int_distribution<unsigned>(0, range - 1)(engine);
}

}  // namespace

unsigned PacketRandom(unsigned range) {
    if (range == 0) return 0;
    // Only the function pointer is shared, so a relaxed load is enough.
    RandomSource source = installed.load(std::memory_order_relaxed);
    unsigned value = source ? source(range) : defaultSource(range);
    return value < range ? value : value % range;
}

void SetPacketRandomSource(RandomSource source) { installed.store(source, std::memory_order_relaxed); }

}  // namespace protocol
