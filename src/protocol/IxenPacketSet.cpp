/*
 * Moves reply ids between the shared four-byte record and each format's reply type, and keeps a
 * pending set of at most two awaited ids. Sending a frame adds its id through
 * PacketsMsgCanTransmit, and receiving one removes the matching id and every older one through
 * PacketsMsgPacketReceived; the recognizer uses the Match functions. Each id comes from FrameId,
 * which reads the id bytes at the front of a frame. While ids are pending, a set holds ids of only
 * one format.
 */
#include "protocol/IxenPacketSet.h"

#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"

// The slot values are copied unchanged, so an empty slot stays 0xFFFF in every type.
IxenPacketReply1_t_ IxenPacketReplyMsg_t_::AsReply1() const {
    IxenPacketReply1_t_ r;
    r.Slot[0].SetValue(Slot(0));
    r.Slot[1].SetValue(Slot(1));
    return r;
}

IxenPacketReply2_t_ IxenPacketReplyMsg_t_::AsReply2() const {
    IxenPacketReply2_t_ r;
    r.Slot[0].SetValue(Slot(0));
    r.Slot[1].SetValue(Slot(1));
    return r;
}

IxenPacketReplyMsg_t_ IxenPacketReplyMsg_t_::From(const IxenPacketReply1_t_& reply) {
    return Make(reply.Slot[0].Value(), reply.Slot[1].Value());
}

IxenPacketReplyMsg_t_ IxenPacketReplyMsg_t_::From(const IxenPacketReply2_t_& reply) {
    return Make(reply.Slot[0].Value(), reply.Slot[1].Value());
}

std::uint16_t FrameId(const void* frame, unsigned size, unsigned format) {
    const auto* p = static_cast<const std::uint8_t*>(frame);
    if (p == nullptr) return IxenPacketReplyMsg_t_::Empty;
    // Byte 4 is the device byte and byte 5 the message, the same order as
    // IxenPacketMsg1_t_::Value.
    if (format == ptIxenPacket1 && size >= IxenPacketHeader1_t_::DataOffset) return std::uint16_t(p[4] | p[5] << 8);
    // Byte 1 is the message and byte 2 the device, the same order as IxenPacketMsgS2_t_::Value.
    if (format == ptIxenPacket2 && size >= IxenPacketHeader2_t_::DataOffset) return std::uint16_t(p[1] | p[2] << 8);
    return IxenPacketReplyMsg_t_::Empty;
}

// 0xFFFF is no id: it never matches, so it cannot take an empty slot for a
// match nor clear the slots in front of one.
int ReplySlotIndex(const IxenPacketReplyMsg_t_& slots, std::uint16_t id) {
    if (id == IxenPacketReplyMsg_t_::Empty) return -1;
    // Slot 1 is checked first, so an id held in both slots matches the older one, and removing it
    // then clears both.
    if (slots.Slot(1) == id) return 1;
    if (slots.Slot(0) == id) return 0;
    return -1;
}

// The newest id goes to slot 0 and the previous one moves to slot 1. Example: {A, empty} plus B
// gives {B, A}. A full set refuses the id, and duplicate ids are accepted.
bool ReplySlotsAdd(IxenPacketReplyMsg_t_& slots, std::uint16_t id) {
    if (id == IxenPacketReplyMsg_t_::Empty) return false;
    const bool used0 = slots.Slot(0) != IxenPacketReplyMsg_t_::Empty;
    const bool used1 = slots.Slot(1) != IxenPacketReplyMsg_t_::Empty;
    if (used0 && used1) return false;
    if (used0) slots.SetSlot(1, slots.Slot(0));
    slots.SetSlot(0, id);
    return true;
}

bool ReplySlotsAddPacket(IxenPacketReplyMsg_t_& slots, const void* frame, unsigned size, unsigned format) {
    return ReplySlotsAdd(slots, FrameId(frame, size, format));
}

// Returns how many ids are left. Example: from {B, A}, removing A leaves 0, and removing B leaves
// {A, empty}, so 1.
int ReplySlotsRemove(IxenPacketReplyMsg_t_& slots, std::uint16_t id) {
    // The matched slot goes, and every slot in front of it with it.
    const int index = ReplySlotIndex(slots, id);
    if (index == 1) {
        slots.Clear();
    } else if (index == 0) {
        slots.SetSlot(0, slots.Slot(1));
        slots.SetSlot(1, IxenPacketReplyMsg_t_::Empty);
    }
    return slots.Count();
}

