#pragma once
// The display text of a PID's last value, by its decoder kind: what the PID
// grid, the OBD values window and the readings show.
#include <string>

#include "model/Obd.h"

namespace model {

// withUnit: the unit's text (or letters) follow the value.
std::string FormatObdPidValue(const TPidObd& pid, bool withUnit);

// The name of an OBD standard (PID 0x1C); other numbers as decimal text.
std::string ObdStandardText(int standard);

}  // namespace model
