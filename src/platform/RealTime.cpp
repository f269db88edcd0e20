#include "platform/RealTime.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <ctime>

#include "platform/Dispatcher.h"
#include "platform/WaitableTimer.h"
#include "platform/WinError.h"

namespace platform {

namespace {

std::uint64_t read100ns(clockid_t id) {
    timespec ts{};
    ::clock_gettime(id, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 10'000'000u + static_cast<std::uint64_t>(ts.tv_nsec) / 100u;
}

// A synchronization timer on timerfd. A wait that takes its signal leaves the
// completion routine pending for the thread that armed it. Arming or
// cancelling resets the descriptor's count of expiries, so an earlier
// arming's signal is gone with it; a timer known to be disarmed is cancelled
// without a system call (a port re-arms its timers for every batch of bytes).
// A one-shot is cancelled without one too: its arming stays in the kernel,
// to be replaced by the next (a link re-arms its reply time-out for every
// request), and an expiry of it is dropped by the wait that finds it, at the
// cost of that waiter's one wake-up if no arming came first.
class TimerfdTimer : public WaitableTimerObject {
public:
    TimerfdTimer() : fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}
    ~TimerfdTimer() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool valid() const { return fd_ >= 0; }

    int waitFd() const override { return fd_; }

    bool acquire() override {
        std::lock_guard lock(mutex_);  // an arming in between would be taken for this expiry's
        std::uint64_t expirations = 0;
        if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0) return false;
        if (!armed_) return false;  // a cancelled one-shot's arming
        if (!periodic_) armed_ = false;
        // As on Windows, where the timer holds its one completion call: an
        // expiry while the last one's completion still waits queues no other.
        if (completion_ && !completionPending_->exchange(true)) {
            const std::uint64_t now = read100ns(CLOCK_REALTIME) + kUnixEpochFileTime;
            detail::QueueApcTo(armingThread_, [completion = completion_, pending = completionPending_, now] {
                pending->store(false);
                completion(static_cast<DWORD>(now & 0xFFFFFFFFu), static_cast<DWORD>(now >> 32));
            });
        }
        return true;
    }

    bool set(std::int64_t dueTime, DWORD periodMs, TimerCompletion completion) override {
        std::int64_t relative100ns = dueTime < 0 ? -dueTime
                                                 : dueTime - static_cast<std::int64_t>(read100ns(CLOCK_REALTIME) +
                                                                                       kUnixEpochFileTime);
        if (relative100ns <= 0) relative100ns = 1;  // due now: a zero value would disarm timerfd
        itimerspec spec{};
        spec.it_value.tv_sec = relative100ns / 10'000'000;
        spec.it_value.tv_nsec = (relative100ns % 10'000'000) * 100;
        spec.it_interval.tv_sec = periodMs / 1000;
        spec.it_interval.tv_nsec = static_cast<long>(periodMs % 1000) * 1'000'000;
        std::lock_guard lock(mutex_);
        completion_ = std::move(completion);
        armingThread_ = detail::CurrentThreadKey();
        if (::timerfd_settime(fd_, 0, &spec, nullptr) != 0) {
            SetLastErrorFromErrno();
            armed_ = false;
            return false;
        }
        armed_ = true;
        periodic_ = periodMs != 0;
        return true;
    }

    bool cancel() override {
        std::lock_guard lock(mutex_);
        if (!armed_) return true;
        if (!periodic_) {
            armed_ = false;
            return true;
        }
        itimerspec off{};
        if (::timerfd_settime(fd_, 0, &off, nullptr) != 0) {
            SetLastErrorFromErrno();
            return false;
        }
        armed_ = false;
        return true;
    }

    bool deliversCompletions() const override { return false; }

private:
    int fd_;
    std::mutex mutex_;
    TimerCompletion completion_;
    std::uint64_t armingThread_ = 0;
    bool armed_ = false;  // not cancelled, and may still expire or has expired without a wait taking it
    std::shared_ptr<std::atomic<bool>> completionPending_ = std::make_shared<std::atomic<bool>>(false);
    bool periodic_ = false;
};

}  // namespace

struct RealTime::MainTimer {
    std::chrono::steady_clock::time_point due;
    std::chrono::milliseconds interval;
    bool periodic;
    bool fired = false;
    std::function<void()> fn;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> posted = std::make_shared<std::atomic<bool>>(false);
};

RealTime::~RealTime() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t RealTime::monotonic100ns() { return read100ns(CLOCK_MONOTONIC); }

DWORD RealTime::tickCount() { return static_cast<DWORD>(read100ns(CLOCK_MONOTONIC) / 10'000u); }

std::uint64_t RealTime::fileTimeUtc() { return read100ns(CLOCK_REALTIME) + kUnixEpochFileTime; }

SystemTimeFields RealTime::localTime() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    SystemTimeFields f;
    f.year = static_cast<WORD>(tm.tm_year + 1900);
    f.month = static_cast<WORD>(tm.tm_mon + 1);
    f.day = static_cast<WORD>(tm.tm_mday);
    f.dayOfWeek = static_cast<WORD>(tm.tm_wday);
    f.hour = static_cast<WORD>(tm.tm_hour);
    f.minute = static_cast<WORD>(tm.tm_min);
    f.second = static_cast<WORD>(tm.tm_sec);
    f.milliseconds = static_cast<WORD>(ts.tv_nsec / 1'000'000);
    return f;
}

std::shared_ptr<WaitableTimerObject> RealTime::createWaitableTimer() {
    auto timer = std::make_shared<TimerfdTimer>();
    if (!timer->valid()) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    return timer;
}

TimeSource::TimerId RealTime::startTimer(DWORD intervalMs, bool periodic, std::function<void()> fn) {
    auto timer = std::make_shared<MainTimer>();
    timer->interval = std::chrono::milliseconds(intervalMs);
    timer->due = std::chrono::steady_clock::now() + timer->interval;
    timer->periodic = periodic;
    timer->fn = std::move(fn);
    TimerId id;
    {
        std::lock_guard lock(mutex_);
        id = ++nextId_;
        timers_.emplace(id, std::move(timer));
        if (!thread_.joinable()) thread_ = std::thread([this] { timerThread(); });
    }
    changed_.notify_all();
    return id;
}

void RealTime::stopTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    *it->second->alive = false;  // an expiry already handed to the main thread does not run
    timers_.erase(it);
}

void RealTime::timerThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto next = std::chrono::steady_clock::time_point::max();
        const auto now = std::chrono::steady_clock::now();
        for (auto it = timers_.begin(); it != timers_.end();) {
            auto& t = *it->second;
            if (t.fired) {
                // A one-shot stays listed until the main thread has taken its
                // expiry, so that stopTimer can still cancel it.
                if (t.posted->load()) ++it;
                else it = timers_.erase(it);
                continue;
            }
            if (t.due <= now) {
                // Like the class library's timer message, an expiry that the
                // main thread has not taken yet is not posted again.
                if (!t.posted->exchange(true)) {
                    Queue([fn = t.fn, alive = t.alive, posted = t.posted] {
                        posted->store(false);
                        if (alive->load()) fn();
                    });
                }
                if (!t.periodic) {
                    t.fired = true;
                    ++it;
                    continue;
                }
                t.due = now + t.interval;
            }
            next = std::min(next, t.due);
            ++it;
        }
        if (next == std::chrono::steady_clock::time_point::max()) changed_.wait(lock);
        else changed_.wait_until(lock, next);
    }
}

}  // namespace platform
