#pragma once
// The port kind that carries the controller's bytes through a LAN/Wi-Fi
// module: the port name is the module's address, opening connects the link,
// closing disconnects it, a write is one UDP datagram to the module and every
// data datagram from it is a receive event and a read event. Opening is
// asynchronous: OnOpen comes when the module confirms (or refuses). There is
// no comm thread; the serial line settings are accepted and ignored, since
// the module's serial side is fixed. Main thread only.
#include "link/CommPort.h"
#include "ports/IxenConnectComm.h"

class TIxenLANPort : public TCommPort {
public:
    static constexpr DWORD DefaultBaudRate = 19200;
    static constexpr DWORD DefaultDataBits = 8;
    static constexpr DWORD DefaultParity = 1;    // odd
    static constexpr DWORD DefaultStopBits = 0;  // one stop bit

    explicit TIxenLANPort(TComponent* Owner);
    TIxenLANPort(TComponent* Owner, const TIxenConnectComm::TSettings& Settings);
    ~TIxenLANPort() override;

    boost::shared_ptr<VCommPportInterface> CreateCommInterface() const override;
    void SetPortName(const UnicodeString& PortName) override;
    void SetThreadedEvent(bool Value) override;
    DWORD ReadInternal(void* Buffer, DWORD Size, bool Wait, TCommErrorFlags* Errors, bool KeepErrors) override;
    using TCommPort::Open;
    bool Open(const UnicodeString& PortName, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
              TSerialStopBits StopBits) override;
    bool Open(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits) override;
    bool ReOpen() override;
    bool Close() override;
    bool IsValid() const override;
    bool Validate() override;
    DWORD Read(void* Buffer, DWORD Size, TCommErrorFlags* Errors = nullptr) override;
    DWORD Write(const void* Buffer, DWORD Size, TCommErrorFlags* Errors = nullptr) override;

    // The configured modules, for the connection menu; null without a client.
    const TIxenConnectStatusList* GetDeviceList() const;
    bool RequestConfig(const UnicodeString& Host, TIdIPVersion IPVersion);
    bool RequestNetworkList(const UnicodeString& Host, TIdIPVersion IPVersion);
    bool SetModemAccesPoint(const UnicodeString& Host, TIdIPVersion IPVersion, const AnsiString& A,
                            const AnsiString& B);
    TIxenConnectComm* Client() const { return Client_; }

    TIPPortStatusEvent OnStatusChange;
    THostAnnounceEvent OnModemAnnounce;
    TNotifyEvent OnModemListUpdate, OnModemStatusUpdate, OnModemDisconnected, OnModemConnected, OnModemSuspend,
        OnModemResume;

private:
    class LanPportInterface;
    bool OpenModule(const UnicodeString& PortName);
    void Wire();
    // Client events passed on as port events.
    void ClientConnecting(TComponent*, const UnicodeString& Host, DWORD Result);
    void ClientConnect(TComponent*, const UnicodeString& Host, DWORD Result);
    void ClientConnected(TComponent*, const UnicodeString& Host, DWORD Result);
    void ClientDisconnecting(TComponent*, const UnicodeString& Host, DWORD Result, TCommCloseReason Reason);
    void ClientDisconnected(TComponent*, const UnicodeString& Host, DWORD Result, TCommCloseReason Reason);
    void ClientDataReceived(TComponent*, const void* Buffer, DWORD BufferSize);
    void ClientStatusChange(TComponent*, TIdStatus Status, const UnicodeString& Host, TIdIPVersion IPVersion);
    void ClientAnnounce(TComponent*, const UnicodeString& Host);
    void ClientListUpdate(TComponent*);
    void ClientStatusUpdate(TComponent*);
    void ClientModemDisconnected(TComponent*);
    void ClientModemConnected(TComponent*);
    void ClientSuspend(TComponent*);
    void ClientResume(TComponent*);

    TIxenConnectComm* Client_ = nullptr;  // owned (as a component of this port)
};
