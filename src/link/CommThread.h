#pragma once
// The comm thread of an open port: opens the device (retrying while it is busy
// or not there yet), applies the settings, then waits for comm events and
// transfer completions, checks the modem lines when the line stays quiet, and
// closes the device when it ends. What it learns reaches the port's events on
// the main thread through Synchronize, or on this thread with ThreadedEvent.
#include <atomic>
#include <exception>
#include <thread>

#include "link/CommInterface.h"
#include "link/CommPort.h"
#include "platform/Thread.h"

class TCommPort::TCommThread : public platform::TThread {
public:
    using TStep = void (TCommThread::*)();

    TCommThread(TCommPort* Port, const UnicodeString& FileName, DWORD OpenTimeOut, bool CreateSuspended = false);
    ~TCommThread() override;

    void CallEvent(TStep Step);
    void SyncProc();
    void SignalOpened();
    void CloseOpenedEvent();
    void TransferDone(TTransferResult& Result, HANDLE Gate, TStep Step);
    void CancelAll();
    void StopThread();
    bool CloseDevice();
    void DetachPort() { Port = nullptr; }
    bool HasPort() const { return Port != nullptr; }
    bool CanWait() const { return !InSyncCall && std::this_thread::get_id() != ThreadId.load(); }

    void OpenEventSync();
    void ClosingEventSync();
    void ClosedEventSync();
    void CommEventSync();
    void ReadEventSync();
    void WriteEventSync();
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
    void Run();
    // Set by Terminate: ends the open phase's retry pause and the wait for the
    // opener at once, so that no step of the thread polls.
    HANDLE StopEvent;
    // Set when the opener has taken the open result (CloseOpenedEvent).
    HANDLE OpenTaken;
    std::atomic<std::thread::id> ThreadId{};
};
