#pragma once
// Awaited replies of either packet format (TIxenPacketsMsg) and the free
// functions that fill, query and update them. The functions that look at a frame
// in a buffer take the buffer's size and treat a frame too short to hold its id
// like a missing one.
#include "protocol/IxenPacketIds1.h"
#include "protocol/IxenPacketIds2.h"

#include <cstdint>

enum TIxenPacketType : std::uint8_t { ptIxenPacket1 = 0, ptIxenPacket2 = 1 };
inline constexpr std::uint8_t ptIxenPacketNone = 255;

#pragma pack(push, 1)

// Two 16-bit ids (little-endian), slot 0 the newest; 0xFFFF marks an empty slot.
// Kept as bytes: inside the packed record below a 16-bit member would be misaligned.
struct IxenPacketReplyMsg_t_ {
    std::uint8_t Bytes[4];

    static constexpr std::uint16_t Empty = 0xFFFF;
    static IxenPacketReplyMsg_t_ Make(std::uint16_t slot0, std::uint16_t slot1) {
        IxenPacketReplyMsg_t_ r;
        r.SetSlot(0, slot0);
        r.SetSlot(1, slot1);
        return r;
    }
    std::uint16_t Slot(int i) const { return std::uint16_t(Bytes[2 * i] | Bytes[2 * i + 1] << 8); }
    void SetSlot(int i, std::uint16_t v) {
        Bytes[2 * i] = std::uint8_t(v);
        Bytes[2 * i + 1] = std::uint8_t(v >> 8);
    }
    void Clear() {
        SetSlot(0, Empty);
        SetSlot(1, Empty);
    }
    bool IsEmpty() const { return Slot(0) == Empty && Slot(1) == Empty; }
    int Count() const { return Slot(0) == Empty ? 0 : Slot(1) == Empty ? 1 : 2; }
    std::uint32_t Value() const { return std::uint32_t(Slot(0)) | std::uint32_t(Slot(1)) << 16; }

    IxenPacketReply1_t_ AsReply1() const;
    IxenPacketReply2_t_ AsReply2() const;
    static IxenPacketReplyMsg_t_ From(const IxenPacketReply1_t_& reply);
    static IxenPacketReplyMsg_t_ From(const IxenPacketReply2_t_& reply);
    bool operator==(const IxenPacketReplyMsg_t_&) const = default;
};

struct TIxenPacketsMsg {
    std::uint8_t Format;  // TIxenPacketType, or 255 for none
    IxenPacketReplyMsg_t_ Reply;

    static TIxenPacketsMsg None() { return TIxenPacketsMsg{ptIxenPacketNone, IxenPacketReplyMsg_t_::Make(0xFFFF, 0xFFFF)}; }
    bool AwaitsNothing() const { return Reply.IsEmpty(); }
    bool operator==(const TIxenPacketsMsg&) const = default;
};

#pragma pack(pop)

static_assert(sizeof(IxenPacketReplyMsg_t_) == 4 && sizeof(TIxenPacketsMsg) == 5);

// The id of the frame at the start of a buffer of size bytes: format 1 bytes 4-5,
// format 2 bytes 1-2; 0xFFFF (no id) for a null or too short buffer or another format.
std::uint16_t FrameId(const void* frame, unsigned size, unsigned format);

int ReplySlotIndex(const IxenPacketReplyMsg_t_& slots, std::uint16_t id);
bool ReplySlotsAdd(IxenPacketReplyMsg_t_& slots, std::uint16_t id);
bool ReplySlotsAddPacket(IxenPacketReplyMsg_t_& slots, const void* frame, unsigned size, unsigned format);
int ReplySlotsRemove(IxenPacketReplyMsg_t_& slots, std::uint16_t id);
int ReplySlotsRemovePacket(IxenPacketReplyMsg_t_& slots, const void* frame, unsigned size, unsigned format);

std::uint32_t PacketsMsgReply1(const TIxenPacketsMsg& msg);
std::uint32_t PacketsMsgReply2(const TIxenPacketsMsg& msg);
void PacketsMsgFromPacket1(TIxenPacketsMsg& msg, const void* frame, unsigned length, TProgMode1 mode);
void PacketsMsgFromPacket2(TIxenPacketsMsg& msg, const void* frame, unsigned length, TProgMode2 mode);
int PacketsMsgMatch1(const TIxenPacketsMsg& msg, const void* frame, unsigned size);
int PacketsMsgMatch2(const TIxenPacketsMsg& msg, const void* frame, unsigned size);
bool PacketsMsgCanTransmit(TIxenPacketsMsg& pending, const void* frame, unsigned size, unsigned format);
int PacketsMsgPacketReceived(TIxenPacketsMsg& set, const void* frame, unsigned size, unsigned format);
