/*
 * Sends an exception to an installable display function, or prints its message to standard error
 * when none is installed. ShowException copies the display under the mutex and calls the copy
 * unlocked, so a display that calls SetExceptionDisplay does not deadlock.
 */
#include "platform/ExceptionDisplay.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex mutex;
std::function<void(std::exception_ptr)>& display() {
    static std::function<void(std::exception_ptr)> d;
    return d;
}
}  // namespace

void ShowException(std::exception_ptr error) {
    std::function<void(std::exception_ptr)> d;
    {
        std::lock_guard lock(mutex);
        d = display();
    }
    if (d) {
        d(error);
        return;
    }
    try {
        // A null exception_ptr is not rethrown, so it prints nothing.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halvane-system: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "halvane-system: exception\n");  // outside the exception hierarchy: no message
    }
}

std::function<void(std::exception_ptr)> SetExceptionDisplay(std::function<void(std::exception_ptr)> d) {
    std::lock_guard lock(mutex);
    auto previous = std::move(display());
    display() = std::move(d);
    return previous;
}

}  // namespace platform
