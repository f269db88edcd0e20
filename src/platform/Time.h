#pragma once
// Time for everything above the platform layer: one clock and the timers that
// run on it. The program runs on the real source; tests install a
// VirtualTime and advance it by hand, so time-driven logic is deterministic.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/WinTypes.h"

namespace platform {

// A calendar time, as the Windows SYSTEMTIME record holds it.
struct SystemTimeFields {
    WORD year = 0, month = 0, dayOfWeek = 0, day = 0;
    WORD hour = 0, minute = 0, second = 0, milliseconds = 0;
};

class WaitableTimerObject;

class TimeSource {
public:
    virtual ~TimeSource() = default;

    // Monotonic, in 100-ns units from an arbitrary origin.
    virtual std::uint64_t monotonic100ns() = 0;
    // Milliseconds since start, wrapping at 2^32, as GetTickCount.
    virtual DWORD tickCount() = 0;
    // The wall clock as a FILETIME value: UTC, 100-ns units since 1601-01-01.
    virtual std::uint64_t fileTimeUtc() = 0;
    // The wall clock in local time.
    virtual SystemTimeFields localTime() = 0;

    // A new synchronization (auto-reset) waitable timer on this source.
    virtual std::shared_ptr<WaitableTimerObject> createWaitableTimer() = 0;
    // A timer that ends a wait's time-out of the given length, for a source
    // whose time does not run by itself; null when waits may use the
    // steady clock.
    virtual std::shared_ptr<WaitableTimerObject> createWaitTimeOut(DWORD) { return nullptr; }

    // Main-thread timers, as the class library's TTimer: fn runs on the main
    // thread after intervalMs, then every intervalMs while periodic. Returns
    // an id that stopTimer takes; stopping an unknown id does nothing.
    using TimerId = std::uint64_t;
    virtual TimerId startTimer(DWORD intervalMs, bool periodic, std::function<void()> fn) = 0;
    virtual void stopTimer(TimerId id) = 0;
};

// The installed source; the real one unless a test installed another.
TimeSource& Time();
// Installs a source (null: back to the real one). The caller keeps ownership.
void SetTimeSource(TimeSource* source);

// The performance counter of the installed source: 10 MHz, monotonic.
BOOL QueryPerformanceFrequency(std::uint64_t* frequency);
BOOL QueryPerformanceCounter(std::uint64_t* count);
DWORD GetTickCount();

// FILETIME of 1970-01-01 00:00:00 UTC.
inline constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ull;

// FILETIME value of a calendar time given in UTC, and back.
std::uint64_t FileTimeFromFields(const SystemTimeFields& utc);
SystemTimeFields FieldsFromFileTime(std::uint64_t fileTime);

}  // namespace platform
