// Status updates, the receive-speed measurement, the remaining device
// operations, and event dispatch.
#include <algorithm>

#include "link/CommInterface.h"
#include "link/CommPort.h"
#include "platform/Dispatcher.h"
#include "platform/WinError.h"

using namespace platform;

namespace {
constexpr TCommErrorFlags BreakBit = 0x10;
constexpr TCommErrorFlags ReportedErrorBits = 0x5F;
constexpr TCommEventFlags ReceiveEvents = 0x0403;  // received character, event character, input 80 % full

// The quotient rounded toward positive infinity.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}
}  // namespace

bool TCommPort::ClearError(TCommErrorFlags* Errors, TCommStatus* Status) {
    TCommErrorFlags errors = 0;
    TCommStatus status{};
    if (!Interface().ClearCommError(GetCommHandle(), &errors, &status)) return false;
    ReadErrors |= errors;
    WriteErrors |= errors;
    UpdateStatus(status, errors);
    if (Errors && Errors != &LastErrors) *Errors = errors;
    if (Status && Status != &LastStatus) *Status = status;
    return true;
}

void TCommPort::UpdateStatus(const TCommStatus& Status, TCommErrorFlags Errors) {
    const auto now = static_cast<DWORDLONG>(SystemTime());
    if (Status.cbInQue > LastInQue) {
        std::int64_t due = 0;
        const DWORD speed = CalculateRxSpeed(Status.cbInQue - LastInQue, now - LastRxTime, RxSpeed == 0, due);
        DoOnRxSpeed(speed, now);
        SetSpeedTimer(true, due);
        LastRxTime = now;
    }
    LastInQue = Status.cbInQue;
    DoOnStatusUpdate(Status, Errors);
    LastStatus = Status;
    if (Errors != 0) DoOnError(Errors);
    if (Errors & ReportedErrorBits) LastErrors = Errors;
    else LastErrors = (LastErrors & BreakBit) | (Errors & ~BreakBit);  // a break stays visible
}

void TCommPort::SetSpeedTimer(bool Enabled, std::int64_t Due) {
    auto set = [this, Enabled, Due] {
        if (!Enabled) {
            SpeedTimer->SetEnabled(false);
            return;
        }
        SpeedTimer->Time = Due;
        SpeedTimer->SetEnabled(true);  // replaces the earlier arming
    };
    // The timer delivers its expiry to the thread that arms it, and only the
    // main thread takes expiries: a status update on the comm thread (with
    // ThreadedEvent) hands the arming to the main thread.
    if (OnMainThread()) {
        if (SpeedTimerHeld > 0) {
            SpeedTimerDue.reset();
            if (Enabled) {
                SpeedTimerDue = Due;
                return;
            }
        }
        set();
        return;
    }
    std::weak_ptr<TCommPort*> life = Life_;
    Queue([life, set] {
        if (auto alive = life.lock(); alive && *alive) set();
    });
}

DWORD TCommPort::CalcSpeed(DWORD Bytes, DWORDLONG Time) const {
    if (Bytes == 0 || Time == 0) return CommState.BaudRate;
    const unsigned __int128 bits = static_cast<unsigned __int128>(SymbolBitHalves(CommState)) * 5'000'000u * Bytes;
    return static_cast<DWORD>(bits / Time);
}

DWORD TCommPort::CalculateRxSpeed(DWORD Bytes, const DWORDLONG& Elapsed, bool First, std::int64_t& Due) const {
    const std::int64_t baud = std::max<std::int64_t>(CommState.BaudRate, 1);
    DWORDLONG time;
    DWORD speed;
    if (First) {
        CalculateTime(time, Bytes, CommState);
        speed = CommState.BaudRate;
    } else {
        time = Elapsed;
        speed = CalcSpeed(Bytes, time);
    }
    // The quiet-line delay (see SpeedTimerConst) as a relative due time: time x
    // speed / baud is the transfer time of the new bytes at the line speed.
    constexpr std::int64_t lessUnits = std::int64_t{SpeedTimerConst + SpeedTimerMin} * TimeUnitsPerMs;
    const __int128 numerator = static_cast<__int128>(lessUnits) * SpeedTimerDiv * baud -
                               static_cast<__int128>(SpeedTimerMlt) * time * speed;
    const __int128 clamped = std::max<__int128>(numerator, static_cast<__int128>(-6'000'000'000'000'000'000LL));
    Due = CeilDiv(static_cast<std::int64_t>(clamped), SpeedTimerDiv * baud);
    Due = std::clamp<std::int64_t>(Due, -std::int64_t{SpeedTimerMax} * TimeUnitsPerMs,
                                   -std::int64_t{SpeedTimerMin} * TimeUnitsPerMs);
    return speed;
}

