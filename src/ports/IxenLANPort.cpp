/*
 * Adapts the LAN module client to the comm port interface. The constructor creates a
 * TIxenConnectComm owned by this port, and Wire points each client event at a private handler.
 * Those handlers either become the base port's open, close, receive and read notifications or are
 * passed on as the port's own module events, with the port as sender. Opening only sets the host
 * and asks the client to connect, and the result arrives later through the wired events. Writes go
 * out through the client as single datagrams, while reads return nothing because received data
 * reaches users only as events.
 */
#include "ports/IxenLANPort.h"

#include "link/CommInterface.h"
#include "platform/Dispatcher.h"
#include "platform/MainThreadCheck.h"

// The device side of a port without a device: the line settings, time-outs,
// purges and breaks have nothing to act on and fail as the base does; the
// module counts as present with all modem lines low.
class TIxenLANPort::LanPportInterface : public TCommPort::VCommPportInterface {
public:
    // A null Status is skipped rather than written, and the check still reports success.
    bool CheckModem(HANDLE, TCommModemStatus* Status) override {
        if (Status) *Status = 0;
        return true;
    }
};

// Delegates with default-constructed client settings.
TIxenLANPort::TIxenLANPort(TComponent* Owner) : TIxenLANPort(Owner, TIxenConnectComm::TSettings{}) {}

// The base receives the module's fixed serial values; later opens ignore any line settings passed
// to them.
TIxenLANPort::TIxenLANPort(TComponent* Owner, const TIxenConnectComm::TSettings& Settings)
    : TCommPort(Owner, DefaultBaudRate, sParityOdd, DefaultDataBits, sStopBits1) {
    AutoReceive = true;
    SynchronousOpen = false;  // the module confirms later: the open's outcome comes as OnOpen
    // The port name starts as the client's default address and is handed to the client as its host
    // just below, so the two agree from the start.
    PortName_ = TIxenConnectComm::DefaultIP;
    try {
        // The port is the client's owner, which is why the destructor checks the client's
        // destroying state before deleting it.
        Client_ = new TIxenConnectComm(this, Settings);
        Client_->SetThreadedEvent(ThreadedEvent);
        Client_->SetHost(PortName_);
        // Wiring happens only after the client exists and its host is set; until then no client
        // event reaches the port.
        Wire();
    } catch (...) {
        // Without a client the port stays closed and every open fails.
    }
}

TIxenLANPort::~TIxenLANPort() {
    // Closing comes first, while the client's events are still wired, so the closing and closed
    // notifications can still pass through the base port.
    Close();
    // The outward closures are cleared before the client goes, so nothing the client fires while
    // being destroyed reaches outside handlers.
    OnStatusChange = {};
    OnModemAnnounce = {};
    OnModemListUpdate = OnModemStatusUpdate = OnModemDisconnected = OnModemConnected = OnModemSuspend =
        OnModemResume = {};
    // The delete is skipped when the client is already in its destroying state, so a teardown
    // already under way is not given a second delete.
    if (Client_ && !(Client_->ComponentState() & platform::csDestroying)) delete Client_;
    Client_ = nullptr;
}

// Replacing any of these closures on the client cuts that event's path to the port.
void TIxenLANPort::Wire() {
    TIxenConnectComm& c = *Client_;
    c.OnConnecting = TCommOpenEvent(this, &TIxenLANPort::ClientConnecting);
    c.OnConnect = TCommOpenEvent(this, &TIxenLANPort::ClientConnect);
    c.OnConnected = TCommOpenEvent(this, &TIxenLANPort::ClientConnected);
    c.OnDisconnecting = TCommCloseEvent(this, &TIxenLANPort::ClientDisconnecting);
    c.OnDisconnected = TCommCloseEvent(this, &TIxenLANPort::ClientDisconnected);
    c.OnDataReceived = TDataTransferEvent(this, &TIxenLANPort::ClientDataReceived);
    c.OnStatusChange = TIPPortStatusEvent(this, &TIxenLANPort::ClientStatusChange);
    c.OnModemAnnounce = THostAnnounceEvent(this, &TIxenLANPort::ClientAnnounce);
    c.OnModemListUpdate = TNotifyEvent(this, &TIxenLANPort::ClientListUpdate);
    c.OnModemStatusUpdate = TNotifyEvent(this, &TIxenLANPort::ClientStatusUpdate);
    c.OnModemDisconnected = TNotifyEvent(this, &TIxenLANPort::ClientModemDisconnected);
    c.OnModemConnected = TNotifyEvent(this, &TIxenLANPort::ClientModemConnected);
    c.OnModemSuspend = TNotifyEvent(this, &TIxenLANPort::ClientSuspend);
    c.OnModemResume = TNotifyEvent(this, &TIxenLANPort::ClientResume);
}

// Each call gives a new stub interface held by a shared pointer.
boost::shared_ptr<TCommPort::VCommPportInterface> TIxenLANPort::CreateCommInterface() const {
    return boost::shared_ptr<VCommPportInterface>(new LanPportInterface());
}

// The base records the name first and the client's host follows, so the next connect goes to that
// address; without a client only the base changes.
void TIxenLANPort::SetPortName(const UnicodeString& PortName) {
    TCommPort::SetPortName(PortName);
    if (Client_) Client_->SetHost(PortName);
}

// Keeps the client's event threading the same as the port's.
void TIxenLANPort::SetThreadedEvent(bool Value) {
    TCommPort::SetThreadedEvent(Value);
    if (Client_) Client_->SetThreadedEvent(Value);
}

