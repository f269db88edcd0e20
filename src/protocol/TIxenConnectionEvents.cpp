// The transport's events: the dispatch operations and the adapters that pass
// the attached port's events on.
#include <utility>

#include "platform/MainThreadCheck.h"
#include "protocol/TIxenConnection.h"

namespace {
// Runs `after` once `body` has run, also when body throws (then rethrows).
template <class Body, class After>
void RunThen(Body&& body, After&& after) {
    // The body's exception is caught only so that after runs first, then it is rethrown. after
    // therefore runs exactly once on either way out, and the cleanup steps below keep the
    // scheduler moving even when a user handler throws.
    try {
        body();
    } catch (...) {
        after();
        throw;
    }
    after();
}
}  // namespace

void TIxenConnection::DoOnOpening(const std::string& PortName, DWORD Result) {
    if (OnOpening) OnOpening(this, PortName, Result);
}

void TIxenConnection::DoOnOpen(const std::string& PortName, DWORD Result) {
    if (Result == 0) {
        // Only a successful opening (Result 0) discards requests queued before it, each reported
        // through OnTxDropped with ptrPortClosed. Nothing written for an earlier session goes out
        // on the new one.
        DropQueue(ptrPortClosed);
        // Flush what came with the opening, after the shortest wait a timer keeps.
        SetRxTimeOut(-std::int64_t{TCommPort::SpeedTimerMin} * TCommPort::TimeUnitsPerMs, ptrRxEmpty);
    }
    // OnOpen hears every outcome, failures included; OnOpened follows it only for Result 0.
    if (OnOpen) OnOpen(this, PortName, Result);
    if (Result == 0 && OnOpened) OnOpened(this, PortName, Result);
}

void TIxenConnection::DoOnClosing(const std::string& PortName, DWORD Result, TCommCloseReason Reason) {
    if (OnClosing) OnClosing(this, PortName, Result, Reason);
}

void TIxenConnection::DoOnClosed(const std::string& PortName, DWORD Result, TCommCloseReason Reason) {
    // The body settles reception first. A final pass (mask 255) delivers or reports lost every
    // byte still held, and ReplyLoss runs for the request on the line. The ptrPortClosed reason
    // keeps that pass from raising OnCanTransmit. OnClosed and the queue drop run even if the body
    // throws.
    RunThen(
        [&] {
            ProcessPackets(false, ptrPortClosed, 255);
            ReplyLoss(ptrPortClosed);
        },
        [&] {
            if (OnClosed) OnClosed(this, PortName, Result, Reason);
            // Dropping after OnClosed lets that handler still see the waiting items.
            DropQueue(ptrPortClosed);
        });
}

void TIxenConnection::DoOnError(TCommErrorFlags Errors) {
    if (OnError) OnError(this, Errors);
}

void TIxenConnection::DoOnWrite(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors,
                                DWORD Result) {
    RunThen([&] { if (OnWrite) OnWrite(this, Buffer, BufferSize, Transferred, Errors, Result); },
            [&] {
                // Only the completion of this transport's own write buffer advances the scheduler.
                // Writes of any other buffer, or an event after WriteBuffer_ was emptied, reach
                // OnWrite alone.
                if (Buffer && !WriteBuffer_.empty() && Buffer == WriteBuffer_.data()) DoProcessQueue(ptrWriteCompleted);
            });
}

void TIxenConnection::DoOnEvent(TCommEventFlags EventMask, DWORD Result, const TCommStatus& Status,
                                TCommErrorFlags Errors) {
    if (OnEvent) OnEvent(this, EventMask, Result, Status, Errors);
}

void TIxenConnection::DoOnStatusUpdate(const TCommStatus& Status, TCommErrorFlags Errors) {
    if (OnStatusUpdate) OnStatusUpdate(this, Status, Errors);
}

void TIxenConnection::DoOnRxSpeed(DWORD Speed, const std::uint64_t& SysTime) {
    RunThen([&] { if (OnRxSpeed) OnRxSpeed(this, Speed, SysTime); },
            [&] {
                // Zero speed is the quiet-line report. The pass with mask 253 (the receive code's
                // kMaskMore) delivers finished packets but keeps one still arriving. Since
                // rxIncoming is false, it arms the receive timer for the missing bytes instead of
                // dropping them.
                if (Speed == 0) ProcessPackets(false, ptrRxEmpty, 253);
            });
}

