#pragma once
// A listening TCP socket on 127.0.0.1 with a free port, for tests of what
// connects to it; the test accepts by hand. With acceptWithoutWaiting an
// Accept() with no connection waiting returns -1 at once, so a connection
// that never came shows without a wait.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace test_common {

struct LoopbackListener {
    int fd = -1;
    std::uint16_t port = 0;

    explicit LoopbackListener(bool acceptWithoutWaiting = false)
        : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (acceptWithoutWaiting ? SOCK_NONBLOCK : 0), 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~LoopbackListener() { ::close(fd); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // The next connection, or -1 (none waiting, when accepting without waiting).
    int Accept() { return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); }
};

}  // namespace test_common
