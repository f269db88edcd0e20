#pragma once
// Why a device node cannot be opened, in words the installer can act on: a
// node the user may not open names the group that may (dialout on Debian)
// and how to join it.
#include <string>

namespace platform {

// The text for errno err of an open of path; empty when err is 0.
std::string DeviceOpenFailureText(const std::string& path, int err);

}  // namespace platform
