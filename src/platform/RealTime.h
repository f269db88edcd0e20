#pragma once
// The real clock: CLOCK_MONOTONIC and CLOCK_REALTIME, waitable timers on
// timerfd, and main-thread timers driven by one timer thread that hands each
// expiry to the main thread's dispatcher.
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Time.h"

namespace platform {

class RealTime : public TimeSource {
public:
    RealTime() = default;
    ~RealTime() override;

    std::uint64_t monotonic100ns() override;
    DWORD tickCount() override;
    std::uint64_t fileTimeUtc() override;
    SystemTimeFields localTime() override;
    std::shared_ptr<WaitableTimerObject> createWaitableTimer() override;
    TimerId startTimer(DWORD intervalMs, bool periodic, std::function<void()> fn) override;
    void stopTimer(TimerId id) override;

private:
    struct MainTimer;
    void timerThread();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<TimerId, std::shared_ptr<MainTimer>> timers_;
    TimerId nextId_ = 0;
    std::thread thread_;
    bool stopping_ = false;
};

}  // namespace platform
