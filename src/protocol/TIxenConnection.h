#pragma once
// The packet-level transport between the controller model and one port: a
// queue of requests written when the line is free (consecutive requests that
// await nothing share one write), a reply time-out with retries for the last
// request of each write, and recognition of the packets of both formats in the
// received bytes. Everything runs on the main thread, the port's events
// included (never with the port's ThreadedEvent set); the entry points check
// it in debug builds (platform::CheckMainThread). The busy bits keep a handler
// from starting a second write or a second pass over the receive buffer while
// one is in progress.
#include <cstdint>
#include <string>
#include <vector>

#include "link/Closure.h"
#include "link/CommPort.h"
#include "link/PrecTimer.h"
#include "link/SerialPort.h"
#include "platform/Component.h"
#include "protocol/IxenPacket.h"
#include "protocol/IxenPacketSet.h"
#include "protocol/TxQueItem.h"
#include "protocol/TxQueItemDeque.h"

// Why the transmit scheduler runs; handed to the transmit and reply-loss events.
enum TPacketTxReason : std::uint8_t {
    ptrManual = 0,
    ptrPortClosed = 1,
    ptrRxTimeOut = 2,
    ptrRxEmpty = 3,
    ptrRxIncome = 4,
    ptrSending = 5,
    ptrWriteCompleted = 6,
    ptrTxTimeOut = 7,
};
using PacketTxReason_t = TPacketTxReason;
using IxenPacketState_t = TIxenPacketState;
using IxenPacketType_t = TIxenPacketType;

// (Sender, the packet's first byte, its bytes present, its length, format, line
// errors of its bytes, state, the replies it announces, may transmission go on).
using TIxenPacketEvent =
    Closure<void(platform::TComponent* Sender, const void* Buffer, std::size_t BufferSize, std::size_t PacketLength,
                 IxenPacketType_t PacketType, TCommErrorFlags CommErrors, const IxenPacketState_t& Result,
                 const IxenPacketReplyMsg_t_& ExpectedReply, bool& CanTransmit)>;
using TIxenCanTxEvent = Closure<void(platform::TComponent* Sender, PacketTxReason_t Reason)>;
using TIxenTransmitTxEvent = Closure<void(platform::TComponent* Sender, TxQueItem_t_& QueItem, PacketTxReason_t Reason)>;

class TIxenConnection : public platform::TComponent {
public:
    // The packet formats reception looks for: bit n for TIxenPacketType n.
    using TPacketTypes = std::uint8_t;
    static constexpr TPacketTypes AllPacketTypes = 3;
    static constexpr TPacketTypes PacketTypeBit(TIxenPacketType t) { return TPacketTypes(1u << t); }

    static constexpr DWORD DefaultBaudRate = 19200;
    static constexpr unsigned char DefaultDataBits = 8;
    static constexpr TSerialParity DefaultParity = sParityOdd;
    static constexpr TSerialStopBits DefaultStopBits = sStopBits1;
    static constexpr std::size_t ReceiveCapacity = 522;

    explicit TIxenConnection(platform::TComponent* AOwner);
    TIxenConnection(platform::TComponent* AOwner, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                    TSerialStopBits StopBits);
    ~TIxenConnection() override;

    // ---- port ----
    TCommPort* GetCommPort() const { return CommPort_; }
    void SetCommPort(TCommPort* port);
    void RemoveCommPort();
    const std::string& GetPortName() const { return PortName_; }
    void SetPortName(const std::string& name) { PortName_ = name; }

    bool Open(const std::string& PortName, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
              TSerialStopBits StopBits);
    bool Open(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits);
    bool Open();
    void Close();
    bool ReOpen();
    bool IsValid() const;
    bool Validate();
    DWORD Write(const void* Data, DWORD Count);

    // ---- sending (false, queuing nothing, when the port is not open or the bytes are empty) ----
    bool SendPacketData(const TTxBytes& bytes, std::uint32_t timeOut, const TIxenPacketsMsg* awaited,
                        unsigned replyPos, unsigned retries, int tag, bool copyBytes);
    bool SendPacketData(const std::string& bytes, std::uint32_t timeOut, const TIxenPacketsMsg* awaited,
                        unsigned replyPos, unsigned retries, int tag, bool copyBytes);
    bool SendPacketData(const void* data, unsigned size, std::uint32_t timeOut, const TIxenPacketsMsg* awaited,
                        unsigned replyPos, unsigned retries, int tag);
    bool SendPacketData(const TTxQueItem& item, bool copyBytes);
    bool SendData(const TTxBytes& bytes, std::uint32_t timeOut, bool copyBytes);
    bool SendData(const std::string& bytes, std::uint32_t timeOut, bool copyBytes);
    bool SendData(const void* data, unsigned size, std::uint32_t timeOut);
    bool SendPacket(const TIxenPacket* packet, bool prepared, std::uint32_t timeOut);

