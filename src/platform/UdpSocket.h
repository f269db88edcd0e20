#pragma once
// UDP for the network components: a listener with its own thread that hands
// each datagram to the main thread (the UDP server of the class library), and
// a sender of single datagrams to one host and port (the UDP client).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/SocketAddress.h"
#include "platform/WinTypes.h"

namespace platform {

// Where a datagram came from and where it arrived.
struct SocketBinding {
    std::string peerIp;
    std::uint16_t peerPort = 0;
    IpVersion ipVersion = IpVersion::v4;
    std::string ip;  // the local address it arrived at
    std::uint16_t port = 0;
};

class UdpServer {
public:
    // Runs for each datagram, whole (up to 65535 bytes), on the main thread
    // unless ThreadedEvent is set (then on the listener thread).
    using ReadHandler = std::function<void(const std::uint8_t* data, std::size_t size, const SocketBinding& binding)>;
    // Runs once when the listener fails and stops (the Windows code of the cause).
    using ExceptionHandler = std::function<void(DWORD error)>;

    UdpServer();
    ~UdpServer();
    UdpServer(const UdpServer&) = delete;
    UdpServer& operator=(const UdpServer&) = delete;

    // Settings take effect at the next activation. An empty bind address
    // listens on every address of the IP version.
    void SetBindAddress(const std::string& ip) { bindAddress_ = ip; }
    const std::string& BindAddress() const { return bindAddress_; }
    void SetDefaultPort(std::uint16_t port) { defaultPort_ = port; }
    std::uint16_t DefaultPort() const { return defaultPort_; }
    void SetIpVersion(IpVersion version) { version_ = version; }
    void SetThreadedEvent(bool value) { threaded_->store(value); }

    // Main thread. Binds and starts listening (port 0 takes a free port, see
    // BoundPort), or stops and waits for the listener thread, pumping the
    // main thread meanwhile. Not to be called from inside the handlers.
    // False with the last error set when binding fails.
    bool SetActive(bool value);
    bool Active() const { return listener_ != nullptr; }
    std::uint16_t BoundPort() const { return boundPort_; }

    // Set while inactive.
    ReadHandler OnRead;
    ExceptionHandler OnException;

private:
    class Listener;
    std::string bindAddress_;
    std::uint16_t defaultPort_ = 0;
    std::uint16_t boundPort_ = 0;
    IpVersion version_ = IpVersion::v4;
    std::shared_ptr<std::atomic<bool>> threaded_;
    std::unique_ptr<Listener> listener_;
};

class UdpClient {
public:
    UdpClient() = default;
    ~UdpClient();
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    void SetHost(const std::string& host);
    const std::string& Host() const { return host_; }
    void SetPort(std::uint16_t port);
    std::uint16_t Port() const { return port_; }
    void SetIpVersion(IpVersion version);

    // Sends the bytes as one datagram to Host:Port; false with the last error
    // set (87 without a host, or the socket's failure).
    bool SendBuffer(const std::uint8_t* data, std::size_t size);

private:
    bool Prepare();
    std::string host_;
    std::uint16_t port_ = 0;
    IpVersion version_ = IpVersion::v4;
    int fd_ = -1;
    bool resolved_ = false;
    SocketAddress target_;
};

}  // namespace platform
