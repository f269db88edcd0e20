// Entry points of the OBD work, which is built with its own work. The session
// and the dispatcher already hand them their replies; until it is built each
// entry point does nothing.
#include "model/Sterownik.h"
#include "platform/Random.h"

void TSterownik::RequestObdModuleInfo() {
    obdModuleSession_ = std::int32_t(platform::Random().next(250)) + 1;
    SendObdModuleShortCommand(241, 250, 0);
}

// The OBD work builds it: clears its live-value flags, the PID selection and the scanner position.
void TSterownik::ResetObdSessionState() {}

// The OBD work builds it: stores a trouble-code list of the given kind.
void TSterownik::ParseObdErrors(int, const std::uint8_t*, unsigned) {}

// The OBD work builds it: asks for the current trouble codes.
void TSterownik::ObdReadCurrentErrors() {}

// The OBD work builds it: live OBD values, the PID selection and the supported PIDs
// (they need the PID table), each with its notification.
void TSterownik::DispatchObdData(int, const std::uint8_t*, unsigned) {}

// The OBD work builds it: the module's information texts.
void TSterownik::FormatObdModuleInfo() {}
