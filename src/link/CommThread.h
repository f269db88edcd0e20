#pragma once
// The comm thread of an open port: opens the device (retrying while it is busy
// or not there yet), applies the settings, then waits for comm events and
// transfer completions, checks the modem lines when the line stays quiet, and
// closes the device when it ends. What it learns reaches the port's events on
// the main thread, or on this thread with ThreadedEvent: comm events and
// transfer completions are handed over without waiting (see THandOver), the
// open and close steps and a lost device through Synchronize.
#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "link/CommInterface.h"
#include "link/CommPort.h"
#include "platform/Thread.h"

class TCommPort::TCommThread : public platform::TThread {
public:
    using TStep = void (TCommThread::*)();
    // A comm event or transfer completion as the thread saw it: the thread
    // goes on meanwhile, so the port is told from this copy.
    struct THandedEvent {
        void (TCommThread::*Step)(const THandedEvent&) = nullptr;
        DWORD Flags = 0;
        DWORD Result = 0;
        TCommStatus Status{};
        TCommErrorFlags Errors = 0;
    };

    TCommThread(TCommPort* Port, const UnicodeString& FileName, DWORD OpenTimeOut, bool CreateSuspended = false);
    ~TCommThread() override;

    void CallEvent(TStep Step);
    void HandOver(const THandedEvent& Event);
    void SyncProc();
    void SignalOpened();
    void CloseOpenedEvent();
    using THandedStep = void (TCommThread::*)(const THandedEvent&);
    void TransferDone(TTransferResult& Result, HANDLE Gate, THandedStep Step);
    void CancelAll();
    void StopThread();
    bool CloseDevice();
    void DetachPort() { Port = nullptr; }
    bool HasPort() const { return Port != nullptr; }
    // False inside one of the thread's events: the port's close then lets the thread end by itself.
    bool CanWait() const {
        return !InSyncCall && Handed->Running.load() == 0 && std::this_thread::get_id() != ThreadId.load();
    }

    void OpenEventSync();
    void ClosingEventSync();
    void ClosedEventSync();
    THandedEvent Now(THandedEvent Event);
    void CommEventSync(const THandedEvent& Event);
    void ReadEventSync(const THandedEvent& Event);
    void WriteEventSync(const THandedEvent& Event);
    void ModemLostSync();

    HANDLE CommEvent() const { return Events[0]; }
    HANDLE ReadDoneEvent() const { return Events[1]; }
    HANDLE WriteDoneEvent() const { return Events[2]; }
    HANDLE ReadGate() const { return Events[3]; }
    HANDLE WriteGate() const { return Events[4]; }

    HANDLE Events[5];  // CommEvent, ReadDoneEvent, WriteDoneEvent (auto-reset), ReadGate, WriteGate (manual)
    std::atomic<HANDLE> OpenedEvent{nullptr};
    TStep PendingStep = nullptr;
    boost::shared_ptr<VCommPportInterface> CommInterface;
    std::atomic<bool> ThreadedEvent;
    std::atomic<bool> InSyncCall{false};
    DWORD EventResult = 0;
    const DWORD OpenTimeOut;
    std::atomic<HANDLE> Handle{platform::INVALID_HANDLE_VALUE};
    const UnicodeString FileName;
    std::atomic<TCommPort*> Port;
    TCommStatus Status{};
    TTransferResult ReadResult{};
    TTransferResult WriteResult{};
    TCommState State;
    COMMTIMEOUTS TimeOuts;
    TCommEventFlags EventMask;
    TOverlappedOp EventOverlapped{};
    DWORD EventFlags = 0;
    TCommErrorFlags EventErrors = 0;
    TCommErrorFlags TransferErrors = 0;
    std::exception_ptr FatalException;  // what ended Execute, if anything
    // Main thread: the port's close waits for the thread and frees it. Otherwise the thread frees
    // itself once the port lets go of it or has heard of its end (OnTerminate), never before: a
    // thread whose end never reached the port (no main thread took the call) is the port's to free.
    bool FreedByPort = false;

protected:
    void Execute() override;
    void DoTerminate() override;
    void TerminatedSet() override;

private:
    // The events handed to the main thread and not yet told. At most one call
    // to tell them waits in the dispatcher at a time, however many events the
    // thread sees meanwhile; it tells them one by one, in order, until none is
    // left (also when a handler pumps the dispatcher and so runs it nested).
    // Shared with that call, which may run after the thread is gone.
    struct THandOver {
        std::mutex Lock;
        std::deque<THandedEvent> Events;
        bool CallQueued = false;
        TCommThread* Thread = nullptr;  // cleared by the thread's destructor
        std::atomic<int> Running{0};    // events being told now
    };
    static void TellHanded(const std::shared_ptr<THandOver>& Handed);
    const std::shared_ptr<THandOver> Handed = std::make_shared<THandOver>();

    void Run();
    // Set by Terminate: ends the open phase's retry pause and the wait for the
    // opener at once, so that no step of the thread polls.
    HANDLE StopEvent;
    // Set when the opener has taken the open result (CloseOpenedEvent).
    HANDLE OpenTaken;
    std::atomic<std::thread::id> ThreadId{};
};
