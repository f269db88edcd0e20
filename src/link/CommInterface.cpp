/*
 * Gives the base comm interface its answers: each device operation returns the failure value of
 * its type and sets the last error to ERROR_PROC_NOT_FOUND. CancelSynchronousIo passes straight to
 * the platform call, and CheckModem is built on the virtual GetCommModemStatus, so it follows
 * whatever a derived interface supplies.
 */
#include "link/CommInterface.h"

#include "platform/WinError.h"

using namespace platform;

namespace {
// Sets the last error before returning, so a caller that checks the error after a failed call
// finds it; the template serves BOOL, DWORD and HANDLE results alike.
template <class R>
R notAvailable(R failure) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return failure;
}
}  // namespace

BOOL TCommPort::VCommPportInterface::CancelSynchronousIo(HANDLE Thread) { return platform::CancelSynchronousIo(Thread); }
// FILE_TYPE_UNKNOWN is the failure value of the file-type query.
DWORD TCommPort::VCommPportInterface::GetFileType(HANDLE) { return notAvailable<DWORD>(FILE_TYPE_UNKNOWN); }
HANDLE TCommPort::VCommPportInterface::CreateFile(UnicodeString, DWORD, DWORD) {
    // INVALID_HANDLE_VALUE, not null, is the failed-open value that callers test.
    return notAvailable(INVALID_HANDLE_VALUE);
}
BOOL TCommPort::VCommPportInterface::CloseHandle(HANDLE) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::CancelIo(HANDLE) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::ReadFile(HANDLE, void*, DWORD, DWORD*, TOverlappedOp*) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::WriteFile(HANDLE, const void*, DWORD, DWORD*, TOverlappedOp*) {
    return notAvailable(FALSE);
}
BOOL TCommPort::VCommPportInterface::WaitCommEvent(HANDLE, DWORD*, TOverlappedOp*) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::GetOverlappedResult(HANDLE, TOverlappedOp*, DWORD*, BOOL) {
    return notAvailable(FALSE);
}
BOOL TCommPort::VCommPportInterface::GetCommModemStatus(HANDLE, TCommModemStatus*) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::SetCommMask(HANDLE, TCommEventFlags) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::SetCommBreak(HANDLE, bool) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::SetCommState(HANDLE, TCommState*) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::SetCommTimeouts(HANDLE, COMMTIMEOUTS*) { return notAvailable(FALSE); }
BOOL TCommPort::VCommPportInterface::ClearCommError(HANDLE, TCommErrorFlags*, TCommStatus*) {
    return notAvailable(FALSE);
}
BOOL TCommPort::VCommPportInterface::PurgeComm(HANDLE, TCommPurgeFlags) { return notAvailable(FALSE); }

// Status may be null. When it is given, it is written even on failure, with whatever the call left
// in lines, or 0 if the call wrote nothing.
bool TCommPort::VCommPportInterface::CheckModem(HANDLE Handle, TCommModemStatus* Status) {
    TCommModemStatus lines = 0;
    const bool ok = GetCommModemStatus(Handle, &lines) != FALSE;
    if (Status) *Status = lines;
    return ok;
}
