// The receive side: replies split over reads, garbage, frames back to back,
// incomplete replies, and bytes that do not fit the receive buffer.
#include <fstream>
#include <iterator>

#include "transport/TransportFixture.h"
#include "harness/ProgramFolder.h"

namespace {

TEST_F(TransportFixture, AReplySplitOverThreeReadsIsDeliveredOnceWhenComplete) {
    ASSERT_TRUE(Send(ReadRequest(), 1));
    const Bytes reply = ReadReply();
    port.Arrive(Bytes(reply.begin(), reply.begin() + 100));
    port.Arrive(Bytes(reply.begin() + 100, reply.begin() + 200));
    EXPECT_TRUE(received.empty());
    port.Arrive(Bytes(reply.begin() + 200, reply.end()));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, reply);
    EXPECT_EQ(received[0].packetLength, 262u);
    EXPECT_TRUE(lost.empty());
    EXPECT_FALSE(inside.IsTxTimerEnabled());
    EXPECT_TRUE(conn.GetReceiveBuffer().empty());
}

TEST_F(TransportFixture, GarbageBeforeAFrameInOneReadIsReportedLostThenTheFrameIsDelivered) {
    ASSERT_TRUE(Send(ReadRequest()));
    const Bytes garbage{0x01, 0x02, 0x03, 0x04, 0x05};
    const Bytes reply = ReadReply();
    Answer(Join({garbage, reply}));
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].bytes, garbage);
    EXPECT_EQ(lost[0].bufferSize, garbage.size());
    EXPECT_EQ(lost[0].result, 13u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, reply);
}

TEST_F(TransportFixture, TwoFramesInOneReadGiveTwoEventsInOrder) {
    const Bytes first = ReadReply(0x10), second = ReadReply(0x11);
    Answer(Join({first, second}));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].bytes, first);
    EXPECT_EQ(received[1].bytes, second);
    EXPECT_TRUE(lost.empty());
}

TEST_F(TransportFixture, AReplyCutShortIsDeliveredIncompleteAfterTheWaitForItsRestAndTheRequestIsRetried) {
    const Bytes request = ReadRequest();
    ASSERT_TRUE(Send(request, 1));
    const Bytes reply = ReadReply();
    Answer(Bytes(reply.begin(), reply.begin() + 200));
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(inside.IsRxTimerEnabled());
    // The wait is the reply time-out of the 62 missing bytes: 6/5 of their
    // 35.5 ms line time plus 25 ms, 67.6 ms.
    vt.time.advanceMs(67);
    EXPECT_TRUE(received.empty());
    vt.time.advanceMs(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes.size(), 200u);
    EXPECT_EQ(received[0].packetLength, 262u);
    EXPECT_TRUE(received[0].flags & 2);
    ASSERT_EQ(replyLoss.size(), 1u);
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], request);
}

TEST_F(TransportFixture, BytesThatDoNotFitTheReceiveBufferAreReportedLostNotDroppedInSilence) {
    // Noise keeps the line busy, so nothing is flushed while it comes.
    const Bytes noise(300, 0x33);
    port.Arrive(noise);
    port.Arrive(noise);  // 222 fit, 78 do not
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].bytes.size(), 78u);
    EXPECT_TRUE(lost[0].errors & platform::CE_RXOVER);
    EXPECT_EQ(conn.GetReceiveBuffer().size(), TIxenConnection::ReceiveCapacity);
    port.Quiet();
    vt.time.advanceMs(40);  // the final pass gives up the rest
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[1].bytes.size(), 522u);
    EXPECT_TRUE(conn.GetReceiveBuffer().empty());
}

// A read that does not fit the buffer is processed piece by piece. When the
// first piece completes what was awaited, the busy reading ends at once; the
// piece after it must then be flushed by the receive timer, since the line
// reports no further change to quiet. The line below (a fuzzer's find) reads
// 58, 195 and 270 bytes while a page read of area 1 waits: the last read is
// one byte longer than the buffer's room.
TEST_F(TransportFixture, TheRestOfAReadThatOverfillsTheBufferIsFlushedWhenTheFirstPartEndsTheReply) {
    std::ifstream in(test_paths::SourceDir() + "/fuzz/corpus/transport/byte-left-in-buffer", std::ios::binary);
    const Bytes input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(input.size(), 525u);
    const Bytes line(input.begin() + 2, input.end());
    ASSERT_TRUE(Send(Frame1(0, false, 1, 0x11, 0), 2));
    port.Arrive(Bytes(line.begin(), line.begin() + 58));
    port.Arrive(Bytes(line.begin() + 58, line.begin() + 253));
    port.Arrive(Bytes(line.begin() + 253, line.end()));
    EXPECT_EQ(port.GetRxSpeed(), 0u);  // the reply's end stopped the busy reading
    EXPECT_EQ(conn.GetReceiveBuffer().size(), 1u);
    EXPECT_TRUE(inside.IsRxTimerEnabled());
    port.Quiet();
    vt.time.advanceMs(2000);
    std::size_t accounted = 0;
    for (const Received& r : received) accounted += r.bytes.size();
    for (const Lost& l : lost) accounted += l.bytes.size();
    EXPECT_EQ(accounted, line.size());
    EXPECT_TRUE(conn.GetReceiveBuffer().empty());
    ASSERT_FALSE(lost.empty());
    EXPECT_EQ(lost.back().bytes, Bytes{line.back()});
}

