// Entry points of features that are built with their own work (firmware
// transfer, switch panel, settings files). The session and the dispatcher
// already hand them their replies; until a feature is built its entry point
// does nothing.
#include "model/Sterownik.h"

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
