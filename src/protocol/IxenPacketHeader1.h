#pragma once
// Packet format 1: a 6-byte header followed by 0..1023 data bytes, used in
// place over the frame buffer. Every operation that reaches past the header
// takes `size`, the number of bytes of the buffer from the header's first byte
// on, and never reads or writes beyond it, whatever length the header states.
#include "protocol/IxenPacketIds1.h"

#include <cstdint>

#pragma pack(push, 1)

struct IxenPacketHeader1_t_ {
    static constexpr std::uint8_t StartConstant = 0x55;
    static constexpr unsigned DataOffset = 6;
    static constexpr unsigned PacketLength_MIN = 6;
    static constexpr unsigned PacketLength_MAX = 1029;
    static constexpr unsigned DataLength_MAX = 1023;
    static constexpr std::uint8_t Key_MIN = 1;
    static constexpr std::uint8_t Key_MAX = 63;
    static constexpr std::uint8_t ValidCheckSum = 0;

    // The coding seed table, indexed by the whole of header byte 1; a constant of
    // the controller maker, compiled in from the resource "KeyTranslator".
    struct KeyTable {
        std::uint8_t operator[](unsigned keyByte) const;
    };
    static constexpr KeyTable KeyTranslator{};

    std::uint8_t Start;
    std::uint8_t KeyLength;  // key in bits 7-2, data length bits 9-8 in bits 1-0
    std::uint8_t CheckSum;
    std::uint8_t LengthLow;
    IxenPacketDev1_t_ Dev;
    std::uint8_t Message;

    // --- header fields ---
    std::uint16_t GetDataLength() const { return std::uint16_t((KeyLength & 3) << 8 | LengthLow); }
    std::uint16_t GetPacketLength() const { return std::uint16_t(GetDataLength() + DataOffset); }
    void SetDataLength(std::uint16_t n);
    void SetPacketLength(std::uint16_t n);
    bool IsValid() const { return Start == StartConstant; }
    std::uint8_t GetKey() const { return KeyLength >> 2; }
    void CreateKey();
    // The frame's id (device byte, message) as compared with awaited replies.
    IxenPacketMsg1_t_ MessageId() const { return IxenPacketMsg1_t_{Dev, Message}; }

    void Initialize() { Initialize(this); }
    static void Initialize(IxenPacketHeader1_t_* h);
    void Initialize(TDevType1 type, TDevContext1 context, std::uint8_t message, std::uint16_t dataLength) {
        Initialize(this, type, context, message, dataLength);
    }
    static void Initialize(IxenPacketHeader1_t_* h, TDevType1 type, TDevContext1 context, std::uint8_t message,
                           std::uint16_t dataLength);
    void Initialize(TDevType1 type, TBool8 first, TBool8 second, TDevContext1 context, std::uint8_t message,
                    std::uint16_t dataLength, std::uint8_t key) {
        Initialize(this, type, first, second, context, message, dataLength, key);
    }
    static void Initialize(IxenPacketHeader1_t_* h, TDevType1 type, TBool8 first, TBool8 second,
                           TDevContext1 context, std::uint8_t message, std::uint16_t dataLength, std::uint8_t key);

    // --- checksum: the 8-bit sum of the whole packet is 0 on a valid frame ---
    static std::uint8_t CheckSum8Calc(const void* p, unsigned n);
    std::uint8_t CheckSumCalc(unsigned size) const;
    void CheckSumNegCalc(unsigned size);
    bool IsCheckSumValid(unsigned size) const { return IsCheckSumValid(CheckSumCalc(size)); }
    static bool IsCheckSumValid(std::uint8_t sum) { return sum == ValidCheckSum; }

    // --- data coding ---
    bool CanWriteEncode() const { return Dev.Context() == 2 && (Message & 0xF0) != 0xF0; }
    bool CanReadDecode() const { return Dev.Context() == 1; }
    bool Encoded() const { return Dev.Value < 32 ? CanWriteEncode() : CanReadDecode(); }

    static void WriteEncodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed);
    static void WriteDecodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed);
    static void ReadEncodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed);
    static void ReadDecodeExKey(void* dst, const void* src, unsigned n, std::uint8_t seed);
    static void WriteEncode(void* dst, const void* src, unsigned n, std::uint8_t keyByte);
    static void WriteDecode(void* dst, const void* src, unsigned n, std::uint8_t keyByte);
    static void ReadEncode(void* dst, const void* src, unsigned n, std::uint8_t keyByte);
    static void ReadDecode(void* dst, const void* src, unsigned n, std::uint8_t keyByte);
    // In place over this frame's data, seeded from byte 1; no rule is tested.
    void WriteEncode(unsigned size);
    void WriteDecode(unsigned size);
    void ReadEncode(unsigned size);
    void ReadDecode(unsigned size);

    // New key (when asked), coding by the frame's rules, start byte, checksum.
    void PrepareSend(unsigned size, bool newKey);
    // The same into another buffer of dstSize bytes, this frame being the source.
    void PrepareSend(unsigned size, IxenPacketHeader1_t_* dst, unsigned dstSize, bool newKey) const;
    // Decodes the data in place when it is coded; true when it did.
    bool RetreiveData(unsigned size);
    // Writes min(data length, outSize) plain bytes to out; true when they were coded.
    bool RetreiveData(unsigned size, void* out, unsigned outSize) const;

    // The data-less message-240 frame followed by the 4-byte mark (10 bytes);
    // false, nothing written, when size is below 10.
    bool InitializeGapPacket(unsigned size, TDevType1 type);
    // Message 243 with three masked data bytes (9 bytes); false when size is below 9.
    bool InitializeMaskedData3(unsigned size, const void* data, TDevType1 type);

    // Acceptance of the frame and the replies it awaits (see IxenPacketAcceptance1.cpp).
    // Length = bytes present from the frame's first byte; below 6 nothing is accepted.
    bool IsPacketExpected(unsigned* PacketLength, IxenPacketReply1_t_* Reply, unsigned Length, TProgMode1 Mode) const;
    // Whether this answer to a read, its data recovered (RetreiveData), is as long as the acceptance table gives
    // it: a page of an area, the identification of the application or of its loader, the OBD module's settings
    // and its information (its loader's too), the loader's told from data byte 0, the OBD source's supported PIDs
    // and its PID selection (as long as its count byte says). A shorter one would leave the rest of its image to a
    // fill or an earlier answer. Answers whose length the table lets vary (the error block,
    // live frames, the OBD code lists) and frames that answer no read are whole as they come.
    bool IsWholeAnswer(unsigned Length) const;

    // Bytes of the data that lie inside size (at most the stated data length).
    unsigned DataBytesWithin(unsigned size) const;
    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(this); }
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
};

#pragma pack(pop)

static_assert(sizeof(IxenPacketHeader1_t_) == IxenPacketHeader1_t_::DataOffset);

// The mark "IXEN" sent right after a data-less message-240 frame.
inline constexpr std::uint8_t IxenPacketGap12_Value[4] = {'I', 'X', 'E', 'N'};
