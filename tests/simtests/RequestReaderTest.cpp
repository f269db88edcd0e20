// Finding the PC's frames in the byte stream, as the controller does.
#include <gtest/gtest.h>

#include "SimClient.h"
#include "sim/RequestReader.h"

namespace {

using namespace simtest;

// Takes every frame the reader can give now, stopping at the first empty result.
std::vector<sim::RawFrame> drain(sim::RequestReader& reader) {
    std::vector<sim::RawFrame> frames;
    while (auto f = reader.next()) frames.push_back(*f);
    return frames;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(RequestReader, GarbageBeforeAndFramesBackToBack) {
    const Bytes talk = request1(1, 0xF1);
    const std::uint8_t session = 0x2A;
    const Bytes identify = request1(0, 0, ByteView(&session, 1));
    sim::RequestReader reader;
    // The four leading bytes, the 0x55 among them, are all counted as dropped. The two frames
    // behind them come out whole and in order.
    reader.feed(cat({{0x00, 0x13, 0x55, 0x99}, talk, identify}), 0);
    const auto frames = drain(reader);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].bytes, talk);
    EXPECT_EQ(frames[1].bytes, identify);
    EXPECT_EQ(reader.pending(), 0u);
    EXPECT_EQ(reader.droppedBytes(), 4u);
}

TEST(RequestReader, FrameArrivingByteByByte) {
    const Bytes read = readRequest(8, 0);
    sim::RequestReader reader;
    for (std::size_t i = 0; i + 1 < read.size(); ++i) {
        // Each byte arrives at its own microsecond. No frame may come out before the last byte is
        // in.
        reader.feed(ByteView(&read[i], 1), static_cast<Micros>(i));
        EXPECT_FALSE(reader.next().has_value());
    }
    reader.feed(ByteView(&read.back(), 1), 10);
    auto frame = reader.next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->bytes, read);
}

TEST(RequestReader, SilenceMarkIsSkippedAndFormat2Follows) {
    // The silence request is a 6-byte format-1 frame. The four-letter mark behind it is skipped
    // without counting as dropped, and later frames are read in format 2.
    const Bytes gap = cat({request1(1, 0xF0), {'I', 'X', 'E', 'N'}});
    const Bytes info = request2(5, 4);
    sim::RequestReader reader;
    reader.feed(cat({gap, info}), 0);
    const auto frames = drain(reader);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].format, 1);
    EXPECT_EQ(frames[0].bytes.size(), 6u);
    EXPECT_EQ(frames[1].format, 2);
    EXPECT_EQ(frames[1].bytes, info);
    EXPECT_EQ(reader.droppedBytes(), 0u);
}

TEST(RequestReader, ShortFrameReadableInBothFormatsFollowsTheLineMode) {
    // Message 8 to device 4 without data reads as a whole frame of either format.
    const Bytes panelRead = request2(8, 4);
    ASSERT_EQ(sim::f1::packetLength(panelRead), 10u);
    sim::RequestReader reader;
    reader.feed(panelRead, 0);
    auto frames = drain(reader);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].format, 1);
    EXPECT_FALSE(reader.format2Mode());

    // The frames come out in order: silence request, panel read, talk request, panel read. Only
    // the mode set by the frame before decides the format of each panel read.
    reader.feed(cat({request1(1, 0xF0), {'I', 'X', 'E', 'N'}, panelRead, request1(1, 0xF1), panelRead}), 1);
    frames = drain(reader);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].format, 2);  // after the silence request
    EXPECT_EQ(frames[3].format, 1);  // after the talk request
}

TEST(RequestReader, CutFrameGivesWayToAWholeFrameBehindIt) {
    // After resize only 12 bytes remain of a frame whose header claims 40 data bytes.
    Bytes cut = request1(2, 0x8F, Bytes(40, 1));  // its header claims more than arrives
    cut.resize(12);
    const Bytes good = readRequest(8, 0);
    sim::RequestReader reader;
    reader.feed(cat({cut, good}), 0);
    const auto frames = drain(reader);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].bytes, good);
    // All 12 bytes of the cut frame count as dropped, since the whole frame behind it takes
    // precedence.
    EXPECT_EQ(reader.droppedBytes(), cut.size());
}

TEST(RequestReader, CutFrameAloneIsGivenUpAfterQuietTime) {
    Bytes cut = request1(2, 0x8F, Bytes(40, 1));
    cut.resize(12);
    // The quiet time is 50 ms. Pending bytes are given up once that long has passed after they
    // arrived.
    sim::RequestReader reader(50 * kMs);
    reader.feed(cut, 0);
    EXPECT_TRUE(drain(reader).empty());
    ASSERT_TRUE(reader.nextExpiry().has_value());
    // The expiry is the feed time of 0 plus the 50 ms quiet time.
    EXPECT_EQ(*reader.nextExpiry(), 50 * kMs);
    reader.expire(49 * kMs);
    EXPECT_EQ(reader.pending(), cut.size());
    // Expiry may give up the stuck bytes over more than one step, so the loop repeats until
    // nothing is pending.
    while (reader.pending() > 0) {
        reader.expire(50 * kMs);
        drain(reader);
    }
    EXPECT_FALSE(reader.nextExpiry().has_value());
    const Bytes later = readRequest(7, 0);
    // After the expiry, the reader takes a fresh frame normally.
    reader.feed(later, 60 * kMs);
    const auto frames = drain(reader);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].bytes, later);
}

TEST(RequestReader, FrameWithBadChecksumIsSkipped) {
    Bytes bad = readRequest(7, 0);
    // Flipping one bit breaks that frame's checksum. The valid frame right behind it must still
    // come through.
    bad[2] ^= 1;
    const Bytes good = readRequest(8, 0);
    sim::RequestReader reader;
    reader.feed(cat({bad, good}), 0);
    const auto frames = drain(reader);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].bytes, good);
}

}  // namespace
