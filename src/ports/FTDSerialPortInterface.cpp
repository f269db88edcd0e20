// The FTDI port's comm interface: each operation one D2XX function.
#include "platform/WinError.h"
#include "ports/FTDSerialPort.h"

using namespace platform;

namespace {

bool noDevice(HANDLE h) {
    // Both null and INVALID_HANDLE_VALUE count as no device. The caller then returns FALSE with
    // ERROR_INVALID_HANDLE and never reaches the driver.
    if (h != INVALID_HANDLE_VALUE && h != nullptr) return false;
    SetLastError(ERROR_INVALID_HANDLE);
    return true;
}

// The setting functions: last error 0 on success, ERROR_ACCESS_DENIED on failure.
BOOL setting(BOOL ok) {
    SetLastError(ok ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    return ok ? TRUE : FALSE;
}

}  // namespace

FtdiOpenFailure TFTDSerialPort::SerialPportInterface::LastOpenFailure() const {
    // Returns a copy made under the lock, because CreateFile on the comm thread may be writing
    // Failure.
    std::lock_guard lock(FailureMutex);
    return Failure;
}

DWORD TFTDSerialPort::SerialPportInterface::GetFileType(HANDLE h) {
    // The handle counts as a character device only when CheckModem accepts it. Otherwise the type
    // is unknown with ERROR_ACCESS_DENIED.
    if (CheckModem(h)) {
        SetLastError(ERROR_SUCCESS);
        return FILE_TYPE_CHAR;
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return FILE_TYPE_UNKNOWN;
}

// The file name is ignored. The device comes from Info and Method alone.
HANDLE TFTDSerialPort::SerialPportInterface::CreateFile(UnicodeString, DWORD DesiredAccess, DWORD FlagsAndAttributes) {
    const DWORD location = GetOpenInfoLocation(Info);
    if (Info.empty() || (Method == ftdOpenByLocID && location == 0)) {
        SetLastError(ERROR_PATH_NOT_FOUND);  // nothing names a device: no attempt
        return INVALID_HANDLE_VALUE;
    }
    // The location's open info must be exactly four bytes. Longer text would still give
    // GetOpenInfoLocation a value, so it is rejected here.
    if (Method == ftdOpenByLocID && Info.size() != sizeof location) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // For a location the id itself goes in the pointer's place. Otherwise a pointer to the serial
    // or description text is passed.
    const void* name = Method == ftdOpenByLocID ? reinterpret_cast<const void*>(static_cast<std::uintptr_t>(location))
                                                : static_cast<const void*>(Info.c_str());
    // Method selects one bit: serial 1<<0 = 1, description 1<<1 = 2, location 1<<2 = 4. Only the
    // overlapped flag of the caller's flags is kept.
    const DWORD flags = (DWORD{1} << Method) | (FlagsAndAttributes & FILE_FLAG_OVERLAPPED);
    const HANDLE h = FT_W32_CreateFile(name, DesiredAccess, 0, nullptr, OPEN_EXISTING, flags, nullptr);
    // The lock covers both outcomes, so a reader never sees a half-written Failure.
    std::lock_guard lock(FailureMutex);
    if (h == INVALID_HANDLE_VALUE) {
        // Keeps the driver's cause for DoOnOpen, which reads it through LastOpenFailure.
        Failure = FtdiLastOpenFailure();
        SetLastError(ERROR_INVALID_HANDLE);  // the driver library's one code for every failed open
        return INVALID_HANDLE_VALUE;
    }
    // A good open clears the earlier cause.
    Failure = {};
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL TFTDSerialPort::SerialPportInterface::CloseHandle(HANDLE h) {
    return noDevice(h) ? FALSE : setting(FT_W32_CloseHandle(h));
}
BOOL TFTDSerialPort::SerialPportInterface::CancelIo(HANDLE h) { return noDevice(h) ? FALSE : setting(FT_W32_CancelIo(h)); }
// The transfer and wait calls return the driver's result as it is and set no last error here,
// unlike the setting calls.
BOOL TFTDSerialPort::SerialPportInterface::ReadFile(HANDLE h, void* b, DWORD n, DWORD* done, TOverlappedOp* ov) {
    return noDevice(h) ? FALSE : FT_W32_ReadFile(h, b, n, done, ov);
}
BOOL TFTDSerialPort::SerialPportInterface::WriteFile(HANDLE h, const void* b, DWORD n, DWORD* done,
                                                      TOverlappedOp* ov) {
    return noDevice(h) ? FALSE : FT_W32_WriteFile(h, b, n, done, ov);
}
BOOL TFTDSerialPort::SerialPportInterface::WaitCommEvent(HANDLE h, DWORD* mask, TOverlappedOp* ov) {
    return noDevice(h) ? FALSE : FT_W32_WaitCommEvent(h, mask, ov);
}
BOOL TFTDSerialPort::SerialPportInterface::GetOverlappedResult(HANDLE h, TOverlappedOp* ov, DWORD* n, BOOL wait) {
    return noDevice(h) ? FALSE : FT_W32_GetOverlappedResult(h, ov, n, wait);
}
BOOL TFTDSerialPort::SerialPportInterface::GetCommModemStatus(HANDLE h, TCommModemStatus* s) {
    return noDevice(h) ? FALSE : setting(FT_W32_GetCommModemStatus(h, s));
}
BOOL TFTDSerialPort::SerialPportInterface::SetCommMask(HANDLE h, TCommEventFlags mask) {
    return noDevice(h) ? FALSE : setting(FT_W32_SetCommMask(h, mask));
}
BOOL TFTDSerialPort::SerialPportInterface::SetCommBreak(HANDLE h, bool on) {
    // A single flag chooses between setting and clearing the break.
    return noDevice(h) ? FALSE : setting(on ? FT_W32_SetCommBreak(h) : FT_W32_ClearCommBreak(h));
}
BOOL TFTDSerialPort::SerialPportInterface::SetCommState(HANDLE h, TCommState* s) {
    return noDevice(h) ? FALSE : setting(FT_W32_SetCommState(h, s));
}
BOOL TFTDSerialPort::SerialPportInterface::SetCommTimeouts(HANDLE h, COMMTIMEOUTS* t) {
    return noDevice(h) ? FALSE : setting(FT_W32_SetCommTimeouts(h, t));
}
BOOL TFTDSerialPort::SerialPportInterface::ClearCommError(HANDLE h, TCommErrorFlags* e, TCommStatus* s) {
    // Like every setting call, a driver failure is reported only as ERROR_ACCESS_DENIED.
    return noDevice(h) ? FALSE : setting(FT_W32_ClearCommError(h, e, s));
}
BOOL TFTDSerialPort::SerialPportInterface::PurgeComm(HANDLE h, TCommPurgeFlags f) {
    return noDevice(h) ? FALSE : setting(FT_W32_PurgeComm(h, f));
}
