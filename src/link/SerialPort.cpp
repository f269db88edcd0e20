/*
 * Implements the serial port on top of the base comm port. It keeps a short port name beside the
 * device file name that the base opens, and converts between the two forms. It also tracks the
 * name of the port that is currently open. DoOnOpen records each open's outcome in OpenNote: a
 * failure stores its cause and a success clears it. After a permission failure, ReOpen refuses
 * without trying. The nested interface forwards each device call to the platform layer, fixing
 * only CreateFile's sharing and creation mode and mapping SetCommBreak's flag to set or clear.
 */
#include "link/SerialPort.h"

#include <unistd.h>

#include <cerrno>

#include "platform/DeviceAccess.h"
#include "platform/WinError.h"

namespace api = platform;

TSerialPort::TSerialPort(TComponent* Owner) : TSerialPort(Owner, DefaultBaudRate, sParityNone, 8, sStopBits1) {}

TSerialPort::TSerialPort(TComponent* Owner, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                         TSerialStopBits StopBits)
    : TCommPort(Owner, BaudRate, Parity, DataBits, StopBits) {}

boost::shared_ptr<TCommPort::VCommPportInterface> TSerialPort::CreateCommInterface() const {
    return boost::shared_ptr<VCommPportInterface>(new SerialPportInterface());
}

// Converting to the short name and back normalises the input, so a bare "COM3" and a full device
// name both come back as DeviceNameSpace followed by "COM3".
UnicodeString TSerialPort::ResolvePortName(const UnicodeString& Value) const {
    return PortNameToFileName(FileNameToPortName(Value));
}

// While loading, the value goes to the base as given; otherwise it is normalised, so both names
// stay consistent.
void TSerialPort::SetPortName(const UnicodeString& Value) {
    if (Loading()) TCommPort::SetPortName(Value);
    else UpdatePortName(Value);
}

// Outside loading, the short name is derived from the file name. The base always receives the
// value unchanged.
void TSerialPort::SetFileName(const UnicodeString& Value) {
    if (!Loading()) PortName = FileNameToPortName(Value);
    TCommPort::SetPortName(Value);
}

// While loading, only the short name is stored and the base's file name is left as loaded.
void TSerialPort::SetSerPortName(const UnicodeString& Value) {
    if (Loading()) PortName = Value;
    else UpdatePortName(Value);
}

// Keeps only the short part, then rebuilds the file name from it, so "COM3" and "\\.\COM3" end up
// with the same pair.
void TSerialPort::UpdatePortName(const UnicodeString& Value) {
    PortName = FileNameToPortName(Value);
    TCommPort::SetPortName(PortNameToFileName(PortName));
}

// Keeps the text after the last backslash or colon: "\\.\COM3" gives "COM3". A name containing
// neither is returned as it is.
UnicodeString TSerialPort::FileNameToPortName(const UnicodeString& FileName) {
    const auto cut = FileName.find_last_of("\\:");
    return cut == UnicodeString::npos ? FileName : FileName.substr(cut + 1);
}

// An empty short name stays empty rather than becoming a bare namespace prefix.
UnicodeString TSerialPort::PortNameToFileName(const UnicodeString& PortName) {
    return PortName.empty() ? UnicodeString() : DeviceNameSpace + PortName;
}

// Set before the base runs its opening handlers, so they can already read the active name.
void TSerialPort::DoOnOpening(const UnicodeString& FileName, DWORD Result) {
    ActivePortName = FileNameToPortName(FileName);
    TCommPort::DoOnOpening(FileName, Result);
}

namespace {

// The cause behind an open's Windows code, looked at once the retries are over.
std::string CauseOf(const UnicodeString& FileName, DWORD Result, bool& PermissionDenied) {
    // Reset first so that no early return leaves a true value from the caller.
    PermissionDenied = false;
    const std::string path = api::DevicePathOf(FileName);
    if (path.empty()) return "no device path is known by this name (Connection > Add port... gives one)";
    if (Result == api::ERROR_ACCESS_DENIED) {
        // If access(2) grants read and write, the refusal did not come from the file mode and is
        // reported as busy. Otherwise, the errno from access explains it, and only EACCES or EPERM
        // count as a permission problem.
        const int err = ::access(path.c_str(), R_OK | W_OK) == 0 ? EBUSY : errno;
        PermissionDenied = err == EACCES || err == EPERM;
        return api::DeviceOpenFailureText(path, err);
    }
    if (Result == api::ERROR_FILE_NOT_FOUND) return api::DeviceOpenFailureText(path, ENOENT);
    if (Result == api::ERROR_BAD_DEVICE) return path + ": not a serial device";
    // Any other code is given as the path followed by the platform's text for that code.
    return path + ": " + api::ErrorToStr(Result);
}

}  // namespace

