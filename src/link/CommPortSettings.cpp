// The port's construction, settings, device time-outs, timing arithmetic and clocks.
#include <algorithm>
#include <cstring>

#include "link/CommInterface.h"
#include "link/CommPort.h"
#include "link/CommThread.h"
#include "platform/MainThreadCheck.h"
#include "platform/Time.h"
#include "platform/WinError.h"

using namespace platform;

// This is the Win32 device namespace prefix, which is written before a device name to reach the
// device itself rather than a file.
const UnicodeString TCommPort::DeviceNameSpace = "\\\\.\\";
// The scale is set once from the global counter during static initialisation. SystemTime uses it
// to turn counter readings into time units.
TTimeScale TCommPort::SystemCounter = [] {
    TTimeScale scale;
    scale.SetFrom(GlobalSystemCounter());
    return scale;
}();

namespace {

// This is an unsigned quotient rounded up, and b must not be 0. For example, 100000 / 9600 is 10
// with remainder 4000, so the result is 11.
std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0); }

// A baud rate of 0 would divide by zero; it counts as the slowest line instead.
std::uint64_t BaudOf(const TCommState& state) { return std::max<std::uint64_t>(state.BaudRate, 1); }

// Values above 32 bits saturate at 0xFFFFFFFF instead of wrapping, so a huge time stays huge.
DWORD ClampToDword(std::uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(v); }

}  // namespace

// The defaults are 8 data bits, no parity and one stop bit.
TCommPort::TCommPort(TComponent* Owner) : TCommPort(Owner, DefaultBaudRate, sParityNone, 8, sStopBits1) {}

// Life_ points back at this port, and the destructor sets it to null. Callbacks queued with a
// weak_ptr to it can then tell that the port is gone.
TCommPort::TCommPort(TComponent* Owner, DWORD BaudRate, TSerialParity Parity, unsigned char DataBits,
                     TSerialStopBits StopBits)
    : TComponent(Owner), Life_(std::make_shared<TCommPort*>(this)) {
    Create(BaudRate, Parity, DataBits, StopBits);
}

// The thread is closed while SpeedTimer and CommTimeOuts still exist, because the closing events
// call SetSpeedTimer and UpdateStatus.
TCommPort::~TCommPort() {
    Destroying();
    CloseThread(ccReasonClose);
    delete SpeedTimer;
    SpeedTimer = nullptr;
    delete CommTimeOuts;
    CommTimeOuts = nullptr;
    RxSpeed = 0;
    *Life_ = nullptr;
}

// The timer and the time-out object are created only when missing, so calling Create again resets
// the settings but keeps them.
void TCommPort::Create(DWORD BaudRate, TSerialParity Parity, unsigned char DataBits, TSerialStopBits StopBits) {
    CommEvents = AllCommEvents;
    TimeOuts = {};
    LastStatus = {};
    CommState = {};
    // The DCB length field must hold the structure size for the device calls to accept it.
    CommState.DCBlength = sizeof(TCommState);
    CommState.BaudRate = BaudRate;
    CommState.fBinary = 1;
    CommState.fParity = DefaultParityCheck;
    CommState.fTXContinueOnXoff = 1;
    CommState.XonLim = 0;
    CommState.XoffLim = 1;
    CommState.ByteSize = DataBits;
    CommState.Parity = static_cast<BYTE>(Parity);
    CommState.StopBits = static_cast<BYTE>(StopBits);
    CommState.XonChar = DefaultXonChar;
    CommState.XoffChar = DefaultXoffChar;
    CommState.ErrorChar = DefaultErrorChar;
    CommState.EofChar = DefaultEofChar;
    CommState.EvtChar = DefaultEvtChar;
    // The time-outs are derived from the line settings just set, so a device opened with them
    // starts with matching time-outs.
    CalculateTimeOuts(TimeOuts, CommState);
    LastRxTime = 0;
    LastInQue = 0;
    if (!SpeedTimer) {
        SpeedTimer = new Vcl::Ixenctrls::TPrecTimer(this, false);
        SpeedTimer->Periodic = false;
        SpeedTimer->Interval = 0;
        // A negative Time is a relative due time, as in CalculateRxSpeed, whose due times are
        // clamped to at most minus SpeedTimerMin milliseconds.
        SpeedTimer->Time = -std::int64_t{SpeedTimerMin} * TimeUnitsPerMs;
        SpeedTimer->OnTimer = Vcl::Ixenctrls::TTimeEvent(this, &TCommPort::SymbolOnTimer);
    }
    if (!CommTimeOuts) {
        CommTimeOuts = new TCommTimeOuts();
        // Edits made through the CommTimeOuts object reach TimeOuts and the device through
        // TimeOutsChange.
        CommTimeOuts->OnChange = Closure<void(TCommTimeOuts*)>(this, &TCommPort::TimeOutsChange);
    }
}

// The interface is created on first use, so every device call below goes through the same shared
// object.
TCommPort::VCommPportInterface& TCommPort::Interface() const {
    if (!CommInterface) CommInterface = CreateCommInterface();
    return *CommInterface;
}

