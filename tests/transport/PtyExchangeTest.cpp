// The transport on a real serial port over a pseudo-terminal, with the
// simulated controller answering on the far end. Real time by nature: a few
// short runs that wait for outcomes with generous limits, never for durations.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "common/PumpUntil.h"
#include "platform/Dispatcher.h"
#include "platform/WinError.h"
#include "sim/PtyServer.h"
#include "transport/TransportFixture.h"

namespace {

// Members are built in declaration order. The dispatcher is installed first, so the connection is
// created with a main thread defined. The bus comes before the server that uses it.
struct PtyTransport : ::testing::Test {
    platform::InstalledDispatcher dispatcher;
    sim::Bus bus{Config()};
    sim::PtyServer server{bus};
    TIxenConnection conn{nullptr};
    std::vector<Received> received;
    std::vector<Lost> lost;
    std::vector<TPacketTxReason> losses, drops;
    int opens = 0;

    // No OBD module and no panel, so each read gets exactly one answer. Paced at 19200 baud,
    // replies take their real line time.
    static sim::BusConfig Config() {
        sim::BusConfig config;
        config.obdModule = false;
        config.panel.reset();
        config.bytePeriod = sim::kBytePeriod19200;
        return config;
    }

    PtyTransport() {
        conn.OnPacketReceived = TIxenPacketEvent(this, &PtyTransport::PacketReceived);
        conn.OnPacketLoss = TCommTransferEvent(this, &PtyTransport::PacketLoss);
        conn.OnReplyLoss = TIxenTransmitTxEvent(this, &PtyTransport::ReplyLoss);
        conn.OnTxDropped = TIxenTransmitTxEvent(this, &PtyTransport::Dropped);
        conn.OnOpened = TCommOpenEvent(this, &PtyTransport::Opened);
    }
    ~PtyTransport() override {
        // The connection is closed before the server stops, while the pseudo-terminal still
        // exists.
        conn.Close();
        server.stop();
    }
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(conn.Open(server.path(), 19200, sParityOdd, 8, sStopBits1)) << platform::GetLastError();
        // Sending only starts after the open was reported once and the receive side is no longer
        // busy.
        ASSERT_TRUE(PumpUntil([&] { return opens == 1 && !TIxenConnectionProbe(conn).GetRxBusy(); }));
    }

    void PacketReceived(platform::TComponent*, const void* Buffer, std::size_t BufferSize, std::size_t PacketLength,
                        IxenPacketType_t, TCommErrorFlags Errors, const IxenPacketState_t& State,
                        const IxenPacketReplyMsg_t_&, bool&) {
        auto* p = static_cast<const unsigned char*>(Buffer);
        // Only the delivered bytes, the packet length, the state flags and the error flags are
        // kept for checks.
        received.push_back({Bytes(p, p + BufferSize), PacketLength, State.Flags, Errors});
    }
    void PacketLoss(platform::TComponent*, const void* Buffer, DWORD BufferSize, DWORD Transferred,
                    TCommErrorFlags Errors, DWORD Result) {
        auto* p = static_cast<const unsigned char*>(Buffer);
        // Only the Transferred bytes are copied, not the full BufferSize.
        lost.push_back({Bytes(p, p + Transferred), BufferSize, Errors, Result});
    }
    void ReplyLoss(platform::TComponent*, TTxQueItem&, TPacketTxReason reason) { losses.push_back(reason); }
    void Dropped(platform::TComponent*, TTxQueItem&, TPacketTxReason reason) { drops.push_back(reason); }
    void Opened(platform::TComponent*, const std::string&, DWORD) { ++opens; }

    // Runs the main thread's work until done() holds; false after the limit.
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
        return test_common::PumpUntil(dispatcher, done, std::chrono::milliseconds(limitMs));
    }
    bool Send(const Bytes& bytes, unsigned retries = 0) {
        // The timeout is derived from the request's length, with the given number of retries.
        return conn.SendPacketData(TTxBytes(bytes), TTxQueItem::TimeOutFromLength, nullptr, 0, retries, 0, false);
    }
    // This counts the requests the simulated bus logged, read through the server.
    std::size_t Requests() { return server.withBus([](sim::Bus& b) { return b.log().size(); }); }
};

TEST_F(PtyTransport, RequestsGoOutOneByOneAndEachReplyIsDeliveredWhole) {
    // All three go into the queue at once. The transport sends them one at a time.
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    ASSERT_TRUE(Send(ReadRequest(0x11), 2));
    ASSERT_TRUE(Send(ReadRequest(0x12), 2));
    // A loaded machine may cost a retry now and then, so replies are counted by page.
    auto answered = [&](std::uint8_t page) {
        return std::any_of(received.begin(), received.end(), [&](const Received& r) { return r.bytes[5] == page; });
    };
    ASSERT_TRUE(PumpUntil([&] { return answered(0x10) && answered(0x11) && answered(0x12); }));
    for (const Received& r : received) {
        EXPECT_EQ(r.bytes.size(), 262u);
        // The low two state bits must be clear on every delivered reply.
        EXPECT_EQ(r.flags & 3, 0);
    }
    EXPECT_TRUE(lost.empty());
}

TEST_F(PtyTransport, GarbageAndAReplyInPiecesStillGiveTheWholeReply) {
    server.withBus([](sim::Bus& b) {
        b.faults().garbage = {0x01, 0x02, 0x03};
        // The reply arrives in 50-byte pieces after three garbage bytes.
        b.faults().splitInto = 50;
        return 0;
    });
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].bytes.size(), 262u);
    EXPECT_EQ(received[0].flags & 3, 0);
    // The three garbage bytes before the reply come back as a single loss report.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].bytes, (Bytes{0x01, 0x02, 0x03}));
}

TEST_F(PtyTransport, ASilentPeerCostsTheRetriesAndThenTheRequestIsGivenUp) {
    server.withBus([](sim::Bus& b) { return b.faults().silent = true; });
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    // Two retries make three sends, so three timeouts are reported before the request is given up.
    ASSERT_TRUE(PumpUntil([&] { return losses.size() == 3; }));
    // The bus must log all three sends.
    EXPECT_TRUE(PumpUntil([&] { return Requests() == 3; }));
    for (TPacketTxReason r : losses) EXPECT_EQ(r, ptrTxTimeOut);
    EXPECT_TRUE(conn.GetTxQue().empty());
}

TEST_F(PtyTransport, ClosingWithRequestsQueuedReportsEachOne) {
    server.withBus([](sim::Bus& b) { return b.faults().silent = true; });
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    ASSERT_TRUE(Send(ReadRequest(0x11), 2));
    ASSERT_TRUE(Send(Talk()));
    // The first request, already sent and awaiting its reply, is reported as a reply loss. The two
    // still waiting in the queue are reported as drops. All three give the port-closed reason.
    conn.Close();
    EXPECT_EQ(losses, std::vector<TPacketTxReason>{ptrPortClosed});
    EXPECT_EQ(drops, (std::vector<TPacketTxReason>{ptrPortClosed, ptrPortClosed}));
    // After closing, sending is refused.
    EXPECT_FALSE(Send(ReadRequest(0x10)));
}

}  // namespace
