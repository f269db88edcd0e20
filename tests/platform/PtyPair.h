#pragma once
// A pseudo-terminal pair for tests of the serial driver: the test plays the
// far end on the master side; the slave path is the "serial device".
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_pty {

struct PtyPair {
    int master = -1;
    int slave = -1;  // held open so the terminal's settings can be read back
    std::string path;

    PtyPair() {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        termios raw{};
        ::tcgetattr(master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(master, TCSANOW, &raw);  // the far end passes bytes unchanged
    }
    ~PtyPair() {
        closeMaster();
        if (slave >= 0) ::close(slave);
    }
    void closeMaster() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    bool send(const std::vector<unsigned char>& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<std::size_t>(n);
            else if (!waitFor(POLLOUT)) return false;
        }
        return true;
    }
    // Reads until count bytes came or a generous time-out passed.
    std::vector<unsigned char> receive(std::size_t count, int timeoutMs = 5000) const {
        std::vector<unsigned char> out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
            unsigned char buf[1024];
            const ssize_t n = ::read(master, buf, std::min(sizeof buf, count - out.size()));
            if (n > 0) out.insert(out.end(), buf, buf + n);
            else waitFor(POLLIN, 100);
        }
        return out;
    }
    bool waitFor(short events, int timeoutMs = 5000) const {
        pollfd p{master, events, 0};
        return ::poll(&p, 1, timeoutMs) == 1;
    }
};

inline std::vector<unsigned char> Pattern(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

}  // namespace testing_pty
