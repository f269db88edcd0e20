#include "link/PrecTimer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "link/PrecTimerWaiter.h"
#include "platform/Event.h"
#include "platform/WaitableTimer.h"
#include "platform/WinError.h"

namespace Vcl::Ixenctrls {

using namespace platform;

namespace {
// The live timers by address, with the serial of the one living there.
std::mutex gLiveMutex;
std::unordered_map<const TPrecTimer*, std::uint64_t>& LiveTimers() {
    static auto* live = new std::unordered_map<const TPrecTimer*, std::uint64_t>;
    return *live;
}
std::atomic<std::uint64_t> gNextSerial{1};

bool IsLive(const TPrecTimer* timer, std::uint64_t serial) {
    std::lock_guard lock(gLiveMutex);
    const auto it = LiveTimers().find(timer);
    return it != LiveTimers().end() && it->second == serial;
}
}  // namespace

TPrecTimer::TPrecTimer(TComponent* Owner) : TPrecTimer(Owner, true) {}

TPrecTimer::TPrecTimer(TComponent* Owner, bool Enabled)
    : TComponent(Owner), Enabled_(Enabled), KeepEnabled_(Enabled), serial_(gNextSerial++) {
    {
        std::lock_guard lock(gLiveMutex);
        LiveTimers()[this] = serial_;
    }
    Create();
}

TPrecTimer::~TPrecTimer() {
    Destroying();
    {
        std::lock_guard lock(gLiveMutex);  // a completion still pending on the main thread finds no timer
        LiveTimers().erase(this);
    }
    StopWaiting();
    if (handle_) {
        CancelWaitableTimer(handle_);
        CloseHandle(handle_);
    }
}

void TPrecTimer::Create() {
    if (!handle_) handle_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (waitKey_ == 0 && handle_) {
        // Under virtual time the clock runs completion routines itself: no thread waits.
        auto timer = LookupHandleAs<WaitableTimerObject>(handle_);
        if (timer && !timer->deliversCompletions()) PrecTimerWaiter::Watch(timer, waitKey_);
    }
}

void TPrecTimer::SetEnabled(bool value) {
    if (ComponentState() & csDesigning) {
        Enabled_ = value;
        KeepEnabled_ = value && Interval != 0;
        return;
    }
    if (value) {
        const std::int64_t due = Periodic ? PeriodToTime(Interval) : Time;
        Create();
        // Two plain words, held inside the completion without a heap block: arming allocates nothing.
        const bool armed = SetWaitableTimer(handle_, &due, static_cast<std::int32_t>(Interval),
                                            [self = this, serial = serial_](DWORD low, DWORD high) {
                                                if (IsLive(self, serial)) self->TimerProc(low, high);
                                            },
                                            ResumeSystem ? TRUE : FALSE) != FALSE;
        Enabled_ = armed;
        KeepEnabled_ = armed && Interval != 0;
    } else if (Enabled_) {
        // A disabled timer is not armed: a link stops its timers on every reply, most of them idle.
        CancelWaitableTimer(handle_);
        KeepEnabled_ = false;
        Enabled_ = false;
    }
}

void TPrecTimer::Loaded() {
    TComponent::Loaded();
    SetEnabled(Enabled_);
}

void TPrecTimer::TimerProc(DWORD low, DWORD high) {
    if (ComponentState() & csDestroying) return;
    Timer((static_cast<std::uint64_t>(high) << 32) | low);
}

void TPrecTimer::Timer(std::uint64_t time) {
    Enabled_ = KeepEnabled_;  // a one-shot timer is disabled by its expiry
    if (OnTimer) OnTimer(this, time);
}

bool TPrecTimer::WaitFor(DWORD Milliseconds) {
    return handle_ && Enabled_ && WaitForSingleObject(handle_, Milliseconds) == WAIT_OBJECT_0;
}

void TPrecTimer::StopWaiting() {
    if (waitKey_ == 0) return;
    PrecTimerWaiter::Unwatch(waitKey_);
    waitKey_ = 0;
}

void TPrecTimer::SetCustomWait(bool value) {
    if (value) StopWaiting();
    else Create();
}

}  // namespace Vcl::Ixenctrls
