/*
 * Simulates a network module between the PC and the bus. It has two UDP sockets on the same port
 * at two addresses, a TCP listener for text commands, and a background thread that polls them all.
 * A linked module passes the PC's datagrams to the bus and sends bus output back to the PC's
 * address. Other threads change faults and read the records under the mutex, and the wake pipe
 * makes the thread's poll return early. start must succeed before the thread runs; stop, also
 * called by the destructor, joins it and closes every descriptor.
 */
#include "sim/LanModule.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace sim {

namespace {

sockaddr_in inetAddress(const std::string& ip, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    return a;
}

// Returns -1 if the socket cannot be made or bound, closing it in the second case. SO_REUSEADDR
// lets a restarted module bind a port still in use from before.
int boundSocket(int type, const std::string& ip, std::uint16_t port) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in a = inetAddress(ip, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads back the bound port, so a configured TCP port of 0 turns into the port the system picked.
std::uint16_t localPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

}  // namespace

LanModule::LanModule(Bus& bus, LanModuleConfig config) : bus_(bus), config_(std::move(config)) {}

LanModule::~LanModule() { stop(); }

bool LanModule::start() {
    udp_ = boundSocket(SOCK_DGRAM, config_.address, config_.udpPort);
    other_ = boundSocket(SOCK_DGRAM, config_.otherAddress, config_.udpPort);
    if (udp_ < 0 || other_ < 0) return false;
    tcpPort_ = config_.tcpPort;
    openTcp();
    if (tcp_ < 0) return false;
    tcpPort_ = localPort(tcp_);
    // The pipe must exist before the thread starts, because run polls its read end.
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    start_ = std::chrono::steady_clock::now();
    nextAnnounce_ = start_;
    thread_ = std::thread([this] { run(); });
    return true;
}

void LanModule::stop() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the mutex, and the wake interrupts the poll so the thread sees it.
        // Joining before closing keeps the thread off closed descriptors.
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    closeTcp();
    for (int fd : clients_) ::close(fd);
    clients_.clear();
    for (int* fd : {&udp_, &other_, &wakePipe_[0], &wakePipe_[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void LanModule::openTcp() {
    tcp_ = boundSocket(SOCK_STREAM, config_.address, tcpPort_);
    // If listen fails the listener stays closed, and run tries to open it again on each pass.
    if (tcp_ >= 0 && ::listen(tcp_, 8) != 0) closeTcp();
}

void LanModule::closeTcp() {
    if (tcp_ >= 0) ::close(tcp_);
    tcp_ = -1;
}

void LanModule::announce() { sendDatagram(Bytes{'I', 'P'}); }

// Datagrams go to the PC's address at the UDP port. fromOther sends them from the second socket,
// so they come from the other address.
void LanModule::sendDatagram(const Bytes& bytes, bool fromOther) {
    const sockaddr_in to = inetAddress(config_.pcAddress, config_.udpPort);
    ::sendto(fromOther ? other_ : udp_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

void LanModule::setFaults(const LanModuleFaults& faults) {
    {
        std::lock_guard lock(mutex_);
        faults_ = faults;
    }
    wake();
}

LanModuleFaults LanModule::faults() {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::vector<std::string> LanModule::commands() {
    std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<std::size_t> LanModule::datagramSizes() {
    std::lock_guard lock(mutex_);
    return datagramSizes_;
}

bool LanModule::linked() {
    std::lock_guard lock(mutex_);
    return linked_;
}

std::string LanModule::accessPoint() {
    std::lock_guard lock(mutex_);
    return accessPoint_;
}

// One byte is enough to make poll return; the write's result is ignored.
void LanModule::wake() {
    if (wakePipe_[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wakePipe_[1], &c, 1);
    }
}

// Microseconds since start: the clock used for the bus's receive and take.
Micros LanModule::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

// Called with the mutex held. Every command is recorded, even when the module is silent. The first
// APOKKK links and is echoed, a repeat gets ALCONN, and unknown commands get no reply.
std::string LanModule::answer(const std::string& command) {
    commands_.push_back(command);
    if (faults_.silent) return {};
    if (command == "APOKKK") {
        if (faults_.refuseLink) return "CONREJ";
        const bool again = linked_;
        linked_ = true;
        return again ? "ALCONN" : "APOKKK";
    }
    if (command == "TCDISC") {
        linked_ = false;
        return "TCDISC";
    }
    if (command == "TCCONF") return "TCCONF," + config_.configFields;
    if (command == "APLIST") return "APLIST," + config_.networks;
    if (command.rfind("NEWAPN,", 0) == 0) {
        // For example, "NEWAPN,home" stores "home".
        accessPoint_ = command.substr(7);
        return "NEWAPN";
    }
    return {};
}

void LanModule::sendReply(int fd, const std::string& reply) {
    std::string bytes = reply;
    bytes.push_back('\0');  // the module ends its replies with a NUL
    // A split of 0 sends the reply whole. Otherwise it goes in two sends 30 ms apart. For example,
    // "TCDISC" plus its NUL is 7 bytes, and a split of 3 sends 3 bytes, then 4.
    const std::size_t split = std::min(faults_.splitAfter, bytes.size());
    if (split == 0) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        return;
    }
    ::send(fd, bytes.data(), split, MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // two segments, not one
    ::send(fd, bytes.data() + split, bytes.size() - split, MSG_NOSIGNAL);
}

void LanModule::serveCommand(int fd) {
    char buffer[512];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // A read of 0 means the PC closed the connection. Any error other than EAGAIN or EINTR also
    // drops the client.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        ::close(fd);
        std::erase(clients_, fd);
        return;
    }
    if (n < 0) return;
    // Commands are short and come whole; everything up to the carriage return is the command.
    std::string text(buffer, static_cast<std::size_t>(n));
    const std::size_t end = text.find('\r');
    // Text without a carriage return is dropped, not kept for the next read.
    if (end == std::string::npos) return;
    const std::string reply = answer(text.substr(0, end));
    if (!reply.empty()) sendReply(fd, reply);
}

void LanModule::run() {
    std::vector<std::uint8_t> datagram(65536);
    for (;;) {
        std::optional<Micros> busDue;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // The listener follows refuseTcp on every pass, closing or reopening as the fault
            // changes.
            if (faults_.refuseTcp && tcp_ >= 0) closeTcp();
            if (!faults_.refuseTcp && tcp_ < 0) openTcp();
            if (config_.announceEveryMs > 0 && faults_.announcing && !faults_.silent &&
                std::chrono::steady_clock::now() >= nextAnnounce_) {
                announce();
                nextAnnounce_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.announceEveryMs);
            }
            busDue = bus_.nextEvent();
        }
        int waitMs = config_.announceEveryMs > 0 ? config_.announceEveryMs : -1;
        // With a bus event due, the wait ends then, rounded up to whole milliseconds and capped at
        // one second. For example, 2500 us ahead gives (2500 + 999) / 1000 = 3 ms.
        if (busDue) waitMs = static_cast<int>(std::clamp<Micros>((*busDue - now() + 999) / 1000, 0, 1000));
        // The indices below depend on this order: pipe, UDP, listener, then clients. A closed
        // listener (-1) is ignored by poll.
        std::vector<pollfd> fds = {{wakePipe_[0], POLLIN, 0}, {udp_, POLLIN, 0}, {tcp_, POLLIN, 0}};
        for (int fd : clients_) fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) return;
        char drain[64];
        // Draining the pipe lets the next poll block again.
        while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
        }
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (fds[1].revents & POLLIN) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(udp_, datagram.data(), datagram.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &len);
            // Every datagram's size is recorded, even when it is not forwarded.
            if (n >= 0) datagramSizes_.push_back(static_cast<std::size_t>(n));
            // Only a linked module passes the PC's bytes on to the controller.
            if (n > 0 && linked_ && !faults_.silent)
                bus_.receive(ByteView(datagram.data(), static_cast<std::size_t>(n)), now());
        }
        if (tcp_ >= 0 && (fds[2].revents & POLLIN)) {
            const int fd = ::accept4(tcp_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) clients_.push_back(fd);
        }
        // The loop walks fds, not clients_, because serveCommand may erase a client.
        for (std::size_t i = 3; i < fds.size(); ++i)
            if (fds[i].revents) serveCommand(fds[i].fd);
        // Bus output is sent whether or not the module is linked.
        const Bytes out = bus_.take(now());
        if (!out.empty() && !faults_.silent) sendDatagram(out, faults_.dataFromOther);
    }
}

}  // namespace sim
