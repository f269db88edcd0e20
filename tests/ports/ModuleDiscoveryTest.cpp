// Modules announcing themselves, their configuration and networks, ageing
// out, and what the client refuses: spoofed floods, data from anyone but the
// connected module, and one module's trouble costing another its command.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LanFixture.h"
#include "platform/Time.h"

namespace lan_test {
namespace {

struct ModuleDiscovery : LanClientFixture {
    bool Configured() {
        return Pump([&] { return client->ConfiguredModules().size() == 1; });
    }
    // Sends a datagram to the client from ip:port (port 0: any free one).
    void SendFrom(const std::string& ip, std::uint16_t port, const std::string& bytes) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
        ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a)) << ip;
        a.sin_port = htons(client->GetUDPPort());
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::close(fd);
    }
    void SendData(const std::string& bytes, bool fromOther = false) {
        lan().sendDatagram(sim::Bytes(bytes.begin(), bytes.end()), fromOther);
    }
    // A host that takes a TCP connection on the modules' port and never answers on it (-1 on failure).
    int SilentHost(const std::string& ip) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(lan().tcpPort());
        inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
};

TEST_F(ModuleDiscovery, AnAnnouncedModuleIsAskedForItsConfigurationAndListed) {
    lan().announce();
    ASSERT_TRUE(Configured());
    const TIxenConnectStatus& m = client->ConfiguredModules()[0];
    EXPECT_EQ(host(), m.Address);
    EXPECT_EQ("HALVANE-LAN", m.Config.Text1);
    EXPECT_EQ("192.168.4.1", m.Config.Text2);
    EXPECT_EQ("key3", m.Config.Key.Text3);
    EXPECT_TRUE(m.Config.Flag1);
    EXPECT_FALSE(m.Config.Flag2);
    EXPECT_EQ(42, m.Config.Number);
    EXPECT_TRUE(client->FoundModules().empty());
    EXPECT_EQ((std::vector<std::string>{"announce " + host(), "list", "modem connected"}), rec.events);
    EXPECT_EQ(std::vector<std::string>{"TCCONF"}, lan().commands());
}

TEST_F(ModuleDiscovery, AnnouncementsBeforeTheReplyQueueOneConfigurationCommand) {
    lan().setFaults({.silent = true});
    lan().announce();
    ASSERT_TRUE(Pump([&] { return Commands("TCCONF") == 1; }));
    lan().announce();
    lan().announce();
    ASSERT_TRUE(Pump([&] { return rec.events.size() == 3; }));
    Settle();
    EXPECT_EQ(1u, client->CommandQueue().size());
    EXPECT_EQ(1, Commands("TCCONF"));
    ASSERT_EQ(1u, client->FoundModules().size());
}

TEST_F(ModuleDiscovery, ASplitReplyIsReadWhole) {
    lan().setFaults({.splitAfter = 9});  // "TCCONF,HA" and the rest
    lan().announce();
    ASSERT_TRUE(Configured());
    EXPECT_EQ("HALVANE-LAN", client->ConfiguredModules()[0].Config.Text1);
    EXPECT_EQ(42, client->ConfiguredModules()[0].Config.Number);
}

TEST_F(ModuleDiscovery, ThreeBytesBeginningWithTheAnnouncementAreData) {
    SendData("IPX");
    Settle();
    EXPECT_TRUE(client->FoundModules().empty());  // data registers nobody
    lan().announce();
    ASSERT_TRUE(Configured());
    vt.time.advanceMs(5000);
    SendData("IPX");
    ASSERT_TRUE(Pump([&] { return client->ConfiguredModules()[0].LastSeen == platform::GetTickCount(); }));
    EXPECT_FALSE(rec.Has("data IPX"));  // not connected: refreshed, not delivered
}

