#pragma once
// Processor time, which a check of what some code cost judges by: unlike the
// wall clock, it leaves out the time a busy machine gave other threads.
#include <time.h>

namespace test_common {

inline double CpuClockSeconds(clockid_t clock) {
    timespec ts{};
    ::clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The calling thread's processor time so far.
inline double ThreadCpuSeconds() { return CpuClockSeconds(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace test_common
