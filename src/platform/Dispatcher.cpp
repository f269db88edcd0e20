#include "platform/Dispatcher.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <exception>

namespace platform {

struct SyncState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr error;
};

Dispatcher::Dispatcher()
    : mainThread_(std::this_thread::get_id()), wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Dispatcher::~Dispatcher() {
    std::deque<Item> left;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        left.swap(items_);
    }
    // Workers still blocked in synchronize are released; their calls do not run.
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

void Dispatcher::post(Item item) {
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        items_.push_back(std::move(item));
        hook = wakeHook_;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    if (hook) hook();
}

void Dispatcher::synchronize(std::function<void()> fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    auto sync = std::make_shared<SyncState>();
    post({std::move(fn), sync});
    std::unique_lock lock(sync->mutex);
    sync->done.wait(lock, [&] { return sync->finished; });
    if (sync->error) std::rethrow_exception(sync->error);
}

void Dispatcher::queue(std::function<void()> fn) { post({std::move(fn), nullptr}); }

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
        item.sync->finished = true;
        item.sync->done.notify_all();
    }
}

namespace {
std::atomic<Dispatcher*> installed{nullptr};
}

Dispatcher* MainDispatcher() { return installed.load(); }
void SetMainDispatcher(Dispatcher* dispatcher) { installed.store(dispatcher); }

void Synchronize(std::function<void()> fn) {
    if (Dispatcher* d = MainDispatcher()) d->synchronize(std::move(fn));
    else fn();
}

void Queue(std::function<void()> fn) {
    if (Dispatcher* d = MainDispatcher()) d->queue(std::move(fn));
    else fn();
}

}  // namespace platform
