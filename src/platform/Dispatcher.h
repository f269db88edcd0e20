#pragma once
// The main-thread dispatcher: how worker threads (port comm threads, timer wait
// threads, network workers) hand work to the main thread, where the model,
// the transport and the windows live.
//
// The program installs one bound to its event loop (the GUI wakes it through
// the wake hook); tests install one and pump it by hand. Every wait of the
// main thread for another thread must keep pumping (see WaitPumping), or a
// worker's Synchronize and the main thread's wait deadlock.
//
// A call handed over while no dispatcher is installed: on the process's main
// thread (a tool, a fuzz target or a test with one thread) it runs at once;
// from any other thread it is dropped. It never runs on the worker, where the
// main-thread code it carries would race the main thread, and it is never held
// for a later dispatcher, as what it names may be gone by then. A dropped
// Synchronize returns like one released by a closing dispatcher: the call did
// not run. So the dispatcher is installed before, and removed after, every
// port, socket worker and timer that posts to it (InstalledDispatcher,
// declared before them, does that); the main-thread check of debug builds
// (MainThreadCheck.h) names the same main thread.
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

    // Leaves fn for the main thread and returns at once; false when the
    // dispatcher is closing (fn will not run).
    bool queue(std::function<void()> fn);

    // Main thread: runs every call pending now (and those they post), returns how many ran.
    std::size_t pump();
    // Readable while calls are pending, for event loops and waits that poll.
    int wakeFd() const { return wakeFd_; }
    // Called, on the posting thread, after each call is posted (the GUI uses it
    // to schedule a pump in its event loop).
    void setWakeHook(std::function<void()> hook);

private:
    friend bool Synchronize(std::function<void()> fn);
    struct Item {
        std::function<void()> fn;
        std::shared_ptr<struct SyncState> sync;  // null for queued calls
    };
    bool post(Item item);

    const std::thread::id mainThread_;
    int wakeFd_;
    std::mutex mutex_;
    std::deque<Item> items_;
    std::function<void()> wakeHook_;
    bool closed_ = false;
};

// The dispatcher of the main thread; null until one is installed. Removing it
// waits for a call being posted to it on another thread.
Dispatcher* MainDispatcher();
void SetMainDispatcher(Dispatcher* dispatcher);

// A dispatcher installed as the main one for its lifetime. Declared before the
// ports, socket workers and timers that post to it, it is removed after they
// are gone.
class InstalledDispatcher : public Dispatcher {
public:
    InstalledDispatcher() { SetMainDispatcher(this); }
    ~InstalledDispatcher() { SetMainDispatcher(nullptr); }
};

// The thread the process started on (the one that runs main).
bool IsProcessMainThread();
// The main thread: the installed dispatcher's, or without one the process's.
bool OnMainThread();

// Runs fn on the main thread through the installed dispatcher, or without one
// under the rule above. Synchronize returns when fn has run (true: at once on
// the main thread, otherwise once the main thread pumped it) or will not run
// (false); an exception thrown by fn is rethrown to the caller. Queue returns
// at once: true when fn ran or will run.
bool Synchronize(std::function<void()> fn);
bool Queue(std::function<void()> fn);

}  // namespace platform
