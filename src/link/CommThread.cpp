#include "link/CommThread.h"

#include "platform/Dispatcher.h"
#include "platform/Event.h"
#include "platform/ExceptionDisplay.h"
#include "platform/Time.h"
#include "platform/WinError.h"

using namespace platform;

namespace {
constexpr DWORD ERROR_BAD_FILE_TYPE = 222;
constexpr DWORD ERROR_PROCESS_ABORTED = 1067;

// Errors after which the device may still appear within the open time-out.
bool OpenRetryable(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE ||
           error == ERROR_SEM_TIMEOUT || error == ERROR_DEVICE_NOT_CONNECTED;
}
}  // namespace

TCommPort::TCommThread::TCommThread(TCommPort* port, const UnicodeString& fileName, DWORD openTimeOut,
                                    bool createSuspended)
    : TThread(true),
      CommInterface(port->GetCommInterface()),
      ThreadedEvent(port->ThreadedEvent),
      OpenTimeOut(openTimeOut),
      FileName(fileName),
      Port(port),
      State(port->CommState),
      TimeOuts(port->TimeOuts),
      EventMask(port->CommEvents),
      StopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      OpenTaken(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    Events[0] = CreateEventW(nullptr, FALSE, TRUE, nullptr);   // CommEvent: the first pass issues the first wait
    Events[1] = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // ReadDoneEvent
    Events[2] = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // WriteDoneEvent
    // The gates are states (open unless a caller is starting a transfer), so
    // manual-reset: a thread that takes a gate as an auto-reset signal would
    // block on the next completion that no transfer start follows, and a
    // reply arriving meanwhile would never be reported.
    Events[3] = CreateEventW(nullptr, TRUE, TRUE, nullptr);  // ReadGate
    Events[4] = CreateEventW(nullptr, TRUE, TRUE, nullptr);  // WriteGate
    if (port->SynchronousOpen) OpenedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ReadResult.Overlapped.hEvent = ReadDoneEvent();
    WriteResult.Overlapped.hEvent = WriteDoneEvent();
    // The port may be gone when the thread ends: its life token tells.
    std::weak_ptr<TCommPort*> life = port->Life_;
    OnTerminate = [life](TThread* sender) {
        auto* self = static_cast<TCommThread*>(sender);
        if (auto alive = life.lock(); alive && *alive) (*alive)->CommThreadTerminate(sender);
        else if (self->FatalException) ShowException(self->FatalException);
        // The port has heard of the end and holds the thread no more, unless its close waits to free it.
        if (!self->FreedByPort) self->SetFreeOnTerminate(true);
    };
    Handed->Thread = this;
    ReturnValue = 3;
    if (!createSuspended) Start();
}

TCommPort::TCommThread::~TCommThread() {
    StopThread();
    WaitFor();
    {
        const std::lock_guard lock(Handed->Lock);
        Handed->Thread = nullptr;
        Handed->Events.clear();
    }
    for (HANDLE e : Events) platform::CloseHandle(e);
    CloseOpenedEvent();
    platform::CloseHandle(StopEvent);
    platform::CloseHandle(OpenTaken);
}

void TCommPort::TCommThread::TerminatedSet() { SetEvent(StopEvent); }

void TCommPort::TCommThread::Execute() {
    ThreadId = std::this_thread::get_id();
    try {
        Run();
    } catch (...) {
        FatalException = std::current_exception();
        // No closing events (the port hears of it through OnTerminate), but the
        // device is let go, or a new open of it would find it still held.
        CloseDevice();
    }
}

void TCommPort::TCommThread::DoTerminate() {
    if (FatalException) ReturnValue = static_cast<int>(ERROR_PROCESS_ABORTED);
    if (HANDLE opened = OpenedEvent) SetEvent(opened);
    TThread::DoTerminate();
}

