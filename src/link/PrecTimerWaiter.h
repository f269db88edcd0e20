#pragma once
// The one thread that waits for every precision timer on the real clock: it
// sleeps on an epoll set of their waitable timers, takes each expiry (which
// leaves the timer's completion routine pending for the main thread) and
// hands the main thread one call that runs every completion pending by then.
// A timer so costs no thread of its own, and an expiry two wake-ups: this
// thread's and the main thread's; the thread does not wait for the main
// thread. The thread runs while any timer is watched.
#include <cstdint>
#include <memory>

#include "platform/WaitableTimer.h"

namespace Vcl::Ixenctrls {

class PrecTimerWaiter {
public:
    using Key = std::uint64_t;
    // Main thread. Watches a timer until Unwatch; false (last error set) when
    // it cannot be watched.
    static bool Watch(const std::shared_ptr<platform::WaitableTimerObject>& timer, Key& key);
    // Main thread. An expiry taken before this call may still run its
    // completion (the timer's owner checks that it still lives).
    static void Unwatch(Key key);
};

}  // namespace Vcl::Ixenctrls
