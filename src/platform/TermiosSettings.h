#pragma once
// The line settings of a DCB record as termios flags: raw 8-bit input with
// PARMRK (so breaks, line errors and 0xFF bytes can be told apart), no echo,
// no signals, no output processing; parity, data bits, stop bits, baud rate
// and flow control as the record says.
#include <termios.h>

#include "platform/CommApi.h"

namespace platform {

// The termios speed constant of a baud rate, or 0 when the terminal layer has none.
speed_t BaudToSpeed(DWORD baudRate);

// Fills tio from dcb (tio keeps nothing of its old content that matters).
// False with ERROR_INVALID_PARAMETER for settings a terminal cannot take.
bool DcbToTermios(const DCB& dcb, termios& tio);

}  // namespace platform
