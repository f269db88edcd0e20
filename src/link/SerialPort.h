#pragma once
// The COM port: a port component over the platform's serial device driver.
// Short names such as COM3 map to device file names "\\.\COM3", which the
// driver resolves through the COM alias table. Main thread only, as every
// port component.
#include "link/CommInterface.h"
#include "link/CommPort.h"
#include "link/OpenFailureNote.h"

class TSerialPort : public TCommPort {
public:
    class SerialPportInterface;

    explicit TSerialPort(TComponent* Owner);
    TSerialPort(TComponent* Owner, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                TSerialStopBits StopBits);

    boost::shared_ptr<VCommPportInterface> CreateCommInterface() const override;
    UnicodeString ResolvePortName(const UnicodeString& Value) const override;
    void SetPortName(const UnicodeString& Value) override;
    virtual void SetFileName(const UnicodeString& Value);
    virtual void SetSerPortName(const UnicodeString& Value);

    // FileName is the base port's name (what Open() opens); PortName the short name.
    const UnicodeString& GetFileName() const { return TCommPort::GetPortName(); }
    const UnicodeString& GetPortName() const { return PortName; }
    const UnicodeString& GetActivePortName() const { return ActivePortName; }

    static UnicodeString FileNameToPortName(const UnicodeString& FileName);
    static UnicodeString PortNameToFileName(const UnicodeString& PortName);

    // Why the last open failed, in words the installer can act on (a device the
    // user may not open names the group that may); empty after a good open.
    const std::string& OpenFailureCause() const { return OpenNote.Cause(); }
    // Refused (last error 5) after an open failed on the device's permissions:
    // only joining the group mends that, so it is said once, not retried.
    bool ReOpen() override;

    // For a form loader: stored properties are set between these two.
    void BeginLoading() { SetLoading(true); }

protected:
    void DoOnOpening(const UnicodeString& FileName, DWORD Result) override;
    void DoOnOpen(const UnicodeString& FileName, DWORD Result) override;
    void DoOnClosed(const UnicodeString& FileName, DWORD Result, TCommCloseReason Reason) override;
    void UpdatePortName(const UnicodeString& Value);

private:
    UnicodeString PortName;
    UnicodeString ActivePortName;
    TOpenFailureNote OpenNote;
};

// The kernel32-shaped operations over the platform serial driver.
class TSerialPort::SerialPportInterface : public TCommPort::VCommPportInterface {
public:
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
};