TEST_F(ModuleDiscovery, SilentModulesLeaveTheListsAfterSevenSeconds) {
    lan().announce();
    ASSERT_TRUE(Configured());
    Advance(7000);
    EXPECT_EQ(1u, client->ConfiguredModules().size());
    Advance(7000);  // the timer tests every 7 s: silence of more than 7 s is seen at the next test
    EXPECT_TRUE(client->ConfiguredModules().empty());
    EXPECT_TRUE(rec.Has("modem disconnected"));
}

TEST_F(ModuleDiscovery, AModuleWhoseConfigurationNeverComesAgesOutWhileTheTimerRuns) {
    lan().setFaults({.silent = true});
    lan().announce();
    ASSERT_TRUE(Pump([&] { return client->FoundModules().size() == 1; }));
    Advance(14100);
    EXPECT_TRUE(client->FoundModules().empty());
}

TEST_F(ModuleDiscovery, SpoofedAnnouncementsCannotGrowTheListWithoutEnd) {
    // Announcements from many addresses that answer no command.
    const std::size_t senders = TIxenConnectComm::MaxModules + 16;
    for (std::size_t i = 1; i <= senders; ++i) SendFrom("127.0.1." + std::to_string(i), client->GetUDPPort(), "IP");
    ASSERT_TRUE(Pump([&] { return client->FoundModules().size() == TIxenConnectComm::MaxModules; }));
    Settle(200);
    EXPECT_EQ(TIxenConnectComm::MaxModules, client->FoundModules().size());
    EXPECT_LE(client->CommandQueue().size(), TIxenConnectComm::MaxQueuedCommands);
    // A real module announcing later is heard once the spoofed ones age out.
    Advance(14100);
    EXPECT_TRUE(client->FoundModules().empty());
    lan().announce();
    ASSERT_TRUE(Configured());
}

TEST_F(ModuleDiscovery, ControllerBytesCountOnlyFromTheConnectedModulesAddress) {
    ASSERT_TRUE(client->Connect(host(), Id_IPv4));
    ASSERT_TRUE(Linked());
    SendData("other", true);                       // another address
    SendFrom("127.0.0.1", 0, "pc");                // the PC itself
    SendFrom(host(), 0, "port");                   // the module's address, another source port: its bytes
    const std::string longer(1000, 'x');           // longer than a 128-byte buffer: not cut
    SendData(longer);
    ASSERT_TRUE(Pump([&] { return rec.Has("data " + longer) && rec.Has("data port"); }));
    Settle();
    EXPECT_FALSE(rec.Has("data other"));
    EXPECT_FALSE(rec.Has("data pc"));
}

TEST_F(ModuleDiscovery, ModulesThatNeverAnswerCannotStarveTheLinkedModule) {
    ASSERT_TRUE(client->Connect(host(), Id_IPv4));
    ASSERT_TRUE(Linked());
    ASSERT_TRUE(Pump([&] { return client->ConfiguredModules().size() == 1 && client->CommandQueue().empty(); }));
    // Hosts that take a TCP connection and never answer on it announce themselves.
    std::vector<int> listeners;
    for (std::size_t i = 1; i <= TIxenConnectComm::MaxModules; ++i) {
        const std::string ip = "127.0.1." + std::to_string(i);
        const int fd = SilentHost(ip);
        ASSERT_GE(fd, 0) << ip;
        listeners.push_back(fd);
        SendFrom(ip, client->GetUDPPort(), "IP");
    }
    ASSERT_TRUE(Pump([&] { return client->CommandQueue().size() == TIxenConnectComm::MaxQueuedCommands; }));
    rec.Clear();
    lan().announce();  // the linked module: validated at once
    // The silent host's command gives up after its time-out; the link's data flows meanwhile.
    for (int i = 0; i < 4 && Commands("APOKKK") < 2; ++i) {
        SendData("live");
        Advance(2500);
    }
    EXPECT_TRUE(Pump([&] { return Commands("APOKKK") == 2; }));
    EXPECT_EQ(hsConnected, client->GetLinkStatus());
    for (const std::string& e : rec.events) EXPECT_EQ(e.rfind("disconnect", 0), std::string::npos) << e;
    for (int fd : listeners) ::close(fd);
}

