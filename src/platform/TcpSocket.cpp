/*
 * Wraps one non-blocking TCP descriptor behind a mutex: Connect resolves the host, waits in poll
 * for the connect to finish, time out or be cancelled, and only then publishes the descriptor;
 * Write, ReadWaiting, Shutdown and the accessors each take the same lock, so they may run on
 * different threads. Shutdown stops further writes but keeps the descriptor until Close.
 */
#include "platform/TcpSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/WinError.h"

namespace platform {

namespace {

// ECONNREFUSED maps to 1225; every other errno goes through the general mapping.
DWORD ConnectError(int err) { return err == ECONNREFUSED ? ERROR_CONNECTION_REFUSED : ErrorFromErrno(err); }

constexpr int kWriteWaitMs = 2000;  // a peer that takes no bytes for this long is not answering

}  // namespace

DWORD TcpSocket::Connect(const std::string& host, std::uint16_t port, IpVersion version, int cancelFd,
                         int timeoutMs, const std::function<bool()>& cancel) {
    Close();
    SocketAddress address;
    // No wildcard here: an empty host fails with 87.
    if (!ResolveAddress(host, port, version, address)) return GetLastError();
    // Non-blocking, so connect returns at once with EINPROGRESS and the wait happens in poll
    // below, where the cancel descriptor can end it; the socket stays non-blocking afterwards,
    // which the EAGAIN handling in Write and ReadWaiting relies on.
    const int fd = ::socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return ErrorFromErrno(errno);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // commands are a few bytes: send at once
    if (::connect(fd, address.get(), address.length) != 0) {
        if (errno != EINPROGRESS) {
            const DWORD error = ConnectError(errno);
            ::close(fd);
            return error;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int wait = -1;
            // A timeoutMs of 0 or less leaves the wait at -1, so poll waits without limit.
            if (timeoutMs > 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    ::close(fd);
                    return ERROR_TIMEOUT;
                }
                wait = static_cast<int>(left.count());
            }
            pollfd fds[2] = {{fd, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
            // The cancel descriptor is polled only when it is valid.
            const int n = ::poll(fds, cancelFd >= 0 ? 2 : 1, wait);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const DWORD error = ErrorFromErrno(errno);
                ::close(fd);
                return error;
            }
            if (cancelFd >= 0 && fds[1].revents) {
                // When cancel declines, the loop polls again; cancelFd must have been cleared, or
                // poll returns at once each time.
                if (cancel && !cancel()) continue;
                ::close(fd);
                return ERROR_OPERATION_ABORTED;
            }
            // After a poll time-out the loop comes back to the deadline check, which now finds no
            // time left.
            if (n == 0) continue;  // the time-out is tested above
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err != 0) {
                ::close(fd);
                return ConnectError(err);
            }
            break;
        }
    }
    std::lock_guard lock(mutex_);
    fd_ = fd;
    shutDown_ = false;
    peer_ = address;
    return 0;
}

bool TcpSocket::Write(const std::uint8_t* data, std::size_t size) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 || shutDown_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    std::size_t done = 0;
    // send may take only part of the buffer, so the loop goes on from done.
    while (done < size) {
        const ssize_t n = ::send(fd_, data + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Each stall waits up to kWriteWaitMs; the lock is held meanwhile, so Shutdown or Close
        // from another thread waits too.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, kWriteWaitMs) > 0) continue;
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        SetLastErrorFromErrno();
        return false;
    }
    return true;
}

TcpSocket::ReadState TcpSocket::ReadWaiting(std::vector<std::uint8_t>& into) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return ReadState::Closed;
    bool any = false;
    std::uint8_t chunk[4096];
    for (;;) {
        // Drains until the socket has nothing left (EAGAIN), appending 4096 bytes at a time.
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            into.insert(into.end(), chunk, chunk + n);
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return any ? ReadState::Data : ReadState::NoData;
        // End of stream or a failure: what came before it is still handed over.
        return any ? ReadState::Data : ReadState::Closed;
    }
}

void TcpSocket::Shutdown() {
    std::lock_guard lock(mutex_);
    // The descriptor stays open, so its number cannot be reused while another thread may still be
    // polling it.
    if (fd_ >= 0 && !shutDown_) ::shutdown(fd_, SHUT_RDWR);
    shutDown_ = true;
}

void TcpSocket::Close() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    shutDown_ = false;
    peer_ = SocketAddress{};
}

int TcpSocket::Fd() const {
    std::lock_guard lock(mutex_);
    return fd_;
}

bool TcpSocket::Connected() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0 && !shutDown_;
}

std::string TcpSocket::PeerHost() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0 ? peer_.host() : std::string();
}

}  // namespace platform