void TCommPort::SymbolOnTimer(TComponent*, DWORDLONG) {
    const auto now = static_cast<DWORDLONG>(SystemTime());
    SpeedTimer->SetEnabled(false);
    ClearError(nullptr, nullptr);
    if (!SpeedTimer->GetEnabled()) DoOnRxSpeed(0, now);  // no byte came for the due time
}

void TCommPort::ResetRxSpeed() {
    ClearError(nullptr, nullptr);
    if (RxSpeed == 0) return;
    // The line is taken as quiet now: the speed timer's later verdict would
    // find the speed 0 already and only cost a wake-up of the main thread.
    // Bytes that come after re-arm it.
    SetSpeedTimer(false, 0);
    DoOnRxSpeed(0, static_cast<DWORDLONG>(SystemTime()));
}

bool TCommPort::SetBreak(bool Value) { return Interface().SetCommBreak(GetCommHandle(), Value) != FALSE; }

bool TCommPort::GetModemStatus(TCommModemStatus* Status) { return Interface().CheckModem(GetCommHandle(), Status); }

bool TCommPort::Purge(TCommPurgeFlags Flags) {
    if (!Interface().PurgeComm(GetCommHandle(), Flags)) return false;
    if (Flags & PURGE_RXCLEAR) LastInQue = 0;
    return true;
}

void TCommPort::DoOnEvent(TCommEventFlags EventMask, DWORD Result, const TCommStatus& Status, TCommErrorFlags Errors) {
    // Armed once the handlers are done, if they still want it (see SpeedTimerHeld); a handler may free the port.
    // Handlers on the comm thread (ThreadedEvent) hand the arming to the main thread anyway.
    struct HeldSpeedTimer {
        TCommPort* port;
        std::weak_ptr<TCommPort*> life;
        explicit HeldSpeedTimer(TCommPort* p) : port(OnMainThread() ? p : nullptr), life(p->Life_) {
            if (port) ++port->SpeedTimerHeld;
        }
        ~HeldSpeedTimer() {
            const auto alive = life.lock();
            if (!port || !alive || !*alive || --port->SpeedTimerHeld > 0 || !port->SpeedTimerDue) return;
            const std::int64_t due = *port->SpeedTimerDue;
            port->SpeedTimerDue.reset();
            port->SetSpeedTimer(true, due);
        }
    } held(this);
    UpdateStatus(Status, Errors);
    Fire(OnEvent, OnEventEvents, EventMask, Result, Status, Errors);
    if (AutoReceive && (EventMask & ReceiveEvents)) Receive(nullptr);
}

void TCommPort::DoOnStatusUpdate(const TCommStatus& Status, TCommErrorFlags Errors) {
    Fire(OnStatusUpdate, OnStatusUpdateEvents, Status, Errors);
}

void TCommPort::DoOnError(TCommErrorFlags Errors) { Fire(OnError, OnErrorEvents, Errors); }

void TCommPort::DoOnWrite(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors,
                          DWORD Result) {
    Fire(OnWrite, OnWriteEvents, Buffer, BufferSize, Transferred, Errors, Result);
}

void TCommPort::DoOnRead(const void* Buffer, DWORD BufferSize, DWORD Transferred, TCommErrorFlags Errors,
                         DWORD Result) {
    LastInQue = LastInQue > Transferred ? LastInQue - Transferred : 0;
    Fire(OnRead, OnReadEvents, Buffer, BufferSize, Transferred, Errors, Result);
}

void TCommPort::DoOnModemLost(DWORD Result) { Fire(OnModemLost, OnModemLostEvents, Result); }

void TCommPort::DoOnRxSpeed(DWORD Speed, const DWORDLONG& SysTime) {
    struct Store {  // also when a handler raises
        TCommPort* port;
        DWORD speed;
        ~Store() { port->RxSpeed = speed; }
    } store{this, Speed};
    if (Speed != 0 || RxSpeed != 0) Fire(OnRxSpeed, OnRxSpeedEvents, Speed, SysTime);
}
