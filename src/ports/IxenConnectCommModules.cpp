// The LAN module client's life, its UDP side and its two module lists.
#include <algorithm>

#include "platform/Dispatcher.h"
#include "platform/Time.h"
#include "platform/UdpSocket.h"
#include "platform/WinError.h"
#include "ports/IxenConnectComm.h"
#include "ports/ModuleReplies.h"

using platform::GetTickCount;

// The default settings listen on every address with UDP port 13873 and speak TCP on port 90.
TIxenConnectComm::TIxenConnectComm(TComponent* Owner) : TIxenConnectComm(Owner, TSettings{}) {}

// Each timer is bound to its handler here. TakeBackTimer_ has interval 0, so a take-back requested
// inside a connection handler runs from a later timer tick instead.
TIxenConnectComm::TIxenConnectComm(TComponent* Owner, const TSettings& Settings)
    : TTCPConnection(Owner),
      UDPPort_(Settings.UDPPort),
      ConnectionTimer_([this] { ConnectionOnTimer(); }, DefaultTimeOut),
      ValidationTimer_([this] { ValidateOnTimer(); }, ValidationInterval),
      ModemTimer_([this] { ModemOnTimer(); }, DefaultTimeOut),
      ReplyGapTimer_([this] { ReplyGapOnTimer(); }, ReplyGapMs),
      CommandTimer_([this] { CommandOnTimer(); }, DefaultTimeOut),
      TakeBackTimer_([this] { TakeConnectionBack(); }, 0) {
    TTCPConnection::SetPort(Settings.TCPPort);
    TTCPConnection::SetIPVersion(DefaultIPVersion);
    Sender_ = std::make_unique<platform::UdpClient>();
    Sender_->SetIpVersion(DefaultIPVersion);
    Server_ = std::make_unique<platform::UdpServer>();
    Server_->SetBindAddress(Settings.ListenAddress);
    Server_->SetDefaultPort(UDPPort_);
    Server_->OnRead = [this](const std::uint8_t* data, std::size_t size, const platform::SocketBinding& binding) {
        OnUDPRead(data, size, binding);
    };
    Server_->OnException = [this](DWORD error) { OnUDPException(error); };
    // Without a listener the client still sends commands; it hears nothing.
    if (Server_->SetActive(true) && UDPPort_ == 0) UDPPort_ = Server_->BoundPort();
    Sender_->SetPort(UDPPort_);
}

// DoDisconnect may still fire events and queue a disconnect, so the handlers are cleared only
// after it. The queue is emptied and Running_ zeroed before TCPDisconnect, so the close erases no
// command and StartNextCommand finds nothing to start.
TIxenConnectComm::~TIxenConnectComm() {
    DoDisconnect(ccReasonClose);
    OnConnecting = OnConnect = OnConnected = {};
    OnDisconnecting = OnDisconnected = {};
    OnStatusChange = {};
    OnDataReceived = {};
    OnModemAnnounce = {};
    OnModemListUpdate = OnModemStatusUpdate = OnModemDisconnected = OnModemConnected = OnModemSuspend =
        OnModemResume = {};
    ConnectionTimer_.Stop();
    ValidationTimer_.Stop();
    ModemTimer_.Stop();
    ReplyGapTimer_.Stop();
    CommandTimer_.Stop();
    Server_.reset();  // waits for the listener, which then hands over nothing more
    Queue_.clear();
    Running_ = 0;
    TCPDisconnect();
    Found_.clear();
    Configured_.clear();
}

bool TIxenConnectComm::Listening() const { return Server_ && Server_->Active(); }

// The listener is restarted on the new port only if it was active. Unlike the constructor, port 0
// is stored as given and is not replaced by the bound port.
void TIxenConnectComm::SetUDPPort(std::uint16_t Value) {
    UDPPort_ = Value;
    if (Sender_) Sender_->SetPort(Value);
    if (!Server_) return;
    const bool active = Server_->Active();
    Server_->SetActive(false);
    Server_->SetDefaultPort(Value);
    if (active) Server_->SetActive(true);
}

