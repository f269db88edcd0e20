#include "platform/MainThreadCalls.h"

#include "platform/Dispatcher.h"

namespace platform {

bool MainThreadCalls::Run(const std::function<void()>& fn) {
    const std::shared_ptr<State> state = state_;
    auto ran = std::make_shared<bool>(false);
    const bool queued = Queue([state, ran, &fn] {
        {
            std::lock_guard lock(state->mutex);
            if (state->closed) return;  // the worker has left: fn may be gone
        }
        try {
            fn();
        } catch (...) {
            // the worker only learns that the call is over
        }
        {
            std::lock_guard lock(state->mutex);
            *ran = true;
        }
        state->done.notify_all();
    });
    if (!queued) return false;
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, [&] { return *ran || state->closed; });
    return *ran;
}

void MainThreadCalls::Close() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
    }
    state_->done.notify_all();
}

}  // namespace platform
