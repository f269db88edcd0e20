// The transmit side: merging, time-outs from the line settings, retries, and
// what happens to queued requests when the port closes.
#include "transport/TransportFixture.h"

namespace {

struct TimeOutCase {
    unsigned bytes;
    DWORD replyMs, txMs;
    std::uint64_t reply100ns, tx100ns;
};

// 19200 baud 8-O-1: 11 bits a character. 10 bytes take 6 ms (57292 in 100 ns),
// 262 bytes 151 ms (1501042), 1029 bytes 590 ms (5895313).
TEST_F(TransportFixture, TimeOutsFollowTheLineSettingsWithTheirLimits) {
    const TimeOutCase cases[] = {
        {10, 40, 80, 400'000, 800'000},                     // raised to the minimum
        {262, 207, 247, 2'051'251, 2'451'251},              // 6/5 of the line time + 25 ms
        {1029, 500, 540, 5'000'000, 5'400'000},             // held at the maximum
    };
    for (const TimeOutCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(inside.CalculateTimeOut(c.bytes), c.replyMs);
        EXPECT_EQ(conn.CalculateTxTimeOut(c.bytes), c.txMs);
        std::uint64_t t = 0;
        inside.CalculateTimeOut(t, c.bytes);
        EXPECT_EQ(t, c.reply100ns);
        conn.CalculateTxTimeOut(t, c.bytes);
        EXPECT_EQ(t, c.tx100ns);
    }
    conn.SetBaudRate(9600);  // the line time doubles: 262 bytes take 301 ms
    EXPECT_EQ(inside.CalculateTimeOut(262), 387u);
}

TEST_F(TransportFixture, ConsecutiveItemsThatAwaitNothingShareOneWriteWithTheRequestThatEndsIt) {
    const Bytes talk = Talk(), command = Command5(), request = ReadRequest();
    Queue(talk);
    Queue(command);
    Queue(request);
    ASSERT_TRUE(conn.ProcessQueue(ptrManual));
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(port.writes[0], Join({talk, command, request}));
    EXPECT_EQ(transmitted.size(), 3u);
    // The request is the item whose reply is awaited; its time-out is that of
    // its 6 bytes: 40 + 40 ms.
    EXPECT_EQ(Bytes(conn.GetCurTxItem().Bytes.begin(), conn.GetCurTxItem().Bytes.end()), request);
    EXPECT_EQ(conn.GetCurTxItem().TimeOut, 80u);
    EXPECT_TRUE(inside.IsTxTimerEnabled());
    EXPECT_EQ(inside.GetPendingSet().Format, ptIxenPacket1);
    vt.time.advanceMs(79);
    EXPECT_TRUE(replyLoss.empty());
    vt.time.advanceMs(1);
    ASSERT_EQ(replyLoss.size(), 1u);
    EXPECT_EQ(replyLoss[0].reason, ptrTxTimeOut);
}

TEST_F(TransportFixture, WithoutMergingEachItemIsItsOwnWriteAndTheNextWaitsForTheCompletion) {
    conn.CanMergeWrites = false;
    port.mode = FakeLinePort::WriteMode::Pending;
    const Bytes talk = Talk(), command = Command5();
    Queue(talk);
    Queue(command);
    conn.ProcessQueue(ptrManual);
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_TRUE(inside.GetTxBufferBusy());
    port.mode = FakeLinePort::WriteMode::Complete;
    port.CompleteWrite();  // the completion starts the next write
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[0], talk);
    EXPECT_EQ(port.writes[1], command);
    EXPECT_EQ(transmitted.back().reason, ptrWriteCompleted);
}

TEST_F(TransportFixture, AnItemWithoutReplyGetsTimeOutZeroAndMergesWhilstAnExplicitTimeOutEndsTheBatch) {
    Queue(Talk());                 // time-out from the length: 0, as it awaits nothing
    Queue(Command5(), 0, 30);      // awaits nothing but asks for 30 ms: ends the batch
    Queue(Talk());
    conn.ProcessQueue(ptrManual);
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(port.writes[0].size(), Talk().size() + Command5().size());
    EXPECT_EQ(conn.GetTxQue().size(), 1u);
    vt.time.advanceMs(30);  // the time-out ends; nothing was awaited, so the rest goes out
    EXPECT_EQ(port.writes.size(), 2u);
    EXPECT_TRUE(replyLoss.empty());
}

TEST_F(TransportFixture, ALostReplyIsReportedAndRetriedAtTheFrontUntilTheRetriesAreSpent) {
    const Bytes request = ReadRequest(), talk = Talk();
    ASSERT_TRUE(Send(request, 2));
    Queue(talk);  // queued behind: must wait until the request is given up
    vt.time.advanceMs(2 * 80);
    ASSERT_EQ(port.writes.size(), 3u);
    for (const Bytes& w : port.writes) EXPECT_EQ(w, request);
    vt.time.advanceMs(80);
    ASSERT_EQ(replyLoss.size(), 3u);
    EXPECT_EQ(replyLoss[0].retries, 2u);
    EXPECT_EQ(replyLoss[1].retries, 1u);
    EXPECT_EQ(replyLoss[2].retries, 0u);
    for (const ItemEvent& e : replyLoss) EXPECT_EQ(e.reason, ptrTxTimeOut);
    // After the third loss the request is given up and the talk request goes out.
    ASSERT_EQ(port.writes.size(), 4u);
    EXPECT_EQ(port.writes[3], talk);
    vt.time.advanceMs(1000);
    EXPECT_EQ(replyLoss.size(), 3u);
    EXPECT_TRUE(conn.GetTxQue().empty());
}