    // The queue itself: callers inspect and edit waiting items, also from inside
    // this transport's events. An item placed there directly is stamped with
    // QueItemInit and goes out at the next ProcessQueue.
    TTxQue& GetTxQue() { return TxQue_; }
    const TTxQueItem& GetCurTxItem() const { return CurTxItem_; }
    void QueItemInit(TTxQueItem& item, bool copyBytes = false);
    // Runs the transmit scheduler (false when the port is not open).
    bool ProcessQueue(TPacketTxReason reason);
    // Drops the item being sent and every queued item.
    void ClearTxQue();
    // From a packet-received handler: the packet answers the request on the line, but in a form the caller cannot
    // use (too short). The request counts as lost, as one whose reply came damaged: retried while its retries
    // last, then reported through OnReplyLoss. A packet that answers no request leaves the queue as it is.
    void RejectReply() { ReplyRejected_ = true; }

    // The replies the frames of outgoing bytes await, and where the awaited one starts.
    static unsigned GetPacketReply(TIxenPacketsMsg& msg, const void* buffer, unsigned size, TPacketTypes types,
                                   TIxenPacketType type);
    unsigned GetPacketReply(TIxenPacketsMsg& msg, const void* buffer, unsigned size) const;

    // The line time of n bytes plus the reply allowance and the write itself
    // (ms; the second form also in 100 ns).
    DWORD CalculateTxTimeOut(unsigned n) const;
    DWORD CalculateTxTimeOut(std::uint64_t& t, unsigned n) const;

    // ---- reception ----
    // The speed of the bytes coming in (0 once the line fell quiet) and the
    // bytes received but not yet taken as packets.
    DWORD GetRxSpeed() const;
    const std::vector<unsigned char>& GetReceiveBuffer() const { return RxBuffer_; }

    // ---- port pass-through ----
    const TCommState& GetCommState() const { return CommState_; }
    bool SetCommState(const TCommState& state);
    bool UpdateCommState();
    DWORD GetBaudRate() const { return CommState_.BaudRate; }
    unsigned char GetDataBits() const { return CommState_.ByteSize; }
    TSerialParity GetParity() const { return TSerialParity(CommState_.Parity); }
    TSerialStopBits GetStopBits() const { return TSerialStopBits(CommState_.StopBits); }
    void SetBaudRate(DWORD value);
    void SetDataBits(unsigned char value);
    void SetParity(TSerialParity value);
    void SetStopBits(TSerialStopBits value);
    TCommDTRControl GetCommDTRControl() const { return TCommDTRControl(CommState_.fDtrControl); }
    TCommRTSControl GetCommRTSControl() const { return TCommRTSControl(CommState_.fRtsControl); }
    void SetDTRControl(TCommDTRControl value);
    void SetRTSControl(TCommRTSControl value);
    bool SetFlowControl(TCommFlowControl f);
    bool SetTxBreak(bool on);
    bool ClearCommError(TCommErrorFlags* errors, TCommStatus* status);
    bool GetModemStatus(TCommModemStatus* status);
    bool GetCommStatus(TCommStatus& status);
    bool Purge(TCommPurgeFlags flags);
    bool SelectedStatus(TCommStatusFlags flags) const;
    bool SelectedErrors(TCommErrorFlags flags) const;
    bool GetReadPending() const;
    bool GetWritePending() const;
    const void* GetBufferReading() const;
    const void* GetBufferWriting() const;
    DWORD GetCommQueLength(bool output) const;
    DWORD GetCommInQue() const { return GetCommQueLength(false); }
    DWORD GetCommOutQue() const { return GetCommQueLength(true); }
    TCommErrorFlags GetCommErrors() const;
    unsigned char GetPortStatus() const;
    void SetThreadedEvent(bool value);
    bool GetThreadedEvent() const;

    bool HalfDuplex = true;
    bool CanMergeWrites = true;
    TPacketTypes PacketTypes = AllPacketTypes;
    TIxenPacketType DefaultPacketType = ptIxenPacket1;

