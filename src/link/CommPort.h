#pragma once
// The port component: the base of every serial-link port (COM port, FTDI
// port, LAN port). It holds the line settings and time-outs, fires twelve
// events (each to its published handler first, then to the subscribers of
// its EventList), measures the receive speed, and does every device operation
// through a comm interface object. While open it has a comm thread that opens
// the device, waits for comm events and transfer completions and hands what it
// learns to the main thread. Every member is called on the main thread only
// (with ThreadedEvent set, the event handlers also run on the comm thread);
// Open, Close, Write and SetState check it in debug builds
// (platform::CheckMainThread). The transfer records are the one state both
// threads touch.
#include <boost/shared_ptr.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/CommTimeOuts.h"
#include "link/CommTypes.h"
#include "link/EventList.h"
#include "link/PrecTimer.h"
#include "link/SystemCounter.h"
#include "platform/Thread.h"

class TCommPort : public TComponent {
public:
    class VCommPportInterface;
    class TCommThread;
    // One read or write in progress. The caller's thread and the comm thread
    // both may finish it: Done, Collected, and the result fields while Done is
    // clear, are read and written under Lock only; the side that sets Done owns
    // the rest until the next transfer starts in the record.
    struct TTransferResult {
        TOverlappedOp Overlapped;
        void* Buffer;
        DWORD Size;
        DWORD Error;
        TCommErrorFlags Errors;
        bool Done;       // finished and reported (or about to be) by the caller's thread
        bool Collected;  // the comm thread has read the result of the transfer now in the record
        std::mutex Lock;
    };

    // Static constants.
    static constexpr DWORD OpenTimeOut = 5000;
    static constexpr DWORD CloseTimeOut = 5000;
    static constexpr DWORD ModemTimeOut = 5000;
    static constexpr DWORD CommTimeConst = 5;
    static constexpr DWORD CommTimeMlt = 11;
    static constexpr DWORD CommTimeDiv = 10;
    // Waits sized by the line time of a run of bytes, in ms: the quiet-line
    // delay of the receive-speed timer and the transport's reply time-out.
    // A run is given its line time and a fifth more (Mlt/Div): a sender may
    // leave gaps between bytes. Const is the peer's time to start answering,
    // added to a reply time-out; the quiet-line delay, counted from bytes that
    // already spent their line time arriving, takes Const and Min off instead
    // (the limit below brings a short delay back to Min). Shorter waits than
    // Min are at the mercy of the timer granularity; Max bounds how late a
    // quiet line or a lost reply is noticed, however long the run.
    static constexpr DWORD SpeedTimerConst = 25;
    static constexpr DWORD SpeedTimerMin = 40;
    static constexpr DWORD SpeedTimerMax = 500;
    static constexpr DWORD SpeedTimerMlt = 6;
    static constexpr DWORD SpeedTimerDiv = 5;
    // The timers' unit: 100 ns.
    static constexpr std::int64_t TimeUnitsPerMs = 10'000;
    static constexpr DWORD DefaultBaudRate = 9600;
    static constexpr DWORD DefaultParityCheck = 1;
    static constexpr DWORD DefaultParity = 0;
    static constexpr DWORD DefaultDataBits = 8;
    static constexpr DWORD DefaultStopBits = 0;
    static constexpr char DefaultXonChar = 0x11;
    static constexpr char DefaultXoffChar = 0x13;
    static constexpr char DefaultErrorChar = 0x12;
    static constexpr char DefaultEvtChar = 0x14;
    static constexpr char DefaultEofChar = static_cast<char>(0xFF);
    static constexpr TCommEventFlags AllCommEvents = 8191;
    static const UnicodeString DeviceNameSpace;  // "\\.\"
    static TTimeScale SystemCounter;

    explicit TCommPort(TComponent* Owner);
    TCommPort(TComponent* Owner, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
              TSerialStopBits StopBits);
    ~TCommPort() override;