boost::shared_ptr<TCommPort::VCommPportInterface> TCommPort::GetCommInterface() const {
    Interface();
    return CommInterface;
}

boost::shared_ptr<TCommPort::VCommPportInterface> TCommPort::CreateCommInterface() const {
    return boost::shared_ptr<VCommPportInterface>(new VCommPportInterface());
}

// Without a thread the handle is INVALID_HANDLE_VALUE, and the device calls made with it fail.
HANDLE TCommPort::GetCommHandle() const { return CommThread ? CommThread->Handle.load() : INVALID_HANDLE_VALUE; }

void TCommPort::SetBaudRate(DWORD Value) {
    // Unchanged values return without a device call. 0 is rejected because the timing arithmetic
    // divides by the baud rate.
    if (Value == 0 || Value == CommState.BaudRate) return;  // 0 is no line speed
    CommState.BaudRate = Value;
    UpdateState();
}

void TCommPort::SetDataBits(unsigned char Value) {
    if (Value == CommState.ByteSize) return;
    CommState.ByteSize = Value;
    UpdateState();
}

void TCommPort::SetParity(TSerialParity Value) {
    if (Value == CommState.Parity) return;
    CommState.Parity = static_cast<BYTE>(Value);
    UpdateState();
}

void TCommPort::SetStopBits(TSerialStopBits Value) {
    if (Value == CommState.StopBits) return;
    CommState.StopBits = static_cast<BYTE>(Value);
    UpdateState();
}

void TCommPort::SetDTRControl(TCommDTRControl Value) {
    if (Value == static_cast<TCommDTRControl>(CommState.fDtrControl)) return;
    // The value is masked to two bits, the width of the DCB's DTR control field; RTS below is
    // masked the same way.
    CommState.fDtrControl = static_cast<DWORD>(Value) & 3;
    UpdateState();
}

void TCommPort::SetRTSControl(TCommRTSControl Value) {
    if (Value == static_cast<TCommRTSControl>(CommState.fRtsControl)) return;
    CommState.fRtsControl = static_cast<DWORD>(Value) & 3;
    UpdateState();
}

bool TCommPort::SetParityCheck(bool Value) {
    // An unchanged setting reports success without touching the device.
    if (static_cast<bool>(CommState.fParity) == Value) return true;
    CommState.fParity = Value ? 1 : 0;
    return UpdateState();
}

bool TCommPort::SetFlowControl(TCommFlowControl Value) {
    // Only modes 1 to 3 are accepted; any other value changes nothing and returns false.
    if (Value < 1 || Value > 3) return false;
    SetFlowControl(CommState, Value);
    return UpdateState();
}

// Mode 3 turns on XON/XOFF both ways. Mode 2 sets DTR and RTS to handshake, which makes DSR and
// CTS gate output. Mode 1 turns all of them off.
void TCommPort::SetFlowControl(TCommState& State, TCommFlowControl Flow) {
    State.fOutX = State.fInX = (Flow == 3) ? 1 : 0;
    State.fDtrControl = (Flow == 2) ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_DISABLE;
    State.fRtsControl = (Flow == 2) ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
    State.fOutxDsrFlow = State.fOutxCtsFlow = State.fDtrControl != 0 ? 1 : 0;
}

bool TCommPort::SetState(const TCommState& State) {
    platform::CheckMainThread();
    CommState = State;
    // The caller's length field is overwritten, so a state copied from elsewhere still carries the
    // right size.
    CommState.DCBlength = sizeof(TCommState);
    return UpdateState();
}

bool TCommPort::UpdateState() {
    const COMMTIMEOUTS previous = TimeOuts;
    CalculateTimeOuts(TimeOuts, CommState);
    // The whole structure is compared, and the time-outs are sent to the device only when a
    // setting changed them. For example, a baud change always does, but a parity-check switch does
    // not.
    if (std::memcmp(&previous, &TimeOuts, sizeof TimeOuts) != 0) UpdateTimeOuts();
    return Interface().SetCommState(GetCommHandle(), &CommState) != FALSE;
}

bool TCommPort::UpdateTimeOuts() { return Interface().SetCommTimeouts(GetCommHandle(), &TimeOuts) != FALSE; }

bool TCommPort::SetTimeOuts(const COMMTIMEOUTS& Values) {
    const auto onChange = CommTimeOuts->OnChange;
    // OnChange is unhooked while the object takes the values, so TimeOutsChange does not send them
    // as well. They are sent once below.
    CommTimeOuts->OnChange = {};
    CommTimeOuts->SetValues(Values);
    CommTimeOuts->OnChange = onChange;
    TimeOuts = Values;
    return UpdateTimeOuts();
}

void TCommPort::TimeOutsChange(TCommTimeOuts* Sender) {
    TimeOuts = Sender->Values();
    UpdateTimeOuts();
}

void TCommPort::SetCommTimeOuts(const TCommTimeOuts* Value) {
    // A null argument is ignored. Otherwise the values go through this port's own object, whose
    // OnChange sends them to the device.
    if (Value) CommTimeOuts->SetValues(Value->Values());
}