// Returns only whether the client accepted the connect request, always over IPv4, and false
// without a client. Success or refusal comes later as OnOpen through ClientConnect.
bool TIxenLANPort::OpenModule(const UnicodeString& PortName) {
    platform::CheckMainThread();
    SetPortName(PortName);
    return Client_ && Client_->Connect(PortName, Id_IPv4);
}

bool TIxenLANPort::Open(const UnicodeString& PortName, DWORD, TSerialParity, unsigned char, TSerialStopBits) {
    return OpenModule(PortName);
}

bool TIxenLANPort::Open(DWORD, TSerialParity, unsigned char, TSerialStopBits) {
    // The name is passed as a copy, so the argument is not a reference to the member while the
    // port name is being set.
    return OpenModule(UnicodeString(PortName_));
}

bool TIxenLANPort::ReOpen() { return OpenModule(UnicodeString(PortName_)); }

// Returns true once the disconnect has been asked for, whether or not a link was up. The closing
// events arrive through ClientDisconnecting and ClientDisconnected.
bool TIxenLANPort::Close() {
    platform::CheckMainThread();
    if (!Client_) return false;
    Client_->Disconnect();
    return true;
}

// Valid only while the client reports a live connection, not merely after an open request.
bool TIxenLANPort::IsValid() const { return Client_ && Client_->IsConnected(); }

bool TIxenLANPort::Validate() { return Client_ && Client_->Validate(); }

// Received bytes are never queued, so both read paths always return zero bytes.
DWORD TIxenLANPort::ReadInternal(void*, DWORD, bool, TCommErrorFlags*, bool) { return 0; }

DWORD TIxenLANPort::Read(void*, DWORD, TCommErrorFlags*) { return 0; }

// The whole buffer is one datagram, so the result is either Size or zero, never a partial count.
// Zero comes with no client, no connection or a failed send, and then no write event is raised.
DWORD TIxenLANPort::Write(const void* Buffer, DWORD Size, TCommErrorFlags*) {
    platform::CheckMainThread();
    if (!Client_ || !Client_->IsConnected() || !Client_->UDPWrite(Buffer, Size)) return 0;
    DoOnWrite(Buffer, Size, Size, 0, 0);
    return Size;
}

// The pointer leads into the client's own list and lives only as long as the client.
const TIxenConnectStatusList* TIxenLANPort::GetDeviceList() const {
    return Client_ ? &Client_->ConfiguredModules() : nullptr;
}

bool TIxenLANPort::RequestConfig(const UnicodeString& Host, TIdIPVersion IPVersion) {
    return Client_ && Client_->RequestConfig(Host, IPVersion);
}

bool TIxenLANPort::RequestNetworkList(const UnicodeString& Host, TIdIPVersion IPVersion) {
    return Client_ && Client_->RequestNetworkList(Host, IPVersion);
}

bool TIxenLANPort::SetModemAccesPoint(const UnicodeString& Host, TIdIPVersion IPVersion, const AnsiString& A,
                                      const AnsiString& B) {
    return Client_ && Client_->SetModemAccesPoint(Host, IPVersion, A, B);
}

void TIxenLANPort::ClientConnecting(TComponent*, const UnicodeString& Host, DWORD Result) { DoOnOpening(Host, Result); }
void TIxenLANPort::ClientConnect(TComponent*, const UnicodeString& Host, DWORD Result) { DoOnOpen(Host, Result); }
// The connected event's result is dropped, and the port always reports zero.
void TIxenLANPort::ClientConnected(TComponent*, const UnicodeString& Host, DWORD) { DoOnOpened(Host, 0); }
void TIxenLANPort::ClientDisconnecting(TComponent*, const UnicodeString& Host, DWORD Result, TCommCloseReason Reason) {
    DoOnClosing(Host, Result, Reason);
}
void TIxenLANPort::ClientDisconnected(TComponent*, const UnicodeString& Host, DWORD Result, TCommCloseReason Reason) {
    DoOnClosed(Host, Result, Reason);
}
void TIxenLANPort::ClientDataReceived(TComponent*, const void* Buffer, DWORD BufferSize) {
    TCommStatus status{};
    // For example, a 12-byte datagram raises a receive event with cbInQue of 12, followed by a
    // read event of those 12 bytes.
    status.cbInQue = BufferSize;  // the datagram counts as the input queue for the receive speed
    DoOnEvent(CommEventFlag(cEvRxReceive), 0, status, 0);
    DoOnRead(Buffer, BufferSize, BufferSize, 0, 0);
}
void TIxenLANPort::ClientStatusChange(TComponent*, TIdStatus Status, const UnicodeString& Host,
                                      TIdIPVersion IPVersion) {
    // Each module event is forwarded only when a handler is set, with the port as sender instead
    // of the client.
    if (OnStatusChange) OnStatusChange(this, Status, Host, IPVersion);
}
void TIxenLANPort::ClientAnnounce(TComponent*, const UnicodeString& Host) {
    if (OnModemAnnounce) OnModemAnnounce(this, Host);
}
void TIxenLANPort::ClientListUpdate(TComponent*) {
    if (OnModemListUpdate) OnModemListUpdate(this);
}
void TIxenLANPort::ClientStatusUpdate(TComponent*) {
    if (OnModemStatusUpdate) OnModemStatusUpdate(this);
}
void TIxenLANPort::ClientModemDisconnected(TComponent*) {
    if (OnModemDisconnected) OnModemDisconnected(this);
}
void TIxenLANPort::ClientModemConnected(TComponent*) {
    if (OnModemConnected) OnModemConnected(this);
}
void TIxenLANPort::ClientSuspend(TComponent*) {
    if (OnModemSuspend) OnModemSuspend(this);
}
void TIxenLANPort::ClientResume(TComponent*) {
    if (OnModemResume) OnModemResume(this);
}
