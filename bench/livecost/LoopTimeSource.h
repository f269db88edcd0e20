#pragma once
// Main-thread timers run from the benchmark's own loop, as the program's run
// from its event loop (Qt timers): an expiry wakes the main thread once, from
// its poll's time-out. The real time source runs them on a thread of its own
// that hands each expiry to the dispatcher, a second wake-up per expiry that
// the program does not have. Clocks and waitable timers are the real ones.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/RealTime.h"

namespace bench {

class LoopTimeSource : public platform::TimeSource {
public:
    using Clock = std::chrono::steady_clock;

    std::uint64_t monotonic100ns() override { return real_.monotonic100ns(); }
    platform::DWORD tickCount() override { return real_.tickCount(); }
    std::uint64_t fileTimeUtc() override { return real_.fileTimeUtc(); }
    platform::SystemTimeFields localTime() override { return real_.localTime(); }
    std::shared_ptr<platform::WaitableTimerObject> createWaitableTimer() override {
        return real_.createWaitableTimer();
    }

    TimerId startTimer(platform::DWORD intervalMs, bool periodic, std::function<void()> fn) override {
        const TimerId id = ++nextId_;
        const auto interval = std::chrono::milliseconds(intervalMs);
        timers_.emplace(id, Timer{Clock::now() + interval, interval, periodic,
                                  std::make_shared<std::function<void()>>(std::move(fn))});
        return id;
    }
    void stopTimer(TimerId id) override { timers_.erase(id); }

    // When the loop has to wake for the next timer; none while no timer runs.
    std::optional<Clock::time_point> nextDue() const {
        std::optional<Clock::time_point> due;
        for (const auto& [id, timer] : timers_)
            if (!due || timer.due < *due) due = timer.due;
        return due;
    }

    // Runs every timer due by now once. A periodic timer is due again one
    // interval after its last due time, or after now when it fell behind (as
    // Qt's precise timers); a handler may start and stop timers, itself too.
    void runDue() {
        const auto now = Clock::now();
        due_.clear();
        for (const auto& [id, timer] : timers_)
            if (timer.due <= now) due_.push_back(id);
        for (const TimerId id : due_) {
            const auto it = timers_.find(id);
            if (it == timers_.end()) continue;  // stopped by an earlier handler
            const std::shared_ptr<std::function<void()>> fn = it->second.fn;
            if (!it->second.periodic) {
                timers_.erase(it);
            } else {
                it->second.due += it->second.interval;
                if (it->second.due <= now) it->second.due = now + it->second.interval;
            }
            (*fn)();
        }
    }

private:
    struct Timer {
        Clock::time_point due;
        Clock::duration interval;
        bool periodic;
        std::shared_ptr<std::function<void()>> fn;  // alive while it runs, even if it stops its timer
    };
    platform::RealTime real_;
    std::map<TimerId, Timer> timers_;
    std::vector<TimerId> due_;
    TimerId nextId_ = 0;
};

}  // namespace bench