    // --- Virtual operations, in the order the port family relies on.
    virtual boost::shared_ptr<VCommPportInterface> CreateCommInterface() const;
    virtual UnicodeString ResolvePortName(const UnicodeString& PortName) const { return PortName; }
    virtual void SetPortName(const UnicodeString& PortName) { PortName_ = PortName; }
    virtual void SetCommEvents(TCommEventFlags Value);
    virtual void SetThreadedEvent(bool Value);
    virtual bool GetReadPending() const { return PendingRead != nullptr; }
    virtual bool GetWritePending() const { return PendingWrite != nullptr; }
    virtual void ReadSync();
    virtual void WriteSync();
    virtual void IOSync();
    virtual DWORD ReadInternal(void* Buffer, DWORD Size, bool Wait, TCommErrorFlags* Errors, bool KeepErrors);
    virtual void DoOnRxSpeed(DWORD Speed, const DWORDLONG& SysTime);
    virtual void DoOnOpening(const UnicodeString& FileName, DWORD Result);
    virtual void DoOnOpened(const UnicodeString& FileName, DWORD Result);
    virtual void DoOnOpen(const UnicodeString& FileName, DWORD Result);
    virtual void DoOnClosed(const UnicodeString& FileName, DWORD Result, TCommCloseReason Reason);
    virtual void DoOnClosing(const UnicodeString& FileName, DWORD Result, TCommCloseReason Reason);
    virtual void DoOnEvent(TCommEventFlags EventMask, DWORD Result, const TCommStatus& Status, TCommErrorFlags Errors);
    virtual void DoOnStatusUpdate(const TCommStatus& Status, TCommErrorFlags Errors);
    virtual void DoOnError(TCommErrorFlags Errors);
    virtual void DoOnWrite(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors, DWORD Result);
    virtual void DoOnRead(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors, DWORD Result);
    virtual void DoOnModemLost(DWORD Result);
    virtual bool Open(const UnicodeString& PortName, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                      TSerialStopBits StopBits);
    virtual bool Open(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits);
    virtual bool Open();
    virtual bool ReOpen();
    virtual bool Close();
    virtual bool IsValid() const;
    virtual bool Validate();
    virtual DWORD Read(void* Buffer, DWORD Size, TCommErrorFlags* Errors = nullptr);
    virtual DWORD Write(const void* Buffer, DWORD Size, TCommErrorFlags* Errors = nullptr);
    using TGetLength = std::size_t (*)(void* Buffer);
    using TSetLength = unsigned char* (*)(void* Buffer, std::size_t Length);
    virtual std::size_t ReadExisting(void* Buffer, TGetLength GetLength, TSetLength SetLength, bool Append,
                                     TCommErrorFlags* Errors);
    virtual std::size_t ReadExisting(std::vector<unsigned char>& Buffer, bool Append,
                                     TCommErrorFlags* Errors = nullptr);
    virtual std::size_t ReadExisting(std::string& Buffer, bool Append, TCommErrorFlags* Errors = nullptr);
    virtual void ResetRxSpeed();
    virtual bool UpdateState();
    virtual bool UpdateTimeOuts();
    virtual bool SetBreak(bool Value);
    virtual bool ClearError(TCommErrorFlags* Errors, TCommStatus* Status);
    virtual bool GetModemStatus(TCommModemStatus* Status);
    virtual bool Purge(TCommPurgeFlags Flags);
    virtual const void* GetBufferReading() const;
    virtual const void* GetBufferWriting() const;

    // --- Open variants taking the missing settings from CommState.
    bool Open(const UnicodeString& PortName, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits);
    bool Open(const UnicodeString& PortName, DWORD BaudRate, TSerialParity Parity);
    bool Open(const UnicodeString& PortName, DWORD BaudRate);
    bool Open(const UnicodeString& PortName);

    const std::vector<unsigned char>& Receive(TCommErrorFlags* Errors = nullptr);
    bool PurgeAll() { return Purge(15); }
    bool GetReadBufferBusy(const void* Buffer) const { return Buffer && GetBufferReading() == Buffer; }
    bool GetWriteBufferBusy(const void* Buffer) const { return Buffer && GetBufferWriting() == Buffer; }