void TIxenConnection::DoOnModemLost(DWORD Result) {
    if (OnModemLost) OnModemLost(this, Result);
}

void TIxenConnection::DoOnPacketReceived(const void* Buffer, std::size_t BufferSize, std::size_t PacketLength,
                                         IxenPacketType_t PacketType, TCommErrorFlags Errors,
                                         const IxenPacketState_t& State, const IxenPacketReplyMsg_t_& Reply,
                                         bool& CanTransmit, TPacketTxReason Reason) {
    // Taken before the handler runs: how many replies the current request expects, and which
    // request that was (generation), so the step after the handler can tell whether this packet
    // answered it.
    const int awaited = CurTxItem_.Awaited.Reply.Count();
    int left = awaited;
    TIxenPacketsMsg rest = CurTxItem_.Awaited;
    const std::uint64_t generation = CurTxGeneration_;
    if (awaited > 0 && !CurTxItem_.Bytes.empty()) {
        // rest is a copy, and Awaited is replaced only after the handler, so the handler still
        // sees the replies as they were. Example: awaited 2 and this packet matches one, so left
        // is 1. A left of 0 stops the reply timer before the handler runs.
        left = PacketsMsgPacketReceived(rest, Buffer, unsigned(BufferSize), PacketType);
        if (left == 0) StopTxTimer();
    }
    // While the reply timer runs the request is unanswered, so the handler is told not to
    // transmit.
    if (IsTxTimerEnabled()) CanTransmit = false;
    // Cleared here so that only a RejectReply from this packet's handler counts.
    ReplyRejected_ = false;
    RunThen(
        [&] {
            if (OnPacketReceived)
                OnPacketReceived(this, Buffer, BufferSize, PacketLength, PacketType, Errors, State, Reply, CanTransmit);
        },
        [&] {
            // Read and cleared at once, so a rejection cannot carry over to the next packet.
            // Example: awaited 1, left 0, State has BadCheckSum: ReplyLoss runs although the timer
            // was already stopped.
            const bool rejected = std::exchange(ReplyRejected_, false);
            // Only for the request this packet answered: the handler may have
            // cleared or replaced the current item meanwhile.
            if (left >= awaited || generation != CurTxGeneration_) return;
            // A reply the handler cannot use is lost as a damaged one is.
            if (rejected || (State.Flags & (PacketStateFlag::BadCheckSum | PacketStateFlag::Incomplete)))
                ReplyLoss(Reason);
            else
                CurTxItem_.Awaited = rest;
        });
}

void TIxenConnection::DoOnPacketLoss(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors,
                                     DWORD Result) {
    if (OnPacketLoss) OnPacketLoss(this, Buffer, BufferSize, Transferred, Errors, Result);
}

void TIxenConnection::DoOnPacketReplyLoss(TTxQueItem& QueItem, TPacketTxReason Reason) {
    if (OnReplyLoss) OnReplyLoss(this, QueItem, Reason);
}

void TIxenConnection::DoOnTransmit(TTxQueItem& QueItem, TPacketTxReason Reason) {
    if (OnTransmit) OnTransmit(this, QueItem, Reason);
}

void TIxenConnection::DoOnTxDropped(TTxQueItem& QueItem, TPacketTxReason Reason) {
    if (OnTxDropped) OnTxDropped(this, QueItem, Reason);
}

// Resets all eighteen public events. The port adapters stay subscribed, so port activity still
// drives reception and the queue.
void TIxenConnection::ClearEvents() {
    OnOpening = {};
    OnOpen = {};
    OnOpened = {};
    OnClosing = {};
    OnClosed = {};
    OnError = {};
    OnRead = {};
    OnWrite = {};
    OnEvent = {};
    OnStatusUpdate = {};
    OnRxSpeed = {};
    OnModemLost = {};
    OnPacketReceived = {};
    OnPacketLoss = {};
    OnReplyLoss = {};
    OnTransmit = {};
    OnCanTransmit = {};
    OnTxDropped = {};
}

// ---- port adapters ----

void TIxenConnection::OnOpeningEvent(platform::TComponent*, const std::string& PortName, DWORD Result) {
    // Each adapter checks the thread (debug builds) and passes on to its overridable DoOn method.
    platform::CheckMainThread();
    // Holds the name of the latest opening report until the closed report clears it.
    LastOpeningName_ = PortName;
    DoOnOpening(PortName, Result);
}

