// Entry points of features that are built with their own work (OBD, firmware
// transfer, switch panel, settings files). The session and the dispatcher
// already hand them their replies; until a feature is built its entry point
// does nothing.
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

// The firmware transfer builds it: aborts a running image transfer.
void TSterownik::EndImageTransfer() {}

// The firmware transfer builds it: the next block when this reply is the one it awaits.
bool TSterownik::ContinueImageTransfer(const std::uint8_t*, unsigned) { return false; }

// The firmware transfer builds it: a lost reply of the transfer ends it.
void TSterownik::OnImageTransferReplyLoss(const TIxenPacketsMsg&) {}

// The switch-panel work builds it: information, firmware identification and settings blocks.
void TSterownik::DispatchSwitchPanelReply(const std::uint8_t*, unsigned, bool&) {}

// The switch-panel work builds it: reads the settings block again, from an offset.
bool TSterownik::SwitchPanelReadBlock(bool) { return false; }

// The switch-panel work builds it: writes the panel's settings block in chunks.
bool TSterownik::SwitchPanelWrite(unsigned, const std::uint8_t*, unsigned, unsigned) { return false; }
