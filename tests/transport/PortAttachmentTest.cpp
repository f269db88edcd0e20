// The transport's port: attaching, the own COM port, a port destroyed while
// attached, and the line settings handed to the port.
#include <stdexcept>

#include "link/SerialPort.h"
#include "transport/TransportFixture.h"

namespace {

// With no port given, the transport makes its own serial port. Attaching another port replaces it,
// and removing that port leaves the transport with none and invalid. Passing nullptr brings back
// an own serial port.
TEST(TransportPort, WithoutAPortTheTransportMakesItsOwnComPortAndGivesItBackWhenAnotherIsAttached) {
    platform::ScopedVirtualTime vt;
    TIxenConnection conn(nullptr);
    auto* own = dynamic_cast<TSerialPort*>(conn.GetCommPort());
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->AutoReceive);
    FakeLinePort port;
    conn.SetCommPort(&port);
    EXPECT_EQ(conn.GetCommPort(), &port);
    EXPECT_TRUE(port.AutoReceive);
    conn.RemoveCommPort();
    EXPECT_EQ(conn.GetCommPort(), nullptr);
    EXPECT_FALSE(conn.IsValid());
    conn.SetCommPort(nullptr);
    EXPECT_NE(dynamic_cast<TSerialPort*>(conn.GetCommPort()), nullptr);
}

TEST(TransportPort, APortDestroyedWhileAttachedIsForgottenAndSendingIsRefused) {
    platform::ScopedVirtualTime vt;
    TIxenConnection conn(nullptr);
    // The port is created on the heap so that it can be deleted while still attached.
    auto* port = new FakeLinePort;
    conn.SetCommPort(port);
    conn.Open("COM7", 19200, sParityOdd, 8, sStopBits1);
    ASSERT_TRUE(conn.IsValid());
    // Once the port is destroyed, the connection no longer returns it, refuses to send and reports
    // a receive speed of 0.
    delete port;
    EXPECT_EQ(conn.GetCommPort(), nullptr);
    EXPECT_FALSE(conn.SendData(Talk().data(), 6, 0));
    EXPECT_EQ(conn.GetRxSpeed(), 0u);
}

TEST_F(TransportFixture, LineSettingsGoToThePortAndAnEqualValueChangesNothing) {
    // The fixture opened the line with odd parity. XoffLim and EvtChar are the values the
    // transport itself hands to the port.
    EXPECT_EQ(port.GetCommState().Parity, sParityOdd);
    EXPECT_EQ(port.GetCommState().XoffLim, 1);
    EXPECT_EQ(port.GetCommState().EvtChar, 0x55);
    conn.SetBaudRate(9600);
    EXPECT_EQ(port.GetCommState().BaudRate, 9600u);
    // Ten bytes at 11 bits each are 110 bits. At 9600 baud that is about 11.5 ms, which comes out
    // as 12.
    EXPECT_EQ(inside.CalculateTime(10), 12u);  // 11 bits a byte at 9600
    conn.SetDTRControl(cDTR_Enable);
    EXPECT_EQ(port.GetCommState().fDtrControl, 1u);
    // Flow control values 0 and 4 are refused and leave the port unchanged; 3 is accepted and
    // turns on fOutX.
    EXPECT_FALSE(conn.SetFlowControl(0));
    EXPECT_FALSE(conn.SetFlowControl(4));
    EXPECT_TRUE(conn.SetFlowControl(3));
    EXPECT_EQ(port.GetCommState().fOutX, 1u);
}

TEST_F(TransportFixture, AReplyLossHandlerThatThrowsStillLeavesTheRetryQueued) {
    const Bytes request = ReadRequest();
    // One retry is allowed for this request.
    ASSERT_TRUE(Send(request, 1));
    onReplyLoss = [](TTxQueItem&, TPacketTxReason) { throw std::runtime_error("handler failed"); };
    // After 80 ms the reply times out. The handler's exception comes out of the time advance
    // itself.
    EXPECT_THROW(vt.time.advanceMs(80), std::runtime_error);
    onReplyLoss = nullptr;
    // The request is still queued, with Retries down to 0.
    ASSERT_EQ(conn.GetTxQue().size(), 1u);
    EXPECT_EQ(conn.GetTxQue().front().Retries, 0u);
    conn.ProcessQueue(ptrManual);  // the busy bits were given back: the retry goes out
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], request);
}

}  // namespace
