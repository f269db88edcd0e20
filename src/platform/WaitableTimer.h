#pragma once
// Windows waitable timers: a synchronization timer with a relative (negative,
// 100-ns units) or absolute (FILETIME) due time, an optional period and an
// optional completion routine. On Windows the completion routine is queued to
// the arming thread and runs during its next alertable wait; here it is kept
// pending on the timer and run by SleepEx(0, TRUE) on the arming thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Handles.h"

namespace platform {

using TimerCompletion = std::function<void(DWORD low, DWORD high)>;

class WaitableTimerObject : public KernelObject {
public:
    // Arms the timer; replaces any earlier arming. False with the last error set on failure.
    virtual bool set(std::int64_t dueTime, DWORD periodMs, TimerCompletion completion) = 0;
    virtual bool cancel() = 0;
    // True when the source runs completion routines itself, on the thread that
    // moves time (virtual time): then no thread needs to wait for the timer.
    virtual bool deliversCompletions() const = 0;
    static constexpr Kind kKind = Kind::WaitableTimer;
    Kind kind() const final { return kKind; }
};

HANDLE CreateWaitableTimerW(void* attributes, BOOL manualReset, const wchar_t* name);
BOOL SetWaitableTimer(HANDLE timer, const std::int64_t* dueTime, std::int32_t periodMs,
                      TimerCompletion completion, BOOL resume);
BOOL CancelWaitableTimer(HANDLE timer);

// Alertable sleep: runs the completion routines pending for the calling
// thread, then sleeps (milliseconds 0: only runs them). Returns
// WAIT_IO_COMPLETION when any ran, else 0.
DWORD SleepEx(DWORD milliseconds, BOOL alertable);

namespace detail {
// Leaves a completion routine for the given thread's next alertable wait.
void QueueApcTo(std::uint64_t threadKey, std::function<void()> apc);
std::uint64_t CurrentThreadKey();
}  // namespace detail

}  // namespace platform
