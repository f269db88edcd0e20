#pragma once
// The end of a fixture on real threads: its dispatcher, declared first, goes
// away last, after every port, socket worker and timer declared after it.
// atRemoval runs as the dispatcher goes, with those already gone, so a test
// can see that none of their threads outlives it (a worker's report would
// otherwise find no main thread to take it).
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Dispatcher.h"

namespace test_common {

struct CheckedDispatcher : platform::InstalledDispatcher {
    std::function<void()> atRemoval;
    ~CheckedDispatcher() {
        if (atRemoval) atRemoval();
    }
};

// The names of the process's threads now.
inline std::vector<std::string> ThreadNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

inline std::size_t ThreadCount() { return ThreadNames().size(); }

}  // namespace test_common
