#pragma once
// The client of LAN/Wi-Fi modules that bridge the controller's serial line to
// the network. It listens for the modules' two-byte announcements on UDP
// from the moment it exists, keeps the modules it hears (found, then
// configured once their configuration is read), sends each text command over
// a TCP connection of its own, runs the link to one module (connecting,
// connected, disconnecting, disconnected) and carries the controller's bytes
// in UDP datagrams to and from that module.
//
// Main thread only: the UDP listener and the TCP worker hand their events to
// it through the dispatcher (unless ThreadedEvent is set).
#include <deque>
#include <memory>

#include "ports/IxenConnectRecords.h"
#include "ports/MainTimer.h"
#include "ports/TcpConnection.h"

namespace platform {
class UdpServer;
class UdpClient;
struct SocketBinding;
}  // namespace platform

class TIxenConnectComm : public TTCPConnection {
public:
    static constexpr const char* DefaultIP = "192.168.4.1";  // the module on its own access point
    static constexpr std::uint16_t DefaultUDPPort = 13873;
    static constexpr std::uint16_t DefaultTCPPort = 90;
    static constexpr DWORD DefaultTimeOut = 7000;
    static constexpr DWORD ValidationInterval = 3000;
    static constexpr TIdIPVersion DefaultIPVersion = Id_IPv4;
    // Spoofed announcements or a flood of commands cannot grow these without end.
    static constexpr std::size_t MaxModules = 64;  // per list
    static constexpr std::size_t MaxQueuedCommands = 64;
    // A reply that stops short of its end is taken as it is after this quiet time.
    static constexpr DWORD ReplyGapMs = 250;

    // Where the client listens and which ports it speaks to. UDPPort 0 takes
    // a free port (tests), which then becomes UDPPort.
    struct TSettings {
        UnicodeString ListenAddress;  // empty: every address
        std::uint16_t UDPPort = DefaultUDPPort;
        std::uint16_t TCPPort = DefaultTCPPort;
    };

    struct TTCPCommandItem {
        UnicodeString Host;
        TIdIPVersion IPVersion;
        TByteString Command;
        std::uint64_t Serial;  // tells a command that left the queue early from the next one
    };

    explicit TIxenConnectComm(TComponent* Owner);
    TIxenConnectComm(TComponent* Owner, const TSettings& Settings);
    ~TIxenConnectComm() override;

    // --- The link to one module.
    bool Connect(const UnicodeString& Host, TIdIPVersion IPVersion);
    bool Connect() { return Connect(Host_, IPVersion_); }
    void Disconnect() { DoDisconnect(ccReasonClose); }
    bool Validate();
    bool IsConnected() const { return LinkStatus_ == hsConnected; }
    TIdStatus GetLinkStatus() const { return LinkStatus_; }
    const UnicodeString& GetConnectedAddress() const { return ConnectedAddress_; }

    // --- Commands to any module.
    bool RequestConfig(const UnicodeString& Host, TIdIPVersion IPVersion);
    bool RequestNetworkList(const UnicodeString& Host, TIdIPVersion IPVersion);
    bool SetModemAccesPoint(const UnicodeString& Host, TIdIPVersion IPVersion, const AnsiString& A,
                            const AnsiString& B);
    bool SendTCPCommand(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Command);
    void CommandQueueRemove(const UnicodeString& Host, TIdIPVersion IPVersion);
    const std::deque<TTCPCommandItem>& CommandQueue() const { return Queue_; }

    // --- Controller bytes to the module: one datagram per call.
    bool UDPWrite(const TByteString& Data) { return UDPWrite(Data.data(), Data.size()); }
    bool UDPWrite(const void* Buffer, std::size_t Size);

    // --- Known modules.
    const TIxenConnectStatusList& FoundModules() const { return Found_; }
    const TIxenConnectStatusList& ConfiguredModules() const { return Configured_; }
    // The list holding the module (found list first) and its position, or null.
    TIxenConnectStatusList* GetModemStatus(const UnicodeString& Address, TIdIPVersion IPVersion,
                                           std::size_t* Position = nullptr);
    bool SetModem(const UnicodeString& Address, const UnicodeString& ModuleName, TIdIPVersion IPVersion, bool Heard,
                  bool Drop, DWORD Error);
    bool SetModem(const UnicodeString& Address, TIdIPVersion IPVersion, bool Heard, bool Drop, DWORD Error) {
        return SetModem(Address, Address, IPVersion, Heard, Drop, Error);
    }

    // --- Properties.
    const UnicodeString& GetHost() const { return Host_; }
    void SetHost(const UnicodeString& Value) { Host_ = Value; }
    TIdIPVersion GetIPVersion() const { return IPVersion_; }
    void SetIPVersion(TIdIPVersion Value) { IPVersion_ = Value; }
    std::uint16_t GetUDPPort() const { return UDPPort_; }
    virtual void SetUDPPort(std::uint16_t Value);
    std::uint16_t GetTCPPort() const { return TTCPConnection::GetPort(); }
    void SetTCPPort(std::uint16_t Value) { TTCPConnection::SetPort(Value); }
    void SetThreadedEvent(bool Value) override;
    // Listening for announcements and data (false when the listener could not start).
    bool Listening() const;
    int ConnectTimeout = static_cast<int>(DefaultTimeOut);

