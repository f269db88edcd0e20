// Recognition of frames in a receive buffer. "Lost" bytes are those the caller
// skips before the found frame: Pos minus where the search started.
#include "Frames.h"
#include "protocol/IxenPacket.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testing_frames::Bytes;
using testing_frames::Concat;
using testing_frames::Frame1;
using testing_frames::Frame2;
using testing_frames::Id1;
using testing_frames::kNoId;
namespace Flag = PacketStateFlag;

struct Found {
    unsigned result, pos, length;
    TIxenPacketState state;
    TIxenPacketsMsg msg;
};

Found Recognize(TIxenPacketType type, const Bytes& buffer, unsigned from = 0, TIxenMsgStatusFlags mask = 0xFF,
                TIxenPacketsMsg awaited = TIxenPacketsMsg::None()) {
    Found f{0, from, 0, {0, 0}, awaited};
    f.result = IxenPacketsGetMethod[type](buffer.data(), unsigned(buffer.size()), f.pos, f.length, f.state, f.msg, mask);
    return f;
}

const Bytes kPageReply = Frame1(1, 0, 1, 0x10, testing_frames::Pattern(256));        // announces the OBD follow-up
const Bytes kLiveFrame = Frame1(1, 0, 3, 0x00, Bytes(120, 0x55));                    // data full of start bytes
const Bytes kAck = Frame1(1, 0, 4, 9, {0});

TEST(Recognizer, TooShortFindsNothing) {
    const Bytes five = {1, 2, 0x55, 4, 5};
    auto f = Recognize(ptIxenPacket1, five);
    EXPECT_EQ(f.state.Flags, Flag::NoneFound);
    EXPECT_EQ(f.pos, 2u);
    EXPECT_EQ(f.result, 2u);
    f = Recognize(ptIxenPacket1, {1, 2, 3, 4, 5});
    EXPECT_EQ(f.pos, 5u);
    const Bytes nine = {9, 9, 9, 9, 0x55, 9, 9, 9, 9};
    f = Recognize(ptIxenPacket2, nine);
    EXPECT_EQ(f.state.Flags, Flag::NoneFound);
    EXPECT_EQ(f.pos, 4u);
    f = Recognize(ptIxenPacket1, five, 99);  // a start beyond the buffer stays inside it
    EXPECT_EQ(f.pos, 5u);
}

TEST(Recognizer, GarbageThenFrame) {
    const Bytes garbage = {0x00, 0x13, 0x55, 0xFF, 0x55, 0x01, 0x02};
    const Bytes buffer = Concat({garbage, kPageReply});
    const auto f = Recognize(ptIxenPacket1, buffer);
    EXPECT_EQ(f.pos, garbage.size());  // the garbage is what the caller reports lost
    EXPECT_EQ(f.length, kPageReply.size());
    EXPECT_EQ(f.result, buffer.size());
    EXPECT_EQ(f.state.Flags, 0);
    EXPECT_EQ(f.state.CheckSum, 0);
    EXPECT_EQ(f.msg.Reply.Slot(0), Id1(4, 0, 6, 129));  // the frame's own follow-up
    EXPECT_EQ(f.msg.Format, ptIxenPacketNone);           // the format byte stays
}

TEST(Recognizer, FrameArrivingOneByteAtATime) {
    const Bytes frame = kPageReply;
    for (size_t n = 1; n < frame.size(); ++n) {
        const Bytes part(frame.begin(), frame.begin() + long(n));
        const auto f = Recognize(ptIxenPacket1, part);
        EXPECT_EQ(f.pos, 0u) << n;
        if (n < 6) {
            EXPECT_EQ(f.state.Flags, Flag::NoneFound) << n;
            EXPECT_EQ(f.result, 0u) << n;
        } else {
            EXPECT_EQ(f.state.Flags & (Flag::Incomplete | Flag::BadCheckSum), Flag::Incomplete | Flag::BadCheckSum) << n;
            EXPECT_EQ(f.length, frame.size()) << n;
            EXPECT_LT(f.result, n) << n;  // nothing after the frame start is consumed
        }
    }
    const auto f = Recognize(ptIxenPacket1, frame);
    EXPECT_EQ(f.state.Flags, 0);
    EXPECT_EQ(f.result, frame.size());
}