TEST_F(TransportFixture, LineErrorsTravelWithTheBytesTheyCameWith) {
    const Bytes reply = ReadReply();
    port.Arrive(Bytes(reply.begin(), reply.begin() + 10), platform::CE_FRAME);
    port.Arrive(Bytes(reply.begin() + 10, reply.end()));
    port.Arrive({0x01, 0x02}, platform::CE_RXPARITY);
    port.Quiet();
    vt.time.advanceMs(40);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].errors, platform::CE_FRAME);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].errors, platform::CE_RXPARITY);
}

TEST_F(TransportFixture, ErrorRangesAreCutToWhatStaysInTheBuffer) {
    inside.AddPacketErrors(1, 8, 4);
    inside.AddPacketErrors(2, 20, 3);
    inside.AddPacketErrors(0, 0, 100);  // no errors: no range
    EXPECT_EQ(inside.GetPacketErrors(0, 8), 0u);
    EXPECT_EQ(inside.GetPacketErrors(11, 10), 3u);
    EXPECT_EQ(inside.GetPacketErrors(9, 0), 0u);
    inside.RemovePacketErrors(10, 5);
    ASSERT_EQ(inside.GetPacketErrorItems().size(), 1u);
    EXPECT_EQ(inside.GetPacketErrorItems()[0].pos, 0u);
    EXPECT_EQ(inside.GetPacketErrorItems()[0].length, 2u);
    inside.RemovePacketErrors(1, 0);
    EXPECT_TRUE(inside.GetPacketErrorItems().empty());
}

}  // namespace

namespace {

// A complete frame of the other format that nobody expects waits while bytes
// are still arriving, and is handed on once the line is quiet.
TEST_F(TransportFixture, AnUnexpectedFrameOfTheOtherFormatWaitsForTheQuietLineThenIsDelivered) {
    ASSERT_TRUE(Send(ReadRequest(), 1));  // the pending set now names format 1
    Bytes f2(10, 0);
    auto* h = reinterpret_cast<IxenPacketHeader2_t_*>(f2.data());
    h->Initialize(7, 9, 200, 10);
    h->PrepareSend(unsigned(f2.size()), true);
    port.Arrive(f2);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(conn.GetReceiveBuffer().size(), f2.size());
    port.Quiet();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, f2);
    EXPECT_TRUE(received[0].flags & 0x10);
    EXPECT_TRUE(lost.empty());
}

}  // namespace

namespace {

// A reply its handler cannot use (too short to be what the request asked for) is lost as a damaged one is: the
// request goes out again while its retries last, then the loss is reported. A rejected packet that answers no
// request on the line leaves the request waiting for its own reply.
TEST_F(TransportFixture, AReplyItsHandlerRejectsIsLostAsADamagedOneIs) {
    const Bytes request = ReadRequest(), next = ReadRequest(0x11);
    bool reject = true;
    onPacket = [&](const Received&, bool&) {
        if (reject) conn.RejectReply();
    };
    ASSERT_TRUE(Send(request, 1));
    ASSERT_TRUE(Send(next, 0));

    // An answer to another request: nothing changes.
    Answer(ReadReply(0x12));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(replyLoss.empty());
    ASSERT_EQ(port.writes.size(), 1u);

    // The reply rejected: the request is retried at once, ahead of the next.
    Answer(ReadReply());
    ASSERT_EQ(replyLoss.size(), 1u);
    EXPECT_EQ(replyLoss[0].bytes, request);
    EXPECT_EQ(replyLoss[0].retries, 1u);
    EXPECT_EQ(replyLoss[0].reason, ptrRxIncome);
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], request);

    // Rejected again with no retry left: given up, the next request goes out.
    Answer(ReadReply());
    ASSERT_EQ(replyLoss.size(), 2u);
    EXPECT_EQ(replyLoss[1].retries, 0u);
    ASSERT_EQ(port.writes.size(), 3u);
    EXPECT_EQ(port.writes[2], next);

    // A reply taken as it is ends the wait for it.
    reject = false;
    Answer(ReadReply(0x11));
    EXPECT_EQ(replyLoss.size(), 2u);
    EXPECT_TRUE(conn.GetTxQue().empty());
    EXPECT_TRUE(conn.GetCurTxItem().AwaitsNothing());
    vt.time.advanceMs(1000);
    EXPECT_EQ(replyLoss.size(), 2u);
}

}  // namespace
