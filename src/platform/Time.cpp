/*
 * Routes every clock read through one TimeSource: the one SetTimeSource installed, or else a
 * RealTime created on first use. The Windows-style counter and tick functions read that source, so
 * installing a VirtualTime moves them too. Two helpers convert between calendar fields and
 * FILETIME values by way of the Unix epoch.
 */
#include "platform/Time.h"

#include <atomic>
#include <chrono>

#include "platform/RealTime.h"

namespace platform {

namespace {
std::atomic<TimeSource*> installed{nullptr};
}

TimeSource& Time() {
    // The pointer is read atomically on every call, so a source installed or removed later takes
    // effect at once on all threads.
    if (TimeSource* s = installed.load()) return *s;
    static RealTime* real = new RealTime;  // lives to the end; worker threads may read the clock at exit
    return *real;
}

void SetTimeSource(TimeSource* source) { installed.store(source); }

// The frequency is fixed at 10 MHz to match the 100-ns units of monotonic100ns. 25,000,000 counts
// are 2.5 s.
BOOL QueryPerformanceFrequency(std::uint64_t* frequency) {
    if (!frequency) return FALSE;
    *frequency = 10'000'000u;
    return TRUE;
}

BOOL QueryPerformanceCounter(std::uint64_t* count) {
    if (!count) return FALSE;
    *count = Time().monotonic100ns();
    return TRUE;
}

DWORD GetTickCount() { return Time().tickCount(); }

std::uint64_t FileTimeFromFields(const SystemTimeFields& f) {
    using namespace std::chrono;
    // dayOfWeek is not read. The date comes from year, month and day alone.
    const sys_days day{year{f.year} / month{f.month} / std::chrono::day{f.day}};
    const auto sinceEpoch = day.time_since_epoch() + hours{f.hour} + minutes{f.minute} + seconds{f.second} +
                            milliseconds{f.milliseconds};
    // 1970-01-02 00:00:00 gives 86,400 s, which is 864,000,000,000 units. Earlier dates give
    // negative units, and the unsigned cast and add wrap back to the correct FILETIME.
    const auto units = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
    return kUnixEpochFileTime + static_cast<std::uint64_t>(units);
}

SystemTimeFields FieldsFromFileTime(std::uint64_t fileTime) {
    using namespace std::chrono;
    const std::int64_t units = static_cast<std::int64_t>(fileTime) - static_cast<std::int64_t>(kUnixEpochFileTime);
    const duration<std::int64_t, std::ratio<1, 10'000'000>> sinceEpoch{units};
    // Units below a millisecond are dropped, since the fields hold whole milliseconds.
    const auto ms = duration_cast<milliseconds>(sinceEpoch);
    const sys_days day = floor<days>(sys_time<milliseconds>{ms});
    const year_month_day ymd{day};
    const hh_mm_ss clock{ms - day.time_since_epoch()};
    SystemTimeFields f;
    f.year = static_cast<WORD>(static_cast<int>(ymd.year()));
    f.month = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    f.day = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    // c_encoding counts Sunday as 0, so 1970-01-01 gives 4.
    f.dayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
    f.hour = static_cast<WORD>(clock.hours().count());
    f.minute = static_cast<WORD>(clock.minutes().count());
    f.second = static_cast<WORD>(clock.seconds().count());
    f.milliseconds = static_cast<WORD>(clock.subseconds().count());
    return f;
}

}  // namespace platform
