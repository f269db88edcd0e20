#pragma once
// A worker's calls to the main thread that its owner can end: each call is
// queued to the main thread and waited for, like Synchronize, but Close (on
// the main thread, at the owner's end) ends every wait and drops every call
// still queued. So a worker blocked on the main thread never blocks its
// owner's destruction, even when nobody pumps the main thread any more.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class MainThreadCalls {
public:
    MainThreadCalls() : state_(std::make_shared<State>()) {}

    // Worker: runs fn on the main thread and returns when it has run (true)
    // or when Close was called first or no main thread takes calls (false;
    // fn will not run).
    bool Run(const std::function<void()>& fn);
    // Main thread: ends every wait; no queued call runs after this.
    void Close();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool closed = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
