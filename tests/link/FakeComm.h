/*
 * Stands in for a serial device behind the port's comm interface, keeping input bytes, line
 * errors, the event mask and a call log under one mutex. Overlapped operations that cannot finish
 * at once are remembered by pointer in wait, read and write, and finish later ends each one: it
 * stores the error and count, sets the event and wakes GetOverlappedResult callers blocked on
 * done. Receive and LineErrors fold events through the mask into history, which ends a pending
 * WaitCommEvent or the next one. After Lose, device calls fail with ERROR_ACCESS_DENIED until a
 * successful CreateFile.
 */
#pragma once
// A scripted comm interface for the port logic: a device in memory that the
// test feeds (bytes, line errors, a lost device) and whose calls it can read
// back. Thread-safe: the port's main-thread calls and its comm thread both use it.
#include <condition_variable>
#include <deque>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/CommInterface.h"
#include "platform/Event.h"
#include "platform/WinError.h"

using platform::FALSE;
using platform::TRUE;

class FakeComm : public TCommPort::VCommPportInterface {
public:
    // The only handle valid() accepts; CreateFile returns it on every successful open.
    static inline const HANDLE Device = reinterpret_cast<HANDLE>(0x5EA1);

    // --- Script (set before use or under the test's control).
    // Result of each open attempt: 0 opens, else the error.
    std::function<DWORD(const UnicodeString&)> OpenResult = [](const UnicodeString&) { return DWORD{0}; };
    DWORD SetupFailure = 0;    // error of SetCommState during set-up, 0 none
    bool HoldTransfers = false;  // reads and writes stay pending until completed by the test

    // --- Feeding the device.
    void Receive(const std::vector<unsigned char>& bytes) {
        std::lock_guard lock(m);
        input.insert(input.end(), bytes.begin(), bytes.end());
        // The bytes raise EV_RXCHAR, which ends a pending wait only if the mask set by SetCommMask
        // includes it.
        signal(platform::EV_RXCHAR);
    }
    void LineErrors(DWORD errors, DWORD event) {
        std::lock_guard lock(m);
        // Errors accumulate until ClearCommError reads and clears them.
        pendingErrors |= errors;
        signal(event);
    }
    // The device goes away: pending transfers and waits end with 5, every call fails with 5.
    void Lose() {
        std::lock_guard lock(m);
        lost = true;
        // A held read reports the bytes it already took and a held write its full length, though
        // the write's bytes never reach written.
        if (wait) finish(wait, 0, platform::ERROR_ACCESS_DENIED), wait = nullptr;
        if (read) finish(read, readDone, platform::ERROR_ACCESS_DENIED), read = nullptr;
        if (write) finish(write, static_cast<DWORD>(writeData.size()), platform::ERROR_ACCESS_DENIED), write = nullptr;
    }
    // Completes a held write with all its bytes.
    void CompleteWrite() {
        std::lock_guard lock(m);
        completeHeldWrite();
    }

