#pragma once
// The simulator behind a pseudo-terminal: a program opens the slave side like
// a serial port. A thread reads the PC's bytes, feeds the bus on real time
// (microseconds since start) and writes each answer byte when it is due, so
// with a byte period set the answers come at 19200 baud 8-O-1.
#include <mutex>
#include <string>
#include <thread>

#include "sim/Bus.h"

namespace sim {

class PtyServer {
public:
    explicit PtyServer(Bus& bus);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal and starts serving; false (with errno) on failure.
    bool start();
    void stop();
    // The path a program opens, e.g. /dev/pts/7.
    const std::string& path() const { return path_; }
    // Closes the line as a pulled cable would; the path goes away and no
    // other pseudo-terminal takes it before stop().
    void hangUp();

    // Runs f with the bus while the server thread keeps off it.
    template <class F>
    auto withBus(F f) {
        std::lock_guard lock(mutex_);
        return f(bus_);
    }

private:
    void run();
    Micros now() const;
    void wake();

    Bus& bus_;
    std::mutex mutex_;
    std::thread thread_;
    int master_ = -1;
    int slaveHold_ = -1;  // keeps the line up between two openers
    int wakePipe_[2] = {-1, -1};
    std::string path_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace sim
