/*
 * Maps the Windows-style serial calls onto SerialDevice objects kept in the handle table.
 * CreateFile turns a name into a device path, opens the device, registers it and returns the new
 * handle. Every later call looks the handle up again and forwards to one SerialDevice member
 * through the helpers below. The helpers return FALSE for a handle that names no serial device.
 * Names of the form "\\.\COMn" are resolved through the process-wide alias table; any other name
 * is used as a path once the prefix is removed.
 */
#include "platform/CommApi.h"

#include <utility>

#include "platform/ComPortAliases.h"
#include "platform/SerialDevice.h"
#include "platform/WinError.h"

namespace platform {

namespace {

// Calls the handle's device; FALSE (invalid handle) when the handle names none.
template <class... Params, class... Args>
BOOL onDevice(HANDLE handle, BOOL (SerialDevice::*call)(Params...), Args&&... args) {
    auto device = LookupHandleAs<SerialDevice>(handle);
    // The member pointer is applied to the looked-up device with the caller's arguments forwarded
    // unchanged, so each wrapper below is a single call.
    return device ? (*device.*call)(std::forward<Args>(args)...) : FALSE;
}

// The setters that take a structure by pointer: a null one is an invalid
// parameter, once the handle is known good.
template <class T>
BOOL setOnDevice(HANDLE handle, BOOL (SerialDevice::*set)(const T&), const T* value) {
    auto device = LookupHandleAs<SerialDevice>(handle);
    // The handle is checked first, so SetCommState(badHandle, nullptr) returns FALSE without
    // setting ERROR_INVALID_PARAMETER.
    if (device && !value) SetLastError(ERROR_INVALID_PARAMETER);
    return device && value ? (*device.*set)(*value) : FALSE;
}

// The path a device file name names: "\\.\COMn" through the alias table.
std::optional<std::string> devicePath(const std::string& name) {
    std::string rest = name;
    // The prefix is removed once: "\\.\COM3" becomes "COM3", "\\.\/dev/ttyUSB0" becomes
    // "/dev/ttyUSB0", and "/dev/ttyS0" stays as it is.
    if (rest.starts_with("\\\\.\\")) rest.erase(0, 4);
    if (rest.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);  // not retried: nothing will ever appear under no name
        return std::nullopt;
    }
    // ParseComName returns 0 for names such as "COM0" or "com3". Those names are not looked up in
    // the table and fall through as plain paths.
    if (unsigned n = ComPortAliases::ParseComName(rest)) {
        auto path = ComPortTable().PathOf(n);
        if (!path) SetLastError(ERROR_FILE_NOT_FOUND);  // may be plugged in later, as a COM port
        return path;
    }
    // Any other name is returned as the path without checking; whether it opens is left to
    // SerialDevice::Open.
    return rest;
}

}  // namespace

// Both failures (no name, and an unassigned COM number) give the same empty string. The last error
// that devicePath set is left in place.
std::string DevicePathOf(const std::string& name) { return devicePath(name).value_or(std::string()); }

HANDLE CreateFile(const std::string& name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
    auto path = devicePath(name);
    if (!path) return INVALID_HANDLE_VALUE;
    auto device = SerialDevice::Open(*path);
    if (!device) return INVALID_HANDLE_VALUE;
    HANDLE handle = RegisterHandle(std::move(device));
    if (!handle) return INVALID_HANDLE_VALUE;
    // The last error is cleared only on success, so a caller that checks it after a good open sees
    // ERROR_SUCCESS.
    SetLastError(ERROR_SUCCESS);
    return handle;
}

DWORD GetFileType(HANDLE handle) {
    // Only the handle's type is checked; the device itself is not touched.
    if (!LookupHandleAs<SerialDevice>(handle)) return FILE_TYPE_UNKNOWN;
    SetLastError(ERROR_SUCCESS);
    return FILE_TYPE_CHAR;
}

BOOL ReadFile(HANDLE h, void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped) {
    return onDevice(h, &SerialDevice::Read, buffer, size, transferred, overlapped);
}

BOOL WriteFile(HANDLE h, const void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped) {
    return onDevice(h, &SerialDevice::Write, buffer, size, transferred, overlapped);
}

BOOL WaitCommEvent(HANDLE h, DWORD* eventMask, OVERLAPPED* overlapped) {
    return onDevice(h, &SerialDevice::WaitEvent, eventMask, overlapped);
}

BOOL GetOverlappedResult(HANDLE h, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
    return onDevice(h, &SerialDevice::OverlappedResult, overlapped, transferred, wait != FALSE);
}

BOOL CancelIo(HANDLE h) {
    return onDevice(h, &SerialDevice::Cancel);
}

BOOL CancelSynchronousIo(HANDLE) { return TRUE; }

BOOL SetCommMask(HANDLE h, DWORD mask) {
    return onDevice(h, &SerialDevice::SetMask, mask);
}

BOOL GetCommMask(HANDLE h, DWORD* mask) {
    return onDevice(h, &SerialDevice::GetMask, mask);
}

BOOL SetCommState(HANDLE h, const DCB* dcb) {
    return setOnDevice(h, &SerialDevice::SetState, dcb);
}

BOOL GetCommState(HANDLE h, DCB* dcb) {
    return onDevice(h, &SerialDevice::GetState, dcb);
}

BOOL SetCommTimeouts(HANDLE h, const COMMTIMEOUTS* timeouts) {
    return setOnDevice(h, &SerialDevice::SetTimeouts, timeouts);
}

BOOL GetCommTimeouts(HANDLE h, COMMTIMEOUTS* timeouts) {
    return onDevice(h, &SerialDevice::GetTimeouts, timeouts);
}

BOOL ClearCommError(HANDLE h, DWORD* errors, COMSTAT* status) {
    return onDevice(h, &SerialDevice::ClearError, errors, status);
}

BOOL PurgeComm(HANDLE h, DWORD flags) {
    return onDevice(h, &SerialDevice::Purge, flags);
}

BOOL GetCommModemStatus(HANDLE h, DWORD* modemStatus) {
    return onDevice(h, &SerialDevice::ModemStatus, modemStatus);
}

BOOL SetCommBreak(HANDLE h) {
    // SetCommBreak and ClearCommBreak share one member, which is told by its flag whether to start
    // or end the break.
    return onDevice(h, &SerialDevice::Break, true);
}

BOOL ClearCommBreak(HANDLE h) {
    return onDevice(h, &SerialDevice::Break, false);
}

}  // namespace platform
