// Opening and closing: the port status, the open and close events and the
// hand-over to and from the comm thread.
#include <exception>
#include <new>

#include "link/CommPort.h"
#include "link/CommThread.h"
#include "platform/Event.h"
#include "platform/MainThreadCheck.h"
#include "platform/ExceptionDisplay.h"
#include "platform/WinError.h"

using namespace platform;

bool TCommPort::Open(const UnicodeString& PortName, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                     TSerialStopBits StopBits) {
    platform::CheckMainThread();
    const UnicodeString name = PortName;  // closing the previous thread clears ActiveFileName, which ReOpen passes
    if (BaudRate == 0) {              // no line speed: the timing would divide by it
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // When a previous thread exists but was left to close its device by itself, CloseThread
    // returns false with ERROR_NOT_READY, and OpenTimeOutFor gets true. With no previous thread
    // the error is ERROR_INVALID_HANDLE, and the flag is false.
    const DWORD openTimeOut = OpenTimeOutFor(!CloseThread(ccReasonReOpen) && GetLastError() == ERROR_NOT_READY);
    const UnicodeString fileName = ResolvePortName(name);
    CommState.BaudRate = BaudRate;
    CommState.Parity = static_cast<BYTE>(Parity);
    CommState.ByteSize = DataBits;
    CommState.StopBits = static_cast<BYTE>(StopBits);
    // An empty status sets LastInQue back to 0 and is reported before the new device exists, so no
    // receive speed is measured against the old queue.
    UpdateStatus(TCommStatus{}, 0);
    // This moves PortStatus and EventState to 1 and records the resolved name as ActiveFileName
    // before the thread starts.
    DoOnOpening(fileName, 0);

    TCommThread* thread = nullptr;
    try {
        // If the thread cannot be built, the failed open is reported through DoOnOpen. Its failure
        // branch sets PortStatus and EventState back to 0 and clears the active name.
        thread = new TCommThread(this, fileName, openTimeOut);
    } catch (const std::exception&) {
        DoOnOpen(fileName, ERROR_NOT_ENOUGH_MEMORY);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    CommThread = thread;
    const HANDLE opened = thread->OpenedEvent;
    // With no OpenedEvent, true only means the open has started.
    if (!opened) return true;  // the outcome arrives through OnOpenEvent on the main thread

    DWORD error;
    // If the wait itself fails, its error is stored as the thread's ReturnValue, so OnOpenEvent
    // reports it as a failed open.
    if (WaitPumping(1, &opened, INFINITE) == WAIT_OBJECT_0) {
        error = static_cast<DWORD>(thread->ReturnValue.load());
    } else {
        error = GetLastError();
        thread->ReturnValue = static_cast<int>(error);
    }
    OnOpenEvent(thread);
    // OnOpenEvent handlers may have closed or reopened the port, after which this thread may
    // already be freed. Its event is therefore closed only while it is still CommThread.
    if (CommThread == thread) thread->CloseOpenedEvent();
    // This is set again last, because the handlers and ClearError run by OnOpenEvent may have
    // changed the last error.
    SetLastError(error);
    return error == 0;
}

// The shorter overloads fill each missing setting from the port's current value, so Open(PortName)
// keeps the speed, parity, data bits and stop bits already set.
bool TCommPort::Open(const UnicodeString& PortName, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits) {
    return Open(PortName, BaudRate, Parity, DataBits, GetStopBits());
}
bool TCommPort::Open(const UnicodeString& PortName, DWORD BaudRate, TSerialParity Parity) {
    return Open(PortName, BaudRate, Parity, GetDataBits(), GetStopBits());
}
bool TCommPort::Open(const UnicodeString& PortName, DWORD BaudRate) {
    return Open(PortName, BaudRate, GetParity(), GetDataBits(), GetStopBits());
}
bool TCommPort::Open(const UnicodeString& PortName) { return Open(PortName, GetBaudRate(), GetParity(), GetDataBits(), GetStopBits()); }
// This overload opens by the stored port name; it is copied so that closing the old thread cannot
// change it under Open.
bool TCommPort::Open(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits) {
    return Open(UnicodeString(PortName_), BaudRate, Parity, DataBits, StopBits);
}
bool TCommPort::Open() { return Open(GetBaudRate(), GetParity(), GetDataBits(), GetStopBits()); }
// A failed open clears the active name; opened again after it, the port opens by its own name (no
// device ever opens under an empty one).
bool TCommPort::ReOpen() { return Open(UnicodeString(ActiveFileName.empty() ? PortName_ : ActiveFileName)); }
// Returns false with ERROR_INVALID_HANDLE when nothing is open. It returns false with
// ERROR_NOT_READY when the thread was left to close its device in the background.
bool TCommPort::Close() {
    platform::CheckMainThread();
    return CloseThread(ccReasonClose);
}

// The handle comes from the comm thread, so this is false both with no thread and while the
// thread's device is not open.
bool TCommPort::IsValid() const { return GetCommHandle() != INVALID_HANDLE_VALUE; }
// The modem status is asked for on the current handle, so this fails too when there is no thread.
bool TCommPort::Validate() { return GetModemStatus(nullptr); }

void TCommPort::OnOpenEvent(TCommThread* Thread) {
    const DWORD result = static_cast<DWORD>(Thread->ReturnValue.load());
    const UnicodeString fileName = Thread->FileName;
    // Any exception from the OnOpen handlers is held in raised until the opened or closing step
    // has run, so the port's state still advances before it propagates.
    LastErrors = 0;
    std::exception_ptr raised;
    try {
        DoOnOpen(fileName, result);
    } catch (...) {
        raised = std::current_exception();
    }
    // On success the initial line status and errors are fetched at once through ClearError. A
    // failure is announced as a close with reason ccReasonError.
    if (result == 0) {
        DoOnOpened(fileName, 0);
        ClearError(nullptr, nullptr);
    } else {
        DoOnClosing(fileName, result, ccReasonError);
    }
    if (raised) std::rethrow_exception(raised);
}

bool TCommPort::CloseThread(TCommCloseReason Reason) {
    TCommThread* thread = CommThread;
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // These values are read before DetachPort, because after it the port no longer acts on the
    // thread's behalf.
    const bool deviceOpen = thread->Handle != INVALID_HANDLE_VALUE;
    const bool canWait = thread->CanWait();
    const bool wait = canWait && SynchronousClose;
    DWORD result = static_cast<DWORD>(thread->ReturnValue.load());
    const UnicodeString fileName = thread->FileName;
    // The thread is detached and CommThread cleared first, so GetCommHandle and the events fired
    // below already see the port as closed.
    thread->DetachPort();
    CommThread = nullptr;

    // EventState 1 means the opening was announced but no open result followed, so an aborted open
    // is reported before the closing. EventState 2 needs only the closing; 3 or 0 needs neither.
    if (EventState == 1) {
        result = ERROR_OPERATION_ABORTED;
        DoOnOpen(fileName, result);
        DoOnClosing(fileName, result, Reason);
    } else if (EventState == 2) {
        DoOnClosing(fileName, result, Reason);
    }
    // CommThread is already null here, so any pending transfer is reported with
    // ERROR_INVALID_HANDLE and the count recorded so far.
    IOSync();

    // The earlier result only fed the events above; from here, result carries the outcome of the
    // close itself.
    result = 0;
    // Unless this call waits for the thread and frees it, the port lets go of it: it frees itself when it
    // ends, or at once when it has ended already (so it is not touched after that).
    if (canWait || Reason != ccReasonReOpen) {
        // The port waits for the thread to end and then deletes it; FreedByPort is set before the
        // thread is stopped.
        if (wait) {
            thread->FreedByPort = true;
            thread->StopThread();
            thread->WaitFor();
            delete thread;
        } else {
            if (deviceOpen) result = ERROR_NOT_READY;  // the thread finishes the close by itself
            thread->StopThread();
            thread->SetFreeOnTerminate(true);
        }
    } else {
        // A re-open from inside the thread's own event: the thread cannot be waited for.
        if (SynchronousClose) result = thread->CloseDevice() ? 0 : GetLastError();
        else if (deviceOpen) result = ERROR_NOT_READY;
        thread->StopThread();
        thread->SetFreeOnTerminate(true);
    }
    // DoOnClosed runs for every announced state, including a close that was already at EventState
    // 3 and so skipped DoOnClosing.
    if (EventState != 0) DoOnClosed(fileName, result, Reason);
    // On success the last error is left as the events set it.
    if (result != 0) SetLastError(result);
    return result == 0;
}

void TCommPort::CommThreadTerminate(TThread* Sender) {
    auto* thread = static_cast<TCommThread*>(Sender);
    // An exception that ended the thread is shown on this side.
    if (thread->FatalException) ShowException(thread->FatalException);
    // Only the current thread's end clears the port's links. The pending records belong to that
    // thread, so they must not be reached through PendingRead or PendingWrite afterwards.
    if (Sender == CommThread) {
        CommThread = nullptr;
        PendingRead = nullptr;
        PendingWrite = nullptr;
        thread->DetachPort();
    }
}

void TCommPort::DoOnModemLostEvent(DWORD Result) { DoOnModemLost(Result); }

// RxSpeed is zeroed without an event. PortStatus moves to 1 on opening, 2 once open, 3 on closing
// and 0 once closed.
void TCommPort::DoOnOpening(const UnicodeString& FileName, DWORD Result) {
    RxSpeed = 0;
    PortStatus = 1;
    EventState = 1;
    ActiveFileName = FileName;
    Fire(OnOpening, OnOpeningEvents, FileName, Result);
}

void TCommPort::DoOnOpen(const UnicodeString& FileName, DWORD Result) {
    if (Result == 0) {
        PortStatus = 2;
        // RxSpeed was zeroed on opening, so this stores 0 and, in that case, fires no speed event.
        DoOnRxSpeed(0, static_cast<DWORDLONG>(SystemTime()));
        EventState = 2;
        Fire(OnOpen, OnOpenEvents, FileName, Result);
        return;
    }
    // During a failed open's event, handlers see EventState 2 and PortStatus still 1. The port
    // then returns to the closed state with no active name.
    EventState = 2;
    struct Closed {  // also when a handler raises
        TCommPort* port;
        ~Closed() {
            port->PortStatus = 0;
            port->EventState = 0;
            port->ActiveFileName.clear();
        }
    } closed{this};
    Fire(OnOpen, OnOpenEvents, FileName, Result);
}

void TCommPort::DoOnOpened(const UnicodeString& FileName, DWORD Result) {
    PortStatus = 2;
    EventState = 2;
    Fire(OnOpened, OnOpenedEvents, FileName, Result);
}

void TCommPort::DoOnClosing(const UnicodeString& FileName, DWORD Result, TCommCloseReason Reason) {
    PortStatus = 3;
    EventState = 3;
    Fire(OnClosing, OnClosingEvents, FileName, Result, Reason);
    // After the closing handlers, any status and errors still held by the device are collected and
    // reported.
    ClearError(nullptr, nullptr);
}

void TCommPort::DoOnClosed(const UnicodeString& FileName, DWORD Result, TCommCloseReason Reason) {
    // The time is taken before IOSync, so the final speed report carries the moment of the close
    // rather than the end of the pending transfers' events.
    const auto now = static_cast<DWORDLONG>(SystemTime());
    IOSync();
    CommThread = nullptr;
    PortStatus = 0;
    EventState = 0;
    ActiveFileName.clear();
    // The speed timer is stopped, so no later expiry reports a speed for a closed port. The 0
    // below fires only if a nonzero speed was last reported.
    SetSpeedTimer(false, 0);
    DoOnRxSpeed(0, now);
    Fire(OnClosed, OnClosedEvents, FileName, Result, Reason);
}