TEST_F(TransportFixture, TheAwaitedReplyEndsTheWaitAndTheNextRequestGoesOut) {
    const Bytes second = ReadRequest(0x11);
    ASSERT_TRUE(Send(ReadRequest(0x10), 3));
    ASSERT_TRUE(Send(second, 3));
    ASSERT_EQ(port.writes.size(), 1u);  // the second waits for the first reply
    Answer(ReadReply(0x10));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].flags & 3, 0);
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], second);
    EXPECT_TRUE(replyLoss.empty());
}

TEST_F(TransportFixture, NothingIsWrittenWhileBytesArriveOnAHalfDuplexLine) {
    port.Arrive({0x01, 0x02});  // the line is busy
    ASSERT_TRUE(Send(ReadRequest()));
    EXPECT_TRUE(port.writes.empty());
    port.Quiet();  // the line is free again: the request goes out, the garbage waits for its final pass
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_TRUE(lost.empty());
    vt.time.advanceMs(40);
    ASSERT_EQ(lost.size(), 1u);
}

TEST_F(TransportFixture, AClosingPortReportsTheAwaitedReplyAsLostAndEveryQueuedRequestAsDropped) {
    const Bytes second = ReadRequest(0x11), talk = Talk();
    ASSERT_TRUE(Send(ReadRequest(0x10), 5));
    ASSERT_TRUE(Send(second, 5, 250, 7));
    ASSERT_TRUE(Send(talk));
    conn.Close();
    ASSERT_EQ(replyLoss.size(), 1u);
    EXPECT_EQ(replyLoss[0].reason, ptrPortClosed);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].bytes, second);
    EXPECT_EQ(dropped[1].bytes, talk);
    for (const ItemEvent& e : dropped) EXPECT_EQ(e.reason, ptrPortClosed);
    EXPECT_TRUE(conn.GetTxQue().empty());
    EXPECT_FALSE(inside.IsTxTimerEnabled());
    // Not retried: nothing more is written, and sending is refused while closed.
    vt.time.advanceMs(1000);
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_FALSE(Send(ReadRequest()));
}

TEST_F(TransportFixture, SendingRefusesEmptyBytesAndTheTimerTakesOnlyRelativeDueTimes) {
    EXPECT_FALSE(conn.SendData(TTxBytes(), 0, false));
    EXPECT_FALSE(conn.SendData(nullptr, 0, 0));
    EXPECT_FALSE(conn.SendPacket(nullptr, true, 0));
    EXPECT_TRUE(conn.GetTxQue().empty());
    for (std::int64_t due : {std::int64_t(0), std::int64_t(10'000)}) {
        inside.SetTxTimeOut(due);
        EXPECT_FALSE(inside.IsTxTimerEnabled()) << due;
    }
    inside.SetTxTimeOut(-10'000);
    EXPECT_TRUE(inside.IsTxTimerEnabled());
}

TEST_F(TransportFixture, ARequestThePortRefusesToWriteWaitsItsTimeOutBeforeEachRetry) {
    port.mode = FakeLinePort::WriteMode::Refuse;
    ASSERT_TRUE(Send(ReadRequest(), 3));
    EXPECT_EQ(port.writeCalls, 1) << "no retry loop against a failing port";
    EXPECT_TRUE(replyLoss.empty());
    vt.time.advanceMs(80);
    EXPECT_EQ(replyLoss.size(), 1u);
    EXPECT_EQ(port.writeCalls, 2);
    vt.time.advanceMs(3 * 80);
    EXPECT_EQ(replyLoss.size(), 4u);
    EXPECT_EQ(port.writeCalls, 4);
    EXPECT_TRUE(conn.GetTxQue().empty());
}

TEST_F(TransportFixture, TheAwaitedReplyOfAWriteIsThatOfItsFirstFrameThatAwaitsOne) {
    const Bytes bytes = Join({Talk(), ReadRequest(0x12)});
    TIxenPacketsMsg msg;
    EXPECT_EQ(conn.GetPacketReply(msg, bytes.data(), unsigned(bytes.size())), 6u);
    EXPECT_EQ(msg.Format, ptIxenPacket1);
    IxenPacketMsg1_t_ id;
    id.Initialize(1, 0, 1, 0x12);
    EXPECT_EQ(msg.Reply.Slot(0), id.Value());
    const Bytes talkOnly = Join({Talk(), Talk()});
    conn.GetPacketReply(msg, talkOnly.data(), unsigned(talkOnly.size()));
    EXPECT_TRUE(msg.AwaitsNothing());
}

}  // namespace