bool TSerialPort::ReOpen() {
    // The refusal repeats until a good open clears the note in DoOnOpen. It uses the same last
    // error that a failed open would set.
    if (OpenNote.PermissionDenied()) {
        api::SetLastError(api::ERROR_ACCESS_DENIED);
        return false;
    }
    return TCommPort::ReOpen();
}

void TSerialPort::DoOnOpen(const UnicodeString& FileName, DWORD Result) {
    if (Result == 0) {
        OpenNote.Opened();
    } else if (Result != api::ERROR_OPERATION_ABORTED) {
        bool permission = false;
        const std::string cause = CauseOf(FileName, Result, permission);
        OpenNote.Failed(FileNameToPortName(FileName), cause, permission);
    }
    // The destructor runs after the base handlers, even if one throws. On failure it clears the
    // active name only then, so the handlers still see it.
    struct Forget {  // also when a handler raises
        TSerialPort* port;
        DWORD result;
        ~Forget() {
            if (result != 0) port->ActivePortName.clear();
        }
    } forget{this, Result};
    TCommPort::DoOnOpen(FileName, Result);
}

void TSerialPort::DoOnClosed(const UnicodeString& FileName, DWORD Result, TCommCloseReason Reason) {
    // Cleared before the base handlers run, so they see no active port.
    ActivePortName.clear();
    TCommPort::DoOnClosed(FileName, Result, Reason);
}

DWORD TSerialPort::SerialPportInterface::GetFileType(HANDLE h) { return api::GetFileType(h); }
HANDLE TSerialPort::SerialPportInterface::CreateFile(UnicodeString FileName, DWORD Access, DWORD Flags) {
    // Share mode 0 with OPEN_EXISTING opens the device exclusively and never creates a file.
    return api::CreateFile(FileName, Access, 0, nullptr, api::OPEN_EXISTING, Flags, nullptr);
}
BOOL TSerialPort::SerialPportInterface::CloseHandle(HANDLE h) { return api::CloseHandle(h); }
BOOL TSerialPort::SerialPportInterface::CancelIo(HANDLE h) { return api::CancelIo(h); }  // all of the handle's I/O
BOOL TSerialPort::SerialPportInterface::ReadFile(HANDLE h, void* b, DWORD n, DWORD* done, TOverlappedOp* ov) {
    return api::ReadFile(h, b, n, done, ov);
}
BOOL TSerialPort::SerialPportInterface::WriteFile(HANDLE h, const void* b, DWORD n, DWORD* done, TOverlappedOp* ov) {
    return api::WriteFile(h, b, n, done, ov);
}
BOOL TSerialPort::SerialPportInterface::WaitCommEvent(HANDLE h, DWORD* mask, TOverlappedOp* ov) {
    return api::WaitCommEvent(h, mask, ov);
}
BOOL TSerialPort::SerialPportInterface::GetOverlappedResult(HANDLE h, TOverlappedOp* ov, DWORD* n, BOOL wait) {
    return api::GetOverlappedResult(h, ov, n, wait);
}
BOOL TSerialPort::SerialPportInterface::GetCommModemStatus(HANDLE h, TCommModemStatus* s) {
    return api::GetCommModemStatus(h, s);
}
BOOL TSerialPort::SerialPportInterface::SetCommMask(HANDLE h, TCommEventFlags mask) { return api::SetCommMask(h, mask); }
BOOL TSerialPort::SerialPportInterface::SetCommBreak(HANDLE h, bool on) {
    return on ? api::SetCommBreak(h) : api::ClearCommBreak(h);
}
BOOL TSerialPort::SerialPportInterface::SetCommState(HANDLE h, TCommState* s) { return api::SetCommState(h, s); }
BOOL TSerialPort::SerialPportInterface::SetCommTimeouts(HANDLE h, COMMTIMEOUTS* t) { return api::SetCommTimeouts(h, t); }
BOOL TSerialPort::SerialPportInterface::ClearCommError(HANDLE h, TCommErrorFlags* e, TCommStatus* s) {
    return api::ClearCommError(h, e, s);
}
BOOL TSerialPort::SerialPportInterface::PurgeComm(HANDLE h, TCommPurgeFlags f) { return api::PurgeComm(h, f); }
