#include "platform/CommApi.h"

#include "platform/ComPortAliases.h"
#include "platform/SerialDevice.h"
#include "platform/WinError.h"

namespace platform {

namespace {

std::shared_ptr<SerialDevice> deviceOf(HANDLE handle) {
    auto device = LookupHandleAs<SerialDevice>(handle);
    if (!device) SetLastError(ERROR_INVALID_HANDLE);
    return device;
}

// The path a device file name names: "\\.\COMn" through the alias table.
std::optional<std::string> devicePath(const std::string& name) {
    std::string rest = name;
    if (rest.starts_with("\\\\.\\")) rest.erase(0, 4);
    if (rest.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);  // not retried: nothing will ever appear under no name
        return std::nullopt;
    }
    if (unsigned n = ComPortAliases::ParseComName(rest)) {
        auto path = ComPortTable().PathOf(n);
        if (!path) SetLastError(ERROR_FILE_NOT_FOUND);  // may be plugged in later, as a COM port
        return path;
    }
    return rest;
}

}  // namespace

HANDLE CreateFile(const std::string& name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
    auto path = devicePath(name);
    if (!path) return INVALID_HANDLE_VALUE;
    auto device = SerialDevice::Open(*path);
    if (!device) return INVALID_HANDLE_VALUE;
    HANDLE handle = RegisterHandle(std::move(device));
    if (!handle) return INVALID_HANDLE_VALUE;
    SetLastError(ERROR_SUCCESS);
    return handle;
}

DWORD GetFileType(HANDLE handle) {
    if (!deviceOf(handle)) return FILE_TYPE_UNKNOWN;
    SetLastError(ERROR_SUCCESS);
    return FILE_TYPE_CHAR;
}

BOOL ReadFile(HANDLE h, void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped) {
    auto d = deviceOf(h);
    return d ? d->Read(buffer, size, transferred, overlapped) : FALSE;
}

BOOL WriteFile(HANDLE h, const void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped) {
    auto d = deviceOf(h);
    return d ? d->Write(buffer, size, transferred, overlapped) : FALSE;
}

BOOL WaitCommEvent(HANDLE h, DWORD* eventMask, OVERLAPPED* overlapped) {
    auto d = deviceOf(h);
    return d ? d->WaitEvent(eventMask, overlapped) : FALSE;
}

BOOL GetOverlappedResult(HANDLE h, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
    auto d = deviceOf(h);
    return d ? d->OverlappedResult(overlapped, transferred, wait != FALSE) : FALSE;
}

BOOL CancelIo(HANDLE h) {
    auto d = deviceOf(h);
    return d ? d->Cancel() : FALSE;
}

BOOL CancelSynchronousIo(HANDLE) { return TRUE; }

BOOL SetCommMask(HANDLE h, DWORD mask) {
    auto d = deviceOf(h);
    return d ? d->SetMask(mask) : FALSE;
}

BOOL GetCommMask(HANDLE h, DWORD* mask) {
    auto d = deviceOf(h);
    return d ? d->GetMask(mask) : FALSE;
}

BOOL SetCommState(HANDLE h, const DCB* dcb) {
    auto d = deviceOf(h);
    if (d && !dcb) SetLastError(ERROR_INVALID_PARAMETER);
    return d && dcb ? d->SetState(*dcb) : FALSE;
}

BOOL GetCommState(HANDLE h, DCB* dcb) {
    auto d = deviceOf(h);
    return d ? d->GetState(dcb) : FALSE;
}

BOOL SetCommTimeouts(HANDLE h, const COMMTIMEOUTS* timeouts) {
    auto d = deviceOf(h);
    if (d && !timeouts) SetLastError(ERROR_INVALID_PARAMETER);
    return d && timeouts ? d->SetTimeouts(*timeouts) : FALSE;
}

BOOL GetCommTimeouts(HANDLE h, COMMTIMEOUTS* timeouts) {
    auto d = deviceOf(h);
    return d ? d->GetTimeouts(timeouts) : FALSE;
}

BOOL ClearCommError(HANDLE h, DWORD* errors, COMSTAT* status) {
    auto d = deviceOf(h);
    return d ? d->ClearError(errors, status) : FALSE;
}

BOOL PurgeComm(HANDLE h, DWORD flags) {
    auto d = deviceOf(h);
    return d ? d->Purge(flags) : FALSE;
}

BOOL GetCommModemStatus(HANDLE h, DWORD* modemStatus) {
    auto d = deviceOf(h);
    return d ? d->ModemStatus(modemStatus) : FALSE;
}

BOOL SetCommBreak(HANDLE h) {
    auto d = deviceOf(h);
    return d ? d->Break(true) : FALSE;
}

BOOL ClearCommBreak(HANDLE h) {
    auto d = deviceOf(h);
    return d ? d->Break(false) : FALSE;
}

}  // namespace platform
