#include "link/PrecTimerWaiter.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/Dispatcher.h"
#include "platform/WinError.h"

namespace Vcl::Ixenctrls {

using namespace platform;

namespace {

constexpr PrecTimerWaiter::Key kWakeKey = 0;

struct Waiter {
    std::mutex lifeMutex;  // held by Watch and Unwatch: the thread's start and stop in turn
    std::mutex mutex;      // the watched timers, also looked at by the thread
    std::unordered_map<PrecTimerWaiter::Key, std::shared_ptr<WaitableTimerObject>> timers;
    PrecTimerWaiter::Key nextKey = kWakeKey + 1;
    int epollFd = -1;
    int wakeFd = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    // A call that runs the main thread's pending completions waits in the dispatcher.
    std::atomic<bool> handOverQueued{false};

    void run();
    void handOver();
};

// Lives to the end of the process: a timer may be let go during exit.
Waiter& TheWaiter() {
    static auto* waiter = new Waiter;
    return *waiter;
}

void Waiter::handOver() {
    if (handOverQueued.exchange(true)) return;
    const bool queued = Queue([this] {
        handOverQueued = false;  // an expiry taken from now on queues the next call
        SleepEx(0, TRUE);
    });
    // Without a main thread taking calls the completions stay pending for its next alertable wait.
    if (!queued) handOverQueued = false;
}

void Waiter::run() {
    epoll_event ready[8];
    while (!stopping) {
        const int n = ::epoll_wait(epollFd, ready, 8, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // only a bad set fails, and no timer could be served from it
        }
        bool expired = false;
        for (int i = 0; i < n; ++i) {
            // epoll_event is packed: its key is copied out, never bound by reference.
            const std::uint64_t key = ready[i].data.u64;
            if (key == kWakeKey) {
                std::uint64_t count;
                [[maybe_unused]] auto r = ::read(wakeFd, &count, sizeof count);
                continue;
            }
            std::shared_ptr<WaitableTimerObject> timer;
            {
                std::lock_guard lock(mutex);
                const auto it = timers.find(key);
                if (it != timers.end()) timer = it->second;
            }
            // acquire leaves the completion routine pending for the thread that armed the timer.
            if (timer && timer->acquire()) expired = true;
        }
        if (expired) handOver();
    }
}

}  // namespace

bool PrecTimerWaiter::Watch(const std::shared_ptr<WaitableTimerObject>& timer, Key& key) {
    Waiter& w = TheWaiter();
    std::lock_guard life(w.lifeMutex);
    std::lock_guard lock(w.mutex);
    if (w.epollFd < 0) {
        w.epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        w.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event wake{EPOLLIN, {}};
        wake.data.u64 = kWakeKey;
        if (w.epollFd < 0 || w.wakeFd < 0 || ::epoll_ctl(w.epollFd, EPOLL_CTL_ADD, w.wakeFd, &wake) != 0) {
            SetLastErrorFromErrno();
            for (int* fd : {&w.epollFd, &w.wakeFd}) {
                if (*fd >= 0) ::close(*fd);
                *fd = -1;
            }
            return false;
        }
    }
    const Key k = w.nextKey++;
    epoll_event ev{EPOLLIN, {}};
    ev.data.u64 = k;
    if (::epoll_ctl(w.epollFd, EPOLL_CTL_ADD, timer->waitFd(), &ev) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    w.timers.emplace(k, timer);
    if (!w.thread.joinable()) {
        w.stopping = false;
        w.thread = std::thread([&w] { w.run(); });
    }
    key = k;
    return true;
}

void PrecTimerWaiter::Unwatch(Key key) {
    Waiter& w = TheWaiter();
    std::lock_guard life(w.lifeMutex);
    std::thread ended;
    {
        std::lock_guard lock(w.mutex);
        const auto it = w.timers.find(key);
        if (it == w.timers.end()) return;
        ::epoll_ctl(w.epollFd, EPOLL_CTL_DEL, it->second->waitFd(), nullptr);
        w.timers.erase(it);
        if (!w.timers.empty() || !w.thread.joinable()) return;
        // The last timer went: so does the thread, until a timer is watched again.
        w.stopping = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] auto r = ::write(w.wakeFd, &one, sizeof one);
        ended = std::move(w.thread);
    }
    ended.join();
}

}  // namespace Vcl::Ixenctrls
