#pragma once
// Processor time as the benchmarks judge their figures by: what the code
// under test cost, without the time a busy machine gave other processes.
#include <sys/resource.h>
#include <time.h>

#include "common/CpuClock.h"

namespace bench {

// The clocks themselves are the tests' too.
using test_common::CpuClockSeconds;
using test_common::ThreadCpuSeconds;
inline double ThreadCpuMs() { return ThreadCpuSeconds() * 1e3; }

// The processor time of every thread of this process so far.
inline double ProcessCpuSecondsNow() { return CpuClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// Context switches of every thread of this process so far, ended threads
// included: each one a thread that went to sleep (and woke again) or was put aside.
inline long ProcessContextSwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The calling thread's page faults so far that needed no disk: first touches
// of fresh memory, each 30 us to 3 ms on a virtual machine.
inline long ThreadPageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace bench
