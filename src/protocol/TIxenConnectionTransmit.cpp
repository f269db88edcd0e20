// The sending half of the transport: queueing, the transmit scheduler, reply
// time-outs and retries.
#include <algorithm>

#include "platform/MainThreadCheck.h"
#include "protocol/TIxenConnection.h"
#include "protocol/TIxenConnectionBusy.h"

using Vcl::Ixenctrls::TPrecTimer;

namespace {
const TIxenPacketsMsg kAwaitNothing = TIxenPacketsMsg::None();
}

bool TIxenConnection::SendPacketData(const TTxBytes& bytes, std::uint32_t timeOut, const TIxenPacketsMsg* awaited,
                                     unsigned replyPos, unsigned retries, int tag, bool copyBytes) {
    if (!IsValid() || bytes.empty()) return false;
    TTxQueItem item;
    item.Bytes = bytes;
    item.TimeOut = timeOut;
    item.Retries = retries;
    item.Tag = tag;
    if (awaited) {
        item.Awaited = *awaited;
        item.ReplyPos = replyPos;
    } else {
        const unsigned from = replyPos < bytes.size() ? replyPos : 0;
        TIxenPacketsMsg msg;
        const unsigned pos = GetPacketReply(msg, bytes.data() + from, unsigned(bytes.size() - from));
        item.Awaited = msg;
        if (!msg.AwaitsNothing()) item.ReplyPos = pos;
    }
    return TxQuePushNSend(item, copyBytes);
}

bool TIxenConnection::SendPacketData(const std::string& bytes, std::uint32_t timeOut, const TIxenPacketsMsg* awaited,
                                     unsigned replyPos, unsigned retries, int tag, bool copyBytes) {
    return SendPacketData(TTxBytes(std::string_view(bytes)), timeOut, awaited, replyPos, retries, tag, copyBytes);
}

bool TIxenConnection::SendPacketData(const void* data, unsigned size, std::uint32_t timeOut,
                                     const TIxenPacketsMsg* awaited, unsigned replyPos, unsigned retries, int tag) {
    return SendPacketData(TTxBytes(data, size), timeOut, awaited, replyPos, retries, tag, false);
}

bool TIxenConnection::SendPacketData(const TTxQueItem& item, bool copyBytes) {
    if (item.Bytes.empty()) return false;
    return TxQuePushNSend(item, copyBytes);
}

bool TIxenConnection::SendData(const TTxBytes& bytes, std::uint32_t timeOut, bool copyBytes) {
    return SendPacketData(bytes, timeOut, &kAwaitNothing, 0, 0, 0, copyBytes);
}

bool TIxenConnection::SendData(const std::string& bytes, std::uint32_t timeOut, bool copyBytes) {
    return SendPacketData(bytes, timeOut, &kAwaitNothing, 0, 0, 0, copyBytes);
}

bool TIxenConnection::SendData(const void* data, unsigned size, std::uint32_t timeOut) {
    return SendPacketData(data, size, timeOut, &kAwaitNothing, 0, 0, 0);
}

bool TIxenConnection::SendPacket(const TIxenPacket* packet, bool prepared, std::uint32_t timeOut) {
    if (!packet) return false;
    if (prepared) return SendData(TTxBytes(packet->GetPacketBuffer()), timeOut, false);
    std::vector<std::uint8_t> copy;
    packet->PrepareSend(copy);
    return SendData(TTxBytes(std::move(copy)), timeOut, false);
}

void TIxenConnection::TxQuePush(const TTxQueItem& item, bool copyBytes) {
    TxQue_.push_back(item);
    QueItemInit(TxQue_.back(), copyBytes);
}

void TIxenConnection::QueItemInit(TTxQueItem& item, bool copyBytes) {
    if (copyBytes) item.Bytes.MakePrivate();
    item.Time = std::uint64_t(TCommPort::SystemTime());
}

bool TIxenConnection::TxQuePushNSend(const TTxQueItem& item, bool copyBytes) {
    platform::CheckMainThread();
    if (!IsValid()) return false;
    TxQuePush(item, copyBytes);
    DoProcessQueue(ptrSending);
    return true;
}

