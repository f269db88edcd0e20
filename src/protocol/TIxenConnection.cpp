// The transport's construction, its port and the port operations it passes through.
#include "protocol/TIxenConnection.h"

#include "platform/MainThreadCheck.h"

using Vcl::Ixenctrls::TPrecTimer;
using Vcl::Ixenctrls::TTimeEvent;

// Delegates with the class defaults for the line settings.
TIxenConnection::TIxenConnection(platform::TComponent* AOwner)
    : TIxenConnection(AOwner, DefaultBaudRate, DefaultParity, DefaultDataBits, DefaultStopBits) {}

TIxenConnection::TIxenConnection(platform::TComponent* AOwner, DWORD BaudRate, TSerialParity Parity,
                                 unsigned char DataBits, TSerialStopBits StopBits)
    : TComponent(AOwner) {
    // Create does the setup that both constructors share.
    Create(BaudRate, Parity, DataBits, StopBits);
}

// ClearEvents and RemoveCommPort run first, so the port is unsubscribed and closed before anything
// is deleted. An own port already marked csDestroying is left to the destruction under way. Each
// timer is disabled before it is deleted, so no tick reaches a handler during teardown.
TIxenConnection::~TIxenConnection() {
    ClearEvents();
    RemoveCommPort();
    if (OwnPort_ && !(OwnPort_->ComponentState() & platform::csDestroying)) delete OwnPort_;
    OwnPort_ = nullptr;
    for (TPrecTimer** timer : {&TxTimer_, &RxTimer_}) {
        (*timer)->SetEnabled(false);
        delete *timer;
        *timer = nullptr;
    }
}

void TIxenConnection::Create(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits) {
    // The state is reset to zero first. DCBlength must hold the size of the structure.
    CommState_ = TCommState{};
    CommState_.DCBlength = sizeof(TCommState);
    CommState_.BaudRate = BaudRate;
    CommState_.fBinary = 1;
    CommState_.fParity = 1;
    CommState_.fTXContinueOnXoff = 1;
    CommState_.XonLim = 0;
    CommState_.XoffLim = 1;
    CommState_.ByteSize = DataBits;
    CommState_.Parity = static_cast<unsigned char>(Parity);
    CommState_.StopBits = static_cast<unsigned char>(StopBits);
    // 17 and 19 are the ASCII XON and XOFF codes.
    CommState_.XonChar = 17;
    CommState_.XoffChar = 19;
    CommState_.ErrorChar = 18;
    CommState_.EofChar = char(255);
    CommState_.EvtChar = 0x55;
    // Space is reserved in advance for the receive buffer and the error list.
    RxBuffer_.reserve(ReceiveCapacity);
    ErrorRanges_.reserve(16);
    // Timers that already exist are kept, so calling Create again does not create a second pair.
    // Each timer fires once with interval 0 and calls its handler on this object.
    for (auto [timer, handler] : {std::pair{&TxTimer_, &TIxenConnection::TransmitOnTimer},
                                  std::pair{&RxTimer_, &TIxenConnection::ReceiveOnTimer}}) {
        if (*timer) continue;
        *timer = new TPrecTimer(this, false);
        (*timer)->Periodic = false;
        (*timer)->Interval = 0;
        (*timer)->OnTimer = TTimeEvent(this, handler);
    }
    RxTimer_->Tag = ptrRxEmpty;
    // Without a port, SetCommPort(nullptr) creates the own serial port and attaches it.
    if (!CommPort_) SetCommPort(nullptr);
}

void TIxenConnection::SetCommPort(TCommPort* port) {
    platform::CheckMainThread();
    // Nothing to do when the same external port is attached again, or when the own port is asked
    // for while it is already in use.
    if (port ? port == CommPort_ : (OwnPort_ && CommPort_ == OwnPort_)) return;
    RemoveCommPort();
    if (port) {
        // Switching to an external port deletes the own port.
        if (OwnPort_ && port != OwnPort_) {
            delete OwnPort_;
            OwnPort_ = nullptr;
        }
    } else {
        // The own port is created on first need and reused after that.
        if (!OwnPort_) OwnPort_ = new TSerialPort(this);
        port = OwnPort_;
    }
    CommPort_ = port;
    // Registers for the free notification, so Notification hears when the port is destroyed.
    port->FreeNotification(this);
    port->AutoReceive = true;
    // Nothing here waits for the output to drain: without this event every
    // request would cost a comm event carried to the main thread for nothing.
    if (!port->IsValid()) port->SetCommEvents(port->GetCommEvents() & ~CommEventFlag(cEvTxEmpty));
    SubscribePort(true);
    // Open(BaudRate, ...) later opens this name.
    PortName_ = port->GetPortName();
}

// The port is detached from notifications, closed and unsubscribed before it is forgotten.
void TIxenConnection::RemoveCommPort() {
    TCommPort* port = CommPort_;
    if (!port) return;
    port->RemoveFreeNotification(this);
    port->Close();
    SubscribePort(false);
    CommPort_ = nullptr;
}

void TIxenConnection::Notification(platform::TComponent* AComponent, platform::TOperation Operation) {
    platform::TComponent::Notification(AComponent, Operation);
    if (Operation != platform::opRemove) return;
    // The port is in its last stage of destruction: its events and lists are
    // gone already, so it is only forgotten.
    if (AComponent == CommPort_) CommPort_ = nullptr;
    if (AComponent == OwnPort_) OwnPort_ = nullptr;
}