    // --- Settings.
    DWORD GetBaudRate() const { return CommState.BaudRate; }
    void SetBaudRate(DWORD Value);
    unsigned char GetDataBits() const { return CommState.ByteSize; }
    void SetDataBits(unsigned char Value);
    TSerialParity GetParity() const { return static_cast<TSerialParity>(CommState.Parity); }
    void SetParity(TSerialParity Value);
    TSerialStopBits GetStopBits() const { return static_cast<TSerialStopBits>(CommState.StopBits); }
    void SetStopBits(TSerialStopBits Value);
    TCommDTRControl GetDTRControl() const { return static_cast<TCommDTRControl>(CommState.fDtrControl); }
    void SetDTRControl(TCommDTRControl Value);
    TCommRTSControl GetRTSControl() const { return static_cast<TCommRTSControl>(CommState.fRtsControl); }
    void SetRTSControl(TCommRTSControl Value);
    bool SetParityCheck(bool Value);
    bool SetFlowControl(TCommFlowControl Value);
    bool SetState(const TCommState& State);
    bool SetTimeOuts(const COMMTIMEOUTS& Values);
    void SetCommTimeOuts(const TCommTimeOuts* Value);
    TCommTimeOuts* GetCommTimeOuts() const { return CommTimeOuts; }
    TCommEventFlags GetCommEvents() const { return CommEvents; }
    bool GetThreadedEvent() const { return ThreadedEvent; }
    const UnicodeString& GetPortName() const { return PortName_; }
    const UnicodeString& GetActiveFileName() const { return ActiveFileName; }
    unsigned char GetPortStatus() const { return PortStatus; }
    const TCommState& GetCommState() const { return CommState; }
    const COMMTIMEOUTS& GetTimeOuts() const { return TimeOuts; }
    DWORD GetRxSpeed() const { return RxSpeed; }
    const std::vector<unsigned char>& GetReceiveBuffer() const { return ReceiveBuffer; }

    // --- Status getters (what the last status update stored).
    bool GetStatus(TCommStatus& Status) { return ClearError(nullptr, &Status); }
    bool SelectedStatus(TCommStatusFlags Flags) const { return (LastStatus.Flags & Flags) != 0; }
    bool SelectedErrors(TCommErrorFlags Flags) const { return (LastErrors & Flags) != 0; }
    DWORD GetQueLength(bool Output) const { return Output ? LastStatus.cbOutQue : LastStatus.cbInQue; }
    TCommErrorFlags GetLastErrors() const { return LastErrors; }
    const TCommStatus& GetLastStatus() const { return LastStatus; }

    HANDLE GetCommHandle() const;
    boost::shared_ptr<VCommPportInterface> GetCommInterface() const;
    static int GetCommPortID(const UnicodeString& PortName);

    // --- Timing arithmetic.
    static unsigned char SymbolBitHalves(const TCommState& State);
    static DWORD CalculateTime(unsigned Bytes, const TCommState& State);
    static void CalculateTime(DWORDLONG& Time, unsigned Bytes, const TCommState& State);
    static DWORD BytesInTime(DWORD Milliseconds, const TCommState& State);
    static DWORD BytesInTime(DWORDLONG Time100ns, const TCommState& State);
    static void CalculateTimeOuts(COMMTIMEOUTS& TimeOuts, const TCommState& State);
    static void SetFlowControl(TCommState& State, TCommFlowControl Flow);

    // --- Clocks and texts.
    static void CurrentTime(DWORDLONG& Time);
    static DWORDLONG CurrentTime();
    static std::int64_t SystemTime();
    static UnicodeString ErrorToStr(DWORD Error, DWORD LanguageId = 0);

    // --- Receive-speed measurement.
    DWORD CalcSpeed(DWORD Bytes, DWORDLONG Time) const;
    DWORD CalculateRxSpeed(DWORD Bytes, const DWORDLONG& Elapsed, bool First, std::int64_t& Due) const;

    // --- Behaviour flags (published by the COM port).
    bool SynchronousIO = true;
    bool SynchronousOpen = true;
    bool SynchronousClose = true;
    bool AutoReceive = false;

