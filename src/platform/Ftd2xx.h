#pragma once
// The D2XX function set of FTDI USB-serial interfaces, over sysfs and the
// kernel's ftdi_sio driver: the device list comes from sysfs (nothing is
// opened to list it), and the Win32-style I/O functions open the interface's
// tty through the serial device driver (CommApi.h), whose handles they hand
// out. Names, records and status codes are the driver library's.
//
// Device list: one entry per interface of a USB device with vendor 0403 or an
// interface bound to ftdi_sio, in sysfs order. A multi-interface chip names
// its interfaces by the serial number plus A, B ... and the description plus
// " A", " B" .... The location id is the bus number and the port chain, one
// hexadecimal digit each (bus 1, ports 4.2 is 0x142), followed for a
// multi-interface chip by the interface number plus 1. A device this process
// has open carries flag bit 0 and its handle; one that another program holds
// (a lock on its node, or a lock file) carries flag bit 0, handle 0, type
// FT_DEVICE_UNKNOWN and no serial number or description, as the driver
// library tells no details of such a device.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CommApi.h"

namespace platform {

using FT_HANDLE = HANDLE;
using FT_STATUS = DWORD;

enum : FT_STATUS {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
    FT_OTHER_ERROR = 18,
};

enum : DWORD {
    FT_DEVICE_BM = 0,
    FT_DEVICE_AM = 1,
    FT_DEVICE_100AX = 2,
    FT_DEVICE_UNKNOWN = 3,
    FT_DEVICE_2232C = 4,
    FT_DEVICE_232R = 5,
    FT_DEVICE_2232H = 6,
    FT_DEVICE_4232H = 7,
    FT_DEVICE_232H = 8,
    FT_DEVICE_X_SERIES = 9,
};

inline constexpr DWORD FT_FLAGS_OPENED = 1;
inline constexpr DWORD FT_OPEN_BY_SERIAL_NUMBER = 1, FT_OPEN_BY_DESCRIPTION = 2, FT_OPEN_BY_LOCATION = 4;

struct FT_DEVICE_LIST_INFO_NODE {
    DWORD Flags;
    DWORD Type;
    DWORD ID;  // vendor id in bits 16-31, product id in bits 0-15
    DWORD LocId;
    char SerialNumber[16];
    char Description[64];
    FT_HANDLE ftHandle;  // this process's handle when it has the device open, else null
};

// Where the D2XX layer looks: sysfs at root/sys, device nodes at root/dev,
// locks at root/proc/locks and root/run/lock. "/" by default; tests point it
// at a fixture tree.
void SetFtdiRoot(const std::string& root);

// Scans the devices into the list that the calls below index.
FT_STATUS FT_CreateDeviceInfoList(DWORD* count);
// Copies the list made by FT_CreateDeviceInfoList; count in: room, out: entries.
FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, DWORD* count);
// The same list made afresh, leaving the one FT_Open indexes as it is.
std::vector<FT_DEVICE_LIST_INFO_NODE> FtdiDeviceList();
// A handle for the information functions below on an entry of that list; its
// tty is not opened, so its lines do not move. Refused for a device in use.
FT_STATUS FT_Open(int index, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);
// The COMn number of the device's tty in the COM alias table; -1 without a tty.
FT_STATUS FT_GetComPortNumber(FT_HANDLE handle, std::int32_t* number);
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, DWORD* type, DWORD* id, char* serialNumber16, char* description64,
                           void* reserved);
// The driver version as 0x00MMmmpp: here the running kernel's release.
FT_STATUS FT_GetDriverVersion(FT_HANDLE handle, DWORD* version);

// Win32-style functions. CreateFile takes a serial number or description
// (text) or, with FT_OPEN_BY_LOCATION, the location id itself in place of the
// pointer. Errors are Windows codes, read with FT_W32_GetLastError.
FT_HANDLE FT_W32_CreateFile(const void* nameOrLocation, DWORD access, DWORD share, void* security, DWORD create,
                            DWORD flags, HANDLE templateFile);
BOOL FT_W32_CloseHandle(FT_HANDLE handle);
BOOL FT_W32_ReadFile(FT_HANDLE handle, void* buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped);
BOOL FT_W32_WriteFile(FT_HANDLE handle, const void* buffer, DWORD size, DWORD* written, OVERLAPPED* overlapped);
BOOL FT_W32_GetOverlappedResult(FT_HANDLE handle, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);
BOOL FT_W32_WaitCommEvent(FT_HANDLE handle, DWORD* events, OVERLAPPED* overlapped);
BOOL FT_W32_CancelIo(FT_HANDLE handle);
BOOL FT_W32_ClearCommBreak(FT_HANDLE handle);
BOOL FT_W32_SetCommBreak(FT_HANDLE handle);
BOOL FT_W32_ClearCommError(FT_HANDLE handle, DWORD* errors, COMSTAT* status);
BOOL FT_W32_GetCommModemStatus(FT_HANDLE handle, DWORD* status);
BOOL FT_W32_PurgeComm(FT_HANDLE handle, DWORD flags);
BOOL FT_W32_SetCommMask(FT_HANDLE handle, DWORD mask);
BOOL FT_W32_SetCommState(FT_HANDLE handle, DCB* dcb);
BOOL FT_W32_SetCommTimeouts(FT_HANDLE handle, COMMTIMEOUTS* timeouts);
DWORD FT_W32_GetLastError(FT_HANDLE handle);

// Why the last FT_W32_CreateFile of this thread failed: the errno behind it
// (EACCES for a tty the user may not open, EBUSY for one in use, ENODEV for
// no such device) and the text for the installer (naming the group that may
// open the tty). Errno 0 and no text after a good open.
struct FtdiOpenFailure {
    int Errno = 0;
    std::string Text;
};
FtdiOpenFailure FtdiLastOpenFailure();

}  // namespace platform
