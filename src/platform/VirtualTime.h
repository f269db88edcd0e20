#pragma once
// Virtual time for tests: the clock stands still until the test advances it;
// timers due on the way fire in order of their due time (ties in the order
// they were armed), on the advancing thread, which stands for the main thread.
// Waitable timers run their completion routines the same way, so components
// built on them need no wait thread under virtual time.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Time.h"

namespace platform {

class VirtualTime : public TimeSource {
public:
    // Starts at the given wall-clock FILETIME (UTC); local time equals UTC.
    explicit VirtualTime(std::uint64_t startFileTime = FileTimeFromFields({2026, 1, 4, 1, 8, 0, 0, 0}));
    ~VirtualTime() override;

    // Moves time forward, firing every timer that falls due on the way.
    void advance100ns(std::uint64_t units);
    void advanceMs(std::uint64_t ms) { advance100ns(ms * 10'000u); }
    // Moves time forward to the next due timer, fires it (and any due at the
    // same moment); false when no timer is armed.
    bool advanceToNextTimer();
    // Armed timers (main-thread and waitable).
    std::size_t armedTimers() const;

    std::uint64_t monotonic100ns() override;
    DWORD tickCount() override;
    std::uint64_t fileTimeUtc() override;
    SystemTimeFields localTime() override;
    std::shared_ptr<WaitableTimerObject> createWaitableTimer() override;
    // Time-outs are virtual too: a wait ends when the test moves the clock past
    // it, so threads that wait with time-outs stay deterministic.
    std::shared_ptr<WaitableTimerObject> createWaitTimeOut(DWORD milliseconds) override;
    TimerId startTimer(DWORD intervalMs, bool periodic, std::function<void()> fn) override;
    void stopTimer(TimerId id) override;

    // Internal to the virtual waitable timers.
    struct Entry {
        std::uint64_t due;
        std::uint64_t period;  // 0: one-shot
        std::function<void()> fire;
    };
    TimerId arm(std::uint64_t due, std::uint64_t period, std::function<void()> fire);

private:
    bool fireNextDueBy(std::uint64_t limit);

    mutable std::mutex mutex_;
    std::uint64_t now_ = 0;  // 100-ns units since the start
    const std::uint64_t startFileTime_;
    std::map<TimerId, Entry> entries_;
    TimerId nextId_ = 0;
};

// Installs a VirtualTime for the lifetime of the guard.
class ScopedVirtualTime {
public:
    ScopedVirtualTime() { SetTimeSource(&time); }
    ~ScopedVirtualTime() { SetTimeSource(nullptr); }
    VirtualTime time;
};

}  // namespace platform
