// The LAN module client's link to one module: connecting, connected,
// disconnecting and disconnected, driven by the replies, the connection and
// validation timers and the module lists.
#include "platform/UdpSocket.h"
#include "platform/WinError.h"
#include "ports/IxenConnectComm.h"
#include "ports/ModuleReplies.h"

using platform::ERROR_FUNCTION_FAILED;
using platform::ERROR_OPEN_FAILED;
using platform::ERROR_TIMEOUT;

// Any current link is ended first: a repeated Connect to the same module closes with
// ccReasonReOpen, any other with ccReasonClose. DoDisconnect leaves an open link disconnecting
// rather than disconnected, so the new module is kept in PendHost_ and DoDisconnected starts it
// once the close completes.
bool TIxenConnectComm::Connect(const UnicodeString& Host, TIdIPVersion IPVersion) {
    DoDisconnect(IsCurrent(Host, IPVersion) ? ccReasonReOpen : ccReasonClose);
    if (LinkStatus_ == hsDisconnected) return DoConnect(Host, IPVersion);
    // The link is still closing: this module is connected when it has closed.
    PendHost_ = Host;
    PendVersion_ = IPVersion;
    // This is false only for an empty Host, and then nothing is pending.
    return !PendHost_.empty();
}

// Makes Host the current module, reports connecting, starts the UDP listener, points the sender at
// the module, and queues a check; a failure at any of these steps ends the attempt with
// ERROR_FUNCTION_FAILED.
bool TIxenConnectComm::DoConnect(const UnicodeString& Host, TIdIPVersion IPVersion) {
    CurHost_ = Host;
    CurVersion_ = IPVersion;
    CloseReason_ = ccReasonClose;
    PendHost_.clear();
    // Leftover commands for this module go, so the check below is queued afresh instead of
    // matching a duplicate already waiting.
    CommandQueueRemove(Host, IPVersion);
    SetStatus(hsConnecting, Host, IPVersion);
    DoOnConnecting(Host, 0);
    bool ready = Server_ && Server_->SetActive(true);
    if (ready && Sender_) {
        Sender_->SetPort(UDPPort_);
        Sender_->SetHost(Host);
        Sender_->SetIpVersion(IPVersion);
    }
    // With the link connecting and Host current, SendTCPCommand treats the check as the linked
    // module's command: it is put ahead of other modules' commands and is not refused on a full
    // queue.
    ready = ready && SendTCPCommand(Host, IPVersion, ports::CommandBytes(ports::CMD_chk));
    if (!ready) {
        DoDisconnected(ccReasonError, ERROR_FUNCTION_FAILED, true);
        return false;
    }
    ResetValidation();
    // A module that never confirms ends the attempt like a silent link does.
    ResetTimer();
    return true;
}

// HandleReply calls this on an Accepted reply from the current module, both the first time and
// after each keep-alive check.
void TIxenConnectComm::DoConnected(const UnicodeString& Address) {
    ConnectedAddress_ = Address;
    ValidationTimer_.SetEnabled(true);
    if (LinkStatus_ == hsConnected) return;  // the answer to a validation
    // Heard and Drop are both true, so a module linked without ever announcing itself is added to
    // the found list and asked for its configuration.
    SetModem(Address, CurHost_, CurVersion_, true, true, 0);
    SetStatus(hsConnected, CurHost_, CurVersion_);
    DoOnConnect(Address, 0);
    DoOnConnected(Address, 0);
    ResetTimer();
}

bool TIxenConnectComm::Validate() {
    if (LinkStatus_ == hsDisconnected) return false;
    if (SendTCPCommand(CurHost_, CurVersion_, ports::CommandBytes(ports::CMD_chk))) return true;
    DoDisconnected(ccReasonError, ERROR_FUNCTION_FAILED, true);
    return false;
}

// Validation stops even when there is no link. The reason waits in CloseReason_ until the module's
// Closed reply or the connection timer finishes the link.
void TIxenConnectComm::DoDisconnect(TCommCloseReason Reason) {
    StopValidation();
    if (LinkStatus_ == hsDisconnected) return;
    CloseReason_ = Reason;
    DoResume();
    SetStatus(hsDisconnecting, CurHost_, CurVersion_);
    DoOnDisconnecting(ConnectedAddress_, 0, Reason);
    // This comes after the switch to hsDisconnecting, so the interval doubles, for example from
    // 7000 to 14000 ms.
    ResetTimer();
    SendTCPCommand(CurHost_, CurVersion_, ports::CommandBytes(ports::CMD_dsc));
}

