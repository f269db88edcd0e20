#include "platform/Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/Time.h"
#include "platform/WaitableTimer.h"
#include "platform/WinError.h"

namespace platform {

EventObject::EventObject(bool manualReset, bool initialState)
    : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), manualReset_(manualReset) {
    if (initialState) set();
}

EventObject::~EventObject() {
    if (fd_ >= 0) ::close(fd_);
}

// The descriptor only wakes waiters that sleep on it: it is made readable
// when the event is set while one watches, and cleared when the event is
// reset or taken. So a set or reset with nobody asleep on the event, as a
// port's transfer gates see around every transfer, costs no system call.
//
// The descriptor is written once the lock is let go: the waiter it wakes
// takes the lock at once, and on a shared core runs before the setter
// returns from the write, so it would only sleep again on the lock. A reset
// or take between the two may find the write not done yet; the readiness
// it leaves behind is stale, and the waiter it wakes drains it (watch).
void EventObject::set() {
    {
        std::lock_guard lock(mutex_);
        if (state_) return;
        state_ = true;
        if (watchers_ == 0 || fdSet_) return;
        fdSet_ = true;
        ++writesUnderway_;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(fd_, &one, sizeof one);
    --writesUnderway_;
}

void EventObject::clearFd() {
    if (!fdSet_) return;
    fdSet_ = false;
    drainFd();
}

void EventObject::drainFd() {
    std::uint64_t count;
    const bool drained = ::read(fd_, &count, sizeof count) == sizeof count;
    // Asked after the read: with none underway now, every write came before
    // it. One underway found nothing yet, so it lands later; one that did
    // (it may be the write just read) leaves the mark as it was.
    if (writesUnderway_.load() == 0) staleFd_ = false;
    else if (!drained) staleFd_ = true;
}

void EventObject::reset() {
    std::lock_guard lock(mutex_);
    state_ = false;
    clearFd();
}

bool EventObject::isSet() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool EventObject::acquire() {
    std::lock_guard lock(mutex_);
    if (!state_) return false;
    if (!manualReset_) {
        state_ = false;
        clearFd();
    }
    return true;
}

bool EventObject::watch(bool sleeping) {
    std::lock_guard lock(mutex_);
    watchers_ += sleeping ? 1 : -1;
    if (!sleeping && staleFd_ && !fdSet_) drainFd();  // a readable descriptor now wakes nobody in vain again
    return state_;
}

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, const wchar_t*) {
    auto event = std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE);
    if (event->waitFd() < 0) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    return RegisterHandle(std::move(event));
}

BOOL SetEvent(HANDLE handle) {
    auto event = LookupHandleAs<EventObject>(handle);
    if (!event) return FALSE;
    event->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto event = LookupHandleAs<EventObject>(handle);
    if (!event) return FALSE;
    event->reset();
    return TRUE;
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// The one wait loop: poll the objects (and, when pumping, the dispatcher's
// wake descriptor), then try to acquire the ready ones in index order.
DWORD waitAny(DWORD count, const HANDLE* handles, DWORD milliseconds, Dispatcher* pump) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<KernelObject>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto object = LookupHandle(handles[i]);
        if (!object) return WAIT_FAILED;  // last error 6
        objects.push_back(std::move(object));
    }
    std::vector<pollfd> fds(count + (pump ? 1 : 0));
    for (DWORD i = 0; i < count; ++i) fds[i] = {objects[i]->waitFd(), POLLIN, 0};
    if (pump) fds[count] = {pump->wakeFd(), POLLIN, 0};

    // A time source whose time does not run by itself ends time-outs itself.
    std::shared_ptr<WaitableTimerObject> virtualTimeOut;
    if (milliseconds != INFINITE && milliseconds > 0) {
        virtualTimeOut = Time().createWaitTimeOut(milliseconds);
        if (virtualTimeOut) {
            fds.push_back({virtualTimeOut->waitFd(), POLLIN, 0});
            milliseconds = INFINITE;
        }
    }

    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        for (DWORD i = 0; i < count; ++i)
            if (objects[i]->acquire()) return WAIT_OBJECT_0 + i;
        if (pump && pump->pump() > 0) continue;  // a synchronised call may have signalled an object
        if (virtualTimeOut && virtualTimeOut->acquire()) return WAIT_TIMEOUT;

        int timeout = -1;
        if (milliseconds != INFINITE) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
            if (left <= 0) return WAIT_TIMEOUT;
            timeout = static_cast<int>(left);
        }
        // An object signalled since it was looked at needs no sleep.
        bool signalled = false;
        for (DWORD i = 0; i < count; ++i) signalled = objects[i]->watch(true) || signalled;
        for (auto& f : fds) f.revents = 0;
        const int ready = signalled ? 1 : ::poll(fds.data(), fds.size(), timeout);
        const int pollError = errno;
        for (DWORD i = 0; i < count; ++i) objects[i]->watch(false);
        if (ready < 0 && pollError != EINTR) {
            errno = pollError;
            SetLastErrorFromErrno();
            return WAIT_FAILED;
        }
        if (ready == 0 && milliseconds != INFINITE && SteadyClock::now() >= deadline) {
            for (DWORD i = 0; i < count; ++i)
                if (objects[i]->acquire()) return WAIT_OBJECT_0 + i;
            return WAIT_TIMEOUT;
        }
    }
}

}  // namespace

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (waitAll) {  // nothing in this program waits for all; refuse rather than pretend
        SetLastError(ERROR_NOT_SUPPORTED);
        return WAIT_FAILED;
    }
    return waitAny(count, handles, milliseconds, nullptr);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return waitAny(1, &handle, milliseconds, nullptr);
}

DWORD WaitPumping(DWORD count, const HANDLE* handles, DWORD milliseconds) {
    Dispatcher* d = MainDispatcher();
    return waitAny(count, handles, milliseconds, d && d->isMainThread() ? d : nullptr);
}

}  // namespace platform
