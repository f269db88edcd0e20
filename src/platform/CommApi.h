#pragma once
// The Windows serial-communication functions and records the port logic is
// written against, over the serial device driver of SerialDevice.h. Results
// are Windows-style: a non-zero BOOL for success, the error in the thread's
// last error.
#include <cstdint>
#include <string>

#include "platform/Handles.h"
#include "platform/WinTypes.h"

namespace platform {

using ULONG_PTR = std::uintptr_t;

// The line settings (the 28-byte DCB record).
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28);

// The 12-byte COMSTAT record: status bits, then the input and output queue counts.
struct COMSTAT {
    DWORD Flags;
    DWORD cbInQue;
    DWORD cbOutQue;
};
static_assert(sizeof(COMSTAT) == 12);

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

struct OVERLAPPED {
    ULONG_PTR Internal;      // status: STATUS_PENDING while the transfer runs
    ULONG_PTR InternalHigh;  // bytes transferred
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;  // set when the transfer completes, also at once
};

inline constexpr ULONG_PTR STATUS_PENDING = 259;

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;
inline constexpr DWORD FILE_TYPE_UNKNOWN = 0;
inline constexpr DWORD FILE_TYPE_CHAR = 2;

inline constexpr BYTE NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4;
inline constexpr BYTE ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;
inline constexpr DWORD DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1, DTR_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2,
                       RTS_CONTROL_TOGGLE = 3;

// Comm events (WaitCommEvent, SetCommMask).
inline constexpr DWORD EV_RXCHAR = 0x0001, EV_RXFLAG = 0x0002, EV_TXEMPTY = 0x0004, EV_CTS = 0x0008,
                       EV_DSR = 0x0010, EV_RLSD = 0x0020, EV_BREAK = 0x0040, EV_ERR = 0x0080, EV_RING = 0x0100,
                       EV_PERR = 0x0200, EV_RX80FULL = 0x0400, EV_EVENT1 = 0x0800, EV_EVENT2 = 0x1000;

// Line errors (ClearCommError).
inline constexpr DWORD CE_RXOVER = 0x0001, CE_OVERRUN = 0x0002, CE_RXPARITY = 0x0004, CE_FRAME = 0x0008,
                       CE_BREAK = 0x0010;

// Modem lines (GetCommModemStatus).
inline constexpr DWORD MS_CTS_ON = 0x10, MS_DSR_ON = 0x20, MS_RING_ON = 0x40, MS_RLSD_ON = 0x80;

inline constexpr DWORD PURGE_TXABORT = 1, PURGE_RXABORT = 2, PURGE_TXCLEAR = 4, PURGE_RXCLEAR = 8;

// Opens a serial device: "\\.\COMn" through the COM alias table, "\\.\<path>"
// or a plain path. Only terminals are opened (O_NOCTTY, exclusively); anything
// else fails with ERROR_BAD_DEVICE. Returns INVALID_HANDLE_VALUE on failure.
HANDLE CreateFile(const std::string& name, DWORD access, DWORD share, void* security, DWORD disposition,
                  DWORD flags, HANDLE templateFile);
// The device path that CreateFile opens for a name; empty when the name names none.
std::string DevicePathOf(const std::string& name);
DWORD GetFileType(HANDLE device);

BOOL ReadFile(HANDLE device, void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE device, const void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped);
BOOL WaitCommEvent(HANDLE device, DWORD* eventMask, OVERLAPPED* overlapped);
BOOL GetOverlappedResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);
BOOL CancelIo(HANDLE device);
// The threads here never block inside a device call, so there is nothing to cancel.
BOOL CancelSynchronousIo(HANDLE thread);

BOOL SetCommMask(HANDLE device, DWORD mask);
BOOL GetCommMask(HANDLE device, DWORD* mask);
BOOL SetCommState(HANDLE device, const DCB* dcb);
BOOL GetCommState(HANDLE device, DCB* dcb);
BOOL SetCommTimeouts(HANDLE device, const COMMTIMEOUTS* timeouts);
BOOL GetCommTimeouts(HANDLE device, COMMTIMEOUTS* timeouts);
BOOL ClearCommError(HANDLE device, DWORD* errors, COMSTAT* status);
BOOL PurgeComm(HANDLE device, DWORD flags);
BOOL GetCommModemStatus(HANDLE device, DWORD* modemStatus);
BOOL SetCommBreak(HANDLE device);
BOOL ClearCommBreak(HANDLE device);

}  // namespace platform
