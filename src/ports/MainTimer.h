#pragma once
// A main-thread timer in the manner of the class library's TTimer: an
// interval, an enabled state and a handler that runs every interval while
// enabled, on the time source it was started on (virtual in tests).
#include <functional>
#include <utility>

#include "platform/Time.h"

namespace ports::detail {

class MainTimer {
public:
    explicit MainTimer(std::function<void()> handler, DWORD intervalMs = 1000)
        : handler_(std::move(handler)), interval_(intervalMs) {}
    ~MainTimer() { Stop(); }
    MainTimer(const MainTimer&) = delete;
    MainTimer& operator=(const MainTimer&) = delete;

    bool Enabled() const { return id_ != 0; }
    DWORD Interval() const { return interval_; }
    // Enabling a running timer leaves it running; disabling stops it.
    void SetEnabled(bool value) {
        if (value && !id_) Start();
        if (!value) Stop();
    }
    void SetInterval(DWORD ms) {
        if (ms == interval_) return;
        interval_ = ms;
        if (id_) Restart();
    }
    // Counts the interval again from now (and enables the timer).
    void Restart() {
        Stop();
        Start();
    }
    void Stop() {
        if (!id_) return;
        source_->stopTimer(id_);
        id_ = 0;
    }

private:
    void Start() {
        source_ = &platform::Time();
        id_ = source_->startTimer(interval_, true, [this] { handler_(); });
    }

    std::function<void()> handler_;
    DWORD interval_;
    platform::TimeSource* source_ = nullptr;
    platform::TimeSource::TimerId id_ = 0;
};

}  // namespace ports::detail
