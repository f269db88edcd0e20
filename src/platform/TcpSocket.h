#pragma once
// An outgoing TCP connection for the network components: a connect that
// another thread can cut short, writes from any thread, and reads of what is
// waiting for the thread that polls the socket.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SocketAddress.h"
#include "platform/WinTypes.h"

namespace platform {

class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket() { Close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Connects, closing any earlier connection first. Blocks until connected,
    // refused, timeoutMs passed (0: no limit of our own) or `cancelFd` became
    // readable and `cancel` (when given) agreed. A wake event also serves
    // requests that do not concern the connect: `cancel` tells them apart and,
    // when it declines, must have cleared cancelFd; the connect then goes on
    // on the same socket (a second socket would leave the peer a connection
    // that closes at once). Returns 0 or a Windows code: 1225 refused, 1460
    // timed out, 995 cancelled, 87 for a host that does not resolve, or errno's.
    DWORD Connect(const std::string& host, std::uint16_t port, IpVersion version, int cancelFd, int timeoutMs,
                  const std::function<bool()>& cancel = {});

    // Any thread. All bytes or false with the last error set.
    bool Write(const std::uint8_t* data, std::size_t size);

    enum class ReadState { Data, NoData, Closed };
    // Appends every byte waiting on the socket; Closed at the end of the
    // stream or on a failure (then the connection is of no further use).
    ReadState ReadWaiting(std::vector<std::uint8_t>& into);

    // Any thread: ends the connection both ways (a thread polling the socket
    // wakes); the descriptor stays until Close.
    void Shutdown();
    void Close();

    int Fd() const;
    bool Connected() const;
    // The peer's numeric address text; empty when not connected.
    std::string PeerHost() const;

private:
    mutable std::mutex mutex_;
    int fd_ = -1;
    bool shutDown_ = false;
    SocketAddress peer_;
};

inline constexpr DWORD ERROR_CONNECTION_REFUSED = 1225;

}  // namespace platform