void TIxenConnectComm::SetThreadedEvent(bool Value) {
    TTCPConnection::SetThreadedEvent(Value);
    if (Server_) Server_->SetThreadedEvent(Value);
}

// A null or empty buffer is refused without sending. Every other call sends one datagram to the
// host and UDP port that DoConnect set.
bool TIxenConnectComm::UDPWrite(const void* Buffer, std::size_t Size) {
    if (!Sender_ || !Buffer || Size == 0) return false;
    return Sender_->SendBuffer(static_cast<const std::uint8_t*>(Buffer), Size);
}

// Only datagrams on the client's own UDP port count.
void TIxenConnectComm::OnUDPRead(const std::uint8_t* Data, std::size_t Size, const platform::SocketBinding& Binding) {
    if (Binding.port != UDPPort_) return;
    // Controller bytes count only from the connected module's address (whatever its source port).
    const bool fromCurrent = LinkStatus_ == hsConnected && IsCurrent(Binding.peerIp, Binding.ipVersion);
    const bool announcement = ports::IsAnnouncement(Data, Size);
    // Any datagram from the linked module, announcement or data, restarts the connection timer.
    if (fromCurrent) ResetTimer();
    if (announcement) DoOnAnnounce(Binding.peerIp);
    // Each datagram refreshes its sender's entry, but only an announcement (Drop true) adds an
    // unknown sender to the found list.
    SetModem(Binding.peerIp, Binding.ipVersion, true, announcement, 0);
    if (!fromCurrent || LinkStatus_ != hsConnected) return;  // the handlers above may have ended the link
    // An announcement from the linked module prompts a check and is not data. Controller bytes
    // postpone validation instead.
    if (announcement) {
        Validate();
    } else {
        ResetValidation();
        DoOnDataReceived(Data, static_cast<DWORD>(Size));
    }
}

// The listener failed, so the link ends and its module is removed.
void TIxenConnectComm::OnUDPException(DWORD Error) {
    (void)Error;  // the listener's own cause; the link reports the function failure
    if (LinkStatus_ != hsDisconnected) DoDisconnected(ccReasonError, platform::ERROR_FUNCTION_FAILED, true);
}

// The found list is searched first. HandleConfigReply moves a module from one list to the other,
// so the first match is its only entry. Position is written only on a match.
TIxenConnectStatusList* TIxenConnectComm::GetModemStatus(const UnicodeString& Address, TIdIPVersion IPVersion,
                                                         std::size_t* Position) {
    for (TIxenConnectStatusList* list : {&Found_, &Configured_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const TIxenConnectStatus& s = (*list)[i];
            if (s.IPVersion == IPVersion && s.Address == Address) {
                if (Position) *Position = i;
                return list;
            }
        }
    }
    return nullptr;
}

// There are four cases. A listed module that was heard is refreshed. A listed module with Drop
// ends the link if it is this module and is removed. A listed module with neither flag is left as
// it is. An unlisted module is added only when Heard and Drop are both true and the found list is
// below MaxModules.
bool TIxenConnectComm::SetModem(const UnicodeString& Address, const UnicodeString& ModuleName, TIdIPVersion IPVersion,
                                bool Heard, bool Drop, DWORD Error) {
    std::size_t at = 0;
    TIxenConnectStatusList* list = GetModemStatus(Address, IPVersion, &at);
    if (list && Heard) {
        TIxenConnectStatus& s = (*list)[at];
        s.LastSeen = GetTickCount();
        // The name is taken once: after it differs from the address, later names are ignored.
        if (s.Name == s.Address && ModuleName != Address) s.Name = ModuleName;
        // Each time a found module is heard its configuration is asked for again; SendTCPCommand's
        // duplicate check keeps one such request queued.
        if (list == &Found_) DoOnNetworkFound(Address, IPVersion);  // its configuration is still unknown
        return true;
    }
    if (list && Drop) {
        // The entry is a copy, so its address and name survive the handlers that run next.
        const TIxenConnectStatus entry = (*list)[at];
        const bool configured = list == &Configured_;
        DoDisconnectedByIP(entry.Address, entry.Name, IPVersion, Error ? ccReasonError : ccReasonClose, Error, true);
        // The disconnect's own handlers may have changed the lists: find the entry again.
        if (TIxenConnectStatusList* again = GetModemStatus(Address, IPVersion, &at)) again->erase(again->begin() + at);
        EnableModemTimer();
        if (configured) {
            CommandQueueRemove(CurHost_, CurVersion_);
            DoOnModemDisconnected();
        }
        return true;
    }
    if (list) return true;
    if (!Heard || !Drop) return false;
    if (Found_.size() >= MaxModules) return false;  // a flood of announcements finds the list full
    Found_.emplace_back(Address, ModuleName, IPVersion, GetTickCount());
    DoOnNetworkFound(Address, IPVersion);
    return true;
}