    // --- What happened.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(m);
        return calls;
    }
    bool Called(const std::string& name) const {
        // Matches by prefix, so a bare name finds a call that was logged with arguments after it.
        for (const auto& c : Calls())
            if (c.rfind(name, 0) == 0) return true;
        return false;
    }
    std::vector<unsigned char> Written() const {
        std::lock_guard lock(m);
        return written;
    }
    bool WaitPending() const {
        std::lock_guard lock(m);
        return wait != nullptr;
    }
    bool WritePending() const {
        std::lock_guard lock(m);
        return write != nullptr;
    }
    int Opens() const {
        std::lock_guard lock(m);
        return opens;
    }

    // --- The interface.
    HANDLE CreateFile(UnicodeString name, DWORD, DWORD) override {
        std::unique_lock lock(m);
        ++opens;
        log("CreateFile " + name);
        // m is released around the script so OpenResult may call members that lock it, such as
        // Calls or Receive, without deadlocking the non-recursive mutex.
        lock.unlock();
        const DWORD error = OpenResult(name);
        lock.lock();
        if (error) return fail<HANDLE>(error, platform::INVALID_HANDLE_VALUE);
        // A successful open clears lost, so a lost device can be opened again.
        lost = false;
        return Device;
    }
    DWORD GetFileType(HANDLE h) override {
        std::lock_guard lock(m);
        // Checks the handle only, not lost, so this still succeeds after Lose.
        if (!valid(h)) return platform::FILE_TYPE_UNKNOWN;
        platform::SetLastError(0);
        return platform::FILE_TYPE_CHAR;
    }
    BOOL CloseHandle(HANDLE h) override {
        std::lock_guard lock(m);
        // Logged before the handle check, so even a failed close appears in Calls.
        log("CloseHandle");
        if (!valid(h)) return FALSE;
        // As a device closes: what is pending ends aborted, never later on the next handle.
        cancelAll();
        return TRUE;
    }
    BOOL CancelIo(HANDLE h) override {
        std::lock_guard lock(m);
        if (!valid(h)) return FALSE;
        cancelAll();
        return TRUE;
    }
    BOOL ReadFile(HANDLE h, void* buffer, DWORD size, DWORD* transferred, TOverlappedOp* ov) override {
        std::lock_guard lock(m);
        if (!present(h)) return FALSE;
        // Bytes leave input at once, even when transfers are held; holding only delays reporting
        // them.
        const DWORD n = static_cast<DWORD>(std::min<std::size_t>(size, input.size()));
        std::copy_n(input.begin(), n, static_cast<unsigned char*>(buffer));
        input.erase(input.begin(), input.begin() + n);
        if (HoldTransfers) {
            ov->Internal = platform::STATUS_PENDING;
            read = ov;
            readDone = n;
            return fail(platform::ERROR_IO_PENDING, FALSE);
        }
        *transferred = n;
        finish(ov, n, 0);
        return ok();
    }
    BOOL WriteFile(HANDLE h, const void* buffer, DWORD size, DWORD* transferred, TOverlappedOp* ov) override {
        std::lock_guard lock(m);
        if (!present(h)) return FALSE;
        const auto* b = static_cast<const unsigned char*>(buffer);
        if (HoldTransfers) {
            // A held write keeps its own copy of the bytes, which reach written only on
            // completion; a cancel drops them.
            writeData.assign(b, b + size);
            ov->Internal = platform::STATUS_PENDING;
            write = ov;
            return fail(platform::ERROR_IO_PENDING, FALSE);
        }
        written.insert(written.end(), b, b + size);
        *transferred = size;
        finish(ov, size, 0);
        return ok();
    }
    BOOL WaitCommEvent(HANDLE h, DWORD* mask, TOverlappedOp* ov) override {
        std::lock_guard lock(m);
        if (!present(h)) return FALSE;
        // Events that arrived before the wait and pass the mask end it at once and are consumed.
        if (history & commMask) {
            *mask = history & commMask;
            history = 0;
            finish(ov, 0, 0);
            return ok();
        }
        ov->Internal = platform::STATUS_PENDING;
        wait = ov;
        // The caller's mask storage is kept and is written when signal later ends the wait.
        waitMask = mask;
        return fail(platform::ERROR_IO_PENDING, FALSE);
    }
    BOOL GetOverlappedResult(HANDLE h, TOverlappedOp* ov, DWORD* n, BOOL waitForIt) override {
        std::unique_lock lock(m);
        if (!valid(h)) return FALSE;
        if (ov->Internal == platform::STATUS_PENDING) {
            // Without waiting, a pending operation reports ERROR_IO_INCOMPLETE and stays pending.
            if (!waitForIt) return fail(platform::ERROR_IO_INCOMPLETE, FALSE);
            if (ov == write) completeHeldWrite();  // the line takes the bytes while the caller waits
            if (ov == read) finish(read, readDone, 0), read = nullptr;
            // A pending event wait blocks, with m released, until another thread's Receive,
            // LineErrors, SetCommMask, Lose or cancel finishes it.
            done.wait(lock, [&] { return ov->Internal != platform::STATUS_PENDING; });
        }
        *n = static_cast<DWORD>(ov->InternalHigh);
        return ov->Internal == 0 ? ok() : fail(static_cast<DWORD>(ov->Internal), FALSE);
    }
    BOOL GetCommModemStatus(HANDLE h, TCommModemStatus* status) override {
        std::lock_guard lock(m);
        if (!present(h)) return FALSE;
        *status = platform::MS_CTS_ON | platform::MS_DSR_ON;
        return ok();
    }
    BOOL SetCommMask(HANDLE h, TCommEventFlags mask) override {
        std::lock_guard lock(m);
        log("SetCommMask " + std::to_string(mask));
        if (!present(h)) return FALSE;
        // A new mask ends a pending wait successfully with an empty event mask.
        if (wait) *waitMask = 0, finish(wait, 0, 0), wait = nullptr;
        commMask = mask;
        return ok();
    }
    BOOL SetCommBreak(HANDLE h, bool on) override {
        std::lock_guard lock(m);
        log(on ? "SetCommBreak on" : "SetCommBreak off");
        return present(h) ? ok() : FALSE;
    }
    BOOL SetCommState(HANDLE h, TCommState* s) override {
        std::lock_guard lock(m);
        // Logged before the handle check, with a marker when the handle is invalid, so tests see
        // settings the port applied while closed.
        log("SetCommState " + std::to_string(s->BaudRate) + (valid(h) ? "" : " (no device)"));
        if (!present(h)) return FALSE;
        // SetupFailure fails every SetCommState on a present device, not only the first.
        if (SetupFailure) return fail(SetupFailure, FALSE);
        return ok();
    }
    BOOL SetCommTimeouts(HANDLE h, COMMTIMEOUTS* t) override {
        std::lock_guard lock(m);
        log("SetCommTimeouts " + std::to_string(t->ReadIntervalTimeout) + "," +
            std::to_string(t->ReadTotalTimeoutMultiplier) + "," + std::to_string(t->ReadTotalTimeoutConstant) + "," +
            std::to_string(t->WriteTotalTimeoutMultiplier) + "," + std::to_string(t->WriteTotalTimeoutConstant) +
            (valid(h) ? "" : " (no device)"));
        return present(h) ? ok() : FALSE;
    }
    BOOL ClearCommError(HANDLE h, TCommErrorFlags* errors, TCommStatus* status) override {
        std::lock_guard lock(m);
        if (!present(h)) return FALSE;
        *errors = pendingErrors;
        pendingErrors = 0;
        *status = TCommStatus{0, static_cast<DWORD>(input.size()), 0};
        return ok();
    }
    BOOL PurgeComm(HANDLE h, TCommPurgeFlags flags) override {
        std::lock_guard lock(m);
        if (!present(h)) return FALSE;
        // Only receive clearing has an effect; pending operations are not ended.
        if (flags & platform::PURGE_RXCLEAR) input.clear();
        return ok();
    }

