#pragma once
// The process-wide high-resolution counter behind every time stamp of the link
// layer and the controller model, and its scale to 100-ns units.
#include <cstdint>

#include "util/Extended.h"

class TSystemQPerformanceCounter {
public:
    TSystemQPerformanceCounter();
    virtual ~TSystemQPerformanceCounter() = default;
    std::uint64_t Frequency;

protected:
    // The performance counter's frequency, or 0 when there is none.
    virtual std::uint64_t QueryFrequency();
};

class TSystemCounter : public TSystemQPerformanceCounter {
public:
    TSystemCounter();
    virtual void Recalibrate();

    std::uint64_t (*ReadCounter)();
    long double Period;  // seconds per count

protected:
    void Setup();
};

struct TTimeScale {
    long double UnitsPerSecond = 10'000'000.0L;
    long double Factor = 1.0L;  // 100-ns units per count
    void SetFrom(const TSystemCounter& counter) {
        Factor = UnitsPerSecond / static_cast<long double>(counter.Frequency);
    }
    // A count of the counter in 100-ns units, truncated toward zero.
    std::int64_t ToUnits(std::uint64_t count) const { return util::TruncMul(static_cast<long double>(count), Factor); }
};

TSystemCounter& GlobalSystemCounter();