    // --- Published handlers and the subscriber lists, in the same order.
    TCommOpenEvent OnOpening, OnOpen, OnOpened;
    TCommCloseEvent OnClosing, OnClosed;
    TCommEventEvent OnEvent;
    TCommStatusEvent OnStatusUpdate;
    TCommErrorEvent OnError;
    TCommTransferEvent OnWrite, OnRead;
    TCommSpeedEvent OnRxSpeed;
    TCommModemLostEvent OnModemLost;
    EventList<TCommOpenEvent> OnOpeningEvents, OnOpenEvents, OnOpenedEvents;
    EventList<TCommCloseEvent> OnClosingEvents, OnClosedEvents;
    EventList<TCommEventEvent> OnEventEvents;
    EventList<TCommStatusEvent> OnStatusUpdateEvents;
    EventList<TCommErrorEvent> OnErrorEvents;
    EventList<TCommTransferEvent> OnWriteEvents, OnReadEvents;
    EventList<TCommSpeedEvent> OnRxSpeedEvents;
    EventList<TCommModemLostEvent> OnModemLostEvents;

protected:
    void Create(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits);
    // How long an open may retry; longer when the previous close still runs in the background.
    virtual DWORD OpenTimeOutFor(bool ClosePending) const { return ClosePending ? OpenTimeOut + CloseTimeOut : OpenTimeOut; }
    bool CloseThread(TCommCloseReason Reason);
    void OnOpenEvent(TCommThread* Thread);
    void CommThreadTerminate(platform::TThread* Sender);
    void DoOnModemLostEvent(DWORD Result);
    // A completion the comm thread collected, with the line status it read then.
    void DoOnReadEvent(TCommThread* Thread, const TCommStatus& Status, TCommErrorFlags Errors);
    void DoOnWriteEvent(TCommThread* Thread, const TCommStatus& Status, TCommErrorFlags Errors);
    void UpdateStatus(const TCommStatus& Status, TCommErrorFlags Errors);
    void TimeOutsChange(TCommTimeOuts* Sender);
    void SymbolOnTimer(TComponent* Sender, DWORDLONG Time);
    // Stops the receive-speed timer, or re-arms it with a relative due time.
    void SetSpeedTimer(bool Enabled, std::int64_t Due);

    using TReport = void (TCommPort::*)(const void*, DWORD, DWORD, TCommErrorFlags, DWORD);
    using TTransferOp = std::function<BOOL(HANDLE, void*, DWORD, DWORD*, TOverlappedOp*)>;
    DWORD DoReadWrite(const TTransferOp& Operation, void* Buffer, DWORD Size, bool Wait, TCommErrorFlags* Errors,
                      bool KeepErrors, bool Reading);
    DWORD OverlappedSync(TTransferResult& Result, TReport Report);
    // OverlappedSync with the whole outcome, taken before the report (whose
    // handlers may close the port and free the record).
    struct Completion {
        DWORD Transferred;
        DWORD Error;
        TCommErrorFlags Errors;
    };
    Completion Complete(TTransferResult& Result, TReport Report);
    void DoOnTransferEvent(TTransferResult& Result, TTransferResult*& Pending, TReport Report,
                           TCommErrorFlags& Accumulated, const TCommStatus& Status, TCommErrorFlags Errors);

    mutable boost::shared_ptr<VCommPportInterface> CommInterface;  // see Interface()
    TCommThread* CommThread = nullptr;
    TCommErrorFlags ReadErrors = 0, WriteErrors = 0;
    TTransferResult* PendingRead = nullptr;
    TTransferResult* PendingWrite = nullptr;
    TCommTimeOuts* CommTimeOuts = nullptr;
    bool ThreadedEvent = false;
    unsigned char PortStatus = 0;
    UnicodeString PortName_;
    UnicodeString ActiveFileName;
    Vcl::Ixenctrls::TPrecTimer* SpeedTimer = nullptr;
    DWORDLONG LastRxTime = 0;
    DWORD LastInQue = 0;
    DWORD RxSpeed = 0;
    std::vector<unsigned char> ReceiveBuffer;
    unsigned char EventState = 0;
    TCommErrorFlags LastErrors = 0;
    TCommEventFlags CommEvents = AllCommEvents;
    TCommStatus LastStatus{};
    COMMTIMEOUTS TimeOuts{};
    TCommState CommState{};

private:
    // The event walk: the published handler first, then the list in order.
    template <class Handler, class... Args>
    void Fire(const Handler& Published, const EventList<Handler>& List, Args&&... args) {
        if (Published) Published(this, args...);
        List.Call(this, args...);
    }
    // The comm interface of the most derived port: made on first use, because
    // a constructor's virtual call does not reach a derived class in C++.
    VCommPportInterface& Interface() const;
    // Cleared by the destructor; a comm thread that outlives the port checks it.
    std::shared_ptr<TCommPort*> Life_;
    friend class TCommThread;
};
