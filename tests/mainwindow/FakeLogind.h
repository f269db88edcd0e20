#pragma once
// A private D-Bus daemon and, on it, a stand-in for logind: it owns the name
// org.freedesktop.login1, answers Inhibit with one end of a pipe (the test
// keeps the other end and sees when every copy of the lock is closed), and
// emits PrepareForSleep and PrepareForShutdown when the test asks. Its own
// thread serves the bus. An impostor connection emits the same signals
// without owning the name.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/PrivateBus.h"

namespace mainwindow_test {

using test_common::PrivateBus;

inline sd_bus* OpenBus(const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0)
        return sd_bus_flush_close_unref(bus);
    return bus;
}

class FakeLogind {
public:
    explicit FakeLogind(const std::string& address) {
        bus_ = OpenBus(address);
        impostor_ = OpenBus(address);
        if (!bus_ || !impostor_) return;
        if (sd_bus_request_name(bus_, "org.freedesktop.login1", 0) < 0) return;
        if (sd_bus_add_object(bus_, nullptr, "/org/freedesktop/login1", &FakeLogind::onCall, this) < 0) return;
        ready_ = true;
        thread_ = std::thread([this] { run(); });
    }
    ~FakeLogind() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : locks_) ::close(fd);
        if (bus_) sd_bus_flush_close_unref(bus_);
        if (impostor_) sd_bus_flush_close_unref(impostor_);
    }
    FakeLogind(const FakeLogind&) = delete;
    FakeLogind& operator=(const FakeLogind&) = delete;

    bool Ready() const { return ready_; }
    // PrepareForSleep / PrepareForShutdown with the flag, from logind or from the impostor.
    void Emit(const char* member, bool start, bool fromImpostor = false) {
        std::lock_guard lock(mutex_);
        pending_.push_back({member, start, fromImpostor});
    }
    // Inhibit calls answered so far.
    std::size_t Locks() {
        std::lock_guard lock(mutex_);
        return locks_.size();
    }
    // True while the client holds the lock of that call (some copy of it is open).
    bool Held(std::size_t call) {
        int fd = -1;
        {
            std::lock_guard lock(mutex_);
            if (call >= locks_.size()) return false;
            fd = locks_[call];
        }
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;  // the other end closed everywhere reads as hang-up
    }
    std::vector<std::string> Whats() {
        std::lock_guard lock(mutex_);
        return whats_;
    }

private:
    struct Signal {
        const char* member;
        bool start;
        bool fromImpostor;
    };
    static int onCall(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* fake = static_cast<FakeLogind*>(self);
        if (!sd_bus_message_is_method_call(m, "org.freedesktop.login1.Manager", "Inhibit")) return 0;
        const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
        if (sd_bus_message_read(m, "ssss", &what, &who, &why, &mode) < 0) return 0;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return 0;
        {
            std::lock_guard lock(fake->mutex_);
            fake->locks_.push_back(ends[0]);
            fake->whats_.push_back(std::string(what) + "/" + mode);
        }
        sd_bus_reply_method_return(m, "h", ends[1]);  // the reply carries its own copy
        ::close(ends[1]);
        return 1;
    }
    void run() {
        while (!stop_) {
            while (sd_bus_process(bus_, nullptr) > 0) {
            }
            std::vector<Signal> todo;
            {
                std::lock_guard lock(mutex_);
                todo.swap(pending_);
            }
            for (const Signal& s : todo) {
                sd_bus* from = s.fromImpostor ? impostor_ : bus_;
                sd_bus_emit_signal(from, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", s.member, "b",
                                   int(s.start));
                sd_bus_flush(from);
            }
            sd_bus_wait(bus_, 20'000);
        }
    }

    sd_bus* bus_ = nullptr;
    sd_bus* impostor_ = nullptr;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Signal> pending_;
    std::vector<int> locks_;  // read ends, one per Inhibit call
    std::vector<std::string> whats_;
};

}  // namespace mainwindow_test
