#pragma once
// The PC identity that the model writes into the controller's change history:
// 32 upper-case hexadecimal digits derived from the Linux machine id, specific
// to this program so that the raw machine id never leaves the PC.
#include <string>
#include <string_view>

namespace model {

// The identity of a machine-id text (leading and trailing blanks ignored).
// None of its bytes is 0x00 or 0xFF, which the history drops when it reads an
// identity back.
std::string ProgramMachineIdentityOf(std::string_view machineId);

// The identity of this PC, from /etc/machine-id (or D-Bus's copy); empty when
// neither can be read.
std::string ProgramMachineIdentity();

}  // namespace model