TEST(Recognizer, TwoFramesBackToBack) {
    const Bytes buffer = Concat({kAck, kLiveFrame});
    auto f = Recognize(ptIxenPacket1, buffer);
    EXPECT_EQ(f.pos, 0u);
    EXPECT_EQ(f.result, kAck.size());
    f = Recognize(ptIxenPacket1, buffer, f.result);
    EXPECT_EQ(f.pos, kAck.size());
    EXPECT_EQ(f.length, kLiveFrame.size());
    EXPECT_EQ(f.result, buffer.size());
    EXPECT_EQ(f.state.Flags & Flag::BadCheckSum, 0);
}

TEST(Recognizer, StartBytesInsideData) {
    // A good frame full of 0x55 is taken whole.
    auto f = Recognize(ptIxenPacket1, kLiveFrame);
    EXPECT_EQ(f.length, kLiveFrame.size());
    EXPECT_EQ(f.result, kLiveFrame.size());

    // A damaged frame hiding a good one in its data: the good one is found.
    Bytes outer = Frame1(1, 0, 3, 0x00, Concat({Bytes(10, 1), kAck, Bytes(10, 2)}));
    outer[2] ^= 0x40;
    f = Recognize(ptIxenPacket1, outer);
    EXPECT_EQ(f.pos, 6u + 10);
    EXPECT_EQ(f.length, kAck.size());
    EXPECT_EQ(f.result, f.pos + kAck.size());

    // Positions after a damaged frame's end are not examined in the same call.
    Bytes damaged = kAck;
    damaged[2] ^= 1;
    const Bytes buffer = Concat({damaged, kAck});
    f = Recognize(ptIxenPacket1, buffer);
    EXPECT_EQ(f.pos, 0u);
    EXPECT_EQ(f.state.Flags & Flag::BadCheckSum, Flag::BadCheckSum);
    EXPECT_EQ(f.result, damaged.size());
}

TEST(Recognizer, BadSum) {
    Bytes frame = kPageReply;
    frame[100] ^= 0x01;
    const auto f = Recognize(ptIxenPacket1, frame);
    EXPECT_EQ(f.pos, 0u);
    EXPECT_EQ(f.length, frame.size());
    EXPECT_EQ(f.state.Flags, Flag::BadCheckSum);
    EXPECT_EQ(f.state.CheckSum, 0x01);
    EXPECT_EQ(f.result, frame.size());
}

TEST(Recognizer, TruncatedFrame) {
    const Bytes part(kPageReply.begin(), kPageReply.begin() + 10);
    const auto f = Recognize(ptIxenPacket1, part);
    EXPECT_EQ(f.pos, 0u);
    EXPECT_EQ(f.length, 262u);
    EXPECT_EQ(f.state.Flags, Flag::Incomplete | Flag::BadCheckSum);
    EXPECT_EQ(f.result, 5u);  // after the last position that can hold a header
}

TEST(Recognizer, FrameOfTheOtherFormat) {
    const Bytes panel = Frame2(4, 1, 5, testing_frames::Pattern(55));
    auto f = Recognize(ptIxenPacket2, panel);
    EXPECT_EQ(f.state.Flags, Flag::NoFollowUp);
    EXPECT_EQ(f.result, panel.size());

    // While format-1 replies are awaited, it is marked as not awaited.
    TIxenPacketsMsg awaited{ptIxenPacket1, IxenPacketReplyMsg_t_::Make(Id1(1, 0, 1, 0x10), kNoId)};
    f = Recognize(ptIxenPacket2, panel, 0, 0xFF, awaited);
    EXPECT_EQ(f.state.Flags, Flag::NoFollowUp | Flag::NotAwaited);

    // The format-1 recogniser does not take it for a good frame.
    f = Recognize(ptIxenPacket1, panel);
    EXPECT_NE(f.state.Flags & (Flag::NotExpected | Flag::BadCheckSum | Flag::Incomplete), 0);

    // And the gap frame with its mark is one format-1 packet of 10 bytes.
    Bytes gap(10);
    reinterpret_cast<IxenPacketHeader1_t_*>(gap.data())->InitializeGapPacket(10, 0);
    reinterpret_cast<IxenPacketHeader1_t_*>(gap.data())->PrepareSend(10, true);
    f = Recognize(ptIxenPacket1, Concat({gap, panel}));
    EXPECT_EQ(f.length, 10u);
    EXPECT_EQ(f.state.Flags, Flag::NoFollowUp);  // the mark is outside the checksum
    EXPECT_EQ(f.result, 10u);
    f = Recognize(ptIxenPacket2, Concat({gap, panel}), f.result);
    EXPECT_EQ(f.pos, 10u);
    EXPECT_EQ(f.result, 10u + panel.size());
}

