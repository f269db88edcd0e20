/*
 * Keeps a simulated clock that moves only when a test advances it. Main-thread timers, wait
 * time-outs and waitable timers all become entries in one map keyed by an increasing id. Each
 * advance repeatedly picks the earliest entry due within reach, moves the clock to it and runs its
 * callback outside the lock. A waitable timer signals its eventfd at each expiry and runs its
 * completion routine at once on the advancing thread.
 */
#include "platform/VirtualTime.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/WaitableTimer.h"

namespace platform {

namespace {

// A waitable timer on virtual time: signalled (its eventfd readable) at each
// expiry, and its completion routine run right away by the advancing thread.
class VirtualWaitableTimer : public WaitableTimerObject, public std::enable_shared_from_this<VirtualWaitableTimer> {
public:
    explicit VirtualWaitableTimer(VirtualTime& time) : time_(time), fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~VirtualWaitableTimer() override {
        cancel();
        ::close(fd_);
    }

    int waitFd() const override { return fd_; }
    bool acquire() override {
        std::uint64_t count = 0;
        // Reading an eventfd returns its whole count and resets it to 0, so several expiries count
        // as one acquisition.
        return ::read(fd_, &count, sizeof count) == sizeof count && count > 0;
    }

    bool set(std::int64_t dueTime, DWORD periodMs, TimerCompletion completion) override {
        cancel();
        completion_ = std::move(completion);
        const std::uint64_t now = time_.monotonic100ns();
        std::uint64_t due;
        // A negative due time is relative: -2,500,000 is due 250 ms from now. A positive one is an
        // absolute FILETIME measured against the virtual wall clock, and one already past is due
        // now.
        if (dueTime < 0) {
            due = now + static_cast<std::uint64_t>(-dueTime);
        } else {
            const std::uint64_t wall = time_.fileTimeUtc();
            due = now + (static_cast<std::uint64_t>(dueTime) > wall ? static_cast<std::uint64_t>(dueTime) - wall : 0);
        }
        // The entry holds only a weak reference, so the map does not keep a destroyed timer alive.
        std::weak_ptr<VirtualWaitableTimer> self = weak_from_this();
        // A period of 1,000 ms becomes 10,000,000 units, and a period of 0 keeps the entry
        // one-shot.
        id_ = time_.arm(due, std::uint64_t{periodMs} * 10'000u, [self] {
            if (auto timer = self.lock()) timer->expire();
        });
        return true;
    }

    bool cancel() override {
        if (id_) time_.stopTimer(id_);
        id_ = 0;
        // Draining the eventfd clears an expiry that was never consumed, so a cancelled or
        // re-armed timer does not read as signalled.
        acquire();
        return true;
    }

    bool deliversCompletions() const override { return true; }

private:
    void expire() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(fd_, &one, sizeof one);
        if (completion_) {
            // The virtual FILETIME is split into two halves, low half first: 0x100000005 gives low
            // 5 and high 1.
            const std::uint64_t ft = time_.fileTimeUtc();
            auto completion = completion_;  // the routine may re-arm or cancel this timer
            completion(static_cast<DWORD>(ft & 0xFFFFFFFFu), static_cast<DWORD>(ft >> 32));
        }
    }

    VirtualTime& time_;
    int fd_;
    TimerCompletion completion_;
    TimeSource::TimerId id_ = 0;
};

}  // namespace

VirtualTime::VirtualTime(std::uint64_t startFileTime) : startFileTime_(startFileTime) {}

VirtualTime::~VirtualTime() = default;

std::uint64_t VirtualTime::monotonic100ns() {
    std::lock_guard lock(mutex_);
    return now_;
}

// This gives milliseconds since the virtual start, truncated to 32 bits, so it wraps after 2^32
// ms.
DWORD VirtualTime::tickCount() { return static_cast<DWORD>(monotonic100ns() / 10'000u); }

std::uint64_t VirtualTime::fileTimeUtc() { return startFileTime_ + monotonic100ns(); }

// No time zone is applied, so local time equals UTC.
SystemTimeFields VirtualTime::localTime() { return FieldsFromFileTime(fileTimeUtc()); }

std::shared_ptr<WaitableTimerObject> VirtualTime::createWaitableTimer() {
    return std::make_shared<VirtualWaitableTimer>(*this);
}

TimeSource::TimerId VirtualTime::arm(std::uint64_t due, std::uint64_t period, std::function<void()> fire) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and only grow, so 0 can mean unarmed and the map order is the arming order.
    const TimerId id = ++nextId_;
    entries_.emplace(id, Entry{due, period, std::move(fire)});
    return id;
}

std::shared_ptr<WaitableTimerObject> VirtualTime::createWaitTimeOut(DWORD milliseconds) {
    auto timer = createWaitableTimer();
    // Without a completion, only the eventfd signal ends the wait. 250 ms becomes a due time of
    // -2,500,000 units.
    timer->set(-static_cast<std::int64_t>(milliseconds) * 10'000, 0, nullptr);
    return timer;
}

TimeSource::TimerId VirtualTime::startTimer(DWORD intervalMs, bool periodic, std::function<void()> fn) {
    const std::uint64_t interval = std::uint64_t{intervalMs} * 10'000u;
    // 50 ms becomes 500,000 units, due that far from now and, when periodic, every 500,000 after.
    return arm(monotonic100ns() + interval, periodic ? interval : 0, std::move(fn));
}

void VirtualTime::stopTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    entries_.erase(id);
}

std::size_t VirtualTime::armedTimers() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

bool VirtualTime::fireNextDueBy(std::uint64_t limit) {
    std::function<void()> fire;
    {
        std::lock_guard lock(mutex_);
        auto next = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.due <= limit && (next == entries_.end() || it->second.due < next->second.due)) next = it;
        if (next == entries_.end()) return false;
        // max keeps the clock from going back when an entry was already overdue.
        now_ = std::max(now_, next->second.due);
        fire = next->second.fire;
        // A periodic entry stays with its next due time, so advancing 35 ms over a 10 ms timer
        // fires it at 10, 20 and 30 ms. A one-shot entry is erased before it fires.
        if (next->second.period) next->second.due += next->second.period;
        else entries_.erase(next);
    }
    fire();  // outside the lock: it may arm or stop timers
    return true;
}

void VirtualTime::advance100ns(std::uint64_t units) {
    std::uint64_t target;
    {
        std::lock_guard lock(mutex_);
        // The target is fixed before firing, so entries that callbacks arm due at or before it
        // also fire in this call.
        target = now_ + units;
    }
    while (fireNextDueBy(target)) {
    }
    std::lock_guard lock(mutex_);
    // The clock reaches the target even when no entry was due there.
    now_ = std::max(now_, target);
}

bool VirtualTime::advanceToNextTimer() {
    std::uint64_t due;
    {
        std::lock_guard lock(mutex_);
        if (entries_.empty()) return false;
        due = entries_.begin()->second.due;
        // The map is ordered by id, not by due time, so the earliest due time needs a full scan.
        for (const auto& [id, e] : entries_) due = std::min(due, e.due);
    }
    // Everything due by that moment fires, including entries armed during the loop for the same
    // moment.
    while (fireNextDueBy(due)) {
    }
    return true;
}

}  // namespace platform