void TIxenConnection::OnOpenEvent(platform::TComponent*, const std::string& PortName, DWORD Result) {
    platform::CheckMainThread();
    DoOnOpen(PortName, Result);
}

void TIxenConnection::OnClosingEvent(platform::TComponent*, const std::string& PortName, DWORD Result,
                                     TCommCloseReason Reason) {
    platform::CheckMainThread();
    DoOnClosing(PortName, Result, Reason);
}

void TIxenConnection::OnClosedEvent(platform::TComponent*, const std::string& PortName, DWORD Result,
                                    TCommCloseReason Reason) {
    platform::CheckMainThread();
    LastOpeningName_.clear();
    DoOnClosed(PortName, Result, Reason);
}

void TIxenConnection::OnEventEvent(platform::TComponent*, TCommEventFlags EventMask, DWORD Result,
                                   const TCommStatus& Status, TCommErrorFlags Errors) {
    platform::CheckMainThread();
    DoOnEvent(EventMask, Result, Status, Errors);
}

void TIxenConnection::OnStatusUpdateEvent(platform::TComponent*, const TCommStatus& Status, TCommErrorFlags Errors) {
    platform::CheckMainThread();
    DoOnStatusUpdate(Status, Errors);
}

void TIxenConnection::OnErrorEvent(platform::TComponent*, TCommErrorFlags Errors) {
    platform::CheckMainThread();
    DoOnError(Errors);
}

void TIxenConnection::OnReadEvent(platform::TComponent*, const void* Buffer, DWORD BufferSize, DWORD Transferred,
                                  TCommErrorFlags Errors, DWORD Result) {
    platform::CheckMainThread();
    DoOnRead(Buffer, BufferSize, Transferred, Errors, Result);
}

void TIxenConnection::OnWriteEvent(platform::TComponent*, const void* Buffer, DWORD BufferSize, DWORD Transferred,
                                   TCommErrorFlags Errors, DWORD Result) {
    platform::CheckMainThread();
    DoOnWrite(Buffer, BufferSize, Transferred, Errors, Result);
}

void TIxenConnection::OnRxSpeedEvent(platform::TComponent*, DWORD Speed, const std::uint64_t& SysTime) {
    platform::CheckMainThread();
    DoOnRxSpeed(Speed, SysTime);
}

void TIxenConnection::OnModemLostEvent(platform::TComponent*, DWORD Result) {
    platform::CheckMainThread();
    DoOnModemLost(Result);
}

void TIxenConnection::SubscribePort(bool subscribe) {
    // CommPort_ is dereferenced unchecked, so a port must be attached. Both directions build the
    // same (this, member) handlers for the same eleven lists.
    TCommPort& port = *CommPort_;
    auto apply = [subscribe](auto& list, auto handler) {
        if (subscribe) list.Add(handler);
        else list.Remove(handler);
    };
    apply(port.OnOpeningEvents, TCommOpenEvent(this, &TIxenConnection::OnOpeningEvent));
    apply(port.OnOpenEvents, TCommOpenEvent(this, &TIxenConnection::OnOpenEvent));
    apply(port.OnClosingEvents, TCommCloseEvent(this, &TIxenConnection::OnClosingEvent));
    apply(port.OnClosedEvents, TCommCloseEvent(this, &TIxenConnection::OnClosedEvent));
    apply(port.OnWriteEvents, TCommTransferEvent(this, &TIxenConnection::OnWriteEvent));
    apply(port.OnReadEvents, TCommTransferEvent(this, &TIxenConnection::OnReadEvent));
    apply(port.OnEventEvents, TCommEventEvent(this, &TIxenConnection::OnEventEvent));
    apply(port.OnStatusUpdateEvents, TCommStatusEvent(this, &TIxenConnection::OnStatusUpdateEvent));
    apply(port.OnErrorEvents, TCommErrorEvent(this, &TIxenConnection::OnErrorEvent));
    apply(port.OnRxSpeedEvents, TCommSpeedEvent(this, &TIxenConnection::OnRxSpeedEvent));
    apply(port.OnModemLostEvents, TCommModemLostEvent(this, &TIxenConnection::OnModemLostEvent));
}
