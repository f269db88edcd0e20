/*
 * Provides alertable waits and waitable-timer handles in the Windows manner. Each thread gets a
 * numeric key, and routines queued for a key wait in that thread's FIFO until the thread calls
 * SleepEx alertably. The timer handle functions look up the handle and forward to a timer object
 * made by the installed time source.
 */
#include "platform/WaitableTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/Time.h"
#include "platform/WinError.h"

namespace platform {

namespace detail {

namespace {
std::atomic<std::uint64_t> nextThreadKey{1};
// Keys come from a shared counter that starts at 1, so every thread's key is distinct.
thread_local const std::uint64_t threadKey = nextThreadKey++;

struct ApcQueues {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, std::deque<std::function<void()>>> byThread;
};
ApcQueues& apcQueues() {
    static ApcQueues* q = new ApcQueues;  // lives to the end; timers may fire during exit
    return *q;
}
}  // namespace

std::uint64_t CurrentThreadKey() { return threadKey; }

void QueueApcTo(std::uint64_t key, std::function<void()> apc) {
    auto& q = apcQueues();
    std::lock_guard lock(q.mutex);
    q.byThread[key].push_back(std::move(apc));
}

}  // namespace detail

DWORD SleepEx(DWORD milliseconds, BOOL alertable) {
    bool ran = false;
    if (alertable) {
        auto& q = detail::apcQueues();
        for (;;) {
            std::function<void()> apc;
            {
                std::lock_guard lock(q.mutex);
                auto it = q.byThread.find(detail::CurrentThreadKey());
                // Each routine is popped under the lock but run outside it, so a routine may queue
                // more work for this thread, and this same call then runs it.
                if (it == q.byThread.end() || it->second.empty()) break;
                apc = std::move(it->second.front());
                it->second.pop_front();
            }
            apc();
            ran = true;
        }
    }
    // When any routine ran, the call returns at once without sleeping.
    if (ran) return WAIT_IO_COMPLETION;
    if (milliseconds) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return 0;
}

HANDLE CreateWaitableTimerW(void*, BOOL manualReset, const wchar_t*) {
    if (manualReset) {  // only synchronization timers are used
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // The installed source decides the kind of timer, so under virtual time it fires only when the
    // test advances the clock.
    auto timer = Time().createWaitableTimer();
    if (!timer) return nullptr;
    return RegisterHandle(std::move(timer));
}

BOOL SetWaitableTimer(HANDLE handle, const std::int64_t* dueTime, std::int32_t periodMs, TimerCompletion completion,
                      BOOL) {
    auto timer = LookupHandleAs<WaitableTimerObject>(handle);
    if (!timer) return FALSE;
    // The resume flag is not used. A null due time or a negative period is rejected before the
    // timer is touched.
    if (!dueTime || periodMs < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return timer->set(*dueTime, static_cast<DWORD>(periodMs), std::move(completion)) ? TRUE : FALSE;
}

BOOL CancelWaitableTimer(HANDLE handle) {
    auto timer = LookupHandleAs<WaitableTimerObject>(handle);
    if (!timer) return FALSE;
    return timer->cancel() ? TRUE : FALSE;
}

}  // namespace platform
