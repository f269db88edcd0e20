/*
 * Runs Execute on a std::thread with the lifetime rules of a class-library thread object: run
 * signals a manual-reset event once Execute and OnTerminate are done, WaitFor waits on that event,
 * and a free-on-terminate object deletes itself either at the end of run or in SetFreeOnTerminate,
 * whichever finds the thread finished under the mutex.
 */
#include "platform/Thread.h"

#include "platform/Dispatcher.h"
#include "platform/Event.h"

namespace platform {

TThread::TThread(bool createSuspended) : finishedEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!createSuspended) Start();
}

TThread::~TThread() {
    if (thread_.joinable()) {
        // Joining its own thread would throw, so the thread is detached instead.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();  // deleted from its own OnTerminate/DoTerminate
        } else {
            Terminate();
            WaitFor();
            thread_.join();
        }
    }
    CloseHandle(finishedEvent_);
}

void TThread::Start() {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { run(); });
}

void TThread::Terminate() {
    terminated_ = true;
    TerminatedSet();
}

void TThread::run() {
    try {
        Execute();
    } catch (...) {
        // An exception ends the thread, as in the class library; nothing escapes it.
    }
    DoTerminate();
    bool freeSelf;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        // Read under the same lock that SetFreeOnTerminate takes, so only one of the two deletes
        // the object.
        freeSelf = freeOnTerminate_;
        SetEvent(finishedEvent_);
    }
    if (freeSelf) {
        // Detached first, so the destructor finds nothing joinable.
        thread_.detach();
        delete this;
    }
}

void TThread::DoTerminate() {
    // OnTerminate belongs to the main thread: it is read only there.
    Synchronize([this] {
        if (OnTerminate) OnTerminate(this);
    });
}

DWORD TThread::WaitFor() {
    // Waiting from the thread itself would never end, so the value is returned at once; likewise
    // before Start.
    if (!started_ || thread_.get_id() == std::this_thread::get_id()) return static_cast<DWORD>(ReturnValue.load());
    WaitPumping(1, &finishedEvent_, INFINITE);
    return static_cast<DWORD>(ReturnValue.load());
}

void TThread::SetFreeOnTerminate(bool value) {
    bool deleteNow;
    {
        std::lock_guard lock(mutex_);
        freeOnTerminate_ = value;
        deleteNow = value && (finished_ || !started_);
    }
    if (deleteNow) delete this;  // the destructor joins the finished thread
}

void TThread::Synchronize(std::function<void()> fn) { platform::Synchronize(std::move(fn)); }
void TThread::Queue(std::function<void()> fn) { platform::Queue(std::move(fn)); }

}  // namespace platform