// A link that carries no controller data lives on its keep-alives. A host that announces itself again and
// again and never answers takes the TCP connection with its command each time, for the whole time-out; the
// linked module's keep-alive never waits behind it, and the link stays.
TEST_F(ModuleDiscovery, AHostThatNeverAnswersNeverHoldsTheKeepAliveBack) {
    ASSERT_TRUE(client->Connect(host(), Id_IPv4));
    ASSERT_TRUE(Linked());
    ASSERT_TRUE(Pump([&] { return client->ConfiguredModules().size() == 1 && client->CommandQueue().empty(); }));
    const std::string silent = "127.0.1.1";
    const int fd = SilentHost(silent);
    ASSERT_GE(fd, 0);
    rec.Clear();
    const int keptAlive = Commands("APOKKK");
    Advance(1000);
    for (int second = 0; second < 20; ++second) {
        SendFrom(silent, client->GetUDPPort(), "IP");
        Advance(1000);
    }
    EXPECT_EQ(hsConnected, client->GetLinkStatus());
    EXPECT_GE(Commands("APOKKK") - keptAlive, 5) << "one keep-alive every 3 s";
    EXPECT_NE(nullptr, client->GetModemStatus(silent, Id_IPv4)) << "the silent host was heard and asked";
    for (const std::string& e : rec.events) EXPECT_EQ(e.rfind("disconnect", 0), std::string::npos) << e;
    ::close(fd);
}

TEST_F(ModuleDiscovery, DataDelaysTheKeepAliveAndAnAnnouncementValidatesAtOnce) {
    ASSERT_TRUE(client->Connect(host(), Id_IPv4));
    ASSERT_TRUE(Linked());
    for (int i = 0; i < 3; ++i) {
        Advance(2500);
        SendData("live");
        ASSERT_TRUE(Pump([&] { return rec.events.back() == "data live"; }));
    }
    EXPECT_EQ(1, Commands("APOKKK"));  // a busy link needs no keep-alive
    lan().announce();
    ASSERT_TRUE(Pump([&] { return Commands("APOKKK") == 2; }));
    EXPECT_EQ(hsConnected, client->GetLinkStatus());
}

TEST_F(ModuleDiscovery, NetworkListAndAccessPoint) {
    lan().announce();
    ASSERT_TRUE(Configured());
    rec.Clear();
    ASSERT_TRUE(client->RequestNetworkList(host(), Id_IPv4));
    ASSERT_TRUE(Pump([&] { return rec.Has("modem status"); }));
    EXPECT_EQ((TWLANList{{"workshop", -60}, {"office", -75}}), client->ConfiguredModules()[0].Networks);
    ASSERT_TRUE(client->SetModemAccesPoint(host(), Id_IPv4, "net", "secret"));
    ASSERT_TRUE(Pump([&] { return lan().accessPoint() == "net,secret"; }));
}

TEST_F(ModuleDiscovery, OneModulesRefusalDoesNotCostAnotherModuleItsCommand) {
    // A second module, on its own address with the same port numbers.
    Module other(client->GetUDPPort(), "127.0.0.4", "127.0.0.5", lan().tcpPort());
    ASSERT_TRUE(other.lan.start());
    lan().setFaults({.refuseLink = true});
    ASSERT_TRUE(client->Connect(host(), Id_IPv4));
    ASSERT_TRUE(client->RequestConfig("127.0.0.4", Id_IPv4));  // waits behind the link request
    ASSERT_TRUE(Pump([&] { return rec.Has("status 4"); }));
    ASSERT_TRUE(Pump([&] {
        const auto c = other.lan.commands();
        return std::find(c.begin(), c.end(), "TCCONF") != c.end();
    }));
}

}  // namespace
}  // namespace lan_test
