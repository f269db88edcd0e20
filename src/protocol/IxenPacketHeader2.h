#pragma once
// Packet format 2: a 10-byte header with source, destination and a 16-bit total
// length, followed by up to 65,525 coded data bytes; used in place over the
// frame buffer. As for format 1, `size` is the number of buffer bytes from the
// header's first byte on; nothing beyond it is read or written.
#include "protocol/IxenPacketIds2.h"

#include <cstdint>

#pragma pack(push, 1)

struct IxenPacketHeader2_t_ {
    static constexpr std::uint8_t StartConstant = 0x55;
    static constexpr unsigned DataOffset = 10;
    static constexpr unsigned PacketLength_MIN = 10;
    static constexpr unsigned PacketLength_MAX = 65535;
    static constexpr unsigned DataLength_MAX = 65525;
    static constexpr std::uint8_t Key_MIN = 1;
    static constexpr std::uint8_t Key_MAX = 255;
    static constexpr std::uint8_t ValidCheckSum = 0;

    std::uint8_t Start;
    TDevContext2 Message;
    TDevType2 Source;
    TDevType2 Destination;
    std::uint8_t Length[2];  // total packet length, little-endian
    std::uint8_t SubIndex;
    std::uint8_t Reserved;
    std::uint8_t Key;
    std::uint8_t CheckSum;

    void Initialize(TDevType2 source, TDevType2 destination, TDevContext2 message, std::uint16_t length);
    std::uint16_t GetLength() const { return std::uint16_t(Length[0] | Length[1] << 8); }
    void SetLength(std::uint16_t n) {
        Length[0] = std::uint8_t(n);
        Length[1] = std::uint8_t(n >> 8);
    }
    std::uint16_t GetDataLength() const { return GetLength() > DataOffset ? std::uint16_t(GetLength() - DataOffset) : 0; }
    void SetDataLength(std::uint16_t n) { SetLength(n < DataLength_MAX ? std::uint16_t(n + DataOffset) : 0xFFFF); }
    bool IsValid() const { return Start == StartConstant && GetLength() >= PacketLength_MIN; }
    void CreateKey();
    // The frame's id (message, source) as compared with awaited replies.
    IxenPacketMsgS2_t_ MessageId() const { return IxenPacketMsgS2_t_{Message, Source}; }

    std::uint8_t CheckSumCalc(unsigned size) const;
    void CheckSumNegCalc(unsigned size);
    bool IsCheckSumValid(unsigned size) const { return IsCheckSumValid(CheckSumCalc(size)); }
    static bool IsCheckSumValid(std::uint8_t sum) { return sum == ValidCheckSum; }

    static void Encode(void* dst, const void* src, unsigned n, std::uint8_t key);
    static void Decode(void* dst, const void* src, unsigned n, std::uint8_t key);
    void Encode(unsigned size);
    void Decode(unsigned size);

    void PrepareSend(unsigned size, bool newKey);
    bool RetreiveData(unsigned size);
    bool RetreiveData(unsigned size, void* out, unsigned outSize) const;

    bool IsReplyValid(const IxenPacketHeader2_t_& reply) const;
    // Acceptance (see IxenPacketAcceptance2.cpp); below 10 bytes nothing is accepted.
    bool IsPacketExpected(unsigned* PacketLength, IxenPacketReply2_t_* Reply, unsigned ReceivedLength, TProgMode2 Mode) const;

    unsigned DataBytesWithin(unsigned size) const;
    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(this); }
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
};

#pragma pack(pop)

static_assert(sizeof(IxenPacketHeader2_t_) == IxenPacketHeader2_t_::DataOffset);
