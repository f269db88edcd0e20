// Reading and writing: overlapped transfers through the comm interface,
// completed on the caller's thread or reported by the comm thread, and
// reading everything that waits in the input queue.
#include "link/CommPort.h"
#include "link/CommThread.h"
#include "platform/Event.h"
#include "platform/MainThreadCheck.h"
#include "platform/WinError.h"

using namespace platform;

namespace {

// These adapters let ReadExisting size a std::vector<unsigned char> given only as a void pointer.
std::size_t ByteVectorBufferGetLength(void* buffer) { return static_cast<std::vector<unsigned char>*>(buffer)->size(); }
// A failed resize returns nullptr instead of throwing, which ReadExisting reports as
// ERROR_NOT_ENOUGH_MEMORY.
unsigned char* ByteVectorBufferSetLength(void* buffer, std::size_t length) {
    auto& v = *static_cast<std::vector<unsigned char>*>(buffer);
    try {
        v.resize(length);
    } catch (const std::exception&) {
        return nullptr;
    }
    return v.data();
}
std::size_t StringBufferGetLength(void* buffer) { return static_cast<std::string*>(buffer)->size(); }
// These are the same adapters for a std::string; its bytes are handed out as unsigned char.
unsigned char* StringBufferSetLength(void* buffer, std::size_t length) {
    auto& s = *static_cast<std::string*>(buffer);
    try {
        s.resize(length);
    } catch (const std::exception&) {
        return nullptr;
    }
    return reinterpret_cast<unsigned char*>(s.data());
}

}  // namespace

DWORD TCommPort::Write(const void* Buffer, DWORD Size, TCommErrorFlags* Errors) {
    platform::CheckMainThread();
    // Without a thread, 0 is returned and the last error is left unchanged.
    if (!CommThread) return 0;
    const auto op = [this](HANDLE h, void* b, DWORD n, DWORD* done, TOverlappedOp* ov) {
        return Interface().WriteFile(h, b, n, done, ov);
    };
    // The buffer's const is dropped only because the transfer operation shares one signature for
    // reading and writing.
    return DoReadWrite(op, const_cast<void*>(Buffer), Size, SynchronousIO, Errors, false, false);
}

DWORD TCommPort::Read(void* Buffer, DWORD Size, TCommErrorFlags* Errors) {
    return ReadInternal(Buffer, Size, SynchronousIO, Errors, false);
}

DWORD TCommPort::ReadInternal(void* Buffer, DWORD Size, bool Wait, TCommErrorFlags* Errors, bool KeepErrors) {
    if (!CommThread) return 0;
    const auto op = [this](HANDLE h, void* b, DWORD n, DWORD* done, TOverlappedOp* ov) {
        return Interface().ReadFile(h, b, n, done, ov);
    };
    return DoReadWrite(op, Buffer, Size, Wait, Errors, KeepErrors, true);
}