unsigned TIxenConnection::GetPacketReply(TIxenPacketsMsg& msg, const void* buffer, unsigned size, TPacketTypes types,
                                         TIxenPacketType type) {
    msg = TIxenPacketsMsg::None();
    unsigned result = 0;
    unsigned from = 0;
    TIxenPacketsMsg work = TIxenPacketsMsg::None();
    work.Format = type;
    for (;;) {
        unsigned pos = from, length = 0, end = 0;
        TIxenPacketState state{};
        RetreivePacket(buffer, size, types, pos, length, end, state, work, 253);
        if (length == 0 || (state.Flags & (PacketStateFlag::BadCheckSum | PacketStateFlag::Incomplete |
                                           PacketStateFlag::NotExpected)))
            return result;
        result = pos;
        msg = work;
        if (!(state.Flags & PacketStateFlag::NoFollowUp)) return result;
        from = pos + length;  // this frame awaits nothing: the write's reply is that of a later frame
    }
}

unsigned TIxenConnection::GetPacketReply(TIxenPacketsMsg& msg, const void* buffer, unsigned size) const {
    return GetPacketReply(msg, buffer, size, PacketTypes, DefaultPacketType);
}

bool TIxenConnection::ProcessQueue(TPacketTxReason reason) {
    platform::CheckMainThread();
    if (!IsValid()) return false;
    DoProcessQueue(reason);
    return true;
}

void TIxenConnection::DoProcessQueue(TPacketTxReason reason) {
    if (Busy_ || GetTxBusy() || (HalfDuplex && GetRxBusy())) return;
    DoOnCanTransmit(reason);
}

void TIxenConnection::DoOnCanTransmit(TPacketTxReason reason) {
    if (!IsValid()) return;
    // A scheduler run reached again from inside one of its own events (a handler
    // that pumps the main thread) would rebuild the write buffer under the run
    // that is writing it; the outer run goes on with the queue instead.
    if (Busy_ & BusyTransmitting) return;
    const BusyScope busy(Busy_, BusyTransmitting);
    if (OnCanTransmit) OnCanTransmit(this, reason);
    Pending_ = TIxenPacketsMsg::None();
    StopTxTimer();
    if (GetTxBufferBusy()) return;
    ReplyLoss(reason);
    WriteBatches(reason);
}

// Writes one batch after another while the line stays free. Nothing here holds
// a reference into the queue while an event runs: each item is moved out of
// the queue before its transmit event, and the queue is looked at afresh after.
void TIxenConnection::WriteBatches(TPacketTxReason reason) {
    while (!TxQue_.empty()) {
        WriteBuffer_.clear();
        for (;;) {
            TTxQueItem item = std::move(TxQue_.front());
            TxQue_.pop_front();
            if (item.TimeOut == TTxQueItem::TimeOutFromLength)
                item.TimeOut = item.AwaitsNothing() ? 0 : CalculateTxTimeOut(unsigned(item.Bytes.size()));
            item.Time = std::uint64_t(TCommPort::SystemTime());
            SetCurrentItem(std::move(item));
            DoOnTransmit(CurTxItem_, reason);
            WriteBuffer_.insert(WriteBuffer_.end(), CurTxItem_.Bytes.begin(), CurTxItem_.Bytes.end());
            if (!(CanMergeWrites && !TxQue_.empty() && CurTxItem_.TimeOut == 0 && CurTxItem_.NeedsNoRetry())) break;
        }
        const DWORD total = DWORD(WriteBuffer_.size());
        if (total == 0) continue;  // a transmit handler emptied the batch: nothing to write or await
        const DWORD written = Write(WriteBuffer_.data(), total);
        if (written == total || GetTxBufferBusy()) {
            Pending_ = CurTxItem_.Awaited;
            PacketsMsgCanTransmit(Pending_, CurTxItem_.Bytes.data(), unsigned(CurTxItem_.Bytes.size()),
                                  CurTxItem_.Awaited.Format);
            if (CurTxItem_.TimeOut) SetTxTimeOut(TPrecTimer::PeriodToTime(CurTxItem_.TimeOut));
        } else if (!CurTxItem_.AwaitsNothing()) {
            // The port refused the write, so the reply cannot come. Waiting the
            // reply time-out before the loss is reported keeps a request with
            // retries from burning them all in this loop against a failing port.
            const DWORD ms = CurTxItem_.TimeOut ? CurTxItem_.TimeOut
                                                : CalculateTxTimeOut(unsigned(CurTxItem_.Bytes.size()));
            SetTxTimeOut(TPrecTimer::PeriodToTime(ms));
        }
        const bool free = !GetTxBusy() && !GetTxBufferBusy();
        if (!free) return;
        if (!CurTxItem_.NeedsNoRetry()) ReplyLoss(reason);
    }
}

