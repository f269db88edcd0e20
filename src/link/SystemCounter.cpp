/*
 * Chooses the counter that time stamps read. It uses the performance counter at its reported
 * frequency, or falls back to the millisecond tick count when that query yields 0. Period is one
 * over the frequency in use.
 */
#include "link/SystemCounter.h"

#include "platform/Time.h"

namespace {
std::uint64_t readPerformanceCounter() {
    std::uint64_t count = 0;
    platform::QueryPerformanceCounter(&count);
    return count;
}
std::uint64_t readTickCount() { return platform::GetTickCount(); }
}  // namespace

// Constructors cannot reach a derived QueryFrequency; Recalibrate can.
TSystemQPerformanceCounter::TSystemQPerformanceCounter() : Frequency(TSystemQPerformanceCounter::QueryFrequency()) {}

std::uint64_t TSystemQPerformanceCounter::QueryFrequency() {
    std::uint64_t frequency = 0;
    return platform::QueryPerformanceFrequency(&frequency) ? frequency : 0;
}

TSystemCounter::TSystemCounter() : ReadCounter(&readTickCount), Period(0.001L) { Setup(); }

void TSystemCounter::Setup() {
    // A zero frequency means there is no performance counter, so ticks at 1000 per second are read
    // and Frequency is set to match. Period then becomes 0.001 s.
    if (Frequency == 0) {
        ReadCounter = &readTickCount;
        Frequency = 1000;
    } else {
        ReadCounter = &readPerformanceCounter;
    }
    Period = 1.0L / static_cast<long double>(Frequency);
}

void TSystemCounter::Recalibrate() {
    Frequency = QueryFrequency();
    Setup();
}

TSystemCounter& GlobalSystemCounter() {
    static TSystemCounter counter;
    return counter;
}