void TCommPort::TCommThread::Run() {
    VCommPportInterface& device = *CommInterface;
    // Open phase.
    const DWORD start = GetTickCount();
    ReturnValue = 3;
    do {
        const HANDLE h = device.CreateFile(FileName, GENERIC_READ | GENERIC_WRITE, FILE_FLAG_OVERLAPPED);
        if (h != INVALID_HANDLE_VALUE) {
            Handle = h;
            ReturnValue = 0;
            break;
        }
        const DWORD error = GetLastError();
        ReturnValue = static_cast<int>(error);
        if (!OpenRetryable(error) || GetTickCount() - start > OpenTimeOut) break;
        WaitForSingleObject(StopEvent, 5);
    } while (!Terminated());
    if (Terminated()) ReturnValue = static_cast<int>(ERROR_OPERATION_ABORTED);

    if (Handle == INVALID_HANDLE_VALUE) {
        if (ReturnValue == 0) ReturnValue = static_cast<int>(ERROR_INVALID_HANDLE);
        SignalOpened();
        CallEvent(&TCommThread::ClosedEventSync);
        return;
    }
    bool closing = false;  // whether the closing events are due
    if (Terminated()) {
        SignalOpened();
    } else {
        // Set-up.
        const DWORD type = device.GetFileType(Handle);
        DWORD error = GetLastError();
        if (error == 0) {
            if (type != FILE_TYPE_CHAR && type != FILE_TYPE_UNKNOWN) error = ERROR_BAD_FILE_TYPE;
            else if (!device.SetCommMask(Handle, EventMask)) error = GetLastError();
            else if (!device.SetCommTimeouts(Handle, &TimeOuts)) error = GetLastError();
            else if (!device.SetCommState(Handle, &State)) error = GetLastError();
        }
        ReturnValue = static_cast<int>(error);
        SignalOpened();
        closing = error == 0;
    }

    // Main loop.
    while (closing && !Terminated()) {
        const DWORD r = WaitForMultipleObjects(3, Events, FALSE, OpenTimeOut);
        if (Terminated()) break;
        if (r == WAIT_OBJECT_0) {
            if (EventOverlapped.hEvent) {
                DWORD n = 0;
                EventResult = device.GetOverlappedResult(Handle, &EventOverlapped, &n, FALSE) ? 0 : GetLastError();
                if (EventResult != ERROR_IO_INCOMPLETE) {
                    EventErrors = 0;
                    device.ClearCommError(Handle, &EventErrors, &Status);
                    HandOver({&TCommThread::CommEventSync, EventFlags, EventResult, Status, EventErrors});
                }
                if (Terminated()) {
                    CancelAll();
                    break;
                }
            }
            EventOverlapped.hEvent = CommEvent();
            if (!device.SetCommMask(Handle, EventMask)) {
                ReturnValue = static_cast<int>(GetLastError());
                CallEvent(&TCommThread::ModemLostSync);
            }
            if (Terminated()) {
                CancelAll();
                break;
            }
            if (device.WaitCommEvent(Handle, &EventFlags, &EventOverlapped)) {
                SetEvent(CommEvent());  // completed at once: the next wait reports it
            } else if (const DWORD error = GetLastError(); error == ERROR_IO_PENDING) {
                ReturnValue = 0;
            } else {
                ReturnValue = static_cast<int>(error);
                CallEvent(&TCommThread::ModemLostSync);
            }
        } else if (r == WAIT_OBJECT_0 + 1) {
            TransferDone(ReadResult, ReadGate(), &TCommThread::ReadEventSync);
        } else if (r == WAIT_OBJECT_0 + 2) {
            TransferDone(WriteResult, WriteGate(), &TCommThread::WriteEventSync);
        } else if (r == WAIT_TIMEOUT) {
            if (!device.CheckModem(Handle)) {
                ReturnValue = static_cast<int>(GetLastError());
                CallEvent(&TCommThread::ModemLostSync);
            }
        } else {
            CancelAll();
            break;
        }
    }
    if (closing) CallEvent(&TCommThread::ClosingEventSync);
    ReturnValue = CloseDevice() ? 0 : static_cast<int>(GetLastError());
    CallEvent(&TCommThread::ClosedEventSync);
}