    // ---- events ----
    TCommOpenEvent OnOpening;
    TCommOpenEvent OnOpen;
    TCommOpenEvent OnOpened;
    TCommCloseEvent OnClosing;
    TCommCloseEvent OnClosed;
    TCommErrorEvent OnError;
    TCommTransferEvent OnRead;
    TCommTransferEvent OnWrite;
    TCommEventEvent OnEvent;
    TCommStatusEvent OnStatusUpdate;
    TCommSpeedEvent OnRxSpeed;
    TCommModemLostEvent OnModemLost;
    TIxenPacketEvent OnPacketReceived;
    TCommTransferEvent OnPacketLoss;
    TIxenTransmitTxEvent OnReplyLoss;
    TIxenTransmitTxEvent OnTransmit;
    TIxenCanTxEvent OnCanTransmit;
    // A queued request was dropped without being written: the port closed (or
    // opened) while it waited. Fired once per dropped item, with ptrPortClosed.
    TIxenTransmitTxEvent OnTxDropped;

    void ClearEvents();

protected:
    void Notification(platform::TComponent* AComponent, platform::TOperation Operation) override;

    virtual void DoOnCanTransmit(TPacketTxReason reason);

    virtual void DoOnOpening(const std::string& PortName, DWORD Result);
    virtual void DoOnOpen(const std::string& PortName, DWORD Result);
    virtual void DoOnClosing(const std::string& PortName, DWORD Result, TCommCloseReason Reason);
    virtual void DoOnClosed(const std::string& PortName, DWORD Result, TCommCloseReason Reason);
    virtual void DoOnError(TCommErrorFlags Errors);
    virtual void DoOnRead(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors, DWORD Result);
    virtual void DoOnWrite(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors,
                           DWORD Result);
    virtual void DoOnEvent(TCommEventFlags EventMask, DWORD Result, const TCommStatus& Status, TCommErrorFlags Errors);
    virtual void DoOnStatusUpdate(const TCommStatus& Status, TCommErrorFlags Errors);
    virtual void DoOnRxSpeed(DWORD Speed, const std::uint64_t& SysTime);
    virtual void DoOnModemLost(DWORD Result);
    virtual void DoOnPacketReceived(const void* Buffer, std::size_t BufferSize, std::size_t PacketLength,
                                    IxenPacketType_t PacketType, TCommErrorFlags Errors,
                                    const IxenPacketState_t& State, const IxenPacketReplyMsg_t_& Reply,
                                    bool& CanTransmit, TPacketTxReason Reason);
    virtual void DoOnPacketLoss(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors,
                                DWORD Result);
    virtual void DoOnPacketReplyLoss(TTxQueItem& QueItem, TPacketTxReason Reason);
    virtual void DoOnTransmit(TTxQueItem& QueItem, TPacketTxReason Reason);
    virtual void DoOnTxDropped(TTxQueItem& QueItem, TPacketTxReason Reason);

private:
    friend class TIxenConnectionProbe;  // test-only view of the steps below
    enum : unsigned char { BusyProcessing = 1, BusyTransmitting = 2 };
    class BusyScope;

    // Line errors of one range of the receive buffer.
    struct TPacketErrorItem {
        std::uint32_t Pos;
        std::uint32_t Length;
        TCommErrorFlags Errors;
    };
    static constexpr unsigned InitPacketPos = 0xFFFFFFFFu;
    static const TIxenPacketGetMethod (&PacketsGetMethod)[2];

    void Create(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits);

    // ---- queue, scheduler and timers ----
    void DoProcessQueue(TPacketTxReason reason);
    void ReplyLoss(TPacketTxReason reason);
    void TxQuePush(const TTxQueItem& item, bool copyBytes);
    bool TxQuePushNSend(const TTxQueItem& item, bool copyBytes);
    const TIxenPacketsMsg& GetPendingSet() const { return Pending_; }
    void QueInit();
    bool GetTxBusy() const { return IsTxTimerEnabled(); }
    bool IsTxTimerEnabled() const { return TxTimer_->GetEnabled(); }
    bool GetTxBufferBusy() const;
    void SetTxTimeOut(const std::int64_t& due);
    void StopTxTimer() { TxTimer_->SetEnabled(false); }

    DWORD CalculateTime(unsigned n) const;
    void CalculateTime(std::uint64_t& t, unsigned n) const;
    DWORD CalculateTimeOut(unsigned n) const;
    DWORD CalculateTimeOut(std::uint64_t& t, unsigned n) const;