int ReplySlotsRemovePacket(IxenPacketReplyMsg_t_& slots, const void* frame, unsigned size, unsigned format) {
    // A frame of no known format, such as 255, leaves the slots alone and reports 0.
    if (frame == nullptr || format > ptIxenPacket2) return 0;
    return ReplySlotsRemove(slots, FrameId(frame, size, format));
}

// Slot 0 goes in the low 16 bits. Another format gives 0xFFFFFFFF, which is both slots empty.
std::uint32_t PacketsMsgReply1(const TIxenPacketsMsg& msg) {
    return msg.Format == ptIxenPacket1 ? msg.Reply.Value() : 0xFFFFFFFFu;
}

std::uint32_t PacketsMsgReply2(const TIxenPacketsMsg& msg) {
    return msg.Format == ptIxenPacket2 ? msg.Reply.Value() : 0xFFFFFFFFu;
}

namespace {
// This is the inverse of IxenPacketReplyMsg_t_::Value.
IxenPacketReplyMsg_t_ fromValue(std::uint32_t v) { return IxenPacketReplyMsg_t_::Make(std::uint16_t(v), std::uint16_t(v >> 16)); }
}  // namespace

// Starts from the ids msg already awaits, if it is in format 1. The header check then sets the
// replies this frame calls for.
void PacketsMsgFromPacket1(TIxenPacketsMsg& msg, const void* frame, unsigned length, TProgMode1 mode) {
    IxenPacketReply1_t_ reply = fromValue(PacketsMsgReply1(msg)).AsReply1();
    if (frame != nullptr)
        static_cast<const IxenPacketHeader1_t_*>(frame)->IsPacketExpected(nullptr, &reply, length, mode);
    else
        reply.Clear();
    msg.Reply = IxenPacketReplyMsg_t_::From(reply);
    // A set that awaits nothing is marked with no format.
    msg.Format = msg.Reply.IsEmpty() ? ptIxenPacketNone : std::uint8_t(ptIxenPacket1);
}

void PacketsMsgFromPacket2(TIxenPacketsMsg& msg, const void* frame, unsigned length, TProgMode2 mode) {
    IxenPacketReply2_t_ reply = fromValue(PacketsMsgReply2(msg)).AsReply2();
    if (frame != nullptr)
        static_cast<const IxenPacketHeader2_t_*>(frame)->IsPacketExpected(nullptr, &reply, length, mode);
    else
        reply.Clear();
    msg.Reply = IxenPacketReplyMsg_t_::From(reply);
    msg.Format = msg.Reply.IsEmpty() ? ptIxenPacketNone : std::uint8_t(ptIxenPacket2);
}

// Returns the index of the matched slot, or -1 for another format or no match.
int PacketsMsgMatch1(const TIxenPacketsMsg& msg, const void* frame, unsigned size) {
    if (msg.Format != ptIxenPacket1) return -1;
    return ReplySlotIndex(msg.Reply, FrameId(frame, size, ptIxenPacket1));
}

int PacketsMsgMatch2(const TIxenPacketsMsg& msg, const void* frame, unsigned size) {
    if (msg.Format != ptIxenPacket2) return -1;
    return ReplySlotIndex(msg.Reply, FrameId(frame, size, ptIxenPacket2));
}

bool PacketsMsgCanTransmit(TIxenPacketsMsg& pending, const void* frame, unsigned size, unsigned format) {
    // Once the pending ids are gone, a frame of any format can start a new set.
    if (format != pending.Format && !pending.Reply.IsEmpty()) return false;
    if (!ReplySlotsAddPacket(pending.Reply, frame, size, format)) return false;
    pending.Format = std::uint8_t(format);
    return true;
}

// A frame of another format leaves the set as it is and reports the current count.
int PacketsMsgPacketReceived(TIxenPacketsMsg& set, const void* frame, unsigned size, unsigned format) {
    if (format != set.Format) return set.Reply.Count();
    return ReplySlotsRemovePacket(set.Reply, frame, size, format);
}
