// The model edits the transmit queue from inside the transport's events; the
// transport must hold nothing into the queue across them.
#include <utility>

#include "transport/TransportFixture.h"

namespace {

TEST_F(TransportFixture, ClearingTheQueueFromTheTransmitEventEndsTheBatchWithNothingWritten) {
    onTransmit = [&](TTxQueItem&, TPacketTxReason) { conn.ClearTxQue(); };
    Queue(Command5(), 0, 30);  // its time-out would hold the line if the emptied batch were "written"
    Queue(Command5());
    Queue(ReadRequest());
    conn.ProcessQueue(ptrManual);
    EXPECT_EQ(transmitted.size(), 1u);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(conn.GetTxQue().empty());
    EXPECT_FALSE(inside.IsTxTimerEnabled());
}

TEST_F(TransportFixture, AnItemPutAtTheFrontFromTheTransmitEventJoinsTheSameWrite) {
    const Bytes talk = Talk(), command = Command5(), request = ReadRequest();
    bool once = false;
    onTransmit = [&](TTxQueItem&, TPacketTxReason) {
        if (std::exchange(once, true)) return;
        TTxQueItem extra;
        extra.Bytes = TTxBytes(command);
        conn.GetTxQue().push_front(extra);
    };
    Queue(talk);
    Queue(request);
    conn.ProcessQueue(ptrManual);
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(port.writes[0], Join({talk, command, request}));
}

TEST_F(TransportFixture, TheReplyLossHandlerEditsTheLostItemAndQueuesInFrontOfItsRetry) {
    const Bytes request = ReadRequest(), talk = Talk(), other = Command5();
    onReplyLoss = [&](TTxQueItem& item, TPacketTxReason) {
        // As the model does for the master: the retry goes out behind a talk request.
        item.Bytes = TTxBytes(Join({talk, request}));
        TTxQueItem extra;
        extra.Bytes = TTxBytes(other);
        conn.GetTxQue().push_front(extra);
    };
    ASSERT_TRUE(Send(request, 1));
    vt.time.advanceMs(80);
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], Join({talk, request}));  // the retry stays ahead of what the handler queued
    ASSERT_EQ(conn.GetTxQue().size(), 1u);
    EXPECT_EQ(Bytes(conn.GetTxQue().front().Bytes.begin(), conn.GetTxQue().front().Bytes.end()), other);
}

TEST_F(TransportFixture, ThePacketEventRefreshesAWaitingItemInPlaceAndQueuesANewRequest) {
    const Bytes second = ReadRequest(0x11), refreshed = ReadRequest(0x12), third = ReadRequest(0x13);
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    ASSERT_TRUE(Send(second, 2));
    bool once = false;
    onPacket = [&](const Received&, bool&) {
        if (std::exchange(once, true)) return;
        // As the live-frame poll does: the waiting request gets the current code and time.
        for (TTxQueItem& item : conn.GetTxQue()) {
            item.Bytes.Edit() = refreshed;
            conn.GetPacketReply(item.Awaited, refreshed.data(), unsigned(refreshed.size()));
            conn.QueItemInit(item);
        }
        EXPECT_TRUE(Send(third, 2));  // goes out only after this pass
        EXPECT_EQ(port.writes.size(), 1u);
    };
    Answer(ReadReply(0x10));
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], refreshed);
    Answer(ReadReply(0x12));
    ASSERT_EQ(port.writes.size(), 3u);
    EXPECT_EQ(port.writes[2], third);
    EXPECT_TRUE(replyLoss.empty());
}

TEST_F(TransportFixture, ClearingTheQueueFromThePacketEventLeavesNothingAwaited) {
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    ASSERT_TRUE(Send(ReadRequest(0x11), 2));
    onPacket = [&](const Received&, bool&) { conn.ClearTxQue(); };
    Answer(ReadReply(0x10));
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_TRUE(conn.GetCurTxItem().AwaitsNothing());
    vt.time.advanceMs(1000);
    EXPECT_TRUE(replyLoss.empty());
    EXPECT_EQ(port.writes.size(), 1u);
}

TEST_F(TransportFixture, ClosingThePortFromThePacketEventFinishesThePassSafely) {
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    ASSERT_TRUE(Send(ReadRequest(0x11), 2));
    bool once = false;
    onPacket = [&](const Received&, bool&) {
        if (!std::exchange(once, true)) conn.Close();
    };
    const Bytes first = ReadReply(0x10), second = WriteAck();
    Answer(Join({first, second}));
    EXPECT_EQ(dropped.size(), 1u);
    ASSERT_EQ(received.size(), 2u);  // the second frame was in the buffer: delivered by the final pass
    EXPECT_EQ(received[1].bytes, second);
    EXPECT_TRUE(conn.GetReceiveBuffer().empty());
    EXPECT_EQ(port.writes.size(), 1u);
}

TEST_F(TransportFixture, TheDroppedEventMayQueueAgainWhileTheQueueIsBeingDropped) {
    ASSERT_TRUE(Send(ReadRequest(0x10), 2));
    ASSERT_TRUE(Send(ReadRequest(0x11), 2));
    ASSERT_TRUE(Send(ReadRequest(0x12), 2));
    onDropped = [&](TTxQueItem& item, TPacketTxReason) {
        if (conn.IsValid()) return;
        EXPECT_FALSE(conn.SendPacketData(item, false));  // the port is closed
        conn.GetTxQue().push_back(item);
    };
    conn.Close();
    EXPECT_EQ(dropped.size(), 2u);
    EXPECT_EQ(conn.GetTxQue().size(), 2u);
    conn.Open("COM7", 19200, sParityOdd, 8, sStopBits1);  // opening starts from an empty queue, and says so
    EXPECT_EQ(dropped.size(), 4u);
    EXPECT_TRUE(conn.GetTxQue().empty());
}

}  // namespace
