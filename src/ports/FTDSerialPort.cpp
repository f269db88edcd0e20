/*
 * A port component for FTDI interfaces that are opened through the D2XX driver. Every open path
 * (by serial number, description, location id or COM name) ends in OpenByDevInfo. OpenByDevInfo
 * stores Method and OpenInfo, takes a display file name from the driver's device list, then makes
 * a fresh comm interface that copies those two values before the base Open starts the comm thread.
 * The name helpers convert between COMn, serial numbers and "USB#VID_...&PID_...#serial" names.
 * The setters clear OpenInfo, so a later parameterless Open goes by name again.
 */
#include "ports/FTDSerialPort.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "link/CommThread.h"
#include "platform/WinError.h"

using namespace platform;

namespace {

// The open time-out after a close that still runs in the background.
constexpr DWORD kOpenTimeOutAfterPendingClose = 8000;
// Each X must be a hex digit and every other character must match after upper-casing. This is the
// prefix CreatePortName writes before the serial number.
constexpr const char* kPortNamePattern = "USB#VID_XXXX&PID_XXXX#";
// Equal to the length of kPortNamePattern: 3+1+4+4+1+4+4+1.
constexpr std::size_t kPortNamePatternLength = 22;

// The driver's fixed-size text fields need not end in a zero byte. strnlen stops at the field
// size, so a full 16-byte serial field gives 16 characters.
std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

// Defaults to 9600 baud, no parity, 8 data bits and 1 stop bit.
TFTDSerialPort::TFTDSerialPort(TComponent* Owner) : TFTDSerialPort(Owner, 9600, sParityNone, 8, sStopBits1) {}

TFTDSerialPort::TFTDSerialPort(TComponent* Owner, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                               TSerialStopBits StopBits)
    : TCommPort(Owner, BaudRate, Parity, DataBits, StopBits) {}

TFTDSerialPort::~TFTDSerialPort() { CloseThread(ccReasonClose); }

// The interface copies the current OpenInfo and Method, so it must be made after they are set for
// an open.
boost::shared_ptr<TCommPort::VCommPportInterface> TFTDSerialPort::CreateCommInterface() const {
    return boost::shared_ptr<VCommPportInterface>(new SerialPportInterface(OpenInfo, Method));
}

// While an earlier close is still running, the open waits up to 8000 ms instead of OpenTimeOut
// (3000 ms).
DWORD TFTDSerialPort::OpenTimeOutFor(bool ClosePending) const {
    return ClosePending ? kOpenTimeOutAfterPendingClose : OpenTimeOut;
}

// --- The device list and names.

DWORD TFTDSerialPort::GetPortList(std::vector<TFTDevInfo>& List) {
    DWORD count = 0;
    // If counting fails, List is left as it was and 0 is returned.
    if (FT_CreateDeviceInfoList(&count) != FT_OK) return 0;
    List.assign(count, TFTDevInfo{});
    // Both no devices and a failed fill return 0. After a failed fill, List holds count empty
    // entries.
    if (count == 0 || FT_GetDeviceInfoList(List.data(), &count) != FT_OK) return 0;
    // Shrinks the list in case the fill reports fewer devices than were counted.
    List.resize(count);
    return count;
}

UnicodeString TFTDSerialPort::CreatePortName(DWORD Id, const std::string& SerialNumber) {
    // Only the text before the first zero byte counts. An empty serial number yields an empty
    // name.
    const std::string serial = SerialNumber.substr(0, SerialNumber.find('\0'));
    if (serial.empty()) return {};
    char head[32];
    // The high 16 bits of Id are the vendor id and the low 16 bits the product id. For example,
    // 0x04036001 with serial "A1B2C3" gives "USB#VID_0403&PID_6001#A1B2C3". The 22-character
    // prefix fits in 32 bytes.
    std::snprintf(head, sizeof head, "USB#VID_%04X&PID_%04X#", Id >> 16, Id & 0xFFFF);
    return head + serial;
}

UnicodeString TFTDSerialPort::CreatePortName(HANDLE DriverHandle) {
    if (DriverHandle == INVALID_HANDLE_VALUE) return {};
    DWORD type = 0, id = 0;
    char serial[16] = {}, description[64] = {};
    // Asks the driver about an already open handle. An invalid handle or a failed query gives an
    // empty name.
    if (FT_GetDeviceInfo(DriverHandle, &type, &id, serial, description, nullptr) != FT_OK) return {};
    return CreatePortName(id, fieldText(serial, sizeof serial));
}

UnicodeString TFTDSerialPort::CreateFileName(DWORD Id, const std::string& SerialNumber) {
    const UnicodeString name = CreatePortName(Id, SerialNumber);
    // The device prefix is added only when a name was made, so failure stays an empty string.
    return name.empty() ? name : DeviceNameSpace + name;
}

UnicodeString TFTDSerialPort::CreateFileName(HANDLE DriverHandle) {
    const UnicodeString name = CreatePortName(DriverHandle);
    return name.empty() ? name : DeviceNameSpace + name;
}

std::string TFTDSerialPort::FileNameToSerialNumber(const UnicodeString& FileName) {
    const auto cut = FileName.find_last_of("\\:");
    const std::string last = cut == UnicodeString::npos ? FileName : FileName.substr(cut + 1);
    if (last.size() < kPortNamePatternLength) return {};
    for (std::size_t i = 0; i < kPortNamePatternLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(last[i]);
        if (kPortNamePattern[i] == 'X' ? !std::isxdigit(c) : std::toupper(c) != kPortNamePattern[i]) return {};
    }
    return last.substr(kPortNamePatternLength);
}

std::string TFTDSerialPort::CommPortNameToSerialNumber(const UnicodeString& PortName, UnicodeString& FileName,
                                                       bool WithNameSpace, const std::vector<TFTDevInfo>* List) {
    const int n = GetCommPortID(PortName);
    // Port numbers below 1, meaning no COMn in the name, are not looked up.
    if (n < 1) return {};
    std::vector<TFTDevInfo> local;
    if (!List) {
        // Without a caller's list, the driver's list is fetched here. An empty or failed list
        // gives an empty serial.
        if (GetPortList(local) == 0) return {};
        List = &local;
    }
    for (std::size_t i = 0; i < List->size(); ++i) {
        const TFTDevInfo& entry = (*List)[i];
        HANDLE h = entry.ftHandle;
        HANDLE own = nullptr;
        const bool noHandle = h == nullptr || h == INVALID_HANDLE_VALUE;
        if (noHandle) {
            if (entry.Flags & FT_FLAGS_OPENED) continue;  // held by another program: not touched
            // Opens by the entry's position in the list only for the moment needed to ask its COM
            // number.
            if (FT_Open(static_cast<int>(i), &own) != FT_OK) continue;
            h = own;
        }
        std::int32_t number = -1;
        const bool match = FT_GetComPortNumber(h, &number) == FT_OK && number == n;
        // The handle opened here is closed before any skip or return, so no device stays held by
        // the lookup.
        if (own) FT_Close(own);
        if (!match) continue;
        const std::string serial = fieldText(entry.SerialNumber, sizeof entry.SerialNumber);
        // FileName is set only when a serial number exists. In every other case the caller's
        // FileName is left as it was.
        if (!serial.empty()) FileName = (WithNameSpace ? DeviceNameSpace : UnicodeString()) + CreatePortName(entry.ID, serial);
        return serial;
    }
    return {};
}

std::string TFTDSerialPort::SetOpenInfo(const std::string& Info, TFTDOpenMethod& Method) {
    // A description keeps its method. Every other method, location id included, becomes by-serial,
    // because this text cannot hold a location.
    if (Method != ftdOpenByDesc) Method = ftdOpenBySerial;
    return Info;
}

std::string TFTDSerialPort::SetOpenInfo(DWORD LocId, TFTDOpenMethod& Method) {
    Method = ftdOpenByLocID;
    // The location id is kept as its four raw bytes in host byte order. GetOpenInfoLocation reads
    // them back.
    return std::string(reinterpret_cast<const char*>(&LocId), sizeof LocId);
}

std::string TFTDSerialPort::GetOpenInfoText(const std::string& OpenInfo) { return OpenInfo; }

DWORD TFTDSerialPort::GetOpenInfoLocation(const std::string& OpenInfo) {
    DWORD loc = 0;
    // Anything shorter than four bytes gives location 0, which CreateFile treats as naming no
    // device.
    if (OpenInfo.size() >= sizeof loc) std::memcpy(&loc, OpenInfo.data(), sizeof loc);
    return loc;
}

std::string TFTDSerialPort::GetSerialNumber(const UnicodeString& Given) const {
    const std::string serial = FileNameToSerialNumber(Given);
    // Falls back to the port name when the given name is not a "USB#VID_...#serial" name.
    return serial.empty() ? GetPortName() : serial;
}

UnicodeString TFTDSerialPort::GetCurrentFileName() const { return CommThread ? CommThread->FileName : UnicodeString(); }

void TFTDSerialPort::SetPortName(const UnicodeString& Given) {
    TCommPort::SetPortName(Given);
    if (!Loading() && CommPortNameToSerialNumber(Given, FileName, true, nullptr).empty()) FileName.clear();
    OpenInfo.clear();
}

void TFTDSerialPort::SetFileName(const UnicodeString& Given) {
    // When not loading, the port name follows the file name. It becomes the serial number when the
    // name matches the pattern, otherwise the last path component.
    if (!Loading()) {
        const std::string serial = FileNameToSerialNumber(Given);
        const auto cut = Given.find_last_of("\\:");
        const UnicodeString last = cut == UnicodeString::npos ? Given : Given.substr(cut + 1);
        if (!serial.empty()) TCommPort::SetPortName(serial);
        else if (!last.empty()) TCommPort::SetPortName(last);
    }
    FileName = Given;
    OpenInfo.clear();
}

// --- Opening.

bool TFTDSerialPort::OpenByDevInfo(const std::string& Info, TFTDOpenMethod OpenMethod, const UnicodeString& Given,
                                   DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                                   TSerialStopBits StopBits) {
    Method = OpenMethod;
    // A location id arrives already packed by SetOpenInfo. Any other text goes through
    // SetOpenInfo, which turns every method except by-description into by-serial.
    OpenInfo = OpenMethod == ftdOpenByLocID ? Info : SetOpenInfo(Info, Method);
    // The device's own name when it is there to be seen (nothing is opened to see it).
    UnicodeString fileName = Given;
    for (const TFTDevInfo& d : FtdiDeviceList()) {
        const std::string serial = fieldText(d.SerialNumber, sizeof d.SerialNumber);
        // A location id of 0 never matches. The first matching device ends the search.
        const bool match = Method == ftdOpenByLocID ? d.LocId != 0 && d.LocId == GetOpenInfoLocation(OpenInfo)
                           : Method == ftdOpenByDesc ? fieldText(d.Description, sizeof d.Description) == OpenInfo
                                                     : serial == OpenInfo;
        // The file name is replaced only when a device with a serial number matches. Otherwise the
        // caller's name is used.
        if (match && !OpenInfo.empty() && !serial.empty()) fileName = CreateFileName(d.ID, serial);
        if (match) break;
    }
    // A new interface for this open: its comm thread keeps it, with this device's information.
    CommInterface = CreateCommInterface();
    return TCommPort::Open(fileName, BaudRate, Parity, DataBits, StopBits);
}

bool TFTDSerialPort::OpenBySerial(const std::string& SerialNumber) {
    return OpenByDevInfo(SerialNumber, ftdOpenBySerial, {}, GetBaudRate(), GetParity(), GetDataBits(), GetStopBits());
}

bool TFTDSerialPort::OpenByDesc(const std::string& Description) {
    return OpenByDevInfo(Description, ftdOpenByDesc, {}, GetBaudRate(), GetParity(), GetDataBits(), GetStopBits());
}

bool TFTDSerialPort::OpenByLocID(DWORD LocId) {
    TFTDOpenMethod method = ftdOpenByLocID;
    // SetOpenInfo packs the id and sets method to by-location before it is passed on.
    return OpenByDevInfo(SetOpenInfo(LocId, method), method, {}, GetBaudRate(), GetParity(), GetDataBits(),
                         GetStopBits());
}

bool TFTDSerialPort::Open(const UnicodeString& Given, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                          TSerialStopBits StopBits) {
    UnicodeString fileName;
    std::string serial = CommPortNameToSerialNumber(Given, fileName, true, nullptr);
    // When no FTDI device sits behind the name as a COMn, the name itself is used as the serial
    // number.
    if (serial.empty()) serial = Given;  // any other name is taken as a serial number
    return OpenByDevInfo(serial, ftdOpenBySerial, fileName, BaudRate, Parity, DataBits, StopBits);
}

bool TFTDSerialPort::Open(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits) {
    if (!OpenInfo.empty()) {
        // A copy is passed, so the argument does not refer to the OpenInfo member that
        // OpenByDevInfo reassigns.
        const std::string info = OpenInfo;
        return OpenByDevInfo(info, Method, FileName, BaudRate, Parity, DataBits, StopBits);
    }
    return Open(UnicodeString(GetPortName()), BaudRate, Parity, DataBits, StopBits);
}

bool TFTDSerialPort::ReOpen() {
    if (!CommThread) return false;
    if (OpenNote.PermissionDenied()) {  // hopeless until the user joins the group: said once, not retried
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The interface is always a SerialPortInterface made by CreateCommInterface. Its stored info
    // reopens the same device even if OpenInfo has changed since.
    const auto current = boost::static_pointer_cast<SerialPportInterface>(GetCommInterface());
    const std::string info = current->OpenInfo();
    return OpenByDevInfo(info, current->OpenMethod(), UnicodeString(CommThread->FileName), GetBaudRate(), GetParity(),
                         GetDataBits(), GetStopBits());
}

void TFTDSerialPort::DoOnOpen(const UnicodeString& Given, DWORD Result) {
    if (Result == 0) {
        OpenNote.Opened();
    } else {
        const auto current = boost::static_pointer_cast<SerialPportInterface>(GetCommInterface());
        const FtdiOpenFailure failure = current->LastOpenFailure();
        OpenNote.Failed("FTDI port " + (Given.empty() ? GetPortName() : Given),
                        failure.Text.empty() ? ErrorToStr(Result) : failure.Text,
                        failure.Errno == EACCES || failure.Errno == EPERM);
    }
    TCommPort::DoOnOpen(Given, Result);
}

// --- Transfers and device settings.

DWORD TFTDSerialPort::Read(void* Buffer, DWORD Size, TCommErrorFlags* Errors) {
    // Waits as the port's SynchronousIO says, and clears the caller's error flags first.
    return ReadInternal(Buffer, Size, SynchronousIO, Errors, true);
}

DWORD TFTDSerialPort::ReadInternal(void* Buffer, DWORD Size, bool Wait, TCommErrorFlags* Errors, bool ResetErrors) {
    // Inverted, because the base's last parameter means "keep errors".
    return TCommPort::ReadInternal(Buffer, Size, Wait, Errors, !ResetErrors);
}

bool TFTDSerialPort::Purge(TCommPurgeFlags Flags) {  // the receive-speed count stays
    // Goes straight to the interface with the current handle and does not pass through the base
    // class's purge.
    return GetCommInterface()->PurgeComm(GetCommHandle(), Flags) != FALSE;
}
