#pragma once
// The installer's word for a change refused because the link could not carry
// it to its device (no link, a link being set up, no OBD source chosen):
// nothing was written, and the control shows the device's value again. Every
// control that writes to a device tells it so, over its own window.
#include <string>

class TModulJezyka;

namespace shell {

std::string UnwrittenChangeText(TModulJezyka& language);

}  // namespace shell