    TCommOpenEvent OnConnecting, OnConnect, OnConnected;
    TCommCloseEvent OnDisconnecting, OnDisconnected;
    TIPPortStatusEvent OnStatusChange;
    TDataTransferEvent OnDataReceived;
    THostAnnounceEvent OnModemAnnounce;
    TNotifyEvent OnModemListUpdate, OnModemStatusUpdate, OnModemDisconnected, OnModemConnected, OnModemSuspend,
        OnModemResume;

protected:
    void DoOnTCPConnect() override;
    void DoOnTCPDisconnecting() override;
    void DoOnTCPDisconnected() override;
    void DoOnTCPRead(const UnicodeString& Host, TIdIPVersion IPVersion, std::uint16_t Port,
                     const TByteString& Data) override;
    virtual void DoOnAnnounce(const UnicodeString& Host);
    virtual void DoOnDataReceived(const void* Buffer, DWORD BufferSize);
    virtual void DoOnConnecting(const UnicodeString& Host, DWORD Result);
    virtual void DoOnConnect(const UnicodeString& Host, DWORD Result);
    virtual void DoOnConnected(const UnicodeString& Host, DWORD Result);
    virtual void DoOnDisconnecting(const UnicodeString& Host, DWORD Result, TCommCloseReason Reason);
    virtual void DoOnDisconnected(const UnicodeString& Host, DWORD Result, TCommCloseReason Reason);
    virtual void DoOnStatusChange(TIdStatus Status, const UnicodeString& Host, TIdIPVersion IPVersion);
    virtual void DoOnModemStatusUpdate();
    virtual void DoOnModemListUpdate();
    virtual void DoOnModemDisconnected();
    virtual void DoOnModemConnected();
    virtual void DoOnModemSuspend();
    virtual void DoOnModemResume();

private:
    // UDP side and module lists.
    void OnUDPRead(const std::uint8_t* Data, std::size_t Size, const platform::SocketBinding& Binding);
    void OnUDPException(DWORD Error);
    void DoOnNetworkFound(const UnicodeString& Address, TIdIPVersion IPVersion);
    void ModemOnTimer();
    void EnableModemTimer() { ModemTimer_.SetEnabled(!Found_.empty() || !Configured_.empty()); }

    // Commands.
    bool DoTCPConnect(UnicodeString Host, TIdIPVersion IPVersion);  // a copy: the queue entry may go
    void StartNextCommand();
    void DoResume();
    void HandleReply(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Reply);
    void HandleConfigReply(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Reply);
    void HandleNetworkList(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Reply);
    void ReplyGapOnTimer();
    void CommandOnTimer();
    // The linked module's command waits while the connection serves another module: that module's command is
    // given up for now (it stays queued, behind) so the link's keep-alive goes at once.
    bool AnotherModuleHoldsTheConnection() const;
    void TakeConnectionBack();

    // The link.
    bool DoConnect(const UnicodeString& Host, TIdIPVersion IPVersion);
    void DoConnected(const UnicodeString& Address);
    void DoDisconnect(TCommCloseReason Reason);
    void DoDisconnected(TCommCloseReason Reason, DWORD Error, bool Removal);
    void DoDisconnectedByHost(const UnicodeString& Host, TIdIPVersion IPVersion, bool Removal, DWORD Error,
                              TCommCloseReason Reason);
    void DoDisconnectedByIP(const UnicodeString& Address, const UnicodeString& Host, TIdIPVersion IPVersion,
                            TCommCloseReason Reason, DWORD Error, bool Removal);
    void SetStatus(TIdStatus Status, const UnicodeString& Host, TIdIPVersion IPVersion);
    void ResetValidation();
    void StopValidation() { ValidationTimer_.Stop(); }
    void ResetTimer();
    void StopTimer();
    void ConnectionOnTimer();
    void ValidateOnTimer();
    bool IsCurrent(const UnicodeString& Host, TIdIPVersion IPVersion) const {
        return IPVersion == CurVersion_ && !CurHost_.empty() && Host == CurHost_;
    }

    UnicodeString Host_ = DefaultIP;
    TIdIPVersion IPVersion_ = DefaultIPVersion;
    UnicodeString CurHost_;
    TIdIPVersion CurVersion_ = Id_IPv4;
    UnicodeString PendHost_;
    TIdIPVersion PendVersion_ = Id_IPv4;
    UnicodeString ConnectedAddress_;
    std::uint16_t UDPPort_;
    TIdStatus LinkStatus_ = hsDisconnected;
    std::unique_ptr<platform::UdpServer> Server_;
    std::unique_ptr<platform::UdpClient> Sender_;
    ports::detail::MainTimer ConnectionTimer_, ValidationTimer_, ModemTimer_, ReplyGapTimer_, CommandTimer_,
        TakeBackTimer_;
    std::deque<TTCPCommandItem> Queue_;
    std::uint64_t NextSerial_ = 1;
    std::uint64_t Running_ = 0;  // the command of the TCP connection in progress (0: none)
    TCommCloseReason CloseReason_ = ccReasonClose;
    bool CommandInProgress_ = false;
    TByteString Reply_;  // the reply read so far on the running command's connection
    UnicodeString ReplyHost_;
    TIdIPVersion ReplyVersion_ = Id_IPv4;
    bool ParsingAtClose_ = false;
    TIxenConnectStatusList Found_, Configured_;
};
