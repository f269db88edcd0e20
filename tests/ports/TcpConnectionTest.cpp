// The TCP connection component over loopback: its status, its events once
// per connection, reads in segments, and writes only while connected.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/LoopbackListener.h"
#include "common/PumpUntil.h"
#include "platform/Dispatcher.h"
#include "ports/TcpConnection.h"

namespace {

// A free port with nothing listening on it.
std::uint16_t DeadPort() {
    test_common::LoopbackListener l;
    return l.port;  // closed when l goes
}

// Runs the connection with a dispatcher installed for the whole test; the callbacks record into
// events, received and reads, which the tests compare after pumping.
struct TcpConnectionTest : ::testing::Test {
    platform::InstalledDispatcher dispatcher;
    // Held by unique_ptr so that the destructor can end the connection at a chosen moment; it is
    // built with a null owner argument.
    std::unique_ptr<TTCPConnection> owned = std::make_unique<TTCPConnection>(nullptr);
    // Declared after owned, so it is bound only once owned exists; it stays valid until the
    // destructor resets owned.
    TTCPConnection& tcp = *owned;
    // One entry per callback in delivery order; tests compare the whole sequence, so a duplicate
    // report fails them.
    std::vector<std::string> events;
    std::string received;
    int reads = 0;

    // All four handlers are set before any test calls TCPConnect, so no report can go unrecorded.
    TcpConnectionTest() {
        tcp.OnTCPConnect = TNotifyEvent(this, &TcpConnectionTest::Connect);
        tcp.OnTCPDisconnecting = TNotifyEvent(this, &TcpConnectionTest::Disconnecting);
        tcp.OnTCPDisconnected = TNotifyEvent(this, &TcpConnectionTest::Disconnected);
        tcp.OnTCPRead = TNetworkTransferEvent(this, &TcpConnectionTest::Read);
    }
    // The reset runs in the body, before any member is destroyed, so the dispatcher and the
    // recording members still exist while the connection shuts down.
    ~TcpConnectionTest() override {
        owned.reset();  // its worker hands its last reports to the dispatcher
    }

    // Success and failure both arrive through OnTCPConnect; the status read inside the callback
    // tells them apart.
    void Connect(TComponent*) { events.push_back(tcp.IsConnected() ? "connect up" : "connect failed"); }
    void Disconnecting(TComponent*) { events.push_back("disconnecting"); }
    void Disconnected(TComponent*) { events.push_back("disconnected"); }
    // Appends each segment as it comes, so received is the stream so far and reads counts the
    // callbacks.
    void Read(TComponent*, const UnicodeString& host, TIdIPVersion, std::uint16_t, const TByteString& data) {
        EXPECT_EQ("127.0.0.1", host);
        received.append(data.begin(), data.end());
        ++reads;
    }
    // Every test asserts the result, so a false return from PumpUntil stops the test at that
    // point.
    bool Pump(const std::function<bool()>& done) {
        return test_common::PumpUntil(dispatcher, done, std::chrono::seconds(5), 2);
    }
};

TEST_F(TcpConnectionTest, NothingListeningGivesOneFailedConnectAndStatusFour) {
    EXPECT_EQ(hsDisconnected, tcp.GetStatus());
    EXPECT_FALSE(tcp.TCPWrite(TByteString{1, 2, 3}));  // before any connection
    // TCPConnect only starts the attempt and returns true; the refusal arrives later as a connect
    // event.
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, DeadPort()));
    ASSERT_TRUE(Pump([&] { return !events.empty(); }));
    // One more pump after the first event, so that a second, duplicate report would show up in
    // events.
    dispatcher.pump();
    EXPECT_EQ(std::vector<std::string>{"connect failed"}, events);
    EXPECT_EQ(hsDisconnected, tcp.GetStatus());
}

TEST_F(TcpConnectionTest, ASecondConnectFirstClosesTheOpenConnectionOnce) {
    test_common::LoopbackListener server;
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, server.port));
    ASSERT_TRUE(Pump([&] { return tcp.IsConnected(); }));
    const int first = server.Accept();
    // Connecting while already connected: the expected events show the old connection closed
    // exactly once before the new one comes up.
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, server.port));
    ASSERT_TRUE(Pump([&] { return tcp.IsConnected(); }));
    const int second = server.Accept();
    EXPECT_EQ((std::vector<std::string>{"connect up", "disconnecting", "disconnected", "connect up"}), events);
    // The first connection really is closed: its peer reads the end.
    char c;
    EXPECT_EQ(0, ::recv(first, &c, 1, 0));
    ::close(first);
    ::close(second);
}

TEST_F(TcpConnectionTest, BytesComeAsTheyArriveAndThePeersCloseEndsTheConnectionOnce) {
    test_common::LoopbackListener server;
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, server.port));
    ASSERT_TRUE(Pump([&] { return tcp.IsConnected(); }));
    const int peer = server.Accept();
    ASSERT_TRUE(tcp.TCPWrite(TByteString{'T', 'C', 'C', 'O', 'N', 'F', '\r'}));
    char command[8] = {};
    // MSG_WAITALL blocks until all 7 bytes are in; the eighth byte stays zero and ends the string
    // for EXPECT_STREQ.
    ASSERT_EQ(7, ::recv(peer, command, 7, MSG_WAITALL));
    EXPECT_STREQ("TCCONF\r", command);
    ::send(peer, "TCC", 3, 0);
    // Waiting for the first 3 bytes before sending the rest keeps the two sends apart, which is
    // what makes exactly two reads here.
    ASSERT_TRUE(Pump([&] { return received.size() == 3; }));
    ::send(peer, "ONF,a", 5, 0);
    ASSERT_TRUE(Pump([&] { return received.size() == 8; }));
    EXPECT_EQ("TCCONF,a", received);
    EXPECT_EQ(2, reads);  // one report per segment that the poll found
    ::close(peer);
    // The peer's close is the only trigger here; the test expects the component to notice the end
    // by itself and fall back to disconnected.
    ASSERT_TRUE(Pump([&] { return tcp.GetStatus() == hsDisconnected; }));
    dispatcher.pump();
    EXPECT_EQ((std::vector<std::string>{"connect up", "disconnecting", "disconnected"}), events);
    // Writes are expected to be refused again once the connection is gone.
    EXPECT_FALSE(tcp.TCPWrite(TByteString{1}));
}

TEST_F(TcpConnectionTest, ADisconnectDuringTheConnectDropsItsLateReport) {
    test_common::LoopbackListener server;
    ASSERT_TRUE(tcp.TCPConnect("127.0.0.1", Id_IPv4, server.port));
    tcp.TCPDisconnect();  // before the worker's report is taken
    EXPECT_EQ(hsDisconnected, tcp.GetStatus());
    // The sleep gives the worker time to post its late result; the pump then shows it is dropped,
    // with no connect event recorded.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dispatcher.pump();
    EXPECT_EQ((std::vector<std::string>{"disconnecting", "disconnected"}), events);
    EXPECT_EQ(hsDisconnected, tcp.GetStatus());
}

}  // namespace
