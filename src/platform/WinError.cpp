/*
 * Keeps a last-error code per thread, as Windows does, and translates POSIX errno values into the
 * Windows codes that the platform layer reports. Several errno values fold into one code, so the
 * errno cannot be recovered from the result. ErrorToStr gives a fixed English message for each
 * code it knows.
 */
#include "platform/WinError.h"

#include <cerrno>

namespace platform {

namespace {
// Each thread starts at ERROR_SUCCESS and never sees another thread's code.
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD code) { lastError = code; }

DWORD ErrorFromErrno(int err) {
    switch (err) {
        case 0: return ERROR_SUCCESS;
        case ENOENT:
        case ENXIO:
        case ENODEV: return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
        // EIO is grouped with the permission errors, so a hung-up device reports
        // ERROR_ACCESS_DENIED.
        case EIO:  // a device that went away (hang-up) reads as access denied, as on Windows
            return ERROR_ACCESS_DENIED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EBUSY: return ERROR_BUSY;
        case ETIMEDOUT: return ERROR_TIMEOUT;
        case ECANCELED:
        case EINTR: return ERROR_OPERATION_ABORTED;
        case ENOTTY:
        case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
        // A non-blocking call that would have blocked reads as I/O in progress.
        case EAGAIN: return ERROR_IO_PENDING;
        // A refused connection or an unreachable host or network reads as a failed open.
        case ECONNREFUSED:
        case EHOSTUNREACH:
        case ENETUNREACH: return ERROR_OPEN_FAILED;
        case ENOTCONN:
        case ECONNRESET:
        case EPIPE: return ERROR_DEVICE_NOT_CONNECTED;
        // Any errno not listed here, such as ENOSPC, becomes ERROR_GEN_FAILURE.
        default: return ERROR_GEN_FAILURE;
    }
}

DWORD SetLastErrorFromErrno() {
    // errno is read at the moment of the call, so this must follow the failing system call before
    // anything else can change errno.
    const DWORD code = ErrorFromErrno(errno);
    SetLastError(code);
    return code;
}

std::string ErrorToStr(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS: return "The operation completed successfully.";
        case ERROR_FILE_NOT_FOUND: return "The device or file was not found.";
        case ERROR_PATH_NOT_FOUND: return "No device or file is named.";
        case ERROR_ACCESS_DENIED: return "Access is denied, or the device is gone.";
        case ERROR_INVALID_HANDLE: return "The handle is invalid or closed.";
        case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory.";
        case ERROR_INVALID_DATA: return "The data is invalid.";
        case ERROR_NOT_READY: return "The device is not ready.";
        case ERROR_GEN_FAILURE: return "The device does not work.";
        case ERROR_SHARING_VIOLATION: return "The device is in use by another program.";
        case ERROR_NOT_SUPPORTED: return "The request is not supported.";
        case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
        case ERROR_OPEN_FAILED: return "The device or connection could not be opened.";
        case ERROR_SEM_TIMEOUT: return "The time-out period expired.";
        case ERROR_INSUFFICIENT_BUFFER: return "The buffer is too small.";
        case ERROR_PROC_NOT_FOUND: return "The function was not found.";
        case ERROR_BUSY: return "The resource is busy.";
        case ERROR_OPERATION_ABORTED: return "The operation was aborted.";
        case ERROR_IO_INCOMPLETE: return "The input/output operation is not complete.";
        case ERROR_IO_PENDING: return "The input/output operation is in progress.";
        case ERROR_DEVICE_NOT_CONNECTED: return "The device is not connected.";
        case ERROR_NOT_FOUND: return "Element not found.";
        case ERROR_BAD_DEVICE: return "The device is not a serial port.";
        case ERROR_TIMEOUT: return "The operation timed out.";
        case ERROR_FUNCTION_FAILED: return "The function failed.";
        // An unknown code gets a generic text: 1234 gives "Error 1234.".
        default: return "Error " + std::to_string(code) + ".";
    }
}

}  // namespace platform
