#pragma once
// The main-thread dispatcher: how worker threads (port comm threads, timer wait
// threads, network workers) hand work to the main thread, where the model,
// the transport and the windows live.
//
// The program installs one bound to its event loop (the GUI wakes it through
// the wake hook); tests install one and pump it by hand. Every wait of the
// main thread for another thread must keep pumping (see WaitPumping), or a
// worker's Synchronize and the main thread's wait deadlock.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class Dispatcher {
public:
    // The constructing thread becomes the main thread.
    Dispatcher();
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Runs fn on the main thread and returns when it has run: at once when
    // called on the main thread, otherwise after the main thread pumped it.
    // An exception thrown by fn is rethrown to the caller.
    void synchronize(std::function<void()> fn);
    // Leaves fn for the main thread and returns at once.
    void queue(std::function<void()> fn);

    // Main thread: runs every call pending now (and those they post), returns how many ran.
    std::size_t pump();
    // Readable while calls are pending, for event loops and waits that poll.
    int wakeFd() const { return wakeFd_; }
    // Called, on the posting thread, after each call is posted (the GUI uses it
    // to schedule a pump in its event loop).
    void setWakeHook(std::function<void()> hook);

private:
    struct Item {
        std::function<void()> fn;
        std::shared_ptr<struct SyncState> sync;  // null for queued calls
    };
    void post(Item item);

    const std::thread::id mainThread_;
    int wakeFd_;
    std::mutex mutex_;
    std::deque<Item> items_;
    std::function<void()> wakeHook_;
    bool closed_ = false;
};

// The dispatcher of the main thread; null until one is installed.
Dispatcher* MainDispatcher();
void SetMainDispatcher(Dispatcher* dispatcher);

// Runs fn on the main thread through the installed dispatcher; without one
// (a program with a single thread), runs it at once.
void Synchronize(std::function<void()> fn);
void Queue(std::function<void()> fn);

}  // namespace platform
