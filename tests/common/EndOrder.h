#pragma once
// The end of a fixture on real threads: its dispatcher, declared first, goes
// away last, after every port, socket worker and timer declared after it.
// atRemoval runs as the dispatcher goes, with those already gone, so a test
// can see that none of their threads outlives it (a worker's report would
// otherwise find no main thread to take it).
#include <dirent.h>

#include <cstddef>
#include <functional>

#include "platform/Dispatcher.h"

namespace test_common {

struct CheckedDispatcher : platform::InstalledDispatcher {
    std::function<void()> atRemoval;
    ~CheckedDispatcher() {
        if (atRemoval) atRemoval();
    }
};

// The process's threads now.
inline std::size_t ThreadCount() {
    std::size_t n = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(tasks)) n += e->d_name[0] != '.';
        ::closedir(tasks);
    }
    return n;
}

}  // namespace test_common
