#pragma once
// The random source behind session bytes, packet keys and the like. The
// program draws from a seeded engine; tests install a scripted source.
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to range - 1, as the class library's Random(range); 0 for a range of 0.
    virtual std::uint32_t next(std::uint32_t range) = 0;
};

// An engine seeded from the system's entropy (or a fixed seed).
class EngineRandom : public RandomSource {
public:
    EngineRandom();
    explicit EngineRandom(std::uint64_t seed) : engine_(seed) {}
    std::uint32_t next(std::uint32_t range) override;

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

// Hands out the values it was given, each reduced modulo the range asked for;
// when they run out, it repeats the last one (0 when none were given).
class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<std::uint32_t> values) : values_(values) {}
    void push(std::uint32_t value) { values_.push_back(value); }
    std::uint32_t next(std::uint32_t range) override;

private:
    std::deque<std::uint32_t> values_;
    std::uint32_t last_ = 0;
};

// The installed source; a seeded engine unless a test installed another.
RandomSource& Random();
void SetRandomSource(RandomSource* source);

}  // namespace platform
