// The outgoing TCP socket over loopback: what a wake during the connect does.
// The connect's wake event is shared with other requests of the worker that
// owns the socket, so a wake alone must not cost the peer a connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "common/LoopbackListener.h"
#include "platform/TcpSocket.h"
#include "platform/WinError.h"

namespace {

struct WakeEvent {
    int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~WakeEvent() { ::close(fd); }
    void Set() {
        const std::uint64_t one = 1;
        ASSERT_EQ(static_cast<ssize_t>(sizeof one), ::write(fd, &one, sizeof one));
    }
    void Clear() {
        std::uint64_t count;
        [[maybe_unused]] auto n = ::read(fd, &count, sizeof count);
    }
};

TEST(TcpSocket, AWakeTheCancelDeclinesKeepsTheOneConnection) {
    test_common::LoopbackListener server(true);
    WakeEvent wake;
    wake.Set();  // a wake for something else, already there when the connect starts
    platform::TcpSocket socket;
    int asked = 0;
    const platform::DWORD error = socket.Connect("127.0.0.1", server.port, platform::IpVersion::v4, wake.fd, 5000, [&] {
        ++asked;
        wake.Clear();
        return false;
    });
    ASSERT_EQ(0u, error);
    EXPECT_LE(asked, 1);
    // The peer finds exactly one connection, and it is the open one.
    const int peer = server.Accept();
    ASSERT_GE(peer, 0);
    EXPECT_LT(server.Accept(), 0);
    const std::uint8_t bytes[] = {'T', 'C'};
    ASSERT_TRUE(socket.Write(bytes, sizeof bytes));
    char got[2] = {};
    EXPECT_EQ(2, ::recv(peer, got, 2, MSG_WAITALL));
    ::close(peer);
}

TEST(TcpSocket, AWakeEndsTheConnectUnlessACancelDeclines) {
    struct Case {
        bool withCancel;
        bool cancelAgrees;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.withCancel ? "cancel agrees" : "no cancel given");
        test_common::LoopbackListener server(true);
        WakeEvent wake;
        wake.Set();
        platform::TcpSocket socket;
        std::function<bool()> cancel;
        if (c.withCancel) cancel = [&] { return c.cancelAgrees; };
        const platform::DWORD error = socket.Connect("127.0.0.1", server.port, platform::IpVersion::v4, wake.fd, 5000, cancel);
        // Loopback may finish the handshake before the first wait: then the
        // connect has succeeded, and the wake is for whatever comes next.
        if (error == 0) continue;
        EXPECT_EQ(platform::ERROR_OPERATION_ABORTED, error);
        EXPECT_LT(socket.Fd(), 0);
    }
}

TEST(TcpSocket, NothingListeningIsRefused) {
    std::uint16_t port;
    {
        test_common::LoopbackListener closed(true);
        port = closed.port;
    }
    platform::TcpSocket socket;
    EXPECT_EQ(platform::ERROR_CONNECTION_REFUSED, socket.Connect("127.0.0.1", port, platform::IpVersion::v4, -1, 5000));
    EXPECT_LT(socket.Fd(), 0);
    EXPECT_FALSE(socket.Write(reinterpret_cast<const std::uint8_t*>("x"), 1));
}

}  // namespace