private:
    void log(std::string s) { calls.push_back(std::move(s)); }
    static BOOL ok() {
        platform::SetLastError(0);
        return TRUE;
    }
    template <class R>
    static R fail(DWORD error, R r) {
        platform::SetLastError(error);
        return r;
    }
    bool valid(HANDLE h) const {
        // On success the last error is left as it was; ok() sets it later.
        if (h == Device) return true;
        platform::SetLastError(platform::ERROR_INVALID_HANDLE);
        return false;
    }
    bool present(HANDLE h) const {
        if (!valid(h)) return false;
        // valid() already set ERROR_INVALID_HANDLE for a foreign handle; a lost device sets
        // ERROR_ACCESS_DENIED.
        if (lost) platform::SetLastError(platform::ERROR_ACCESS_DENIED);
        return !lost;
    }
    // Every caller holds m; notify_all wakes any GetOverlappedResult blocked on done so it
    // rechecks its own operation.
    void finish(TOverlappedOp* ov, DWORD n, DWORD error) {
        ov->InternalHigh = n;
        ov->Internal = error;
        if (ov->hEvent) platform::SetEvent(ov->hEvent);
        done.notify_all();
    }
    void signal(DWORD event) {
        // Events outside commMask are dropped here, not kept for a later change of the mask.
        history |= event & commMask;
        if (wait && history) {
            *waitMask = history;
            history = 0;
            finish(wait, 0, 0);
            wait = nullptr;
        }
    }
    void completeHeldWrite() {
        // With no held write there is nothing to complete.
        if (!write) return;
        written.insert(written.end(), writeData.begin(), writeData.end());
        finish(write, static_cast<DWORD>(writeData.size()), 0);
        write = nullptr;
    }
    void cancelAll() {
        // The read keeps its count of bytes already taken, while the write reports none.
        if (wait) finish(wait, 0, platform::ERROR_OPERATION_ABORTED), wait = nullptr;
        if (read) finish(read, readDone, platform::ERROR_OPERATION_ABORTED), read = nullptr;
        if (write) finish(write, 0, platform::ERROR_OPERATION_ABORTED), write = nullptr;
    }

    mutable std::mutex m;
    std::condition_variable done;
    std::vector<std::string> calls;
    std::deque<unsigned char> input;
    std::vector<unsigned char> written, writeData;
    // history holds masked events not yet delivered to a wait; readDone is the byte count a held
    // read already took.
    DWORD pendingErrors = 0, history = 0, commMask = 0, readDone = 0;
    bool lost = false;
    int opens = 0;
    TOverlappedOp* wait = nullptr;
    // Points at the mask storage the caller passed to WaitCommEvent, written when that wait
    // completes.
    DWORD* waitMask = nullptr;
    TOverlappedOp* read = nullptr;
    TOverlappedOp* write = nullptr;
};
