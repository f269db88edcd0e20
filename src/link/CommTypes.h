#pragma once
// The value and event types of the port component and its comm interface.
// The records are the Windows ones (DCB, COMSTAT, COMMTIMEOUTS, OVERLAPPED),
// so the flag values the events carry are the Windows values.
#include <cstdint>
#include <string>

#include "link/Closure.h"
#include "platform/CommApi.h"
#include "platform/Component.h"

using platform::BOOL;
using platform::DWORD;
using platform::HANDLE;
using platform::TComponent;
using DWORDLONG = std::uint64_t;
using UnicodeString = std::string;  // UTF-8 in this build
using COMMTIMEOUTS = platform::COMMTIMEOUTS;

using TCommState = platform::DCB;
using TCommStatus = platform::COMSTAT;
using TCommStatusFlags = DWORD;
using TCommErrorFlags = DWORD;
using TCommModemStatus = DWORD;
using TCommPurgeFlags = DWORD;
using TOverlappedOp = platform::OVERLAPPED;

enum TCommEvent {
    cEvRxReceive,
    cEvRxEvtChar,
    cEvTxEmpty,
    cEvCTS,
    cEvDSR,
    cEvRLSD,
    cEvRxBreak,
    cEvRxError,
    cEvRxRing,
    cEvPERR,
    cEvRx80Full,
    cEvCustom1,
    cEvCustom2
};
// A set of TCommEvent: bit n is event n, which makes it the Windows comm-event mask.
using TCommEventFlags = DWORD;
constexpr TCommEventFlags CommEventFlag(TCommEvent e) { return TCommEventFlags{1} << e; }

enum TSerialParity { sParityNone, sParityOdd, sParityEven, sParityMark, sParitySpace };
enum TSerialStopBits { sStopBits1, sStopBits1_5, sStopBits2 };
enum TCommDTRControl { cDTR_Disable, cDTR_Enable, cDTR_HandShake };
enum TCommRTSControl { cRTS_Disable, cRTS_Enable, cRTS_Handshake, cRTS_Toggle };
using TCommFlowControl = int;  // 1 none, 2 hardware handshake, 3 XON/XOFF
enum TCommCloseReason { ccReasonClose, ccReasonReOpen, ccReasonError };

// Events; Sender is the port (the transport reuses TCommTransferEvent with itself as Sender).
using TCommOpenEvent = Closure<void(TComponent* Sender, const UnicodeString& PortName, DWORD Result)>;
using TCommCloseEvent =
    Closure<void(TComponent* Sender, const UnicodeString& PortName, DWORD Result, TCommCloseReason Reason)>;
using TCommEventEvent = Closure<void(TComponent* Sender, TCommEventFlags EventMask, DWORD Result,
                                     const TCommStatus& Status, TCommErrorFlags Errors)>;
using TCommStatusEvent = Closure<void(TComponent* Sender, const TCommStatus& Status, TCommErrorFlags Errors)>;
using TCommErrorEvent = Closure<void(TComponent* Sender, TCommErrorFlags Errors)>;
using TCommTransferEvent = Closure<void(TComponent* Sender, const void* Buffer, DWORD BufferSize, DWORD Transferred,
                                        TCommErrorFlags Errors, DWORD Result)>;
using TCommSpeedEvent = Closure<void(TComponent* Sender, DWORD Speed, const DWORDLONG& SysTime)>;
using TCommModemLostEvent = Closure<void(TComponent* Sender, DWORD Result)>;