void TIxenConnection::ReplyLoss(TPacketTxReason reason) {
    TTxQueItem lost = CurTxItem_;
    CurTxItem_.Reset();
    ++CurTxGeneration_;
    if (lost.AwaitsNothing()) return;
    // The handler may edit the item (it is the copy that goes back) and the queue.
    auto requeue = [&] {
        if (reason == ptrPortClosed || lost.NeedsNoRetry()) return;
        --lost.Retries;
        TxQue_.push_front(std::move(lost));
    };
    try {
        DoOnPacketReplyLoss(lost, reason);
    } catch (...) {
        requeue();
        throw;
    }
    requeue();
}

void TIxenConnection::SetCurrentItem(TTxQueItem item) {
    CurTxItem_ = std::move(item);
    ++CurTxGeneration_;
}

void TIxenConnection::QueInit() {
    ClearTxQue();
    StopTxTimer();
    StopRxTimer();
    Pending_ = TIxenPacketsMsg::None();
}

void TIxenConnection::ClearTxQue() {
    platform::CheckMainThread();
    CurTxItem_.Reset();
    ++CurTxGeneration_;
    TxQue_.clear();
}

// QueInit that tells the model about every request it drops unwritten, so the
// model never takes a dropped write for a sent one.
void TIxenConnection::DropQueue(TPacketTxReason reason) {
    TTxQue dropped;
    dropped.swap(TxQue_);
    QueInit();
    for (TTxQueItem& item : dropped) DoOnTxDropped(item, reason);
}

bool TIxenConnection::GetTxBufferBusy() const {
    return CommPort_ && !WriteBuffer_.empty() && CommPort_->GetWriteBufferBusy(WriteBuffer_.data());
}

void TIxenConnection::SetTxTimeOut(const std::int64_t& due) {
    if (due >= 0) return;
    TxTimer_->Time = due;
    TxTimer_->SetEnabled(true);
}

void TIxenConnection::TransmitOnTimer(platform::TComponent*, std::uint64_t) {
    platform::CheckMainThread();
    Receive();
    if (HalfDuplex && GetRxBusy()) return;
    DoOnCanTransmit(ptrTxTimeOut);
}

DWORD TIxenConnection::CalculateTime(unsigned n) const { return TCommPort::CalculateTime(n, CommState_); }

void TIxenConnection::CalculateTime(std::uint64_t& t, unsigned n) const {
    DWORDLONG time = 0;
    TCommPort::CalculateTime(time, n, CommState_);
    t = time;
}

// Reply time-outs: the line-time rule of TCommPort's SpeedTimer constants, in
// ms for the queue's items and in 100 ns for the receive timer's wait for the
// rest of a packet.
namespace reply_timeout {
// A transmit time-out also covers the write of the request itself.
constexpr std::uint64_t kTransmitExtraMs = 40;

constexpr std::uint64_t FromLineTime(std::uint64_t line, std::uint64_t unitsPerMs) {
    const std::uint64_t withGaps = (line * TCommPort::SpeedTimerMlt + TCommPort::SpeedTimerDiv - 1) /
                                   TCommPort::SpeedTimerDiv;
    const std::uint64_t t = withGaps + TCommPort::SpeedTimerConst * unitsPerMs;
    return std::clamp<std::uint64_t>(t, TCommPort::SpeedTimerMin * unitsPerMs, TCommPort::SpeedTimerMax * unitsPerMs);
}
constexpr std::uint64_t k100nsPerMs = TCommPort::TimeUnitsPerMs;
}  // namespace reply_timeout

DWORD TIxenConnection::CalculateTimeOut(unsigned n) const {
    return DWORD(reply_timeout::FromLineTime(CalculateTime(n), 1));
}

DWORD TIxenConnection::CalculateTimeOut(std::uint64_t& t, unsigned n) const {
    CalculateTime(t, n);
    t = reply_timeout::FromLineTime(t, reply_timeout::k100nsPerMs);
    return DWORD(t);
}

DWORD TIxenConnection::CalculateTxTimeOut(unsigned n) const {
    return CalculateTimeOut(n) + DWORD(reply_timeout::kTransmitExtraMs);
}

DWORD TIxenConnection::CalculateTxTimeOut(std::uint64_t& t, unsigned n) const {
    CalculateTimeOut(t, n);
    t += reply_timeout::kTransmitExtraMs * reply_timeout::k100nsPerMs;
    return DWORD(t);
}
