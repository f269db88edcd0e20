// The receiving half of the transport: collecting the port's bytes, finding
// packets of both formats in them, and deciding when to wait for the rest of a
// packet and when transmission may go on.
#include <algorithm>

#include "platform/MainThreadCheck.h"
#include "platform/WinError.h"
#include "protocol/TIxenConnection.h"
#include "protocol/TIxenConnectionBusy.h"

namespace {
// A pass holds back a packet still arriving only when its state's flags exceed the mask (as a
// whole or in the two low bits). 255 also ends the pass by reporting every unconsumed byte lost,
// so it is used when no more bytes are awaited: the receive timer and the port closing.
constexpr TIxenMsgStatusFlags kMaskFinal = 255;   // deliver or drop everything
constexpr TIxenMsgStatusFlags kMaskMore = 253;    // more bytes of this read wait
constexpr TIxenMsgStatusFlags kMaskLast = 13;     // the last bytes of a read
constexpr TIxenMsgStatusFlags kMaskQueued = 0xFB; // packet delivery
constexpr TIxenMsgStatusFlags kMaskFormat = 0xF9; // each format's recogniser
}  // namespace

// The recognisers of the two formats, indexed by the format value.
const TIxenPacketGetMethod (&TIxenConnection::PacketsGetMethod)[2] = IxenPacketsGetMethod;

void TIxenConnection::DoOnRead(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors,
                               DWORD Result) {
    if (OnRead) OnRead(this, Buffer, BufferSize, Transferred, Errors, Result);
    auto* bytes = static_cast<const unsigned char*>(Buffer);
    // OnRead sees the raw read first; a null buffer adds nothing.
    DWORD n = bytes ? Transferred : 0;
    while (n > 0) {
        // Bytes are kept up to ReceiveCapacity (522). Example: 500 held and a read of 100 gives
        // room 22, so 22 are added and a pass runs. If that pass removes nothing, the other 78 are
        // reported lost with CE_RXOVER; otherwise the loop adds more.
        const DWORD room = DWORD(ReceiveCapacity - std::min(ReceiveCapacity, RxBuffer_.size()));
        const DWORD chunk = std::min(n, room);
        const unsigned at = unsigned(RxBuffer_.size());
        RxBuffer_.insert(RxBuffer_.end(), bytes, bytes + chunk);
        // The read's line errors are tied to this chunk's range, so each packet later gets only
        // the errors of its own bytes.
        AddPacketErrors(Errors, at, chunk);
        bytes += chunk;
        n -= chunk;
        const std::size_t held = RxBuffer_.size();
        // Asked anew for every piece: a pass that completes the awaited reply
        // ends the busy reading, and the rest of this read must then wait for
        // the receive timer, as no quiet-line report will come for it.
        ProcessPackets(GetRxSpeed() != 0, ptrRxIncome, n > 0 ? kMaskMore : kMaskLast);
        // A size not below the one before the pass means the pass consumed nothing.
        if (RxBuffer_.size() >= held) {
            // The buffer is full of a packet still arriving: the rest of this
            // read cannot be kept. Said, not dropped in silence.
            if (n > 0)
                DoOnPacketLoss(bytes, n, n, Errors | platform::CE_RXOVER, platform::ERROR_INSUFFICIENT_BUFFER);
            break;
        }
    }
}

void TIxenConnection::ProcessPackets(bool rxIncoming, TPacketTxReason reason, TIxenMsgStatusFlags mask) {
    if (Busy_ & BusyProcessing) {
        // Reached from inside a packet event: the running pass holds positions
        // into the buffer, so this pass waits until it has ended.
        DeferredRxIncoming_ = rxIncoming;
        DeferredRxReason_ = reason;
        // Several deferred requests merge into one pass, with the latest reason and rxIncoming and
        // the largest mask.
        DeferredRxMask_ = RxPassDeferred_ ? std::max(DeferredRxMask_, mask) : mask;
        RxPassDeferred_ = true;
        return;
    }
    {
        const BusyScope busy(Busy_, BusyProcessing);
        unsigned remain = 0, delivered = 0;
        bool canTransmit = false;
        if (!RxBuffer_.empty()) {
            // Parsing resumes from what the last delivered packet announced, using
            // DefaultPacketType when no format is known. Pending_ moves on only when a packet was
            // delivered.
            TIxenPacketsMsg msg = Pending_;
            if (msg.Format == ptIxenPacketNone) msg.Format = DefaultPacketType;
            unsigned pos = 0;
            delivered = ReceivePackets(RxBuffer_.data(), unsigned(RxBuffer_.size()), pos, remain, PacketTypes, msg,
                                       canTransmit, reason, mask);
            if (delivered > 0) Pending_ = msg;
            // Consumed bytes are erased and the error ranges rebased, so their positions stay
            // offsets into the buffer.
            pos = std::min<unsigned>(pos, unsigned(RxBuffer_.size()));
            RxBuffer_.erase(RxBuffer_.begin(), RxBuffer_.begin() + pos);
            RemovePacketErrors(pos, unsigned(RxBuffer_.size()));
        }
        const bool left = !RxBuffer_.empty();
        if (rxIncoming && canTransmit && !left) {
            // The reply is complete while the line still reads busy: end the
            // busy reading, whose zero speed brings the next pass and the next write.
            StopTxTimer();
            ResetRxSpeed();
        } else {
            if (!rxIncoming && (remain > 0 || left)) {
                // The wait restarts only after progress or when no timer runs, so passes that
                // found nothing new never push a running time-out back.
                if (delivered > 0 || !IsRxTimerEnabled()) RxWaitForData(remain);
            } else {
                StopRxTimer();
            }
            // Transmission is offered only when the line is not receiving in half duplex, no reply
            // time-out runs and the port is not closing.
            if (!(HalfDuplex && rxIncoming) && !IsTxTimerEnabled() && reason != ptrPortClosed)
                DoOnCanTransmit(reason);
        }
    }
    // The deferred pass runs after the busy bit is restored; it may itself defer again and
    // recurse.
    if (RxPassDeferred_ && !(Busy_ & BusyProcessing)) {
        RxPassDeferred_ = false;
        ProcessPackets(DeferredRxIncoming_, DeferredRxReason_, DeferredRxMask_);
    }
}

