/*
 * Packs the identifiers of packet format 1 into fixed-size records. IxenPacketDev1_t_ fits a
 * device type, a context and two flags into one byte. IxenPacketMsg1_t_ pairs that byte with a
 * message number, and the pair is handled as one 16-bit value. IxenPacketReply1_t_ holds two such
 * values, with 0xFFFF marking an empty slot, and its setters fill slot 0 first. The packing and
 * the static_assert fix the three records at 1, 2 and 4 bytes.
 */
#pragma once
// Identifiers of packet format 1, built from header bytes 4 (device byte) and 5
// (message): the device byte, the message id and the pair of awaited replies.
#include <cstdint>

using TDevType1 = std::uint8_t;     // 0 PC, 1 master, 2 slave, 4 OBD module
using TDevContext1 = std::uint8_t;  // 0..7
using TBool8 = std::uint8_t;        // any non-zero value is true
using TProgMode1 = std::uint8_t;    // 1 boot, 255 any, others normal

#pragma pack(push, 1)

struct IxenPacketDev1_t_ {
    std::uint8_t Value;

    void Initialize() { Value = 0; }
    void Initialize(TDevType1 type, TBool8 first, TDevContext1 context) { Initialize(type, first, 0, context); }
    void Initialize(TDevType1 type, TBool8 first, TBool8 second, TDevContext1 context) {
        // Type goes to bits 7-5, context to bits 3-1 (modulo 8 through the 0x0E mask), first to
        // bit 0 and second to bit 4; any non-zero flag sets its bit. Example: type 1, context 3,
        // first true, second false gives 32 + 6 + 1 = 39 (0x27). A type above 7 is lost when the
        // sum is cut to 8 bits.
        Value = std::uint8_t(type * 32 + ((context * 2) & 0x0E) + (first ? 1 : 0) + (second ? 0x10 : 0));
    }
    void Set(const IxenPacketDev1_t_& other) { Value = other.Value; }

    // Reverses the packing: 0x27 gives type 1.
    TDevType1 Type() const { return TDevType1(Value >> 5); }
    // 0x27 shifted right once is 0x13, and masked with 7 that gives context 3.
    TDevContext1 Context() const { return TDevContext1((Value >> 1) & 7); }
    bool First() const { return Value & 1; }
    bool Second() const { return Value & 0x10; }
};

struct IxenPacketMsg1_t_ {
    IxenPacketDev1_t_ Dev;
    std::uint8_t Message;

    static constexpr std::uint16_t Empty = 0xFFFF;

    void Initialize(TDevType1 type, TBool8 first, TDevContext1 context, std::uint8_t message) {
        Initialize(type, first, 0, context, message);
    }
    void Initialize(TDevType1 type, TBool8 first, TBool8 second, TDevContext1 context, std::uint8_t message) {
        Dev.Initialize(type, first, second, context);
        Message = message;
    }
    void Set(const IxenPacketMsg1_t_& other) { *this = other; }
    // Device byte + 256 x message: the 16-bit form compared and stored in slots.
    std::uint16_t Value() const { return std::uint16_t(Dev.Value | Message << 8); }
    // The low byte is the device byte and the high byte the message, so SetValue(0xFFFF) writes
    // 0xFF to both, which is the empty mark.
    void SetValue(std::uint16_t v) {
        Dev.Value = std::uint8_t(v);
        Message = std::uint8_t(v >> 8);
    }
    // Compares the device byte and the message together, so ids with the same message from another
    // device or context differ.
    bool operator==(const IxenPacketMsg1_t_& other) const { return Value() == other.Value(); }
    bool operator!=(const IxenPacketMsg1_t_& other) const { return !(*this == other); }
};

// Two awaited message ids, slot 0 first; 0xFFFF marks an empty slot.
struct IxenPacketReply1_t_ {
    IxenPacketMsg1_t_ Slot[2];

    void Clear() {
        Slot[0].SetValue(IxenPacketMsg1_t_::Empty);
        Slot[1].SetValue(IxenPacketMsg1_t_::Empty);
    }
    void Initialize() { Clear(); }
    void Initialize(TDevType1 type, TBool8 first, TDevContext1 context, std::uint8_t message) {
        Initialize(type, first, 0, context, message);
    }
    // Clear runs first so that slot 1 is empty and exactly one reply is awaited.
    void Initialize(TDevType1 type, TBool8 first, TBool8 second, TDevContext1 context, std::uint8_t message) {
        Clear();
        Slot[0].Initialize(type, first, second, context, message);
    }
    // Both slots are overwritten, so no Clear is needed; the second flag is always 0 here.
    void Initialize(TDevType1 type0, TBool8 first0, TDevContext1 context0, std::uint8_t message0, TDevType1 type1,
                    TBool8 first1, TDevContext1 context1, std::uint8_t message1) {
        Slot[0].Initialize(type0, first0, context0, message0);
        Slot[1].Initialize(type1, first1, context1, message1);
    }
    bool IsEmpty() const { return Slot[0].Value() == IxenPacketMsg1_t_::Empty && Slot[1].Value() == IxenPacketMsg1_t_::Empty; }
    // Depends on slot 0 being filled first: when slot 0 is empty this returns 0 without looking at
    // slot 1.
    int Count() const {
        if (Slot[0].Value() == IxenPacketMsg1_t_::Empty) return 0;
        return Slot[1].Value() == IxenPacketMsg1_t_::Empty ? 1 : 2;
    }
    void Set(const IxenPacketReply1_t_& other) { *this = other; }
    bool operator==(const IxenPacketReply1_t_& other) const {
        return Slot[0] == other.Slot[0] && Slot[1] == other.Slot[1];
    }
    bool operator!=(const IxenPacketReply1_t_& other) const { return !(*this == other); }
};

#pragma pack(pop)

// The sizes checked here are the ones the packing produces: one device byte, a byte pair, and two
// byte pairs.
static_assert(sizeof(IxenPacketDev1_t_) == 1 && sizeof(IxenPacketMsg1_t_) == 2 && sizeof(IxenPacketReply1_t_) == 4);