TEST(Recognizer, AwaitedRepliesAndMasks) {
    TIxenPacketsMsg awaited{ptIxenPacket1, IxenPacketReplyMsg_t_::Make(Id1(1, 0, 1, 0x10), kNoId)};
    auto f = Recognize(ptIxenPacket1, kPageReply, 0, 0xFF, awaited);
    EXPECT_EQ(f.state.Flags, 0);
    f = Recognize(ptIxenPacket1, kAck, 0, 0xFF, awaited);
    EXPECT_EQ(f.state.Flags, Flag::NotAwaited);
    EXPECT_EQ(f.result, kAck.size());

    // A damaged but awaited frame makes the awaited set be forgotten inside it:
    // a good frame in its data is then taken although it is not awaited.
    TIxenPacketsMsg live{ptIxenPacket1, IxenPacketReplyMsg_t_::Make(Id1(1, 0, 3, 10), kNoId)};
    Bytes outer = Frame1(1, 0, 3, 10, Concat({Bytes(4, 1), kAck, Bytes(4, 2)}));
    outer[2] ^= 0x10;
    f = Recognize(ptIxenPacket1, outer, 0, 0xFF, live);
    EXPECT_EQ(f.pos, 6u + 4);
    EXPECT_EQ(f.state.Flags, 0);

    // An unexpected frame is reported, but the caller may not consume past it.
    const Bytes unexpected = Frame1(1, 0, 1, 0x18, Bytes(10));
    f = Recognize(ptIxenPacket1, unexpected);
    EXPECT_EQ(f.state.Flags & Flag::NotExpected, Flag::NotExpected);
    EXPECT_EQ(f.state.Flags & Flag::BadCheckSum, 0);
    EXPECT_EQ(f.length, unexpected.size());

    // With flag 2 masked out an incomplete frame ranks like a complete one, so a
    // later complete frame inside it does not replace it.
    const Bytes part(kPageReply.begin(), kPageReply.begin() + 30);
    f = Recognize(ptIxenPacket1, part, 0, 0xF9);
    EXPECT_EQ(f.state.Flags & Flag::Incomplete, Flag::Incomplete);
}

// Random bytes: every call terminates, stays in the buffer and moves on.
TEST(Recognizer, RandomBytesAlwaysMoveOn) {
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        Bytes buffer(1 + rng() % 3000);
        for (auto& b : buffer) b = std::uint8_t(rng() % 4 == 0 ? 0x55 : rng());
        for (TIxenPacketType type : {ptIxenPacket1, ptIxenPacket2}) {
            unsigned at = 0;
            int calls = 0;
            while (at < buffer.size() && calls++ < 100000) {
                const auto f = Recognize(type, buffer, at, 0xFF);
                ASSERT_LE(f.result, buffer.size());
                ASSERT_LE(f.pos, buffer.size());
                if (f.state.Flags != Flag::NoneFound) {
                    ASSERT_LE(f.pos + std::min<size_t>(f.length, buffer.size() - f.pos), buffer.size());
                }
                if (f.result <= at) break;  // waits for more bytes
                at = f.result;
            }
        }
    }
}

}  // namespace
