#pragma once
// One outgoing TCP connection run by a worker thread of its own, so that the
// connect and the wait for incoming bytes never stop the main thread. The
// worker sleeps in poll on the socket and a wake event; connect, read and
// disconnect reports reach the main thread through the dispatcher unless
// ThreadedEvent is set. Everything else is called on the main thread.
#include <cstdint>
#include <memory>

#include "ports/NetworkTypes.h"

class TTCPConnection : public TComponent {
public:
    class TTCPThread;

    explicit TTCPConnection(TComponent* Owner);
    TTCPConnection(TComponent* Owner, const UnicodeString& Host, TIdIPVersion IPVersion, std::uint16_t Port);
    ~TTCPConnection() override;

    static bool IsIPValid(const UnicodeString& Text);

    // Makes the worker thread when there is none; true when one exists.
    bool Create();
    bool TCPConnect();
    // Drops any connection (with its events), then asks the worker to connect;
    // true when the request was accepted, not when connected.
    bool TCPConnect(const UnicodeString& Host, TIdIPVersion IPVersion, std::uint16_t Port);
    void TCPDisconnect();
    TIdStatus GetStatus() const;
    bool IsConnected() const { return GetStatus() == hsConnected; }
    bool TCPWrite(const TByteString& Data);
    bool TCPWrite(const void* Buffer, std::size_t Size);
    void ResetCurrentValues();

    virtual void SetThreadedEvent(bool Value);
    bool GetThreadedEvent() const { return ThreadedEvent; }

    const UnicodeString& GetHost() const { return Host_; }
    void SetHost(const UnicodeString& Value) { Host_ = Value; }
    TIdIPVersion GetIPVersion() const { return IPVersion_; }
    void SetIPVersion(TIdIPVersion Value) { IPVersion_ = Value; }
    std::uint16_t GetPort() const { return Port_; }
    void SetPort(std::uint16_t Value) { Port_ = Value; }
    // Bound on the wait for a peer that neither accepts nor refuses (ms).
    int ConnectTimeOut = 7000;

    TNotifyEvent OnTCPDisconnecting, OnTCPDisconnected, OnTCPConnect;
    TNetworkTransferEvent OnTCPRead;
    TByteStringEvent OnTCPWrite;
    TIdStatusEvent OnTCPStatus;

protected:
    virtual void DoOnTCPConnect();
    virtual void DoOnTCPDisconnecting();
    virtual void DoOnTCPDisconnected();
    virtual void DoOnTCPRead(const UnicodeString& Host, TIdIPVersion IPVersion, std::uint16_t Port,
                             const TByteString& Data);
    virtual void DoOnTCPWrite(const TByteString& Data);
    virtual void DoOnTCPStatus(TIdStatus Status, const UnicodeString& Text);

    // The connection in progress or open.
    const UnicodeString& CurrentPeer() const { return CurrentPeer_; }
    const UnicodeString& CurrentHost() const { return CurrentHost_; }
    TIdIPVersion CurrentIPVersion() const { return CurrentIPVersion_; }
    std::uint16_t CurrentPort() const { return CurrentPort_; }

    bool ThreadedEvent = false;

private:
    friend class TTCPThread;
    // Reports of the worker, on the main thread (or the worker with ThreadedEvent).
    void ConnectReport(bool Connected, const UnicodeString& Peer);
    void ReadReport(const TByteString& Data);
    void ClosedReport();
    void SetStatus(TIdStatus Status);

    UnicodeString Host_;
    TIdIPVersion IPVersion_ = Id_IPv4;
    std::uint16_t Port_ = 0;
    UnicodeString CurrentPeer_, CurrentHost_;
    TIdIPVersion CurrentIPVersion_ = Id_IPv4;
    std::uint16_t CurrentPort_ = 0;
    bool Disconnecting_ = false;
    unsigned ConnectRequests_ = 0;
    std::unique_ptr<TTCPThread> Thread_;
};
