/*
 * Sends diagnostic lines to the sink that is installed, or to standard error when none is. The
 * sink is swapped under a mutex.
 */
#include "platform/DiagnosticLog.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex sinkMutex;
std::function<void(const std::string&)> installedSink;
}  // namespace

void DiagnosticLog(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(sinkMutex);
        // The sink is copied under the lock and called outside it. This lets a sink log or replace
        // itself without deadlock, and a slow sink does not hold up the lines of other threads.
        sink = installedSink;
    }
    if (sink) sink(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

void SetDiagnosticLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(sinkMutex);
    installedSink = std::move(sink);
}

}  // namespace platform
