#pragma once
// A D-Bus daemon of the test's own, so that tests never reach the system's
// buses: started on a socket of its own, stopped at destruction. Its address is empty when dbus-daemon could not
// be started.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace test_common {

class PrivateBus {
public:
    PrivateBus() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        char buffer[512];
        std::size_t got = 0;
        while (got < sizeof buffer - 1) {
            const ssize_t n = ::read(out[0], buffer + got, sizeof buffer - 1 - got);
            if (n <= 0) break;
            got += std::size_t(n);
            if (std::memchr(buffer, '\n', got)) break;
        }
        ::close(out[0]);
        buffer[got] = 0;
        address_ = std::string(buffer, strcspn(buffer, "\n"));
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    const std::string& Address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace test_common
