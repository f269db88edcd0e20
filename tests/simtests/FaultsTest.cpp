// Every fault switch, on virtual time through the in-process link.
#include <gtest/gtest.h>

#include "SimClient.h"

namespace {

using namespace simtest;

// Arrival times are counted from virtual time zero, so without a delay fault the answer to the
// first request lands exactly at kDelay.
constexpr Micros kDelay = 2 * kMs;  // the bus's answer delay

// One chunk handed to the receiver and the virtual time it came; a split or paced answer produces
// several of these for one request.
struct Arrival {
    Micros at;
    Bytes bytes;
};

class Faults : public ::testing::Test {
protected:
    Faults() : client(config()) {
        // The receiver copies each chunk into an owned Bytes, so arrivals keeps the data after the
        // callback returns.
        client.link.setReceiver([this](ByteView b, Micros at) { arrivals.push_back({at, Bytes(b.begin(), b.end())}); });
    }
    static sim::BusConfig config() {
        // No OBD module is on the bus, and the response delay is fixed, so the timing checks below
        // can be stated in terms of kDelay.
        sim::BusConfig c;
        c.obdModule = false;
        c.responseDelay = kDelay;
        return c;
    }
    Bytes received() const {
        Bytes all;
        // Joins the chunks in arrival order, so an answer that came in pieces compares as one byte
        // string.
        for (const auto& a : arrivals) all.insert(all.end(), a.bytes.begin(), a.bytes.end());
        return all;
    }
    // The plain answer to a read of area 8, as it comes without faults.
    Bytes exchange(const Bytes& request, Micros wait = 100 * kMs) {
        // Clearing first makes received() hold only what arrives during this call's wait.
        arrivals.clear();
        client.link.write(request);
        client.link.advanceBy(wait);
        return received();
    }

    Client client;
    std::vector<Arrival> arrivals;
    const Bytes read8 = readRequest(8, 0);
};

// A byte sum of 0 over the whole frame is what a correct checksum gives; the bad-checksum tests
// look for a nonzero sum instead.
TEST_F(Faults, NoFaultOneFrameAfterTheAnswerDelay) {
    const Bytes got = exchange(read8);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].at, kDelay);
    EXPECT_EQ(got.size(), 262u);
    EXPECT_EQ(sim::byteSum(got), 0);
}

// The fault delay adds to the bus's own delay: 2 ms + 40 ms puts the single arrival at 42 ms.
TEST_F(Faults, Delay) {
    client.bus.faults().delay = 40 * kMs;
    exchange(read8);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].at, kDelay + 40 * kMs);
}

// Silence suppresses only the answer: the write still puts 77 into byte 10 of area 8, and clearing
// the flag brings answers back.
TEST_F(Faults, SilenceAnswersNothingButRequestsStillAct) {
    client.bus.faults().silent = true;
    EXPECT_TRUE(exchange(writeRequest(8, 10, Bytes{77})).empty());
    EXPECT_EQ(client.bus.master().memory().area(8)[10], 77);
    client.bus.faults().silent = false;
    EXPECT_EQ(exchange(read8).size(), 262u);
}

// dropAnswers counts down, one per answer: with 2, the first two reads get nothing and the third
// gets its full 262 bytes.
TEST_F(Faults, DropTheNextAnswers) {
    client.bus.faults().dropAnswers = 2;
    EXPECT_TRUE(exchange(read8).empty());
    EXPECT_TRUE(exchange(read8).empty());
    EXPECT_EQ(exchange(read8).size(), 262u);
}

// A badChecksum of 1 spoils one answer only: the length stays 262 and the next answer sums to 0
// again.
TEST_F(Faults, BadChecksumOnTheNextAnswer) {
    client.bus.faults().badChecksum = 1;
    Bytes got = exchange(read8);
    ASSERT_EQ(got.size(), 262u);
    EXPECT_NE(sim::byteSum(got), 0);
    EXPECT_EQ(sim::byteSum(exchange(read8)), 0);
}

TEST_F(Faults, BadChecksumOnAFormat2Answer) {
    client.bus.faults().badChecksum = 1;
    const Bytes got = exchange(request2(5, 4));
    ASSERT_EQ(got.size(), 65u);
    EXPECT_NE(sim::byteSum(got), 0);
    EXPECT_EQ(got[0], 0x55);
    EXPECT_EQ(sim::le16(got, 4), 65);  // only the checksum is wrong
}

// Truncation applies to one answer only; the following read is whole again.
TEST_F(Faults, TruncateTheNextAnswer) {
    client.bus.faults().truncateAfter = 20;
    EXPECT_EQ(exchange(read8).size(), 20u);
    EXPECT_EQ(exchange(read8).size(), 262u);
}

// The garbage bytes come first, 3 + 262 = 265, and the frame after them still sums to 0.
TEST_F(Faults, GarbageBeforeTheNextAnswer) {
    client.bus.faults().garbage = {0x55, 0x00, 0xAA};
    const Bytes got = exchange(read8);
    ASSERT_EQ(got.size(), 265u);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 3), (Bytes{0x55, 0x00, 0xAA}));
    EXPECT_EQ(sim::byteSum(ByteView(got).subspan(3)), 0);
    EXPECT_EQ(exchange(read8).size(), 262u);
}

