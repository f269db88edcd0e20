#include "sim/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace sim {

PtyServer::PtyServer(Bus& bus) : bus_(bus) {}

PtyServer::~PtyServer() { stop(); }

bool PtyServer::start() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return false;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) return false;
    path_ = name;
    // Raw line, 19200 8-O-1, as the controller's port is set up.
    slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold_ < 0) return false;
    termios tio{};
    if (tcgetattr(slaveHold_, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag |= PARENB | PARODD | CS8 | CLOCAL | CREAD;
        tio.c_cflag &= ~CSTOPB;
        cfsetspeed(&tio, B19200);
        tcsetattr(slaveHold_, TCSANOW, &tio);
    }
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    start_ = std::chrono::steady_clock::now();
    thread_ = std::thread([this] { run(); });
    return true;
}

void PtyServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    for (int* fd : {&master_, &slaveHold_, &wakePipe_[0], &wakePipe_[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void PtyServer::hangUp() {
    std::lock_guard lock(mutex_);
    bus_.hangUp();
    wake();
}

void PtyServer::wake() {
    if (wakePipe_[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wakePipe_[1], &c, 1);
    }
}

Micros PtyServer::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

void PtyServer::run() {
    std::uint8_t buffer[4096];
    for (;;) {
        std::optional<Micros> wait;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            if (bus_.hungUp()) {
                // A pulled cable: the other side reads end of line from now on
                // and the path goes away. The held slave keeps the terminal's
                // number taken until stop(): freed, it would go to the next
                // pseudo-terminal made on the machine (another test's line),
                // and a program still re-opening this path would take that
                // line over.
                ::close(master_);
                master_ = -1;
                return;
            }
            if (auto next = bus_.nextEvent()) wait = std::max<Micros>(*next - now(), 0);
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        timespec timeout{};
        if (wait) timeout = {static_cast<time_t>(*wait / 1'000'000), static_cast<long>(*wait % 1'000'000) * 1000};
        if (::ppoll(fds, 2, wait ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN)
            while (::read(wakePipe_[0], buffer, sizeof buffer) > 0) {
            }
        std::lock_guard lock(mutex_);
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) bus_.receive(ByteView(buffer, static_cast<std::size_t>(n)), now());
        }
        const Bytes out = bus_.take(now());
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(master_, out.data() + done, out.size() - done);
            if (n <= 0) break;  // nobody reads: the bytes are lost, as on a real line
            done += static_cast<std::size_t>(n);
        }
    }
}

}  // namespace sim
