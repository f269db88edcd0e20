/*
 * UdpServer::SetActive opens and binds a datagram socket and hands it to a Listener thread. The
 * Listener owns the socket and an eventfd, sleeps in poll on both, reads each datagram whole and
 * passes it to the handlers. With the threaded flag set, the handlers run on the listener thread;
 * otherwise they go through MainThreadCalls. Deactivating destroys the Listener, and its
 * destructor stops and joins the thread. UdpClient resolves its target and opens its socket
 * lazily, and keeps both until a setting changes.
 */
#include "platform/UdpSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/MainThreadCalls.h"
#include "platform/Thread.h"
#include "platform/WinError.h"

namespace platform {

namespace {
constexpr std::size_t kLargestDatagram = 65535;  // a datagram is never cut
}

// The listener thread: sleeps in poll on the socket and a stop event.
class UdpServer::Listener : public TThread {
public:
    // The thread is created suspended and is started only after Ready succeeds. The handlers are
    // copied here, so a later change to OnRead does not reach an active listener, while threaded_
    // is shared and does.
    Listener(UdpServer& owner, int fd)
        : TThread(true),
          fd_(fd),
          stop_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          threaded_(owner.threaded_),
          onRead_(owner.OnRead),
          onException_(owner.OnException) {
        binding_.ip = LocalAddress(fd).host();
        binding_.port = LocalAddress(fd).port();
    }
    // The thread is ended here, not in ~TThread, because Execute waits on stop_ and calls_, which
    // are destroyed before the base destructor runs.
    ~Listener() override {
        calls_.Close();  // a datagram still on its way to the main thread is dropped
        Terminate();
        WaitFor();
        ::close(stop_);
        ::close(fd_);
    }
    bool Ready() const { return stop_ >= 0; }

protected:
    // Adding 1 to the eventfd makes it readable, which wakes the poll in Execute through fds[1].
    void TerminatedSet() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(stop_, &one, sizeof one);
    }
    void Execute() override {
        std::vector<std::uint8_t> buffer(kLargestDatagram);
        while (!Terminated()) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
            // poll waits with no time-out. A signal retries, and any other poll error reports once
            // through Fail and ends the thread.
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return Fail(ErrorFromErrno(errno));
            }
            // The stop check comes before the read, so a datagram pending at stop is not
            // delivered.
            if (fds[1].revents || Terminated()) return;
            // POLLERR is taken as well, so recvfrom picks up a pending socket error, such as a
            // refused earlier send, which is then skipped.
            if (!(fds[0].revents & (POLLIN | POLLERR))) continue;
            SocketAddress from;
            from.length = sizeof from.storage;
            // MSG_DONTWAIT keeps a readiness that went away from blocking the loop, and EAGAIN
            // simply loops again.
            const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT, from.get(), &from.length);
            if (n < 0) {
                // A refused earlier send or a signal is no failure of the listener.
                if (errno == EAGAIN || errno == EINTR || errno == ECONNREFUSED) continue;
                return Fail(ErrorFromErrno(errno));
            }
            SocketBinding binding = binding_;
            binding.peerIp = from.host();
            binding.peerPort = from.port();
            binding.ipVersion = from.version();
            // The call refers to buffer, n and binding in this frame by reference.
            Deliver([&] {
                if (onRead_) onRead_(buffer.data(), static_cast<std::size_t>(n), binding);
            });
        }
    }

private:
    void Fail(DWORD error) {
        Deliver([&] {
            if (onException_) onException_(error);
        });
    }
    // Deliver calls the handler directly on this thread when threaded_ is set, and otherwise
    // passes it to calls_.Run.
    template <class F>
    void Deliver(F call) {
        if (threaded_->load()) return call();
        calls_.Run(call);
    }

    const int fd_;
    const int stop_;
    MainThreadCalls calls_;
    std::shared_ptr<std::atomic<bool>> threaded_;
    ReadHandler onRead_;
    ExceptionHandler onException_;
    SocketBinding binding_;
};

UdpServer::UdpServer() : threaded_(std::make_shared<std::atomic<bool>>(false)) {}

UdpServer::~UdpServer() { SetActive(false); }

// Resetting listener_ runs the Listener destructor, which stops and joins the thread before the
// port is cleared.
bool UdpServer::SetActive(bool value) {
    if (!value) {
        listener_.reset();
        boundPort_ = 0;
        return true;
    }
    // A second activation does nothing and returns true, so changed settings need a deactivation
    // first.
    if (listener_) return true;
    SocketAddress address;
    if (!ResolveAddress(bindAddress_, defaultPort_, version_, address, true)) return false;
    const int fd = ::socket(address.family(), SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    if (::bind(fd, address.get(), address.length) != 0) {
        SetLastErrorFromErrno();
        ::close(fd);
        return false;
    }
    // From here the Listener owns fd, so the failure path below leaves closing it to the Listener
    // destructor.
    auto listener = std::make_unique<Listener>(*this, fd);
    if (!listener->Ready()) {
        SetLastErrorFromErrno();
        return false;
    }
    // The port is read back after bind, so a default port of 0 reports the port the system chose.
    boundPort_ = LocalAddress(fd).port();
    listener->Start();
    listener_ = std::move(listener);
    return true;
}

UdpClient::~UdpClient() {
    if (fd_ >= 0) ::close(fd_);
}

// Only a changed value forces a new resolution, so repeated sends to the same host reuse target_.
void UdpClient::SetHost(const std::string& host) {
    if (host != host_) resolved_ = false;
    host_ = host;
}

void UdpClient::SetPort(std::uint16_t port) {
    if (port != port_) resolved_ = false;
    port_ = port;
}

// A changed IP version closes the socket, because the next target may need another address family.
void UdpClient::SetIpVersion(IpVersion version) {
    if (version != version_ && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (version != version_) resolved_ = false;
    version_ = version;
}

bool UdpClient::Prepare() {
    if (!resolved_) {
        if (!ResolveAddress(host_, port_, version_, target_)) return false;
        resolved_ = true;
    }
    if (fd_ < 0) {
        fd_ = ::socket(target_.family(), SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            SetLastErrorFromErrno();
            return false;
        }
    }
    return true;
}

bool UdpClient::SendBuffer(const std::uint8_t* data, std::size_t size) {
    if (!Prepare()) return false;
    // A datagram is sent whole or not at all, so a short count is also reported as a failure.
    const ssize_t n = ::sendto(fd_, data, size, 0, target_.get(), target_.length);
    if (n < 0 || static_cast<std::size_t>(n) != size) {
        SetLastErrorFromErrno();
        return false;
    }
    return true;
}

}  // namespace platform