// 262 bytes in pieces of 100 give 100, 100 and 62, each piece arriving splitGap after the one
// before.
TEST_F(Faults, SplitIntoPiecesWithPauses) {
    client.bus.faults().splitInto = 100;
    client.bus.faults().splitGap = 5 * kMs;
    const Bytes got = exchange(read8);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].bytes.size(), 100u);
    EXPECT_EQ(arrivals[1].bytes.size(), 100u);
    EXPECT_EQ(arrivals[2].bytes.size(), 62u);
    EXPECT_EQ(arrivals[1].at - arrivals[0].at, 5 * kMs);
    EXPECT_EQ(arrivals[2].at - arrivals[1].at, 5 * kMs);
    EXPECT_EQ(sim::byteSum(got), 0);
}

// The first request the predicate picks, here the write with context 2, still acts but turns
// silent on and clears silentFrom; the read before it was answered, and the read after it is not.
TEST_F(Faults, SilentFromTheRequestItPicksWhichStillActs) {
    client.bus.faults().silentFrom = [](const sim::Request& r) { return r.context() == 2; };
    EXPECT_EQ(exchange(read8).size(), 262u);
    EXPECT_TRUE(exchange(writeRequest(8, 10, Bytes{77})).empty());
    EXPECT_EQ(client.bus.master().memory().area(8)[10], 77);
    EXPECT_TRUE(exchange(read8).empty());
    EXPECT_TRUE(client.bus.faults().silent);
    EXPECT_FALSE(client.bus.faults().silentFrom);
}

TEST_F(Faults, ShortFramesOfOneKind) {
    // Area 8's answer: the master (type 1, context 1, first flag clear) with message 8 x 16 + 0.
    client.bus.faults().shortFrames = {0x22, 0x80, 20, 1};
    // The matching frame keeps its well-formed framing but carries only the first 20 bytes of area
    // 8, and only once.
    const auto cut = splitFrames(exchange(read8));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].data,
              Bytes(client.bus.master().memory().area(8).begin(), client.bus.master().memory().area(8).begin() + 20));
    EXPECT_EQ(sim::byteSum(cut[0].bytes), 0);  // a well-formed frame, only short
    EXPECT_EQ(exchange(read8).size(), 262u);
    // Frames of another kind keep their data.
    client.bus.faults().shortFrames = {0x22, 0x90, 20, 1};
    EXPECT_EQ(exchange(read8).size(), 262u);
    // A kind that matched no frame leaves the count at 1, so it is used up only by a match.
    EXPECT_EQ(client.bus.faults().shortFrames.count, 1u);
}

TEST_F(Faults, WrongSessionInLiveFramesOnly) {
    // The identification request sets the session to 0x10, which live frames would normally carry.
    exchange(request1(0, 0, Bytes{0x10}));
    client.bus.faults().wrongSession = true;
    const auto live = splitFrames(exchange(request1(3, 10)));
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NE(live[0].data[0], 0x10);
    EXPECT_EQ(sim::byteSum(live[0].bytes), 0);  // a well-formed frame with another session
    // wrongSession changes only live frames: a read of area 8 still returns the area unchanged.
    EXPECT_EQ(splitFrames(exchange(read8)).front().data, client.bus.master().memory().area(8));
}

// With echo on, the request's own bytes come back at time 0, before the answer, so 6 + 262 bytes
// arrive.
TEST_F(Faults, EchoOfEveryRequest) {
    client.bus.faults().echo = true;
    const Bytes got = exchange(read8);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].at, 0);
    EXPECT_EQ(arrivals[0].bytes, read8);
    EXPECT_EQ(got.size(), 6u + 262u);
    // Also a request that gets no answer comes back.
    const Bytes talk = request1(1, 0xF1);
    EXPECT_EQ(exchange(talk), talk);
}

// With hangUpAfter 2, the first request is answered; the second hangs up the link with no answer,
// later writes return false, and the bus logs only the two requests.
TEST_F(Faults, HangUp) {
    bool hungUp = false;
    client.link.setHangUpHandler([&] { hungUp = true; });
    client.bus.faults().hangUpAfter = 2;
    EXPECT_EQ(exchange(read8).size(), 262u);
    EXPECT_FALSE(hungUp);
    EXPECT_TRUE(exchange(read8).empty());
    EXPECT_TRUE(hungUp);
    EXPECT_FALSE(client.link.write(read8));
    EXPECT_EQ(client.bus.log().size(), 2u);
}

// Paced output delivers one byte per arrival: byte i lands at kDelay + (i + 1) byte periods.
TEST_F(Faults, PacedAnswersTakeAByteTimeEach) {
    client.bus.setBytePeriod(sim::kBytePeriod19200);
    const Bytes got = exchange(read8, 300 * kMs);
    ASSERT_EQ(got.size(), 262u);
    ASSERT_EQ(arrivals.size(), 262u);
    for (std::size_t i = 0; i < arrivals.size(); ++i)
        EXPECT_EQ(arrivals[i].at, kDelay + static_cast<Micros>(i + 1) * sim::kBytePeriod19200) << i;
    // A second request waits for the line to be free.
    arrivals.clear();
    client.link.write(read8);
    client.link.write(read8);
    client.link.advanceBy(400 * kMs);
    // Both answers arrive, 2 x 262, and the second starts one byte period after the first ends, so
    // it waited for the line.
    ASSERT_EQ(arrivals.size(), 524u);
    EXPECT_EQ(arrivals[262].at - arrivals[261].at, sim::kBytePeriod19200);
}

}  // namespace