unsigned TIxenConnection::ReceivePackets(const void* buffer, unsigned size, unsigned& pos, unsigned& remain,
                                         TPacketTypes types, TIxenPacketsMsg& msg, bool& canTransmit,
                                         TPacketTxReason reason, TIxenMsgStatusFlags mask) {
    auto* bytes = static_cast<const unsigned char*>(buffer);
    remain = 0;
    unsigned count = 0;
    unsigned done = pos;
    TIxenPacketState state{PacketStateFlag::NoneFound, 0};
    for (;;) {
        TIxenPacketsMsg before = msg;  // what was awaited before this packet, for the bytes ahead of it
        unsigned length = 0, end = 0;
        RetreivePacket(buffer, size, types, pos, length, end, state, msg, kMaskQueued);
        if (length == 0) break;
        // avail is the part of the packet present. Example: length 20 with 12 bytes left gives
        // avail 12. If the packet is held back, remain is 8 and pos returns to done, so its bytes
        // stay for a later pass.
        const unsigned avail = std::min(size - pos, length);
        const unsigned frameEnd = pos + avail;
        if (state.Flags > mask || (state.Flags & 3) > (mask & 3)) {
            if (end < frameEnd) {  // still arriving
                remain = length - avail;
                pos = done;
                break;
            }
            // A finished packet is also held back when its format differs from the one the last
            // delivered packet left pending.
            if (Pending_.Format != ptIxenPacketNone && Pending_.Format != msg.Format) {
                pos = done;
                break;
            }
        }
        const unsigned start = pos;
        pos = frameEnd;
        // Bytes before this packet: another look for packets in them, then reported lost.
        TIxenMsgStatusFlags gapMask = mask;
        while (done < start) {
            gapMask = gapMask > kMaskLast ? kMaskFinal : kMaskMore;
            unsigned scratch = 0;
            count += ReceivePackets(buffer, start, done, scratch, types, before, canTransmit, reason, gapMask);
        }
        done = pos;
        // Handed to the handler, which may change it; ProcessPackets reads it after the pass.
        canTransmit = msg.AwaitsNothing();
        DoOnPacketReceived(bytes + start, avail, length, IxenPacketType_t(msg.Format), GetPacketErrors(start, avail),
                           state, msg.Reply, canTransmit, reason);
        ++count;
        if (done >= size) break;
    }
    // With the final mask, everything past the last delivered packet is reported lost, and the
    // caller erases it since pos equals size. A non-final pass that stopped on a found packet
    // returns with pos after the last delivered one, keeping the rest.
    if (mask == kMaskFinal)
        pos = size;
    else if (state.Flags != PacketStateFlag::NoneFound)
        return count;
    if (pos > done)
        DoOnPacketLoss(bytes + done, size - done, pos - done, GetPacketErrors(done, pos - done),
                       platform::ERROR_INVALID_DATA);
    return count;
}

