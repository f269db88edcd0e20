#pragma once
// The main thread's loop of a test on real threads and real time: runs the
// calls posted to the dispatcher until done() holds, sleeping on the
// dispatcher's wake descriptor (at most pollMs) between rounds.
#include <poll.h>

#include <chrono>

#include "platform/Dispatcher.h"

namespace test_common {

// False when done() still does not hold after `limit`.
template <class Done, class Rep, class Period>
bool PumpUntil(platform::Dispatcher& dispatcher, Done done, std::chrono::duration<Rep, Period> limit, int pollMs = 5) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        dispatcher.pump();
        pollfd p{dispatcher.wakeFd(), POLLIN, 0};
        ::poll(&p, 1, pollMs);
    }
    return true;
}

}  // namespace test_common