    // ---- reception ----
    void ProcessPackets(bool rxIncoming, TPacketTxReason reason, TIxenMsgStatusFlags mask);
    unsigned ReceivePackets(const void* buffer, unsigned size, unsigned& pos, unsigned& remain, TPacketTypes types,
                            TIxenPacketsMsg& msg, bool& canTransmit, TPacketTxReason reason, TIxenMsgStatusFlags mask);
    static unsigned RetreivePacket(const void* buffer, unsigned size, TPacketTypes types, unsigned& pos,
                                   unsigned& length, unsigned& end, TIxenPacketState& state, TIxenPacketsMsg& msg,
                                   TIxenMsgStatusFlags mask);
    void AddPacketErrors(TCommErrorFlags errors, unsigned pos, unsigned length);
    void RemovePacketErrors(unsigned consumed, unsigned rest);
    TCommErrorFlags GetPacketErrors(unsigned pos, unsigned length) const;
    const std::vector<TPacketErrorItem>& GetPacketErrorItems() const { return ErrorRanges_; }

    bool Receive();
    void CheckReceive(TPacketTxReason reason);
    void RxWaitForData(unsigned n);
    void SetRxTimeOut(const std::int64_t& due, TPacketTxReason reason);
    void StopRxTimer() { RxTimer_->SetEnabled(false); }
    bool IsRxTimerEnabled() const { return RxTimer_->GetEnabled(); }
    bool GetRxBusy() const { return GetRxSpeed() != 0 || IsRxTimerEnabled(); }
    void ResetRxSpeed();

    // Port adapters, subscribed to the attached port's event lists.
    void OnOpeningEvent(platform::TComponent* Sender, const std::string& PortName, DWORD Result);
    void OnOpenEvent(platform::TComponent* Sender, const std::string& PortName, DWORD Result);
    void OnClosingEvent(platform::TComponent* Sender, const std::string& PortName, DWORD Result,
                        TCommCloseReason Reason);
    void OnClosedEvent(platform::TComponent* Sender, const std::string& PortName, DWORD Result,
                       TCommCloseReason Reason);
    void OnEventEvent(platform::TComponent* Sender, TCommEventFlags EventMask, DWORD Result, const TCommStatus& Status,
                      TCommErrorFlags Errors);
    void OnStatusUpdateEvent(platform::TComponent* Sender, const TCommStatus& Status, TCommErrorFlags Errors);
    void OnErrorEvent(platform::TComponent* Sender, TCommErrorFlags Errors);
    void OnReadEvent(platform::TComponent* Sender, const void* Buffer, DWORD BufferSize, DWORD Transferred,
                     TCommErrorFlags Errors, DWORD Result);
    void OnWriteEvent(platform::TComponent* Sender, const void* Buffer, DWORD BufferSize, DWORD Transferred,
                      TCommErrorFlags Errors, DWORD Result);
    void OnRxSpeedEvent(platform::TComponent* Sender, DWORD Speed, const std::uint64_t& SysTime);
    void OnModemLostEvent(platform::TComponent* Sender, DWORD Result);
    void SubscribePort(bool subscribe);

    void TransmitOnTimer(platform::TComponent* Sender, std::uint64_t Time);
    void ReceiveOnTimer(platform::TComponent* Sender, std::uint64_t Time);
    void WriteBatches(TPacketTxReason reason);
    void SetCurrentItem(TTxQueItem item);
    void DropQueue(TPacketTxReason reason);

    std::vector<unsigned char> RxBuffer_;
    std::vector<unsigned char> WriteBuffer_;
    std::vector<TPacketErrorItem> ErrorRanges_;
    TIxenPacketsMsg Pending_ = TIxenPacketsMsg::None();
    TTxQue TxQue_;
    TTxQueItem CurTxItem_;
    std::uint64_t CurTxGeneration_ = 0;  // changes whenever the current item is replaced or reset
    bool ReplyRejected_ = false;         // the packet being delivered was rejected by its handler
    TCommState CommState_{};
    unsigned char Busy_ = 0;
    // A pass over the receive buffer asked for while one runs: done after it.
    bool RxPassDeferred_ = false;
    bool DeferredRxIncoming_ = false;
    TPacketTxReason DeferredRxReason_ = ptrManual;
    TIxenMsgStatusFlags DeferredRxMask_ = 0;
    std::string PortName_;
    std::string LastOpeningName_;
    Vcl::Ixenctrls::TPrecTimer* RxTimer_ = nullptr;
    Vcl::Ixenctrls::TPrecTimer* TxTimer_ = nullptr;
    TSerialPort* OwnPort_ = nullptr;
    TCommPort* CommPort_ = nullptr;
};