DWORD TCommPort::DoReadWrite(const TTransferOp& Operation, void* Buffer, DWORD Size, bool Wait,
                             TCommErrorFlags* Errors, bool KeepErrors, bool Reading) {
    // With KeepErrors, the caller's errors are carried into this transfer's record; ReadExisting
    // uses this to gather the errors of several reads.
    const TCommErrorFlags startErrors = KeepErrors && Errors ? *Errors : 0;
    if (Errors && !KeepErrors) *Errors = 0;
    if (!Buffer || Size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const HANDLE h = GetCommHandle();
    if (h == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    TCommThread* const thread = CommThread;
    TTransferResult& record = Reading ? thread->ReadResult : thread->WriteResult;
    TTransferResult*& pending = Reading ? PendingRead : PendingWrite;
    TCommErrorFlags& accumulated = Reading ? ReadErrors : WriteErrors;
    const HANDLE gate = Reading ? thread->ReadGate() : thread->WriteGate();
    const TReport report = Reading ? &TCommPort::DoOnRead : &TCommPort::DoOnWrite;

    // The gate stays reset while the record is prepared, and it is set again on every return from
    // here on.
    ResetEvent(gate);
    if (!Interface().CheckModem(h)) {
        const DWORD error = GetLastError();
        SetEvent(gate);
        DoOnModemLost(error);
        SetLastError(error);
        return 0;
    }
    // The record is about to be reused, so a transfer still running in the background in this
    // direction is finished and reported first.
    if (TTransferResult* previous = pending) {
        pending = nullptr;
        const Completion done = Complete(*previous, report);
        // The report's handlers may have closed the port and freed its thread.
        if (CommThread != thread) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        // Error 5 ends a transfer on a hang-up, so it is reported as a lost modem and no new
        // transfer starts.
        if (done.Error == ERROR_ACCESS_DENIED) {
            SetEvent(gate);
            DoOnModemLost(ERROR_ACCESS_DENIED);
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    accumulated = 0;
    TCommErrorFlags lineErrors = 0;
    // Line errors present before the transfer are collected now, so they are counted in this
    // transfer's record.
    ClearError(&lineErrors, nullptr);
    {
        // A comm thread that passed the gate before it closed may still look at the record.
        const std::lock_guard lock(record.Lock);
        // STATUS_PENDING in Internal marks the transfer as running until the driver stores its
        // result.
        record.Overlapped.Internal = STATUS_PENDING;
        record.Overlapped.InternalHigh = 0;
        record.Overlapped.Offset = record.Overlapped.OffsetHigh = 0;
        // A transfer the caller waits for is finished by the caller: its
        // completion need not wake the comm thread, which would find it done.
        record.Overlapped.hEvent = Wait ? nullptr : Reading ? thread->ReadDoneEvent() : thread->WriteDoneEvent();
        record.Buffer = Buffer;
        record.Size = Size;
        record.Error = 0;
        record.Errors = startErrors | lineErrors;
        // Done stays true while the transfer starts, so the comm thread ignores the record unless
        // it is handed over below.
        record.Done = true;
        record.Collected = false;
    }

    DWORD transferred = 0;
    const BOOL ok = Operation(h, Buffer, Size, &transferred, &record.Overlapped);
    const DWORD error = ok ? 0 : GetLastError();
    bool done = true;
    // A started transfer that is not waited for is handed to the comm thread: Done becomes false
    // and the record is kept as pending. Its report then comes through DoOnTransferEvent, the next
    // call in this direction or IOSync.
    if (!ok && error == ERROR_IO_PENDING) {
        if (Wait) {
            SetEvent(gate);
            const Completion completion = Complete(record, report);
            // ERROR_IO_INCOMPLETE only means the transfer has not finished, so only other errors
            // count as a lost modem.
            if (completion.Error != 0 && completion.Error != ERROR_IO_INCOMPLETE) DoOnModemLost(completion.Error);
            if (Errors) *Errors = completion.Errors;
            SetLastError(completion.Error);
            return completion.Transferred;
        }
        const std::lock_guard lock(record.Lock);
        record.Done = done = false;
        pending = &record;
    }
    SetEvent(gate);
    // This branch covers transfers that finished at once, whether they succeeded or failed with an
    // error other than ERROR_IO_PENDING.
    if (done) {
        // Done was set: the comm thread leaves the record alone.
        lineErrors = 0;
        ClearError(&lineErrors, nullptr);
        record.Errors |= lineErrors;
        // The count is stored in the record too, so later reads of the record agree with this
        // report.
        record.Overlapped.InternalHigh = transferred;
        record.Error = error;
        const TCommErrorFlags errors = record.Errors;
        (this->*report)(Buffer, Size, transferred, errors, error);
        if (Errors) *Errors = errors;
    } else if (Errors) {
        const std::lock_guard lock(record.Lock);
        *Errors = record.Errors;
    }
    // A background transfer returns its count so far, usually 0, with ERROR_IO_PENDING as the last
    // error.
    SetLastError(error);
    return transferred;
}

TCommPort::Completion TCommPort::Complete(TTransferResult& Result, TReport Report) {
    {
        // From here on the comm thread leaves the record alone.
        const std::lock_guard lock(Result.Lock);
        // Done is set first, so the comm thread cannot also report this transfer.
        Result.Done = true;
    }
    DWORD count = 0, error;
    const HANDLE h = GetCommHandle();
    // With no thread left, for example during CloseThread, the transfer is reported with
    // ERROR_INVALID_HANDLE and the count the record already holds.
    if (h == INVALID_HANDLE_VALUE) {
        error = ERROR_INVALID_HANDLE;
    } else {
        for (;;) {
            if (Interface().GetOverlappedResult(h, &Result.Overlapped, &count, FALSE)) {
                error = 0;
                break;
            }
            error = GetLastError();
            // Only a still-running transfer loops; success or any other error ends the loop.
            if (error != ERROR_IO_INCOMPLETE) break;
            if (!Interface().CheckModem(h)) {
                error = GetLastError();
                break;
            }
            // Still running: let the driver finish it (its time-outs bound the wait; a
            // hang-up ends it with error 5) instead of polling.
            if (Interface().GetOverlappedResult(h, &Result.Overlapped, &count, TRUE)) {
                error = 0;
                break;
            }
            error = GetLastError();
            if (error != ERROR_IO_INCOMPLETE) break;
        }
    }
    // On failure, InternalHigh keeps whatever count the driver stored before the error.
    if (error == 0) Result.Overlapped.InternalHigh = count;
    Result.Error = error;
    TCommErrorFlags lineErrors = 0;
    ClearError(&lineErrors, nullptr);
    Result.Errors |= lineErrors;
    const Completion done{static_cast<DWORD>(Result.Overlapped.InternalHigh), Result.Error, Result.Errors};
    (this->*Report)(Result.Buffer, Result.Size, done.Transferred, done.Errors, done.Error);
    return done;
}

DWORD TCommPort::OverlappedSync(TTransferResult& Result, TReport Report) { return Complete(Result, Report).Transferred; }

void TCommPort::ReadSync() {
    // PendingRead is cleared before the report, so a handler that starts a new read is not
    // mistaken for the old one.
    if (TTransferResult* pending = PendingRead) {
        PendingRead = nullptr;
        OverlappedSync(*pending, &TCommPort::DoOnRead);
    }
}

void TCommPort::WriteSync() {
    if (TTransferResult* pending = PendingWrite) {
        PendingWrite = nullptr;
        OverlappedSync(*pending, &TCommPort::DoOnWrite);
    }
}

// Reads are finished before writes; each is reported through its own event.
void TCommPort::IOSync() {
    ReadSync();
    WriteSync();
}

const void* TCommPort::GetBufferReading() const { return PendingRead ? PendingRead->Buffer : nullptr; }
const void* TCommPort::GetBufferWriting() const { return PendingWrite ? PendingWrite->Buffer : nullptr; }

void TCommPort::DoOnReadEvent(TCommThread* Thread, const TCommStatus& Status, TCommErrorFlags Errors) {
    DoOnTransferEvent(Thread->ReadResult, PendingRead, &TCommPort::DoOnRead, ReadErrors, Status, Errors);
}

void TCommPort::DoOnWriteEvent(TCommThread* Thread, const TCommStatus& Status, TCommErrorFlags Errors) {
    DoOnTransferEvent(Thread->WriteResult, PendingWrite, &TCommPort::DoOnWrite, WriteErrors, Status, Errors);
}

// The thread's report counts only for the transfer it collected, while that one
// still runs in the background: between the thread's look at the record and
// this call the caller may have finished it and started the next one in the
// same record, which is still running.
void TCommPort::DoOnTransferEvent(TTransferResult& Result, TTransferResult*& Pending, TReport Report,
                                  TCommErrorFlags& Accumulated, const TCommStatus& Status, TCommErrorFlags Errors) {
    // A report for a record that is no longer pending is dropped, such as one for a transfer the
    // caller has already completed.
    if (Pending != &Result) return;
    Completion done;
    {
        const std::lock_guard lock(Result.Lock);
        // The report goes ahead only if Collected is set and Done is still clear.
        if (!Result.Collected || Result.Done) return;
        // Line errors gathered during the background transfer by ClearError are folded into its
        // report, and the gathering starts over.
        Result.Errors |= Accumulated;
        Result.Done = true;  // reported: a stray completion signal finds nothing more to report
        done = {static_cast<DWORD>(Result.Overlapped.InternalHigh), Result.Error, Result.Errors};
    }
    Pending = nullptr;
    Accumulated = 0;
    // The status the thread saw is applied before the transfer's report, so handlers of OnRead or
    // OnWrite see it already.
    UpdateStatus(Status, Errors);
    (this->*Report)(Result.Buffer, Result.Size, done.Transferred, done.Errors, done.Error);
}

std::size_t TCommPort::ReadExisting(void* Buffer, TGetLength GetLength, TSetLength SetLength, bool Append,
                                    TCommErrorFlags* Errors) {
    if (Errors) *Errors = 0;
    if (!IsValid()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    // With Append the new bytes follow the present contents. For example, 5 bytes present and 12
    // waiting grow the buffer to 17, and reading starts at offset 5.
    std::size_t length = Append ? GetLength(Buffer) : 0;
    TCommErrorFlags accumulated = 0;
    for (;;) {
        TCommErrorFlags lineErrors = 0;
        TCommStatus status{};
        if (!ClearError(&lineErrors, &status)) break;
        accumulated |= lineErrors;
        const DWORD waiting = status.cbInQue;
        if (waiting == 0) break;
        // The buffer grows by exactly what the queue reports, and each pass reads that many bytes,
        // waiting for the read to finish.
        unsigned char* p = SetLength(Buffer, length + waiting);
        // On failure the buffer keeps the bytes read so far, yet 0 is returned with
        // ERROR_NOT_ENOUGH_MEMORY.
        if (!p) {
            SetLength(Buffer, length);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // accumulated is both the start errors and the result, so the errors of every pass add up.
        const DWORD got = ReadInternal(p + length, waiting, true, &accumulated, true);
        length += got;
        if (got == 0) break;  // the read failed: asking again would only fail again
    }
    // A short read would leave unread bytes at the end, so the buffer is cut back to what was
    // actually read.
    if (GetLength(Buffer) != length) SetLength(Buffer, length);  // no bytes that were never read
    if (Errors) *Errors = accumulated;
    return length;
}

std::size_t TCommPort::ReadExisting(std::vector<unsigned char>& Buffer, bool Append, TCommErrorFlags* Errors) {
    return ReadExisting(&Buffer, &ByteVectorBufferGetLength, &ByteVectorBufferSetLength, Append, Errors);
}

std::size_t TCommPort::ReadExisting(std::string& Buffer, bool Append, TCommErrorFlags* Errors) {
    return ReadExisting(&Buffer, &StringBufferGetLength, &StringBufferSetLength, Append, Errors);
}

const std::vector<unsigned char>& TCommPort::Receive(TCommErrorFlags* Errors) {
    // Each call replaces the buffer's contents with what waits in the input queue.
    ReadExisting(ReceiveBuffer, false, Errors);
    return ReceiveBuffer;
}
