/*
 * Supplies the process-wide random source: the installed pointer when one is set, otherwise one
 * engine created on first use and never freed.
 */
#include "platform/Random.h"

#include <atomic>

namespace platform {

EngineRandom::EngineRandom() : engine_(std::random_device{}()) {}

std::uint32_t EngineRandom::next(std::uint32_t range) {
    // Answered first because range - 1 would wrap to the largest value.
    if (range == 0) return 0;
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<std::uint32_t>(0, range - 1)(engine_);
}

std::uint32_t ScriptedRandom::next(std::uint32_t range) {
    if (!values_.empty()) {
        last_ = values_.front();
        values_.pop_front();
    }
    // For example, values {7} with range 5 give 2, and 2 again once the queue is empty.
    return range ? last_ % range : 0;
}

namespace {
std::atomic<RandomSource*> installed{nullptr};
}

RandomSource& Random() {
    if (RandomSource* s = installed.load()) return *s;
    static EngineRandom* engine = new EngineRandom;
    return *engine;
}

void SetRandomSource(RandomSource* source) { installed.store(source); }

}  // namespace platform
