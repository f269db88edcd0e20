#pragma once
// The program's time source: the real clocks and waitable timers, with the
// main-thread timers (the class library's TTimer) on Qt timers, so they fire
// from the GUI event loop like every other window event.
#include <map>
#include <memory>

#include "platform/RealTime.h"

class QTimer;

namespace ui {

class QtTimeSource : public platform::TimeSource {
public:
    QtTimeSource();
    ~QtTimeSource() override;

    std::uint64_t monotonic100ns() override { return real_.monotonic100ns(); }
    platform::DWORD tickCount() override { return real_.tickCount(); }
    std::uint64_t fileTimeUtc() override { return real_.fileTimeUtc(); }
    platform::SystemTimeFields localTime() override { return real_.localTime(); }
    std::shared_ptr<platform::WaitableTimerObject> createWaitableTimer() override {
        return real_.createWaitableTimer();
    }

    // Main thread only (checked): timers live on the GUI thread's event loop.
    TimerId startTimer(platform::DWORD intervalMs, bool periodic, std::function<void()> fn) override;
    void stopTimer(TimerId id) override;

private:
    void fire(TimerId id);

    platform::RealTime real_;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
    TimerId nextId_ = 0;
};

}  // namespace ui