void TCommPort::SetCommEvents(TCommEventFlags Value) {
    // The mask is kept even when the device call fails, as it does with no thread.
    CommEvents = Value;
    Interface().SetCommMask(GetCommHandle(), Value);
}

void TCommPort::SetThreadedEvent(bool Value) {
    ThreadedEvent = Value;
    // A running thread takes the new setting at once; a later thread is expected to start from the
    // stored ThreadedEvent.
    if (CommThread) CommThread->ThreadedEvent = Value;
}

int TCommPort::GetCommPortID(const UnicodeString& PortName) {
    // Only the part after the last backslash or colon counts. For example, "\\.\COM12" gives
    // "COM12" and so 12, while "COM" alone or "COMx" gives -1.
    const auto cut = PortName.find_last_of("\\:");
    const UnicodeString part = cut == UnicodeString::npos ? PortName : PortName.substr(cut + 1);
    if (part.size() <= 3 || part.compare(0, 3, "COM") != 0) return -1;
    const UnicodeString digits = part.substr(3);
    std::size_t i = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    // With no digits after the sign the result is -1. The nine-digit limit keeps stoi within int.
    if (i == digits.size() || digits.size() - i > 9) return -1;
    for (std::size_t k = i; k < digits.size(); ++k)
        if (digits[k] < '0' || digits[k] > '9') return -1;
    return std::stoi(digits);
}

unsigned char TCommPort::SymbolBitHalves(const TCommState& State) {
    // This counts half-bits per character: two per data bit, two for parity, four for the start
    // bit and first stop bit, plus the StopBits code (0, 1 or 2 for 1, 1.5 or 2 stop bits). For
    // 8N1 it gives 20, which is 10 bits.
    return static_cast<unsigned char>(2 * State.ByteSize + (State.Parity != NOPARITY ? 2 : 0) + 4 + State.StopBits);
}

DWORD TCommPort::CalculateTime(unsigned Bytes, const TCommState& State) {
    // This gives milliseconds rounded up, with 500 being one half-bit in milliseconds times the
    // baud rate. For 10 bytes of 8N1 at 9600: 20 × 500 × 10 = 100000, and 100000 / 9600 rounds up
    // to 11 ms.
    return ClampToDword(CeilDiv(std::uint64_t{SymbolBitHalves(State)} * 500u * Bytes, BaudOf(State)));
}

void TCommPort::CalculateTime(DWORDLONG& Time, unsigned Bytes, const TCommState& State) {
    // The same time is given in 100 ns units. The 10 bytes at 9600 give 1000000000 / 9600, which
    // rounds up to 104167.
    Time = CeilDiv(std::uint64_t{SymbolBitHalves(State)} * 5'000'000u * Bytes, BaudOf(State));
}

DWORD TCommPort::BytesInTime(DWORD Milliseconds, const TCommState& State) {
    const std::uint64_t h = std::max<std::uint64_t>(SymbolBitHalves(State), 1);
    // This rounds down, so only whole characters count. For example, 1000 ms at 9600 with 8N1
    // gives 9600000 / 10000 = 960 bytes.
    return ClampToDword(std::uint64_t{Milliseconds} * BaudOf(State) / (h * 500u));
}

DWORD TCommPort::BytesInTime(DWORDLONG Time100ns, const TCommState& State) {
    // The 128-bit product cannot overflow even for a full 64-bit time multiplied by a 32-bit baud
    // rate.
    const unsigned __int128 h = std::max<unsigned>(SymbolBitHalves(State), 1);
    return static_cast<DWORD>(static_cast<unsigned __int128>(Time100ns) * BaudOf(State) / (h * 5'000'000u));
}

void TCommPort::CalculateTimeOuts(COMMTIMEOUTS& Out, const TCommState& State) {
    const std::uint64_t h = SymbolBitHalves(State), b = BaudOf(State);
    // c is one character's time in milliseconds, and m is 1.1 times that, both rounded up. For 8N1
    // at 9600, c = ceil(10000 / 9600) = 2 and m = ceil(110000 / 96000) = 2.
    const DWORD c = static_cast<DWORD>(CeilDiv(h * 500u, b));
    const DWORD m = ClampToDword(CeilDiv(h * 5500u, b * 10u));
    Out.ReadIntervalTimeout = c + CommTimeConst;
    Out.ReadTotalTimeoutMultiplier = m;
    Out.ReadTotalTimeoutConstant = CommTimeConst;
    Out.WriteTotalTimeoutMultiplier = m;
    Out.WriteTotalTimeoutConstant = CommTimeConst;
}

// The time is UTC in the FILETIME form: 100 ns units counted from 1601.
void TCommPort::CurrentTime(DWORDLONG& Time) { Time = platform::Time().fileTimeUtc(); }
DWORDLONG TCommPort::CurrentTime() { return platform::Time().fileTimeUtc(); }

// This is the time base of the receive-speed measurements and of every SysTime passed to the speed
// events.
std::int64_t TCommPort::SystemTime() { return SystemCounter.ToUnits(GlobalSystemCounter().ReadCounter()); }

// The second argument is ignored.
UnicodeString TCommPort::ErrorToStr(DWORD Error, DWORD) { return platform::ErrorToStr(Error); }
