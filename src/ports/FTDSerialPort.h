#pragma once
// The FTDI port: a port component for an FTDI USB-serial interface named by
// its serial number, description or location id rather than a COM port. It
// opens the interface through the D2XX function set (platform/Ftd2xx.h), whose
// data path is the kernel's ftdi_sio tty under the serial device driver, and
// runs the comm thread of every port over it: every open failure is reported
// as ERROR_INVALID_HANDLE and retried every 5 ms until the open time-out, as
// the driver library gives no better cause; the real cause (a tty the user
// may not open, with the group that may; a device in use; a device gone) is
// kept in OpenFailureCause() and written to the diagnostic log. A tty the user
// may not open is not re-opened on its own (ReOpen refuses): only joining the
// group and logging in again helps, so retrying would only fill the log.
// Main thread only, as every port component.
#include <mutex>
#include <vector>

#include "link/CommInterface.h"
#include "link/CommPort.h"
#include "link/OpenFailureNote.h"
#include "platform/Ftd2xx.h"

using TFTDevInfo = platform::FT_DEVICE_LIST_INFO_NODE;

// A device-list entry with its position in the driver's list (the main window's record).
struct FT_TDevInfo : TFTDevInfo {
    int Index = 0;
};

enum TFTDOpenMethod { ftdOpenBySerial = 0, ftdOpenByDesc = 1, ftdOpenByLocID = 2 };

class TFTDSerialPort : public TCommPort {
public:
    class SerialPportInterface;
    static constexpr DWORD OpenTimeOut = 3000;

    explicit TFTDSerialPort(TComponent* Owner);
    TFTDSerialPort(TComponent* Owner, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                   TSerialStopBits StopBits);
    ~TFTDSerialPort() override;

    // --- The driver's device list and names.
    static DWORD GetPortList(std::vector<TFTDevInfo>& List);
    static UnicodeString CreatePortName(DWORD Id, const std::string& SerialNumber);  // USB#VID_0403&PID_6001#A1B2C3
    static UnicodeString CreatePortName(HANDLE DriverHandle);
    static UnicodeString CreateFileName(DWORD Id, const std::string& SerialNumber);  // \\.\USB#VID_...
    static UnicodeString CreateFileName(HANDLE DriverHandle);
    static std::string FileNameToSerialNumber(const UnicodeString& FileName);
    // The serial number of the FTDI device behind COMn, and its file name;
    // devices held by another program are not opened to ask.
    static std::string CommPortNameToSerialNumber(const UnicodeString& PortName, UnicodeString& FileName,
                                                  bool WithNameSpace, const std::vector<TFTDevInfo>* List);
    // Open information: the serial number or description, or the location id's four bytes.
    static std::string SetOpenInfo(const std::string& Info, TFTDOpenMethod& Method);
    static std::string SetOpenInfo(DWORD LocId, TFTDOpenMethod& Method);
    static std::string GetOpenInfoText(const std::string& OpenInfo);
    static DWORD GetOpenInfoLocation(const std::string& OpenInfo);

    std::string GetSerialNumber(const UnicodeString& Name) const;
    UnicodeString GetCurrentFileName() const;
    const UnicodeString& GetFileName() const { return FileName; }
    void SetFileName(const UnicodeString& Name);
    void SetPortName(const UnicodeString& Name) override;
    // Why the last open failed, as the installer can act on it; empty after a good open.
    const std::string& OpenFailureCause() const { return OpenNote.Cause(); }

    bool OpenByDevInfo(const std::string& OpenInfo, TFTDOpenMethod Method, const UnicodeString& FileName,
                       DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits);
    bool OpenBySerial(const std::string& SerialNumber);
    bool OpenByDesc(const std::string& Description);
    bool OpenByLocID(DWORD LocId);

    using TCommPort::Open;
    bool Open(const UnicodeString& Name, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
              TSerialStopBits StopBits) override;
    bool Open(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits) override;
    bool ReOpen() override;
    DWORD Read(void* Buffer, DWORD Size, TCommErrorFlags* Errors = nullptr) override;
    // True resets the caller's error flags before the transfer (the base's KeepErrors false).
    DWORD ReadInternal(void* Buffer, DWORD Size, bool Wait, TCommErrorFlags* Errors, bool ResetErrors) override;
    bool Purge(TCommPurgeFlags Flags) override;

    boost::shared_ptr<VCommPportInterface> CreateCommInterface() const override;

protected:
    void DoOnOpen(const UnicodeString& FileName, DWORD Result) override;
    DWORD OpenTimeOutFor(bool ClosePending) const override;

private:
    UnicodeString FileName;
    TFTDOpenMethod Method = ftdOpenBySerial;
    std::string OpenInfo;
    TOpenFailureNote OpenNote;
};

// The comm interface over the D2XX functions. It carries the open information
// of one open (its CreateFile opens that device whatever name it is given):
// every open makes a new one, which its comm thread keeps to the end.
class TFTDSerialPort::SerialPportInterface : public TCommPort::VCommPportInterface {
public:
    SerialPportInterface() = default;
    SerialPportInterface(std::string Open, TFTDOpenMethod By) : Info(std::move(Open)), Method(By) {}

    DWORD GetFileType(HANDLE Handle) override;
    HANDLE CreateFile(UnicodeString FileName, DWORD DesiredAccess, DWORD FlagsAndAttributes) override;
    BOOL CloseHandle(HANDLE Handle) override;
    BOOL CancelIo(HANDLE Handle) override;
    BOOL ReadFile(HANDLE Handle, void* Buffer, DWORD Size, DWORD* Read, TOverlappedOp* Overlapped) override;
    BOOL WriteFile(HANDLE Handle, const void* Buffer, DWORD Size, DWORD* Written, TOverlappedOp* Overlapped) override;
    BOOL WaitCommEvent(HANDLE Handle, DWORD* EventMask, TOverlappedOp* Overlapped) override;
    BOOL GetOverlappedResult(HANDLE Handle, TOverlappedOp* Overlapped, DWORD* Transferred, BOOL Wait) override;
    BOOL GetCommModemStatus(HANDLE Handle, TCommModemStatus* Status) override;
    BOOL SetCommMask(HANDLE Handle, TCommEventFlags Mask) override;
    BOOL SetCommBreak(HANDLE Handle, bool Break) override;
    BOOL SetCommState(HANDLE Handle, TCommState* State) override;
    BOOL SetCommTimeouts(HANDLE Handle, COMMTIMEOUTS* TimeOuts) override;
    BOOL ClearCommError(HANDLE Handle, TCommErrorFlags* Errors, TCommStatus* Status) override;
    BOOL PurgeComm(HANDLE Handle, TCommPurgeFlags Flags) override;

    const std::string& OpenInfo() const { return Info; }
    TFTDOpenMethod OpenMethod() const { return Method; }
    // The cause of the last failed open attempt.
    platform::FtdiOpenFailure LastOpenFailure() const;

private:
    const std::string Info;
    const TFTDOpenMethod Method = ftdOpenBySerial;
    mutable std::mutex FailureMutex;  // the comm thread writes, the main thread reads
    platform::FtdiOpenFailure Failure;
};
