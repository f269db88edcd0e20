// Awaited-reply records: slots, matching, the pending set.
#include "Frames.h"
#include "protocol/IxenPacketSet.h"

#include <gtest/gtest.h>

namespace {

using testing_frames::Bytes;
using testing_frames::Frame1;
using testing_frames::Frame2;
using testing_frames::Id1;
using testing_frames::kNoId;

// Three distinct ids used as slot contents in the tests below.
constexpr std::uint16_t A = 0x1022, B = 0x1124, C = 0x0241;

// Slot 0 is the newest entry; ReplySlotsAdd pushes the old slot 0 into slot 1.
IxenPacketReplyMsg_t_ Slots(std::uint16_t s0, std::uint16_t s1) { return IxenPacketReplyMsg_t_::Make(s0, s1); }

// ReplySlotsRemove returns how many ids remain. Removing the id in slot 1 also clears slot 0,
// while removing slot 0 shifts slot 1 down. For example, removing B from (B, A) leaves (A, none)
// and returns 1.
TEST(PacketSet, AddAndRemove) {
    auto s = Slots(kNoId, kNoId);
    EXPECT_TRUE(ReplySlotsAdd(s, A));
    EXPECT_TRUE(ReplySlotsAdd(s, B));
    EXPECT_EQ(s, Slots(B, A));
    // With both slots full, the add fails and the record stays as it was.
    EXPECT_FALSE(ReplySlotsAdd(s, C));
    EXPECT_EQ(s, Slots(B, A));
    EXPECT_FALSE(ReplySlotsAdd(s, kNoId));

    auto r = Slots(B, A);
    EXPECT_EQ(ReplySlotsRemove(r, A), 0);  // slot 1 takes slot 0 with it
    EXPECT_EQ(r, Slots(kNoId, kNoId));
    r = Slots(B, A);
    EXPECT_EQ(ReplySlotsRemove(r, B), 1);
    EXPECT_EQ(r, Slots(A, kNoId));
    // An id that is not present changes nothing, and the call still reports the one remaining id.
    EXPECT_EQ(ReplySlotsRemove(r, C), 1);

    // An empty slot 0 in front of a filled slot 1 is filled without disturbing slot 1.
    auto holed = Slots(kNoId, A);
    EXPECT_TRUE(ReplySlotsAdd(holed, C));
    EXPECT_EQ(holed, Slots(C, A));
}

// When both slots hold the same id, the match reported is slot 1, so slot 1 wins over slot 0.
TEST(PacketSet, SlotIndex) {
    EXPECT_EQ(ReplySlotIndex(Slots(A, A), A), 1);
    EXPECT_EQ(ReplySlotIndex(Slots(A, B), A), 0);
    EXPECT_EQ(ReplySlotIndex(Slots(A, B), C), -1);
    // No id never matches, so it cannot clear the record.
    EXPECT_EQ(ReplySlotIndex(Slots(A, kNoId), kNoId), -1);
    // Removing the no-id value leaves the record unchanged and reports its one id.
    auto s = Slots(A, kNoId);
    EXPECT_EQ(ReplySlotsRemove(s, kNoId), 1);
    EXPECT_EQ(s, Slots(A, kNoId));
}

TEST(PacketSet, FramesInBuffers) {
    const Bytes reply1 = Frame1(1, 0, 1, 0x10, Bytes(256));
    const Bytes reply2 = Frame2(4, 1, 5, Bytes(55));
    auto s = Slots(kNoId, kNoId);
    EXPECT_TRUE(ReplySlotsAddPacket(s, reply1.data(), unsigned(reply1.size()), ptIxenPacket1));
    EXPECT_EQ(s.Slot(0), Id1(1, 0, 1, 0x10));
    EXPECT_FALSE(ReplySlotsAddPacket(s, reply1.data(), 5, ptIxenPacket1));  // too short to hold its id
    EXPECT_FALSE(ReplySlotsAddPacket(s, nullptr, 100, ptIxenPacket1));
    EXPECT_FALSE(ReplySlotsAddPacket(s, reply1.data(), 100, 7));
    // A null buffer or an unknown type returns 0, the same count as an emptied record, so 0 alone
    // does not tell the two apart.
    EXPECT_EQ(ReplySlotsRemovePacket(s, nullptr, 0, ptIxenPacket1), 0);
    EXPECT_EQ(ReplySlotsRemovePacket(s, reply1.data(), unsigned(reply1.size()), 3), 0);
    EXPECT_EQ(ReplySlotsRemovePacket(s, reply1.data(), unsigned(reply1.size()), ptIxenPacket1), 0);

    // Matching works by format: a format-1 match against a format-2 record fails, and the reply
    // value that does not belong to the record's format is all ones.
    TIxenPacketsMsg m{ptIxenPacket2, Slots(testing_frames::Id2(4, 5), kNoId)};
    EXPECT_EQ(PacketsMsgMatch2(m, reply2.data(), unsigned(reply2.size())), 0);
    EXPECT_EQ(PacketsMsgMatch1(m, reply2.data(), unsigned(reply2.size())), -1);
    EXPECT_EQ(PacketsMsgMatch2(m, reply2.data(), 9), -1);
    EXPECT_EQ(PacketsMsgReply1(m), 0xFFFFFFFFu);
    EXPECT_EQ(PacketsMsgReply2(m), m.Reply.Value());
}

// A read frame makes the record await that frame's reply id, while a frame that expects no reply
// resets the record to None.
TEST(PacketSet, FromPacket) {
    TIxenPacketsMsg m = TIxenPacketsMsg::None();
    const Bytes read = Frame1(0, 0, 1, 0x10, {});
    PacketsMsgFromPacket1(m, read.data(), unsigned(read.size()), 255);
    EXPECT_EQ(m.Format, ptIxenPacket1);
    EXPECT_EQ(m.Reply, Slots(Id1(1, 0, 1, 0x10), kNoId));

    const Bytes restart = Frame1(0, 0, 4, 12, {1});
    PacketsMsgFromPacket1(m, restart.data(), unsigned(restart.size()), 255);
    EXPECT_EQ(m, TIxenPacketsMsg::None());

    const Bytes info = Frame2(1, 4, 5, {});
    PacketsMsgFromPacket2(m, info.data(), unsigned(info.size()), 255);
    EXPECT_EQ(m.Format, ptIxenPacket2);
    EXPECT_EQ(m.Reply, Slots(testing_frames::Id2(4, 5), kNoId));
}

// While format-1 replies are pending, a format-2 frame may not be sent. A format-1 frame is
// accepted and its id is added in front.
TEST(PacketSet, PendingSet) {
    const Bytes f1 = Frame1(0, 0, 1, 0x10, {});
    const Bytes f2 = Frame2(1, 4, 5, {});
    TIxenPacketsMsg pending{ptIxenPacket1, Slots(A, kNoId)};
    EXPECT_FALSE(PacketsMsgCanTransmit(pending, f2.data(), unsigned(f2.size()), ptIxenPacket2));
    EXPECT_EQ(pending, (TIxenPacketsMsg{ptIxenPacket1, Slots(A, kNoId)}));
    EXPECT_TRUE(PacketsMsgCanTransmit(pending, f1.data(), unsigned(f1.size()), ptIxenPacket1));
    EXPECT_EQ(pending.Reply, Slots(Id1(0, 0, 1, 0x10), A));

    TIxenPacketsMsg empty = TIxenPacketsMsg::None();
    EXPECT_TRUE(PacketsMsgCanTransmit(empty, f2.data(), unsigned(f2.size()), ptIxenPacket2));
    EXPECT_EQ(empty.Format, ptIxenPacket2);

    TIxenPacketsMsg set{ptIxenPacket1, Slots(B, Id1(1, 0, 1, 0x10))};
    const Bytes reply = Frame1(1, 0, 1, 0x10, Bytes(256));
    // A frame of the other format leaves both ids pending (2). The awaited reply sits in slot 1,
    // so receiving it clears both slots (0).
    EXPECT_EQ(PacketsMsgPacketReceived(set, f2.data(), unsigned(f2.size()), ptIxenPacket2), 2);
    EXPECT_EQ(PacketsMsgPacketReceived(set, reply.data(), unsigned(reply.size()), ptIxenPacket1), 0);
}

}  // namespace