// The configuration reply moves the module to the configured list. Either list keeps the ageing
// timer running.
void TIxenConnectComm::DoOnNetworkFound(const UnicodeString& Address, TIdIPVersion IPVersion) {
    RequestConfig(Address, IPVersion);
    ModemTimer_.SetEnabled(true);
}

// Each tick drops modules silent for longer than the interval. For example, with LastSeen 1000,
// now 9000 and interval 7000, 8000 > 7000 drops it; unsigned subtraction keeps this right across a
// tick-count wrap.
void TIxenConnectComm::ModemOnTimer() {
    ModemTimer_.Stop();
    const DWORD now = GetTickCount();
    bool configuredLost = false;
    for (TIxenConnectStatusList* list : {&Found_, &Configured_}) {
        // Silent entries are copied first, because the disconnect handlers may change the list.
        // Each is then found again by address to erase it.
        std::vector<TIxenConnectStatus> silent;
        for (const TIxenConnectStatus& s : *list)
            if (now - s.LastSeen > ModemTimer_.Interval()) silent.push_back(s);
        for (const TIxenConnectStatus& s : silent) {
            // Removal is false, so DoDisconnected leaves the entry, and it is erased below.
            DoDisconnectedByIP(s.Address, s.Name, s.IPVersion, ccReasonError, platform::ERROR_TIMEOUT, false);
            CommandQueueRemove(s.Name, s.IPVersion);
            for (auto it = list->begin(); it != list->end(); ++it)
                if (it->Address == s.Address && it->IPVersion == s.IPVersion) {
                    list->erase(it);
                    configuredLost |= list == &Configured_;
                    break;
                }
        }
    }
    // Losing any number of configured modules raises one notification.
    if (configuredLost) DoOnModemDisconnected();
    // Found modules keep it running too: a full found list that never aged
    // out would shut every new module out.
    EnableModemTimer();
}

void TIxenConnectComm::DoOnAnnounce(const UnicodeString& Host) {
    if (OnModemAnnounce) OnModemAnnounce(this, Host);
}
void TIxenConnectComm::DoOnDataReceived(const void* Buffer, DWORD BufferSize) {
    if (OnDataReceived) OnDataReceived(this, Buffer, BufferSize);
}
void TIxenConnectComm::DoOnModemStatusUpdate() {
    if (OnModemStatusUpdate) OnModemStatusUpdate(this);
}
void TIxenConnectComm::DoOnModemListUpdate() {
    if (OnModemListUpdate) OnModemListUpdate(this);
}
// The connected and disconnected notices each fire the list update before their own event.
void TIxenConnectComm::DoOnModemDisconnected() {
    DoOnModemListUpdate();
    if (OnModemDisconnected) OnModemDisconnected(this);
}
void TIxenConnectComm::DoOnModemConnected() {
    DoOnModemListUpdate();
    if (OnModemConnected) OnModemConnected(this);
}
void TIxenConnectComm::DoOnModemSuspend() {
    if (OnModemSuspend) OnModemSuspend(this);
}
void TIxenConnectComm::DoOnModemResume() {
    if (OnModemResume) OnModemResume(this);
}
