// Recognition of frames in a receive buffer that may start with garbage, hold
// partial frames or several frames. The same walk serves both formats.
#include "protocol/IxenPacket.h"

#include "util/ByteSums.h"

#include <algorithm>
#include <cstring>

namespace {

namespace Flag = PacketStateFlag;

// Gives the shared walk each format's own header test, reply type, summed length and awaited-id
// match.
template <class Header>
struct FormatOf;

template <>
struct FormatOf<IxenPacketHeader1_t_> {
    using Header = IxenPacketHeader1_t_;
    using Reply = IxenPacketReply1_t_;
    // Compared with TIxenPacketsMsg::Format to decide whether the awaited ids belong to this
    // format.
    static constexpr unsigned Type = ptIxenPacket1;
    // A format-1 header counts as valid on its start byte alone.
    static bool validHeader(const std::uint8_t* p) { return p[0] == Header::StartConstant; }
    static Reply replyOf(const IxenPacketReplyMsg_t_& r) { return r.AsReply1(); }
    // The bytes the checksum covers: the header's own packet, without the mark
    // that follows a message-240 frame (accepted as one packet of 10 bytes).
    static unsigned summed(const std::uint8_t* p) { return reinterpret_cast<const Header*>(p)->GetPacketLength(); }
    static int match(const TIxenPacketsMsg& msg, const std::uint8_t* p, unsigned avail) {
        return PacketsMsgMatch1(msg, p, avail);
    }
};

template <>
struct FormatOf<IxenPacketHeader2_t_> {
    using Header = IxenPacketHeader2_t_;
    using Reply = IxenPacketReply2_t_;
    static constexpr unsigned Type = ptIxenPacket2;
    // A format-2 header has to pass its own validity check as well as begin with the start byte.
    static bool validHeader(const std::uint8_t* p) { return reinterpret_cast<const Header*>(p)->IsValid(); }
    static Reply replyOf(const IxenPacketReplyMsg_t_& r) { return r.AsReply2(); }
    // Format 2 sums the length that the header reports.
    static unsigned summed(const std::uint8_t* p) { return reinterpret_cast<const Header*>(p)->GetLength(); }
    static int match(const TIxenPacketsMsg& msg, const std::uint8_t* p, unsigned avail) {
        return PacketsMsgMatch2(msg, p, avail);
    }
};

template <class F>
unsigned retreivePacket(const void* Buffer, unsigned BufferSize, unsigned& Pos, unsigned& Length,
                        TIxenPacketState& State, TIxenPacketsMsg& Msg, TIxenMsgStatusFlags Mask) {
    constexpr unsigned H = F::Header::DataOffset;
    const auto* buf = static_cast<const std::uint8_t*>(Buffer);

    // A copy is taken because Msg.Reply is overwritten whenever a better candidate is found, while
    // matching must go on against the ids awaited at entry.
    const TIxenPacketsMsg awaited = Msg;
    bool awaiting = !awaited.Reply.IsEmpty();
    IxenPacketReplyMsg_t_ awaitedIds;
    awaitedIds.Clear();
    // Ids of the other format are not handed to this format's header check.
    if (awaited.Format == F::Type) awaitedIds = awaited.Reply;
    Length = 0;
    State = {Flag::NoneFound, 0};

    // i is set before the guard, so the code after the loop also has a position when the buffer is
    // null or shorter than a header.
    unsigned i = std::min(Pos, BufferSize);
    if (buf != nullptr && BufferSize >= H) {
        // This is the last start that leaves room for a whole header. Example: BufferSize 20 with
        // H 6 gives 14.
        const unsigned last = BufferSize - H;
        unsigned end = last;
        for (i = std::min(Pos, BufferSize); i <= end; ++i) {
            // Only a start byte can begin a frame: jump to the next one.
            const void* next = std::memchr(buf + i, F::Header::StartConstant, end - i + 1);
            // No start byte is left in range, so i moves past end, as the loop would have left it.
            if (next == nullptr) {
                i = end + 1;
                break;
            }
            i = unsigned(static_cast<const std::uint8_t*>(next) - buf);
            // Continuing moves i one byte on, so a start byte inside garbage cannot stall the
            // scan.
            if (!F::validHeader(buf + i)) continue;

            const auto* header = reinterpret_cast<const typename F::Header*>(buf + i);
            const unsigned avail = BufferSize - i;
            unsigned P = 0;
            typename F::Reply own = F::replyOf(awaitedIds);
            // IsPacketExpected sets P, the frame length, and updates own. Mode 255 accepts any
            // programming mode.
            std::uint8_t flags = header->IsPacketExpected(&P, &own, avail, 255) ? 0 : Flag::NotExpected;
            // While ids of the other format are awaited, every frame of this format is marked
            // NotAwaited.
            if (awaiting && (awaited.Format != F::Type || F::match(awaited, buf + i, avail) < 0))
                flags |= Flag::NotAwaited;
            // Set when the frame leaves nothing to await after it.
            if (own.IsEmpty()) flags |= Flag::NoFollowUp;
            // BadCheckSum is set in advance and cleared only by a zero sum below.
            flags |= avail < P ? (Flag::Incomplete | Flag::BadCheckSum) : Flag::BadCheckSum;

            std::uint8_t sum = 0;
            // The sum is computed only for an expected frame whose bytes are all present.
            if (!(flags & (Flag::NotExpected | Flag::Incomplete))) {
                sum = ByteSum8(buf + i, buf + i + std::min(P, F::summed(buf + i)), 0);
                if (sum == 0) flags &= std::uint8_t(~Flag::BadCheckSum);
            }
            // Strictly less: on equal masked flags the earlier frame stays chosen. Mask decides
            // which flags take part in the ranking.
            if ((flags & Mask) < (State.Flags & Mask)) {
                Pos = i;
                Length = P;
                State = {flags, sum};
                Msg.Reply = IxenPacketReplyMsg_t_::From(own);
                // A chosen frame with a good sum ends the scan at once; the caller resumes just
                // after it.
                if (!(flags & Flag::BadCheckSum)) return i + P;
                if ((flags & 0xF8) == 0) {  // a plausible frame: forget the awaited set
                    awaiting = false;
                    awaitedIds.Clear();
                }
                // Go on only inside the chosen frame's extent.
                end = std::min(last, i + std::min(avail, P) - 1);
            }
        }
    }

    // Nothing was found: the bytes before the next start byte are dropped, and any partial header
    // at the tail is kept for the next call.
    if (State.Flags == Flag::NoneFound) {
        if (buf != nullptr)
            while (i < BufferSize && buf[i] != F::Header::StartConstant) ++i;
        else
            i = BufferSize;
        Pos = i;
        return i;
    }
    // For an incomplete frame, Pos and Length mark the partial frame and the return value is where
    // the scan stopped, so the caller can wait for more bytes.
    if (State.Flags & Flag::Incomplete) return i;
    // The sum is recomputed because a candidate marked NotExpected skipped it in the loop.
    State.CheckSum = ByteSum8(buf + Pos, buf + Pos + std::min(Length, F::summed(buf + Pos)), 0);
    if (State.CheckSum == 0) State.Flags &= std::uint8_t(~Flag::BadCheckSum);
    // An unexpected frame is not consumed; a checked frame, even one with a bad sum, is consumed
    // up to its end.
    return (State.Flags & Flag::NotExpected) ? i : Pos + Length;
}

}  // namespace

template <class Header>
unsigned TIxenPacketOf<Header>::RetreivePacket(const void* Buffer, unsigned BufferSize, unsigned& Pos, unsigned& Length,
                                               TIxenPacketState& State, TIxenPacketsMsg& Msg,
                                               TIxenMsgStatusFlags Mask) {
    return retreivePacket<FormatOf<Header>>(Buffer, BufferSize, Pos, Length, State, Msg, Mask);
}

// Explicit instantiations for both headers, so the template body can stay in this file.
template unsigned TIxenPacketOf<IxenPacketHeader1_t_>::RetreivePacket(const void*, unsigned, unsigned&, unsigned&,
                                                                      TIxenPacketState&, TIxenPacketsMsg&,
                                                                      TIxenMsgStatusFlags);
template unsigned TIxenPacketOf<IxenPacketHeader2_t_>::RetreivePacket(const void*, unsigned, unsigned&, unsigned&,
                                                                      TIxenPacketState&, TIxenPacketsMsg&,
                                                                      TIxenMsgStatusFlags);
