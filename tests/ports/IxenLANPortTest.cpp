// The LAN port as a port: opening links the module, a write is one datagram,
// a datagram is a receive event and a read, and the line calls are harmless.
#include "LanFixture.h"
#include "ports/IxenLANPort.h"

namespace lan_test {
namespace {

// Fixture with a real TIxenLANPort on loopback and one simulated module. It keeps each port
// callback as a short string in events, in the order the callbacks arrive.
struct LanPort : ::testing::Test {
    platform::InstalledDispatcher dispatcher;
    platform::ScopedVirtualTime vt;
    std::unique_ptr<TIxenLANPort> port;
    std::unique_ptr<Module> module;
    std::vector<std::string> events;

    LanPort() {
        port = std::make_unique<TIxenLANPort>(nullptr, LoopbackSettings());
        module = std::make_unique<Module>(port->Client()->GetUDPPort(), "127.0.0.2", "127.0.0.3");
        port->OnOpen = TCommOpenEvent(this, &LanPort::Open);
        port->OnOpened = TCommOpenEvent(this, &LanPort::Opened);
        port->OnClosing = TCommCloseEvent(this, &LanPort::Closing);
        port->OnClosed = TCommCloseEvent(this, &LanPort::Closed);
        port->OnWrite = TCommTransferEvent(this, &LanPort::Write);
        port->OnRead = TCommTransferEvent(this, &LanPort::Read);
        port->OnEvent = TCommEventEvent(this, &LanPort::Event);
    }
    // The port is destroyed before the module. Members alone would go in reverse declaration
    // order, which destroys the module first.
    ~LanPort() override {
        port.reset();
        module.reset();
    }
    void SetUp() override {
        // The module's TCP port is only known after start, so it is handed to the client here,
        // after construction and before any test body opens the port.
        ASSERT_TRUE(module->lan.start());
        port->Client()->SetTCPPort(module->lan.tcpPort());
    }