unsigned TIxenConnection::RetreivePacket(const void* buffer, unsigned size, TPacketTypes types, unsigned& pos,
                                         unsigned& length, unsigned& end, TIxenPacketState& state,
                                         TIxenPacketsMsg& msg, TIxenMsgStatusFlags mask) {
    const unsigned entryPos = pos;
    const TIxenPacketsMsg entryMsg = msg;
    length = 0;
    end = size;
    state = {PacketStateFlag::NoneFound, 0};
    unsigned count = 0;
    // The format the pending message names is tried first, the other second, each only if enabled
    // in types.
    const TIxenPacketType first = entryMsg.Format == ptIxenPacket2 ? ptIxenPacket2 : ptIxenPacket1;
    const TIxenPacketType order[2] = {first, first == ptIxenPacket1 ? ptIxenPacket2 : ptIxenPacket1};
    for (TIxenPacketType type : order) {
        if (!(types & PacketTypeBit(type))) continue;
        unsigned candPos = entryPos, candLength = 0;
        TIxenPacketState candState{};
        TIxenPacketsMsg candMsg = entryMsg;
        // Each candidate works on copies, so a rejected one changes nothing; end keeps the
        // smallest result.
        const unsigned result = PacketsGetMethod[type](buffer, size, candPos, candLength, candState, candMsg, kMaskFormat);
        end = std::min(end, result);
        if (candLength == 0) continue;
        const bool incomplete = candState.Flags & PacketStateFlag::Incomplete;
        const unsigned candF = candState.Flags & ~PacketStateFlag::Incomplete;
        bool take = count == 0;
        if (!take) {
            const unsigned takenF = state.Flags & ~PacketStateFlag::Incomplete;
            const unsigned takenI = state.Flags & PacketStateFlag::Incomplete;
            // Ranking ignores Incomplete: lower flags win. On equal flags the earlier position
            // wins, then the complete packet, then the longer one.
            if (candF < takenF) {
                take = true;
                if (!(candState.Flags & PacketStateFlag::NotExpected)) end = result;
                count = 0;
            } else if (candF == takenF) {
                if (candPos != pos) take = candPos < pos;
                else if ((incomplete ? 2u : 0u) != takenI) take = !incomplete;
                else take = candLength > length;
            }
        }
        if (!take) continue;
        pos = candPos;
        length = candLength;
        state = candState;
        msg.Format = type;
        // An incomplete packet carries no reply set.
        msg.Reply = incomplete ? TIxenPacketsMsg::None().Reply : candMsg.Reply;
        ++count;
        // A find at the start position with no flag within mask is taken without asking the other
        // format.
        if (candPos == entryPos && (candState.Flags & mask) == 0) return count;
    }
    return count;
}

void TIxenConnection::AddPacketErrors(TCommErrorFlags errors, unsigned pos, unsigned length) {
    // Only reads with errors leave a range; positions are offsets into RxBuffer_.
    if (errors) ErrorRanges_.push_back({pos, length, errors});
}

void TIxenConnection::RemovePacketErrors(unsigned consumed, unsigned rest) {
    if (rest == 0) {
        ErrorRanges_.clear();
        return;
    }
    // Keeps the part of each range inside the bytes left, shifted down by the bytes consumed,
    // compacting in place. Example: a range at 10 of length 6, with 12 consumed and 20 left,
    // becomes position 0, length 4. The 64-bit sums cannot wrap.
    const std::uint64_t lo = consumed, hi = std::uint64_t(consumed) + rest;
    auto out = ErrorRanges_.begin();
    for (const TPacketErrorItem& range : ErrorRanges_) {
        const std::uint64_t from = std::max<std::uint64_t>(range.Pos, lo);
        const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t(range.Pos) + range.Length, hi);
        if (from >= to) continue;
        *out++ = {std::uint32_t(from - lo), std::uint32_t(to - from), range.Errors};
    }
    ErrorRanges_.erase(out, ErrorRanges_.end());
}

TCommErrorFlags TIxenConnection::GetPacketErrors(unsigned pos, unsigned length) const {
    // ORs the errors of every range overlapping [pos, pos+length).
    if (length == 0) return 0;
    const std::uint64_t lo = pos, hi = std::uint64_t(pos) + length;
    TCommErrorFlags errors = 0;
    for (const TPacketErrorItem& range : ErrorRanges_)
        if (range.Pos < hi && std::uint64_t(range.Pos) + range.Length > lo) errors |= range.Errors;
    return errors;
}

bool TIxenConnection::Receive() {
    // True only when an auto-receive port returned bytes; CheckReceive then runs no pass of its
    // own.
    if (!CommPort_ || !CommPort_->AutoReceive) return false;
    return !CommPort_->Receive(nullptr).empty();
}

void TIxenConnection::CheckReceive(TPacketTxReason reason) {
    // Otherwise a final pass delivers what is complete and reports the rest lost.
    if (!Receive()) ProcessPackets(GetRxSpeed() != 0, reason, kMaskFinal);
}

void TIxenConnection::ReceiveOnTimer(platform::TComponent*, std::uint64_t) {
    platform::CheckMainThread();
    // SetRxTimeOut stored the reason in the timer's Tag.
    CheckReceive(TPacketTxReason(RxTimer_->Tag));
}

void TIxenConnection::RxWaitForData(unsigned n) {
    std::uint64_t t = 0;
    // Waits as long as CalculateTimeOut gives for the n missing bytes.
    CalculateTimeOut(t, n);
    SetRxTimeOut(-std::int64_t(t), ptrRxTimeOut);
}

void TIxenConnection::SetRxTimeOut(const std::int64_t& due, TPacketTxReason reason) {
    // Only a negative due arms the timer; zero or positive is ignored.
    if (due >= 0) return;
    RxTimer_->Tag = reason;
    RxTimer_->Time = due;
    RxTimer_->SetEnabled(true);
}

// Without a port the speed is 0, so reception reads as idle.
DWORD TIxenConnection::GetRxSpeed() const { return CommPort_ ? CommPort_->GetRxSpeed() : 0; }

void TIxenConnection::ResetRxSpeed() {
    if (CommPort_) CommPort_->ResetRxSpeed();
}
