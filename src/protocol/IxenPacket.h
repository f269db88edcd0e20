#pragma once
// Packet objects: each owns the bytes of one frame (format 1 or 2) and gives
// uniform access to its header operations. Every operation stays inside the
// bytes the object owns, whatever length its header states. The recognisers
// find the best frame of their format in a receive buffer.
#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"
#include "protocol/IxenPacketSet.h"

#include <cstdint>
#include <vector>

// A found frame: flag bits below (0xFF = none found) and the 8-bit sum of its bytes.
struct TIxenPacketState {
    std::uint8_t Flags;
    std::uint8_t CheckSum;
};

// A mask over the state flags: candidates are ranked by their masked flags.
using TIxenMsgStatusFlags = std::uint8_t;

namespace PacketStateFlag {
inline constexpr std::uint8_t BadCheckSum = 0x01;   // checksum not (yet) found valid
inline constexpr std::uint8_t Incomplete = 0x02;    // fewer bytes present than its length
inline constexpr std::uint8_t NoFollowUp = 0x04;    // its own awaited-reply record is empty
inline constexpr std::uint8_t NotAwaited = 0x08;    // replies were awaited and this is none of them
inline constexpr std::uint8_t NotExpected = 0x10;   // the acceptance rules refuse it
inline constexpr std::uint8_t NoneFound = 0xFF;
}  // namespace PacketStateFlag

class TIxenPacket {
public:
    virtual ~TIxenPacket() = default;

    virtual bool IsCheckSumValid() const = 0;
    virtual bool IsValid() const = 0;
    virtual void CheckSumNegCalc() = 0;
    virtual void CreateKey() = 0;
    virtual bool PrepareSend() = 0;
    virtual bool PrepareSend(std::vector<std::uint8_t>& out) const = 0;
    virtual bool RetreiveData() = 0;
    virtual bool RetreiveData(void* out, unsigned size) = 0;

    std::vector<std::uint8_t>& GetPacketBuffer() { return Buffer; }
    const std::vector<std::uint8_t>& GetPacketBuffer() const { return Buffer; }
    std::uint8_t* GetBuffer() { return Buffer.empty() ? nullptr : Buffer.data(); }
    const std::uint8_t* GetBuffer() const { return Buffer.empty() ? nullptr : Buffer.data(); }

protected:
    std::vector<std::uint8_t> Buffer;
};

// The shared implementation over the header record of one format.
template <class Header>
class TIxenPacketOf : public TIxenPacket {
public:
    TIxenPacketOf();
    // The header with its data length set to n, then n data bytes; when n is too
    // long for the format, only the header's bytes, unchanged.
    TIxenPacketOf(const Header& h, const void* data, unsigned n);
    // The header's bytes alone, whatever data length they state.
    explicit TIxenPacketOf(const Header& h);
    // n bytes from p when they hold at least the packet the header at p states;
    // otherwise the empty header.
    TIxenPacketOf(const void* p, unsigned n);

    bool IsCheckSumValid() const override;
    bool IsValid() const override;
    void CheckSumNegCalc() override;
    void CreateKey() override;
    bool PrepareSend() override;
    bool PrepareSend(std::vector<std::uint8_t>& out) const override;
    bool RetreiveData() override;
    bool RetreiveData(void* out, unsigned size) override;

    // Finds the best frame of this format in Buffer[Pos, BufferSize): see
    // IxenPacketRecognizer.cpp. Returns how far the buffer may count as examined.
    static unsigned RetreivePacket(const void* Buffer, unsigned BufferSize, unsigned& Pos, unsigned& Length,
                                   TIxenPacketState& State, TIxenPacketsMsg& Msg, TIxenMsgStatusFlags Mask);

protected:
    Header* header() { return reinterpret_cast<Header*>(Buffer.data()); }
    const Header* header() const { return reinterpret_cast<const Header*>(Buffer.data()); }
    unsigned size() const { return unsigned(Buffer.size()); }
};

class TIxenPacket1 : public TIxenPacketOf<IxenPacketHeader1_t_> {
public:
    using TIxenPacketOf::TIxenPacketOf;
};

class TIxenPacket2 : public TIxenPacketOf<IxenPacketHeader2_t_> {
public:
    using TIxenPacketOf::TIxenPacketOf;
};

extern template class TIxenPacketOf<IxenPacketHeader1_t_>;
extern template class TIxenPacketOf<IxenPacketHeader2_t_>;

// The recognisers by TIxenPacketType (ptIxenPacket1, ptIxenPacket2); the
// transport exposes this table as its PacketsGetMethod.
using TIxenPacketGetMethod = unsigned (*)(const void* Buffer, unsigned BufferSize, unsigned& Pos, unsigned& Length,
                                          TIxenPacketState& State, TIxenPacketsMsg& Msg, TIxenMsgStatusFlags Mask);
extern const TIxenPacketGetMethod IxenPacketsGetMethod[2];
