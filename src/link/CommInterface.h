#pragma once
// The comm interface: every device operation of a port goes through this
// table of operations shaped like the Windows serial functions. The base
// answers each with failure (last error 127), which is what a port kind
// without such a device gets; the COM port and the FTDI port supply their own.
#include "link/CommPort.h"

class TCommPort::VCommPportInterface {
public:
    VCommPportInterface() = default;
    virtual ~VCommPportInterface() = default;
    VCommPportInterface(const VCommPportInterface&) = delete;
    VCommPportInterface& operator=(const VCommPportInterface&) = delete;

    virtual BOOL CancelSynchronousIo(HANDLE Thread);
    virtual DWORD GetFileType(HANDLE Handle);
    virtual HANDLE CreateFile(UnicodeString FileName, DWORD DesiredAccess, DWORD FlagsAndAttributes);
    virtual BOOL CloseHandle(HANDLE Handle);
    virtual BOOL CancelIo(HANDLE Handle);
    virtual BOOL ReadFile(HANDLE Handle, void* Buffer, DWORD Size, DWORD* Read, TOverlappedOp* Overlapped);
    virtual BOOL WriteFile(HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Written, TOverlappedOp* Overlapped);
    virtual BOOL WaitCommEvent(HANDLE Handle, DWORD* EventMask, TOverlappedOp* Overlapped);
    virtual BOOL GetOverlappedResult(HANDLE Handle, TOverlappedOp* Overlapped, DWORD* Transferred, BOOL Wait);
    virtual BOOL GetCommModemStatus(HANDLE Handle, TCommModemStatus* Status);
    virtual BOOL SetCommMask(HANDLE Handle, TCommEventFlags Mask);
    virtual BOOL SetCommBreak(HANDLE Handle, bool Break);
    virtual BOOL SetCommState(HANDLE Handle, TCommState* State);
    virtual BOOL SetCommTimeouts(HANDLE Handle, COMMTIMEOUTS* TimeOuts);
    virtual BOOL ClearCommError(HANDLE Handle, TCommErrorFlags* Errors, TCommStatus* Status);
    virtual BOOL PurgeComm(HANDLE Handle, TCommPurgeFlags Flags);
    // The port's device-presence test: whether the modem lines can be read.
    virtual bool CheckModem(HANDLE Handle, TCommModemStatus* Status = nullptr);
};