    void Open(TComponent*, const UnicodeString& name, DWORD r) { events.push_back("open " + name + " " + std::to_string(r)); }
    void Opened(TComponent*, const UnicodeString& name, DWORD r) {
        events.push_back("opened " + name + " " + std::to_string(r));
    }
    void Closing(TComponent*, const UnicodeString&, DWORD r, TCommCloseReason why) {
        events.push_back("closing " + std::to_string(r) + " r" + std::to_string(why));
    }
    void Closed(TComponent*, const UnicodeString&, DWORD r, TCommCloseReason why) {
        events.push_back("closed " + std::to_string(r) + " r" + std::to_string(why));
    }
    // Records the size asked for, the bytes transferred and the result code; a full 12-byte write
    // reads "write 12 12 0".
    void Write(TComponent*, const void*, DWORD size, DWORD transferred, TCommErrorFlags, DWORD r) {
        events.push_back("write " + std::to_string(size) + " " + std::to_string(transferred) + " " + std::to_string(r));
    }
    void Read(TComponent*, const void* buffer, DWORD size, DWORD transferred, TCommErrorFlags, DWORD) {
        events.push_back("read " + std::string(static_cast<const char*>(buffer), size) + " " +
                         std::to_string(transferred));
    }
    // Records the event mask as a number and the receive queue count from the status.
    void Event(TComponent*, TCommEventFlags mask, DWORD, const TCommStatus& status, TCommErrorFlags) {
        events.push_back("event " + std::to_string(mask) + " " + std::to_string(status.cbInQue));
    }
    // Returns false when done never holds within the default limit, so tests wrap it in
    // ASSERT_TRUE.
    bool Pump(const std::function<bool()>& done) { return lan_test::Pump(dispatcher, done); }
    bool Has(const std::string& e) { return std::find(events.begin(), events.end(), e) != events.end(); }
};

TEST_F(LanPort, OpeningWithLineSettingsIsOpeningByName) {
    const std::string host = module->lan.address();
    // Before any open, the port name is the client's default address.
    EXPECT_EQ(TIxenConnectComm::DefaultIP, port->GetPortName());
    // The baud, parity, data bits and stop bits go in with the name, yet the events expected below
    // match a name-only open.
    ASSERT_TRUE(port->Open(host, 19200, sParityOdd, 8, sStopBits1));
    EXPECT_FALSE(port->IsValid());  // the module has not confirmed yet
    // Opening completes asynchronously, so the port becomes valid only while the dispatcher is
    // pumped.
    ASSERT_TRUE(Pump([&] { return port->IsValid(); }));
    EXPECT_EQ(host, port->GetPortName());
    EXPECT_EQ((std::vector<std::string>{"open " + host + " 0", "opened " + host + " 0"}), events);
    // Port status 2 while open; the close below waits for 0.
    EXPECT_EQ(2, port->GetPortStatus());
    ASSERT_TRUE(port->Close());
    ASSERT_TRUE(Pump([&] { return port->GetPortStatus() == 0; }));
    // A requested close ends with result 0 and close reason 0.
    EXPECT_EQ("closed 0 r0", events.back());
    // Opening by name only does the same.
    events.clear();
    ASSERT_TRUE(port->Open(host));
    ASSERT_TRUE(Pump([&] { return port->IsValid(); }));
    EXPECT_EQ((std::vector<std::string>{"open " + host + " 0", "opened " + host + " 0"}), events);
}

TEST_F(LanPort, AWriteIsOneDatagramAndADatagramIsAReceiveEventThenARead) {
    // With no link, Write sends nothing, returns 0 and fires no OnWrite.
    EXPECT_EQ(0u, port->Write("x", 1));  // not linked: nothing sent, no event
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(port->Open(module->lan.address()));
    ASSERT_TRUE(Pump([&] { return port->IsValid(); }));
    events.clear();
    const char request[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(12u, port->Write(request, 12));
    // OnWrite fires inside Write itself, before any pumping, with all 12 bytes reported as
    // transferred.
    EXPECT_EQ((std::vector<std::string>{"write 12 12 0"}), events);
    // The module records the datagram on its own side, so pump until its size list fills.
    ASSERT_TRUE(Pump([&] { return !module->lan.datagramSizes().empty(); }));
    EXPECT_EQ(std::vector<std::size_t>{12}, module->lan.datagramSizes());
    events.clear();
    module->lan.sendDatagram(sim::Bytes{'h', 'e', 'l', 'l', 'o'});
    // One 5-byte datagram gives exactly two callbacks: first the receive event with 5 bytes
    // queued, then the read that delivers them.
    ASSERT_TRUE(Pump([&] { return events.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"event " + std::to_string(CommEventFlag(cEvRxReceive)) + " 5", "read hello 5"}),
              events);
}

TEST_F(LanPort, LineCallsAreAcceptedAndReadsGiveNothing) {
    char buffer[8];
    // Reading an unopened port yields 0 bytes.
    EXPECT_EQ(0u, port->Read(buffer, sizeof buffer));
    // The value 99 is set first so the check below proves GetModemStatus overwrote it.
    TCommModemStatus status = 99;
    EXPECT_TRUE(port->GetModemStatus(&status));
    EXPECT_EQ(0u, status);
    // SetBaudRate returns nothing; it only has to run without disturbing the test.
    port->SetBaudRate(9600);
    EXPECT_FALSE(port->SetBreak(true));
    EXPECT_FALSE(port->Purge(15));
}

TEST_F(LanPort, ARefusedConnectionOpensWith110AndCloses) {
    module->lan.setFaults({.refuseTcp = true});
    // Pumps a fixed 50 ms with a predicate that never holds, so the fault is in place before Open.
    // The false result is ignored.
    lan_test::Pump(dispatcher, [] { return false; }, 50);
    ASSERT_TRUE(port->Open(module->lan.address()));
    ASSERT_TRUE(Pump([&] { return Has("closed 110 r2"); }));
    // The open event carries an empty name (two spaces) and result 110; closing and closed carry
    // reason 2, and no opened event occurs.
    EXPECT_EQ((std::vector<std::string>{"open  110", "closing 110 r2", "closed 110 r2"}), events);
    EXPECT_EQ(0, port->GetPortStatus());
    EXPECT_FALSE(port->IsValid());
}

}  // namespace
}  // namespace lan_test
