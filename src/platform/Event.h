#pragma once
// Windows events on eventfd, and waits on any of several kernel objects.
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/Handles.h"

namespace platform {

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool initialState);
    ~EventObject() override;
    EventObject(const EventObject&) = delete;
    EventObject& operator=(const EventObject&) = delete;

    void set();
    void reset();
    bool isSet() const;

    int waitFd() const override { return fd_; }
    bool acquire() override;
    bool watch(bool sleeping) override;
    static constexpr Kind kKind = Kind::Event;
    Kind kind() const final { return kKind; }

private:
    void clearFd();
    void drainFd();
    int fd_;
    const bool manualReset_;
    mutable std::mutex mutex_;
    bool state_ = false;
    int watchers_ = 0;
    bool fdSet_ = false;  // the descriptor is readable
    bool staleFd_ = false;  // it may be readable though not set: a set's write came after its clearing
    std::atomic<int> writesUnderway_{0};  // sets between their lock and their write
};

HANDLE CreateEventW(void* attributes, BOOL manualReset, BOOL initialState, const wchar_t* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Wait for any one of the objects (bWaitAll must be FALSE). While a
// VirtualTime is installed, a non-zero time-out runs on it: the wait times
// out when a test advances the clock past it. Returns
// WAIT_OBJECT_0 + index of the first signalled object, WAIT_TIMEOUT, or
// WAIT_FAILED with the last error set.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// The same wait, but when called on the main thread it keeps running the main
// thread's synchronised calls while it waits, so a worker that calls
// Synchronize cannot deadlock against it.
DWORD WaitPumping(DWORD count, const HANDLE* handles, DWORD milliseconds);

}  // namespace platform
