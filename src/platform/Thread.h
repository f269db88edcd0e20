#pragma once
// A thread class shaped like the class library's TThread: Execute on its own
// thread, Terminate as a request, Synchronize and Queue to the main thread,
// OnTerminate on the main thread, FreeOnTerminate.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/WinTypes.h"

namespace platform {

class TThread {
public:
    explicit TThread(bool createSuspended);
    // Terminates the thread and waits for it unless it frees itself. A derived
    // class whose Execute waits on its own objects must end the thread in its
    // own destructor (Terminate, WaitFor): here its overrides are gone.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    // Sets Terminated, then calls TerminatedSet.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    bool Finished() const { return finished_.load(); }

    // Waits for the thread to end (pumping the main thread's calls when called
    // on the main thread) and returns ReturnValue.
    DWORD WaitFor();

    // When set, the object deletes itself once Execute and OnTerminate are
    // done; set on a thread that has already finished, it is deleted at once.
    // The caller must not touch the object after setting it.
    void SetFreeOnTerminate(bool value);

    // Runs on the main thread after Execute ends (through Synchronize).
    std::function<void(TThread* sender)> OnTerminate;

    std::atomic<int> ReturnValue{0};

protected:
    virtual void Execute() = 0;
    // Runs on this thread after Execute; the default calls OnTerminate on the main thread.
    virtual void DoTerminate();
    // Called by Terminate after Terminated is set.
    virtual void TerminatedSet() {}

    void Synchronize(std::function<void()> fn);
    void Queue(std::function<void()> fn);

private:
    void run();

    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::mutex mutex_;  // guards the hand-over between FreeOnTerminate and the thread's end
    bool freeOnTerminate_ = false;
    bool started_ = false;
    void* finishedEvent_;  // HANDLE of a manual-reset event, set when run() ends
};

}  // namespace platform
