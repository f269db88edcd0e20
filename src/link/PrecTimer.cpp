#include "link/PrecTimer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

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

// Waits for the timer or its stop event; at each expiry it makes the main
// thread run the pending completion routine with an alertable yield.
class TPrecTimer::TMyThread : public TThread {
public:
    TMyThread(HANDLE timer, TPrecTimer* owner)
        : TThread(true), timer_(timer), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        OnTerminate = [owner](TThread* sender) { owner->MyThreadTerminated(sender); };
        Start();
    }
    ~TMyThread() override {
        Terminate();
        WaitFor();
        CloseHandle(stop_);
    }

protected:
    void Execute() override {
        if (!timer_) {
            ReturnValue = static_cast<int>(ERROR_INVALID_HANDLE);
            return;
        }
        ReturnValue = 0;
        const HANDLE handles[2] = {timer_, stop_};
        while (!Terminated()) {
            const DWORD r = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            if (r == WAIT_OBJECT_0) Synchronize([] { SleepEx(0, TRUE); });
            else if (r == WAIT_FAILED) Terminate();  // the timer or the stop event is gone
            ReturnValue = static_cast<int>(GetLastError());
        }
    }
    void TerminatedSet() override { SetEvent(stop_); }
    void DoTerminate() override {
        Terminate();
        SleepEx(0, TRUE);
        TThread::DoTerminate();
    }

private:
    HANDLE timer_;
    HANDLE stop_;
};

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
    if (TMyThread* thread = thread_) {
        thread_ = nullptr;
        delete thread;
    }
    if (handle_) {
        CancelWaitableTimer(handle_);
        CloseHandle(handle_);
    }
}

void TPrecTimer::Create() {
    if (!handle_) handle_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (thread_ && thread_->Terminated()) StopMyThread();
    if (!thread_ && handle_) {
        // Under virtual time the clock runs completion routines itself: no thread waits.
        auto timer = LookupHandleAs<WaitableTimerObject>(handle_);
        if (timer && !timer->deliversCompletions()) thread_ = new TMyThread(handle_, this);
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
    } else {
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

void TPrecTimer::StopMyThread() {
    TMyThread* thread = thread_;
    if (!thread) return;
    if (thread->Finished()) {
        thread_ = nullptr;
        delete thread;
    } else if (!thread->Terminated()) {
        thread_ = nullptr;
        thread->OnTerminate = nullptr;
        thread->Terminate();
        thread->SetFreeOnTerminate(true);
    }
}

void TPrecTimer::SetCustomWait(bool value) {
    if (value) StopMyThread();
    else Create();
}

void TPrecTimer::MyThreadTerminated(TThread* Sender) {
    if (Sender == thread_) SetEnabled(false);
}

}  // namespace Vcl::Ixenctrls
