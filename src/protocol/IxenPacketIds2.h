/*
 * Format-2 identifiers as plain byte fields: a device pair, a two-byte message id (message, then
 * device) that is compared as one 16-bit value, a three-byte message record, and a reply record of
 * two ids in which 0xFFFF marks an empty slot. The reply record keeps the same rules as format 1:
 * the one-id Initialize empties slot 1, the two-id form overwrites both slots, and Count expects
 * slot 0 to be filled first. The packing and the static_assert fix the sizes.
 */
#pragma once
// Identifiers of packet format 2: device pairs, message ids (message, device)
// and the pair of awaited replies.
#include <cstdint>

using TDevType2 = std::uint8_t;     // device number on the bus: 1 the PC, 4 the switch panel
using TDevContext2 = std::uint8_t;  // message code
using TProgMode2 = std::uint8_t;    // 0 normal, 255 any, others boot

#pragma pack(push, 1)

struct IxenPacketDev2_t_ {
    TDevType2 First;
    TDevType2 Second;

    void Initialize() { First = Second = 0; }
    void Initialize(TDevType2 first, TDevType2 second) {
        First = first;
        Second = second;
    }
};

struct IxenPacketMsgS2_t_ {
    TDevContext2 Message;
    TDevType2 Device;

    static constexpr std::uint16_t Empty = 0xFFFF;

    // The parameters come as device, then message, but the fields are stored message first.
    // Example: device 4 with message 0x21 has Value 0x0421.
    void Initialize(TDevType2 device, TDevContext2 message) {
        Message = message;
        Device = device;
    }
    void Set(const IxenPacketMsgS2_t_& other) { *this = other; }
    // Message + 256 x device: the 16-bit form compared and stored in slots.
    std::uint16_t Value() const { return std::uint16_t(Message | Device << 8); }
    // The low byte goes to Message and the high byte to Device, so SetValue(Empty) sets both to
    // 0xFF.
    void SetValue(std::uint16_t v) {
        Message = std::uint8_t(v);
        Device = std::uint8_t(v >> 8);
    }
    bool operator==(const IxenPacketMsgS2_t_& other) const { return Value() == other.Value(); }
    bool operator!=(const IxenPacketMsgS2_t_& other) const { return !(*this == other); }
};

struct IxenPacketMsg2_t_ {
    TDevContext2 Message;
    TDevType2 First;
    TDevType2 Second;

    // The argument order is (first, second, message), so this gives First 0, Second 0 and Message
    // 0xFF.
    void Initialize() { Initialize(0, 0, 0xFF); }
    void Initialize(TDevType2 first, TDevType2 second, TDevContext2 message) {
        Message = message;
        First = first;
        Second = second;
    }
    void Initialize(const IxenPacketMsg2_t_& other) { *this = other; }
};

struct IxenPacketReply2_t_ {
    IxenPacketMsgS2_t_ Slot[2];

    void Clear() {
        Slot[0].SetValue(IxenPacketMsgS2_t_::Empty);
        Slot[1].SetValue(IxenPacketMsgS2_t_::Empty);
    }
    void Initialize() { Clear(); }
    // Clear runs first so that only slot 0 holds an id.
    void Initialize(TDevType2 device, TDevContext2 message) {
        Clear();
        Slot[0].Initialize(device, message);
    }
    // Both slots are written, so the old contents do not matter.
    void Initialize(TDevType2 device0, TDevContext2 message0, TDevType2 device1, TDevContext2 message1) {
        Slot[0].Initialize(device0, message0);
        Slot[1].Initialize(device1, message1);
    }
    bool IsEmpty() const { return Slot[0].Value() == IxenPacketMsgS2_t_::Empty && Slot[1].Value() == IxenPacketMsgS2_t_::Empty; }
    // With slot 0 empty this returns 0 whatever slot 1 holds.
    int Count() const {
        if (Slot[0].Value() == IxenPacketMsgS2_t_::Empty) return 0;
        return Slot[1].Value() == IxenPacketMsgS2_t_::Empty ? 1 : 2;
    }
    void Set(const IxenPacketReply2_t_& other) { *this = other; }
    bool operator==(const IxenPacketReply2_t_& other) const { return Slot[0] == other.Slot[0] && Slot[1] == other.Slot[1]; }
    bool operator!=(const IxenPacketReply2_t_& other) const { return !(*this == other); }
};

#pragma pack(pop)

// The format-2 message record takes three bytes and the others two or four, all without padding.
static_assert(sizeof(IxenPacketDev2_t_) == 2 && sizeof(IxenPacketMsgS2_t_) == 2 && sizeof(IxenPacketMsg2_t_) == 3 &&
              sizeof(IxenPacketReply2_t_) == 4);
