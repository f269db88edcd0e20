#include "platform/Dispatcher.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <shared_mutex>

namespace platform {

struct SyncState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;
    std::exception_ptr error;
};

namespace {
std::atomic<Dispatcher*> installed{nullptr};
// Held shared while a call is posted to the installed dispatcher, so that its
// removal waits for the post and a worker never posts to one being destroyed.
std::shared_mutex installing;

// A worker's wait for its posted call: true when it ran, false when the
// dispatcher's end released it; fn's exception is rethrown here.
bool AwaitRun(SyncState& sync) {
    std::unique_lock lock(sync.mutex);
    sync.done.wait(lock, [&] { return sync.finished; });
    if (sync.error) std::rethrow_exception(sync.error);
    return sync.ran;
}
}  // namespace

Dispatcher::Dispatcher()
    : mainThread_(std::this_thread::get_id()), wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Dispatcher::~Dispatcher() {
    std::deque<Item> left;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        left.swap(items_);
    }
    // Workers still blocked in Synchronize are released; their calls do not run.
    for (auto& item : left) {
        if (!item.sync) continue;
        std::lock_guard lock(item.sync->mutex);
        item.sync->finished = true;
        item.sync->done.notify_all();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void Dispatcher::setWakeHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    wakeHook_ = std::move(hook);
}

bool Dispatcher::post(Item item) {
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        items_.push_back(std::move(item));
        hook = wakeHook_;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    if (hook) hook();
    return true;
}

bool Dispatcher::queue(std::function<void()> fn) { return post({std::move(fn), nullptr}); }

std::size_t Dispatcher::pump() {
    std::size_t ran = 0;
    for (;;) {
        Item item;
        {
            std::lock_guard lock(mutex_);
            if (items_.empty()) {
                std::uint64_t count;
                [[maybe_unused]] auto n = ::read(wakeFd_, &count, sizeof count);
                return ran;
            }
            item = std::move(items_.front());
            items_.pop_front();
        }
        ++ran;
        if (!item.sync) {
            item.fn();
            continue;
        }
        std::exception_ptr error;
        try {
            item.fn();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(item.sync->mutex);
        item.sync->error = error;
        item.sync->ran = true;
        item.sync->finished = true;
        item.sync->done.notify_all();
    }
}

Dispatcher* MainDispatcher() { return installed.load(); }

void SetMainDispatcher(Dispatcher* dispatcher) {
    std::unique_lock lock(installing);
    installed.store(dispatcher);
}

bool IsProcessMainThread() { return ::gettid() == ::getpid(); }

bool OnMainThread() {
    const Dispatcher* d = installed.load();
    return d ? d->isMainThread() : IsProcessMainThread();
}

bool Synchronize(std::function<void()> fn) {
    std::shared_lock lock(installing);
    Dispatcher* d = installed.load();
    if (d && !d->isMainThread()) {
        auto sync = std::make_shared<SyncState>();
        if (!d->post({std::move(fn), sync})) return false;
        // Waited for without the lock: the main thread may remove the
        // dispatcher meanwhile, and its end releases the wait.
        lock.unlock();
        return AwaitRun(*sync);
    }
    lock.unlock();
    if (!d && !IsProcessMainThread()) return false;
    fn();
    return true;
}

bool Queue(std::function<void()> fn) {
    std::shared_lock lock(installing);
    if (Dispatcher* d = installed.load()) return d->queue(std::move(fn));
    lock.unlock();
    if (!IsProcessMainThread()) return false;
    fn();
    return true;
}

}  // namespace platform