// The events follow the old state: a failed attempt also reports OnConnect with ERROR_OPEN_FAILED,
// and a close already announced by DoDisconnect only gets OnDisconnected.
void TIxenConnectComm::DoDisconnected(TCommCloseReason Reason, DWORD Error, bool Removal) {
    StopTimer();
    const TIdStatus old = LinkStatus_;
    const UnicodeString address = ConnectedAddress_, host = CurHost_;
    const TIdIPVersion version = CurVersion_;
    SetStatus(hsDisconnecting, host, version);
    if (old == hsConnecting) {
        DoOnConnect(address, ERROR_OPEN_FAILED);
        DoOnDisconnecting(address, ERROR_OPEN_FAILED, Reason);
    } else if (old == hsConnected) {
        DoOnDisconnecting(address, Error, Reason);
    }
    DoOnDisconnected(address, Error, Reason);
    // This is set before SetModem, so the DoDisconnectedByIP that SetModem makes on a drop returns
    // at once.
    SetStatus(hsDisconnected, host, version);
    // Only a failure touches the module list: with Removal the module is dropped, without it the
    // entry stays.
    if (Error != 0) SetModem(address, host, version, false, Removal, Error);
    CommandQueueRemove(host, version);
    ConnectedAddress_.clear();
    CurHost_.clear();
    CloseReason_ = ccReasonClose;
    if (!PendHost_.empty() && LinkStatus_ == hsDisconnected) {
        const UnicodeString pending = PendHost_;  // DoConnect clears the pending module
        DoConnect(pending, PendVersion_);
    }
}

void TIxenConnectComm::DoDisconnectedByHost(const UnicodeString& Host, TIdIPVersion IPVersion, bool Removal,
                                            DWORD Error, TCommCloseReason Reason) {
    if (LinkStatus_ != hsDisconnected && IsCurrent(Host, IPVersion)) DoDisconnected(Reason, Error, Removal);
}

void TIxenConnectComm::DoDisconnectedByIP(const UnicodeString& Address, const UnicodeString& Host,
                                          TIdIPVersion IPVersion, TCommCloseReason Reason, DWORD Error, bool Removal) {
    if (LinkStatus_ == hsDisconnected || IPVersion != CurVersion_) return;
    if (Host == CurHost_ || (!ConnectedAddress_.empty() && Address == ConnectedAddress_))
        DoDisconnected(Reason, Error, Removal);
}

// Handlers run before LinkStatus_ changes, so GetLinkStatus still shows the old state; a repeated
// status fires nothing.
void TIxenConnectComm::SetStatus(TIdStatus Status, const UnicodeString& Host, TIdIPVersion IPVersion) {
    if (Status == LinkStatus_) return;
    DoOnStatusChange(Status, Host, IPVersion);
    LinkStatus_ = Status;
}

// This only restarts a running timer, so data that comes before DoConnected enables validation
// does not start it.
void TIxenConnectComm::ResetValidation() {
    if (ValidationTimer_.Enabled()) ValidationTimer_.Restart();
}

void TIxenConnectComm::ResetTimer() {
    ConnectionTimer_.SetInterval(static_cast<DWORD>(ConnectTimeout) * (LinkStatus_ == hsDisconnecting ? 2 : 1));
    ConnectionTimer_.Restart();
}

void TIxenConnectComm::StopTimer() {
    ConnectionTimer_.Stop();
    ValidationTimer_.Stop();
}

// Nothing was heard from the module within the interval: the link ends with ERROR_TIMEOUT and the
// module is removed from its list.
void TIxenConnectComm::ConnectionOnTimer() {
    ConnectionTimer_.Stop();
    if (LinkStatus_ != hsDisconnected) DoDisconnected(ccReasonError, ERROR_TIMEOUT, true);
}

// Every ValidationInterval (3000 ms) a check goes out; its Accepted reply restarts the connection
// timer through HandleReply.
void TIxenConnectComm::ValidateOnTimer() {
    if (LinkStatus_ == hsDisconnected) ValidationTimer_.Stop();
    else Validate();
}

// Each wrapper calls its event only when a handler is set; because they are virtual, a derived
// class can act before the handler or in its place.
void TIxenConnectComm::DoOnConnecting(const UnicodeString& Host, DWORD Result) {
    if (OnConnecting) OnConnecting(this, Host, Result);
}
void TIxenConnectComm::DoOnConnect(const UnicodeString& Host, DWORD Result) {
    if (OnConnect) OnConnect(this, Host, Result);
}
void TIxenConnectComm::DoOnConnected(const UnicodeString& Host, DWORD Result) {
    if (OnConnected) OnConnected(this, Host, Result);
}
void TIxenConnectComm::DoOnDisconnecting(const UnicodeString& Host, DWORD Result, TCommCloseReason Reason) {
    if (OnDisconnecting) OnDisconnecting(this, Host, Result, Reason);
}
void TIxenConnectComm::DoOnDisconnected(const UnicodeString& Host, DWORD Result, TCommCloseReason Reason) {
    if (OnDisconnected) OnDisconnected(this, Host, Result, Reason);
}
void TIxenConnectComm::DoOnStatusChange(TIdStatus Status, const UnicodeString& Host, TIdIPVersion IPVersion) {
    if (OnStatusChange) OnStatusChange(this, Status, Host, IPVersion);
}