void TCommPort::TCommThread::CallEvent(TStep step) {
    if (!HasPort() || !step) return;
    if (ThreadedEvent) {
        (this->*step)();
        return;
    }
    PendingStep = step;
    Synchronize([this] { SyncProc(); });
}

void TCommPort::TCommThread::HandOver(const THandedEvent& event) {
    if (!HasPort()) return;
    if (ThreadedEvent) {
        (this->*event.Step)(event);
        return;
    }
    {
        const std::lock_guard lock(Handed->Lock);
        auto& events = Handed->Events;
        if (!events.empty() && events.back().Step == &TCommThread::CommEventSync &&
            event.Step == &TCommThread::CommEventSync) {
            // Comm events nobody has heard of yet are one event, as those that come while no
            // WaitCommEvent is pending reach the next one together.
            THandedEvent& last = events.back();
            last.Flags |= event.Flags;
            last.Errors |= event.Errors;
            last.Status = event.Status;
            if (event.Result != 0) last.Result = event.Result;
        } else {
            events.push_back(event);
        }
        if (Handed->CallQueued) return;
        Handed->CallQueued = true;
    }
    // No main thread takes calls (none installed, or it is closing): nothing is told.
    if (!platform::Queue([handed = Handed] { TellHanded(handed); })) {
        const std::lock_guard lock(Handed->Lock);
        Handed->Events.clear();
        Handed->CallQueued = false;
    }
}

void TCommPort::TCommThread::TellHanded(const std::shared_ptr<THandOver>& handed) {
    for (;;) {
        THandedEvent event;
        TCommThread* thread;
        {
            const std::lock_guard lock(handed->Lock);
            if (handed->Events.empty() || !handed->Thread) {
                handed->Events.clear();
                handed->CallQueued = false;
                return;
            }
            event = handed->Events.front();
            handed->Events.pop_front();
            thread = handed->Thread;
            ++handed->Running;
        }
        // The step does not touch the thread after its port's handlers ran:
        // they may have closed the port, and the thread may end meanwhile.
        try {
            (thread->*event.Step)(event);
        } catch (...) {
            ShowException(std::current_exception());
            const std::lock_guard lock(handed->Lock);
            if (handed->Thread) handed->Thread->StopThread();
        }
        --handed->Running;
    }
}

void TCommPort::TCommThread::SyncProc() {
    InSyncCall = true;
    try {
        (this->*PendingStep)();
    } catch (...) {
        ShowException(std::current_exception());
        StopThread();
    }
    InSyncCall = false;
}

void TCommPort::TCommThread::SignalOpened() {
    const HANDLE opened = OpenedEvent;
    if (!opened) {
        CallEvent(&TCommThread::OpenEventSync);
        return;
    }
    SetEvent(opened);
    // The opener reads the result and runs the open events; wait until it has.
    const HANDLE handles[2] = {OpenTaken, StopEvent};
    WaitForMultipleObjects(2, handles, FALSE, INFINITE);
}

void TCommPort::TCommThread::CloseOpenedEvent() {
    if (HANDLE opened = OpenedEvent.exchange(nullptr)) platform::CloseHandle(opened);
    SetEvent(OpenTaken);
}