// The stored line state is pushed to the port before it opens, so settings made while it was
// closed take effect. Without a port this returns false.
bool TIxenConnection::Open(const std::string& PortName, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                           TSerialStopBits StopBits) {
    platform::CheckMainThread();
    if (!CommPort_) return false;
    CommPort_->SetState(CommState_);
    return CommPort_->Open(PortName, BaudRate, Parity, DataBits, StopBits);
}

bool TIxenConnection::Open(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits) {
    // Uses the name taken from the port that was last attached.
    return Open(PortName_, BaudRate, Parity, DataBits, StopBits);
}

// Reopens with the current settings read back through the getters.
bool TIxenConnection::Open() { return Open(GetBaudRate(), GetParity(), GetDataBits(), GetStopBits()); }

void TIxenConnection::Close() {
    platform::CheckMainThread();
    if (CommPort_) CommPort_->Close();
}

bool TIxenConnection::ReOpen() {
    platform::CheckMainThread();
    return CommPort_ && CommPort_->ReOpen();
}

bool TIxenConnection::IsValid() const { return CommPort_ && CommPort_->IsValid(); }

bool TIxenConnection::Validate() { return CommPort_ && CommPort_->Validate(); }

DWORD TIxenConnection::Write(const void* Data, DWORD Count) {
    platform::CheckMainThread();
    return CommPort_ ? CommPort_->Write(Data, Count, nullptr) : 0;
}

// ---- line settings ----

bool TIxenConnection::SetCommState(const TCommState& state) {
    // The state is stored even when there is no port, and Open pushes it later; the return value
    // only reports whether a port took it now.
    CommState_ = state;
    return UpdateCommState();
}

bool TIxenConnection::UpdateCommState() { return CommPort_ && CommPort_->SetState(CommState_); }

// Each setter skips unchanged values and otherwise stores the value and pushes the whole state;
// the result of the push is ignored.
void TIxenConnection::SetBaudRate(DWORD value) {
    if (CommState_.BaudRate == value) return;
    CommState_.BaudRate = value;
    UpdateCommState();
}

void TIxenConnection::SetDataBits(unsigned char value) {
    if (CommState_.ByteSize == value) return;
    CommState_.ByteSize = value;
    UpdateCommState();
}

void TIxenConnection::SetParity(TSerialParity value) {
    if (CommState_.Parity == value) return;
    CommState_.Parity = static_cast<unsigned char>(value);
    UpdateCommState();
}

void TIxenConnection::SetStopBits(TSerialStopBits value) {
    if (CommState_.StopBits == value) return;
    CommState_.StopBits = static_cast<unsigned char>(value);
    UpdateCommState();
}

void TIxenConnection::SetDTRControl(TCommDTRControl value) {
    if (CommState_.fDtrControl == unsigned(value)) return;
    CommState_.fDtrControl = unsigned(value);
    UpdateCommState();
}

void TIxenConnection::SetRTSControl(TCommRTSControl value) {
    if (CommState_.fRtsControl == unsigned(value)) return;
    CommState_.fRtsControl = unsigned(value);
    UpdateCommState();
}

bool TIxenConnection::SetFlowControl(TCommFlowControl f) {
    // Only flow-control modes 1 to 3 are accepted; any other value returns false and leaves the
    // state untouched. An accepted value returns true even when no port takes it.
    if (f < 1 || f > 3) return false;
    TCommPort::SetFlowControl(CommState_, f);
    UpdateCommState();
    return true;
}

// ---- port operations passed through ----

bool TIxenConnection::SetTxBreak(bool on) { return CommPort_ && CommPort_->SetBreak(on); }

// This and the pass-throughs below return false, 0 or nullptr when no port is attached.
bool TIxenConnection::ClearCommError(TCommErrorFlags* errors, TCommStatus* status) {
    return CommPort_ && CommPort_->ClearError(errors, status);
}

bool TIxenConnection::GetModemStatus(TCommModemStatus* status) { return CommPort_ && CommPort_->GetModemStatus(status); }

bool TIxenConnection::GetCommStatus(TCommStatus& status) { return CommPort_ && CommPort_->GetStatus(status); }

bool TIxenConnection::Purge(TCommPurgeFlags flags) { return CommPort_ && CommPort_->Purge(flags); }

bool TIxenConnection::SelectedStatus(TCommStatusFlags flags) const {
    return CommPort_ && CommPort_->SelectedStatus(flags);
}

bool TIxenConnection::SelectedErrors(TCommErrorFlags flags) const {
    return CommPort_ && CommPort_->SelectedErrors(flags);
}

bool TIxenConnection::GetReadPending() const { return CommPort_ && CommPort_->GetReadPending(); }

bool TIxenConnection::GetWritePending() const { return CommPort_ && CommPort_->GetWritePending(); }

const void* TIxenConnection::GetBufferReading() const { return CommPort_ ? CommPort_->GetBufferReading() : nullptr; }

const void* TIxenConnection::GetBufferWriting() const { return CommPort_ ? CommPort_->GetBufferWriting() : nullptr; }

DWORD TIxenConnection::GetCommQueLength(bool output) const { return CommPort_ ? CommPort_->GetQueLength(output) : 0; }

TCommErrorFlags TIxenConnection::GetCommErrors() const { return CommPort_ ? CommPort_->GetLastErrors() : 0; }

unsigned char TIxenConnection::GetPortStatus() const { return CommPort_ ? CommPort_->GetPortStatus() : 0; }

void TIxenConnection::SetThreadedEvent(bool value) {
    // Does nothing without a port.
    if (CommPort_) CommPort_->SetThreadedEvent(value);
}

bool TIxenConnection::GetThreadedEvent() const { return CommPort_ && CommPort_->GetThreadedEvent(); }
