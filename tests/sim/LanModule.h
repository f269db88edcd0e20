#pragma once
// A LAN/Wi-Fi module in front of the simulated bus, on loopback: it announces
// itself with "IP" datagrams, answers the text commands that come over TCP
// (one command per connection), and once linked bridges the PC's datagrams to
// the bus and the bus's answers back as datagrams. One thread, real time.
//
// The module binds its own loopback address (127.0.0.2 by default) with the
// same UDP port number as the PC side, since the protocol uses one port both
// ways; its TCP port is taken free at start unless the configuration names one.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/Bus.h"

namespace sim {

struct LanModuleConfig {
    std::string address = "127.0.0.2";       // the module's own address
    std::string otherAddress = "127.0.0.3";  // where misdirected data comes from (a fault)
    std::string pcAddress = "127.0.0.1";     // where announcements and data go
    std::uint16_t udpPort = 0;               // the PC's listening port, used both ways
    std::uint16_t tcpPort = 0;               // 0: a free one
    int announceEveryMs = 0;                 // 0: only when announce() is called
    // The configuration reply's fields and the networks the module sees.
    std::string configFields = "HALVANE-LAN,192.168.4.1,key1,key2,key3,1,0,42";
    std::string networks = "workshop,-60,office,-75";
};

struct LanModuleFaults {
    bool silent = false;           // takes commands and datagrams, answers nothing
    bool refuseTcp = false;        // no TCP listener: connections are refused
    bool refuseLink = false;       // answers the link request with "CONREJ"
    std::size_t splitAfter = 0;    // replies go in two segments, split after this many bytes
    bool dataFromOther = false;    // controller data is sent from otherAddress
    bool announcing = true;        // periodic announcements (announce() always sends)
};

class LanModule {
public:
    LanModule(Bus& bus, LanModuleConfig config);
    ~LanModule();
    LanModule(const LanModule&) = delete;
    LanModule& operator=(const LanModule&) = delete;

    // Binds the sockets and starts the thread; false (with errno) on failure.
    bool start();
    void stop();
    std::uint16_t tcpPort() const { return tcpPort_; }
    const std::string& address() const { return config_.address; }

    // Sends one announcement now.
    void announce();
    // Sends arbitrary bytes as a datagram from the module's (or the other) address.
    void sendDatagram(const Bytes& bytes, bool fromOther = false);

    void setFaults(const LanModuleFaults& faults);
    LanModuleFaults faults();
    // The commands received so far, without their carriage returns.
    std::vector<std::string> commands();
    // The sizes of the datagrams the PC sent, in order.
    std::vector<std::size_t> datagramSizes();
    bool linked();
    // The access point last set with NEWAPN ("a,b").
    std::string accessPoint();

    template <class F>
    auto withBus(F f) {
        std::lock_guard lock(mutex_);
        return f(bus_);
    }

private:
    void run();
    void acceptCommand();
    void serveCommand(int fd);
    std::string answer(const std::string& command);
    void sendReply(int fd, const std::string& reply);
    void openTcp();
    void closeTcp();
    Micros now() const;
    void wake();

    Bus& bus_;
    const LanModuleConfig config_;
    LanModuleFaults faults_;
    std::mutex mutex_;
    std::thread thread_;
    int udp_ = -1, other_ = -1, tcp_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::uint16_t tcpPort_ = 0;
    std::vector<int> clients_;  // open command connections
    std::vector<std::string> commands_;
    std::vector<std::size_t> datagramSizes_;
    std::string accessPoint_;
    bool linked_ = false;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point start_, nextAnnounce_;
};

}  // namespace sim