void TCommPort::TCommThread::TransferDone(TTransferResult& result, HANDLE gate, THandedStep step) {
    if (Terminated() || !HasPort()) return;
    WaitForSingleObject(gate, INFINITE);
    if (Terminated() || !HasPort()) return;
    {
        // The caller's thread may be starting or finishing this record meanwhile.
        const std::lock_guard lock(result.Lock);
        if (result.Done || result.Collected) return;
        if (Handle == INVALID_HANDLE_VALUE) {
            result.Error = ERROR_INVALID_HANDLE;
        } else {
            DWORD n = 0;
            if (CommInterface->GetOverlappedResult(Handle, &result.Overlapped, &n, FALSE)) {
                result.Overlapped.InternalHigh = n;
                result.Error = 0;
            } else {
                const DWORD error = GetLastError();
                // A signal left from an earlier transfer: this one signals again when it ends.
                if (error == ERROR_IO_INCOMPLETE) return;
                result.Error = error;
            }
            TransferErrors = 0;
            CommInterface->ClearCommError(Handle, &TransferErrors, &Status);
            result.Errors |= TransferErrors;
        }
        result.Collected = true;
    }
    HandOver({step, 0, 0, Status, TransferErrors});
}

void TCommPort::TCommThread::CancelAll() {
    const HANDLE h = Handle;
    if (h != INVALID_HANDLE_VALUE) CommInterface->PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT);
    CommInterface->CancelSynchronousIo(nullptr);
    if (h != INVALID_HANDLE_VALUE) CommInterface->CancelIo(h);
}

void TCommPort::TCommThread::StopThread() {
    Terminate();
    if (HANDLE opened = OpenedEvent) SetEvent(opened);
    CancelAll();
    if (const HANDLE h = Handle; h != INVALID_HANDLE_VALUE) {
        COMMTIMEOUTS atOnce{0xFFFFFFFFu, 0, 0, 0, 1};  // reads return at once
        CommInterface->SetCommTimeouts(h, &atOnce);
        CommInterface->SetCommBreak(h, false);
        CommInterface->SetCommMask(h, 0);
        CommInterface->PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT);
    }
    for (HANDLE e : Events) SetEvent(e);
}

bool TCommPort::TCommThread::CloseDevice() {
    CancelAll();
    const HANDLE h = Handle.exchange(INVALID_HANDLE_VALUE);
    if (h == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return CommInterface->CloseHandle(h) != FALSE;
}

void TCommPort::TCommThread::OpenEventSync() {
    if (TCommPort* port = Port) port->OnOpenEvent(this);
}
void TCommPort::TCommThread::ClosingEventSync() {
    if (TCommPort* port = Port) port->DoOnClosing(FileName, static_cast<DWORD>(ReturnValue.load()), ccReasonError);
}
void TCommPort::TCommThread::ClosedEventSync() {
    if (TCommPort* port = Port) port->DoOnClosed(FileName, static_cast<DWORD>(ReturnValue.load()), ccReasonError);
}
TCommPort::TCommThread::THandedEvent TCommPort::TCommThread::Now(THandedEvent event) {
    // Told on the main thread, which may have read since the thread looked: the queue as it is now.
    if (ThreadedEvent) return event;
    TCommErrorFlags later = 0;
    TCommStatus status{};
    if (const HANDLE h = Handle; h != INVALID_HANDLE_VALUE && CommInterface->ClearCommError(h, &later, &status)) {
        event.Status = status;
        event.Errors |= later;
    }
    return event;
}
void TCommPort::TCommThread::CommEventSync(const THandedEvent& handed) {
    TCommPort* port = Port;
    if (!port) return;
    const THandedEvent event = Now(handed);
    port->DoOnEvent(event.Flags, event.Result, event.Status, event.Errors);
}
void TCommPort::TCommThread::ReadEventSync(const THandedEvent& handed) {
    TCommPort* port = Port;
    if (!port) return;
    const THandedEvent event = Now(handed);
    port->DoOnReadEvent(this, event.Status, event.Errors);
}
void TCommPort::TCommThread::WriteEventSync(const THandedEvent& handed) {
    TCommPort* port = Port;
    if (!port) return;
    const THandedEvent event = Now(handed);
    port->DoOnWriteEvent(this, event.Status, event.Errors);
}
void TCommPort::TCommThread::ModemLostSync() {
    if (TCommPort* port = Port) port->DoOnModemLostEvent(static_cast<DWORD>(ReturnValue.load()));
}
