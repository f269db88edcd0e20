#pragma once
// A component timer on a waitable timer: fires after a relative due time with
// 100-ns resolution, or periodically, and delivers each expiry as OnTimer on
// the thread that armed it (the main thread here), through the one thread
// that waits for every such timer (PrecTimerWaiter) and makes that thread
// take the expiry.
#include <cstdint>

#include "link/Closure.h"
#include "platform/Component.h"
#include "platform/WinTypes.h"

namespace Vcl::Ixenctrls {

using platform::DWORD;
using platform::HANDLE;
using platform::TComponent;

// (Sender, Time): Time is the moment the timer was signalled, as a FILETIME.
using TTimeEvent = Closure<void(TComponent* Sender, std::uint64_t Time)>;

class TPrecTimer : public TComponent {
public:
    explicit TPrecTimer(TComponent* Owner);
    TPrecTimer(TComponent* Owner, bool Enabled);
    ~TPrecTimer() override;

    void Create();
    void SetEnabled(bool value);
    bool GetEnabled() const { return Enabled_; }
    bool KeepEnabled() const { return KeepEnabled_; }
    void Loaded() override;
    bool WaitFor(DWORD Milliseconds);
    bool WaitFor() { return WaitFor(platform::INFINITE); }
    void SetCustomWait(bool value);
    // True when no thread waits for the timer: its owner waits for it (WaitFor).
    bool GetCustomWait() const { return waitKey_ == 0; }

    static std::int64_t PeriodToTime(DWORD Milliseconds) { return -static_cast<std::int64_t>(Milliseconds) * 10'000; }

    TTimeEvent OnTimer;
    std::int64_t Time = -10'000'000;
    bool ResumeSystem = false;
    bool Periodic = true;
    DWORD Interval = 1000;

protected:
    virtual void Timer(std::uint64_t Time);

private:
    void TimerProc(DWORD low, DWORD high);
    void StopWaiting();

    HANDLE handle_ = nullptr;
    bool Enabled_ = true;
    bool KeepEnabled_ = true;
    std::uint64_t waitKey_ = 0;  // the waiting thread's name for the timer; 0: not waited for
    // Names this timer in the register of live timers, which every expiry
    // checks: one left pending by a destroyed timer finds it gone, also when a
    // new timer took the same address.
    std::uint64_t serial_;
};

}  // namespace Vcl::Ixenctrls
